// The value cells across the six forms: one table of cells as each form draws them, the string and
// script copies of the shared widget set side by side, and every form's marker per code against a
// reviewed table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/rules_editor/forms/FormFixture.h"
#include "rules_editor/forms/Forms_Dispatch.h"

using namespace wq;

namespace rules_test {
namespace {

constexpr const char* kBox = "rect 936 138 1200 166 fill c16777215";

std::string Marker(const char* sprite, int frame = 0) {
    return std::string("sprite ") + sprite + " " + std::to_string(frame) + " 920 152 c16777215";
}
std::string Word(const std::string& text) {
    return "text 1068 152 \"" + text + "\" c0 h1 v1";
}

class FormCellsTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        Names(iv::l_units, {"Tank", "Jeep"});
        Names(iv::l_weapons, {"Cannon"});
        Names(iv::l_warheads, {"Blurb"});
        Names(iv::l_particles, {"Reds"});
        Names(iv::l_projectiles, {"Patrol"});
    }
    static const forms::FormSpec& Form(int32_t kind) {
        const forms::FormSpec* data = forms::FormFor(kind).data;
        EXPECT_NE(data, nullptr) << kind;
        return data ? *data : forms::kSidebarForm;
    }
    // What the form of `kind` draws for one row of `code` holding `value`, after the row's label,
    // without the trace lines.
    Dump Cell(int32_t kind, double code, const Value& value) {
        const forms::FormSpec& form = Form(kind);
        FillList(form.labels, {"row"});
        FillList(form.types, {code});
        SetEntry(0, value);
        DrawSidebar(form);
        Dump out;
        for (std::string line : FormDump()) {
            line = line.substr(0, line.rfind(" @"));
            if (line.rfind("text 656 ", 0) != 0) out.push_back(line);
        }
        return out;
    }
};

struct CellCase {
    int32_t kind;
    double code;
    Value value;
    Dump cell;
};

TEST_F(FormCellsTest, CellsAsEachFormDrawsThem) {
    using namespace forms;
    const std::vector<CellCase> cases = {
        // The sidebar's category: "Category Unset" for 0, four categories from 1, none past 4; its
        // marker is spr_int_mod.
        {kSidebar, 4, 0, {kBox, Marker("spr_int_mod"), Word("Category Unset")}},
        {kSidebar, 4, 4, {kBox, Marker("spr_int_mod"), Word("Vehicle/Navi")}},
        {kSidebar, 4, 5, {kBox, Marker("spr_int_mod")}},
        {kString, 4, 4, {kBox, Marker("spr_reference")}},
        {kScript, 4, 0, {kBox, Marker("spr_reference"), Word("Main Structure")}},
        // A reference within the epsilon of 0 names nothing, in every form.
        {kSidebar, 2, 5e-11, {kBox, Marker("spr_drag")}},
        {kUnit, 2, 5e-11, {kBox, Marker("spr_reference")}},
        {kWeapon, 9, 5e-11, {kBox, Marker("spr_reference")}},
        {kString, 10, 5e-11, {kBox, Marker("spr_reference")}},
        {kScript, 19, 5e-11, {kBox, Marker("spr_reference")}},
        {kFaction, 13, 5e-11, {kBox, Marker("spr_reference")}},
        {kString, 2, 2.9, {kBox, Marker("spr_reference"), Word("Jeep")}},
        // A voice of -1: the box and the marker only.
        {kSidebar, 14, -1, {kBox, Marker("spr_reference")}},
        {kUnit, 14, -1, {kBox, Marker("spr_reference")}},
        {kWeapon, 14, -1, {kBox, Marker("spr_reference")}},
        {kString, 14, -1, {kBox, Marker("spr_reference")}},
        {kScript, 14, -1, {kBox, Marker("spr_reference")}},
        {kFaction, 14, -1, {kBox, Marker("spr_reference")}},
        {kScript, 14, 5e-11, {kBox, Marker("spr_reference"), Word("Sound: Unset")}},
        // A flag shows its value as the marker's frame.
        {kScript, 1, 1, {kBox, Marker("spr_binary", 1), Word("True")}},
        {kString, 1, 0.99, {kBox, Marker("spr_binary", 0), Word("False")}},
        {kScript, 1, 2, {kBox, Marker("spr_binary", 2)}},
        // The sidebar's number and name carry spr_reference, its armour spr_int_mod.
        {kSidebar, 0, 7, {kBox, Marker("spr_reference"), Word("7")}},
        {kSidebar, 5, "Gate", {kBox, Marker("spr_reference"), Word("Gate")}},
        {kSidebar, 6, 4, {kBox, Marker("spr_int_mod"), Word("Concrete")}},
        {kString, 5, "Gate", {kBox, Word("Gate")}},
        {kScript, 0, -0.004, {kBox, Marker("spr_int_mod"), Word("-0.00")}},
        {kString, 8, 2.5, {kBox, Marker("spr_int_mod"), Word("2.50")}},
        {kScript, 17, 25, {kBox, Marker("spr_reference"), Word("Art: 25")}},
        {kString, 15, "", {kBox, Marker("spr_reference"), Word("Art: Unset")}},
        {kScript, 16, "7", {kBox, Marker("spr_reference"), Word("Art: 7")}},
        {kScript, 1, Value(), {kBox, Marker("spr_binary", 0), Word("False")}},
        // Codes a form does not carry draw nothing after the label.
        {kString, 24, 1, {}},
        {kScript, 48, "text", {}},
        {kString, 23, 1, {}},
    };
    for (const CellCase& c : cases)
        EXPECT_EQ(Cell(c.kind, c.code, c.value), c.cell)
            << "kind " << c.kind << " code " << c.code << " value " << c.value.Real();
}

