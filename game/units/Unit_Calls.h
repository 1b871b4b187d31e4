// Calls of test_u's events into the match scripts that have no compiled body yet (the runtime's
// script table has no entry for them): they run through script_execute by index when the table has
// the script, and are skipped without a report while it has not, so a body compiled later is
// reached without a change here.
#pragma once

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace units {

inline bool HasScript(wq::Scope& s, int32_t script) {
    return s.Call(wq::fn::script_exists, {script}).Truth();
}

// scr_vo_line(vo_type, line): the announcer's voice line.
inline void VoiceLine(wq::Scope& s, const wq::Value& voType, int32_t line) {
    if (HasScript(s, wq::scr::scr_vo_line)) s.Call(wq::fn::script_execute, {wq::scr::scr_vo_line, voType, line});
}
// scr_return_sound(a, b, c): one of the sound numbers above 0, as a game sound, or 0.
inline wq::Value ReturnSound(wq::Scope& s, const wq::Value& a, const wq::Value& b, const wq::Value& c) {
    if (!HasScript(s, wq::scr::scr_return_sound)) return wq::Value();
    return s.Call(wq::fn::script_execute, {wq::scr::scr_return_sound, a, b, c});
}
// queue_sound(kind, sound, volume, x, y, falloff): a request for the audio engine.
inline void QueueSound(wq::Scope& s, int32_t kind, const wq::Value& sound, const wq::Value& volume,
                       const wq::Value& x, const wq::Value& y, const wq::Value& falloff) {
    if (HasScript(s, wq::scr::queue_sound))
        s.Call(wq::fn::script_execute, {wq::scr::queue_sound, kind, sound, volume, x, y, falloff});
}

}  // namespace units
