#include "Files/IO/IO_LoadSave.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "FileSandbox.h"
#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"

namespace {

using file_test::FileSandbox;
using file_test::ScopedEnv;
namespace fs = std::filesystem;

class LoadSave : public FileSandbox {
protected:
    static std::string ReadPath(const char* name) {
        std::string out;
        LoadSave_ResolveRead(name, &out);
        return out;
    }
    static std::string WritePath(const char* name) {
        std::string out;
        LoadSave_ResolveWrite(name, &out);
        return out;
    }
    static std::string Read(bool fromSave, const char* name, bool* found) {
        int64_t size = -1;
        void* data = fromSave ? LoadSave_ReadSaveFile(name, &size) : LoadSave_ReadBundleFile(name, &size);
        *found = data != nullptr;
        std::string text = data ? std::string(static_cast<char*>(data), static_cast<size_t>(size)) : "";
        MM_FREE(data);
        return text;
    }
};

// The current folder is the bundle: bare names read from the bundle and write under the save root.
TEST_F(LoadSave, ResolvesNamesIntoTheirRoots) {
    const std::string b = bundle.string(), s = save.string(), t = top.string();
    const std::string saveFile = s + "/f.txt", bundleFile = b + "/f.txt";
    const struct {
        std::string name;
        std::string read;   // "" refused
        std::string write;  // "" refused
    } cases[] = {
        {"f.txt", b + "/f.txt", s + "/f.txt"},
        {"a\\b.txt", b + "/a/b.txt", s + "/a/b.txt"},
        {"./x//y/", b + "/x/y", s + "/x/y"},
        {"sub/../f", b + "/f", s + "/f"},
        {"dots..ok", b + "/dots..ok", s + "/dots..ok"},
        {"../x", "", ""},
        {"a/../../x", "", ""},
        {"..\\save\\f.txt", "", s + "/f.txt"},   // leaves the bundle, lands in the save area itself
        {saveFile, "", saveFile},                // an absolute save-area path: writable, not readable
        {bundleFile, bundleFile, s + "/f.txt"},  // an absolute bundle path: writes are redirected
        {t + "/bundle2/x", "", ""},              // a sibling whose name starts like the root
        {t + "/BUNDLE/x", "", ""},               // letter case of a root counts
        {"/etc/passwd", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadPath(c.name.c_str()), c.read) << c.name;
        EXPECT_EQ(WritePath(c.name.c_str()), c.write) << c.name;
    }
    EXPECT_EQ(ReadPath(nullptr), "");
    EXPECT_EQ(WritePath(nullptr), "");

    trace.lines.clear();
    EXPECT_EQ(WritePath("../escape.txt"), "");
    EXPECT_EQ(trace.lines, "Error! not allowing save with filename '" + t + "/escape.txt'\n");

    char out[1024] = "junk";
    EXPECT_TRUE(LoadSave_GetSavePath(out, sizeof out, "f.txt"));
    EXPECT_EQ(out, s + "/f.txt");
    char tiny[8] = "junk";
    EXPECT_FALSE(LoadSave_GetBundlePath(tiny, sizeof tiny, "f.txt"));
    EXPECT_STREQ(tiny, "");
}

TEST_F(LoadSave, WorkingFolderAndInnermostRootDecide) {
    // The game runs from elsewhere: names under the working folder still map into the roots.
    ASSERT_EQ(chdir(top.c_str()), 0);
    LoadSave_SetWorkingDirectory((bundle.string() + "/").c_str());
    EXPECT_EQ(WritePath((bundle.string() + "/\\minimap\\m.png").c_str()), save.string() + "/minimap/m.png");
    EXPECT_EQ(ReadPath((bundle.string() + "/\\minimap\\m.png").c_str()), bundle.string() + "/minimap/m.png");
    // A name under the current folder (here the parent of both roots) maps below the roots...
    EXPECT_EQ(ReadPath("other/x"), bundle.string() + "/other/x");
    // ...but a path inside the save root stays there rather than being re-rooted below it.
    EXPECT_EQ(WritePath("save/x"), save.string() + "/x");
}

TEST_F(LoadSave, ExistingComponentsMatchIgnoringCase) {
    Put(bundle / "Maps" / "First.MAP", "map");
    fs::create_directories(save / "Data");
    EXPECT_EQ(ReadPath("maps\\first.map"), (bundle / "Maps" / "First.MAP").string());
    EXPECT_EQ(WritePath("DATA/new.txt"), (save / "Data" / "new.txt").string());
    EXPECT_EQ(WritePath("data/Sub/x"), (save / "Data" / "Sub" / "x").string());
    bool found = false;
    int64_t size = 0;
    void* data = LoadSave_ReadBundleFile("MAPS/FIRST.map", &size);
    found = data != nullptr;
    MM_FREE(data);
    EXPECT_TRUE(found);
    EXPECT_EQ(size, 3);
}

TEST_F(LoadSave, LinksMayNotLeadOut) {
    Put(top / "outside.txt", "secret");
    Put(save / "s.txt", "ok");
    Put(bundle / "b.txt", "content");
    fs::create_symlink(top / "outside.txt", save / "link");
    fs::create_symlink(top / "created-by-write", save / "dangling");
    fs::create_symlink(top, save / "up");
    fs::create_symlink(save / "s.txt", bundle / "inner");
    fs::create_symlink(bundle / "b.txt", save / "toBundle");
    bool found;

    EXPECT_FALSE(LoadSave_SaveFileExists("link"));
    Read(true, "link", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(WritePath("up/outside.txt"), "");
    EXPECT_FALSE(LoadSave_WriteSaveFile("dangling", "x", 1));
    EXPECT_FALSE(fs::exists(top / "created-by-write"));
    // Reading may pass between the two roots; writing must stay in the save area.
    EXPECT_EQ(Read(false, "inner", &found), "ok");
    EXPECT_TRUE(found);
    EXPECT_EQ(WritePath("toBundle"), "");
}

TEST_F(LoadSave, SaveRootFollowsTheEnvironmentAndTheGameName) {
    saveEnv.reset();
    ScopedEnv noOverride("PLOVIK_SAVE_ROOT", nullptr);
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv data("XDG_DATA_HOME", "/data/home");
        LoadSave_SetGameName("Isofront");
        EXPECT_STREQ(LoadSave_GetSaveRoot(), "/data/home/Isofront");
        EXPECT_STREQ(GetSavePrePend(), "/data/home/Isofront/");
        EXPECT_NE(trace.lines.find("SavePrePend = /data/home/Isofront/\n"), std::string::npos);
    }
    {
        ScopedEnv relative("XDG_DATA_HOME", "relative/dir");
        LoadSave_SetGameName("Isofront");
        EXPECT_STREQ(LoadSave_GetSaveRoot(), "/home/someone/.local/share/Isofront");
    }
    for (const char* bad : {"", "..", "a/b", "a\\b"}) {
        LoadSave_SetGameName(bad);
        EXPECT_STREQ(LoadSave_GetSaveRoot(), "") << bad;
    }
    // No save root: every write is refused and logged, nothing is created.
    trace.lines.clear();
    EXPECT_FALSE(LoadSave_WriteSaveFile("x.txt", "x", 1));
    EXPECT_EQ(trace.lines, "Error! not allowing save with filename '" + bundle.string() + "/x.txt'\n");
    EXPECT_FALSE(fs::exists(bundle / "x.txt"));

    ScopedEnv override("PLOVIK_SAVE_ROOT", "/srv/saves/");
    EXPECT_STREQ(LoadSave_GetSaveRoot(), "/srv/saves");
    LoadSave_SetGameName(nullptr);
}

TEST_F(LoadSave, AllowListsAdmitChosenPaths) {
    const std::string chosen = (top / "Chosen.txt").string();
    const std::string lower = (top / "chosen.txt").string();
    const std::string folder = (top / "extra").string();
    EXPECT_EQ(WritePath(chosen.c_str()), "");
    AllowedPath_Add(&AllowedPaths_Write, chosen.c_str(), false);
    AllowedPath_Add(&AllowedPaths_Write, folder.c_str(), true);
    AllowedPath_Add(&AllowedPaths_Read, chosen.c_str(), false);
    const struct {
        std::string path;
        bool admitted;
        bool byPrefix;
    } cases[] = {
        {chosen, true, false},
        {lower, true, false},  // an exact entry ignores ASCII letter case
        {folder, true, true},
        {folder + "/in/x", true, true},
        {folder + "2/x", false, false},  // a separator must follow a prefix
        {(top / "EXTRA" / "x").string(), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AllowedPath_Contains(&AllowedPaths_Write, c.path.c_str()), c.admitted) << c.path;
        EXPECT_EQ(AllowedPath_ContainsPrefix(&AllowedPaths_Write, c.path.c_str()), c.byPrefix) << c.path;
        EXPECT_EQ(WritePath(c.path.c_str()), c.admitted ? c.path : "") << c.path;
    }
    EXPECT_EQ(ReadPath(lower.c_str()), lower);

    // A path that a root also holds goes to the save area, with a warning.
    AllowedPath_Add(&AllowedPaths_Write, (bundle / "cfg.txt").c_str(), false);
    trace.lines.clear();
    EXPECT_EQ(WritePath("cfg.txt"), (save / "cfg.txt").string());
    EXPECT_EQ(trace.lines, "Warning! Save location - redirected to: '" + (save / "cfg.txt").string() + "'\n");

    LoadSave_Reset();
    EXPECT_FALSE(AllowedPath_Contains(&AllowedPaths_Write, chosen.c_str()));
}

TEST_F(LoadSave, WholeFileOperations) {
    Put(bundle / "sub" / "b.bin", std::string("bun\0dle", 7));
    Put(bundle / "only-bundle.txt", "b");
    Put(save / "empty", "");
    fs::create_directories(save / "folder");
    bool found;

    EXPECT_EQ(Read(false, "sub\\b.bin", &found), std::string("bun\0dle", 7));
    EXPECT_TRUE(found);
    EXPECT_EQ(Read(true, "empty", &found), "");
    EXPECT_TRUE(found);
    EXPECT_FALSE(LoadSave_SaveFileExists("folder"));
    EXPECT_FALSE(LoadSave_SaveFileExists("sub/b.bin"));
    Read(true, "missing", &found);
    EXPECT_FALSE(found);

    ASSERT_TRUE(LoadSave_WriteSaveFile("deep\\er/w.txt", "written", 7));
    EXPECT_EQ(Get(save / "deep" / "er" / "w.txt"), "written");
    EXPECT_TRUE(LoadSave_DeleteSaveFile("deep/er/w.txt"));
    EXPECT_FALSE(fs::exists(save / "deep" / "er" / "w.txt"));

    // Neither a folder, nor the save root, nor a bundle file is deleted.
    EXPECT_FALSE(LoadSave_DeleteSaveFile("folder"));
    EXPECT_FALSE(LoadSave_DeleteSaveFile("."));
    EXPECT_FALSE(LoadSave_DeleteSaveFile("only-bundle.txt"));
    EXPECT_TRUE(fs::exists(save / "folder"));
    EXPECT_TRUE(fs::exists(bundle / "only-bundle.txt"));
    EXPECT_TRUE(LoadSave_IsSaveRoot(WritePath(".")));
    EXPECT_FALSE(LoadSave_WriteSaveFile(".", "x", 1));
}

TEST_F(LoadSave, StreamLoadFilePrefersTheBundle) {
    Put(bundle / "both.bin", "BUNDLE");
    Put(save / "both.bin", "SAVE");
    Put(save / "only.bin", "0123456789");
    CStream s(0);
    s.WriteInteger(7);
    ASSERT_TRUE(s.LoadFile("both.bin", 0));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.GetBuffer()), s.GetSize()), "BUNDLE");
    EXPECT_EQ(s.GetPosition(), 4);
    ASSERT_TRUE(s.LoadFile("only.bin", 6));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s.GetBuffer()), s.GetSize()), "6789");
    EXPECT_FALSE(s.LoadFile("../outside.bin", 0));
    EXPECT_EQ(s.GetBuffer(), nullptr);
}

TEST(LoadSaveDefaults, BundleRootIsTheExecutablesFolder) {
    LoadSave_SetBundleRoot(nullptr);
    LoadSave_Reset();
    EXPECT_EQ(LoadSave_GetBundleRoot(), fs::path(GetExecutablePath()).parent_path().string());
    EXPECT_EQ(std::string(GetBundlePrePend()), std::string(LoadSave_GetBundleRoot()) + "/");
}

}  // namespace
