// The game's own data file as the build makes it (data.win beside isofront), loaded through the
// runtime's loader with the compiled game's code table.
#include <AL/al.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Console.h"
#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Libraries.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Table.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Table.h"
#include "Files/Runner/Runner_Load.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Shader/Shader.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound.h"
#include "Files/Sound/Sound_Output.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "resources/CompiledGame.h"
#include "resources/Resources.h"
#include "runner/Host/GLTestSupport.h"

namespace {

class QuietConsole : public tagIConsole {
public:
    void Output(const char*, ...) override {}
};

const std::vector<uint8_t>& FileBytes() {
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream in(ISOFRONT_DATA_FILE, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        TraceConsole = &quiet;
        MessageConsole = &quiet;
        HeadlessMode = true;
        SoundOutput_Set(SoundOutput_Loopback());
        GameData_SetCompiledGame(wq::CompiledGame_Info());
        data = FileBytes();
        ASSERT_FALSE(data.empty()) << "no " << ISOFRONT_DATA_FILE;
        ASSERT_TRUE(GameData_PrePass(data.data(), static_cast<uint32_t>(data.size()))) << GameData_LastError();
        Function_RegisterLibraries();
        ASSERT_TRUE(GameData_ProcessChunks(data.data(), static_cast<uint32_t>(data.size()))) << GameData_LastError();
    }
    void TearDown() override { Runtime_ResetAll(); }  // before the device goes

    // The pixels of a page entry, row by row (the entry's page is a texture slot once loaded).
    static std::vector<uint32_t> Pixels(const TexturePageEntry* e) {
        std::vector<uint32_t> out;
        if (!e) return out;
        const uint32_t* page = Texture_Pixels(e->page);
        if (!page) return out;
        const int32_t pageWidth = Texture_GetWidth(e->page);
        for (int32_t y = 0; y < e->height; ++y)
            for (int32_t x = 0; x < e->width; ++x)
                out.push_back(page[size_t(e->y + y) * pageWidth + e->x + x]);
        return out;
    }
    static bool AnyOpaque(const std::vector<uint32_t>& px) {
        for (uint32_t p : px)
            if ((p >> 24) == 0xFF) return true;
        return false;
    }

    std::unique_ptr<GfxDevice> device;  // the headless GL device, when a test makes one
    QuietConsole quiet;
    std::vector<uint8_t> data;
};

TEST_F(DataFileTest, TheTablesHaveTheGamesCountsObjectsAndRooms) {
    EXPECT_EQ(Object_GetCount(), 75);
    EXPECT_EQ(Sprite_GetCount(), 164);
    EXPECT_EQ(Background_GetCount(), 22);
    EXPECT_EQ(Font_GetCount(), 12);
    EXPECT_EQ(Audio_AssetCount(), 236);
    EXPECT_EQ(Shader_GetCount(), 1);
    EXPECT_EQ(Shader_Get(0)->name, "sh_CRT_Windows");

    struct Obj {
        int32_t index;
        const char* name;
        bool persistent;
    };
    for (const Obj& o : {Obj{0, "obj_menu", false}, Obj{4, "ingame_sys", false}, Obj{12, "test_u", false},
                         Obj{16, "sidebar", false}, Obj{24, "obj_console", true}}) {
        SCOPED_TRACE(o.name);
        EXPECT_STREQ(Object_GetName(o.index), o.name);
        EXPECT_EQ(Object_Data(o.index)->IsPersistent(), o.persistent);
    }

    const char* rooms[] = {"dev_init", "save_warn", "intro", "intro_movie", "main", "offline"};
    ASSERT_EQ(Room_GetCount(), 6);
    for (int32_t i = 0; i < 6; ++i) EXPECT_STREQ(Room_GetName(i), rooms[i]);
    ASSERT_EQ(Room_OrderCount(), 6);
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(Room_OrderAt(i), i);
    const CRoom* offline = Room_Get(wq::room::offline);
    EXPECT_EQ(offline->width, 12000);
    EXPECT_EQ(offline->height, 8192);
    const RoomView& v = offline->views[1];
    EXPECT_EQ((std::vector<float>{v.xview, v.yview, v.wview, v.hview}), (std::vector<float>{11744, 0, 256, 1080}));
    EXPECT_EQ((std::vector<int32_t>{v.xport, v.yport, v.wport, v.hport}), (std::vector<int32_t>{1664, 0, 256, 1080}));
    const int32_t code = wq::CompiledGame_CodeIndex("wql_Room_offline_Create");
    if (code >= 0) {
        ASSERT_NE(offline->creationCode, nullptr);
        EXPECT_STREQ(offline->creationCode->entry->name, "wql_Room_offline_Create");
    } else {
        EXPECT_EQ(offline->creationCode, nullptr);  // no code yet: none bound
    }
}

TEST_F(DataFileTest, EveryEventRunsItsOwnEntryOrNothing) {
    int32_t events = 0;
    for (const wq::ObjectDef& def : wq::Objects()) {
        CObjectWq* o = Object_Data(def.index);
        for (const wq::ObjectEvent& e : wq::EventsOf(def)) {
            SCOPED_TRACE(e.entry);
            const ObjectEventList& list = o->events[e.type];
            ASSERT_LT(e.number, list.count);
            const CEvent* ev = list.events[e.number];
            ASSERT_NE(ev, nullptr);
            ++events;
            if (wq::CompiledGame_CodeIndex(e.entry) < 0) {
                EXPECT_EQ(ev->code, nullptr);
            } else {
                ASSERT_NE(ev->code, nullptr);
                ASSERT_NE(ev->code->entry, nullptr);
                EXPECT_EQ(ev->code->entry->name, e.entry);
            }
        }
    }
    EXPECT_GT(events, 0);
}

TEST_F(DataFileTest, FixedSpritesAndBackgroundsHaveTheirSizes) {
    struct Fixed {
        int32_t index;
        int32_t width, height, xorigin, yorigin, frames;  // frames 0: not checked
    };
    const Fixed sprites[] = {
        {1, 64, 32, 32, 16, 5},
        {38, 64, 64, 32, 32, 28},
        {129, 256, 256, 134, 218, 33},
        {134, 60, 32, 30, 16, 4},
    };
    for (const Fixed& f : sprites) {
        SCOPED_TRACE(Sprite_GetName(f.index));
        const CSprite* s = Sprite_Get(f.index);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->width, f.width);
        EXPECT_EQ(s->height, f.height);
        EXPECT_EQ(s->xOrigin, f.xorigin);
        EXPECT_EQ(s->yOrigin, f.yorigin);
        EXPECT_EQ(s->frameCount, f.frames);
    }
    struct Bg {
        int32_t index;
        const char* name;
        int32_t width, height;
    };
    std::vector<Bg> backgrounds = {{8, "default_grass", 64, 32}, {14, "cliff_1_b", 768, 480}, {15, "cliff_2_b", 768, 480},
                                   {1, "back_resource", 64, 32},  {2, "tileset_crater", 192, 30}};
    for (int32_t i : {9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21}) backgrounds.push_back({i, nullptr, 192, 512});
    for (const Bg& b : backgrounds) {
        SCOPED_TRACE(Background_GetName(b.index));
        if (b.name) {
            EXPECT_STREQ(Background_GetName(b.index), b.name);
        }
        int32_t w = 0, h = 0;
        ASSERT_TRUE(Background_Size(b.index, &w, &h));
        EXPECT_EQ(w, b.width);
        EXPECT_EQ(h, b.height);
    }
}

