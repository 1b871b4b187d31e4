// Writes the seed corpora of the fuzz targets with the project's own writers (the game-data
// writer, the PNG, DDS and bitmap writers, the JSON, ini, text-form and byte-form writers, saved
// games) and, where the project writes no such file itself, with the library it reads them with
// (giflib, libjpeg, libzip). Run it after a reader or writer changes, and commit the result:
//
//     build/test/tests/fuzz/fuzz_seeds tests/fuzz/corpus
//
// Every seed is small (at most a few kilobytes): the fuzzer grows its own corpus from them.
#include <gif_lib.h>
#include <stdlib.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>

#include "Files/Buffer/Buffer_SecureMap.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Value.h"
#include "runner/Extension/ExtnChunk.h"
#include "Files/DataStructures/DS_Grid.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Priority.h"
#include "Files/DataStructures/DS_Stack.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/GameData/GameData_Layout.h"
#include "Files/Graphics/Image_Bitmap.h"
#include "Files/Graphics/Image_DDS.h"
#include "Files/Graphics/Image_PNG.h"
#include "Files/IO/IO_Highscore.h"
#include "Files/IO/IO_Ini.h"
#include "Files/IO/IO_Json.h"
#include "Files/Run/Run_Save.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_List.h"
#include "Files/Networking/Networking_Protocol.h"
#include "Assembler.h"
#include "GameDataWriter.h"
#include "VideoEncoder.h"
#include "Platform/MemoryManager.h"
#include "Files/Graphics3D/Graphics3D_Model.h"
#include "net/Net_Catalogue.h"
#include "net/Server_Decode.h"
#include "fuzz/FuzzSaveGame.h"
#include "fuzz/FuzzTarget.h"
#include "runner/Skeleton/SkeletonTestSupport.h"
#include "runner/Sprite/VectorTestSupport.h"
#include "support/SoundFixtures.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

fs::path g_root;
int g_count = 0;
Bytes g_png;  // a 4 x 4 PNG from the PNG writer

void Put(const char* target, const char* name, const Bytes& bytes) {
    const fs::path folder = g_root / target;
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (bytes.size() > 8192) fprintf(stderr, "fuzz_seeds: %s/%s is %zu bytes\n", target, name, bytes.size());
    ++g_count;
}
void Put(const char* target, const char* name, const std::string& text) {
    Put(target, name, Bytes(text.begin(), text.end()));
}
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- Game data ----

gamedata::GameData SmallGame() {
    namespace gd = gamedata;
    gd::GameData g;
    g.header.displayName = "Seed";
    g.options.constants = {{"VersionMajor", "1"}};
    g.language.keys = {"hello"};
    g.language.languages = {{"English", "en", {"Hello"}}};
    g.scripts = {{true, "scr_first", 0}, {false, "", -1}};
    gd::Object a;
    a.name = "obj_a";
    a.events = {{0, 0, {1}}, {3, 0, {2}}};
    gd::Object b;
    b.name = "obj_b";
    b.parent = 0;
    b.events = {{4, 0, {3}}};
    g.objects = {a, b};
    gd::TimeLine t;
    t.name = "tl";
    t.moments = {{0, false, {4}}, {5, true, {}}};
    g.timelines = {t};
    gd::Room main;
    main.name = "rm_main";
    main.caption = "Main";
    main.creationCode = 5;
    main.enableViews = true;
    main.backgrounds = {gd::RoomBackground{true, false, -1, 3, 4, false, true, 1, 2, false}};
    gd::RoomView v;
    v.enabled = true;
    main.views = {v};
    main.instances = {{10, 20, 0, 0, 6, 2.0f, 0.5f, 0x80FF0000u, 45.0f}, {30, 40, 1, 0, -1, 1, 1, 0xFFFFFFFFu, 0}};
    main.tiles = {{1, 2, -1, 0, 0, 16, 16, 1000, 0, 1, 1, 0x80FF0000u}};
    gd::Room second;
    second.name = "rm_second";
    g.rooms = {main, second};
    return g;
}

