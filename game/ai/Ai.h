// The computer player: one ai instance (object 73) per side that the computer plays. Its events and
// its five scripts live in this folder:
//   Ai_Object.cpp     the object's events and its clocks (scr_ai_tick)
//   Ai_Tables.cpp     user event 0: the production tables read from the compiled ruleset files
//   Ai_Build.cpp      the production cycle (scr_ai_build): countdown, cancellation, completion,
//                     delivery and the choice of what each slot makes next
//   Ai_Placement.cpp  the placement test (scr_check_grid) and the structure-site search
//   Ai_Orders.cpp     user event 2 (rally point and squad place), the defence response
//                     (scr_ai_defences) and the missions (scr_ai_missions)
//
// Everything runs once per simulation tick (tickrate2), so that every client of a lockstep match
// plays every computer side alike; every random draw is the runtime's shared generator, in a fixed
// order.
#pragma once

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace ai {

// Every search for a point or a site (defence point, rally point, structure site) gives up after
// this many attempts within one tick.
inline constexpr int kSearchLimit = 200;

// The 13 parallel lists of the production tables, in the order a row is appended.
inline constexpr int kTableColumns = 13;
extern const wq::InstanceVar kTableLists[kTableColumns];

// User event 0: the unit types queued in check_list add the sidebar entries they unlock as rows.
void TakeInQueuedTypes(wq::Scope& s);
// User event 2: the unit inst_create gets a rally point and the first free squad place.
void TakeInUnit(wq::Scope& s);
// Alarm 0's work: every unit of the side, in instance order, through user event 2.
void HandOverUnits(wq::Scope& s);

// Entry `row` of one of the table's lists (undefined, reading 0, outside it).
wq::Value Column(wq::Scope& s, wq::InstanceVar list, const wq::Value& row);
// The first row of prod_list holding the item id, -1 for none.
wq::Value RowOf(wq::Scope& s, const wq::Value& id);
// +1 to num_conyard, num_barracks, num_warfac, num_refinery and num_harvester for each flag list
// holding 1 at the row.
void CountBuildings(wq::Scope& s, const wq::Value& row);
// Adds the amount to the side's entry of temps.player_funds while a temps instance exists.
void AddServerFunds(wq::Scope& s, const wq::Value& amount);

// A point on the ring of (expand + 3) / 2 to expand + 3 cells around the base point, snapped to a
// cell centre, inside the map bounds with their margins, into send_defence_x and send_defence_y.
// The defence response keeps the direction in ranreal; the rally point of user event 2 does not.
// After kSearchLimit rejected draws the old point stays and the answer is false.
bool DrawRingPoint(wq::Scope& s, bool keepDirection);
// Whether a grid-plane point lies inside the map bounds less their margins (320 left, 512 right,
// 160 top and bottom); a point on a margin passes.
bool InsideMargins(wq::Scope& s, const wq::Value& x, const wq::Value& y);

// Completion of structure slot k (0 base, 1 defence): the site search around the base point, the
// new structure and its counts. Nothing happens when the slot is not finished; with no base point,
// or when no site passes within kSearchLimit attempts, the slot stays finished for the next cycle.
void PlaceStructure(wq::Scope& s, int k);

}  // namespace ai
