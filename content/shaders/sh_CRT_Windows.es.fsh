#version 100
precision mediump float;
// sh_CRT_Windows, fragment stage: the picture as an old cathode-ray-tube screen. Barrel-curved,
// each emulated pixel filtered across its row (Lanczos, radius 2), rows spread into scanlines by
// brightness, a two-column dot mask, and darkened rounded corners.
//   u_crt_sizes: x, y the emulated pixel grid; z the output width in pixels (dot mask); w unused.
uniform sampler2D wq_BaseTexture;
uniform vec4 u_crt_sizes;
uniform bool distort;
uniform float distortion;
uniform bool border;

varying vec2 v_texcoord;

const float kInputGamma = 2.4;
const float kOutputGamma = 2.8;
const vec2 kOverscan = vec2(0.99, 0.99);
const float kCornerSize = 0.03;
const float kCornerSmoothness = 80.0;
const float kPi = 3.141592653589;

vec4 Texel(vec2 p) {
    return pow(abs(texture2D(wq_BaseTexture, p)), vec4(kInputGamma));
}

vec2 Barrel(vec2 t) {
    vec2 c = t - 0.5;
    float k = dot(c, c) * distortion;
    return t + c * (1.0 + k) * k;
}

float Corner(vec2 p, vec2 size) {
    vec2 q = (p - 0.5) * kOverscan + 0.5;
    q = min(q, 1.0 - q) * vec2(1.0, size.y / size.x);
    vec2 e = vec2(kCornerSize) - min(q, vec2(kCornerSize));
    return clamp((kCornerSize - length(e)) * kCornerSmoothness, 0.0, 1.0);
}

// The weights of the row at distance d for a row colour c, per channel.
vec4 Scanline(float d, vec4 c) {
    vec4 width = 1.0 + 2.0 * pow(c, vec4(4.0));
    vec4 weights = vec4(d * 3.333333) * sqrt(2.0 / width);
    return 0.51 * exp(-pow(abs(weights), width)) / (0.18 + 0.06 * width);
}

// One emulated row around p, filtered horizontally with the weights w.
vec4 Row(vec2 p, float step, vec4 w) {
    vec4 c = Texel(p + vec2(-step, 0.0)) * w.x + Texel(p) * w.y + Texel(p + vec2(step, 0.0)) * w.z +
             Texel(p + vec2(2.0 * step, 0.0)) * w.w;
    return clamp(c, 0.0, 1.0);
}

void main() {
    vec2 size = u_crt_sizes.xy;
    vec2 one = 1.0 / size;
    vec2 p = distort ? Barrel(v_texcoord) : v_texcoord;
    vec2 r = fract(p * size) - 0.5;
    float corner = Corner(p, size);
    p = (floor(p * size) + 0.5) / size;

    vec4 w = kPi * vec4(1.0 + r.x, r.x, 1.0 - r.x, 2.0 - r.x);
    w = max(abs(w), vec4(0.000001));  // the window is even in w
    w = 2.0 * sin(w) * sin(w / 2.0) / (w * w);
    w /= dot(w, vec4(1.0));

    vec4 a = Row(p, one.x, w);
    vec4 b = Row(p + vec2(0.0, one.y), one.x, w);
    vec4 weightA = Scanline(abs(r.y), a);
    vec4 weightB = Scanline(1.0 - r.y, b);

    float column = floor(mod(v_texcoord.x * u_crt_sizes.z, 2.0));
    vec3 mask = column == 0.0 ? vec3(1.05, 0.75, 1.05) : vec3(0.75, 1.05, 0.75);

    vec3 colour = (a * weightA + b * weightB).rgb * mask;
    colour = pow(abs(colour), vec3(1.0 / (2.0 * kInputGamma - kOutputGamma)));
    if (border) colour *= corner;
    gl_FragColor = vec4(colour, 1.0);
}
