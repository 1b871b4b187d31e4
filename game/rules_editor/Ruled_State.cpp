// obj_ruled (object 65): its set-up (Create), tear-down (Destroy) and first load (Alarm 0). The
// instance's variables hold the whole editor; every list made here is freed by Destroy, once.
#include <initializer_list>
#include <iterator>

#include "rules_editor/Ruled.h"

using namespace wq;

namespace {

struct FirstValue {
    InstanceVar var;
    double number;
};

// The value-name lists in the order they are built, with their fixed contents: sprite and sound
// indices of the game data, or texts.
enum class Fill : uint8_t { Numbers, Texts };
struct NameList {
    InstanceVar list;
    Fill fill;
    std::initializer_list<double> numbers;
    std::initializer_list<const char*> texts;
};

// Sounds: 31 affirmative_1, 32 of_course_1, 33 agreed_1, 34 im_prepared_1, 35 sure_1, 36 yes_1.
const NameList kNameLists[] = {
    {iv::list_icon, Fill::Numbers, {spr::sm_blank, spr::sm_infantry1, spr::sm_infantry2, spr::sm_tank1}, {}},
    {iv::list_category, Fill::Texts, {}, {"Structure", "Defence", "Infantry", "Vehicle"}},
    {iv::list_armour, Fill::Texts, {}, {"None", "Wood", "Flak", "Steel", "Concrete"}},
    {iv::list_locomotive, Fill::Texts, {}, {"Ground", "Water", "Ground + Water", "Unbound"}},
    {iv::list_aura,
     Fill::Texts,
     {},
     {"None", "Healing", "Structure Repairing", "Vehicle Repairing", "Stealth", "Weapon Damage",
      "Armour Bonus"}},
    {iv::list_sound_folder, Fill::Texts, {}, {"Select", "Create", "Move", "Attack", "Death", "Ambient"}},
    {iv::list_sound_select, Fill::Numbers, {31, 34, 36}, {}},
    {iv::list_sound_create, Fill::Numbers, {}, {}},
    {iv::list_sound_move, Fill::Numbers, {33, 35, 32}, {}},
    {iv::list_sound_attack, Fill::Numbers, {}, {}},
    {iv::list_sound_death, Fill::Numbers, {}, {}},
    {iv::list_sound_ambient, Fill::Numbers, {}, {}},
    {iv::list_unit_art_folder, Fill::Texts, {}, {"Structure", "Infantry", "Vehicle"}},
    {iv::list_unit_art_structure, Fill::Numbers, {}, {}},
    {iv::list_unit_art_infantry, Fill::Numbers, {}, {}},
    {iv::list_unit_art_vehicle, Fill::Numbers, {}, {}},
    {iv::list_projectile_art, Fill::Numbers, {}, {}},
    {iv::list_particle_art, Fill::Numbers, {}, {}},
};

constexpr InstanceVar kTabLists[] = {iv::tab_list, iv::tab_type, iv::tab_list_static, iv::tab_list_asso};

void NewList(Scope& s, InstanceVar var) {
    s.Self(var) = s.Call(fn::ds_list_create);
}

void FreeList(Scope& s, InstanceVar var) {
    s.Call(fn::ds_list_destroy, {s.Self(var)});
}

// The field tables in the order they are made and freed: per kind, codes, labels, help.
template <typename F>
void ForEachFieldTable(F f) {
    for (const ruled::Kind& kind : ruled::kKinds)
        for (InstanceVar var : {kind.types, kind.labels, kind.helps})
            f(var);
}

}  // namespace

namespace ruled {

const Kind* KindAt(double kind) {
    // A kind read from a variable is taken as a whole number, under the game's tolerance.
    for (int32_t k = 0; k < kKindCount; ++k)
        if (Eq(Value(kind), k)) return &kKinds[k];
    return nullptr;
}

}  // namespace ruled

