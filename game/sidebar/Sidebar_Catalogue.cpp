// sidebar user event 0: the unlock. Every record of the compiled sidebar file whose prerequisite is
// receive_id and that no run has accepted yet joins the tab of its category, completed from the
// compiled unit, string and weapon files; the first entry a run adds is announced once.
#include <cmath>

#include "sidebar/Sidebar_Rules.h"

using namespace wq;

namespace {

constexpr double kUnlimited = 1000000;
constexpr int32_t kVoiceNewProduction = 18, kLastSidebarField = 88;

// What one run carries from entry to entry: a lookup that finds nothing leaves its values, so the
// entry repeats the previous entry's.
struct RunState {
    bool voiced = false;
    Value hp = 0, defence = 0, attack = 0, rof = 0, antiGround = 0, antiAir = 0, speed = 0, locomotion = 0,
          range = 0;
    Value description = "", cameo = "";
    Value weapon = 0;
    Value iconArt = 0;
    // The unit art type of the entry being added; none when the unit file did not open.
    std::optional<double> art;
};

// The button sprite of each unit art type 0 to 20.
constexpr int32_t kIcons[] = {
    spr::spr_unset, spr::p_str_1, spr::p_str_2, spr::p_inf_1, spr::p_veh_1, spr::p_veh_2, spr::p_veh_3,
    spr::p_veh_4,   spr::p_def_1, spr::p_inf_2, spr::p_veh_5, spr::p_veh_6, spr::p_def_2, spr::p_str_3,
    spr::p_veh_7,   spr::p_str_4, spr::p_str_5, spr::p_str_6, spr::p_veh_8, spr::p_str_7, spr::p_veh_9,
};

// The footprint side of a unit art type, or 0 for the types that keep the footprint as it is.
int32_t FootprintOf(int32_t art) {
    switch (art) {
        case 1:
        case 2:
        case 15:
        case 17:
        case 19:
            return 4;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 12:
        case 20:
            return 1;
        case 13:
        case 16:
        case 18:
            return 3;
        default:
            return 0;
    }
}

// A unit art type as a table index: truncated toward zero; -1 outside 0 to 20.
int32_t ArtIndex(double art) {
    const double t = std::trunc(art);
    return t >= 0 && t <= 20 ? static_cast<int32_t>(t) : -1;
}

// From the top of a compiled unit, string or weapon file to the record numbered `number`, or to
// the end of the file; the last number read.
Value SeekLookup(common::TextReader& file, const Value& number) {
    Value read = 0;
    if (!file.IsOpen()) return read;
    do {
        file.Readln();
        file.Readln();
        file.Readln();
        read = file.ReadReal();
    } while (!Eq(read, number) && !file.Eof());
    return read;
}

// The art-type lookup: fields 2 to 4 of unit record c_id, read even at the end of the file.
void LookUpArt(Scope& s, RunState& run) {
    common::TextReader file(s, common::CompiledRulesetPath(s, "prod_default"));
    if (!file.IsOpen()) {
        run.art.reset();
        return;
    }
    s.Self(iv::obj_real) = SeekLookup(file, s.Self(iv::c_id));
    file.ReadReal();
    file.ReadReal();
    run.art = file.ReadReal().Real();
    const int32_t art = ArtIndex(*run.art);
    if (const int32_t side = art >= 0 ? FootprintOf(art) : 0) {
        s.Self(iv::c_w) = side;
        s.Self(iv::c_h) = side;
    }
}

// Fields 2 to 35 of unit record c_id.
void LookUpStats(Scope& s, RunState& run) {
    common::TextReader file(s, common::CompiledRulesetPath(s, "prod_default"));
    SeekLookup(file, s.Self(iv::c_id));
    if (file.Eof()) return;
    Value field[36];
    for (int32_t k = 2; k <= 35; ++k)
        field[k] = file.ReadReal();
    run.hp = field[5];
    run.defence = field[10];
    run.locomotion = field[18];
    run.speed = field[19];
    run.weapon = field[26];
    run.range = field[28];
    run.rof = field[32];
    run.antiGround = field[34];
    run.antiAir = field[35];
}

// The text of string record `number`, with the blank behind its number; `text` unchanged when the
// record is not found.
void LookUpText(Scope& s, const Value& number, Value& text) {
    common::TextReader file(s, common::CompiledRulesetPath(s, "string_default"));
    SeekLookup(file, number);
    if (!file.Eof()) text = file.ReadString();
}

// Field 5 of the weapon record the unit names.
void LookUpAttack(Scope& s, RunState& run) {
    common::TextReader file(s, common::CompiledRulesetPath(s, "weapon_default"));
    SeekLookup(file, run.weapon);
    if (file.Eof()) return;
    Value field[6];
    for (int32_t k = 2; k <= 5; ++k)
        field[k] = file.ReadReal();
    run.attack = field[5];
}

// The entry's values in catalogue order, appended to the tab's 26 lists.
void Append(Scope& s, int32_t tab, const RunState& run) {
    const Value values[sidebar::kCatalogueLists] = {
        s.Self(iv::checkreal),
        s.Self(iv::c_id),
        s.Self(iv::time),
        s.Self(iv::cost),
        s.Self(iv::c_icon),
        s.Self(iv::buildlimit),
        0,
        s.Self(iv::b_req),
        s.Self(iv::c_w),
        s.Self(iv::c_h),
        s.Self(iv::name),
        s.Self(iv::reqpower),
        run.hp,
        run.defence,
        run.attack,
        run.rof,
        run.antiGround,
        run.antiAir,
        run.locomotion,
        run.range,
        run.speed,
        run.description,
        0,
        0,
        run.iconArt,
        run.cameo,
    };
    const std::span<const InstanceVar> lists = sidebar::Catalogue(tab);
    for (int32_t k = 0; k < sidebar::kCatalogueLists; ++k)
        s.Call(fn::ds_list_add, {s.Self(lists[k]), values[k]});
}

// A record whose number is above 0: fields 2 to 88, then the entry when its prerequisite is
// receive_id and no run has taken it yet.
void ReadRecord(Scope& s, common::TextReader& file, RunState& run) {
    Value field[kLastSidebarField + 1];
    for (int32_t k = 2; k <= kLastSidebarField; ++k)
        field[k] = file.ReadReal();
    s.Self(iv::c_id) = field[5];
    s.Self(iv::b_req) = field[6];
    s.Self(iv::time) = field[10];
    s.Self(iv::cost) = field[11];
    s.Self(iv::c_cat_real) = field[12];
    s.Self(iv::buildlimit) = field[13];
    s.Self(iv::c_icon) = field[17];
    if (Eq(s.Self(iv::buildlimit), 0)) s.Self(iv::buildlimit) = kUnlimited;
    s.Self(iv::c_w) = 4;
    s.Self(iv::c_h) = 4;

    bool unique = true;
    Value taken = s.Self(iv::id_list);
    const int32_t n = s.Call(fn::ds_list_size, {taken}).Int();
    for (int32_t i = 0; i < n; ++i)
        if (Eq(s.Self(iv::checkreal), s.Call(fn::ds_list_find_value, {taken, i}))) unique = false;
    if (!(Eq(s.Self(iv::b_req), s.Self(iv::receive_id)) && unique)) return;

    LookUpArt(s, run);
    if (Gt(s.Self(iv::c_id), 0)) {
        LookUpStats(s, run);
        LookUpText(s, field[87], run.description);
        run.cameo = "";
        if (Gt(field[88], 0)) LookUpText(s, field[88], run.cameo);
        LookUpAttack(s, run);
    }
    if (run.art) {
        const int32_t art = ArtIndex(*run.art);
        if (art >= 0) run.iconArt = kIcons[art];
    }
    for (int32_t tab = 1; tab <= 4; ++tab) {
        if (!Eq(s.Self(iv::c_cat_real), tab)) continue;
        Append(s, tab, run);
        if (!run.voiced) {
            sidebar::VoiceLine(s, kVoiceNewProduction);
            run.voiced = true;
        }
    }
    s.Call(fn::ds_list_add, {taken, s.Self(iv::checkreal)});
}

}  // namespace

// User event 0: the records unlocked by the kind in receive_id. A file that does not open adds
// nothing.
WQ_EVENT(wql_Object_sidebar_Other_10) {
    s.Line(1);
    RunState run;
    common::TextReader file(s, common::CompiledRulesetPath(s, "sidebar_default"));
    s.Self(iv::file) = file.Handle();
    if (!file.IsOpen()) return;
    s.Line(2);
    do {
        file.Readln();
        file.Readln();
        s.Self(iv::name) = file.ReadString();
        file.Readln();
        s.Self(iv::checkreal) = file.ReadReal();
        if (Gt(s.Self(iv::checkreal), 0)) ReadRecord(s, file, run);
    } while (!file.Eof());
}
