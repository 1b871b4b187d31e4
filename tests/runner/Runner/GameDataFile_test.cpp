#include <cstring>
#include <functional>

#include "Files/Graphics/Texture_Table.h"
#include "Files/Object/Object_Base.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Sprite/Sprite_ImageDecode.h"
#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Script/Script_Class.h"
#include "Files/Script/TimeLine_Class.h"
#include "runner/Runner/GameDataTestSupport.h"
#include "runner/Sprite/ImageTestSupport.h"

namespace {

// The offset of a chunk's header ("TAG", length) in a written file; 0 when absent.
uint32_t FindChunk(const std::vector<uint8_t>& d, const char* tag) {
    for (uint32_t at = 8; at + 8 <= d.size();) {
        if (memcmp(&d[at], tag, 4) == 0) return at;
        uint32_t length;
        memcpy(&length, &d[at + 4], 4);
        at += 8 + length;
    }
    return 0;
}
uint32_t Word(const std::vector<uint8_t>& d, uint32_t at) {
    uint32_t v;
    memcpy(&v, &d[at], 4);
    return v;
}
void SetWord(std::vector<uint8_t>& d, uint32_t at, uint32_t v) {
    memcpy(&d[at], &v, 4);
}
// The offset of the first occurrence of a byte pattern.
uint32_t Find(const std::vector<uint8_t>& d, const void* pattern, size_t n) {
    auto it = std::search(d.begin(), d.end(), static_cast<const uint8_t*>(pattern),
                          static_cast<const uint8_t*>(pattern) + n);
    return static_cast<uint32_t>(it - d.begin());
}

// A solid RGBA image `width` pixels wide and one high, as PNG bytes.
std::vector<uint8_t> SolidPng(int width) {
    image_test::PngSpec image;
    image.width = width;
    image.rows.assign(static_cast<size_t>(width) * 4, 0xFF);
    std::string bytes = image_test::EncodePng(image);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

TEST_F(GameDataTest, WrittenGameReadsBackRecordForRecord) {
    // Real images, told apart by their widths, in texture slots of their own.
    gamedata::GameData sample = SampleGame();
    sample.textures[0].png = SolidPng(3);
    sample.textures[1].png = SolidPng(5);
    Texture_FreeAll();
    ASSERT_TRUE(Load(sample)) << GameData_LastError();

    // Header and options.
    EXPECT_EQ(FormatVersion, 15);
    EXPECT_FALSE(GameVersion2);
    EXPECT_EQ(GameData_Header.windowWidth, 800);
    EXPECT_EQ(GameData_Header.windowHeight, 600);
    EXPECT_EQ(GameData_Header.gameId, 4242);
    EXPECT_STREQ(GameData_Header.displayName, "Sample Game");
    EXPECT_EQ(Room_LastInstanceId, 100012);  // two instances numbered after the header's seed
    EXPECT_EQ(GameVersionMajor, 3);
    EXPECT_EQ(GameVersionMinor, 7);
    ASSERT_EQ(Option_ConstantCount, 2);
    EXPECT_STREQ(Option_ConstantNames[1], "VersionMinor");
    EXPECT_STREQ(Option_ConstantValues[1], "7");
    ASSERT_EQ(LanguageCount, 2);
    EXPECT_STREQ(LanguageKeys[0], "hello");
    EXPECT_STREQ(Languages[1].first, "Deutsch");
    EXPECT_STREQ(Languages[1].entries[0], "Hallo");
    EXPECT_EQ(CurrentLanguage, 0);

    // Scripts: an empty slot stays empty.
    ASSERT_EQ(Script_GetCount(), 3);
    EXPECT_FALSE(Script_Exists(1));
    EXPECT_STREQ(Script_GetName(1), "<undefined>");
    EXPECT_STREQ(Script_GetName(2), "scr_second");
    EXPECT_EQ(Script_FindByName("scr_first"), 0);

    // Objects, their events and the parent link.
    ASSERT_EQ(Object_GetCount(), 2);
    CObjectWq* a = Object_Data(0);
    CObjectWq* b = Object_Data(1);
    ASSERT_TRUE(a && b);
    EXPECT_STREQ(a->name, "obj_a");
    EXPECT_EQ(a->flags, OBJECT_FLAG_SOLID | OBJECT_FLAG_VISIBLE | OBJECT_FLAG_COLLISIONS_ENABLED);
    EXPECT_EQ(a->depth, -5);
    ASSERT_NE(a->EventAt(EVENT_CREATE, 0), nullptr);
    EXPECT_STREQ(a->EventAt(EVENT_CREATE, 0)->code->entry->name, "wql_Object_a_Create_0");
    EXPECT_EQ(a->EventAt(EVENT_STEP, 0)->codeId, 3);  // the first action's code
    EXPECT_EQ(a->EventAt(EVENT_STEP, 1), nullptr);
    EXPECT_EQ(b->parent, a);
    EXPECT_FALSE(b->IsVisible());
    EXPECT_TRUE(b->IsPersistent());
    ASSERT_NE(b->EventAt(EVENT_COLLISION, 0), nullptr);
    EXPECT_STREQ(b->EventAt(EVENT_COLLISION, 0)->code->entry->name, "wql_Object_b_Collision_0");

    // Timelines: an empty moment has no event.
    ASSERT_EQ(TimeLine_GetCount(), 1);
    EXPECT_STREQ(TimeLine_GetName(0), "tl_intro");
    CTimeLine* t = TimeLine_Get(0);
    ASSERT_EQ(t->GetMomentCount(), 3);
    EXPECT_EQ(t->moments[1].time, 5);
    EXPECT_EQ(t->moments[1].event, nullptr);
    EXPECT_STREQ(t->moments[2].event->code->entry->name, "wql_Timeline_t_0");

    // Rooms, their slots and definitions, and the order.
    ASSERT_EQ(Room_GetCount(), 2);
    CRoom* room = Room_Get(0);
    EXPECT_STREQ(Room_GetName(0), "rm_main");
    EXPECT_STREQ(room->caption, "Main");
    EXPECT_EQ(room->width, 1024);
    EXPECT_EQ(room->speed, 60);
    EXPECT_STREQ(room->creationCode->entry->name, "wql_Room_main_Create");
    EXPECT_TRUE(room->enableViews);
    EXPECT_FALSE(room->clearDisplayBuffer);
    EXPECT_TRUE(room->backgrounds[0].visible);
    EXPECT_FALSE(room->backgrounds[0].htiled);
    EXPECT_EQ(room->backgrounds[0].x, 3.0f);
    EXPECT_EQ(room->backgrounds[0].vspeed, 2.0f);
    EXPECT_FALSE(room->backgrounds[1].visible);
    EXPECT_EQ(room->views[0].wview, 320.0f);
    EXPECT_EQ(room->views[0].object, 0);
    ASSERT_EQ(room->instanceDefs.size(), 2u);
    const RoomInstanceDef& d = room->instanceDefs[0];
    EXPECT_EQ(d.id, 100011);
    EXPECT_EQ(d.xscale, 2.0f);
    EXPECT_EQ(d.colour, 0x80FF0000u);
    EXPECT_EQ(d.rotation, 45.0f);
    EXPECT_STREQ(Code_Get(d.creationCode)->entry->name, "wql_Instance_Create");
    EXPECT_EQ(Code_Get(room->instanceDefs[1].creationCode), nullptr);
    ASSERT_EQ(room->tileDefs.size(), 1u);
    EXPECT_EQ(room->tileDefs[0].depth, 1000);
    EXPECT_EQ(room->tileDefs[0].id, 10000001);
    EXPECT_EQ(Room_OrderCount(), 2);
    EXPECT_EQ(Room_First(), 1);
    EXPECT_EQ(Room_Last(), 0);

    // Texture pages: each names the texture slot made from its TXTR entry.
    ASSERT_EQ(GameData_TexturePageCount(), 2);
    EXPECT_EQ(Texture_GetWidth(GameData_TexturePage(0)->page), 5);
    EXPECT_EQ(Texture_GetWidth(GameData_TexturePage(1)->page), 3);
    EXPECT_EQ(GameData_TextureSlot(0), GameData_TexturePage(1)->page);
    EXPECT_EQ(GameData_TexturePage(1)->x, 16);
    EXPECT_EQ(GameData_FindTexturePage(12345), nullptr);
    GameData_Forget();
    Texture_FreeAll();
}

TEST_F(GameDataTest, MalformedFilesFailCleanly) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> corrupt;
        const char* expect;
    };
    const Case cases[] = {
        {"header length", [](auto& d) { SetWord(d, 4, Word(d, 4) + 1); }, "gives a length"},
        {"too short", [](auto& d) { d.resize(6); }, "too short"},
        {"not FORM", [](auto& d) { d[0] = 'X'; }, "does not start with FORM"},
        {"chunk past the end", [](auto& d) { SetWord(d, FindChunk(d, "OBJT") + 4, 0x00FFFFFF); },
         "runs past the end"},
        {"unknown tag", [](auto& d) { d[FindChunk(d, "LANG") + 3] = 'X'; }, "unknown chunk \"LANX\""},
        {"duplicate chunk", [](auto& d) { memcpy(&d[FindChunk(d, "LANG")], "OPTN", 4); }, "appears twice"},
        {"header not first",
         [](auto& d) {
             // Swap the header and the options chunk.
             uint32_t gen = FindChunk(d, "GEN8"), optn = FindChunk(d, "OPTN"), lang = FindChunk(d, "LANG");
             std::vector<uint8_t> header(d.begin() + gen, d.begin() + optn),
                 options(d.begin() + optn, d.begin() + lang);
             std::copy(options.begin(), options.end(), d.begin() + gen);
             std::copy(header.begin(), header.end(), d.begin() + gen + options.size());
         },
         "does not start with its header"},
        {"texture pages after textures",
         [](auto& d) {
             memcpy(&d[FindChunk(d, "TPAG")], "TXTQ", 4);
             memcpy(&d[FindChunk(d, "TXTR")], "TPAG", 4);
             memcpy(&d[FindChunk(d, "TXTQ")], "TXTR", 4);
         },
         "TPAG must come before TXTR"},
        {"offset outside the file",
         [](auto& d) { SetWord(d, FindChunk(d, "OBJT") + 12, static_cast<uint32_t>(d.size()) + 64); },
         "lies outside the file"},
        {"count beyond the chunk", [](auto& d) { SetWord(d, FindChunk(d, "OBJT") + 8, 0x10000000); },
         "more than it holds"},
        {"name outside the file",
         [](auto& d) { SetWord(d, Word(d, FindChunk(d, "OBJT") + 12), static_cast<uint32_t>(d.size()) - 2); },
         "the text of an object's name"},
        {"text without its NUL",
         [](auto& d) {
             uint32_t at = Find(d, "obj_a", 6);
             SetWord(d, at - 4, 3);
         },
         "does not end where its length says"},
        {"room order names no room", [](auto& d) { SetWord(d, FindChunk(d, "GEN8") + 8 + 132, 7); },
         "room order names room 7"},
        {"instance of a missing object",
         [](auto& d) {
             int32_t pattern[] = {10, 20, 0, 100011};
             SetWord(d, Find(d, pattern, sizeof pattern) + 8, 9);
         },
         "object 9"},
        {"event of an impossible number",
         [](auto& d) {
             // obj_a's create event: number 0, one action, code 2.
             int32_t pattern[] = {0, 1, 0, 2};
             SetWord(d, Find(d, pattern, sizeof pattern), 300);
         },
         "number 300"},
        {"code outside the code table",
         [](auto& d) {
             int32_t pattern[] = {0, 1, 0, 2};
             SetWord(d, Find(d, pattern, sizeof pattern) + 12, 99);
         },
         "names code 99"},
    };
    std::vector<uint8_t> good = gamedata::Write(SampleGame());
    ASSERT_FALSE(good.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data = good;
        c.corrupt(data);
        EXPECT_FALSE(LoadBytes());
        std::string error = GameData_LastError();
        EXPECT_EQ(error.rfind("Error on load\n", 0), 0u) << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        EXPECT_TRUE(TablesEmpty());
    }
    EXPECT_NE(trace.out.find("unknown Chunk LANX:"), std::string::npos);
    // The untouched file still loads after all that.
    data = good;
    EXPECT_TRUE(LoadBytes()) << GameData_LastError();
}