TEST_F(DataFileTest, EveryFrameShowsSomethingAndNoTwoImagesAreAlike) {
    std::map<std::vector<uint32_t>, std::string> seen;
    for (int32_t i = 0; i < Sprite_GetCount(); ++i) {
        const CSprite* s = Sprite_Get(i);
        ASSERT_NE(s, nullptr) << i;
        SCOPED_TRACE(s->name);
        ASSERT_GT(s->frameCount, 0);
        for (int32_t f = 0; f < s->frameCount; ++f) {
            std::vector<uint32_t> px = Pixels(s->GetTextureRef(f).entry);
            ASSERT_EQ(px.size(), size_t(s->width) * s->height) << "frame " << f;
            EXPECT_TRUE(AnyOpaque(px)) << "frame " << f;
            auto [at, fresh] = seen.emplace(px, std::string(s->name) + " frame " + std::to_string(f));
            EXPECT_TRUE(fresh) << "frame " << f << " repeats " << at->second;
        }
    }
    for (int32_t i = 0; i < Background_GetCount(); ++i) {
        SCOPED_TRACE(Background_GetName(i));
        std::vector<uint32_t> px = Pixels(Background_Get(i)->GetPageEntry());
        EXPECT_TRUE(AnyOpaque(px));
        auto [at, fresh] = seen.emplace(px, Background_GetName(i));
        EXPECT_TRUE(fresh) << "repeats " << at->second;
    }
}

// The masks the editor and the placement code test points against: exact diamonds.
TEST_F(DataFileTest, TheTileMasksAreExactDiamonds) {
    for (int32_t index : {wq::spr::dev_tile, wq::spr::sprite133}) {
        CSprite* s = Sprite_Get(index);
        SCOPED_TRACE(s->name);
        const SpriteRect box{s->bboxLeft, s->bboxTop, s->bboxRight, s->bboxBottom};
        // The sprite drawn with its origin at (32, 16): its top-left at (0, 0).
        EXPECT_TRUE(s->PointCollision(0, box, 32, 16, 1, 1, 0, 32, 16));
        EXPECT_FALSE(s->PointCollision(0, box, 32, 16, 1, 1, 0, 1, 1));
        EXPECT_FALSE(s->PointCollision(0, box, 32, 16, 1, 1, 0, 62, 30));
        EXPECT_TRUE(s->PointCollision(0, box, 32, 16, 1, 1, 0, 2, 16));
    }
    // The marker points along +x: its rightmost opaque pixel is on the right edge at the origin's row.
    const CSprite* marker = Sprite_Get(wq::spr::spr_obj_marker);
    std::vector<uint32_t> px = Pixels(marker->GetTextureRef(0).entry);
    EXPECT_EQ(px[size_t(marker->yOrigin) * marker->width + marker->width - 1] >> 24, 0xFFu);
    EXPECT_EQ(px[marker->width - 1] >> 24, 0u);
}

