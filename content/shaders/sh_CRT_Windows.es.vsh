#version 100
// sh_CRT_Windows, vertex stage: the application surface's quad through the world-view-projection
// matrix; the texture coordinate goes on to the fragment stage (the colour is not used).
attribute vec3 in_Position;
attribute vec4 in_Colour;
attribute vec2 in_TextureCoord;

uniform mat4 wq_Matrices[5];

varying vec2 v_texcoord;

void main() {
    gl_Position = wq_Matrices[4] * vec4(in_Position, 1.0);
    v_texcoord = in_TextureCoord;
}