// Every word of a small file replaced by hostile values: the load either succeeds or fails with
// an "Error on load" text, and never reads or writes outside the file (the sanitizers watch).
TEST_F(GameDataTest, EveryCorruptedWordIsHandled) {
    std::vector<uint8_t> good = gamedata::Write(SampleGame());
    const uint32_t size = static_cast<uint32_t>(good.size());
    const uint32_t values[] = {0xFFFFFFFFu, 0x7FFFFFF0u, size - 4, size - 1, 1, 0x80000000u};
    int failures = 0;
    for (uint32_t at = 8; at + 4 <= size; at += 4) {
        for (uint32_t v : values) {
            data = good;
            SetWord(data, at, v);
            if (!LoadBytes()) {
                ++failures;
                ASSERT_EQ(std::string(GameData_LastError()).rfind("Error on load\n", 0), 0u) << "word " << at;
                ASSERT_TRUE(TablesEmpty()) << "word " << at;
            }
        }
    }
    EXPECT_GT(failures, 0);
}

TEST_F(GameDataTest, EmptyChunksCallNoReader) {
    gamedata::GameData g = SampleGame();
    g.extensions.push_back({"DAFL", {}, {}, {}});
    // The sprite chunk of a game without sprites still holds its count: its reader empties the table.
    data = gamedata::Write(g);
    uint32_t sprt = FindChunk(data, "SPRT");
    ASSERT_EQ(Word(data, sprt + 4), 4u);
    Sprite_CreateEmpty();
    EXPECT_TRUE(LoadBytes()) << GameData_LastError();
    EXPECT_EQ(Sprite_GetCount(), 0);
    // Zero-length chunks (here a DAFL chunk) are skipped.
    EXPECT_NE(FindChunk(data, "DAFL"), 0u);
    EXPECT_EQ(Word(data, FindChunk(data, "DAFL") + 4), 0u);
}

