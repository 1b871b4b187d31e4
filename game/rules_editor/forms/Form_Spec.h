// The rules editor's definition forms as data. Every form is the same row loop over its own label
// and type lists, and every row is one of a few widgets chosen by the row's type code; a form is
// a FormSpec (its lists, what it sets before the loop, its case table) and the renderer
// (Form_Renderer.h) draws any of them.
//
// Each widget is one statement template whose statements sit at fixed offsets from the case's
// first line (WidgetLines below); the trace frame carries those lines, so an error report names the
// statement that failed. A case line that was not measured from the original event but worked out
// from the lengths of the cases around it is marked `derived`.
#pragma once

#include <cstdint>
#include <span>

#include "kit/Kit.h"

namespace forms {

// The value widgets and the structure rows.
enum class Widget : uint8_t {
    Number,     // the value as text, while a tab is open
    Flag,       // "True" / "False", the marker's frame is the value
    Ref,        // the name at position value - 1 of a definition list, nothing for 0
    Caption,    // "<word>: Unset" for 0, "<word>: <value>" above 0
    Choice,     // the name at position trunc(value) of a fixed table
    Name,       // the definition's name as text, while a tab is open
    Heading,    // black label cell, the label as a white title
    Rule,       // black label cell crossed by a white line
    Spacer,     // black label cell
    MultiLine,  // a box that grows with the wrapped text (string form)
};

inline constexpr int32_t kNoMarker = -1;

// One case of a form's type switch.
struct CaseSpec {
    int32_t code = 0;
    Widget widget = Widget::Number;
    int32_t marker = kNoMarker;            // sprite left of the box (frame 0; a flag's frame is its value)
    std::span<const char* const> names{};  // Choice: the name of each value from 0
    wq::InstanceVar list{};                // Ref: the definition names the value points into
    const char* caption = nullptr;         // Caption: the word before ": Unset" and ": <value>"
    bool waitsForTab = false;              // text drawn only while active_tab_int is not -1
    int32_t line = 0;                      // trace line of the case's first statement
    bool derived = false;                  // `line` worked out from the case lengths
    bool noIconLine = false;               // Number, Name: no icon statement, the rest 2 lines sooner
};

// Trace lines of the loop around the cases.
struct LoopLines {
    int32_t preamble = 0;  // the test that the label list is not empty
    int32_t colour = 0, alpha = 0;
    int32_t loop = 0;    // the loop's test against the list size
    int32_t window = 0;  // the tests against rule_start_a (the row's first line)
    int32_t halign = 0, label = 0, alphaOne = 0, centre = 0;
    int32_t dispatch = 0;  // the type switch
    bool derived = false;
};

// What the form sets once before its loop, while its label list is not empty.
struct Preamble {
    bool set = false;
    int32_t colour = 0;
    double alpha = 1;
};

struct FormSpec {
    int32_t kind = 0;  // 0 sidebar, 1 unit, 2 weapon, 3 string, 4 script, 5 faction
    wq::InstanceVar labels{}, types{};
    std::span<const CaseSpec> cases{};
    Preamble preamble{};
    int32_t ruleX = 648;    // left end of a rule row's line
    int32_t headingDy = 8;  // a heading's title below the row's centre line
    bool scrolls = true;    // false: rows 0 to 26 at fixed places, rule_start_a not read
    LoopLines lines{};
};

// The line on which a case ends: its first line plus its widget's length (a Choice adds six lines
// per name).
int32_t CaseEnd(const CaseSpec& c);

// The forms.
extern const FormSpec kSidebarForm;

// The case of a code, or null when the form has none (the row shows its label only).
const CaseSpec* FindCase(const FormSpec& form, int32_t code);

}  // namespace forms
