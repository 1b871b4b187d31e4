// Builds a game-data file from records in memory: every chunk the runtime's readers take, in the
// order the loader expects, with names in the string chunk and offsets counted from the start of
// the file. The layouts the format leaves open (event action lists, local-variable tables) are
// ours and shared with the readers through runner/Files/GameData/GameData_Layout.h.
//
// Resources are written at their position in their vector: an entry whose `present` is false
// leaves an empty slot. References between records are indices (a texture page of a sprite, a
// texture of a texture page); code ids index the game's code table.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gamedata {

struct Header {
    int32_t format = 15;
    uint8_t debug = 0;
    std::string fileName = "game";
    std::string config = "Default";
    std::string projectName = "game";
    std::string displayName = "game";
    // Raised to the highest instance or tile id the rooms use.
    int32_t lastInstanceId = 100000;
    int32_t lastTileId = 10000000;
    int32_t gameId = 0;
    uint8_t guid[16] = {};
    int32_t major = 1, minor = 0, release = 0, build = 0;
    int32_t windowWidth = 640, windowHeight = 480;
    uint32_t infoFlags = 0;
    uint64_t featureFlags = 0;
    int32_t steamAppId = 0;
    float gameSpeed = 60.0f;         // written for version-2 games (major >= 2)
    std::vector<int32_t> roomOrder;  // empty: every room present, in index order
    bool generation7 = false;        // write the header under the tag "GEN7"
};

struct Constant {
    std::string name;
    std::string value;
};

struct Options {
    uint64_t flags = 0x10 | 0x200;  // cursor shown, Alt+Enter switches full screen
    uint32_t windowColour = 0xFFFFFF;
    int32_t colourDepth = 0, resolution = 0, frequency = 0;
    std::vector<Constant> constants;
};

struct Language {
    std::string first, second;
    std::vector<std::string> entries;  // one per key
};
struct LanguageTable {
    std::vector<std::string> keys;
    std::vector<Language> languages;
};

struct Script {
    bool present = true;
    std::string name;
    int32_t code = -1;
};

// An event of an object: type 0 to 11, its number, and the code ids of its actions (the runtime
// runs the first).
struct Event {
    int32_t type = 0;
    int32_t number = 0;
    std::vector<int32_t> actions;
};

struct PhysicsPoint {
    float x = 0, y = 0;
};

struct Object {
    bool present = true;
    std::string name;
    int32_t sprite = -1;
    bool visible = true, solid = false, persistent = false;
    int32_t depth = 0;
    int32_t parent = -1;
    int32_t mask = -1;
    bool usesPhysics = false, sensor = false;
    int32_t shape = 0, group = 0;
    float density = 0.5f, restitution = 0.1f, linearDamping = 0.1f, angularDamping = 0.1f, friction = 0.2f;
    bool awake = true, kinematic = false;
    std::vector<PhysicsPoint> points;
    std::vector<Event> events;
};

struct Moment {
    int32_t time = 0;
    bool empty = false;  // no event record
    std::vector<int32_t> actions;
};
struct TimeLine {
    bool present = true;
    std::string name;
    std::vector<Moment> moments;  // ascending time
};

