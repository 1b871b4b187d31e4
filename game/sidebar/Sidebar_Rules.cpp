// The helpers the sidebar's ruleset events share: catalogue lists, record search, build count,
// upgrade recording, cues and voice lines.
#include "sidebar/Sidebar_Rules.h"

using namespace wq;

namespace sidebar {

namespace {

constexpr int32_t kUpgradeGroups = 3, kSlots = 3;

struct Slot {
    InstanceVar on, property, modifier, relative, invert;
};
const Slot kSlotVars[kSlots] = {
    {iv::on_1, iv::property_1, iv::mod_1, iv::relative_1, iv::invert_1},
    {iv::on_2, iv::property_2, iv::mod_2, iv::relative_2, iv::invert_2},
    {iv::on_3, iv::property_3, iv::mod_3, iv::relative_3, iv::invert_3},
};

// The upgrade table of each group: owner, target, property, modifier, relative, invert.
const InstanceVar kTables[kUpgradeGroups][6] = {
    {iv::upgrade_owner_1, iv::upgrade_id_1, iv::upgrade_property_1, iv::upgrade_mod_1, iv::upgrade_relative_1,
     iv::upgrade_invert_1},
    {iv::upgrade_owner_2, iv::upgrade_id_2, iv::upgrade_property_2, iv::upgrade_mod_2, iv::upgrade_relative_2,
     iv::upgrade_invert_2},
    {iv::upgrade_owner_3, iv::upgrade_id_3, iv::upgrade_property_3, iv::upgrade_mod_3, iv::upgrade_relative_3,
     iv::upgrade_invert_3},
};

Value At(Scope& s, const Value& list, int32_t i) {
    return s.Call(fn::ds_list_find_value, {list, i});
}

// One group: the target, three slots of five values (a skipped field after the first two), three
// more skipped fields for the unit and sidebar groups; then a row for every enabled slot.
void RecordGroup(Scope& s, common::TextReader& file, int32_t group, const Value& side) {
    s.Self(iv::ido_1) = file.ReadReal();
    file.ReadReal();
    for (int32_t n = 0; n < kSlots; ++n) {
        const Slot& slot = kSlotVars[n];
        for (InstanceVar v : {slot.on, slot.property, slot.modifier, slot.relative, slot.invert})
            s.Self(v) = file.ReadReal();
        if (n < kSlots - 1) file.ReadReal();
    }
    if (group <= 2)
        for (int32_t k = 0; k < 3; ++k)
            file.ReadReal();
    for (int32_t n = 0; n < kSlots; ++n) {
        const Slot& slot = kSlotVars[n];
        if (!Eq(s.Self(slot.on), 1)) continue;
        const InstanceVar* table = kTables[group - 1];
        const Value row[6] = {side,
                              s.Self(iv::ido_1),
                              s.Self(slot.property),
                              s.Self(slot.modifier),
                              s.Self(slot.relative),
                              s.Self(slot.invert)};
        for (int32_t c = 0; c < 6; ++c)
            s.Call(fn::ds_list_add, {s.Self(table[c]), row[c]});
        if (group == 1) {
            s.Self(iv::upgrade_cat) = n + 1;
            s.Self(iv::upgrade_side) = side;
            s.UserEvent(7);
        }
    }
}

}  // namespace

std::span<const InstanceVar> Catalogue(int32_t tab) {
    return Lists().subspan(static_cast<size_t>(tab - 1) * kCatalogueLists, kCatalogueLists);
}

void DeleteEntry(Scope& s, int32_t tab, int32_t k) {
    for (InstanceVar list : Catalogue(tab))
        s.Call(fn::ds_list_delete, {s.Self(list), k});
}

void CountBuilt(Scope& s, int32_t tab, const Value& kind, bool zeroKeeps) {
    const std::span<const InstanceVar> lists = Catalogue(tab);
    const InstanceVar real = lists[0], id = lists[1], limit = lists[5], built = lists[6];
    for (int32_t k = 0; k < s.Call(fn::ds_list_size, {s.Self(real)}).Int(); ++k) {
        if (Eq(kind, At(s, s.Self(id), k)))
            s.Call(fn::ds_list_set_post, {s.Self(built), k, At(s, s.Self(built), k) + 1});
        Value cap = At(s, s.Self(limit), k);
        if (Ge(At(s, s.Self(built), k), cap) && !(zeroKeeps && Eq(cap, 0))) DeleteEntry(s, tab, k);
    }
}

bool SeekRecord(Scope& s, common::TextReader& file, const Value& number) {
    if (!file.IsOpen()) return false;
    for (;;) {
        file.Readln();
        file.Readln();
        s.Self(iv::get_name) = file.ReadString();
        file.Readln();
        if (Eq(file.ReadReal(), number)) return true;
        if (file.Eof()) return false;
    }
}

void ClearUpgradeScratch(Scope& s) {
    s.Self(iv::ido_1) = 0;
    for (const Slot& slot : kSlotVars)
        for (InstanceVar v : {slot.on, slot.property, slot.modifier, slot.relative, slot.invert})
            s.Self(v) = 0;
}

void RecordUpgrades(Scope& s, common::TextReader& file, const Value& side) {
    for (int32_t group = 1; group <= kUpgradeGroups; ++group)
        RecordGroup(s, file, group, side);
}

void Cue(Scope& s, int32_t object, int32_t tab, int32_t row) {
    s.Call(fn::instance_create, {s.Self(bv::view_xview, 1) + 32 + kButton * (tab - 1),
                                 s.Self(bv::view_yview, 1) + 420 + kButton * row, object});
}

void VoiceLine(Scope& s, int32_t line) {
    s.Call(fn::script_execute, {scr::scr_vo_line, Of(obj::ingame_sys, iv::vo_type), line});
}

}  // namespace sidebar
