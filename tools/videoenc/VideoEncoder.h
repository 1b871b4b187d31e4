// Ogg Theora from generated frames, for the intro video the build makes and for test and fuzz
// files: each pixel comes from a function of (frame, x, y), is turned into studio-range BT.601
// Y'CbCr and encoded 4:2:0 with libtheoraenc. The output depends only on the options and the
// function.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace videoenc {

struct Options {
    int width = 160;
    int height = 90;
    int fps = 15;
    int frames = 45;
    int quality = 32;  // 0 .. 63
};

// 0xRRGGBB of pixel (x, y) of a frame.
using PixelFn = std::function<uint32_t(int frame, int x, int y)>;

// The whole Ogg file; empty when the encoder refuses the options.
std::vector<uint8_t> Encode(const Options& options, const PixelFn& pixel);

// The intro's picture: a dark gradient, stripes sliding to the left and a bright square crossing
// from left to right over the frames.
uint32_t IntroPixel(const Options& options, int frame, int x, int y);

}  // namespace videoenc
