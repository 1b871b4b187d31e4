#include "game/console/ConsoleFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Files/Object/Object_Event.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"

namespace fs = std::filesystem;

namespace console_test {

namespace {

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace

void ConsoleTest::SetUp() {
    ControllerTest::SetUp();
    BuildObjectEventLists();
}

void ConsoleTest::StartEmptyRoom() {
    CRoom* offline = Room_Get(wq::room::offline);
    ASSERT_NE(offline, nullptr);
    CCode* creation = offline->creationCode;
    offline->creationCode = nullptr;
    Room_Start(wq::room::offline, true);
    offline->creationCode = creation;
    ASSERT_NE(CurrentRoom, nullptr);
}

void ConsoleTest::StartRoom(int32_t room) {
    Room_Start(room, true);
    ASSERT_NE(CurrentRoom, nullptr);
}

void ConsoleTest::WriteGameFile(const std::string& name, const std::string& text) const {
    Write(fs::path(bundleRoot) / name, text);
}

void ConsoleTest::WriteSaveFile(const std::string& name, const std::string& text) const {
    Write(fs::path(saveRoot) / name, text);
}

std::string ConsoleTest::ReadSaveFile(const std::string& name) const {
    std::ifstream in(fs::path(saveRoot) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ConsoleTest::SaveFileExists(const std::string& name) const {
    return fs::exists(fs::path(saveRoot) / name);
}

void ConsoleTest::CopyContentArchives() const {
    for (const char* zip : {"userfiles.zip", "comeon.zip", "content.zip"})
        fs::copy_file(fs::path(ISOFRONT_CONTENT_DIR) / zip, fs::path(bundleRoot) / zip,
                      fs::copy_options::overwrite_existing);
}

void ConsoleTest::PressKey(int key) {
    HoldKey(key, true);
}

void ConsoleTest::ReleaseKey(int key) {
    HoldKey(key, false);
}

std::vector<std::string> ConsoleTest::ConsoleLines() const {
    CInstance* console = Console();
    if (!console) return {};
    return Texts(Var(console, wq::iv::print_string).Get());
}

int32_t ConsoleTest::RoomIndex() {
    return CurrentRoomIndex;
}

double ConsoleTest::DisplayWidth() const {
    return Call(wq::fn::display_get_width).Real();
}

double ConsoleTest::DisplayHeight() const {
    return Call(wq::fn::display_get_height).Real();
}

}  // namespace console_test
