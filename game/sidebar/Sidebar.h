// The command sidebar (object 16): what its event files share. The sidebar is the local player's
// build panel: four tabs of catalogue lists, each tab's production queue and count-down, the
// requests it sends to the match server, structure placement, the minimap surfaces and the
// upgrade events. Its lists and the primaries grid are made by Create and freed by Destroy.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace sidebar {

// The variables of one tab (1 to 4) that the step and the mouse events use.
struct Tab {
    wq::InstanceVar real, cost, time, cw, ch;  // catalogue lists
    wq::InstanceVar queue, building, re, progress, timer;
    int32_t producer;  // the column of primaries whose building produces the tab's items
};
// Tabs 1 to 4 at [0] to [3].
const std::array<Tab, 4>& Tabs();

// Every list of the sidebar, in the order Create makes them and Destroy frees them.
std::span<const wq::InstanceVar> Lists();

// Button geometry: four columns of 64 x 64 buttons, the first row's top at y 388.
constexpr int32_t kButton = 64, kFirstRowTop = 388, kBandBottom = 1080, kStripWidth = 256;

// The pointer lies in the button band of the sidebar strip (edges included).
bool InButtonBand(const wq::Value& mx, const wq::Value& my, const wq::Value& stripLeft);
// The button under the pointer: tab (1 to 4) and row. Tabs are scanned 1 to 4 with both column
// edges included, so on a shared edge the later tab's match remains; rows exclude both edges and
// exist only where the tab's list has an entry.
struct Button {
    int32_t tab;
    int32_t row;
};
std::optional<Button> ButtonAt(wq::Scope& s, const wq::Value& mx, const wq::Value& my,
                               const wq::Value& stripLeft);

// The console is hidden and the local player is still in the match: the condition of every
// order the player gives through the sidebar.
bool PlayerMayAct();

// The entry of row `row` of the tab a variable names (1 to 4, each tested under the epsilon): the
// item id, or undefined past the list's end; nothing when the tab is none of them.
std::optional<wq::Value> ItemOf(wq::Scope& s, const wq::Value& tab, const wq::Value& row);

// A message to the match server through every client: sender kind 1, the message id, then the
// fields, each an unsigned 32-bit integer written from the start of the client's buffer. Only a
// whole message goes: when any field is not a number an unsigned 32-bit integer holds (undefined,
// negative, too large), nothing is written or sent.
void SendToServer(wq::Scope& s, int32_t message, std::initializer_list<wq::Value> fields);

}  // namespace sidebar
