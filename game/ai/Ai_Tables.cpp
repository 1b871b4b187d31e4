// User event 0 of ai: the production tables. A sidebar entry becomes a row when the side first
// owns a unit of the entry's prerequisite type; the row joins the entry's price, time and category
// (compiled sidebar file) to the capabilities and footprint of the unit it builds (compiled unit
// file). Both files are read by position: three lines skipped per record, then the leading numbers
// of its value line.
#include <cmath>

#include "ai/Ai.h"
#include "common/Common_Files.h"

using namespace wq;

namespace ai {

const InstanceVar kTableLists[kTableColumns] = {
    iv::prod_list,          iv::prod_conyard_list, iv::prod_barracks_list, iv::prod_warfac_list,
    iv::prod_refinery_list, iv::prod_can_att_list, iv::prod_category_list, iv::prod_harvest_list,
    iv::prod_cost_list,     iv::prod_time_list,    iv::prod_w_list,        iv::prod_h_list,
    iv::prod_dont_list};

namespace {

// Positions of a sidebar value line (1: the record number).
constexpr int kSidebarBuildId = 5, kSidebarPrerequisite = 6, kSidebarTime = 10, kSidebarCost = 11,
              kSidebarCategory = 12;
// Positions of a unit value line.
constexpr int kUnitArt = 4, kUnitCanAttack = 30, kUnitHarvester = 87, kUnitDontBuild = 92, kUnitConyard = 93,
              kUnitWarfac = 94, kUnitBarracks = 95, kUnitRefinery = 97;

// Footprint side in cells of a unit art value (truncated).
double FootprintSide(double art) {
    if (!(std::fabs(art) < 1e9)) return 1;
    switch (static_cast<int64_t>(art)) {
    case 1: case 2: case 15: case 17: case 19: return 4;
    case 13: case 16: return 3;
    default: return 1;
    }
}

struct Entry {
    Value buildId, time, cost, category;
};

// The unit columns of the entry's row from the unit file, or false when the file does not open.
bool AppendRow(Scope& s, const Entry& e) {
    common::TextReader units(s, common::CompiledRulesetPath(s, "prod_default"));
    s.Self(iv::file2) = units.Handle();
    if (!units.IsOpen()) return false;
    s.Line(30);
    // The record whose number is the Build ID, or the end of the file (every later read then 0).
    while (true) {
        for (int n = 0; n < 3; ++n)
            units.Readln();
        const Value number = units.ReadReal();
        if (Eq(number, s.Self(iv::prod_id)) || units.Eof()) break;
    }
    s.Line(36);
    Value art, canAttack, harvester, dontBuild, conyard, warfac, barracks, refinery;
    for (int position = 2; position <= kUnitRefinery; ++position) {
        Value v = units.ReadReal();
        switch (position) {
        case kUnitArt: art = v; break;
        case kUnitCanAttack: canAttack = v; break;
        case kUnitHarvester: harvester = v; break;
        case kUnitDontBuild: dontBuild = v; break;
        case kUnitConyard: conyard = v; break;
        case kUnitWarfac: warfac = v; break;
        case kUnitBarracks: barracks = v; break;
        case kUnitRefinery: refinery = v; break;
        default: break;
        }
    }
    s.Line(60);
    const double side = FootprintSide(art.Real());
    const Value row[kTableColumns] = {e.buildId, conyard,     barracks, warfac, refinery, canAttack, e.category,
                                      harvester, e.cost,      e.time,   side,   side,     dontBuild};
    for (int c = 0; c < kTableColumns; ++c)
        s.Call(fn::ds_list_add, {s.Self(kTableLists[c]), row[c]});
    return true;
}

}  // namespace

void TakeInQueuedTypes(Scope& s) {
    s.Line(1);
    for (InstanceVar v : {iv::prod_id, iv::preq_id, iv::file, iv::file2})
        s.Self(v) = 0;
    s.Line(2);
    if (s.Call(fn::ds_list_empty, {s.Self(iv::check_list)}).Truth()) return;
    {
        s.Line(3);
        common::TextReader sidebar(s, common::CompiledRulesetPath(s, "sidebar_default"));
        s.Self(iv::file) = sidebar.Handle();
        // A file that does not open ends the run; the queued types wait for the next one.
        if (!sidebar.IsOpen()) return;
        s.Line(5);
        while (true) {
            for (int n = 0; n < 3; ++n)
                sidebar.Readln();
            if (sidebar.Eof()) break;
            Entry e;
            for (int position = 1; position <= kSidebarCategory; ++position) {
                Value v = sidebar.ReadReal();
                switch (position) {
                case kSidebarBuildId: s.Self(iv::prod_id) = v; break;
                case kSidebarPrerequisite: s.Self(iv::preq_id) = v; break;
                case kSidebarTime: e.time = v; break;
                case kSidebarCost: e.cost = v; break;
                case kSidebarCategory: e.category = v; break;
                default: break;
                }
            }
            e.buildId = s.Self(iv::prod_id);
            s.Line(20);
            for (int i = 0; Lt(i, s.Call(fn::ds_list_size, {s.Self(iv::check_list)})); ++i) {
                if (!Eq(s.Self(iv::preq_id), s.Call(fn::ds_list_find_value, {s.Self(iv::check_list), i}))) continue;
                if (!AppendRow(s, e)) return;  // the unit file did not open: as above
            }
            if (sidebar.Eof()) break;
        }
    }
    s.Line(70);
    const Value queued = s.Self(iv::check_list);
    for (int i = 0; Lt(i, s.Call(fn::ds_list_size, {queued})); ++i)
        s.Call(fn::ds_list_add, {s.Self(iv::process_list), s.Call(fn::ds_list_find_value, {queued, i})});
    s.Call(fn::ds_list_clear, {queued});
}

Value Column(Scope& s, InstanceVar list, const Value& row) {
    return s.Call(fn::ds_list_find_value, {s.Self(list), row});
}

Value RowOf(Scope& s, const Value& id) {
    return s.Call(fn::ds_list_find_index, {s.Self(iv::prod_list), id});
}

void CountBuildings(Scope& s, const Value& row) {
    const struct {
        InstanceVar flag, count;
    } kinds[] = {{iv::prod_conyard_list, iv::num_conyard},
                 {iv::prod_barracks_list, iv::num_barracks},
                 {iv::prod_warfac_list, iv::num_warfac},
                 {iv::prod_refinery_list, iv::num_refinery},
                 {iv::prod_harvest_list, iv::num_harvester}};
    for (const auto& k : kinds)
        if (Eq(Column(s, k.flag, row), 1)) s.Self(k.count) += 1;
}

void AddServerFunds(Scope& s, const Value& amount) {
    if (!s.Call(fn::instance_exists, {obj::temps}).Truth()) return;
    const int32_t side = s.Self(iv::slot).Int();
    Of(obj::temps, iv::player_funds, side) = Of(obj::temps, iv::player_funds, side).Get() + amount;
}

}  // namespace ai
