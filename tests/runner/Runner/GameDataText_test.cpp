#include <cstring>
#include <functional>

#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Script/Script_Class.h"
#include "Files/Script/TimeLine_Class.h"
#include "GameDataText.h"
#include "runner/Runner/GameDataTestSupport.h"

using GameDataTextTest = GameDataTest;

namespace {
const char* kDescription = R"(
# A small game for the description reader.
header name=demo display="Demo Game" width=320 height=240 game_id=7
options flags=0x4CC7A26
constant VersionMajor 2
language_keys greeting farewell
language English en Hello "Good bye"

code wql_Script_first
code wql_Script_second
code wql_Object_a_Create_0
code wql_Object_a_Step_0
code wql_Object_b_Collision_0
code wql_Room_main_Create
code wql_Timeline_t_0
code wql_Instance_Create

script scr_first code=wql_Script_first
script scr_second code=1

object obj_b parent=obj_a depth=3 visible=0
object obj_a solid=1 sprite=spr_a
event obj_a create 0 code=wql_Object_a_Create_0
event obj_a step 0 code=wql_Object_a_Step_0,7
event obj_b collision obj_a code=wql_Object_b_Collision_0

timeline tl_intro
moment tl_intro 0 code=wql_Timeline_t_0
moment tl_intro 4

texture tex0
page pg_a texture=tex0 x=4 size=16,8
sprite spr_a size=16,8 origin=8,4 frames=pg_a,pg_a

room rm_menu width=320 height=240 code=wql_Room_main_Create caption="The menu"
room_background rm_menu visible=1 x=5 hspeed=2
view rm_menu enabled=1 view=0,0,160,120 port=0,0,320,240 object=obj_a
instance rm_menu obj_a x=10 y=20 code=wql_Instance_Create scale=2,2 colour=0x80FFFFFF
instance rm_menu obj_b x=30 y=40 id=100500
tile rm_menu x=1 y=2 source=0,0,16,16 depth=100
room rm_play
order rm_play rm_menu
)";
}  // namespace

TEST_F(GameDataTextTest, ADescriptionLoadsAsWritten) {
    gamedata::GameData g;
    std::string error;
    ASSERT_TRUE(gamedata::ParseDescription(kDescription, "", &g, &error)) << error;
    ASSERT_TRUE(Load(g)) << GameData_LastError();

    EXPECT_STREQ(GameData_Header.displayName, "Demo Game");
    EXPECT_STREQ(GameData_Header.projectName, "demo");
    EXPECT_EQ(GameData_Header.windowWidth, 320);
    EXPECT_TRUE(Option_CollisionTree);
    EXPECT_EQ(GameVersionMajor, 2);
    EXPECT_STREQ(Languages[0].entries[1], "Good bye");
    EXPECT_EQ(Script_FindByName("scr_second"), 1);
    EXPECT_EQ(Script_Get(1)->codeIndex, 1);

    // Objects named before they are declared resolve.
    CObjectWq* b = Object_Data(0);
    CObjectWq* a = Object_Data(1);
    EXPECT_EQ(b->parent, a);
    EXPECT_EQ(b->depth, 3);
    EXPECT_EQ(a->spriteIndex, 0);
    EXPECT_EQ(a->EventAt(EVENT_STEP, 0)->codeId, 3);
    ASSERT_NE(b->EventAt(EVENT_COLLISION, 1), nullptr);

    EXPECT_EQ(TimeLine_Get(0)->moments[1].event, nullptr);
    EXPECT_EQ(GameData_TexturePage(0)->x, 4);
    EXPECT_EQ(GameData_TexturePage(0)->frameWidth, 16);

    CRoom* menu = Room_Get(0);
    EXPECT_STREQ(menu->caption, "The menu");
    EXPECT_STREQ(menu->creationCode->entry->name, "wql_Room_main_Create");
    EXPECT_EQ(menu->backgrounds[0].hspeed, 2.0f);
    EXPECT_EQ(menu->views[0].hview, 120.0f);
    EXPECT_EQ(menu->views[0].object, 1);
    ASSERT_EQ(menu->instanceDefs.size(), 2u);
    EXPECT_EQ(menu->instanceDefs[0].objectIndex, 1);
    EXPECT_EQ(menu->instanceDefs[0].colour, 0x80FFFFFFu);
    EXPECT_EQ(menu->instanceDefs[1].id, 100500);
    EXPECT_EQ(menu->instanceDefs[0].id, 100501);  // numbered after the highest given id
    EXPECT_EQ(menu->tileDefs[0].depth, 100);
    EXPECT_EQ(Room_First(), 1);
    EXPECT_EQ(Room_Next(1), 0);
}