// The string and script forms carry the same copy of the shared widget set: every value cell
// draws alike in both. Only their section rows differ: the string copy's heading stands 8 lower
// and its rule starts at 664.
TEST_F(FormCellsTest, StringAndScriptFormsDrawTheSharedCellsAlike) {
    const Value values[] = {0, 1, 2.7, 2.9, -0.5, 0.001, -1, 5e-11, "3", 30};
    for (int32_t code = 0; code <= 22; ++code) {
        if (code == 20 || code == 21) continue;
        for (const Value& v : values) {
            const Dump script = Cell(forms::kScript, code, v);
            EXPECT_FALSE(script.empty()) << code;
            EXPECT_EQ(Cell(forms::kString, code, v), script) << "code " << code << " value " << v.Real();
        }
    }
    // A fractional code takes the cell of its whole part.
    EXPECT_EQ(Cell(forms::kString, 2.7, 1), Cell(forms::kString, 2, 1));
    EXPECT_EQ(Cell(forms::kString, 20, 0),
              (Dump{"rect 648 136 904 168 fill c0", "text 680 168 \"row\" c16777215 h0 v1"}));
    EXPECT_EQ(Cell(forms::kScript, 20, 0),
              (Dump{"rect 648 136 904 168 fill c0", "text 680 160 \"row\" c16777215 h0 v1"}));
    EXPECT_EQ(Cell(forms::kString, 21, 0),
              (Dump{"rect 648 136 904 168 fill c0", "line 664 152 1200 152 c16777215"}));
    EXPECT_EQ(Cell(forms::kScript, 21, 0),
              (Dump{"rect 648 136 904 168 fill c0", "line 648 152 1200 152 c16777215"}));
}

