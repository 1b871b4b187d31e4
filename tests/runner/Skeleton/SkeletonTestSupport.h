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

// Meshes over the same atlas: a two-triangle mesh on a turned, stretched bone, a three-vertex mesh
// skinned to two bones, a bounding triangle; an animation with every kind of timeline.
inline const char* kMeshes = R"({
  "bones": [{"name": "root"}, {"name": "a", "parent": "root", "x": 3, "rotation": 10, "scaleX": 2}],
  "slots": [{"name": "m", "bone": "a", "attachment": "m"}, {"name": "k", "bone": "root", "attachment": "k"},
            {"name": "b", "bone": "a", "attachment": "b"}],
  "skins": {"default": {
    "m": {"m": {"type": "mesh", "name": "body", "vertices": [0, 0, 8, 0, 8, 8, 0, 8],
                "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "triangles": [0, 1, 2, 2, 3, 0]}},
    "k": {"k": {"type": "skinnedmesh", "name": "hand", "vertices": [1, 0, 0, 0, 1, 2, 0, 4, 0, 0.5, 1, 4, 0, 0.5, 1, 1, 0, 4, 1],
                "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2]}},
    "b": {"b": {"type": "boundingbox", "vertices": [0, 0, 10, 0, 5, 10]}}}},
  "animations": {
    "all": {"bones": {"a": {"rotate": [{"time": 0, "angle": 350}, {"time": 1, "angle": 10}],
                            "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 2, "x": 2, "y": 0.5}]}},
            "slots": {"m": {"attachment": [{"time": 0, "name": null}, {"time": 0.5, "name": "m"}],
                            "color": [{"time": 0, "color": "ff0000ff"}, {"time": 1, "color": "00ff0080"}]}},
            "drawOrder": [{"time": 0.2, "offsets": [{"slot": "m", "offset": 2}]}, {"time": 0.8}]}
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