// Chunks of other areas go to those areas' readers (here the sprite table's), after their resets;
// a reader that finds its chunk damaged fails the whole load.
TEST_F(GameDataTest, AreaReadersGetTheirChunkAndCanFailTheLoad) {
    gamedata::GameData g = SampleGame();
    gamedata::Sprite s;
    s.name = "spr";
    s.frames = {0};
    g.sprites = {s};
    Background_CreateEmpty();
    ASSERT_TRUE(Load(g)) << GameData_LastError();
    EXPECT_EQ(Background_GetCount(), 0);  // reset before the chunks
    EXPECT_EQ(Sprite_GetCount(), 1);
    EXPECT_EQ(Sprite_Find("spr"), 0);

    // The sprite record's name points past the end of the file.
    data = gamedata::Write(g);
    uint32_t sprt = FindChunk(data, "SPRT");
    ASSERT_EQ(Word(data, sprt + 8), 1u);
    SetWord(data, Word(data, sprt + 12), static_cast<uint32_t>(data.size()) + 64);
    EXPECT_FALSE(LoadBytes());
    EXPECT_EQ(std::string(GameData_LastError()).rfind("Error on load\n", 0), 0u) << GameData_LastError();
    EXPECT_TRUE(TablesEmpty());
    EXPECT_EQ(Sprite_GetCount(), 0);
}