// Every form's marker per code, as a row holding 0 draws it: the sprite beside the box, "-" for a
// cell without one, "x" for a code the form's switch does not carry. Columns: sidebar, unit,
// weapon, string, script, faction.
TEST_F(FormCellsTest, EveryFormsMarkersEqualTheReviewedTable) {
    std::set<int32_t> codes;
    for (int32_t kind = 0; kind < forms::kKindCount; ++kind)
        for (const forms::CaseSpec& c : Form(kind).cases)
            codes.insert(c.code);
    Dump dump;
    for (const int32_t code : codes) {
        std::string line = std::to_string(code) + ":";
        for (int32_t kind = 0; kind < forms::kKindCount; ++kind) {
            if (!forms::FindCase(Form(kind), code)) {
                line += " x";
                continue;
            }
            std::string marker;
            for (const std::string& l : Cell(kind, code, 0))
                if (l.rfind("sprite ", 0) == 0)
                    marker += (marker.empty() ? "" : "+") + l.substr(7, l.find(' ', 7) - 7);
            line += " " + (marker.empty() ? std::string("-") : marker);
        }
        dump.push_back(line);
    }
    const Dump reviewed = {
        "0: spr_reference spr_int_mod spr_int_mod spr_int_mod spr_int_mod spr_int_mod",
        "1: spr_binary spr_binary spr_binary spr_binary spr_binary spr_binary",
        "2: spr_drag spr_reference spr_reference spr_reference spr_reference spr_reference",
        "3: spr_reference spr_reference spr_reference spr_reference spr_reference spr_reference",
        "4: spr_int_mod spr_reference spr_reference spr_reference spr_reference spr_reference",
        "5: spr_reference - - - - -",
        "6: spr_int_mod spr_reference spr_reference spr_reference spr_reference spr_reference",
        "7: spr_reference spr_reference spr_reference spr_reference spr_reference spr_reference",
        "8: spr_int_mod spr_int_mod spr_int_mod spr_int_mod spr_int_mod spr_int_mod",
        "9: spr_reference spr_reference spr_reference spr_reference spr_reference spr_reference",
        "10: spr_reference spr_reference spr_reference spr_reference spr_reference spr_reference",
        "11: spr_reference spr_reference spr_reference spr_reference spr_reference spr_reference",
        "12: spr_reference spr_reference spr_reference spr_reference spr_reference spr_reference",
        "13: spr_reference spr_reference spr_reference spr_reference spr_reference spr_reference",
        "14: spr_reference spr_reference spr_reference spr_reference spr_reference spr_reference",
        "15: spr_reference spr_reference spr_reference spr_reference spr_reference spr_reference",
        "16: spr_reference spr_reference spr_reference spr_reference spr_reference spr_reference",
        "17: spr_reference spr_reference spr_reference spr_reference spr_reference spr_reference",
        "18: spr_reference spr_reference spr_reference spr_reference spr_reference spr_reference",
        "19: spr_reference spr_reference spr_reference spr_reference spr_reference spr_reference",
        "20: - - - - - -",
        "21: - - - - - -",
        "22: - - - - - -",
        // Each form's own codes: the code sets are the ones each form's switch is given.
        "23: x x spr_reference x x x",
        "24: x x x x spr_int_mod x",
        "25: x x x x x spr_reference",
        "26: x x x x x spr_reference",
        "27: x x x x x spr_reference",
        "28: x spr_reference x x x x",
        "29: x x spr_reference x x x",
        "30: x x spr_reference x x x",
        "31: x x spr_reference x x x",
        "32: x x spr_reference x x x",
        "40: x spr_reference x x x x",
        "41: x spr_reference x x x x",
        "43: spr_drag x x x x x",
        "44: spr_int_mod x x x x x",
        "45: spr_int_mod x x x x x",
        "46: spr_int_mod x x x x x",
        "47: x x spr_reference x x x",
        "48: x x x spr_reference x x",
        "50: x x spr_reference x x x",
        "51: x x spr_reference x x x",
        "52: x spr_reference x x x x",
    };
    std::string shown;  // the whole dump, for a table to review after a deliberate change
    for (const std::string& line : dump)
        shown += "\n" + line;
    EXPECT_EQ(dump, reviewed) << shown;
}

}  // namespace
}  // namespace rules_test
