// The Map Properties dialog's layout, in pixels from view 0's corner: what the draw event draws
// and what the left press tests are the same rectangles, so both take them from here.
#pragma once

#include <cstdint>

#include "editor/Editor_Kit.h"

namespace editor::mapprop {

// ---- Frame ----
inline constexpr ViewRect kPanel{640, 128, 1280, 952};
inline constexpr ViewRect kButtonStrip{1100, 888, 1260, 920};
inline constexpr ViewRect kCancel{1100, 888, 1180, 920};
inline constexpr ViewRect kAccept{1180, 888, 1260, 920};
inline constexpr int32_t kPages = 3;
// The tabs "Page 1" to "Page 3"; a press on tab k shows page k.
inline constexpr ViewRect kTabs[kPages] = {{668, 890, 780, 920}, {784, 890, 900, 920}, {904, 890, 1012, 920}};

// The press area of a switch (spr_binary, centred on its point): 16 pixels each way.
inline constexpr double kSwitchReach = 16;
inline constexpr ViewRect Around(double x, double y) {
    return {x - kSwitchReach, y - kSwitchReach, x + kSwitchReach, y + kSwitchReach};
}

// ---- Page 1: player slots 1 to 8 ----
inline constexpr int32_t kSlots = 8;
inline constexpr double kSlotTop = 180, kSlotPitch = 48, kSlotHeight = 32;
inline constexpr double kFactionLeft = 752, kFactionRight = 960, kFactionEntryHeight = 32;
inline constexpr double kSlotSwitchX = 1024, kSpawnSwitchX = 1088;
// The middle line of slot i's row.
inline constexpr double SlotY(double slot) {
    return kSlotTop + kSlotPitch * (slot - 1) + kSlotHeight / 2;
}
inline constexpr ViewRect FactionBox(double slot) {
    return {kFactionLeft, kSlotTop + kSlotPitch * (slot - 1), kFactionRight,
            kSlotTop + kSlotPitch * (slot - 1) + kSlotHeight};
}

// ---- Page 1: light, elevation and weather row ----
inline constexpr double kRowTop = 558, kRowBottom = 592;
// The value boxes, in x_edit order: red, green, blue, cliff, elevation.
inline constexpr int32_t kValueBoxes = 5;
inline constexpr ViewRect kValueBox[kValueBoxes] = {{740, kRowTop, 772, kRowBottom},
                                                    {808, kRowTop, 840, kRowBottom},
                                                    {876, kRowTop, 908, kRowBottom},
                                                    {972, kRowTop, 1004, kRowBottom},
                                                    {1100, kRowTop, 1132, kRowBottom}};
inline constexpr ViewRect kWeatherBox{1160, kRowTop, 1256, kRowBottom};
// The white frame around the red, green, blue and cliff boxes; a press outside it ends their input.
inline constexpr ViewRect kLightFrame{660, 554, 1008, 596};
inline constexpr ViewRect kNoteBox{648, 640, 1272, 880};

// ---- Page 2: alliances (rows 0 to 8) and computer players (rows 0 to 6), one column a side ----
inline constexpr int32_t kSides = 9;
inline constexpr int32_t kBotSwitches = 6;  // Expand .. Patrol; row 6 is the Response field
inline constexpr double kColumnX = 760, kGridPitch = 40, kAllianceRowY = 208, kBotRowY = 592;
inline constexpr double ColumnX(double side) {
    return kColumnX + kGridPitch * side;
}

// ---- Page 3: scoreboard switches and the resource worth ----
inline constexpr double kOptionX = 932, kAllowTabY = 164, kAllowAllyY = 204;
inline constexpr ViewRect kWorthBox{916, 228, 964, 260};

}  // namespace editor::mapprop