TEST_F(GameDataTest, HeaderVersionsAndGeneration) {
    gamedata::GameData g = SampleGame();
    g.header.generation7 = true;
    g.header.major = 2;
    g.header.gameSpeed = 30.0f;
    MasterTimingSource.SetFPS(0);
    ASSERT_TRUE(Load(g)) << GameData_LastError();
    EXPECT_EQ(GameData_Generation, 700);
    EXPECT_TRUE(GameVersion2);
    EXPECT_EQ(MasterTimingSource.fps, 30.0) << "the header's game speed";
    Timing_ResetState();
    EXPECT_EQ(Room_First(), 1);

    // A format-8 header keeps its room order at offset 100 and has no display name.
    g = SampleGame();
    g.header.format = 8;
    ASSERT_TRUE(Load(g)) << GameData_LastError();
    EXPECT_EQ(GameData_Generation, 800);
    EXPECT_EQ(GameData_Header.displayName, nullptr);
    EXPECT_EQ(GameData_Header.windowWidth, 800);
    EXPECT_EQ(GameData_Header.featureFlags, ~0ull);
    EXPECT_EQ(Room_OrderAt(0), 1);
}

TEST_F(GameDataTest, InAWindowClearsTheFullScreenBit) {
    gamedata::GameData g = SampleGame();
    g.header.infoFlags = 1 | (1u << 12);
    GameData_ForceWindowed = true;
    ASSERT_TRUE(Load(g));
    GameData_ForceWindowed = false;
    EXPECT_EQ(GameData_Header.infoFlags, 1u << 12);
    EXPECT_TRUE(GameData_SteamBuild);
}

