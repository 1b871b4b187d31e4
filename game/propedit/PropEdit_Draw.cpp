// unit_ed_prop's draw event: the frame, the title of the kind, its form (unit, waypoint, trigger
// lists and options, light sliders, soundscape rows) and the Cancel and Accept buttons. It reads
// the panel and the edited object every frame and writes only its scratch i and j.
#include <algorithm>
#include <initializer_list>

#include "editor/draw/Draw_Frame.h"
#include "propedit/PropEdit_Panel.h"

using namespace wq;
using namespace propedit;
using editor::draw::kAlignCentre;
using editor::draw::kAlignLeft;
using editor::draw::kAlignMiddle;
using editor::draw::kAlignRight;
using editor::draw::kAlignTop;
using editor::draw::kBlack;
using editor::draw::kGrey;
using editor::draw::kWhite;
using editor::draw::SetAlign;
using editor::draw::SetAlpha;
using editor::draw::SetColour;
using editor::draw::SetHAlign;

namespace {

// ---- Drawing at offsets from view 0's corner ----

void Box(Scope& s, double x1, double y1, double x2, double y2, bool outline = false) {
    editor::draw::Rect(s, editor::draw::Vx(s) + x1, editor::draw::Vy(s) + y1, editor::draw::Vx(s) + x2,
                       editor::draw::Vy(s) + y2, outline);
}
void Text(Scope& s, double x, double y, const Value& text) {
    s.Call(fn::draw_text, {editor::draw::Vx(s) + x, editor::draw::Vy(s) + y, text});
}
void Glow(Scope& s, double x, double y, double colour, const Value& text) {
    editor::draw::Glow(s, editor::draw::Vx(s) + x, editor::draw::Vy(s) + y, colour, text);
}
void Sprite(Scope& s, int32_t sprite, const Value& frame, double x, double y) {
    s.Call(fn::draw_sprite, {sprite, frame.Int(), editor::draw::Vx(s) + x, editor::draw::Vy(s) + y});
}

// A number of the edited object truncated toward zero, or `none` when it is not 0 .. last.
int32_t Choice(const Value& v, int32_t last, int32_t none = -1) {
    const int32_t k = v.Int();
    return k >= 0 && k <= last ? k : none;
}

// ---- The position grid of the forms: "x", "y", "id" (and "c-id") ----

constexpr double kGridTop[] = {304, 328, 354, 378, 402};
constexpr double kGridText[] = {316, 340, 366, 390};
const char* const kGridLabels[] = {"x", "y", "id", "c-id"};

void PositionGrid(Scope& s, std::initializer_list<Value> values) {
    const int32_t rows = static_cast<int32_t>(values.size());
    for (int32_t r = 0; r < rows; ++r)
        Box(s, 272, kGridTop[r], 304, kGridTop[r + 1]);
    for (int32_t r = 0; r < rows; ++r)
        Box(s, 308, kGridTop[r], 376, kGridTop[r + 1]);
    SetColour(s, kBlack);
    for (int32_t r = 0; r < rows; ++r)
        Box(s, 272, kGridTop[r], 308, kGridTop[r + 1], true);
    for (int32_t r = 0; r < rows; ++r)
        Box(s, 308, kGridTop[r], 376, kGridTop[r + 1], true);
    for (int32_t r = 0; r < rows; ++r)
        Text(s, 288, kGridText[r], kGridLabels[r]);
    int32_t r = 0;
    for (const Value& v : values)
        Text(s, 342, kGridText[r++], v);
}

// Grid x, grid y and u_id of the edited object, then what follows.
Value GridX(Scope& s) {
    const Value child = Child(s);
    return s.Script(wql_Script_grid_iso_x, {Of(child, bv::x), Of(child, bv::y)});
}
Value GridY(Scope& s) {
    const Value child = Child(s);
    return s.Script(wql_Script_grid_iso_y, {Of(child, bv::x), Of(child, bv::y)});
}

// ---- Waypoint ----

void WaypointForm(Scope& s) {
    PositionGrid(s, {GridX(s), GridY(s), Of(Child(s), iv::u_id).Get()});
}

// ---- Unit ----

const char* const kStateNames[] = {"None",  "Non Responsive",   "Retaliative",
                                   "Guard", "Search & Destroy", "Search & Destroy Loop"};

void UnitForm(Scope& s) {
    const Value child = Child(s);
    PositionGrid(s, {GridX(s), GridY(s), Of(child, iv::u_id).Get(), s.Self(iv::c_id).Get()});
    SetColour(s, kWhite);
    SetHAlign(s, kAlignRight);
    Glow(s, 418, 316, kWhite, "Script");
    Box(s, 428, 304, 640, 328);
    SetHAlign(s, kAlignCentre);
    Glow(s, 536, 316, kBlack, s.Call(fn::string, {Of(child, iv::my_script)}));
    SetHAlign(s, kAlignRight);
    Glow(s, 418, 348, kWhite, "State");
    Box(s, 428, 336, 640, 360);
    SetHAlign(s, kAlignCentre);
    const int32_t state = Choice(Of(child, iv::spawn_state).Get(), 5);
    if (state >= 0) Glow(s, 536, 348, kBlack, kStateNames[state]);
}

// ---- Soundscape ----

const char* const kLoops[] = {"None",         "Light Wind",     "Heavy Wind",  "Ocean Waves",
                              "War Ambience", "Fire",           "Canyon Wind", "Drone",
                              "Space",        "Computer Drone", "Storm Loop"};
const char* const kFields[] = {"Sound File:", "Volume:", "Radius:", "Global:", "Disabled:"};

void FlagGlow(Scope& s, double y, const Value& flag) {
    const int32_t k = Choice(flag, 1);
    if (k >= 0) Glow(s, 576, y, kBlack, k == 1 ? "Enabled" : "Disabled");
}

void SoundscapeForm(Scope& s) {
    const Value child = Child(s);
    PositionGrid(s, {GridX(s), GridY(s), Of(child, iv::u_id).Get(), s.Self(iv::c_id).Get()});
    SetColour(s, kWhite);
    for (int32_t i = 0; i < 5; ++i)
        Box(s, 512, 304 + 32 * i, 640, 336 + 32 * i);
    SetColour(s, kBlack);
    for (int32_t i = 0; i < 5; ++i)
        Box(s, 512, 304 + 32 * i, 640, 336 + 32 * i, true);
    SetHAlign(s, kAlignRight);
    for (int32_t i = 0; i < 5; ++i)
        Glow(s, 508, 320 + 32 * i, kWhite, kFields[i]);
    SetHAlign(s, kAlignCentre);
    const int32_t loop = Choice(Of(child, iv::my_sound).Get(), 10);
    if (loop >= 0) Glow(s, 576, 320, kBlack, kLoops[loop]);
    Glow(s, 576, 352, kBlack, s.Call(fn::string, {Of(child, iv::my_volume)}));
    Glow(s, 576, 384, kBlack, s.Call(fn::string, {Of(child, iv::my_radius)}));
    FlagGlow(s, 416, Of(child, iv::my_global).Get());
    FlagGlow(s, 448, Of(child, iv::my_disabled).Get());
}

// ---- Trigger ----

// The box of one list and its parameter box (the action side has no outline of its own around
// its parameters, and its value field starts at the list's right edge).
void ListFrames(Scope& s, const Column& c) {
    const double dx = ColumnOffset(s, c);
    SetColour(s, kGrey);
    Box(s, 384 + dx, 304, 636 + dx, 329);
    SetColour(s, kWhite);
    Box(s, 384 + dx, 329, 636 + dx, 808);
    SetColour(s, kBlack);
    Box(s, 380 + dx, 304, 636 + dx, 329, true);
    Box(s, 380 + dx, 354, 636 + dx, 808, true);
    Box(s, 380 + dx, 329, 508 + dx, 354, true);
    Box(s, 508 + dx, 329, 636 + dx, 354, true);
    Text(s, 508 + dx, 316, c.action ? "Action" : "Event");
    Text(s, 444 + dx, 341, c.action ? "Add Action" : "Add Event");
    Text(s, 572 + dx, 341, c.action ? "Delete Action" : "Delete Event");
    SetColour(s, kWhite);
    Box(s, 652 + dx, 304, 908 + dx, 760);
    SetColour(s, kBlack);
    if (!c.action) {
        Box(s, 652, 304, 908, 808, true);
        Box(s, 652, 736, 908, 760, true);
    } else {
        Box(s, 636 + dx, 736, 908 + dx, 760, true);
    }
}

// The value field: the selected parameter's stored value, or the text being typed and its caret.
void ValueField(Scope& s, const Column& c) {
    const double dx = ColumnOffset(s, c);
    if (Is(s, c.subInput, 0)) {
        const double sel = s.Self(c.select).Real();
        const double element = s.Self(c.subSelect).Real() + c.firstParameter;
        // Within the trigger's table; past it nothing is read.
        if (Ge(sel, 0.0) && sel < kTableSize && Ge(element, 0.0) && element < kRowValues)
            Text(s, 780 + dx, 748, Of(Child(s), c.table, Value(element).Int(), Value(sel).Int()).Get());
    } else if (Is(s, c.subInput, 1)) {
        const Value typed = s.Self(bv::keyboard_string).Get();
        Text(s, 780 + dx, 748, typed);
        const double w = s.Call(fn::string_width, {typed}).Real();
        Box(s, 782 + dx + w / 2, 740, 784 + dx + w / 2, 756);
    }
}

// The number strip and up to 18 rows from the scroll offset; the selected row's text in white.
void Rows(Scope& s, const Column& c) {
    const double dx = ColumnOffset(s, c);
    const int32_t size = RowCount(s, c);
    const double start = s.Self(c.start).Real();
    const int32_t first = Value(start).Int();
    const int32_t n = std::min(kVisibleRows, size - first);
    if (n > 0) Box(s, 380 + dx, 360, 404 + dx, 360 + 24.0 * n);
    const double selected = s.Self(c.select).Real() - start;
    const Value child = Child(s);
    for (int32_t r = 0; r < n; ++r) {
        const int32_t k = first + r;
        s.Self(iv::i) = r;
        const RowType* type = c.TypeOf(TypeAt(s, c, k));
        Value text;
        if (type) {
            s.Self(iv::j) = type->name;
            if (c.action)
                text = type->name;
            else
                text = Value(Eq(Of(child, c.table, 0, k).Get(), 1) ? "If NOT " : "If ") + Value(type->name);
        }
        SetColour(s, Eq(static_cast<double>(r), selected) ? kWhite : kBlack);
        if (type) Text(s, 510 + dx, 372 + 24.0 * r, text);
        SetColour(s, kWhite);
        Text(s, 392 + dx, 372 + 24.0 * r, k);
    }
}

// The selected row's bar: condition rows from x 380, action rows from 384.
void RowBar(Scope& s, const Column& c) {
    const double dx = ColumnOffset(s, c);
    const double sel = s.Self(c.select).Real(), start = s.Self(c.start).Real();
    if (!Eq(sel, -1.0) && Ge(sel, start) && Le(sel, start + 17)) {
        const double r = sel - start;
        SetAlpha(s, 0.75);
        Box(s, (c.action ? 384 : 380) + dx, 360 + 24 * r, 636 + dx, 384 + 24 * r);
        SetAlpha(s, 1);
    }
    SetAlpha(s, 1);
    SetColour(s, kBlack);
}

// The parameter bar and the labels of the selected row.
void Labels(Scope& s, const Column& c) {
    const double dx = ColumnOffset(s, c);
    const double sub = s.Self(c.subSelect).Real();
    SetColour(s, kBlack);
    if (!Eq(sub, -1.0)) {
        SetAlpha(s, 0.75);
        Box(s, 652 + dx, 304 + 24 * sub, 908 + dx, 328 + 24 * sub);
        SetAlpha(s, 1);
    }
    const Value list = s.Self(c.labels).Get();
    const int32_t count = s.Call(fn::ds_list_size, {list}).Int();
    for (int32_t p = 0; p < count; ++p) {
        s.Self(iv::i) = p;
        s.Self(iv::j) = s.Call(fn::ds_list_find_value, {list, p});
        SetColour(s, Eq(static_cast<double>(p), sub) ? kWhite : kBlack);
        Text(s, 780 + dx, 316 + 24.0 * p, s.Self(iv::j).Get());
    }
}

void TriggerForm(Scope& s) {
    const Value child = Child(s);
    PositionGrid(s, {GridX(s), GridY(s), Of(child, iv::u_id).Get()});
    ListFrames(s, kConditions);
    SetColour(s, kBlack);
    ValueField(s, kConditions);
    // The NOT box of the selected condition: empty with none selected.
    const double sel = s.Self(iv::y_event_select).Real();
    if (Eq(sel, -1.0))
        Sprite(s, spr::spr_binary, 0, 668, 784);
    else if (Ge(sel, 0.0) && sel < kTableSize)
        Sprite(s, spr::spr_binary, Of(child, iv::table_x_event, 0, Value(sel).Int()).Get(), 668, 784);
    ListFrames(s, kActions);
    RowBar(s, kConditions);
    Rows(s, kConditions);
    Labels(s, kConditions);
    // The action side.
    SetColour(s, kBlack);
    RowBar(s, kActions);
    Rows(s, kActions);
    Labels(s, kActions);
    SetColour(s, kBlack);
    ValueField(s, kActions);
    // The trigger's options.
    SetColour(s, kWhite);
    SetHAlign(s, kAlignLeft);
    Sprite(s, spr::spr_binary, Of(child, iv::disabled).Get(), 756, 784);
    Text(s, 770, 784, "Start Disabled");
    Sprite(s, spr::spr_binary, Of(child, iv::fireonce).Get(), 1212, 784);
    Text(s, 1226, 784, "Fire Once");
    SetHAlign(s, kAlignCentre);
}

// ---- Light ----

const InstanceVar kSliders[] = {iv::rgb_red, iv::rgb_green, iv::rgb_blue, iv::dropoff, iv::multi};
constexpr double kSliderLeft[] = {420, 468, 516, 884, 932};
const char* const kSliderLabels[] = {"R", "G", "B", "D", "M"};

void LightForm(Scope& s) {
    PositionGrid(s, {s.Self(iv::xx).Get(), s.Self(iv::yy).Get(), s.Self(iv::u_id).Get()});
    SetColour(s, kWhite);
    for (double left : kSliderLeft)
        Box(s, left, 304, left + 16, 575);
    SetColour(s, kGrey);
    for (int32_t k = 0; k < 5; ++k) {
        const double v = s.Self(kSliders[k]).Real();
        Box(s, kSliderLeft[k], 559 - v, kSliderLeft[k] + 16, 575 - v);
    }
    SetColour(s, kWhite);
    SetAlign(s, kAlignCentre, kAlignMiddle);
    for (int32_t k = 0; k < 5; ++k)
        Text(s, kSliderLeft[k] + 8, 600, kSliderLabels[k]);
    for (int32_t k = 0; k < 5; ++k)
        Text(s, kSliderLeft[k] + 8, 632, s.Self(kSliders[k]).Get());
    const Value colour =
        s.Call(fn::make_colour_rgb, {s.Self(iv::rgb_red), s.Self(iv::rgb_green), s.Self(iv::rgb_blue)});
    s.Call(fn::draw_sprite_ext, {spr::spr_ed_light, 0, editor::draw::Vx(s) + 720, editor::draw::Vy(s) + 440,
                                 1, 1, 0, colour.Int(), 1});
}

// ---- The frame ----

struct Form {
    Kind kind;
    const char* title;  // null: none
    void (*draw)(Scope&);
};
constexpr Form kForms[] = {{kUnit, "Object Properties", UnitForm},
                           {kWaypoint, "Waypoint Properties", WaypointForm},
                           {kTrigger, "Trigger Properties", TriggerForm},
                           {kLight, nullptr, LightForm},
                           {kSoundscape, "Soundscape Properties", SoundscapeForm}};

}  // namespace

