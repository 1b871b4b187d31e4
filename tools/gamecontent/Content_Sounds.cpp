// Sounds: a distinct tone or noise per family, pitched by slot so that no two slots sound alike.
// Effects, voices and announcer lines are short 16-bit mono WAV files; loops are 2 s and seamless
// (every component completes whole cycles in the loop); the six soundtracks are Ogg Vorbis.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Content.h"

namespace content {

namespace {
constexpr int32_t kRate = 22050;
constexpr double kTau = 6.283185307179586;

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::vector<uint8_t> Wav(const std::vector<float>& samples) {
    std::vector<uint8_t> out;
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    Put32(out, 36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, bytes);
    for (float s : samples) Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 30000))));
    return out;
}

std::vector<uint8_t> Ogg(const std::vector<float>& samples) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.1f) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    auto append = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) append(page);
    size_t at = 0;
    bool eos = false;
    while (!eos) {
        const size_t n = std::min<size_t>(4096, samples.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::memcpy(buffer[0], samples.data() + at, n * sizeof(float));
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    append(page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &page)) append(page);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// Deterministic noise.
struct Noise {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) & 0xFFFF) / 32768.0f - 1.0f;
    }
};

bool Has(const char* name, const char* part) {
    return std::strstr(name, part) != nullptr;
}

std::vector<float> Samples(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}
}  // namespace

std::vector<uint8_t> MakeSound(const wq::SoundDef& def, int32_t* kind, std::string* extension) {
    const int32_t i = def.index;
    Noise noise{static_cast<uint32_t>(i * 7919 + 1)};
    *kind = 101;
    *extension = ".wav";
    if (i >= 112 && i <= 117) {
        // Soundtracks: a slow chord progression over a pulse, 8 s, in memory as Ogg Vorbis.
        std::vector<float> s = Samples(8.0);
        const double root = 110.0 * std::pow(2.0, (i - 112) / 12.0);
        for (size_t n = 0; n < s.size(); ++n) {
            double t = double(n) / kRate;
            int bar = static_cast<int>(t / 2.0);
            double f = root * std::pow(2.0, ((bar * 5) % 12) / 12.0);
            double v = 0.25 * std::sin(kTau * f * t) + 0.15 * std::sin(kTau * f * 1.5 * t) +
                       0.1 * std::sin(kTau * f * 2.0 * t);
            v *= 0.6 + 0.4 * std::sin(kTau * 2.0 * t) * std::sin(kTau * 2.0 * t);
            s[n] = static_cast<float>(v);
        }
        *kind = 102;
        *extension = ".ogg";
        return Ogg(s);
    }
    if (Has(def.name, "_loop")) {
        // 2 s: whole cycles of every tone and of the modulation, noise shaped by a 2 s period.
        std::vector<float> s = Samples(2.0);
        const double base = 40.0 + (i % 16) * 5.0;  // whole hertz: whole cycles in 2 s
        std::vector<float> grain(2048);
        for (float& g : grain) g = noise.Next();
        for (size_t n = 0; n < s.size(); ++n) {
            double t = double(n) / kRate;
            double v = 0.3 * std::sin(kTau * base * t) + 0.15 * std::sin(kTau * base * 3 * t);
            v *= 0.7 + 0.3 * std::sin(kTau * 0.5 * (1 + i % 4) * t);
            v += 0.15 * grain[n % grain.size()] * (Has(def.name, "rain") || Has(def.name, "wind") || Has(def.name, "fire") ? 2.0 : 0.5);
            s[n] = static_cast<float>(v);
        }
        return Wav(s);
    }
    if (i >= 142) {
        // Announcer lines: a voiced buzz through two moving formants, a contour per line.
        std::vector<float> s = Samples(0.45);
        const double pitch = 95.0 + (i - 142) * 1.7;
        double phase = 0;
        for (size_t n = 0; n < s.size(); ++n) {
            double t = double(n) / s.size();
            phase += kTau * pitch * (1.0 + 0.15 * std::sin(kTau * t * (1 + (i % 3)))) / kRate;
            double f1 = 500 + 300 * std::sin(kTau * t * (1 + i % 5)), f2 = 1500 + 500 * std::cos(kTau * t * (2 + i % 4));
            double v = 0.3 * std::sin(phase) * (0.6 * std::sin(phase * f1 / pitch) + 0.4 * std::sin(phase * f2 / pitch));
            s[n] = static_cast<float>(v * std::sin(3.14159265 * t));
        }
        return Wav(s);
    }
    if (Has(def.name, "ex") || Has(def.name, "explosion")) {
        // Explosions: a noise burst with a falling rumble.
        std::vector<float> s = Samples(0.6);
        double lp = 0;
        for (size_t n = 0; n < s.size(); ++n) {
            double t = double(n) / kRate;
            lp += (noise.Next() - lp) * (0.05 + 0.01 * (i % 10));
            s[n] = static_cast<float>((lp * 2.5 + 0.3 * std::sin(kTau * (60 + i % 7 * 5) * t)) * std::exp(-t * 6));
        }
        return Wav(s);
    }
    if (Has(def.name, "zap") || Has(def.name, "pew") || Has(def.name, "rifle") || Has(def.name, "cannon") ||
        Has(def.name, "launch")) {
        // Weapons: a falling chirp over a crack of noise.
        std::vector<float> s = Samples(0.3);
        double phase = 0;
        for (size_t n = 0; n < s.size(); ++n) {
            double t = double(n) / kRate;
            phase += kTau * (1800.0 - 4000.0 * t + 37.0 * (i % 11)) / kRate;
            s[n] = static_cast<float>((0.35 * std::sin(phase) + 0.25 * noise.Next()) * std::exp(-t * 14));
        }
        return Wav(s);
    }
    // Clicks and the rest: a short tone, pitched by slot.
    std::vector<float> s = Samples(0.15);
    const double f = 300.0 * std::pow(2.0, (i % 48) / 12.0);
    for (size_t n = 0; n < s.size(); ++n) {
        double t = double(n) / kRate;
        s[n] = static_cast<float>(0.4 * std::sin(kTau * f * t) * std::exp(-t * 25));
    }
    return Wav(s);
}

}  // namespace content
