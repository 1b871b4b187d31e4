// Test worlds with the resource built-ins registered: calls by name through the built-in table, the
// built-ins' own reports recorded, and the trace console kept.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Files/Background/Background_Main.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Function/Function_Sound.h"
#include "Files/Function/Function_Table.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Path/Path_Main.h"
#include "Files/Sprite/Sprite_Main.h"
#include "runner/DataStructures/DsTestSupport.h"
#include "runner/World/WorldTestSupport.h"

namespace restest {

using dstest::Val;

inline std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
}

// Calls the built-in by name, as compiled code does, with `self` as self and other.
inline Val Call(const char* name, std::initializer_list<Val> args, CInstance* self = nullptr) {
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    std::vector<ScriptValue> raw;
    for (const Val& a : args)
        raw.push_back(a.v);  // borrowed
    Val result;
    if (id >= 0)
        Function_CallByIndexArray(self, self, &result.v, static_cast<int>(raw.size()), id,
                                  raw.empty() ? nullptr : raw.data());
    return result;
}
inline double Num(const char* name, std::initializer_list<Val> args) {
    Val r = Call(name, args);
    return r.kind() == ValueKind::Real ? r.real() : -12345.0;
}
inline std::string Text(const char* name, std::initializer_list<Val> args) {
    Val r = Call(name, args);
    return r.kind() == ValueKind::String ? r.text() : "<not a string>";
}

}  // namespace restest

// A world whose game is loaded by the test, with every resource built-in registered afterwards and
// empty sprite, background, path and font tables beside it.
class ResourceTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Sprite_Init();
        Background_Init();
        Path_Init();
        Font_Init();
        Resource_GraphicsServices() = ResourceGraphicsServices{};
        restest::Reports().clear();
        Builtin_SetErrorReporter([](const char* text) { restest::Reports().push_back(text); });
    }
    void TearDown() override {
        Builtin_SetErrorReporter(nullptr);
        Resource_GraphicsServices() = ResourceGraphicsServices{};
        WorldTest::TearDown();
    }
    // Loads `game`, binds its scripts and registers the built-ins.
    void Ready() {
        LoadGame();
        ASSERT_TRUE(Script_Prepare());
        ResourceFunctions_Register();
    }
    static std::vector<std::string> TakeReports() {
        std::vector<std::string> out;
        out.swap(restest::Reports());
        return out;
    }
};
