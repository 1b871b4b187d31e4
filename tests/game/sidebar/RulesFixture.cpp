#include "game/sidebar/RulesFixture.h"

#include <cstdio>

using namespace wq;

namespace match_test {

void SidebarRules::SetUp() {
    SidebarTest::SetUp();
    Global(gv::iam) = 2;
    Global(gv::tickrate2) = 0;
    StandInScripts();
}

void SidebarRules::Write(const std::string& stem, const std::string& header,
                         const std::vector<FileRecord>& records, int fields) {
    std::string text = header + "\r\n\r\n";
    int place = 1;
    for (const FileRecord& r : records) {
        text += r.name + "\r\n";
        for (int k = 1; k <= std::max(fields, 1); ++k) {
            auto given = r.fields.find(k);
            const double v = given != r.fields.end() ? given->second : k == 1 ? place : 0;
            char number[64];
            std::snprintf(number, sizeof number, "%g ", v);
            text += number;
        }
        text += r.text + "\r\n\r\n";
        ++place;
    }
    WriteFile("user/ruled/test/compiled/" + stem + ".txt", text);
}

void SidebarRules::Unlock(double kind) {
    Set(iv::receive_id) = kind;
    UserEvent(0);
}

std::vector<ScriptCall> SidebarRules::CallsOf(int32_t script) const {
    std::vector<ScriptCall> out;
    for (const ScriptCall& c : scriptCalls)
        if (c.script == script) out.push_back(c);
    return out;
}

std::vector<double> SidebarRules::VoiceLines() const {
    std::vector<double> lines;
    for (const ScriptCall& c : CallsOf(scr::scr_vo_line))
        lines.push_back(c.args.size() > 1 ? c.args[1] : -1);
    return lines;
}

void SidebarRules::Fill(InstanceVar list, std::initializer_list<double> values) {
    Call(fn::ds_list_clear, {Var(Bar(), list)});
    for (double v : values)
        Append(list, v);
}

}  // namespace match_test
