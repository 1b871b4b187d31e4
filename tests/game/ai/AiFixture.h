// The computer player's fixture: the match fixture with a small compiled ruleset written by the
// test, and one ai instance of side 2 driven tick by tick.
//
// The ruleset's units (record numbers): 1 yard (4 x 4), 2 refinery, 3 barracks, 4 war factory,
// 5 harvester, 6 infantry, 7 tank, 8 turret (defence). Its sidebar unlocks the refinery, barracks,
// war factory and turret with the yard, infantry with the barracks, the harvester and the tank with
// the war factory.
//
//   StartAiMatch();                    // the match, the ruleset files, the map bounds
//   CInstance* ai = NewAi();           // ai of side 2, as the match start makes it
//   Tick(ai);                          // tickrate2 + 1, then the ai's step
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/fixture/MatchFixture.h"

namespace match_test {

// One sidebar entry: what it builds, what unlocks it, its time, cost and category.
struct SidebarEntry {
    double buildId, prerequisite, time, cost, category;
};

class AiTest : public MatchTest {
protected:
    static constexpr double kSide = 2;
    // Unit record positions as MatchTest::Record numbers them (the record number not counted).
    static constexpr int kArt = 3, kCanAttack = 29, kHarvester = 86, kDontBuild = 91, kConyard = 92,
                         kWarfac = 93, kBarracks = 94, kRefinery = 96;

    void StartAiMatch() {
        wq::Global(wq::gv::iam) = 1;
        wq::Global(wq::gv::development) = 1;
        StartUnitMatch();
        WriteProduction(Units());
        WriteSidebar(Entries());
        // A playable area that takes in the middle of the path grid.
        CInstance* ctrl = Controller();
        Var(ctrl, wq::iv::bound_x1) = 0;
        Var(ctrl, wq::iv::bound_x2) = 12000;
        Var(ctrl, wq::iv::bound_y1) = 0;
        Var(ctrl, wq::iv::bound_y2) = 6000;
    }

    static std::vector<KindRecord> Units() {
        return {Record("yard", {{kArt, 1}, {kConyard, 1}}),
                Record("refinery", {{kArt, 16}, {kRefinery, 1}}),
                Record("barracks", {{kArt, 13}, {kBarracks, 1}}),
                Record("factory", {{kArt, 2}, {kWarfac, 1}}),
                Record("harvester", {{kArt, 5}, {kHarvester, 1}}),
                Record("infantry", {{kArt, 5}, {kCanAttack, 1}}),
                Record("tank", {{kArt, 5}, {kCanAttack, 1}}),
                Record("turret", {{kArt, 5}, {kCanAttack, 1}})};
    }
    static std::vector<SidebarEntry> Entries() {
        return {{2, 1, 100, 1000, 1}, {3, 1, 100, 500, 1},  {4, 1, 100, 2000, 1}, {5, 4, 100, 1400, 4},
                {6, 3, 50, 100, 3},   {7, 4, 100, 800, 4},  {8, 1, 100, 600, 2}};
    }

    // sidebar_default.txt: the header, a blank line, then per entry its name, a value line of 88
    // numbers (the record number and 87 fields) and a blank line.
    void WriteSidebar(const std::vector<SidebarEntry>& entries, const std::string& ruleset = "test") {
        std::string text = "[Sidebar Default]\r\n\r\n";
        int number = 1;
        for (const SidebarEntry& e : entries) {
            text += "entry " + std::to_string(number) + "\r\n";
            for (int position = 1; position <= 88; ++position) {
                double v = 0;
                switch (position) {
                case 1: v = number; break;
                case 5: v = e.buildId; break;
                case 6: v = e.prerequisite; break;
                case 10: v = e.time; break;
                case 11: v = e.cost; break;
                case 12: v = e.category; break;
                default: break;
                }
                char field[64];
                std::snprintf(field, sizeof field, "%g ", v);
                text += field;
            }
            text += "\r\n\r\n";
            ++number;
        }
        WriteFile("user/ruled/" + ruleset + "/compiled/sidebar_default.txt", text);
    }

    // An ai instance as the match start leaves it: side 2, funds, every switch 0 unless given.
    CInstance* NewAi(double funds = 10000) {
        CInstance* ai = Make(wq::obj::ai);
        Var(ai, wq::iv::slot) = kSide;
        Var(ai, wq::iv::funds) = funds;
        return ai;
    }

    // One simulation tick for the computer player: tickrate2 advances, then its step runs.
    static void Tick(CInstance* ai, int count = 1) {
        for (int n = 0; n < count; ++n) {
            wq::Global(wq::gv::tickrate2) = wq::Global(wq::gv::tickrate2).Real() + 1;
            PerformInstanceEvent(ai, ai, EVENT_STEP, 0);
        }
    }

    // A script of the computer player with it as self.
    static wq::Value Run(CInstance* ai, CompiledCodeRoutine entry, std::initializer_list<double> args = {}) {
        wq::Scope s("ai_test", ai, ai);
        const double* a = args.begin();
        switch (args.size()) {
        case 0: return s.Script(entry);
        default: return s.Script(entry, {a[0], a[1], a[2], a[3], a[4]});
        }
    }

    // A row appended to the 13 production lists.
    struct Row {
        double id = 0, conyard = 0, barracks = 0, warfac = 0, refinery = 0, canAttack = 0, category = 0,
               harvester = 0, cost = 0, time = 0, w = 1, h = 1, dont = 0;
    };
    static void AddRow(CInstance* ai, const Row& r) {
        const double values[] = {r.id,        r.conyard, r.barracks, r.warfac, r.refinery, r.canAttack, r.category,
                                 r.harvester, r.cost,    r.time,     r.w,      r.h,        r.dont};
        const wq::InstanceVar lists[] = {
            wq::iv::prod_list,          wq::iv::prod_conyard_list, wq::iv::prod_barracks_list,
            wq::iv::prod_warfac_list,   wq::iv::prod_refinery_list, wq::iv::prod_can_att_list,
            wq::iv::prod_category_list, wq::iv::prod_harvest_list, wq::iv::prod_cost_list,
            wq::iv::prod_time_list,     wq::iv::prod_w_list,       wq::iv::prod_h_list,
            wq::iv::prod_dont_list};
        for (int c = 0; c < 13; ++c)
            Call(wq::fn::ds_list_add, {Var(ai, lists[c]).Get(), values[c]});
    }
    static std::vector<double> Column(CInstance* ai, wq::InstanceVar list) { return Numbers(Var(ai, list).Get()); }
    static double Produce(CInstance* ai, wq::InstanceVar v, int k) { return Var(ai, v).At(k).Real(); }
};

}  // namespace match_test
