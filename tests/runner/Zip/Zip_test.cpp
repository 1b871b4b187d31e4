#include <zip.h>

#include <cstring>
#include <fstream>
#include <iterator>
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

using Unzip = FileSandbox;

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
                          Case{"z:/x", false}, Case{"", false}, Case{".", false}, Case{"./a", false},
                          Case{"a/.", false}, Case{".a", true}, Case{"a.", true}})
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

// "." names the destination folder itself: writing it would turn the folder into a file and
// refuse every later entry.
TEST_F(Unzip, AnEntryNamedDotIsRefusedAndLaterEntriesLand) {
    WriteArchive(bundle / "dot.zip", {{".", "x"}, {"after.txt", "later"}});
    EXPECT_EQ(Zip_Unzip((bundle / "dot.zip").c_str(), (save / "o").c_str(), nullptr, 0, 0), 2);
    EXPECT_TRUE(fs::is_directory(save / "o"));
    EXPECT_EQ(Get(save / "o" / "after.txt"), "later");
    EXPECT_NE(trace.lines.find("UNZIP: refusing entry \".\""), std::string::npos) << trace.lines;
}

#if defined(__SANITIZE_ADDRESS__)
#define ZIP_TEST_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIP_TEST_HOOKS 1
#endif
#endif

#ifdef ZIP_TEST_HOOKS
}  // namespace
// The address sanitizer's allocation hooks (its runtime has them under g++ and clang alike).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
namespace {

// The largest single allocation while `watching`.
volatile bool g_watching = false;
volatile size_t g_largest = 0;
void WatchMalloc(const volatile void*, size_t size) {
    if (g_watching && size > g_largest) g_largest = size;
}
void WatchFree(const volatile void*) {}

// An entry whose header claims 200 MiB while it holds 4 KiB is read in bounded chunks: no
// allocation near the claimed size.
TEST_F(Unzip, AClaimedSizeAllocatesNothingTheEntryDoesNotHold) {
    WriteArchive(bundle / "liar.zip", {{"liar.bin", std::string(4096, 'a')}, {"next.txt", "ok"}});
    std::string bytes;
    {
        std::ifstream in(bundle / "liar.zip", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The uncompressed size of the first entry: local header +22, central directory header +24.
    const uint32_t claimed = 200u << 20;
    const size_t local = bytes.find("PK\x03\x04"), central = bytes.find("PK\x01\x02");
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    memcpy(&bytes[local + 22], &claimed, 4);
    memcpy(&bytes[central + 24], &claimed, 4);
    Put(bundle / "liar.zip", bytes);

    static bool installed = false;
    if (!installed) installed = __sanitizer_install_malloc_and_free_hooks(WatchMalloc, WatchFree) != 0;
    ASSERT_TRUE(installed);
    g_largest = 0;
    g_watching = true;
    const int32_t entries = Zip_Unzip((bundle / "liar.zip").c_str(), (save / "o").c_str(), nullptr, 0, 0);
    g_watching = false;
    EXPECT_EQ(entries, 2);
    EXPECT_LT(g_largest, size_t{8} << 20);
    EXPECT_EQ(Get(save / "o" / "next.txt"), "ok");
    // Whatever the first entry gave, it is not the size it claimed.
    if (fs::exists(save / "o" / "liar.bin")) {
        EXPECT_LE(fs::file_size(save / "o" / "liar.bin"), 4096u);
    }
}
#endif

TEST_F(Unzip, AnArchiveThatDoesNotOpenExtractsNothing) {
    Put(bundle / "broken.zip", "PK\x03\x04 not really an archive");
    EXPECT_EQ(Real("zip_unzip", {S("broken.zip"), S("out")}), 0);
    EXPECT_NE(trace.lines.find("Unable to open " + (bundle / "broken.zip").string() + " for decompression"),
              std::string::npos)
        << trace.lines;
    EXPECT_FALSE(fs::exists(save / "out"));
}

}  // namespace