void GameDataSeeds() {
    namespace gd = gamedata;
    Put("gamedata", "small.win", gd::Write(SmallGame()));

    // Assets: a sprite, a background, a path and a font on one texture page.
    gd::GameData g = SmallGame();
    g.textures = {{g_png, 0}};
    g.texturePages = {{0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 0}};
    gd::Sprite s;
    s.name = "spr";
    s.width = s.height = 4;
    s.frames = {0};
    g.sprites = {s};
    gd::Background bg;
    bg.name = "bg";
    bg.page = 0;
    g.backgrounds = {bg};
    gd::Path p;
    p.name = "path";
    p.kind = 1;
    p.points = {{0, 0, 100}, {10, 0, 100}, {10, 10, 50}};
    g.paths = {p};
    gd::Font f;
    f.name = "fnt";
    f.displayName = "Sans";
    f.page = 0;
    f.glyphs = {{'A', 0, 0, 4, 4, 5, 0, {}}, {'B', 0, 0, 4, 4, 5, 0, {{'A', -1}}}};
    g.fonts = {f};
    Put("gamedata", "assets.win", gd::Write(g));

    // A bytecode game: variable and function occurrences in the code, local names.
    gd::GameData code = SmallGame();
    for (auto& o : code.objects)
        o.events.clear();
    code.timelines.clear();
    code.scripts = {{true, "scr", 0}};
    code.rooms[0].creationCode = -1;
    for (auto& i : code.rooms[0].instances)
        i.creationCode = -1;
    code.writeCode = true;
    code.code = {{"wql_Script_scr", Bytes(32, 0), 0, 0}};
    code.globalVariables = 1;
    code.instanceVariables = 4;
    code.variables = {{"hp", -1, 3, {{0, 0}, {0, 16}}}};
    code.functions = {{"show_message", {{0, 8}, {0, 24}}}};
    code.localNames = {{"wql_Script_scr", {"i", "j"}}};
    Put("gamedata", "bytecode.win", gd::Write(code));

    // The older layout (format 14) with its bytecode fix-up, and a version-2 game.
    code.header.format = 14;
    code.variables.clear();
    code.localNames.clear();
    Put("gamedata", "format14.win", gd::Write(code));
    gd::GameData v2 = SmallGame();
    v2.header.major = 2;
    v2.header.gameSpeed = 30;
    Put("gamedata", "version2.win", gd::Write(v2));
    // A version-2 room with layers: instances, a background, assets and a tilemap.
    gd::GameData layered = v2;
    gd::Room& room = layered.rooms[0];
    room.layered = true;
    gd::RoomLayer instances;
    instances.name = "Instances";
    instances.id = 1;
    for (size_t i = 0; i < room.instances.size(); ++i)
        instances.instances.push_back(static_cast<int32_t>(i));
    gd::RoomLayer background;
    background.name = "Background";
    background.id = 2;
    background.type = gd::LAYER_BACKGROUND;
    background.depth = 100;
    background.stretch = true;
    gd::RoomLayer assets;
    assets.id = 3;
    assets.type = gd::LAYER_ASSETS;
    assets.tiles = {{1, 2, 0, 0, 0, 8, 8}};
    assets.sprites = {{"spr_thing", 0, 4, 5}};
    gd::RoomLayer tiles;
    tiles.name = "Tiles";
    tiles.id = 4;
    tiles.type = gd::LAYER_TILEMAP;
    tiles.depth = 50;
    tiles.cellsWide = 3;
    tiles.cellsHigh = 2;
    tiles.cells = {0, 1, 0x10000002, 3, 0, 0x20000001};
    room.layers = {instances, background, assets, tiles};
    Put("gamedata", "layers.win", gd::Write(layered));

    // Sounds for the audio engine (a WAV, the Ogg fixture decoded at start, a compressed one, an
    // empty slot, groups) and for the legacy layer (WAV images played through hardware slots).
    gd::GameData sound = SmallGame();
    sound.options.flags |= OPTN_FLAG_NEW_AUDIO;
    auto entry = [](const char* name, int32_t kind, int32_t audio, int32_t word28) {
        gd::Sound s;
        s.name = name;
        s.kind = kind;
        s.fileName = std::string(name) + ".wav";
        s.audio = audio;
        s.groupOrPreload = word28;
        return s;
    };
    sound.sounds = {entry("snd_wav", 0, 0, 0), entry("snd_ogg", 103, 1, 0), entry("snd_compressed", 102, 1, 1),
                    entry("snd_none", 0, -1, 0)};
    sound.audioGroups = {"audiogroup_default", "music"};
    sound.audio = {soundfixture::SineWav(8000, 200, 440.0, 8000.0), soundfixture::SineOgg()};
    Put("gamedata", "sound.win", gd::Write(sound));
    sound.options.flags &= ~uint64_t{OPTN_FLAG_NEW_AUDIO};
    sound.audioGroups.clear();
    sound.sounds = {entry("snd_wav", 0, 0, 1), entry("snd_stereo", 2, 1, 1), entry("snd_music", 1, -1, 0)};
    sound.sounds[2].extension = ".mp3";
    sound.audio = {soundfixture::SineWav(8000, 200, 440.0, 8000.0), soundfixture::SineWav(8000, 100, 220.0, 4000.0, 2)};
    Put("gamedata", "legacy_sound.win", gd::Write(sound));
    // Shader records: both GLSL pairs, an empty slot, and one without a pixel program.
    gd::GameData shaders = SmallGame();
    gd::Shader sh;
    sh.name = "sh_crt";
    sh.glslVertex = "attribute vec3 in_Position;\nuniform mat4 wq_Matrices[5];\nvoid main() {}\n";
    sh.glslFragment = "uniform vec4 u_crt_sizes;\nuniform bool border;\nvoid main() {}\n";
    sh.glslesVertex = sh.glslVertex;
    sh.glslesFragment = sh.glslFragment;
    sh.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
    gd::Shader empty;
    empty.present = false;
    gd::Shader half = sh;
    half.name = "sh_half";
    half.glslFragment.clear();
    half.glslesFragment.clear();
    shaders.shaders = {sh, empty, half};
    Put("gamedata", "shaders.win", gd::Write(shaders));

    // Extension packages: a dropped package, an empty entry, a library file and a file without
    // an implementation, with init and final functions and more argument kinds than are kept.
    gd::GameData extensions = SmallGame();
    extensions.extensions.push_back(extn::Chunk({
        extn::Package{"QuexoGames", "", "", {extn::File{"", "", "", 4, {{"qx_fn", 1, 12, 2, "qx_fn", {}}}}}},
        extn::Package{"", "", "", {}, true},
        extn::Package{"pkg", "second", "third", {
            extn::File{"video_player.dll", "pkg_final", "pkg_init", 1, {
                {"pkg_add", 2, 12, 2, "video_add", {2, 2}},
                {"pkg_text", 3, 0, 1, "video_text", {1, 2}},
                {"pkg_many", 4, 12, 2, "video_many", std::vector<int32_t>(17, 2)}}},
            extn::File{"", "", "", 4, {{"pkg_init", 5, 12, 2, "", {}}, {"pkg_final", 6, 12, 2, "", {}}}}}},
    }));
    Put("gamedata", "extensions.win", gd::Write(extensions));
    Put("extension", "packages.win", gd::Write(extensions));
    gd::GameData none = SmallGame();
    none.extensions.push_back(extn::Chunk({}));
    Put("extension", "none.win", gd::Write(none));
}

