// The controller's parallel lists as the HUD's counted loops walk them: one entry per item at the
// same index in every list of a family. A pass reads an entry by index, tests its index against a
// size read anew at every test (a pass may delete while it walks), and removes an item from every
// list of its family at once.
#pragma once

#include <cstdint>
#include <span>

#include "hud/Hud_Frame.h"

namespace hud {

// Entry `i` of the controller's list `list` (the controller is self): a copy, undefined outside
// the list.
inline wq::Value ListAt(wq::Scope& s, wq::InstanceVar list, const wq::Value& i) {
    return s.Call(wq::fn::ds_list_find_value, {s.Self(list), i});
}

// The loop test of line `line`: `i` is below the size of `list` as it is now.
inline bool ListHolds(wq::Scope& s, int32_t line, wq::InstanceVar list, const wq::Value& i) {
    s.Line(line);
    return wq::Lt(i, s.Call(wq::fn::ds_list_size, {s.Self(list)}));
}

// Deletes entry `i` from every list of `family`, in the family's order, one statement a line from
// `firstLine` on; then steps `i` back by one on the line after, so that the loop's step brings it
// back to the entry that moved into place `i`.
inline void RemoveAndStepBack(wq::Scope& s, int32_t firstLine, std::span<const wq::InstanceVar> family,
                              wq::Value& i) {
    int32_t line = firstLine;
    for (wq::InstanceVar list : family) {
        s.Line(line++);
        s.Call(wq::fn::ds_list_delete, {s.Self(list), i});
    }
    s.Line(line);
    i -= 1;
}

}  // namespace hud