struct RoomBackground {
    bool visible = false, foreground = false;
    int32_t index = -1;
    int32_t x = 0, y = 0;
    bool htiled = true, vtiled = true;
    int32_t hspeed = 0, vspeed = 0;
    bool stretch = false;
};
struct RoomView {
    bool enabled = false;
    int32_t xview = 0, yview = 0, wview = 640, hview = 480;
    int32_t xport = 0, yport = 0, wport = 640, hport = 480;
    int32_t hborder = 32, vborder = 32, hspeed = -1, vspeed = -1, object = -1;
};
struct RoomInstance {
    int32_t x = 0, y = 0;
    int32_t object = 0;
    int32_t id = 0;  // 0: the next free id
    int32_t creationCode = -1;
    float xscale = 1, yscale = 1;
    uint32_t colour = 0xFFFFFFFF;
    float rotation = 0;
};
struct RoomTile {
    int32_t x = 0, y = 0, background = -1, left = 0, top = 0, width = 0, height = 0, depth = 0;
    int32_t id = 0;  // 0: the next free id
    float xscale = 1, yscale = 1;
    uint32_t colour = 0xFFFFFFFF;
};
// ---- Version-2 room layers ----
// A tile of an assets layer (a rectangle of a sprite's first frame).
struct LayerTile {
    int32_t x = 0, y = 0, sprite = -1, left = 0, top = 0, width = 0, height = 0;
    float xscale = 1, yscale = 1;
    uint32_t colour = 0xFFFFFFFF;  // low 24 bits blend, top byte alpha
};
// A sprite of an assets layer.
struct LayerSprite {
    std::string name;  // empty: none
    int32_t sprite = -1;
    int32_t x = 0, y = 0;
    float xscale = 1, yscale = 1;
    uint32_t colour = 0xFFFFFFFF;
    float imageSpeed = 1, imageIndex = 0, angle = 0;
};
enum RoomLayerType : int32_t {
    LAYER_BACKGROUND = 1,
    LAYER_INSTANCES = 2,
    LAYER_ASSETS = 3,
    LAYER_TILEMAP = 4,
};
struct RoomLayer {
    std::string name;  // empty: none
    int32_t id = 0;
    int32_t type = LAYER_INSTANCES;  // any other number is written as given
    int32_t depth = 0;
    float x = 0, y = 0, hspeed = 0, vspeed = 0;
    bool visible = true;
    // Background layers.
    bool backgroundVisible = true, foreground = false;
    int32_t sprite = -1;
    bool htiled = false, vtiled = false, stretch = false;
    uint32_t colour = 0xFFFFFFFF;
    float imageIndex = 0, imageSpeed = 1;
    // Instance layers: positions in the room's instance list.
    std::vector<int32_t> instances;
    // Assets layers: tiles, then sprites.
    std::vector<LayerTile> tiles;
    std::vector<LayerSprite> sprites;
    // Tilemap layers: width x height cells, row by row (the cells are written as given).
    int32_t tileset = -1, cellsWide = 0, cellsHigh = 0;
    std::vector<uint32_t> cells;
};

struct Room {
    bool present = true;
    std::string name;
    std::string caption;
    int32_t width = 640, height = 480, speed = 30;
    bool persistent = false;
    int32_t colour = 0xC0C0C0;
    bool showColour = true;
    int32_t creationCode = -1;
    bool enableViews = false, clearViewBackground = false, keepDisplay = false;
    bool physics = false;
    float gravityX = 0, gravityY = 10, pixelToMetre = 0.1f;
    std::vector<RoomBackground> backgrounds;  // at most 8
    std::vector<RoomView> views;              // at most 8
    std::vector<RoomInstance> instances;
    std::vector<RoomTile> tiles;
    // Version-2 record with a layer list (written when `layered`).
    bool layered = false;
    std::vector<RoomLayer> layers;
};

// Bytecode games only: the CODE chunk's entries.
struct CodeEntry {
    std::string name;
    std::vector<uint8_t> bytecode;
    uint16_t locals = 0, arguments = 0;
};

// An operand word of code entry `code` (byte `offset` of its bytecode) that receives the
// string-table index of `text`.
struct CodeString {
    int32_t code = 0;
    uint32_t offset = 0;
    std::string text;
};

// Where bytecode names a variable or function: the instruction at byte `offset` of code entry
// `code`. The writer chains the occurrences through the operand words that follow those
// instructions; the loader replaces them with the runtime's ids.
struct Occurrence {
    int32_t code = 0;
    uint32_t offset = 0;
};

struct Variable {
    std::string name;
    int32_t instanceType = -1;  // -1 instance, -5 global, -7 local
    int32_t id = 0;             // the slot, or -6 for a built-in variable
    std::vector<Occurrence> occurrences;
};
struct Function {
    std::string name;
    std::vector<Occurrence> occurrences;
};
struct LocalNames {
    std::string codeName;
    std::vector<std::string> names;
};

struct Texture {
    std::vector<uint8_t> png;
    uint32_t flags = 0;
};
struct TexturePage {
    int16_t x = 0, y = 0, width = 0, height = 0;
    int16_t cropX = 0, cropY = 0, cropWidth = 0, cropHeight = 0;
    int16_t frameWidth = 0, frameHeight = 0;
    int16_t texture = 0;  // TXTR entry
};

struct Sprite {
    bool present = true;
    std::string name;
    int32_t width = 0, height = 0;
    int32_t bboxLeft = 0, bboxRight = 0, bboxBottom = 0, bboxTop = 0;
    bool transparent = true, smooth = false, preload = true;
    int32_t bboxMode = 0;
    bool precise = false;
    int32_t xorigin = 0, yorigin = 0;
    std::vector<int32_t> frames;  // texture page per frame, -1 none
    // Collision masks: each `height` rows of (width + 7) / 8 bytes, leftmost pixel in bit 7.
    std::vector<std::vector<uint8_t>> masks;
};

