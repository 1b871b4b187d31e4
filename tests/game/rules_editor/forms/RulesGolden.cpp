#include "game/rules_editor/forms/RulesGolden.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/IO/IO_Display.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"
#include "Files/Run/Run_Main.h"
#include "game/fixture/HeadlessGL.h"
#include "runner/Graphics/GoldenImage.h"
#include "runner/Host/GLTestSupport.h"

using namespace wq;

namespace rules_test {

namespace {

constexpr uint32_t kClear = 0xFF3A4A60u;  // slate blue, so the translucent panel shows

// The reviewed file `name`: beside this source, or found by walking up from the working directory.
std::string Reviewed(const std::string& name) {
    const std::string file = __FILE__;
    std::string path = file.substr(0, file.find_last_of('/') + 1) + name;
    if (std::ifstream(path).good()) return path;
    std::string up;
    for (int i = 0; i < 8; ++i, up += "../") {
        path = up + "tests/game/rules_editor/forms/" + name;
        if (std::ifstream(path).good()) return path;
    }
    return name;
}

// The folder PLOVIK_WRITE_GOLDEN names, or "" when it names none.
std::string WriteFolder() {
    const char* out = getenv("PLOVIK_WRITE_GOLDEN");
    struct stat st {};
    if (!out || stat(out, &st) != 0 || !S_ISDIR(st.st_mode)) return "";
    std::string dir = out;
    if (dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

void RulesGoldenTest::TearDown() {
    if (gl_) End_Frame(false);
    RulesDrawTest::TearDown();  // resets every area while the GL device still stands
    gl_.reset();
}

void RulesGoldenTest::ExpectReviewedDump(const std::string& name) {
    const Dump dump = FormDump();
    if (const std::string dir = WriteFolder(); !dir.empty()) {
        std::ofstream out(dir + name);
        for (const std::string& line : dump)
            out << line << '\n';
    }
    ASSERT_TRUE(std::ifstream(Reviewed(name)).good()) << "the reviewed dump " << name << " was not found";
    EXPECT_EQ(dump, ReviewedDump(name));
}

Dump RulesGoldenTest::ReviewedDump(const std::string& name) {
    std::ifstream in(Reviewed(name));
    Dump reviewed;
    for (std::string line; std::getline(in, line);)
        reviewed.push_back(line);
    return reviewed;
}

// The game's textures move from the recording device to the GL device: their device copies go,
// the table serves its slots again on the new device.
bool RulesGoldenTest::UseGLDevice(int width, int height) {
    return fixture::UseHeadlessGL(gl_, width, height) && Start_Frame();
}

void RulesGoldenTest::ExpectReviewedImage(const std::string& name, int width, int height) {
    if (!UseGLDevice(width, height)) GTEST_SKIP() << "no headless OpenGL (EGL surfaceless)";
    for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
        Slot(i, bv::visible) = i == ruled ? 1 : 0;
    for (RoomBackground& b : CurrentRoom->backgrounds)  // nothing of the map: the editor alone
        b.visible = false;
    for (RoomTile& tile : CurrentRoom->Tiles())
        tile.visible = false;
    for (int32_t k = 0; k < 8; ++k)
        CurrentRoom->views[k].enabled = k == 0;
    CurrentRoom->enableViews = true;
    ::RoomView& v = CurrentRoom->views[0];
    v.xport = 0;
    v.yport = 0;
    v.wport = width;
    v.hport = height;
    v.object = -1;
    v.surfaceId = -1;
    g_Frame.appSurfaceDefaultWidth = g_Frame.appSurfaceWidth = width;
    g_Frame.appSurfaceDefaultHeight = g_Frame.appSurfaceHeight = height;
    DisplayState.clientWidth = width;
    DisplayState.clientHeight = height;
    DisplayState.colour = kClear;
    g_D3D.keepAspect = true;
    DrawEventEnabled = true;
    CurrentRoom->showColour = true;
    CurrentRoom->colour = 0x604A3A;  // the clear colour as blue-green-red
    GR_D3D_Clear(kClear, 1.0f, 0, 7);

    errors.clear();
    DrawRoom();
    GraphicsFlush();
    GfxSurface* back = nullptr;
    g_GfxDevice->GetBackBuffer(&back);
    const std::vector<uint32_t> px = GL_ReadSurface(g_GfxDevice, back);
    back->Release();
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    if (const std::string dir = WriteFolder(); !dir.empty()) golden::WritePNG(dir + name, px, width, height);
    golden::ExpectMatches(px, width, height, "../../game/rules_editor/forms/" + name);
}

}  // namespace rules_test