WQ_EVENT(wql_Object_unit_ed_prop_Draw_0) {
    s.Line(1);
    SetAlign(s, kAlignCentre, kAlignMiddle);
    SetColour(s, kBlack);
    Box(s, 256, 256, 1664, 824);
    SetColour(s, kWhite);
    Box(s, 256, 256, 1664, 824, true);
    s.Call(fn::draw_line, {editor::draw::Vx(s) + 256, editor::draw::Vy(s) + 288, editor::draw::Vx(s) + 1664,
                           editor::draw::Vy(s) + 288});
    s.Line(2);
    const double kind = s.Self(iv::win_type).Real();
    const Form* form = nullptr;
    for (const Form& f : kForms)
        if (Eq(kind, static_cast<double>(f.kind))) form = &f;
    if (form && form->title) Text(s, 960, 272, form->title);
    s.Line(3);
    if (form) form->draw(s);
    s.Line(4);
    SetColour(s, kWhite);
    if (form && form->kind == kTrigger) Text(s, 700, 784, "NOT");
    s.Line(5);
    Box(s, 1520, 776, 1648, 808);
    Box(s, 1392, 776, 1520, 808);
    SetColour(s, kBlack);
    Box(s, 1520, 776, 1648, 808, true);
    Box(s, 1392, 776, 1520, 808, true);
    Text(s, 1456, 792, "Cancel");
    Text(s, 1584, 792, "Accept");
    s.Line(6);
    SetAlign(s, kAlignLeft, kAlignTop);
}
