#include <zip.h>

#include <string>
#include <utility>
#include <vector>

#include "Files/IO/IO_Zip.h"
#include "runner/IO/FileSandbox.h"

namespace {
using file_test::FileSandbox;
using file_test::S;
namespace fs = std::filesystem;

// Writes an archive of (name, contents) entries; a name ending in '/' is a folder entry.
void WriteArchive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        if (!name.empty() && name.back() == '/') {
            ASSERT_GE(zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8), 0) << name;
            continue;
        }
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    ASSERT_EQ(zip_close(archive), 0);
}

class Unzip : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        Zip_InstallUnzipRoutine();
    }
};

TEST_F(Unzip, EntriesLandUnderTheDestinationInTheSaveArea) {
    WriteArchive(bundle / "pack.zip",
                 {{"readme.txt", "hello"}, {"maps/", ""}, {"maps/one.map", "map data"}, {"zero.txt", ""}});
    EXPECT_EQ(Real("zip_unzip", {S("pack.zip"), S("content")}), 4);
    EXPECT_EQ(Get(save / "content" / "readme.txt"), "hello");
    EXPECT_EQ(Get(save / "content" / "maps" / "one.map"), "map data");
    EXPECT_FALSE(fs::exists(save / "content" / "zero.txt")) << "entries of size 0 write nothing";
    EXPECT_FALSE(fs::exists(bundle / "content")) << "nothing is written beside the game data";

    // The name list of the routine's other callers, cut to the stride.
    char names[4][24] = {};
    EXPECT_EQ(Zip_Unzip((bundle / "pack.zip").c_str(), "dir", &names[0][0], 3, 24), 4);
    EXPECT_STREQ(names[0], "dir/readme.txt");
    EXPECT_STREQ(names[2], "dir/maps/one.map");
    EXPECT_STREQ(names[3], "") << "only `count` names are written";
    char short_[2][8] = {};
    Zip_Unzip((bundle / "pack.zip").c_str(), "dir", &short_[0][0], 2, 8);
    EXPECT_STREQ(short_[0], "dir/rea");
}

TEST_F(Unzip, NamesThatLeaveTheDestinationAreRefused) {
    WriteArchive(bundle / "evil.zip", {{"../up.txt", "x"},
                                       {"/abs.txt", "x"},
                                       {"sub/../../deep.txt", "x"},
                                       {"..\\back.txt", "x"},
                                       {"C:drive.txt", "x"},
                                       {"fine.txt", "ok"}});
    EXPECT_EQ(Real("zip_unzip", {S("evil.zip"), S("out")}), 6);
    EXPECT_EQ(Get(save / "out" / "fine.txt"), "ok");
    for (const fs::path& p : {save / "up.txt", save / "abs.txt", save / "deep.txt", save / "back.txt",
                              save / "out" / "abs.txt", top / "up.txt", top / "deep.txt"})
        EXPECT_FALSE(fs::exists(p)) << p;
    std::vector<fs::path> written;
    for (const auto& entry : fs::recursive_directory_iterator(save))
        if (entry.is_regular_file()) written.push_back(entry.path());
    EXPECT_EQ(written, std::vector<fs::path>{save / "out" / "fine.txt"});
    EXPECT_NE(trace.lines.find("UNZIP: refusing entry \"../up.txt\""), std::string::npos) << trace.lines;

    struct Case {
        const char* name;
        bool safe;
    };
    for (const Case& c : {Case{"a.txt", true}, Case{"a/b/c", true}, Case{"..a", true}, Case{"a..", true},
                          Case{"a/../b", false}, Case{"..", false}, Case{"a\\..", false}, Case{"\\x", false},
                          Case{"z:/x", false}, Case{"", false}})
        EXPECT_EQ(Zip_IsSafeEntryName(c.name), c.safe) << c.name;
}

TEST_F(Unzip, EntryAndTotalSizesAreCapped) {
    WriteArchive(bundle / "big.zip",
                 {{"a", "12345"}, {"huge", std::string(20, 'h')}, {"b", "678"}, {"c", "abcde"}});
    Zip_SetLimits(10, 9);
    EXPECT_EQ(Zip_Unzip((bundle / "big.zip").c_str(), (save / "o").c_str(), nullptr, 0, 0), 4);
    EXPECT_EQ(Get(save / "o" / "a"), "12345");
    EXPECT_FALSE(fs::exists(save / "o" / "huge")) << "over the entry limit";
    EXPECT_EQ(Get(save / "o" / "b"), "678");
    EXPECT_FALSE(fs::exists(save / "o" / "c")) << "would pass the total limit";
}

TEST_F(Unzip, AnArchiveThatDoesNotOpenExtractsNothing) {
    Put(bundle / "broken.zip", "PK\x03\x04 not really an archive");
    EXPECT_EQ(Real("zip_unzip", {S("broken.zip"), S("out")}), 0);
    EXPECT_NE(trace.lines.find("Unable to open " + (bundle / "broken.zip").string() + " for decompression"),
              std::string::npos)
        << trace.lines;
    EXPECT_FALSE(fs::exists(save / "out"));
}

}  // namespace