// The metrics come from the typeface the build rasterises (DejaVu, fonts-dejavu-core) at 96 dpi.
TEST_F(DataFileTest, TheNamedFontsAreDejaVuAndTheRestStayEmpty) {
    for (int32_t i = 0; i < 12; ++i) {
        const bool named = i == wq::font::font0 || i == wq::font::font_test_1 || i == wq::font::headfont;
        EXPECT_EQ(Font_Exists(i), named) << i;
    }
    struct Named {
        int32_t index;
        const char* file;
        int32_t points;
        bool bold;
    };
    const Named fonts[] = {{wq::font::font_test_1, "DejaVuSans-Bold.ttf", 11, true},
                           {wq::font::headfont, "DejaVuSans-Bold.ttf", 24, true},
                           {wq::font::font0, "DejaVuSans.ttf", 12, false}};
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const Named& n : fonts) {
        SCOPED_TRACE(Font_GetName(n.index));
        CFontWq* font = Font_Get(n.index);
        EXPECT_EQ(font->GetSize(), n.points);
        EXPECT_EQ(font->GetBold(), n.bold);
        EXPECT_EQ(font->GetGlyphCount(), 96);  // 32 to 127
        FT_Face face;
        ASSERT_EQ(FT_New_Face(library, (std::string("/usr/share/fonts/truetype/dejavu/") + n.file).c_str(), 0, &face), 0);
        FT_Set_Char_Size(face, 0, n.points * 64, 96, 96);
        for (char c : std::string("AgW?0 ")) {
            ASSERT_EQ(FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT), 0);
            const FontGlyph* g = font->FindGlyph(static_cast<uint16_t>(c));
            ASSERT_NE(g, nullptr) << c;
            EXPECT_EQ(g->shift, face->glyph->advance.x >> 6) << c;
            EXPECT_EQ(g->width == 0, c == ' ') << c;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    // The code table: the upper half of the code page reads as '?'.
    EXPECT_EQ(Font_CharacterCode('A'), 'A');
    EXPECT_EQ(Font_CharacterCode(200), '?');
}

TEST_F(DataFileTest, EverySoundDecodesToItsLength) {
    ASSERT_TRUE(Sound_Prepare());
    for (int32_t i = 0; i < Audio_AssetCount(); ++i) {
        AudioAsset* a = Audio_Asset(i);
        ASSERT_NE(a, nullptr) << i;
        const char* name = Audio_AssetName(i);
        SCOPED_TRACE(name);
        double seconds = 0;
        if (i >= 112 && i <= 117) {
            ASSERT_TRUE(a->compressed);
            AudioPcm pcm;
            ASSERT_TRUE(Audio_DecodeOgg(a->oggData, a->oggSize, name, &pcm));
            seconds = double(pcm.bytes.size()) / 2 / pcm.channels / pcm.rate;
            EXPECT_NEAR(seconds, 8.0, 0.01);
        } else {
            ASSERT_GT(a->alBuffer, 0);
            ALint size = 0, frequency = 0, channels = 0, bits = 0;
            alGetBufferi(a->alBuffer, AL_SIZE, &size);
            alGetBufferi(a->alBuffer, AL_FREQUENCY, &frequency);
            alGetBufferi(a->alBuffer, AL_CHANNELS, &channels);
            alGetBufferi(a->alBuffer, AL_BITS, &bits);
            ASSERT_GT(frequency, 0);
            seconds = double(size) / (bits / 8) / channels / frequency;
            if (std::strstr(name, "_loop"))
                EXPECT_NEAR(seconds, 2.0, 0.001);
            else
                EXPECT_TRUE(seconds > 0.1 && seconds < 1.0) << seconds;
        }
    }
}

TEST_F(DataFileTest, TheShaderCompilesOnTheHeadlessDevice) {
    GL_DEVICE_OR_SKIP(device);
    GR_D3D_SetImplementation(device.get());
    ASSERT_TRUE(GR_D3D_Init({nullptr, 64, 64, 0}));
    Graphics2D_Install();
    CShader* s = Shader_Get(wq::shd::sh_CRT_Windows);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(Shader_Compile(s));
    EXPECT_TRUE(s->error.empty()) << s->error;
    for (const char* uniform : {"u_crt_sizes", "distortion", "distort", "border"})
        EXPECT_GE(ShaderM_GetUniform(s, uniform), 0) << uniform;
}

}  // namespace
