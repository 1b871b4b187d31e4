// The game's data file from its resource table: generated art, fonts, sounds and the shader, packed
// with the objects and rooms into the records of the data-file writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Content_Image.h"
#include "GameDataWriter.h"
#include "resources/Resources.h"

namespace content {

// Images waiting for a place on a texture page; Pack puts them on 2048x2048 pages (with a
// transparent gutter) and writes the textures and page entries.
class Atlas {
public:
    int32_t Add(Canvas image);  // the page entry the image will get
    void Pack(gamedata::GameData& game);

private:
    std::vector<Canvas> images_;
};

// The frames of a sprite of the table, frameCount of them, each width x height.
std::vector<Canvas> SpriteFrames(const wq::SpriteDef& sprite);
// A background slot's image.
Canvas BackgroundImage(const wq::BackgroundDef& background);

// A font of the table rasterised with the game's typeface; false for a slot that stays empty.
bool MakeFont(const wq::FontDef& def, Atlas& atlas, gamedata::Font* font);

// A sound slot's file image and its kind (101 a WAV, 102 an Ogg Vorbis stream in memory).
std::vector<uint8_t> MakeSound(const wq::SoundDef& def, int32_t* kind, std::string* extension);

}  // namespace content
