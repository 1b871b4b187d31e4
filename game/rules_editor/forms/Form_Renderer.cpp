// The form row loop and its widgets. Each widget is one statement template: its statements run
// at fixed offsets from the case's first line (the tables below), so one routine serves every
// form's copy of it.
#include "rules_editor/forms/Form_Renderer.h"

#include <string>

#include "resources/Resources.h"

using namespace wq;

namespace forms {

namespace {

constexpr int32_t kWhite = 16777215, kBlack = 0;
constexpr int32_t kAlignLeft = 0, kAlignCentre = 1, kAlignTop = 0, kAlignMiddle = 1;
constexpr int32_t kVisibleRows = 27;

// Statement offsets of each template, from the case's first line.
struct ValueHead {
    int32_t colour = 0, box = 2, marker = 4;
};
struct FlagLines {
    int32_t tabTest = 6, choice = 9, trueText = 14, trueBreak = 16, falseText = 20, falseBreak = 22, end = 28;
};
struct RefLines {
    int32_t test = 6, text = 9, end = 13;
};
struct CaptionLines {
    int32_t test = 6, unset = 7, secondTest = 9, value = 10, end = 12;
};
struct ChoiceLines {
    int32_t read = 6, first = 11, breakAfter = 2, perName = 6;
};
struct TextLines {  // Number and Name
    int32_t tabTest = 6, text = 7, end = 9;
};
// A text case without a marker statement: its tab test takes the marker's place.
constexpr TextLines BareTextLines() {
    return {.tabTest = 4, .text = 5, .end = 7};
}
struct HeadingLines {
    int32_t black = 0, band = 2, white = 4, left = 6, title = 8, centre = 10, end = 12;
};
struct CellLines {  // Rule and Spacer
    int32_t black = 0, cell = 2, white = 4, line = 6, ruleEnd = 8, spacerEnd = 6;
};
struct MultiLineLines {
    int32_t colour = 0, top = 2, emptyTest = 4, emptySet = 5, fullTest = 7, height = 8, clampTest = 10,
            clampSet = 11, box = 13, marker = 15, tabTest = 17, glow = 18, middle = 20, end = 22;
};

// The offset a case's layout gives a statement, or the template's.
int32_t At(int32_t templ, int32_t layout) {
    return layout != 0 ? layout : templ;
}

// One row of a form: where it stands and what it shows. Every coordinate is computed afresh, in
// value arithmetic, from the view and the scroll position as they are when the statement runs.
class RowPlace {
public:
    RowPlace(Scope& s, const FormSpec& form, const Value& index) : s_(s), form_(form), index_(index) {}

    Value X(int c) const { return Value(s_.Self(bv::view_xview, 0)) + c; }
    // ((view_yview + c) + i * 32) - rule_start_a * 32; a form that does not scroll leaves the last
    // term out.
    Value Y(int c) const {
        Value y = (Value(s_.Self(bv::view_yview, 0)) + c) + index_ * 32;
        if (!form_.scrolls) return y;
        return y - s_.Self(iv::rule_start_a).Get() * 32;
    }
    // The row's value, entry[trunc(i), trunc(active_tab_int)], with the runtime's reports for an
    // element outside the array.
    Value Read() const { return s_.Self(iv::entry).At(index_.Int(), s_.Self(iv::active_tab_int).Int()); }
    bool TabOpen() const { return Ne(s_.Self(iv::active_tab_int).Real(), -1.0); }
    Value Label() const { return s_.Call(fn::ds_list_find_value, {s_.Self(form_.labels), index_}); }

