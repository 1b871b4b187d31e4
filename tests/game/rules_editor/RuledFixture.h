// The rules editor's fixture: the map editor's match (ruleset "test", one editor_ui) with obj_ruled
// made again as the map loader makes it (hidden, on the ruleset named), files of the ruleset in the
// game folder or the save area, and tabs set up as the double press leaves them.
//
//   StartRuled();                                       // the match, editor_ui, a fresh obj_ruled
//   WriteRuleset("unit/Tank.txt", "Tank\r\n1 2 ");      // shipped in the game folder
//   WriteSaved("unit/Jeep.txt", "Jeep\r\n3 ");          // written earlier by the editor
//   AddName(ruled::kUnit, "Tank");
//   int column = AddTab(ruled::kUnit, "Tank");          // a tab, its column of entry
//   RulesEvent(5);                                      // Save & Compile
//   EXPECT_EQ(Saved("compiled/prod_default.txt"), "...");
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "game/editor/EditorFixture.h"
#include "rules_editor/Ruled.h"
#include "rules_editor/files/Files.h"

namespace ruled_test {

inline const std::string kRuleset = "test";

class RuledTest : public editor_test::EditorTest {
protected:
    // The map editor's match on ruleset "test", and a fresh rules editor on it.
    void StartRuled() {
        StartEditor();
        NewEditor(kRuleset);
    }
    // Every rules editor destroyed, then a new one: ruleset_name and visible 0 set right after its
    // Create, as the map loader does.
    void NewEditor(const std::string& ruleset) {
        DestroyAll(wq::obj::obj_ruled);
        rules = Make(wq::obj::obj_ruled);
        ASSERT_NE(rules, nullptr);
        Var(rules, wq::iv::ruleset_name) = ruleset.c_str();
        wq::Slot(rules, wq::bv::visible) = 0;
    }
    // User event n of the rules editor.
    void RulesEvent(int n) { ControllerTest::Perform(rules, EVENT_OTHER, 10 + n); }

    // A file of ruleset `ruleset` in the game folder (shipped), as written.
    void WriteRuleset(const std::string& relative, const std::string& text,
                      const std::string& ruleset = kRuleset) {
        WriteFile("user/ruled/" + ruleset + "/" + relative, text);
    }
    // A file of the ruleset in the save area (written by the game earlier).
    void WriteSaved(const std::string& relative, const std::string& text,
                    const std::string& ruleset = kRuleset) {
        const std::filesystem::path path = SavePath("user/ruled/" + ruleset + "/" + relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file of the ruleset in the save area, "" when it does not exist.
    std::string Saved(const std::string& relative, const std::string& ruleset = kRuleset) const {
        std::ifstream in(SavePath("user/ruled/" + ruleset + "/" + relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool SavedExists(const std::string& relative, const std::string& ruleset = kRuleset) const {
        return std::filesystem::exists(SavePath("user/ruled/" + ruleset + "/" + relative));
    }
    // The kind list's names.
    std::vector<std::string> Names(int32_t kind) const {
        return Texts(Var(rules, ruled::kKinds[kind].list).Get());
    }
    void AddName(int32_t kind, const std::string& name) {
        Call(wq::fn::ds_list_add, {Var(rules, ruled::kKinds[kind].list).Get(), name.c_str()});
    }
    // A tab appended as opening leaves it (current and opened name, kind, list position), with
    // the fields given from row 1 on and the rest 0; answers its column of entry.
    int32_t AddTab(int32_t kind, const std::string& name, const std::vector<wq::Value>& fields = {},
                   const std::string& opened = "") {
        Call(wq::fn::ds_list_add, {Var(rules, wq::iv::tab_list).Get(), name.c_str()});
        Call(wq::fn::ds_list_add,
             {Var(rules, wq::iv::tab_list_static).Get(), (opened.empty() ? name : opened).c_str()});
        Call(wq::fn::ds_list_add, {Var(rules, wq::iv::tab_type).Get(), kind});
        Call(wq::fn::ds_list_add, {Var(rules, wq::iv::tab_list_asso).Get(), 0});
        const int32_t column = static_cast<int32_t>(Texts(Var(rules, wq::iv::tab_list).Get()).size());
        wq::Cell entry = Var(rules, wq::iv::entry);
        entry.Set(0, column, name.c_str());
        for (int32_t r = 1; r < ruled::kArrayLength; ++r)
            entry.Set(r, column, r <= static_cast<int32_t>(fields.size()) ? fields[r - 1] : wq::Value(0));
        return column;
    }
    // Fields 1 to 255 of a column of entry, as numbers.
    std::vector<double> Column(int32_t column) const {
        std::vector<double> values;
        const wq::Value entry = Var(rules, wq::iv::entry).Get();
        for (int32_t r = 1; r < ruled::kArrayLength; ++r)
            values.push_back(entry.At(r, column).Real());
        return values;
    }
    std::string EntryText(int32_t row, int32_t column) const {
        return files::TextOf(Var(rules, wq::iv::entry).Get().At(row, column));
    }
    // "%g " of each value, joined.
    static std::string Line(const std::vector<double>& values) {
        std::string text;
        for (double v : values)
            text += files::NumberText(v);
        return text;
    }
    // Count values: the given ones then zeros.
    static std::vector<double> Fields(std::vector<double> values, size_t count = 255) {
        values.resize(count, 0);
        return values;
    }
    bool Logged(const std::string& part) const { return trace.Has(part) || message.Has(part); }

    CInstance* rules = nullptr;
};

}  // namespace ruled_test