TEST_F(GameDataTextTest, MistakesNameTheirLine) {
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {"header name=x\nfrobnicate 1\n", "line 2: unknown statement \"frobnicate\""},
        {"object a colour=3\n", "line 1: object has no setting \"colour\""},
        {"object a\nobject b parent=c\n", "line 2: no object is named \"c\""},
        {"object a depth=deep\n", "line 1: \"deep\" is not a number"},
        {"room r caption=\"open\n", "line 1: unterminated quote"},
        {"language_keys a b\nlanguage en en only\n", "line 2: a language needs one entry per key"},
        {"script s\nscript s\n", "line 2: \"s\" is declared twice"},
        {"instance nowhere obj\n", "line 1: no room is named \"nowhere\""},
        {"object a visible=2\n", "line 1: \"2\" is not 0, 1, true or false"},
    };
    for (const Case& c : cases) {
        gamedata::GameData g;
        std::string error;
        EXPECT_FALSE(gamedata::ParseDescription(c.text, "", &g, &error)) << c.text;
        EXPECT_EQ(error, c.expect);
    }
}

TEST_F(GameDataTextTest, TheWriterRefusesBrokenReferences) {
    struct Case {
        const char* name;
        std::function<void(gamedata::GameData&)> change;
        const char* expect;
    };
    const Case cases[] = {
        {"room order", [](auto& g) { g.header.roomOrder = {9}; }, "room order names a missing room"},
        {"texture page", [](auto& g) { g.texturePages[0].texture = 5; }, "names a missing texture"},
        {"nine backgrounds", [](auto& g) { g.rooms[0].backgrounds.resize(9); }, "more than 8"},
        {"instance object", [](auto& g) { g.rooms[0].instances[0].object = 7; }, "missing object"},
        {"duplicate id", [](auto& g) { g.rooms[0].instances[1].id = g.rooms[0].instances[0].id = 100100; },
         "used twice"},
        {"format", [](auto& g) { g.header.format = 7; }, "cannot be written"},
        {"raw tag",
         [](auto& g) {
             g.extensions.push_back({"OBJT", {}, {}, {}});
         },
         "cannot be written under"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gamedata::GameData g = SampleGame();
        c.change(g);
        std::string error;
        EXPECT_TRUE(gamedata::Write(g, &error).empty());
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

// A chunk that another area defines goes in as raw bytes, its words patched to texts and to
// offsets inside the file.
TEST_F(GameDataTextTest, RawChunksArePlacedAndPatched) {
    gamedata::GameData g = SampleGame();
    gamedata::RawChunk shader{"SHDR", std::vector<uint8_t>(16, 0), {{4, "sh_glow"}}, {8}};
    shader.bytes[8] = 12;  // points at the chunk's last word
    g.extensions.push_back(shader);
    ASSERT_TRUE(Load(g)) << GameData_LastError();  // no shader area yet: skipped
    // The chunks follow the FORM header, each a tag, a length and its data.
    uint32_t seenOffset = 0, seenLength = 0;
    for (size_t at = 8; at + 8 <= data.size();) {
        uint32_t length;
        memcpy(&length, &data[at + 4], 4);
        if (memcmp(&data[at], "SHDR", 4) == 0) {
            seenOffset = static_cast<uint32_t>(at + 8);
            seenLength = length;
            break;
        }
        at += 8 + static_cast<size_t>(length);
    }
    ASSERT_EQ(seenLength, 16u);
    const char* name = nullptr;
    uint32_t text, self;
    memcpy(&text, &data[seenOffset + 4], 4);
    memcpy(&self, &data[seenOffset + 8], 4);
    ASSERT_TRUE(GameData_File.Text(text, &name, "shader"));
    EXPECT_STREQ(name, "sh_glow");
    EXPECT_EQ(self, seenOffset + 12);
}
