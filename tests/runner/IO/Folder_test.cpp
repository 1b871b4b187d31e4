#include "Files/IO/IO_Folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FileSandbox.h"
#include "Platform/MemoryManager.h"

namespace {

using file_test::FileSandbox;
using file_test::ScopedEnv;
namespace fs = std::filesystem;

std::string Take(char* text) {
    std::string s = text ? text : "<null>";
    MM_FREE(text);
    return s;
}

TEST(FileNames, Splitting) {
    const struct {
        const char* path;
        const char* directory;
        const char* name;
        const char* drive;
        const char* extension;
    } cases[] = {
        {"name", "", "name", "", ""},
        {"a\\b/c.x", "a", "b/c.x", "", ".x"},  // the last '\' wins even with a '/' after it
        {"a/b/c", "a/b", "c", "", ""},
        {"/x", "", "x", "", ""},
        {"C:\\d\\f.txt", "C:\\d", "f.txt", "C:", ".txt"},
        {"dir.v/file", "dir.v", "file", "", ""},
        {".hidden", "", ".hidden", "", ".hidden"},
        {"\xC3\xA9t\xC3\xA9/\xE2\x82\xAC.png", "\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC.png", "", ".png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Take(File_GetDirectory(c.path)), c.directory) << c.path;
        EXPECT_EQ(Take(File_GetName(c.path)), c.name) << c.path;
        EXPECT_EQ(Take(File_GetDrive(c.path)), c.drive) << c.path;
        EXPECT_EQ(Take(File_GetExtension(c.path)), c.extension) << c.path;
    }
    char path[] = "a/b/";
    Path_StripTrailingBackslash(path);
    EXPECT_STREQ(path, "a/b");
    char root[] = "/";
    Path_StripTrailingBackslash(root);
    EXPECT_STREQ(root, "/");
}

TEST(FileNames, Wildcards) {
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.txt", "a.txt", true},
        {"*.txt", "A.TXT", true},
        {"*.txt", "a.txt.bak", false},
        {"*.*", "noext", true},
        {"m?p*", "map1.map", true},
        {"m?p", "mp", false},
        {"*a*b", "xxaxxb", true},
        {"[a].x", "[a].x", true},
        {"?", "\xC3\xA9", true},
        {"", "", true},
        {"*", "", true},
        {"a", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(File_WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

using Folders = FileSandbox;

TEST_F(Folders, DirectoryTrees) {
    const std::string deep = (save / "a" / "b" / "c").string() + "/";
    EXPECT_TRUE(File_CreateDirectoryTree(deep.c_str()));
    EXPECT_TRUE(fs::is_directory(save / "a" / "b" / "c"));
    EXPECT_TRUE(File_CreateDirectoryTree(deep.c_str()));  // existing: true at once
    EXPECT_FALSE(File_CreateDirectoryTree("bare-relative-name"));
    EXPECT_FALSE(File_CreateDirectoryTree(""));
    File_CreateParentDirectory((save / "p" / "q" / "file.txt").c_str());
    EXPECT_TRUE(fs::is_directory(save / "p" / "q"));
    EXPECT_FALSE(fs::exists(save / "p" / "q" / "file.txt"));
    EXPECT_EQ(Directory_Exists(save.c_str()), 1);
    EXPECT_EQ(File_Exists(save.c_str()), 0);
}

TEST_F(Folders, TreeDeletionStaysInTheSaveAreaAndFollowsNoLinks) {
    Put(top / "outside" / "keep.txt", "keep");
    Put(save / "victim" / "ro.txt", "r");
    Put(save / "victim" / "sub" / "deeper" / "f", "f");
    fs::permissions(save / "victim" / "ro.txt", fs::perms::owner_read);
    fs::permissions(save / "victim" / "sub" / "deeper", fs::perms::owner_read | fs::perms::owner_exec);
    fs::create_directory_symlink(top / "outside", save / "victim" / "link");
    fs::create_directory_symlink(top / "outside", save / "dirlink");
    Put(bundle / "content" / "x", "x");

    EXPECT_TRUE(Directory_DeleteTree((save / "victim").c_str()));
    EXPECT_FALSE(fs::exists(save / "victim"));
    EXPECT_EQ(Get(top / "outside" / "keep.txt"), "keep");

    EXPECT_FALSE(Directory_DeleteTree((save / "dirlink").c_str()));
    EXPECT_EQ(Get(top / "outside" / "keep.txt"), "keep");
    EXPECT_FALSE(Directory_DeleteTree(save.c_str()));
    EXPECT_FALSE(Directory_DeleteTree((save.string() + "/.").c_str()));
    EXPECT_FALSE(Directory_DeleteTree((bundle / "content").c_str()));
    EXPECT_FALSE(Directory_DeleteTree((top / "outside").c_str()));
    EXPECT_TRUE(fs::exists(save));
    EXPECT_TRUE(fs::exists(bundle / "content" / "x"));
}

TEST_F(Folders, ListingsAndAttributes) {
    Put(save / "a.txt", "s");
    Put(save / "b.TXT", "s");
    fs::create_directories(save / "dir.txt");
    Put(bundle / "a.txt", "b");
    Put(bundle / "c.txt", "b");
    Put(bundle / ".hidden.txt", "b");
    Put(bundle / "ro.txt", "b");
    Put(bundle / "other.dat", "b");
    fs::permissions(bundle / "ro.txt", fs::perms::owner_read);
    const std::string saveMask = (save / "*.txt").string(), bundleMask = (bundle / "*.txt").string();
    const struct {
        double filter;
        std::vector<std::string> names;
    } cases[] = {
        {0, {"a.txt", "b.TXT", ".hidden.txt", "c.txt", "ro.txt"}},
        {16, {"a.txt", "b.TXT", "dir.txt", ".hidden.txt", "c.txt", "ro.txt"}},
        {2, {".hidden.txt"}},
        {1, {"ro.txt"}},
        {17.9, {"dir.txt", "ro.txt"}},
    };
    for (const auto& c : cases) {
        FileFindList list;
        EXPECT_EQ(File_FindMatches(&list, saveMask.c_str(), bundleMask.c_str(), c.filter), 0);
        EXPECT_EQ(list.names, c.names) << c.filter;
    }
    FileFindList none;
    EXPECT_EQ(File_FindMatches(&none, saveMask.c_str(), (top / "nowhere" / "*").c_str(), 0), -1);

    EXPECT_EQ(File_GetAttributes((bundle / "c.txt").c_str()), FILE_ATTR_ARCHIVE);
    EXPECT_EQ(File_GetAttributes((bundle / "ro.txt").c_str()), FILE_ATTR_ARCHIVE | FILE_ATTR_READONLY);
    EXPECT_EQ(File_GetAttributes((bundle / ".hidden.txt").c_str()), FILE_ATTR_ARCHIVE | FILE_ATTR_HIDDEN);
    EXPECT_EQ(File_GetAttributes((save / "dir.txt").c_str()), FILE_ATTR_DIRECTORY);
    EXPECT_EQ(File_GetAttributes("/dev/null"), FILE_ATTR_SYSTEM);
    EXPECT_EQ(File_GetAttributes((bundle / "missing").c_str()), 0);
}

// A name in both places is listed once, from the save area in its order, then the bundle's
// others; the dot entries never appear; the filter is truncated; names stay UTF-8 as they are.
TEST_F(Folders, SearchEdgeCases) {
    Put(save / "z.txt", "s");
    const std::string accented = "\xC3\xBC" "ber \xE2\x82\xAC.txt";  // "über €.txt"
    Put(save / accented, "s");
    Put(save / "shared.txt", "s");
    Put(bundle / "shared.txt", "b");
    Put(bundle / "only.txt", "b");
    Put(bundle / ".h.txt", "b");
    fs::create_directories(save / "sub");
    const std::string saveMask = (save / "*").string(), bundleMask = (bundle / "*").string();

    FileFindList every;
    ASSERT_EQ(File_FindMatches(&every, saveMask.c_str(), bundleMask.c_str(), 16), 0);
    std::vector<std::string> fromSave;
    std::vector<std::string> expected;
    for (const auto& entry : fs::directory_iterator(save)) expected.push_back(entry.path().filename().string());
    for (const auto& entry : fs::directory_iterator(bundle)) {
        const std::string name = entry.path().filename().string();
        if (name != "shared.txt") expected.push_back(name);
    }
    // The file system's order within each folder; the save area's names first.
    ASSERT_EQ(every.names.size(), expected.size());
    std::vector<std::string> sortedGot = every.names, sortedWant = expected;
    std::sort(sortedGot.begin(), sortedGot.end());
    std::sort(sortedWant.begin(), sortedWant.end());
    EXPECT_EQ(sortedGot, sortedWant);
    const auto at = [&](const char* name) {
        return std::find(every.names.begin(), every.names.end(), name) - every.names.begin();
    };
    EXPECT_LT(at("shared.txt"), at("only.txt"));
    EXPECT_LT(at("z.txt"), at("only.txt"));
    EXPECT_EQ(std::count(every.names.begin(), every.names.end(), "shared.txt"), 1);
    for (const char* dot : {".", ".."}) EXPECT_EQ(std::count(every.names.begin(), every.names.end(), dot), 0);
    EXPECT_NE(std::find(every.names.begin(), every.names.end(), accented), every.names.end());

    // The dot entries stay out even when asked for by name with the directory filter.
    FileFindList dots;
    File_FindMatches(&dots, (save / ".*").c_str(), (bundle / ".*").c_str(), 16);
    EXPECT_EQ(dots.names, (std::vector<std::string>{".h.txt"}));

    const struct {
        double filter;
        std::vector<std::string> names;
    } cases[] = {
        {32, {accented}},  // archived files, no folder
        {2.9, {}},                                     // acts as 2: nothing hidden in the save area
        {-0.5, {accented}},  // truncates to 0: every file
    };
    for (const auto& c : cases) {
        FileFindList list;
        File_FindMatches(&list, (save / "\xC3\xBC*").c_str(), (bundle / "\xC3\xBC*").c_str(), c.filter);
        EXPECT_EQ(list.names, c.names) << c.filter;
    }
    FileFindList hidden;
    File_FindMatches(&hidden, saveMask.c_str(), bundleMask.c_str(), 2.9);
    EXPECT_EQ(hidden.names, (std::vector<std::string>{".h.txt"}));
    FileFindList archived;
    File_FindMatches(&archived, saveMask.c_str(), bundleMask.c_str(), 32);
    EXPECT_EQ(std::count(archived.names.begin(), archived.names.end(), "sub"), 0);
    EXPECT_EQ(archived.names.size(), expected.size() - 1);
}

TEST_F(Folders, TemporaryFolderIsPrivate) {
    fs::create_directories(top / "tmp");
    Put(top / "tmp" / "users-file", "mine");
    ScopedEnv tmp("TMPDIR", (top / "tmp").c_str());
    TempDirectory_Init();
    const fs::path folder = TempDirectory_Get();
    EXPECT_EQ(folder.parent_path(), top / "tmp");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(Take(File_GetTempDirectory()), folder.string());
    Put(folder / "ours" / "x", "x");
    TempDirectory_DeleteAtShutdown();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(Get(top / "tmp" / "users-file"), "mine");
    EXPECT_STREQ(TempDirectory_Get(), "");
}

TEST_F(Folders, AtPathMovesAreOptInBundleOnlyAndPlain) {
    const char* moved[] = {"maps@first.map", "a@b@c.txt"};
    const char* kept[] = {"@lead", "a@@b", "..@up", ".@dot", "a@..", "tail@", "taken@x"};
    for (const char* name : moved)
        Put(bundle / name, name);
    for (const char* name : kept)
        Put(bundle / name, name);
    Put(bundle / "taken" / "x", "already");
    fs::create_directories(top / "elsewhere");
    Put(top / "elsewhere" / "cwd@file", "c");
    ASSERT_EQ(chdir((top / "elsewhere").c_str()), 0);

    File_ExpandAtPaths();  // off by default
    EXPECT_TRUE(fs::exists(bundle / "maps@first.map"));

    File_SetAtPathMovesEnabled(true);
    File_ExpandAtPaths();
    File_SetAtPathMovesEnabled(false);
    EXPECT_EQ(Get(bundle / "maps" / "first.map"), "maps@first.map");
    EXPECT_EQ(Get(bundle / "a" / "b" / "c.txt"), "a@b@c.txt");
    EXPECT_FALSE(fs::exists(bundle / "maps@first.map"));
    for (const char* name : kept)
        EXPECT_TRUE(fs::exists(bundle / name)) << name;
    EXPECT_EQ(Get(bundle / "taken" / "x"), "already");
    EXPECT_FALSE(fs::exists(top / "up"));
    EXPECT_TRUE(fs::exists(top / "elsewhere" / "cwd@file"));
    EXPECT_FALSE(fs::exists(top / "elsewhere" / "cwd"));
}

}  // namespace
