// A small test skeleton of our own: its atlas, its description and a 16 x 16 page image, and the
// game-data block that carries them (texts scrambled with the writer's seed).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Skeleton/Skeleton_Sprite.h"
#include "runner/Sprite/ImageTestSupport.h"

namespace skeleton_test {

// One 16 x 16 page; "body" is its top-left 8 x 8 quarter.
inline const char* kAtlas =
    "page.png\n"
    "size: 16,16\n"
    "format: RGBA8888\n"
    "filter: Linear,Linear\n"
    "repeat: none\n"
    "body\n"
    "  rotate: false\n"
    "  xy: 0, 0\n"
    "  size: 8, 8\n"
    "  orig: 8, 8\n"
    "  offset: 0, 0\n"
    "  index: -1\n"
    "hand\n"
    "  rotate: false\n"
    "  xy: 8, 8\n"
    "  size: 8, 8\n";

// Bones root and arm (x 5 along the root); slots body (yellow), hit (a 20 x 20 bounding box) and
// hand (empty at setup); skins "default" and "big"; animations "walk" (1 s: the arm turns 90
// degrees) and "jump" (0.5 s: the root rises 10).
inline const char* kSkeleton = R"({
  "skeleton": {"spine": "2.1"},
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 10, "x": 5}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body", "color": "ffff00ff"},
            {"name": "hit", "bone": "root", "attachment": "box"},
            {"name": "hand", "bone": "arm"}],
  "skins": {
    "default": {"body": {"body": {"width": 8, "height": 8}},
                "hit": {"box": {"type": "boundingbox", "vertices": [-10, -10, 10, -10, 10, 10, -10, 10]}},
                "hand": {"hand": {"width": 4, "height": 4}}},
    "big": {"body": {"body": {"width": 16, "height": 16}}}
  },
  "animations": {
    "walk": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "jump": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 10}]}}}
  }
})";

inline std::string PagePng() {
    std::vector<uint32_t> pixels(16 * 16, image_test::ARGB(255, 255, 255, 255));
    return image_test::PngFromPixels(16, 16, pixels);
}

inline void Word(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The block of a kind-2 record, from its unread first word.
inline std::string Block(const std::string& json = kSkeleton, const std::string& atlas = kAtlas,
                         const std::string& png = PagePng()) {
    std::string j = json, a = atlas;
    Skeleton_Scramble(reinterpret_cast<uint8_t*>(j.data()), j.size());
    Skeleton_Scramble(reinterpret_cast<uint8_t*>(a.data()), a.size());
    std::string out;
    Word(out, 0);
    Word(out, static_cast<uint32_t>(j.size()));
    Word(out, static_cast<uint32_t>(a.size()));
    Word(out, static_cast<uint32_t>(png.size()));
    Word(out, 16);
    Word(out, 16);
    return out + j + a + png;
}

}  // namespace skeleton_test
