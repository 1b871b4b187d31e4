// The sprite tests' fixture: a bundle and save folder under a temporary folder, an empty texture
// table and sprite table, a recording draw interface with the whole room visible, and helpers that
// build sprites from pixels and SPRT records.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Files/Background/Background_Bitmap32.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics/Transforms.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "runner/Graphics/Texture_TestSupport.h"
#include "runner/Sprite/ImageTestSupport.h"

namespace sprite_test {

namespace fs = std::filesystem;

inline std::vector<std::string>& BuiltinReports() {
    static std::vector<std::string> reports;
    return reports;
}
inline void RecordReport(const char* text) {
    BuiltinReports().emplace_back(text);
}

class SpriteFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/spritetest_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = pattern;
        fs::create_directories(top / "save");
        oldSave = getenv("PLOVIK_SAVE_ROOT") ? getenv("PLOVIK_SAVE_ROOT") : "";
        setenv("PLOVIK_SAVE_ROOT", (top / "save").c_str(), 1);
        Runtime_ResetAll();
        LoadSave_SetBundleRoot(top.c_str());
        GetSavePrePend();  // its one-time log line is not what the tests look at
        Sprite_Init();
        Draw_Set(&draw);
        GR_ComputeVisibleArea(0, 0, 1000, 1000, 0);
        GR_MarkViewChanged();
        GameVersion2 = false;
        BuiltinReports().clear();
        Builtin_SetErrorReporter(RecordReport);
    }
    void TearDown() override {
        Runtime_ResetAll();
        if (oldSave.empty())
            unsetenv("PLOVIK_SAVE_ROOT");
        else
            setenv("PLOVIK_SAVE_ROOT", oldSave.c_str(), 1);
        fs::remove_all(top);
    }
    void Put(const std::string& name, const std::string& bytes) {
        std::ofstream(top / name, std::ios::binary) << bytes;
    }

    fs::path top;
    std::string oldSave;
    RecordingDraw draw;
};

// Pixels of a w x h image from rows of characters: '#' opaque white, '.' transparent, 'r' opaque
// red; repeated `frames` times side by side.
inline std::vector<uint32_t> Picture(const std::vector<std::string>& rows, int frames = 1) {
    std::vector<uint32_t> out;
    for (const std::string& row : rows)
        for (int f = 0; f < frames; ++f)
            for (char c : row)
                out.push_back(c == '#' ? 0xFFFFFFFFu : c == 'r' ? 0xFFFF0000u : 0x00000000u);
    return out;
}

// A sprite cut from the picture with precise masks (background already transparent: alpha kept).
inline CSprite* MakeSprite(const std::vector<std::string>& rows, int frames = 1, int xo = 0, int yo = 0) {
    std::vector<uint32_t> pixels = Picture(rows, frames);
    auto* s = new CSprite();
    int w = static_cast<int>(rows[0].size()) * frames, h = static_cast<int>(rows.size());
    s->LoadFromPixels(pixels.data(), w, h, frames, true, true, false, xo, yo, true);
    return s;
}

// A page entry (eleven int16 and padding) in the builder; its offset.
inline uint32_t PageEntry(GameDataBuilder& b, std::initializer_list<int16_t> values) {
    uint32_t at = b.Here();
    for (int16_t v : values)
        b.I16(v);
    b.I16(0);
    return at;
}

// The words of an SPRT record's fixed part (name offset first), up to and including the frame
// count word.
struct SpriteHeader {
    uint32_t name = 0;
    int32_t width = 1, height = 1;
    int32_t left = 0, right = 0, bottom = 0, top = 0;
    int32_t transparent = 1, smooth = 0, preload = 1, bboxMode = 0, precise = 1;
    int32_t xorigin = 0, yorigin = 0;
    int32_t frameWord = 0;
};
inline uint32_t WriteHeader(GameDataBuilder& b, const SpriteHeader& h) {
    uint32_t at = b.U32(h.name);
    for (int32_t v : {h.width, h.height, h.left, h.right, h.bottom, h.top, h.transparent, h.smooth, h.preload,
                      h.bboxMode, h.precise, h.xorigin, h.yorigin, h.frameWord})
        b.I32(v);
    return at;
}

}  // namespace sprite_test
