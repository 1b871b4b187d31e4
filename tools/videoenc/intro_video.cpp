// Writes the intro video: intro_video <output file>. A few seconds of generated frames (VideoEncoder.h)
// as Ogg Theora.
#include <cstdio>

#include "VideoEncoder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: intro_video <output file>\n");
        return 2;
    }
    const videoenc::Options options;
    const std::vector<uint8_t> file = videoenc::Encode(
        options, [&](int frame, int x, int y) { return videoenc::IntroPixel(options, frame, x, y); });
    if (file.empty()) {
        fprintf(stderr, "intro_video: the encoder refused the options\n");
        return 1;
    }
    FILE* out = fopen(argv[1], "wb");
    if (!out || fwrite(file.data(), 1, file.size(), out) != file.size() || fclose(out) != 0) {
        fprintf(stderr, "intro_video: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
