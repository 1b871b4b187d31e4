// The installed content read the way the game reads it: through the runtime's text-file built-ins,
// with the game's own path forms (working directory, backslashes), from the read-only folder beside
// the game data.
#include "game/content/ContentFiles.h"
#include "runner/IO/FileSandbox.h"

namespace {
using namespace content_test;
using file_test::R;
using file_test::S;

class RuntimeReadBack : public file_test::FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        for (const char* name : {"m012.txt", "config.txt"}) fs::copy_file(ContentDir() / name, bundle / name);
        fs::copy(ContentDir() / "user", bundle / "user", fs::copy_options::recursive);
        wd = bundle.string() + "/";
    }
    double Open(const std::string& path) {
        const double f = Real("file_text_open_read", {S(path.c_str())});
        EXPECT_GE(f, 0) << path;
        return f;
    }
    double ReadReal(double f) { return Real("file_text_read_real", {R(f)}); }
    std::string ReadString(double f) { return Text("file_text_read_string", {R(f)}); }
    void Readln(double f) { Real("file_text_readln", {R(f)}); }
    void Close(double f) { Real("file_text_close", {R(f)}); }

    std::string wd;  // the working directory as the game sees it: the game data's folder
};

// The match start's faction read: pass three lines, read the id; then the values by position.
TEST_F(RuntimeReadBack, TheMatchStartReadsFactionOne) {
    const double f = Open(wd + "\\user\\ruled\\tasty5\\compiled\\faction_default.txt");
    Readln(f);
    Readln(f);
    Readln(f);
    EXPECT_EQ(ReadReal(f), 1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(ReadReal(f), 0);
    EXPECT_EQ(ReadReal(f), 10000) << "money";
    EXPECT_EQ(ReadReal(f), 1) << "the construction yard, unit 1";
    for (int i = 6; i <= 10; ++i) ReadReal(f);
    EXPECT_EQ(ReadReal(f), 0) << "shroud";
    for (int i = 12; i <= 14; ++i) ReadReal(f);
    EXPECT_EQ(ReadReal(f), 1) << "soundtrack: a title at random";
    Close(f);
    EXPECT_TRUE(trace.lines.find("not opened") == std::string::npos) << trace.lines;
}

// The loader's property read: seek the header line, 190 numbers, then the ruleset and the version.
TEST_F(RuntimeReadBack, TheMapLoaderReadsTheProperties) {
    const double f = Open(wd + "\\" + "m012" + ".txt");
    int guard = 0;
    while (ReadString(f) != "[Map Properties]" && guard++ < 10) Readln(f);
    Readln(f);
    std::vector<double> p;
    for (int i = 0; i < 190; ++i) p.push_back(ReadReal(f));
    Readln(f);
    EXPECT_EQ(ReadString(f), "tasty5");
    Readln(f);
    Readln(f);  // the note
    EXPECT_EQ(ReadReal(f), 2) << "version";
    Close(f);
    EXPECT_EQ(p[10], 1) << "slot 1's faction";
    EXPECT_EQ(p[13], 2) << "slot 2's faction";
    EXPECT_EQ(p[183], 45) << "side 2's response";
}

// The settings pass: 16 numbers with a line skip after each of the first 15.
TEST_F(RuntimeReadBack, TheSettingsPassReadsTheSixteenDefaults) {
    EXPECT_EQ(Real("file_exists", {S((wd + "config.txt").c_str())}), 1);
    const double f = Open(wd + "config.txt");
    const double expected[16] = {1, 1, 1, 1920, 1080, 1, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 2, 0, 0};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(ReadReal(f), expected[i]) << "line " << i + 1;
        if (i < 15) Readln(f);
    }
    Close(f);
}

}  // namespace
