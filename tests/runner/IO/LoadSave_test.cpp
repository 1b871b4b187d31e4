#include "Files/IO/IO_LoadSave.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the life of the object and puts the old value back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = getenv(name)) previous = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

class LoadSave : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/loadsave_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = pattern;
        bundle = top / "bundle";
        save = top / "save";
        fs::create_directories(bundle);
        fs::create_directories(save);
        saveEnv.emplace("PLOVIK_SAVE_ROOT", save.c_str());
        LoadSave_SetBundleRoot(bundle.c_str());
        LoadSave_Reset();
    }
    void TearDown() override {
        saveEnv.reset();
        LoadSave_SetBundleRoot(nullptr);
        LoadSave_Reset();
        fs::remove_all(top);
    }
    static void Put(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string Read(bool fromSave, const char* name, bool* found) {
        int64_t size = -1;
        void* data = fromSave ? LoadSave_ReadSaveFile(name, &size) : LoadSave_ReadBundleFile(name, &size);
        *found = data != nullptr;
        std::string text = data ? std::string(static_cast<char*>(data), static_cast<size_t>(size)) : "";
        MM_FREE(data);
        return text;
    }

    fs::path top, bundle, save;
    std::optional<ScopedEnv> saveEnv;
};

TEST_F(LoadSave, ResolvesNamesInsideTheRoots) {
    const std::string s = save.string();
    const struct {
        const char* name;
        std::string path;  // empty: refused
    } cases[] = {
        {"a\\b.txt", s + "/a/b.txt"},
        {"./x//y", s + "/x/y"},
        {"dots..ok", s + "/dots..ok"},
        {"../x", ""},
        {"a/../../x", ""},
        {"a\\..\\x", ""},
        {"/etc/passwd", ""},
        {"", ""},
        {".", ""},
    };
    for (const auto& c : cases) {
        char out[1024] = "junk";
        EXPECT_EQ(LoadSave_GetSavePath(out, sizeof out, c.name), !c.path.empty()) << c.name;
        EXPECT_EQ(out, c.path) << c.name;
    }
    char out[1024];
    const std::string inBundle = (bundle / "data.win").string();
    EXPECT_TRUE(LoadSave_GetSavePath(out, sizeof out, inBundle.c_str()));
    EXPECT_EQ(out, inBundle);
    EXPECT_TRUE(LoadSave_GetBundlePath(out, sizeof out, "f.png"));
    EXPECT_EQ(out, (bundle / "f.png").string());
    char tiny[8] = "junk";
    EXPECT_FALSE(LoadSave_GetBundlePath(tiny, sizeof tiny, "f.png"));
    EXPECT_STREQ(tiny, "");
}

TEST_F(LoadSave, ReadsWholeFilesFromEitherPlace) {
    Put(bundle / "sub" / "b.bin", std::string("bun\0dle", 7));
    Put(save / "s.txt", "saved");
    Put(save / "empty", "");
    fs::create_directories(save / "folder");
    bool found;

    EXPECT_TRUE(LoadSave_BundleFileExists("sub\\b.bin"));
    EXPECT_EQ(Read(false, "sub\\b.bin", &found), std::string("bun\0dle", 7));
    EXPECT_TRUE(found);
    EXPECT_EQ(Read(true, "s.txt", &found), "saved");
    EXPECT_TRUE(found);
    EXPECT_EQ(Read(true, "empty", &found), "");
    EXPECT_TRUE(found);

    EXPECT_FALSE(LoadSave_SaveFileExists("sub/b.bin"));
    EXPECT_FALSE(LoadSave_SaveFileExists("folder"));
    EXPECT_FALSE(LoadSave_SaveFileExists("missing"));
    Read(true, "missing", &found);
    EXPECT_FALSE(found);
}

TEST_F(LoadSave, LinksLeadingOutOfTheRootsAreRefused) {
    Put(top / "outside.txt", "secret");
    fs::create_symlink(top / "outside.txt", save / "link");
    fs::create_symlink(save / "s.txt", bundle / "inner");
    Put(save / "s.txt", "ok");
    bool found;
    EXPECT_FALSE(LoadSave_SaveFileExists("link"));
    Read(true, "link", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(Read(false, "inner", &found), "ok");  // a link between the roots stays inside
    EXPECT_TRUE(found);
}

TEST_F(LoadSave, SaveRootFollowsTheEnvironment) {
    saveEnv.reset();
    ScopedEnv noOverride("PLOVIK_SAVE_ROOT", nullptr);
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv data("XDG_DATA_HOME", "/data/home");
        LoadSave_Reset();
        EXPECT_STREQ(LoadSave_GetSaveRoot(), "/data/home/isofront");
    }
    {
        ScopedEnv relative("XDG_DATA_HOME", "relative/dir");
        LoadSave_Reset();
        EXPECT_STREQ(LoadSave_GetSaveRoot(), "/home/someone/.local/share/isofront");
    }
    ScopedEnv override("PLOVIK_SAVE_ROOT", "/srv/saves/");
    LoadSave_Reset();
    EXPECT_STREQ(LoadSave_GetSaveRoot(), "/srv/saves");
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
    ASSERT_TRUE(s.LoadFile("only.bin", 50));
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetPosition(), 0);
    EXPECT_FALSE(s.LoadFile("../bundle/both.bin", 0));
    EXPECT_EQ(s.GetBuffer(), nullptr);
}

TEST(LoadSaveDefaults, BundleRootIsTheExecutablesFolder) {
    LoadSave_SetBundleRoot(nullptr);
    LoadSave_Reset();
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    EXPECT_EQ(LoadSave_GetBundleRoot(), fs::path(exe).parent_path().string());
}

}  // namespace