TEST_F(GameDataTest, NameBindingGivesEveryCompiledNameItsRowOrSlot) {
    auto noop = [](ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {};
    Function_Add("instance_create", noop, 3, 0);
    Function_Add("draw_text", noop, 3, 0);
    Variable_BuiltIn_Add(
        "x", [](CInstance*, int32_t, ScriptValue*) { return true; }, nullptr);
    CompiledBuiltinName builtins[] = {{"draw_text", -1}, {"instance_create", -1}, {nullptr, 0}};
    CompiledVariableName variables[] = {{"x", -1}, {"hp", -1}, {"hp", -1}, {nullptr, 0}};
    info.builtinNames = builtins;
    info.variableNames = variables;
    ASSERT_TRUE(Load(SampleGame()));
    for (const CompiledBuiltinName& b : builtins) {
        if (!b.name) break;
        const BuiltinFunctionEntry* row = Function_Entry(b.index);
        ASSERT_NE(row, nullptr) << b.name;
        EXPECT_STREQ(row->name, b.name);
    }
    EXPECT_EQ(variables[0].id, Variable_BuiltIn_Find("x"));
    EXPECT_GE(variables[1].id, VARIABLE_SLOT_BASE);
    EXPECT_EQ(variables[2].id, variables[1].id);
    EXPECT_EQ(Code_Variable_FindOld("hp"), variables[1].id);
}

TEST_F(GameDataTest, GlobalObjectTakesTheLargerCount) {
    gamedata::GameData g = SampleGame();
    g.globalVariables = 3;
    g.instanceVariables = 0;  // read as 2
    ASSERT_TRUE(Load(g));
    EXPECT_EQ(Code_Variable_InstanceCount(), 2);
    EXPECT_EQ(Code_Variable_GlobalCount(), 3);
    ASSERT_NE(GlobalObject, nullptr);
    EXPECT_EQ(GlobalObject->slotCount, 3);

    static QzObjectBase* seen;
    seen = nullptr;
    info.globalCount = 27;
    info.initGlobals = [](QzObjectBase* global) { seen = global; };
    ASSERT_TRUE(Load(g));
    EXPECT_EQ(GlobalObject->slotCount, 27);
    EXPECT_EQ(seen, GlobalObject);
}

// A bytecode game: the variable and function records rewrite the operand words of the code that
// names them, following the chain the writer laid through those words.
TEST_F(GameDataTest, BytecodeNamesArePatchedWithTheirIds) {
    GameData_SetCompiledGame(nullptr);
    Function_Add(
        "show_message", [](ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}, 1, 0);
    gamedata::GameData g = SampleGame();
    for (auto& o : g.objects)
        o.events.clear();
    g.scripts = {{true, "scr", 0}};
    g.rooms[0].creationCode = -1;
    for (auto& r : g.rooms)
        for (auto& i : r.instances)
            i.creationCode = -1;
    g.timelines.clear();
    g.writeCode = true;
    // push.v self.hp; call show_message(1); push.v self.hp; call show_message(1): the loader
    // checks the bytecode, so it must be well formed. The top bits of the operand words survive.
    std::vector<uint8_t> bytecode(32, 0);
    for (uint32_t at : {0u, 16u}) {
        const uint32_t push = 0xC005FFFFu, flags = 0xA0000000u;
        memcpy(&bytecode[at], &push, 4);
        memcpy(&bytecode[at + 4], &flags, 4);
        const uint32_t call = 0xD9020001u;
        memcpy(&bytecode[at + 8], &call, 4);
    }
    g.code = {{"wql_Script_scr", bytecode, 0, 0}};
    g.globalVariables = 1;
    g.instanceVariables = 4;
    g.variables = {{"hp", -1, 3, {{0, 0}, {0, 16}}}};
    g.functions = {{"show_message", {{0, 8}, {0, 24}}}};
    ASSERT_TRUE(Load(g)) << GameData_LastError();
    EXPECT_TRUE(GameData_HasBytecode());
    GameDataCodeEntry entry;
    ASSERT_TRUE(GameData_GetCodeEntry(0, &entry));
    EXPECT_STREQ(entry.name, "wql_Script_scr");
    EXPECT_EQ(entry.length, 32u);
    auto word = [&](uint32_t at) {
        uint32_t v;
        memcpy(&v, entry.bytecode + at, 4);
        return v;
    };
    EXPECT_EQ(word(4), 0xA0000000u | (VARIABLE_SLOT_BASE + 3));
    EXPECT_EQ(word(20), 0xA0000000u | (VARIABLE_SLOT_BASE + 3));
    int id = -1;
    ASSERT_TRUE(Function_Find("show_message", &id));
    EXPECT_EQ(word(12), static_cast<uint32_t>(id));
    EXPECT_EQ(word(28), static_cast<uint32_t>(id));
    // A script's code object names its entry.
    ASSERT_TRUE(Script_Prepare());
    EXPECT_STREQ(Script_Get(0)->GetCode()->name, "wql_Script_scr");

    // An occurrence chain that leaves the code is refused.
    uint32_t vari = FindChunk(data, "VARI");
    data = gamedata::Write(g);
    SetWord(data, vari + 8 + 12 + 16, FindChunk(data, "STRG"));
    EXPECT_FALSE(LoadBytes());
    EXPECT_NE(std::string(GameData_LastError()).find("lies outside the code"), std::string::npos);

    // A function the runtime does not have.
    g.functions = {{"no_such_function", {}}};
    EXPECT_FALSE(Load(g));
    EXPECT_EQ(std::string(GameData_LastError()), "Error on load\nUnable to find function no_such_function\n");
}