// ---- Images ----

int AppendGif(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

Bytes Gif(bool interlace) {
    Bytes data;
    int error = 0;
    GifFileType* gif = EGifOpen(&data, AppendGif, &error);
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifPutScreenDesc(gif, 4, 4, 2, 0, map);
    GifByteType control[4] = {1, 0, 0, 2};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    EGifPutImageDesc(gif, 0, 0, 4, 4, interlace, nullptr);
    for (int y = 0; y < 4; ++y) {
        GifPixelType line[4] = {0, 1, 2, static_cast<GifPixelType>(y & 3)};
        EGifPutLine(gif, line, 4);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return data;
}

Bytes Jpeg(int components) {
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = 8;
    c.image_height = 8;
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 50, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(8 * components));
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = static_cast<uint8_t>(i * 29);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes data(out, out + size);
    free(out);
    return data;
}

void ImageSeeds() {
    std::vector<uint8_t> rgba(4 * 4 * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>(i * 13);
    if (write_png_file("seed.png", rgba.data(), 4, 4)) {
        g_png = ReadFile(fs::path(getenv("PLOVIK_SAVE_ROOT")) / "seed.png");
        Put("image", "rgba.png", g_png);
    }
    std::vector<uint32_t> pixels(16);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x111111u);
    Put("image", "dxt5.dds", DDS_EncodeDXT5(pixels.data(), 4, 4));
    // A bitmap as the runtime builds one, behind its "BM" signature.
    IBitmapLoader* loader = CreateBitmapLoader(pixels.data(), 4, 4);
    if (IBitmap* frame = loader->GetFrame(0)) {
        const uint8_t* block = frame->Lock(0, nullptr, nullptr) - BITMAP_HEAD_BYTES;
        Bytes bmp = {'B', 'M'};
        bmp.insert(bmp.end(), block, block + BITMAP_HEAD_BYTES + 4 * 16);
        Put("image", "bgra.bmp", bmp);
        delete frame;
    }
    delete loader;
    Put("image", "plain.gif", Gif(false));
    Put("image", "interlaced.gif", Gif(true));
    Put("image", "grey.jpg", Jpeg(1));
    Put("image", "colour.jpg", Jpeg(3));
}

// ---- Texts ----

void TextSeeds() {
    JsonValue object;
    object.type = JsonValue::Object;
    JsonValue number, text, list, flag, nested;
    number.type = JsonValue::Double;
    number.number = 2.5;
    text.type = JsonValue::String;
    text.text = "line\n\"quoted\" \xC3\xA9";
    flag.type = JsonValue::Boolean;
    flag.boolean = true;
    list.type = JsonValue::Array;
    list.elements = {number, text, flag, JsonValue{}};
    nested.type = JsonValue::Object;
    nested.Set("inner", number);
    object.Set("number", number);
    object.Set("text", text);
    object.Set("list", list);
    object.Set("nested", nested);
    Put("json", "object.json", Json_Write(object));
    Put("json", "list.json", Json_Write(list));
    Put("json", "loose.json", std::string("{ 'single': 1, /* comment */ \"a\": [1, 2,], } trailing"));

    IniFile ini;
    ini.WriteString("game", "name", "Isofront");
    ini.WriteString("game", "players", "8");
    ini.WriteString("video", "width", "1024");
    Put("ini", "written.ini", ini.GetText());
    Put("ini", "loose.ini", std::string("; comment\n[a]\nkey = value ; note\n\"quoted\"=\"x\"\r\n[b]\nnoequals\n"));

    Put("csv", "grid.csv", std::string("name,count,note\r\nfirst,1,\"a, b\"\r\nsecond,2,\"say \"\"hi\"\"\"\n\nlast"));
    Put("csv", "cr.csv", std::string("a,b\rc,d\r\n\"open,e"));

    // The containers' text forms, current layout, from their writers.
    DataStructures_Reset();
    const int32_t map = DsMap_Register(new CDS_Map());
    const int32_t list2 = DsList_Register(new CDS_List());
    ScriptValue k, v;
    ScriptValue_MakeString(&k, "key");
    ScriptValue_MakeReal(&v, 7.25);
    DsMap_Get(map)->Add(&k, &v);
    ScriptValue_Release(&k);
    ScriptValue_MakeReal(&k, 3);
    ScriptValue_Release(&v);
    ScriptValue_MakeString(&v, "text value");
    DsMap_Get(map)->Add(&k, &v);
    DsList_Get(list2)->Add(&v);
    ScriptValue_Release(&v);
    ScriptValue_MakeInt64(&v, 1234567890123ll);
    DsList_Get(list2)->Add(&v);
    ScriptValue_Release(&k);
    ScriptValue_Release(&v);
    char* t = DsMap_Get(map)->WriteToString();
    Put("textform", "map.txt", std::string(t));
    MemoryManager::Free(t);
    t = DsList_Get(list2)->WriteToString();
    Put("textform", "list.txt", std::string(t));
    MemoryManager::Free(t);

    // A stack, a queue with spare slots, a priority queue and a grid of mixed cells.
    ScriptValue real, word;
    ScriptValue_MakeReal(&real, 2.5);
    ScriptValue_MakeString(&word, "cell");
    CDS_Stack stack;
    stack.Push(&real);
    stack.Push(&word);
    CDS_Queue queue;
    for (int i = 0; i < 3; ++i)
        queue.Enqueue(i == 1 ? &word : &real);
    queue.Dequeue();
    CDS_Priority priority;
    priority.Add(&word, &real);
    priority.Add(&real, &word);
    CDS_Grid grid(3, 2);
    grid.SetCell(0, 0, &real);
    grid.SetCell(2, 1, &word);
    const std::pair<const char*, char*> forms[] = {{"stack.txt", stack.WriteToString()},
                                                   {"queue.txt", queue.WriteToString()},
                                                   {"priority.txt", priority.WriteToString()},
                                                   {"grid.txt", grid.WriteToString()}};
    for (const auto& form : forms) {
        Put("textform", form.first, std::string(form.second));
        MemoryManager::Free(form.second);
    }
    ScriptValue_Release(&word);
    DataStructures_Reset();
}

// ---- Byte forms ----

Bytes BufferBytes(IBuffer& buffer) {
    return Bytes(buffer.Data(), buffer.Data() + buffer.usedSize);
}

void ValueSeeds() {
    Code_Variable_Free();
    const int32_t hp = Code_Variable_Find("hp");
    const int32_t name = Code_Variable_Find("name");
    Code_Variable_SetCounts(3, 3);
    Variable_Global_Create(3);
    {
        Buffer_Standard buffer(16, buffer_grow, 1);
        ScriptValue real, text, array, element;
        ScriptValue_MakeReal(&real, 2.5);
        ScriptValue_MakeString(&text, "saved");
        ScriptValue_SetUndefined(&array);
        ScriptValue_MakeReal(&element, 1);
        ScriptValue_SetIndexed(&array, &element, 0);
        ScriptValue_SetIndexed(&array, &text, 32001);
        for (ScriptValue* value : {&real, &text, &array})
            ScriptValue_WriteToBuffer(value, &buffer);
        Put("value", "values.bin", BufferBytes(buffer));

        CVariableList list;
        list.SetById(hp, ARRAY_INDEX_WHOLE, &real);
        list.SetById(name, ARRAY_INDEX_WHOLE, &text);
        Buffer_Standard named(16, buffer_grow, 1);
        list.Serialise(&named);
        Put("value", "named.bin", BufferBytes(named));
        list.Clear();

        Variable_Global_Set(VARIABLE_SLOT_BASE, ARRAY_INDEX_WHOLE, &real);
        Variable_Global_Set(VARIABLE_SLOT_BASE + 1, ARRAY_INDEX_WHOLE, &array);
        Buffer_Standard globals(16, buffer_grow, 1);
        Variable_Global_Save(&globals);
        Put("value", "globals.bin", BufferBytes(globals));
        for (ScriptValue* value : {&real, &text, &array, &element})
            ScriptValue_Release(value);
    }
    Variable_Global_Free();
    Code_Variable_Free();
}

void SaveSeeds() {
    Fuzz_ResetRuntime();
    if (!Fuzz_StartSaveGame()) {
        fprintf(stderr, "fuzz_seeds: the saved-game target's game does not load\n");
        exit(1);
    }
    const int32_t index = Buffer_Create(64, buffer_grow, 1);
    if (!SaveGame_Write(Buffer_Get(index))) {
        fprintf(stderr, "fuzz_seeds: the game does not save\n");
        exit(1);
    }
    Put("save", "started.sav", BufferBytes(*Buffer_Get(index)));
    Fuzz_ResetRuntime();
}

// ---- Buffer files, secure maps and Base64 ----

// The bytes a buffer holds up to its position.
Bytes WrittenBytes(int32_t index) {
    const IBuffer* b = Buffer_Get(index);
    return Bytes(b->data, b->data + b->position);
}

void WriteValues(int32_t index, std::initializer_list<std::pair<int32_t, double>> numbers, const char* text) {
    for (const auto& [type, number] : numbers) {
        ScriptValue v;
        ScriptValue_MakeReal(&v, number);
        Buffer_WriteValue(index, type, &v);
    }
    ScriptValue t;
    ScriptValue_MakeString(&t, text);
    Buffer_WriteValue(index, buffer_string, &t);
    ScriptValue_Release(&t);
}

void BufferSeeds() {
    Fuzz_ResetRuntime();
    // A game message: sender kind, message id, fields and a name, as the game writes them.
    const int32_t message = Buffer_Create(16, buffer_grow, 1);
    WriteValues(message, {{buffer_u32, 1}, {buffer_u32, 140}, {buffer_s32, -7}, {buffer_u8, 3}, {buffer_f64, 0.5}},
                "player");
    Put("buffer", "message.bin", WrittenBytes(message));
    const int32_t aligned = Buffer_Create(16, buffer_grow, 4);
    WriteValues(aligned, {{buffer_u8, 1}, {buffer_u32, 2}, {buffer_u16, 3}, {buffer_f32, 1.5}, {buffer_u64, 1e12}},
                "name");
    Put("buffer", "aligned.bin", WrittenBytes(aligned));
    Put("buffer", "text.bin", std::string("two\0texts\0", 10));

    const char* json = "{\"name\": \"ann\", \"score\": 12, \"list\": [1, 2, {\"a\": null}]}";
    Put("securemap", "other_machine.dat", DsSecure_Encode(DsSecure_MachineStamp("seed-machine"), json));
    // Without a stamp: the target puts this machine's stamp in front of every input.
    Put("securemap", "unstamped.dat", DsSecure_Encode("", json));
    Put("securemap", "empty_map.dat", DsSecure_Encode("", "{ }"));

    Put("base64", "abc.txt", std::string("YWJj"));
    Put("base64", "padding.txt", std::string("QQ=xyz"));
    Put("base64", "json.txt", DsSecure_Encode("", json));
    Put("base64", "outside.txt", std::string("YW*Jj\n+/+/"));

    // Audio group files: FORM, size, AUDO, chunk size, the entry table (offsets from the file's
    // start), the entries; a good one with a WAV and an Ogg image, and one with an entry cut.
    auto groupFile = [](const std::vector<Bytes>& entries) {
        Bytes out(16);
        auto word = [&out](size_t at, uint32_t v) { memcpy(out.data() + at, &v, 4); };
        const size_t table = out.size();
        out.resize(table + 4 + 4 * entries.size());
        word(table, static_cast<uint32_t>(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            word(table + 4 + 4 * i, static_cast<uint32_t>(out.size()));
            const size_t at = out.size();
            out.resize(at + 4 + entries[i].size());
            word(at, static_cast<uint32_t>(entries[i].size()));
            memcpy(out.data() + at + 4, entries[i].data(), entries[i].size());
        }
        memcpy(out.data(), "FORM", 4);
        word(4, static_cast<uint32_t>(out.size() - 8));
        memcpy(out.data() + 8, "AUDO", 4);
        word(12, static_cast<uint32_t>(out.size() - 16));
        return out;
    };
    const Bytes group = groupFile({soundfixture::SineWav(8000, 200, 440.0, 8000.0), soundfixture::SineOgg()});
    Put("audiogroup", "two_sounds.dat", group);
    Put("audiogroup", "cut.dat", Bytes(group.begin(), group.end() - 100));
    Fuzz_ResetRuntime();
}

// ---- Archives ----

void Zip(const char* name, const std::vector<std::pair<std::string, std::string>>& entries) {
    const fs::path path = fs::path(Fuzz_ScratchFolder()) / name;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [entry, bytes] : entries) {
        if (!entry.empty() && entry.back() == '/') {
            zip_dir_add(archive, entry.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    zip_close(archive);
    Put("zip", name, ReadFile(path));
}

void ZipSeeds() {
    Zip("content.zip", {{"readme.txt", "hello"}, {"maps/", ""}, {"maps/one.map", std::string(300, 'm')}});
    Zip("names.zip", {{"../up.txt", "x"}, {".", "dot"}, {"a/./b", "y"}, {"C:drive.txt", "z"}, {"fine.txt", "ok"}});
}

// Fuzz input of the network target: flags, the piece sizes, then the bytes.
Bytes NetworkInput(uint8_t flags, const Bytes& pieces, const Bytes& bytes) {
    Bytes out = {flags, static_cast<uint8_t>(pieces.size())};
    out.insert(out.end(), pieces.begin(), pieces.end());
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

Bytes FramedPacket(const Bytes& payload) {
    Bytes out(net::kHeaderSize);
    net::MakeHeader(out.data(), static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

void NetworkSeeds() {
    const Bytes message11 = FramedPacket({0x02, 0, 0, 0, 0x0B, 0, 0, 0, 0x01, 0, 0, 0});
    Put("network", "message11.bin", NetworkInput(0, {}, message11));
    Bytes two = message11;
    two.insert(two.end(), message11.begin(), message11.end());
    Put("network", "two_split.bin", NetworkInput(0, {4, 10, 1}, two));
    Bytes reply(net::kReplySize);
    net::MakeReply(reply.data());
    Bytes replyThenPacket = reply;
    replyThenPacket.insert(replyThenPacket.end(), message11.begin(), message11.end());
    Put("network", "reply.bin", NetworkInput(0, {15}, replyThenPacket));
    Bytes huge(net::kHeaderSize);
    net::MakeHeader(huge.data(), net::kMaxPacket + 1);
    Put("network", "huge.bin", NetworkInput(0, {}, huge));
    Bytes debugger(20, 'd');
    net::PutU32(debugger.data(), net::kDebuggerMagic);
    net::PutU32(debugger.data() + 4, net::kDebuggerTag);
    net::PutU32(debugger.data() + 8, 20);
    Put("network", "debugger.bin", NetworkInput(1, {2}, debugger));
    const uint8_t hi[] = {'h', 'i'};
    Put("network", "reliable.bin", NetworkInput(0, {}, net::MakeRelyDatagram(net::kRelyReliable, 1, hi, 2)));
    const uint8_t acks[] = {1, 0, 0, 0, 2, 0, 0, 0};
    Put("network", "acks.bin", NetworkInput(0, {}, net::MakeRelyDatagram(net::kRelyAcks, 3, acks, 8)));
    Put("network", "text.bin", NetworkInput(0, {3}, Bytes{'h', 'e', 'l', 'l', 'o'}));
}


// One valid message of every id each way travels (each field 1, texts "gg", one entry where a
// count leads entries, a trigger with condition 5 and action 2), and the refusals that matter: cut,
// one word long, counts out of range, trigger types out of range, dead ids.
void NetClientSeeds() {
    auto fill = [](net::PacketWriter& w, const char* fields) {
        for (const char* f = fields; *f; ++f) {
            if (*f == 't')
                w.text("gg");
            else if (*f == 's')
                w.s32(1);
            else
                w.u32(1);
        }
    };
    for (const net::MessageRow& row : net::Catalogue()) {
        for (uint32_t kind : {net::kFromClient, net::kFromServer}) {
            const net::Layout& layout = kind == net::kFromClient ? row.toServer : row.toClients;
            if (!layout.Travels()) continue;
            net::PacketWriter w(kind, row.id);
            fill(w, layout.head);
            if (layout.shape == net::Shape::Trigger) {
                for (double v : {1, 5, 1, 2, 3, 4, 5, 1, 2, 9})
                    w.u32(v);
            } else if (layout.countAt >= 0) {
                fill(w, layout.entry);
            }
            Put("netclient", (std::to_string(row.id) + (kind == net::kFromClient ? "_to_server" : "_to_clients") + ".bin").c_str(),
                w.bytes());
        }
    }
    Bytes cut = net::PacketWriter(2, 1).u32(120).u32(1).u32(17).u32(0).s32(5).s32(6).bytes();
    cut.pop_back();
    Put("netclient", "orders_cut.bin", cut);
    Bytes longer = net::PacketWriter(2, 140).u32(2).u32(0).u32(0).bytes();
    Put("netclient", "release_long.bin", longer);
    Put("netclient", "orders_count_2_31.bin", net::PacketWriter(2, 1).u32(120).u32(2147483648.0).bytes());
    Put("netclient", "functions_51.bin", net::PacketWriter(2, 430).u32(120).u32(51).bytes());
    net::PacketWriter huge(2, 2001);
    for (double v : {1, 640, 320, 1, 0, 1000000000, 5})
        huge.u32(v);
    Put("netclient", "trigger_huge_count.bin", huge.bytes());
    net::PacketWriter type0(2, 2001);
    for (double v : {1, 640, 320, 1, 0, 1, 0, 0})
        type0.u32(v);
    Put("netclient", "trigger_type_0.bin", type0.bytes());
    Put("netclient", "dead_170.bin", net::PacketWriter(2, 170).u32(3).bytes());
    Put("netclient", "frame_only.bin", Bytes{2, 0, 0, 0});
    // Orders and functions the lockstep can honour (tick 120, a barrier after tick 100): they reach
    // the units of the client's networking event.
    Put("netclient", "orders_future.bin",
        net::PacketWriter(2, 1).u32(120).u32(2).u32(17).u32(0).s32(640).s32(352).u32(3).u32(0).s32(5).s32(6).bytes());
    Put("netclient", "functions_future.bin",
        net::PacketWriter(2, 430).u32(120).u32(2).u32(17).u32(1).u32(4).u32(3).u32(1).u32(2).bytes());
}

// One client message of every id the server takes, on a greeted side-2 connection with the editor
// on (each field 1 but the side, 2; a count of 1; a trigger with condition 5 and action 2), the
// hello before the greeting, and the refusals: a wrong side, an editor id with the editor off, a
// production count of 129, a chat with control bytes, a message of 5000 bytes.
void NetServerSeeds() {
    constexpr uint8_t kSide2 = 1, kEditing = 0x80, kNoHello = 0x40;
    auto put = [](const char* name, uint8_t peer, const Bytes& packet) {
        Bytes input{peer};
        input.insert(input.end(), packet.begin(), packet.end());
        Put("netserver", name, input);
    };
    for (const net::MessageRow& row : net::Catalogue()) {
        if (!row.toServer.Travels() || !net::ClientMaySend(row.id)) continue;
        net::PacketWriter w(net::kFromClient, row.id);
        bool first = true;
        for (const char* f = row.toServer.head; *f; ++f, first = false) {
            if (*f == 't')
                w.text(row.id == net::kHelloId ? net::kHelloText : "gg");
            else if (*f == 's')
                w.s32(1);
            else
                w.u32(first ? 2 : 1);
        }
        if (row.toServer.shape == net::Shape::Trigger) {
            for (double v : {1, 5, 1, 2, 3, 4, 5, 1, 2, 9})
                w.u32(v);
        } else if (row.toServer.countAt >= 0) {
            w.s32(1);
        }
        put((std::to_string(row.id) + ".bin").c_str(), kSide2 | kEditing, w.bytes());
    }
    put("hello_first.bin", kSide2 | kNoHello, net::PacketWriter(1, net::kHelloId).text(net::kHelloText).bytes());
    put("order_first.bin", kSide2 | kNoHello, net::PacketWriter(1, 250).u32(2).u32(0).bytes());
    put("wrong_side.bin", kSide2, net::PacketWriter(1, 430).u32(3).u32(1).u32(1).bytes());
    put("editor_off.bin", kSide2, net::PacketWriter(1, 110).u32(2).u32(1).u32(1).u32(1).bytes());
    put("count_129.bin", kSide2, net::PacketWriter(1, 700).u32(2).u32(1).u32(129).bytes());
    put("chat_controls.bin", kSide2, net::PacketWriter(1, 3000).u32(2).text("a\x01\x1b[2J\xc3\xa9").bytes());
    put("size_5000.bin", kSide2, Bytes(5000, 1));
}

}  // namespace

// Highscore files written by the table's own writer: the cleared table, names of every padding
// length and a UTF-8 name, and one cut short inside a place.
void HighscoreSeeds() {
    Highscore_Reset();
    Put("highscore", "cleared.dat", Highscore_Encode());
    const char* names[] = {"", "a", "ab", "abc", "abcd", "abcde", "Zo\xC3\xAB", "longer name", "x", "y"};
    for (int i = 0; i < HIGHSCORE_PLACES; ++i)
        Highscore_SetEntry(i + 1, names[i], 1000 - 100 * i - (i == 9 ? 2000 : 0));
    Bytes full = Highscore_Encode();
    Put("highscore", "names.dat", full);
    full.resize(full.size() / 2);
    Put("highscore", "cut.dat", full);
    const uint32_t size = static_cast<uint32_t>(full.size());  // the size field agreeing with the cut
    for (int i = 0; i < 4; ++i)
        full[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    Put("highscore", "cut_sized.dat", full);
    Highscore_Reset();
}

void ModelSeeds() {
    Model_ResetAll();
    const int32_t m = Model_Create();
    const float begin = 5;
    Model_AddPrimitive(m, 0, &begin, 1, 0);
    const float plain[3] = {1, 2, 3};
    Model_AddPrimitive(m, 2, plain, 3, 0);
    const float own[7] = {4, 5, 6, 0.5f, 0.25f, 255, 0.5f};
    Model_AddPrimitive(m, 5, own, 7, Model_IntegerSlots(5));
    Model_AddPrimitive(m, 2, plain, 3, 0);
    Model_AddPrimitive(m, 1, nullptr, 0, 0);
    const float cylinder[10] = {0, 0, 0, 10, 10, 10, 1, 1, 1, 24};
    Model_AddPrimitive(m, 11, cylinder, 10, Model_IntegerSlots(11));
    const float ellipsoid[9] = {0, 0, 0, 4, 4, 4, 1, 1, 12};
    Model_AddPrimitive(m, 13, ellipsoid, 9, Model_IntegerSlots(13));
    const float wall[8] = {0, 0, 0, 3, 4, 5, 2, 2};
    Model_AddPrimitive(m, 14, wall, 8, 0);
    const std::string text = Model_WriteText(m);
    Put("model", "shapes.d3d", text);
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n\r\n") : std::string(1, c);
    Put("model", "crlf_blank_lines.d3d", crlf);
    Model_ResetAll();
}

// Small Ogg Theora files from the intro's encoder: 4:2:0 with a cropped picture, a few frames.
void VideoSeeds() {
    const auto seed = [](const char* name, int width, int height, int frames, int quality) {
        videoenc::Options o;
        o.width = width;
        o.height = height;
        o.frames = frames;
        o.quality = quality;
        Put("video", name, videoenc::Encode(o, [&](int f, int x, int y) { return videoenc::IntroPixel(o, f, x, y); }));
    };
    seed("intro_32x16.ogv", 32, 16, 3, 32);
    seed("cropped_21x13.ogv", 21, 13, 2, 10);
}

// Store answers: a type byte, then the store's JSON text.
void StoreAnswerSeeds() {
    Put("storeanswers", "product.bin", std::string("\x01") + R"({"productId":"gem","title":"Gem","price":"0,99"})");
    Put("storeanswers", "purchase.bin",
        std::string("\x02") + R"({"productId":"gem","orderId":"o1","purchaseToken":"t","purchaseState":0,)"
                                R"("purchaseTime":1.7e9,"purchaseIndex":0,"response":0})");
    Put("storeanswers", "consume.bin", std::string("\x03") + R"({"productId":"gem","token":"t","consumed":"true"})");
    Put("storeanswers", "not_json.bin", std::string("\x02") + "{\"productId\": [1, {");
}

// ---- Vector and skeleton sprites ----

void SkeletonSeeds() {
    using vector_test::Data;
    vector_test::Options v6, v4, gradient, bitmap, mask;
    v4.version = 4;
    v4.tables = 0;
    gradient.gradient = true;
    bitmap.bitmap = true;
    mask.mask = true;
    Put("vector", "v6.qzs", Data(v6));
    Put("vector", "v4.qzs", Data(v4));
    Put("vector", "gradient.qzs", Data(gradient));
    Put("vector", "bitmap.qzs", Data(bitmap));
    Put("vector", "mask.qzs", Data(mask));

    Put("atlas", "small.atlas", std::string(skeleton_test::kAtlas));
    Put("atlas", "rotated.atlas", std::string("p.png\nsize: 32,32\nr\n  rotate: true\n  xy: 2, 4\n  size: 8, 16\n"
                                              "  orig: 10, 18\n  offset: 1, 1\n\nq.png\nsize: 8,8\ns\n  xy: 0, 0\n"));

    Put("skeleton", "small.json", std::string(skeleton_test::kSkeleton));
    Put("skeleton", "meshes.json", std::string(skeleton_test::kMeshes));
}

// Bytecode: assembled programs of every instruction family (ids as the fuzz target's runtime
// gives them: built-in functions 0 and 1, instance and global slots 0 to 2, locals 0 to 3).
void BytecodeSeeds() {
    namespace gd = gamedata;
    gd::AssemblyResolver r;
    r.variable = [](const std::string& name, int32_t) { return name == "a" ? 100000 : name == "b" ? 100001 : 100002; };
    r.function = [](const std::string& name) { return name == "second" ? 1 : 0; };
    const std::pair<const char*, const char*> programs[] = {
        {"arithmetic.bin", "push.d 1.5\nconv.d.v\npush.i 2\nadd.i.v\npush.l 3\nconv.l.v\nmul.v.v\npop.v.v local.$a$\n"
                           "push.l.v local.$a$\npush.i 4\nset.i.v LT\nbf done\npush.e 1\npopz.e\ndone:\npush.e 0\nconv.i.v\nret.v"},
        {"calls.bin", "push.d 1\nconv.d.v\npush.v self.$b$\ncall.i first(2)\ncall.i second(1)\npopz.v\nexit.i"},
        {"with.bin", "push.e -3\npushenv end\nbody:\npush.v self.$a$\npopz.v\nend:\npopenv body\npush.e 0\nconv.i.v\n"
                     "push.i 32001\nbreak -1\npop.v.v self.$c$[]"},
        {"loop.bin", "push.i 0\nconv.i.v\npop.v.v local.$a$\ntop:\npush.l.v local.$a$\npush.d 10\nset.d.v GE\nbt out\n"
                     "push.l.v local.$a$\npush.d 1\nadd.d.v\npop.v.v local.$a$\nb top\nout:\ndup.i 0\npopz.i\nexit.i"},
    };
    for (const auto& [name, text] : programs) {
        gd::Assembly a;
        if (!gd::Assemble(text, &a, &r)) {
            fprintf(stderr, "fuzz_seeds: %s: %s\n", name, a.error.c_str());
            exit(1);
        }
        Put("bytecode", name, a.bytecode);
    }
}

// Debugger packets as the fuzz target takes them: the paused flag, the command word, the fields.
class DebugFields {
public:
    DebugFields& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    DebugFields& U64(uint64_t v) { return U32(static_cast<uint32_t>(v)).U32(static_cast<uint32_t>(v >> 32)); }
    DebugFields& F64(double d) {
        uint64_t bits;
        memcpy(&bits, &d, sizeof bits);
        return U64(bits);
    }
    Bytes bytes;
};

void DebugPacketSeeds() {
    const auto Input = [](bool paused, uint32_t command, const DebugFields& fields) {
        Bytes out = {static_cast<uint8_t>(paused ? 1 : 0)};
        DebugFields word;
        word.U32(command);
        out.insert(out.end(), word.bytes.begin(), word.bytes.end());
        out.insert(out.end(), fields.bytes.begin(), fields.bytes.end());
        return out;
    };
    Put("debugpackets", "status.bin", Input(false, 1, DebugFields().U32(7).U32(3)));
    Put("debugpackets", "batch_status_instances.bin",
        Input(false, 19, DebugFields().U32(2).U32(1).U32(7).U32(7).U32(0).U32(2).U32(100000).U32(5)));
    Put("debugpackets", "snapshot_paused.bin", Input(true, 11, DebugFields().U32(0x7F)));
    Put("debugpackets", "game_structure.bin", Input(false, 2, DebugFields()));
    Put("debugpackets", "buffers.bin", Input(false, 16, DebugFields().U32(2).U32(0).U32(3).U32(9).U32(0)));
    Put("debugpackets", "arrays.bin", Input(false, 12, DebugFields().U32(1).U64(0x1000).U32(0xFFFFFFFDu)));
    Put("debugpackets", "structures.bin",
        Input(false, 13, DebugFields().U32(3).U32(0).U32(0).U32(0).U32(1).U32(1).U32(1).U32(5).U32(0).U32(0xFFFFFFFFu)));
    Put("debugpackets", "edit_grid.bin", Input(false, 17, DebugFields().U32(5).U32(0).U32(2).U32(1).U32(0).F64(4.5)));
    Put("debugpackets", "edit_map_text.bin",
        Input(false, 17, DebugFields().U32(1).U32(0).U32(1).U32(0).U32(1).U32(3).U32(0x00006968)));
    Put("debugpackets", "breakpoints.bin", Input(false, 9, DebugFields().U32(0).U32(1).U64(1ull << 32).U32(1)));
    Put("debugpackets", "step.bin", Input(true, 6, DebugFields().U32(1)));
    Put("debugpackets", "objects.bin", Input(false, 8, DebugFields().U32(1).U64(0x2000)));
    Put("debugpackets", "textures.bin", Input(false, 18, DebugFields().U32(1).U32(0).U32(1)));
    Put("debugpackets", "count_past_end.bin", Input(false, 7, DebugFields().U32(1000).U32(1)));
    // A watch: its code (1 + 2), a function fix-up and a string fix-up that point outside it.
    gamedata::Assembly sum;
    if (!gamedata::Assemble("push.d 1\nconv.d.v\npush.d 2\nadd.d.v\nret.v", &sum)) exit(1);
    DebugFields watch;
    watch.U32(1).U32(7).U32(4).U32(0x0077).U32(static_cast<uint32_t>(sum.bytecode.size()));
    watch.bytes.insert(watch.bytes.end(), sum.bytecode.begin(), sum.bytecode.end());
    watch.U32(0).U32(1).U32(4).U32(0x00736261).U32(1).U32(400).U32(0).U32(1).U32(8);
    Put("debugpackets", "watch.bin", Input(false, 10, watch));
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    g_root = argv[1];
    Fuzz_ResetRuntime();
    Fuzz_SilenceConsoles();
    Error_SetHandlers({[](const char* text, bool) { fprintf(stderr, "fuzz_seeds: %s\n", text); },
                       [](int code) { exit(code); }, nullptr});
    const std::string save = std::string(Fuzz_ScratchFolder()) + "/save";
    setenv("PLOVIK_SAVE_ROOT", save.c_str(), 1);
    ImageSeeds();
    GameDataSeeds();
    TextSeeds();
    ValueSeeds();
    SaveSeeds();
    ZipSeeds();
    NetworkSeeds();
    BufferSeeds();
    HighscoreSeeds();
    ModelSeeds();
    VideoSeeds();
    StoreAnswerSeeds();
    SkeletonSeeds();
    BytecodeSeeds();
    DebugPacketSeeds();
    NetClientSeeds();
    NetServerSeeds();
    printf("fuzz_seeds: %d files under %s\n", g_count, g_root.c_str());
    return 0;
}