struct Background {
    bool present = true;
    std::string name;
    bool transparent = false, smooth = false, preload = true;
    int32_t page = -1;  // texture page, -1 none
    // Version-2 games: the tile set (read when tileVersion > 1).
    int32_t tileVersion = 1;
    int32_t tileWidth = 0, tileHeight = 0, tileBorderX = 0, tileBorderY = 0, tileColumns = 0;
    int32_t framesPerTile = 0, tileCount = 0;
    int64_t frameTime = 0;
    std::vector<uint32_t> tileIds;  // tileCount x framesPerTile
};

struct PathPoint {
    float x = 0, y = 0, speed = 100;
};
struct Path {
    bool present = true;
    std::string name;
    uint32_t kind = 0;  // 1 smooth
    bool closed = true;
    int32_t precision = 4;
    std::vector<PathPoint> points;
};

struct KerningPair {
    int16_t other = 0, amount = 0;
};
struct Glyph {
    uint16_t character = 0;
    int16_t x = 0, y = 0, width = 0, height = 0, shift = 0, offset = 0;
    std::vector<KerningPair> kerning;
};
struct Font {
    bool present = true;
    std::string name;
    std::string displayName;
    int32_t size = 12;
    bool bold = false, italic = false;
    uint16_t first = 32;
    uint8_t charset = 0;
    uint8_t antialias = 0;  // level + 1; 0 = not given
    int32_t last = 128;
    int32_t page = -1;  // texture page of the font image
    float xscale = 1, yscale = 1;
    std::vector<Glyph> glyphs;  // ascending character
};

// A sound of the SOND chunk. Its data is entry `audio` of the AUDO chunk (-1: none).
struct Sound {
    bool present = true;
    std::string name;
    int32_t kind = 0;  // the engine: 0 and 101 one buffer, 102 compressed, 103 decoded at start ...
    std::string extension = ".wav";
    std::string fileName;
    int32_t effects = 0;
    float volume = 1, pan = 0;
    // The word at 28: the audio engine's group index, the legacy layer's preload flag (non-zero).
    int32_t groupOrPreload = 0;
    int32_t audio = -1;
};

// One shader record: name, type, the sources by language (empty: none) and the vertex attributes.
struct Shader {
    bool present = true;
    std::string name;
    uint32_t type = 1;
    std::string glslesVertex, glslesFragment, glslVertex, glslFragment, hlslVertex, hlslPixel;
    std::vector<std::string> attributes;
};

// A chunk whose records another area defines (shaders, extensions, sounds ...): its bytes as
// they stand, with the positions (from the chunk's start) of words to patch.
struct RawChunk {
    std::string tag;
    std::vector<uint8_t> bytes;
    std::vector<std::pair<uint32_t, std::string>> strings;  // word := offset of this text
    std::vector<uint32_t> chunkOffsets;  // word holds an offset from the chunk's start: made absolute
};

struct GameData {
    Header header;
    Options options;
    LanguageTable language;
    std::vector<RawChunk> extensions;  // chunks written where the loader expects their tag
    // SOND, AGRP and AUDO (each written when not empty; a raw chunk of the tag then may not be
    // given). An AUDO entry is a WAV or Ogg file image; an empty one is written as none.
    std::vector<Sound> sounds;
    std::vector<std::string> audioGroups;
    std::vector<std::vector<uint8_t>> audio;
    std::vector<Sprite> sprites;
    std::vector<Background> backgrounds;
    std::vector<Path> paths;
    std::vector<Script> scripts;
    std::vector<Shader> shaders;  // a SHDR chunk when not empty (else a raw SHDR chunk, if any)
    std::vector<int32_t> globalInit;
    std::vector<Font> fonts;
    std::vector<TimeLine> timelines;
    std::vector<Object> objects;
    std::vector<Room> rooms;
    std::vector<TexturePage> texturePages;
    bool writeCode = false;  // a CODE chunk (bytecode games)
    std::vector<CodeEntry> code;
    std::vector<CodeString> codeStrings;
    int32_t globalVariables = 0, instanceVariables = 0, localVariables = 0;
    std::vector<Variable> variables;
    std::vector<Function> functions;
    std::vector<LocalNames> localNames;
    std::vector<Texture> textures;
    // The character code table at the end of the font chunk: 0 .. 127 map to themselves,
    // 128 .. 255 to '?'.
    uint16_t fontCodes[256];

    GameData();
};

// The whole file. `error` (when given) receives why a game cannot be written (a reference out of
// range, more than 8 room backgrounds ...); the result is then empty.
std::vector<uint8_t> Write(const GameData& game, std::string* error = nullptr);
bool WriteFile(const GameData& game, const std::string& path, std::string* error = nullptr);

}  // namespace gamedata
