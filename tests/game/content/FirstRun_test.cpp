// The files a fresh installation starts from: config.txt, the list files, the news, the menu's
// faction file, and the first-run archives unpacked by the runtime's zip_unzip.
#include "game/content/ContentFiles.h"
#include "runner/IO/FileSandbox.h"

namespace {
using namespace content_test;

TEST(FirstRunFiles, ConfigHoldsTheSixteenDefaultsWithNoLineEndAfterTheLast) {
    EXPECT_EQ(ReadFile(ContentDir() / "config.txt"),
              "1 \r\n1 \r\n1 \r\n1920 \r\n1080 \r\n1 \r\n"
              "0.7 \r\n0.7 \r\n0.7 \r\n0.7 \r\n0.7 \r\n0.7 \r\n0.7 \r\n"
              "2 \r\n0 \r\n0 ");
}

TEST(FirstRunFiles, ListFilesHoldTheirOneNameAndTheNamesExist) {
    EXPECT_EQ(ReadFile(ContentDir() / "maplist.txt"), "m012\r\n");
    EXPECT_EQ(ReadFile(ContentDir() / "rulelist.txt"), "tasty5\r\n");
    EXPECT_TRUE(fs::is_regular_file(ContentDir() / "m012.txt"));
    EXPECT_TRUE(fs::is_directory(ContentDir() / "user" / "ruled" / "tasty5" / "compiled"));
}

TEST(FirstRunFiles, NewsAndTheMenusFactionFile) {
    const std::vector<std::string> news = CrLfLines(ReadFile(ContentDir() / "news_home.txt"));
    ASSERT_GE(news.size(), 2u);
    EXPECT_EQ(news.back(), "") << "every news line ends with CR LF";
    for (size_t i = 0; i + 1 < news.size(); ++i) {
        EXPECT_FALSE(news[i].empty());
    }

    // The menu skips two lines and takes every further line as a faction name, in the order of
    // the compiled faction file.
    const std::vector<std::string> menu = CrLfLines(ReadFile(ContentDir() / "tasty5" / "faction_default.txt"));
    const std::vector<Record> factions =
        CompiledRecords(ReadFile(RulesDir() / "compiled" / "faction_default.txt"), "[Faction Default]");
    ASSERT_EQ(menu.size(), factions.size() + 3);
    EXPECT_EQ(menu[0], "[Faction Default]");
    EXPECT_EQ(menu[1], "");
    for (size_t i = 0; i < factions.size(); ++i) {
        EXPECT_EQ(menu[i + 2], factions[i].name);
    }
    EXPECT_EQ(menu.back(), "");
}

// The markers are not installed loose: a fresh save area gets them from the archives.
using FirstRunArchives = file_test::FileSandbox;

TEST_F(FirstRunArchives, UnzippingIntoAFreshSaveAreaYieldsTheMarkerAndTheBuildCounter) {
    using file_test::S;
    EXPECT_FALSE(fs::exists(ContentDir() / "newdev.txt"));
    EXPECT_FALSE(fs::exists(ContentDir() / "build_id_default.txt"));
    for (const char* zip : {"userfiles.zip", "comeon.zip", "content.zip"})
        fs::copy_file(ContentDir() / zip, bundle / zip);
    const std::string wd = bundle.string() + "/";  // the working directory: the game data's folder

    EXPECT_EQ(Real("file_exists", {S((wd + "newdev.txt").c_str())}), 0);
    EXPECT_EQ(Real("zip_unzip", {S("userfiles.zip"), S(wd.c_str())}), 1);
    EXPECT_EQ(Real("file_exists", {S((wd + "newdev.txt").c_str())}), 1);
    const std::string marker = Get(save / "newdev.txt");
    EXPECT_FALSE(marker.empty()) << "an entry of size 0 would not be unpacked";

    EXPECT_EQ(Real("file_exists", {S((wd + "/build_id_default.txt").c_str())}), 0);
    EXPECT_EQ(Real("zip_unzip", {S("content.zip"), S(wd.c_str())}), 1);
    EXPECT_EQ(Get(save / "build_id_default.txt"), "[build_id_default]\r\n\r\n0 ");

    // The fallback archive supplies the same marker.
    fs::remove(save / "newdev.txt");
    EXPECT_EQ(Real("zip_unzip", {S("comeon.zip"), S(wd.c_str())}), 1);
    EXPECT_EQ(Get(save / "newdev.txt"), marker);
    EXPECT_EQ(Real("file_exists", {S((wd + "newdev.txt").c_str())}), 1);

    // The counter reads back as the first-run set-up reads it: two lines passed, then a number.
    const double f = Real("file_text_open_read", {S((wd + "\\build_id_default.txt").c_str())});
    ASSERT_GE(f, 0);
    Real("file_text_readln", {file_test::R(f)});
    Real("file_text_readln", {file_test::R(f)});
    EXPECT_EQ(Real("file_text_read_real", {file_test::R(f)}), 0);
    Real("file_text_close", {file_test::R(f)});
}

}  // namespace
