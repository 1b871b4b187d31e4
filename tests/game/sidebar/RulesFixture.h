// The sidebar fixture with compiled ruleset files written by the test (sidebar, unit, string and
// weapon files of ruleset "test"), the stood-in match scripts recorded, and a few readers.
//
//   WriteSidebar({Entry("barracks", {{5, 3}, {6, 7}, {12, 1}})});  // record 1: builds kind 3
//   Unlock(7);                                                     // user event 0 for kind 7
//   EXPECT_EQ(Numbers(Of(obj::sidebar, iv::real_1)), (std::vector<double>{1}));
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/sidebar/SidebarFixture.h"

namespace match_test {

// One record of a compiled file: its name and the numbers of its value line by field (field 1, the
// record number, is the record's place 1, 2, 3 ... unless given); fields not given are 0.
struct FileRecord {
    std::string name;
    std::map<int, double> fields;
    std::string text;  // string records: the text after the record number
};
inline FileRecord Entry(std::string name, std::map<int, double> fields) {
    return FileRecord{std::move(name), std::move(fields), ""};
}
inline FileRecord Text(std::string name, std::string text) {
    return FileRecord{std::move(name), {}, std::move(text)};
}

class SidebarRules : public SidebarTest {
protected:
    void SetUp() override;

    // The compiled files of ruleset "test": the header and an empty line, then three lines per record
    // ("%g " numbers, CR LF line ends, as the rules editor writes them).
    void WriteSidebar(const std::vector<FileRecord>& records) {
        Write("sidebar_default", "[Sidebar Default]", records, 90);
    }
    void WriteUnits(const std::vector<FileRecord>& records) {
        Write("prod_default", "[Prod Default]", records, 40);
    }
    void WriteWeapons(const std::vector<FileRecord>& records) {
        Write("weapon_default", "[Weapon Default]", records, 8);
    }
    void WriteStrings(const std::vector<FileRecord>& records) {
        Write("string_default", "[String Default]", records, 0);
    }
    void Write(const std::string& stem, const std::string& header, const std::vector<FileRecord>& records,
               int fields);

    // User event 0 with receive_id `kind`.
    void Unlock(double kind);
    // The voice lines played (scr_vo_line's second argument), in order.
    std::vector<double> VoiceLines() const;
    // The calls of one stood-in script.
    std::vector<ScriptCall> CallsOf(int32_t script) const;
    static std::vector<double> List(wq::InstanceVar list) { return Numbers(Var(Bar(), list)); }
    static std::vector<std::string> TextList(wq::InstanceVar list) { return Texts(Var(Bar(), list)); }
    static void Fill(wq::InstanceVar list, std::initializer_list<double> values);
};

}  // namespace match_test
