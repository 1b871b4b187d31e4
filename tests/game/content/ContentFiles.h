// The game's text content as the build writes it beside isofront, and a small reader of the
// compiled ruleset files: records of three lines, numbers read by position (position 1 is the id).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace content_test {

namespace fs = std::filesystem;

inline fs::path ContentDir() {
    return ISOFRONT_CONTENT_DIR;
}
inline fs::path RulesDir() {
    return ContentDir() / "user" / "ruled" / "tasty5";
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Splits at CR LF; a line end that is not CR LF fails the test. The text after the last CR LF is
// the last element (empty when the text ends with CR LF).
inline std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "a bare LF at byte " << i;
            lines.push_back(text.substr(start, i - 1 - start));
            start = i + 1;
        } else if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "a bare CR at byte " << i;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Every number of a line, read as the game's readers do (skip white space, strtod).
inline std::vector<double> Numbers(const std::string& line) {
    std::vector<double> out;
    const char* p = line.c_str();
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        char* end = nullptr;
        const double v = strtod(p, &end);
        if (end == p) {
            ADD_FAILURE() << "not a number at \"" << p << "\"";
            break;
        }
        out.push_back(v);
        p = end;
    }
    return out;
}

struct Record {
    std::string name;    // record line 1
    std::string values;  // record line 2, as written
};

// The records of a compiled file, after checking its header and its empty line.
inline std::vector<Record> CompiledRecords(const std::string& text, const std::string& header) {
    std::vector<std::string> lines = CrLfLines(text);
    std::vector<Record> records;
    EXPECT_GE(lines.size(), 3u);
    if (lines.size() < 3) return records;
    EXPECT_EQ(lines[0], header);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines.back(), "") << "the file ends with a line end";
    EXPECT_EQ((lines.size() - 3) % 3, 0u) << "three lines per record";
    for (size_t i = 2; i + 3 < lines.size() + 1 && i + 2 < lines.size(); i += 3) {
        records.push_back({lines[i], lines[i + 1]});
        EXPECT_EQ(lines[i + 2], "") << "record " << records.size() << " ends with an empty line";
    }
    return records;
}

// The number at a position of a record's line 2: position 1 is the id, position k + 1 field k.
inline double At(const Record& record, size_t position) {
    const std::vector<double> n = Numbers(record.values);
    EXPECT_GE(n.size(), position) << record.name;
    return position >= 1 && position <= n.size() ? n[position - 1] : -1;
}

inline const Record* Named(const std::vector<Record>& records, const std::string& name) {
    for (const Record& r : records)
        if (r.name == name) return &r;
    ADD_FAILURE() << "no record named " << name;
    return nullptr;
}

// The id of the record of that name (its position plus one), 0 when there is none.
inline double IdOf(const std::vector<Record>& records, const std::string& name) {
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].name == name) return static_cast<double>(i + 1);
    return 0;
}

}  // namespace content_test
