// The objects placed on the map in the editor (waypoint, light, resource field, foliage, soundscape
// and the trigger's marker) share one pattern: select on the cursor cell, drag by a relayed move
// request, open the properties on a second press, delete with the Delete key, and draw with an
// outline. One table of members says what differs; the routines below run the pattern for a
// member:
//
//   const placed::Member& m = placed::kWaypoint;
//   WQ_EVENT(wql_Object_waypoint_Mouse_53) { placed::LeftPress(s, m); }
//   WQ_EVENT(wql_Object_waypoint_Step_0) { placed::FollowEditing(s); placed::StepPattern(s, m); }
//
// Every routine runs with the placed object as self.
#pragma once

#include <cstdint>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace placed {

// How the drawing treats a member.
enum class Look : uint8_t {
    Marker,   // waypoint, trigger: untinted sprite, ring outline, id label
    Light,    // tinted sprite raised 16 px, its animated marker, ring outline
    Field,    // resource field: tinted sprite, no outline
    Foliage,  // tinted, rotated sprite, pair outline and three-copy highlight
    Sound,    // untinted, rotated sprite, pair outline and three-copy highlight
};

struct Member {
    int32_t object;
    int32_t view;           // the editor's view_setting entry of its layer
    int32_t message;        // the move message its drag sends
    int32_t overlap;        // the object whose overlap at the cursor holds the drag back
    bool consoleInStep;     // the step's gate tests the console
    bool visibleAtRelease;  // the left release tests the object's own visible
    bool frameFromType;     // alarm 0 shows frame `type`
    bool directCtrl;        // Ctrl is read with keyboard_check_direct
    Look look;
};

inline constexpr Member kWaypoint{wq::obj::waypoint, 4, 107, wq::obj::waypoint, true, false, false, false,
                                  Look::Marker};
inline constexpr Member kLight{wq::obj::light, 6, 132, wq::obj::light, true, true, false, false, Look::Light};
inline constexpr Member kResource{wq::obj::resource, 7, 128, wq::obj::resource, true, true, false, false,
                                  Look::Field};
inline constexpr Member kDebris{wq::obj::debris, 12,           2401, wq::obj::debris, false, true, true,
                                false,           Look::Foliage};
inline constexpr Member kSoundscape{wq::obj::soundscape, 12, 2401, wq::obj::debris, false, true, true, false,
                                    Look::Sound};
inline constexpr Member kTrigger{wq::obj::trigger, 5, 108, wq::obj::trigger, true, true, false, true,
                                 Look::Marker};

// ---- The editor gate ----

// The tests of the gate, numbered as the events name them.
enum Test : uint32_t {
    kNoEscMenu = 1u << 1,
    kRulesHidden = 1u << 2,
    kNoPanel = 1u << 3,
    kConsoleHidden = 1u << 4,
    kVisible = 1u << 5,
    kEditorExists = 1u << 6,
    kDialogsClosed = 1u << 7,
    kLayerShown = 1u << 8,
};
inline constexpr uint32_t kAllTests = kNoEscMenu | kRulesHidden | kNoPanel | kConsoleHidden | kVisible |
                                      kEditorExists | kDialogsClosed | kLayerShown;
// True when every test named in `tests` holds for self as the member.
bool Gate(wq::Scope& s, const Member& m, uint32_t tests);
// editor_ui.view_setting[k] == 1 (false without an editor).
bool LayerShown(wq::Scope& s, int32_t k);
// Ctrl held, as the member reads it.
bool CtrlHeld(wq::Scope& s, const Member& m);

// ---- Input (selection, drag, properties, deletion) ----

void Alarm0(wq::Scope& s, const Member& m);
void LeftPress(wq::Scope& s, const Member& m);
void RightPress(wq::Scope& s, const Member& m);
void LeftRelease(wq::Scope& s, const Member& m);
void DeleteKey(wq::Scope& s, const Member& m);

// ---- Step ----

// visible = ingame_sys.editing (waypoint and light, before the gate).
void FollowEditing(wq::Scope& s);
// The gated part of the step: position copies, height, depth, the countdown and the drag's move
// message. True when the gate held.
bool StepPattern(wq::Scope& s, const Member& m);

// ---- Create helpers ----

// The id search: u_id takes the first counter value that no other instance of the object holds;
// the counter ends one past it.
void TakeId(wq::Scope& s, int32_t object, wq::GlobalVar counter);
// red, green, blue: the light grids' value at the cell under (x, y) plus the map's base colour,
// each clamped to 0..255.
void TakeLightTint(wq::Scope& s);

// ---- Property panel ----

// move = 0 and a new unit_ed_prop with win_type and child; its id in inst. False (nothing done)
// when self is not visible. The panel is self of `fill`, the object other.
template <typename Fill>
bool OpenPanel(wq::Scope& s, int32_t winType, Fill fill) {
    using namespace wq;
    if (!Eq(s.Self(bv::visible), 1)) return false;
    s.Self(iv::move) = 0;
    s.Self(iv::inst) = InstanceCreate(0, 0, wq::obj::unit_ed_prop);
    for (With with(s, s.Self(iv::inst).Get()); with.Next();) {
        fill();
        s.Self(iv::win_type) = winType;
        s.Self(iv::child) = s.Other(bv::id).Get();
    }
    return true;
}

// ---- Drawing ----

void Draw(wq::Scope& s, const Member& m);

}  // namespace placed
