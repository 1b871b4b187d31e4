// The video scripts through the external-call built-ins: video_init binds the 17 exports of the
// library in the bundle folder on the calling instance, the forwarders pass their arguments on,
// and with the library absent every script answers -1. The library here is a stand-in that logs
// its calls.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Files/Extension/Extension.h"
#include "Files/Function/Function_External.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Table.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Variable/Variable.h"
#include "kit/Kit.h"
#include "resources/Resources.h"
#include "support/ErrorCapture.h"

using namespace wq;

namespace {
namespace fs = std::filesystem;

constexpr double kDevice = 0x7F1234567890;  // a pointer past 32 bits

void WindowDevice(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_MakePointer(result, reinterpret_cast<void*>(static_cast<uintptr_t>(kDevice)));
}
std::vector<std::string>& Reported() {
    static std::vector<std::string> reported;
    return reported;
}

class VideoScripts : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        char pattern[] = "/tmp/videotest_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        LoadSave_SetBundleRoot(folder.c_str());
        ExternalFunctions_Register();
        Function_Add("window_device", WindowDevice, 0, 0);
        Function_ResolveCompiledNames(fn::Table);
        Reported().clear();
        Builtin_SetErrorReporter([](const char* text) { Reported().push_back(text); });
        self = new CInstance(0, 0, 100001, 0, false);
    }
    void TearDown() override {
        delete self;
        Runtime_ResetAll();
        for (CompiledBuiltinName* n = fn::Table; n->name; ++n)
            n->index = -1;
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    Value Run(CompiledCodeRoutine entry, std::initializer_list<Value> args = {}) {
        std::vector<ScriptValue*> argv;
        for (const Value& a : args)
            argv.push_back(a.Raw());
        Value result;
        entry(self, self, result.Raw(), static_cast<int>(argv.size()), argv.data());
        return result;
    }
    Value Var(InstanceVar v) { return Slot(self, v).Get(); }
    // A function of the stand-in outside the 17, bound for the test's own look.
    double StubReal(const char* name) {
        int32_t kinds[1] = {};
        const int32_t id = DLL_Define("video_player.dll", name, 0, 0, kinds, false);
        ScriptValue r;
        ScriptValue_SetUndefined(&r);
        DLL_Call(id, 0, nullptr, &r);
        return r.real;
    }
    std::string StubLog() {
        int32_t kinds[1] = {};
        const int32_t id = DLL_Define("video_player.dll", "stub_log", 0, 0, kinds, true);
        ScriptValue r;
        ScriptValue_SetUndefined(&r);
        DLL_Call(id, 0, nullptr, &r);
        std::string text = ScriptValue_GetText(&r);
        ScriptValue_Release(&r);
        return text;
    }

    fs::path folder;
    CInstance* self = nullptr;
    ErrorCapture errors;
};

const InstanceVar kIds[] = {
    iv::EXT_VIDEO_INIT,        iv::EXT_VIDEO_LOAD,       iv::EXT_VIDEO_DRAW,       iv::EXT_VIDEO_POSITION,
    iv::EXT_VIDEO_PLAY,        iv::EXT_VIDEO_STOP,       iv::EXT_VIDEO_PAUSE,      iv::EXT_VIDEO_RESTART,
    iv::EXT_VIDEO_PLAY_STATUS, iv::EXT_VIDEO_FULLSCREEN, iv::EXT_VIDEO_SCALE,      iv::EXT_VIDEO_ROTATE,
    iv::EXT_VIDEO_ALPHA,       iv::EXT_VIDEO_VOLUME_SET, iv::EXT_VIDEO_VOLUME_GET, iv::EXT_VIDEO_GET_VERSION,
    iv::EXT_VIDEO_UNLOAD,
};

TEST_F(VideoScripts, InitBindsTheSeventeenExportsInOrderAndEveryScriptForwards) {
    fs::copy_file(VIDEO_STUB_PATH, folder / "video_player.so");
    EXPECT_EQ(Run(wql_Script_video_init).Real(), 1);
    EXPECT_STREQ(Var(iv::dll_name).Text(), "video_player.dll");
    for (size_t i = 0; i < std::size(kIds); ++i)
        EXPECT_EQ(Var(kIds[i]).Real(), static_cast<double>(i)) << i;
    EXPECT_TRUE(Reported().empty());
    EXPECT_EQ(StubReal("stub_device"), kDevice);  // the device pointer whole

    EXPECT_EQ(Run(wql_Script_video_load, {100, 200, "intro.ogv"}).Real(), 1);
    EXPECT_EQ(Var(iv::retval).Real(), 1);
    Run(wql_Script_video_position, {10, 20});
    Run(wql_Script_video_fullscreen, {640, 480, 1});
    Run(wql_Script_video_scale, {2, 3});
    Run(wql_Script_video_rotate, {45});
    Run(wql_Script_video_alpha, {0.5});
    Run(wql_Script_video_volume_set, {0.25});
    EXPECT_EQ(Run(wql_Script_video_volume_get).Real(), 0.25);
    EXPECT_EQ(Run(wql_Script_video_get_version).Real(), 3);
    EXPECT_EQ(Run(wql_Script_video_play_status).Real(), 0);
    Run(wql_Script_video_play);
    EXPECT_EQ(Run(wql_Script_video_play_status).Real(), 1);
    for (int i = 0; i < 3; ++i)
        Run(wql_Script_video_draw);
    EXPECT_EQ(Run(wql_Script_video_play_status).Real(), 0);  // after the last frame
    EXPECT_EQ(Var(iv::retval).Real(), 0);
    Run(wql_Script_video_restart);
    EXPECT_EQ(Run(wql_Script_video_play_status).Real(), 1);
    Run(wql_Script_video_pause);
    Run(wql_Script_video_stop);
    EXPECT_EQ(Run(wql_Script_video_play_status).Real(), 0);
    Run(wql_Script_video_unload);
    EXPECT_EQ(
        StubLog(),
        "init;load 100 200;intro.ogv;setPosition 10 20;setFullscreen 640 480 1;setScale 2 3;setRotation 45;"
        "setAlpha 0.5;setVolume 0.25;play;draw;draw;draw;restart;pause;stop;release;");
    EXPECT_TRUE(Reported().empty());
}

TEST_F(VideoScripts, WithoutTheLibraryEveryScriptAnswersMinusOne) {
    EXPECT_EQ(Run(wql_Script_video_init).Real(), -1);
    for (size_t i = 0; i < std::size(kIds); ++i)
        EXPECT_EQ(Var(kIds[i]).Real(), -1) << i;
    EXPECT_EQ(Reported(), std::vector<std::string>(17, "Error defining an external function."));
    EXPECT_EQ(Run(wql_Script_video_load, {100, 200, "intro.ogv"}).Real(), -1);
    EXPECT_EQ(Var(iv::retval).Real(), -1);
    EXPECT_EQ(Run(wql_Script_video_play_status).Real(), -1);  // not 0: the object does not restart
    EXPECT_EQ(Run(wql_Script_video_volume_get).Real(), -1);
    EXPECT_EQ(Run(wql_Script_video_get_version).Real(), -1);
    Run(wql_Script_video_draw);
    Run(wql_Script_video_unload);
    EXPECT_EQ(DLL_Count(), 0);
    EXPECT_TRUE(errors.messages().empty());
}

}  // namespace
