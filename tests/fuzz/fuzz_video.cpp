// The video library's decoder over a file's bytes: an Ogg stream with a Theora stream. Whatever the
// bytes, an opened video has a size within the limits, every frame converts to opaque pixels, and
// a rewind starts again.
#include <vector>

#include "VideoPlayer_Decoder.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(video) {
    if (size > (1u << 20)) return 0;
    videoplayer::TheoraStream video;
    if (!video.Open(videoplayer::MemorySource(data, size))) {
        if (video.IsOpen()) __builtin_trap();
        return 0;
    }
    const int32_t w = video.width(), h = video.height();
    if (w < 1 || h < 1 || w > static_cast<int32_t>(videoplayer::kMaxSide) ||
        h > static_cast<int32_t>(videoplayer::kMaxSide))
        __builtin_trap();
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int pass = 0; pass < 2; ++pass) {
        for (int frame = 0; frame < 64 && video.NextFrame(); ++frame) {
            video.Convert(pixels.data());
            for (uint32_t p : pixels)
                if ((p >> 24) != 0xFF) __builtin_trap();
        }
        if (!video.Rewind()) break;
        if (video.width() != w || video.height() != h) __builtin_trap();
    }
    return 0;
}