    void Colour(int32_t colour) const { s_.Call(fn::draw_set_colour, {colour}); }
    void Fill(const Value& x1, const Value& y1, const Value& x2, const Value& y2) const {
        s_.Call(fn::draw_rectangle, {x1, y1, x2, y2, 0});
    }
    void Sprite(int32_t sprite, int32_t frame, const Value& x, const Value& y) const {
        s_.Call(fn::draw_sprite, {sprite, frame, x, y});
    }
    void Glow(const Value& x, const Value& y, int32_t colour, const Value& text) const {
        s_.Script(wql_Script_draw_text_glow, {x, y, colour, text});
    }
    // The value text of the box, centred on it.
    void BoxText(const Value& text) const { Glow(X(1068), Y(152), kBlack, text); }

private:
    Scope& s_;
    const FormSpec& form_;
    const Value& index_;
};

// White, the value box and the marker left of it: frame 0, or for a flag the frame of its value
// (read before the flag's own test of the tab). A case without an icon statement ends at the box.
void DrawHead(Scope& s, const RowPlace& r, const CaseSpec& c) {
    constexpr ValueHead h;
    s.Line(c.line + h.colour);
    r.Colour(kWhite);
    s.Line(c.line + At(h.box, c.layout.box));
    r.Fill(r.X(936), r.Y(138), r.X(1200), r.Y(166));
    if (c.bare) return;  // a copy without the marker statement
    s.Line(c.line + At(h.marker, c.layout.marker));
    if (c.marker != kNoMarker)
        r.Sprite(c.marker, c.widget == Widget::Flag ? r.Read().Int() : 0, r.X(920), r.Y(152));
}

void DrawText(Scope& s, const RowPlace& r, const CaseSpec& c) {
    const TextLines t = c.bare ? BareTextLines() : TextLines{};
    DrawHead(s, r, c);
    s.Line(c.line + At(t.tabTest, c.layout.test));
    if (!c.waitsForTab || r.TabOpen()) {
        s.Line(c.line + At(t.text, c.layout.text));
        r.BoxText(s.Call(fn::string, {r.Read()}));
    }
    s.Line(c.line + At(t.end, c.layout.end));
}

void DrawFlag(Scope& s, const RowPlace& r, const CaseSpec& c) {
    constexpr FlagLines t;
    DrawHead(s, r, c);
    s.Line(c.line + t.tabTest);
    if (r.TabOpen()) {
        s.Line(c.line + t.choice);
        switch (r.Read().Int()) {
            case 1:
                s.Line(c.line + t.trueText);
                r.BoxText("True");
                s.Line(c.line + t.trueBreak);
                break;
            case 0:
                s.Line(c.line + t.falseText);
                r.BoxText("False");
                s.Line(c.line + t.falseBreak);
                break;
            default:
                break;
        }
    }
    s.Line(c.line + t.end);
}

void DrawRef(Scope& s, const RowPlace& r, const CaseSpec& c) {
    constexpr RefLines t;
    DrawHead(s, r, c);
    s.Line(c.line + t.test);
    if (!Eq(r.Read().Real(), 0.0)) {
        s.Line(c.line + t.text);
        r.BoxText(s.Call(fn::ds_list_find_value, {s.Self(c.list), r.Read() - 1}));
    }
    s.Line(c.line + t.end);
}

// Two tests one after the other: within the epsilon of 0 the unset text, above it the value as
// stored (a text keeps its own digits); below -epsilon, or not a number, nothing.
void DrawCaption(Scope& s, const RowPlace& r, const CaseSpec& c) {
    constexpr CaptionLines t;
    const std::string word = c.caption ? c.caption : "";
    DrawHead(s, r, c);
    s.Line(c.line + t.test);
    if (Eq(r.Read().Real(), 0.0)) {
        s.Line(c.line + t.unset);
        r.BoxText((word + ": Unset").c_str());
    }
    s.Line(c.line + t.secondTest);
    if (Gt(r.Read().Real(), 0.0)) {
        s.Line(c.line + t.value);
        r.BoxText((word + ": ").c_str() + s.Call(fn::string, {r.Read()}));
    }
    s.Line(c.line + t.end);
}

void DrawChoice(Scope& s, const RowPlace& r, const CaseSpec& c) {
    constexpr ChoiceLines t;
    DrawHead(s, r, c);
    s.Line(c.line + At(t.read, c.layout.test));
    const int32_t n = r.Read().Int();
    if (n >= 0 && static_cast<size_t>(n) < c.names.size()) {
        const int32_t slot = c.descending ? static_cast<int32_t>(c.names.size()) - 1 - n : n;
        const int32_t at = c.line + At(t.first, c.layout.text) + t.perName * slot;
        s.Line(at);
        r.BoxText(c.names[static_cast<size_t>(n)]);
        s.Line(at + t.breakAfter);
    }
    s.Line(CaseEnd(c));
}

// The label cell blacked out (covering the label the loop drew), then white again.
void DrawCell(Scope& s, const RowPlace& r, const CaseSpec& c) {
    constexpr CellLines t;
    s.Line(c.line + t.black);
    r.Colour(kBlack);
    s.Line(c.line + t.cell);
    r.Fill(r.X(648), r.Y(136), r.X(904), r.Y(168));
    s.Line(c.line + t.white);
    r.Colour(kWhite);
}

void DrawHeading(Scope& s, const FormSpec& form, const RowPlace& r, const CaseSpec& c) {
    constexpr HeadingLines t;
    s.Line(c.line + t.black);
    r.Colour(kBlack);
    s.Line(c.line + t.band);
    r.Fill(r.X(648), r.Y(136), r.X(904), r.Y(168));
    s.Line(c.line + t.white);
    r.Colour(kWhite);
    s.Line(c.line + t.left);
    draw_set_halign_direct(kAlignLeft);
    s.Line(c.line + t.title);
    r.Glow(r.X(680), r.Y(152 + form.headingDy), kWhite, r.Label());
    s.Line(c.line + t.centre);
    draw_set_halign_direct(kAlignCentre);
    s.Line(c.line + t.end);
}

// The string form's text box: grown by as much as the text wrapped at 256 pixels is taller than 18,
// the text drawn from its top.
void DrawMultiLine(Scope& s, const RowPlace& r, const CaseSpec& c) {
    constexpr MultiLineLines t;
    s.Line(c.line + t.colour);
    r.Colour(kWhite);
    s.Line(c.line + t.top);
    s.Call(fn::draw_set_valign, {kAlignTop});
    // With no definition open (active_tab_int -1) there is no column to read: the text is empty.
    s.Line(c.line + t.emptyTest);
    const Value text = r.TabOpen() ? s.Call(fn::string, {r.Read()}) : Value("");
    const char* chars = text.Text();
    if (!chars || !*chars) {
        s.Line(c.line + t.emptySet);
        s.Self(iv::test_height) = 0;
    } else {  // the growth beyond the one-line box: the wrapped height less 18
        s.Line(c.line + t.fullTest);
        s.Line(c.line + t.height);
        s.Self(iv::test_height) = s.Call(fn::string_height_ext, {text, 16, 256}) - 18;
    }
    s.Line(c.line + t.clampTest);
    if (Lt(s.Self(iv::test_height).Real(), 0.0)) {
        s.Line(c.line + t.clampSet);
        s.Self(iv::test_height) = 0;
    }
    s.Line(c.line + t.box);
    r.Fill(r.X(936), r.Y(138), r.X(1200), r.Y(166) + s.Self(iv::test_height).Get());
    s.Line(c.line + t.marker);
    if (c.marker != kNoMarker) r.Sprite(c.marker, 0, r.X(920), r.Y(152));
    s.Line(c.line + t.tabTest);
    if (!c.waitsForTab || r.TabOpen()) {
        s.Line(c.line + t.glow);
        s.Script(wql_Script_draw_text_glow_ext, {r.X(1068), r.Y(144), 256, kBlack, text});
    }
    s.Line(c.line + t.middle);
    s.Call(fn::draw_set_valign, {kAlignMiddle});
    s.Line(c.line + t.end);
}

}  // namespace

const CaseSpec* FindCase(const FormSpec& form, int32_t code) {
    for (const CaseSpec& c : form.cases)
        if (c.code == code) return &c;
    return nullptr;
}

int32_t CaseEnd(const CaseSpec& c) {
    switch (c.widget) {
        case Widget::Flag:
            return c.line + FlagLines{}.end;
        case Widget::Ref:
            return c.line + RefLines{}.end;
        case Widget::Caption:
            return c.line + CaptionLines{}.end;
        case Widget::Choice: {
            constexpr ChoiceLines t;
            return c.line + At(t.first, c.layout.text) + t.perName * static_cast<int32_t>(c.names.size());
        }
        case Widget::Number:
        case Widget::Name:
            return c.line + At((c.bare ? BareTextLines() : TextLines{}).end, c.layout.end);
        case Widget::Heading:
            return c.line + HeadingLines{}.end;
        case Widget::Rule:
            return c.line + CellLines{}.ruleEnd;
        case Widget::Spacer:
            return c.line + CellLines{}.spacerEnd;
        case Widget::MultiLine:
            return c.line + MultiLineLines{}.end;
    }
    return c.line;
}

void DrawCase(Scope& s, const FormSpec& form, const CaseSpec& c, const Value& row) {
    const RowPlace r(s, form, row);
    switch (c.widget) {
        case Widget::Number:
        case Widget::Name:
            DrawText(s, r, c);
            break;
        case Widget::Flag:
            DrawFlag(s, r, c);
            break;
        case Widget::Ref:
            DrawRef(s, r, c);
            break;
        case Widget::Caption:
            DrawCaption(s, r, c);
            break;
        case Widget::Choice:
            DrawChoice(s, r, c);
            break;
        case Widget::Heading:
            DrawHeading(s, form, r, c);
            break;
        case Widget::Rule: {
            DrawCell(s, r, c);
            constexpr CellLines t;
            s.Line(c.line + t.line);
            s.Call(fn::draw_line, {r.X(form.ruleX), r.Y(152), r.X(1200), r.Y(152)});
            s.Line(c.line + t.ruleEnd);
            break;
        }
        case Widget::Spacer:
            DrawCell(s, r, c);
            s.Line(c.line + CellLines{}.spacerEnd);
            break;
        case Widget::MultiLine:
            DrawMultiLine(s, r, c);
            break;
    }
}

namespace {

// Whether the form's preamble runs: its label list is not empty (an outer loop tests 0 < its size).
bool PreambleRuns(Scope& s, const FormSpec& form) {
    if (!form.preamble.set) return false;
    if (form.preamble.outerLoop) return Lt(Value(0), s.Call(fn::ds_list_size, {s.Self(form.labels)}));
    return !s.Call(fn::ds_list_empty, {s.Self(form.labels)}).Truth();
}

}  // namespace

void DrawForm(Scope& s, const FormSpec& form, DrawLocals& locals) {
    const LoopLines& l = form.lines;
    s.Line(l.preamble);
    const bool preamble = PreambleRuns(s, form);
    if (form.preamble.outerLoop && !preamble) {  // the outer loop's body holds the rows
        locals.row = 0;
        return;
    }
    if (preamble) {
        s.Line(l.colour);
        s.Call(fn::draw_set_colour, {form.preamble.colour});
        s.Line(l.alpha);
        if (!form.preamble.byToggle) {
            s.Call(fn::draw_set_alpha, {form.preamble.alpha});
        } else {
            if (Eq(locals.toggle, 0.0)) s.Call(fn::draw_set_alpha, {form.preamble.alpha});
            s.Line(l.alphaOnToggle);
            if (Eq(locals.toggle, 1.0)) s.Call(fn::draw_set_alpha, {form.preamble.alphaOnToggle});
            s.Line(l.flip);
            locals.toggle = locals.toggle <= 0.5 ? 1 : 0;
        }
    }
    for (Value i = 0;; i++) {
        locals.row = i.Real();
        s.Line(l.loop);
        if (!Lt(i, s.Call(fn::ds_list_size, {s.Self(form.labels)}))) break;
        s.Line(l.window);
        if (form.scrolls) {
            const Value start = s.Self(iv::rule_start_a);
            if (Gt(i, start + (kVisibleRows - 1)) || Lt(i, start)) continue;
        } else if (Gt(i, Value(kVisibleRows - 1))) {
            continue;
        }
        const RowPlace r(s, form, i);
        s.Line(l.halign);
        draw_set_halign_direct(kAlignLeft);
        s.Line(l.label);
        r.Glow(r.X(656), r.Y(152), kWhite, r.Label());
        s.Line(l.alphaOne);
        DrawSetAlpha(1);
        s.Line(l.centre);
        draw_set_halign_direct(kAlignCentre);
        s.Line(l.dispatch);
        const CaseSpec* c = FindCase(form, s.Call(fn::ds_list_find_value, {s.Self(form.types), i}).Int());
        if (c) DrawCase(s, form, *c, i);
    }
    if (l.end != 0) s.Line(l.end);
    if (preamble && form.preamble.outerLoop) locals.row += 1;  // the outer loop's step; its test fails
}

}  // namespace forms
