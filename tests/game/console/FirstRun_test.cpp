// The first room's set-up: the content archives whose markers are missing, the build counter, the
// console, and the move to save_warn at the end of the third step.
#include <zip.h>

#include <filesystem>

#include "Files/Room/Room_Class.h"
#include "game/console/ConsoleFixture.h"

namespace {

using console_test::ConsoleTest;

const char kCounterHead[] = "[build_id_default]\r\n\r\n";

// An archive in the game folder whose entries each hold one byte.
void WriteArchive(const std::string& path, std::initializer_list<const char*> names) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    static const char kText[] = "x";
    for (const char* name : names) {
        zip_source_t* source = zip_source_buffer(archive, kText, 1, 0);
        ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

TEST_F(ConsoleTest, AFreshSaveAreaUnpacksTheArchivesCountsOneAndMovesOn) {
    CopyContentArchives();
    StartRoom(wq::room::dev_init);
    EXPECT_TRUE(SaveFileExists("newdev.txt"));
    EXPECT_EQ(ReadSaveFile("build_id_default.txt"), std::string(kCounterHead) + "0 ");
    ASSERT_NE(Console(), nullptr);
    EXPECT_EQ(Builtin(Console(), wq::bv::x), 128);

    Step();  // alarm 0
    EXPECT_EQ(ReadSaveFile("build_id_default.txt"), std::string(kCounterHead) + "1 ");
    EXPECT_EQ(RoomIndex(), wq::room::dev_init);
    Step();  // alarm 1, and the room change at the end of the step
    EXPECT_EQ(RoomIndex(), wq::room::save_warn);
    EXPECT_NE(Console(), nullptr) << "the console is persistent";
    EXPECT_EQ(ReadSaveFile("build_id_default.txt"), std::string(kCounterHead) + "1 ");
}

// Both markers present: nothing is unpacked (the marker keeps its own text), the counter rises by
// exactly one, including from the six-digit limit where it stays.
TEST_F(ConsoleTest, WithBothMarkersTheCounterRisesByOneAndStopsAtOneMillion) {
    struct Case {
        const char* stored;
        const char* written;
    } cases[] = {{"41", "42 "}, {"  41 ", "42 "}, {"999999", "1e+06 "}, {"1e+06 ", "1e+06 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        CopyContentArchives();
        WriteSaveFile("newdev.txt", "mine");
        WriteSaveFile("build_id_default.txt", std::string(kCounterHead) + c.stored);
        StartRoom(wq::room::dev_init);
        Step(2);
        EXPECT_EQ(ReadSaveFile("build_id_default.txt"), std::string(kCounterHead) + c.written);
        EXPECT_EQ(ReadSaveFile("newdev.txt"), "mine");
        EXPECT_EQ(RoomIndex(), wq::room::save_warn);
    }
}

// No counter file and no archive to supply one, or a third line without a number: counts from 0.
TEST_F(ConsoleTest, AMissingOrEmptyCounterCountsFromZero) {
    StartRoom(wq::room::dev_init);
    Step();
    EXPECT_EQ(ReadSaveFile("build_id_default.txt"), std::string(kCounterHead) + "1 ");

    TearDown();
    SetUp();
    WriteSaveFile("build_id_default.txt", "[build_id_default]\r\n\r\nnone");
    StartRoom(wq::room::dev_init);
    Step();
    EXPECT_EQ(ReadSaveFile("build_id_default.txt"), std::string(kCounterHead) + "1 ");
}

TEST_F(ConsoleTest, AnExistingConsoleStopsTheSetUpBeforeTheCounterAndTheRoomChange) {
    WriteSaveFile("newdev.txt", "mine");
    WriteSaveFile("build_id_default.txt", std::string(kCounterHead) + "5 ");
    StartEmptyRoom();
    CInstance* console = Make(wq::obj::obj_console);
    wq::Slot(console, wq::bv::room) = wq::room::dev_init;  // the console comes along
    Step();
    ASSERT_EQ(RoomIndex(), wq::room::dev_init);
    Step(3);
    EXPECT_EQ(IdsOf(wq::obj::obj_console).size(), 1u);
    EXPECT_EQ(ReadSaveFile("build_id_default.txt"), std::string(kCounterHead) + "5 ");
    EXPECT_EQ(RoomIndex(), wq::room::dev_init);
}

// Only the counter missing: only content.zip. The user archive would bring back the marker.
TEST_F(ConsoleTest, OnlyTheMissingMarkersArchiveIsUnpacked) {
    CopyContentArchives();
    WriteSaveFile("newdev.txt", "mine");
    StartRoom(wq::room::dev_init);
    EXPECT_EQ(ReadSaveFile("newdev.txt"), "mine");
    EXPECT_EQ(ReadSaveFile("build_id_default.txt"), std::string(kCounterHead) + "0 ");
}

// The fallback archive is unpacked in the third step only while the marker is still missing.
TEST_F(ConsoleTest, TheFallbackArchiveIsUnpackedOnlyWithoutTheMarker) {
    WriteArchive(bundleRoot + "/comeon.zip", {"newdev.txt", "fallback.txt"});
    WriteArchive(bundleRoot + "/userfiles.zip", {"newdev.txt"});
    StartRoom(wq::room::dev_init);
    Step(2);
    EXPECT_FALSE(SaveFileExists("fallback.txt"));

    TearDown();
    SetUp();
    WriteArchive(bundleRoot + "/comeon.zip", {"newdev.txt", "fallback.txt"});
    WriteArchive(bundleRoot + "/userfiles.zip", {"other.txt"});
    StartRoom(wq::room::dev_init);
    EXPECT_TRUE(SaveFileExists("other.txt"));
    EXPECT_FALSE(SaveFileExists("newdev.txt"));
    Step(2);
    EXPECT_TRUE(SaveFileExists("fallback.txt"));
    EXPECT_TRUE(SaveFileExists("newdev.txt"));
}

// An archive entry that would leave the save area is not written; the others are.
TEST_F(ConsoleTest, AnEntryOutsideTheSaveAreaIsNotWritten) {
    const std::filesystem::path save(saveRoot);
    const std::string outside = "../" + save.filename().string() + "_outside";
    WriteArchive(bundleRoot + "/userfiles.zip", {outside.c_str(), "newdev.txt"});
    StartRoom(wq::room::dev_init);
    EXPECT_TRUE(SaveFileExists("newdev.txt"));
    EXPECT_FALSE(std::filesystem::exists(save.parent_path() / (save.filename().string() + "_outside")));
    EXPECT_TRUE(trace.Has(outside)) << "the refusal is logged";
}

}  // namespace
