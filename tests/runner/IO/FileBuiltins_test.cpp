#include "Files/Function/Function_File.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

#include "FileSandbox.h"
#include "Files/DataStructures/DS_Tables.h"

namespace {

using file_test::FileSandbox;
using file_test::R;
using file_test::Reports;
using file_test::S;
using file_test::ScopedEnv;
namespace fs = std::filesystem;

using FileBuiltins = FileSandbox;

TEST_F(FileBuiltins, ExistenceDeletionRenamingCopying) {
    Put(bundle / "b.txt", "bundle");
    Put(save / "s.txt", "save");
    Put(top / "outside.txt", "outside");
    EXPECT_EQ(Real("file_exists", {S("b.txt")}), 1);
    EXPECT_EQ(Real("file_exists", {S("s.txt")}), 1);
    EXPECT_EQ(Real("file_exists", {S("none.txt")}), 0);
    EXPECT_EQ(Real("file_exists", {S("../outside.txt")}), 0);

    EXPECT_TRUE(IsUndefined("file_delete", {S("b.txt")}));
    EXPECT_TRUE(fs::exists(bundle / "b.txt"));
    EXPECT_TRUE(IsUndefined("file_delete", {S("../outside.txt")}));
    EXPECT_TRUE(fs::exists(top / "outside.txt"));

    EXPECT_TRUE(IsUndefined("file_rename", {S("b.txt"), S("c.txt")}));
    EXPECT_EQ(Real("file_rename", {S("s.txt"), S("../stolen.txt")}), 0);
    EXPECT_FALSE(fs::exists(top / "stolen.txt"));
    EXPECT_EQ(Real("file_rename", {S("s.txt"), S("moved.txt")}), 1);
    EXPECT_EQ(Get(save / "moved.txt"), "save");

    trace.lines.clear();
    EXPECT_EQ(Real("file_copy", {S("b.txt"), S("copies\\b2.txt")}), 0);
    EXPECT_EQ(Get(save / "copies" / "b2.txt"), "bundle");
    EXPECT_EQ(Real("file_copy", {S("missing"), S("x")}), -1);
    EXPECT_EQ(Real("file_copy", {S("../outside.txt"), S("x")}), -1);
    EXPECT_NE(trace.lines.find("Unable to open source file missing\n"), std::string::npos);
    EXPECT_NE(trace.lines.find("Unable to open source file ../outside.txt\n"), std::string::npos);
    trace.lines.clear();
    EXPECT_EQ(Real("file_copy", {S("b.txt"), S("../y")}), -1);
    EXPECT_NE(trace.lines.find("Unable to open destination file ../y\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(top / "y"));

    EXPECT_EQ(Real("file_delete", {S("moved.txt")}), 1);
    EXPECT_FALSE(fs::exists(save / "moved.txt"));
}

TEST_F(FileBuiltins, Folders) {
    fs::create_directories(bundle / "content");
    EXPECT_EQ(Real("directory_exists", {S("content")}), 1);
    EXPECT_EQ(Real("directory_create", {S("d1\\d2")}), 1);
    EXPECT_TRUE(fs::is_directory(save / "d1" / "d2"));
    EXPECT_EQ(Real("directory_exists", {S("d1/d2")}), 1);
    Put(save / "d1" / "d2" / "f", "f");
    Call("directory_destroy", {S("d1")});
    EXPECT_FALSE(fs::exists(save / "d1"));
    // Neither the save root nor anything outside it is ever destroyed.
    Put(save / "keep", "k");
    Call("directory_destroy", {S(".")});
    Call("directory_destroy", {S("")});
    Call("directory_destroy", {S(save.c_str())});
    Call("directory_destroy", {S("../bundle")});
    Call("directory_destroy", {S("content")});
    EXPECT_TRUE(fs::exists(save / "keep"));
    EXPECT_TRUE(fs::exists(bundle / "content"));
}

TEST_F(FileBuiltins, DirectoryListing) {
    Put(save / "maps" / "one.map", "s");
    Put(bundle / "maps" / "one.map", "b");
    Put(bundle / "maps" / "Two.MAP", "b");
    Put(bundle / "maps" / "notes.txt", "b");
    EXPECT_EQ(Text("file_find_first", {S("maps\\*.map"), R(0)}), "one.map");
    EXPECT_EQ(Text("file_find_next", {}), "Two.MAP");
    EXPECT_EQ(Text("file_find_next", {}), "");
    EXPECT_EQ(Text("file_find_next", {}), "");
    Call("file_find_close", {});
    EXPECT_EQ(Text("file_find_next", {}), "");
    EXPECT_EQ(Text("file_find_first", {S("maps/*.none"), R(0)}), "");
    EXPECT_EQ(Text("file_find_first", {S("../*"), R(16)}), "");
    EXPECT_EQ(Real("file_attributes", {S("maps"), R(0)}), 16);
    EXPECT_EQ(Real("file_attributes", {S("maps/notes.txt"), R(0)}), 32);
    EXPECT_EQ(Real("file_attributes", {S("maps/none"), R(0)}), 0);
}

TEST_F(FileBuiltins, FileNames) {
    const struct {
        const char* path;
        const char* ext;
        const char* changed;
    } cases[] = {
        {"name", "txt", "name.txt"},
        {"name", ".txt", "name.txt"},
        {"name", "", "name"},
        {"a.b/name.old", "txt", "a.b/nametxt"},
        {"name.old", ".new", "name.new"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text("filename_change_ext", {S(c.path), S(c.ext)}), c.changed) << c.path;

    Put(save / "saved.txt", "s");
    Put(bundle / "sub" / "inbundle.txt", "b");
    EXPECT_EQ(Text("filename_path", {S("saved.txt")}), save.string() + "/");
    EXPECT_EQ(Text("filename_dir", {S("saved.txt")}), save.string());
    EXPECT_EQ(Text("filename_path", {S("maps\\x.map")}), "maps\\");
    EXPECT_EQ(Text("filename_dir", {S("maps/x.map")}), "maps");
    EXPECT_EQ(Text("filename_path", {S("nowhere.txt")}), "");
    EXPECT_EQ(Text("filename_dir", {S("nowhere.txt")}), "");
    EXPECT_EQ(Text("filename_name", {S("a\\b.txt")}), "b.txt");
    EXPECT_EQ(Text("filename_ext", {S("a\\b.txt")}), ".txt");
    EXPECT_EQ(Text("filename_drive", {S("C:\\b.txt")}), "C:");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(FileBuiltins, CommandLineAndEnvironment) {
    const char* words[] = {"isofront", "-headless"};
    FileBuiltins_SetParameters(2, words);
    EXPECT_EQ(Real("parameter_count", {}), 2);
    EXPECT_EQ(Text("parameter_string", {R(1)}), "-headless");
    EXPECT_EQ(Text("parameter_string", {R(2)}), "");
    EXPECT_EQ(Text("parameter_string", {R(-1)}), "");
    ScopedEnv value("ISOFRONT_TEST_VALUE", "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(Text("environment_get_variable", {S("ISOFRONT_TEST_VALUE")}), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(Text("environment_get_variable", {S("ISOFRONT_NOT_SET")}), "");
}

TEST_F(FileBuiltins, IniFiles) {
    const struct {
        const char* builtin;
        int args;  // 4: three with a number last
        const char* report;
    } closed[] = {
        {"ini_read_string", 3, "Trying to read from undefined INI file"},
        {"ini_write_string", 3, "Trying to read from undefined INI file"},
        {"ini_write_real", 4, "Trying to read from undefined INI file"},
        {"ini_key_exists", 2, "Trying to read from undefined INI file"},
        {"ini_section_exists", 1, "Trying to read from undefined INI file"},
        {"ini_key_delete", 2, "Trying to change undefined INI file"},
        {"ini_section_delete", 1, "Trying to change undefined INI file"},
    };
    for (const auto& c : closed) {
        Reports().clear();
        if (c.args == 1) Call(c.builtin, {S("s")});
        if (c.args == 2) Call(c.builtin, {S("s"), S("k")});
        if (c.args == 3) Call(c.builtin, {S("s"), S("k"), S("v")});
        if (c.args == 4) Call(c.builtin, {S("s"), S("k"), R(1)});
        EXPECT_EQ(Reports(), std::vector<std::string>{c.report}) << c.builtin;
    }
    EXPECT_EQ(Real("ini_read_real", {S("s"), S("k"), R(4.5)}), 4.5);
    EXPECT_EQ(Text("ini_close", {}), "");

    Put(bundle / "options.ini", "[s]\nk=2.5x\n");
    Call("ini_open", {S("options.ini")});
    EXPECT_EQ(Text("ini_read_string", {S("s"), S("k"), S("d")}), "2.5x");
    EXPECT_EQ(Text("ini_read_string", {S("s"), S("missing"), R(5)}), "5.00");
    EXPECT_EQ(Real("ini_read_real", {S("s"), S("k"), R(0)}), 2.5);
    EXPECT_EQ(Real("ini_key_exists", {S("s"), S("K")}), 0);
    EXPECT_EQ(Real("ini_section_exists", {S("s")}), 1);
    Call("ini_write_real", {S("n"), S("r"), R(1.5)});
    Call("ini_key_delete", {S("s"), S("k")});
    // Opening another file closes this one, which writes it (to the save area).
    Call("ini_open_from_string", {S("[x]\ny=1")});
    EXPECT_EQ(Get(save / "options.ini"), "[n]\r\nr=\"1.500000\"\r\n[s]\r\n");
    EXPECT_EQ(Get(bundle / "options.ini"), "[s]\nk=2.5x\n");
    EXPECT_EQ(Text("ini_close", {}), "[x]\r\ny=\"1\"\r\n");
    EXPECT_EQ(Text("ini_close", {}), "");
}

TEST_F(FileBuiltins, JsonThroughTheTable) {
    DataStructures_Reset();
    const double map = Real("json_decode", {S("hello")});
    ASSERT_GE(map, 0);
    EXPECT_EQ(Text("json_encode", {R(map)}), "{ \"default\": \"hello\" }");
    EXPECT_EQ(Text("json_encode", {R(map + 1)}), "");
    const double number = Real("json_decode", {R(7)});
    EXPECT_EQ(Text("json_encode", {R(number)}), "{ \"default\": \"7.00\" }");
    DataStructures_Reset();
}

TEST_F(FileBuiltins, UnzipGetsResolvedPaths) {
    EXPECT_EQ(Real("zip_unzip", {S("pack.zip"), S("out")}), 0);  // no such archive
    int error = 0;
    zip_t* archive = zip_open((bundle / "pack.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    static const char* const kBytes[] = {"A", "B", "C"};
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        zip_source_t* source = zip_source_buffer(archive, kBytes[name[0] - 'a'], 1, 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
    // The archive is found beside the game data; the folder lies in the save area.
    EXPECT_EQ(Real("zip_unzip", {S("pack.zip"), S("out\\maps")}), 3);
    EXPECT_EQ(Get(save / "out" / "maps" / "b.txt"), "B");
    EXPECT_EQ(Real("zip_unzip", {S("pack.zip"), S("../../x")}), 0);
    EXPECT_FALSE(fs::exists(top / "x"));
}

}  // namespace