WQ_EVENT(wql_Object_obj_ruled_Create_0) {
    s.Line(1);
    for (const FirstValue& v :
         {FirstValue{iv::s_width, 0}, FirstValue{iv::file, 0}, FirstValue{iv::file_compile, 0},
          FirstValue{iv::arraylength, ruled::kArrayLength}, FirstValue{iv::panel_type, -1},
          FirstValue{iv::select_panel, -1}, FirstValue{iv::select_panel_prev, -1},
          FirstValue{iv::input_val_string_custom, 0}})
        s.Self(v.var) = v.number;

    s.Line(10);
    NewList(s, iv::panel_list);
    s.Self(iv::hold_uid) = -1;
    s.Self(iv::hold_string) = "";
    for (const FirstValue& v :
         {FirstValue{iv::hold_type, -1}, FirstValue{iv::hold_x, 0}, FirstValue{iv::hold_y, 0}})
        s.Self(v.var) = v.number;
    s.Self(iv::ruleset_name) = "tasty5";
    for (const FirstValue& v :
         {FirstValue{iv::side_select_index_save, -1}, FirstValue{iv::side_select_index_time, -1},
          FirstValue{iv::sub_select, 0}, FirstValue{iv::input_val, 0}, FirstValue{iv::input_val_string, 0},
          FirstValue{iv::input_pos, 0}, FirstValue{iv::rule_start_a, 0}, FirstValue{iv::active_tab, -1},
          FirstValue{iv::active_tab_type, -1}, FirstValue{iv::active_tab_int, -1}})
        s.Self(v.var) = v.number;

    s.Line(30);
    for (InstanceVar list : kTabLists)
        NewList(s, list);

    s.Line(35);
    s.Self(iv::main_lock) = 0;
    s.Self(iv::side_select_index) = -1;
    s.Self(iv::side_select_index_r) = -1;
    s.Self(iv::side_select_string) = "";
    s.Self(iv::side_select_string_r) = "";
    s.Self(iv::sub_menu_x) = 0;
    s.Self(iv::sub_menu_y) = 0;
    s.Self(iv::sub_menu_on) = 0;
    NewList(s, iv::sub_menu);
    s.Self(iv::y_sort_start) = 0;

    s.Line(47);
    ForEachFieldTable([&](InstanceVar var) { NewList(s, var); });

    // The value grid: the names empty, every field 0.
    s.Line(70);
    Cell entry = s.Self(iv::entry);
    for (int32_t c = 0; c < ruled::kArrayLength; ++c)
        entry.Set(0, c, "");
    for (int32_t r = 1; r < ruled::kArrayLength; ++r)
        for (int32_t c = 0; c < ruled::kArrayLength; ++c)
            entry.Set(r, c, 0);

    s.Line(80);
    s.Self(iv::y_sort) = 0;
    s.Self(iv::index_list) = -1;
    NewList(s, iv::folder_list);
    for (const ruled::Kind& kind : ruled::kKinds)
        s.Call(fn::ds_list_add, {s.Self(iv::folder_list), kind.caption});
    for (int32_t k = 0; k < s.Call(fn::ds_list_size, {s.Self(iv::folder_list)}).Int(); ++k)
        s.Self(iv::expand_array).Set(k, 0);

    s.Line(90);
    for (const ruled::Kind& kind : ruled::kKinds)
        NewList(s, kind.list);

    // The six forms' field tables.
    s.Line(97);
    s.UserEvent(0);

    s.Line(100);
    for (const NameList& names : kNameLists) {
        NewList(s, names.list);
        if (names.fill == Fill::Numbers) {
            for (double n : names.numbers)
                s.Call(fn::ds_list_add, {s.Self(names.list), n});
        } else {
            for (const char* text : names.texts)
                s.Call(fn::ds_list_add, {s.Self(names.list), text});
        }
    }

    s.Line(160);
    for (const FirstValue& v :
         {FirstValue{iv::count_icon, 8}, FirstValue{iv::count_turret, 8}, FirstValue{iv::count_aura, 3},
          FirstValue{iv::count_sound, 46}, FirstValue{iv::count_unitart, 21}})
        s.Self(v.var) = v.number;

    // The kind lists are read from the compiled files in the next step, once the creator has set
    // the ruleset.
    s.Line(170);
    s.Self(bv::alarm, 0) = 1;
}

WQ_EVENT(wql_Object_obj_ruled_Destroy_0) {
    s.Line(1);
    FreeList(s, iv::panel_list);
    for (InstanceVar list : kTabLists)
        FreeList(s, list);
    FreeList(s, iv::sub_menu);
    ForEachFieldTable([&](InstanceVar var) { FreeList(s, var); });
    FreeList(s, iv::folder_list);
    for (const ruled::Kind& kind : ruled::kKinds)
        FreeList(s, kind.list);
    for (const NameList& names : kNameLists)
        FreeList(s, names.list);
}

WQ_EVENT(wql_Object_obj_ruled_Alarm_0) {
    s.Line(1);
    s.UserEvent(6);
}
