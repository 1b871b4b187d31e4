#include "Files/IO/IO_FileTables.h"

#include <gtest/gtest.h>

#include <string>

#include "FileSandbox.h"
#include "Files/IO/IO_FileHandle.h"

namespace {

using file_test::FileSandbox;
using file_test::R;
using file_test::Reports;
using file_test::S;

namespace fs = std::filesystem;
using FileTables = FileSandbox;

TEST_F(FileTables, TextReadingSkipsTheMarkAndSplitsLines) {
    Put(bundle / "lines.txt",
        "\xEF\xBB\xBF"
        "a\r\nnext\n12.5 -3x\r\n");
    const double id = Real("file_text_open_read", {S("lines.txt")});
    ASSERT_GE(id, 1);
    EXPECT_EQ(Text("file_text_read_string", {R(id)}), "a");
    EXPECT_EQ(Real("file_text_eoln", {R(id)}), 1);
    EXPECT_EQ(Text("file_text_readln", {R(id)}), "\r\n");
    EXPECT_EQ(Text("file_text_readln", {R(id)}), "next\n");
    EXPECT_EQ(Real("file_text_read_real", {R(id)}), 12.5);
    EXPECT_EQ(Real("file_text_read_real", {R(id)}), -3);
    EXPECT_EQ(Real("file_text_eof", {R(id)}), 0);
    EXPECT_EQ(Text("file_text_readln", {R(id)}), "x\r\n");
    EXPECT_EQ(Real("file_text_eof", {R(id)}), 1);
    EXPECT_EQ(Text("file_text_read_string", {R(id)}), "");
    EXPECT_EQ(Text("file_text_readln", {R(id)}), "");
    Call("file_text_close", {R(id)});

    // A text opened from a string keeps its mark; a file of the mark alone reads as empty.
    const double fromString = Real("file_text_open_from_string", {S("\xEF\xBB\xBFz")});
    EXPECT_EQ(Text("file_text_read_string", {R(fromString)}), "\xEF\xBB\xBFz");
    Put(bundle / "mark.txt", "\xEF\xBB\xBF");
    const double mark = Real("file_text_open_read", {S("mark.txt")});
    EXPECT_EQ(Real("file_text_eof", {R(mark)}), 1);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(FileTables, TextWritingReachesTheSaveAreaAtClose) {
    const double id = Real("file_text_open_write", {S("out\\w.txt")});
    ASSERT_GE(id, 1);
    Call("file_text_write_string", {R(id), S("a\nb")});
    Call("file_text_write_string", {R(id), S("c\r\nd")});
    Call("file_text_writeln", {R(id)});
    Call("file_text_write_real", {R(id), R(1.5)});
    Call("file_text_write_real", {R(id), R(100000000)});
    EXPECT_FALSE(fs::exists(save / "out" / "w.txt"));
    Call("file_text_close", {R(id)});
    EXPECT_EQ(Get(save / "out" / "w.txt"), "a\r\nbc\r\nd\r\n1.5 1e+08 ");
    EXPECT_FALSE(fs::exists(bundle / "out"));
}

TEST_F(FileTables, AppendCopiesABundleOnlyFileToTheSaveArea) {
    Put(bundle / "log.txt", "old\r\n");
    const double id = Real("file_text_open_append", {S("log.txt")});
    ASSERT_GE(id, 1);
    Call("file_text_write_string", {R(id), S("new")});
    Call("file_text_close", {R(id)});
    EXPECT_EQ(Get(save / "log.txt"), "old\r\nnew");
    EXPECT_EQ(Get(bundle / "log.txt"), "old\r\n");
    // The save-area copy is what a second append extends.
    const double again = Real("file_text_open_append", {S("log.txt")});
    Call("file_text_writeln", {R(again)});
    Call("file_text_close", {R(again)});
    EXPECT_EQ(Get(save / "log.txt"), "old\r\nnew\r\n");
}

TEST_F(FileTables, ThirtySecondOpenIsRefused) {
    for (int i = 1; i <= 31; ++i)
        ASSERT_EQ(Real("file_text_open_from_string", {S("x")}), i);
    EXPECT_EQ(Real("file_text_open_from_string", {S("x")}), -1);
    EXPECT_EQ(Real("file_text_open_read", {S("x")}), -1);
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Reports()[0], "Cannot open another file (maximum exceeded).");
    for (int i = 1; i <= 31; ++i)
        ASSERT_EQ(Real("file_bin_open", {S("b.bin"), R(1)}), i);
    EXPECT_EQ(Real("file_bin_open", {S("b.bin"), R(1)}), -1);
    EXPECT_EQ(Reports().back(), "Cannot open another file (maximum exceeded).");
    // Closing frees the id for the next open.
    Call("file_text_close", {R(7)});
    EXPECT_EQ(Real("file_text_open_from_string", {S("x")}), 7);
}

TEST_F(FileTables, FailedOpensAndUnopenedIds) {
    EXPECT_EQ(Real("file_text_open_read", {S("missing.txt")}), -1);
    EXPECT_EQ(Real("file_text_open_write", {S("../outside.txt")}), -1);
    EXPECT_EQ(Real("file_text_open_from_string", {R(3)}), -1);
    EXPECT_EQ(Real("file_bin_open", {S("../x.bin"), R(1)}), -1);
    EXPECT_EQ(trace.lines,
              "ERROR!!! :: Failed to open file: missing.txt\n"
              "Error! not allowing save with filename '" +
                  top.string() +
                  "/outside.txt'\n"
                  "ERROR!!! :: Failed to open file: ../outside.txt\n"
                  "ERROR!!! :: wrong type for filename\n"
                  "Error! not allowing save with filename '" +
                  top.string() +
                  "/x.bin'\n"
                  "Error opening binary file ../x.bin\n");
    EXPECT_FALSE(fs::exists(top / "outside.txt"));

    const struct {
        const char* builtin;
        int args;
        const char* report;
    } cases[] = {
        {"file_text_close", 1, "Trying to close text file that has not been opened."},
        {"file_text_eof", 1, "File is not opened for reading."},
        {"file_text_read_string", 1, "File is not opened for reading."},
        {"file_text_write_string", 2, "File not opened for writing."},
        {"file_bin_close", 1, "Trying to close unopened file."},
        {"file_bin_rewrite", 1, "Trying to rewrite unopened file."},
        {"file_bin_size", 1, "File is not opened."},
        {"file_bin_read_byte", 1, "File is not opened."},
        {"file_read_string", 0, "File not opened for reading."},
        {"file_eof", 0, "File is not opened for reading."},
        {"file_writeln", 0, "File not opened for writing."},
    };
    for (const auto& c : cases) {
        Reports().clear();
        const double id = std::string(c.builtin) == "file_text_close" ? 40 : 5;
        if (c.args == 0) {
            Call(c.builtin, {});
        } else if (c.args == 1) {
            Call(c.builtin, {R(id)});
        } else {
            Call(c.builtin, {R(id), S("s")});
        }
        ASSERT_EQ(Reports().size(), 1u) << c.builtin;
        EXPECT_EQ(Reports()[0], c.report) << c.builtin;
    }
    // Reading from a file open for writing is refused the same way.
    const double writing = Real("file_text_open_write", {S("w.txt")});
    Reports().clear();
    EXPECT_TRUE(IsUndefined("file_text_readln", {R(writing)}));
    EXPECT_EQ(Reports(), std::vector<std::string>{"File is not opened for reading."});
}

TEST_F(FileTables, BinaryFiles) {
    Put(bundle / "data.bin", "ABC");
    // Mode 2 loads the bundle file, writes in place and saves to the save area.
    const double rw = Real("file_bin_open", {S("data.bin"), R(2)});
    ASSERT_GE(rw, 1);
    EXPECT_EQ(Real("file_bin_size", {R(rw)}), 3);
    EXPECT_EQ(Real("file_bin_read_byte", {R(rw)}), 'A');
    Call("file_bin_write_byte", {R(rw), R(256 + 'x')});
    EXPECT_EQ(Real("file_bin_position", {R(rw)}), 2);
    Call("file_bin_seek", {R(rw), R(5)});
    Call("file_bin_write_byte", {R(rw), R('!')});
    EXPECT_EQ(Real("file_bin_size", {R(rw)}), 6);
    EXPECT_EQ(Real("file_bin_position", {R(rw)}), 6);
    Reports().clear();
    EXPECT_EQ(Real("file_bin_read_byte", {R(rw)}), 0);
    EXPECT_EQ(Reports(), std::vector<std::string>{"Error reading byte."});
    Call("file_bin_close", {R(rw)});
    EXPECT_EQ(Get(save / "data.bin"), std::string("AxC\0\0!", 6));
    EXPECT_EQ(Get(bundle / "data.bin"), "ABC");

    // Mode 1 on an existing file starts empty; the file is replaced when closed.
    const double w = Real("file_bin_open", {S("data.bin"), R(1)});
    EXPECT_EQ(Real("file_bin_size", {R(w)}), 0);
    Reports().clear();
    EXPECT_EQ(Real("file_bin_read_byte", {R(w)}), 0);
    EXPECT_EQ(Reports(), std::vector<std::string>{"Error reading byte."});
    Call("file_bin_write_byte", {R(w), R('z')});
    EXPECT_EQ(Get(save / "data.bin"), std::string("AxC\0\0!", 6));
    Call("file_bin_close", {R(w)});
    EXPECT_EQ(Get(save / "data.bin"), "z");

    // Mode 0 reads; writes are ignored; rewrite empties the file and makes it writable.
    const double r = Real("file_bin_open", {S("data.bin"), R(0)});
    Call("file_bin_write_byte", {R(r), R('q')});
    EXPECT_EQ(Real("file_bin_read_byte", {R(r)}), 'z');
    Call("file_bin_rewrite", {R(r)});
    EXPECT_EQ(Real("file_bin_size", {R(r)}), 0);
    Call("file_bin_write_byte", {R(r), R('1')});
    Call("file_bin_write_byte", {R(r), R('2')});
    Call("file_bin_close", {R(r)});
    EXPECT_EQ(Get(save / "data.bin"), "12");
    EXPECT_EQ(Real("file_bin_open", {S("nothing.bin"), R(0)}), -1);
}

TEST_F(FileTables, OldStyleFileGoesThroughTheSandbox) {
    Call("file_open_write", {S("old\\f.txt")});
    Call("file_write_string", {S("one\ntwo")});
    Call("file_writeln", {});
    Call("file_write_real", {R(2.5)});
    Call("file_writeln", {});
    Call("file_close", {});
    EXPECT_EQ(Get(save / "old" / "f.txt"), "one\r\ntwo\r\n    2.5000\r\n");

    Call("file_open_read", {S("old/f.txt")});
    EXPECT_EQ(Text("file_read_string", {}), "one");
    EXPECT_EQ(Text("file_readln", {}), "two\n");
    EXPECT_EQ(Real("file_read_real", {}), 2.5);
    EXPECT_EQ(Text("file_read_string", {}), "");  // the rest of the number's line
    EXPECT_EQ(Real("file_eof", {}), 0);
    EXPECT_EQ(Text("file_read_string", {}), "");
    EXPECT_EQ(Real("file_eof", {}), 1);
    Call("file_close", {});

    // Names that leave the roots open nothing.
    Put(top / "outside.txt", "secret");
    Reports().clear();
    Call("file_open_read", {S("../outside.txt")});
    EXPECT_TRUE(IsUndefined("file_read_string", {}));
    Call("file_open_append", {S("../outside.txt")});
    EXPECT_EQ(Reports(), (std::vector<std::string>{"File not opened for reading.",
                                                   "Error opening file for appending."}));
    EXPECT_EQ(Get(top / "outside.txt"), "secret");
}

TEST(FileHandle, MemoryReadsStopAtTheEnd) {
    FileHandle* h = FileHandle_OpenMemory("  3.25e1x7", 10);
    double value = 0;
    EXPECT_EQ(FileHandle_ReadReal(h, &value), 6);
    EXPECT_EQ(value, 32.5);
    EXPECT_EQ(FileHandle_ReadReal(h, &value), 0);  // 'x' is no number
    EXPECT_EQ(FileHandle_ReadChar(h), 'x');
    // The last digit is the last byte: the number ends at the contents' end.
    EXPECT_EQ(FileHandle_ReadReal(h, &value), 1);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(FileHandle_ReadChar(h), 0xFF);
    EXPECT_EQ(FileHandle_Tell(h), 11);
    EXPECT_EQ(FileHandle_Seek(h, 4, 7), 11);  // unknown origin: no move
    EXPECT_EQ(FileHandle_Seek(h, -3, 2), 7);
    EXPECT_EQ(FileHandle_Seek(h, -30, 1), 0);
    FileHandle_Close(h);
}

}  // namespace
