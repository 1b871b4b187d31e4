// audio_engine: the match's sound-channel mixer. queue_sound appends requests to the five channels
// (track, voice, weaponfire, warhead, ui); once per step the mixer frees the slots whose sound has
// ended, starts the oldest requests in the free slots with their gain from the console's volumes
// (and, for the two positional channels, from the distance to the centre of view 0), and throws
// away what found no slot. The ui channel takes ten sounds at once while the map editor runs.
#include "common/Common_Grid.h"
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr int kSlots = 128;
constexpr int kPriority = 5;

// One channel's variables. The plain channels keep x, y and falloff lists too (always empty).
struct Channel {
    InstanceVar list, volume, x, y, falloff;
    InstanceVar max, kick, playing;
    InstanceVar setting;  // the obj_console volume of the channel
    bool positional;
    InstanceVar xx{}, yy{}, fall{};
};

const Channel kTrack{iv::track_list, iv::track_volume, iv::track_x,   iv::track_y,        iv::track_falloff,
                     iv::track_max,  iv::track_kick,   iv::track_playing, iv::s_soundtrack, false};
const Channel kVoice{iv::voice_list, iv::voice_volume, iv::voice_x,   iv::voice_y,   iv::voice_falloff,
                     iv::voice_max,  iv::voice_kick,   iv::voice_playing, iv::s_voice, false};
const Channel kWeaponfire{iv::weaponfire_list,
                          iv::weaponfire_volume,
                          iv::weaponfire_x,
                          iv::weaponfire_y,
                          iv::weaponfire_falloff,
                          iv::weaponfire_max,
                          iv::weaponfire_kick,
                          iv::weaponfire_playing,
                          iv::s_weapon,
                          true,
                          iv::weaponfire_xx,
                          iv::weaponfire_yy,
                          iv::weaponfire_fall};
const Channel kWarhead{iv::warhead_list,    iv::warhead_volume, iv::warhead_x,       iv::warhead_y,
                       iv::warhead_falloff, iv::warhead_max,    iv::warhead_kick,    iv::warhead_playing,
                       iv::s_warhead,       true,               iv::warhead_xx,      iv::warhead_yy,
                       iv::warhead_fall};
const Channel kUi{iv::ui_list, iv::ui_volume, iv::ui_x,       iv::ui_y, iv::ui_falloff,
                  iv::ui_max,  iv::ui_kick,   iv::ui_playing, iv::s_ui, false};

const Channel* const kChannels[] = {&kTrack, &kVoice, &kWeaponfire, &kWarhead, &kUi};

Value Volume(InstanceVar setting) {
    return Of(obj::obj_console, setting).Get();
}

// The oldest request leaves all five lists of its channel.
void DropOldest(Scope& s, const Channel& c) {
    for (InstanceVar list : {c.list, c.volume, c.x, c.y, c.falloff})
        s.Call(fn::ds_list_delete, {s.Self(list), 0});
}

// Slot i's sound has ended: the slot is free again.
bool Refresh(Scope& s, const Channel& c, int i) {
    const Value handle = s.Self(c.playing).At(i);
    if (Eq(handle, -1) || s.Call(fn::audio_is_playing, {handle}).Truth()) return false;
    s.Self(c.playing).Set(i, -1);
    return true;
}

bool CanStart(Scope& s, const Channel& c, int i) {
    return !s.Call(fn::ds_list_empty, {s.Self(c.list)}).Truth() && Eq(s.Self(c.playing).At(i), -1);
}

Value StartOldest(Scope& s, const Channel& c, int i) {
    Value handle = s.Call(fn::audio_play_sound, {s.Call(fn::ds_list_find_value, {s.Self(c.list), 0}), kPriority, 0});
    s.Self(c.playing).Set(i, handle);
    return handle;
}

// Track and voice: the gain follows the settings in every step, for every slot.
void PlainChannel(Scope& s, const Channel& c, bool gainEveryStep) {
    for (Value i = 0; Lt(i, s.Self(c.max)); i++) {
        const int slot = i.Int();
        Refresh(s, c, slot);
        if (CanStart(s, c, slot)) {
            const Value handle = StartOldest(s, c, slot);
            if (!gainEveryStep)
                s.Call(fn::audio_sound_gain, {handle, Volume(c.setting) * Volume(iv::s_master), 0});
            DropOldest(s, c);
        }
        if (gainEveryStep)
            s.Call(fn::audio_sound_gain,
                   {s.Self(c.playing).At(slot), Volume(c.setting) * Volume(iv::s_master), 0});
    }
    s.Call(fn::ds_list_clear, {s.Self(c.list)});
    s.Call(fn::ds_list_clear, {s.Self(c.volume)});
}

Value Distance(Scope& s, const Value& x, const Value& y) {
    const Value lx = s.Self(bv::view_xview, 0).Get() + 960, ly = s.Self(bv::view_yview, 0).Get() + 540;
    return s.Call(fn::point_distance, {lx, ly, x, y});
}

Value ListAt(Scope& s, InstanceVar list, const Value& k) {
    return s.Call(fn::ds_list_find_value, {s.Self(list), k});
}

// (F - d) / F of the falloff F: full at the listener, silent at the radius. A falloff of 0 (or
// less) is heard only at the listener itself, at full volume.
Value Falloff(const Value& fall, const Value& d) {
    if (Le(fall, 0)) return 1;
    return (fall - d) / fall;
}

// Weaponfire and warhead: out-of-earshot requests are dropped first; the gain is fixed at the start.
void PositionalChannel(Scope& s, const Channel& c) {
    for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {s.Self(c.x)}));) {
        const Value d = Distance(s, ListAt(s, c.x, i), ListAt(s, c.y, i));
        if (Gt(d, ListAt(s, c.falloff, i))) {
            for (InstanceVar list : {c.list, c.volume, c.x, c.y, c.falloff})
                s.Call(fn::ds_list_delete, {s.Self(list), i});
        } else {
            i++;
        }
    }
    for (Value i = 0; Lt(i, s.Self(c.max)); i++) {
        const int slot = i.Int();
        if (Refresh(s, c, slot)) {
            s.Self(c.xx).Set(slot, 0);
            s.Self(c.yy).Set(slot, 0);
            s.Self(c.fall).Set(slot, 0);
        }
        if (!CanStart(s, c, slot)) continue;
        if (Gt(Distance(s, ListAt(s, c.x, 0), ListAt(s, c.y, 0)), ListAt(s, c.falloff, 0))) continue;
        const Value handle = StartOldest(s, c, slot);
        s.Self(c.xx).Set(slot, ListAt(s, c.x, 0));
        s.Self(c.yy).Set(slot, ListAt(s, c.y, 0));
        s.Self(c.fall).Set(slot, ListAt(s, c.falloff, 0));
        const Value fall = s.Self(c.fall).At(slot);
        const Value d = Distance(s, s.Self(c.xx).At(slot), s.Self(c.yy).At(slot));
        s.Call(fn::audio_sound_gain, {handle, Falloff(fall, d) * Volume(c.setting) * Volume(iv::s_master), 0});
        DropOldest(s, c);
    }
    for (InstanceVar list : {c.list, c.volume, c.x, c.y, c.falloff})
        s.Call(fn::ds_list_clear, {s.Self(list)});
}

}  // namespace

// ---- audio_engine: "Create_0 Destroy_0 Step_0 Draw_0" ----

WQ_EVENT(wql_Object_audio_engine_Create_0) {
    s.Line(1);
    s.Self(iv::soundtrack) = -1;
    s.Line(3);
    for (int i = 0; i < kSlots; ++i) {
        for (const Channel* c : kChannels)
            s.Self(c->playing).Set(i, 0);  // freed by the first step, which finds nothing playing
        for (InstanceVar v : {iv::weaponfire_xx, iv::weaponfire_yy, iv::weaponfire_fall, iv::warhead_xx,
                              iv::warhead_yy, iv::warhead_fall})
            s.Self(v).Set(i, 0);
    }
    s.Line(20);
    for (InstanceVar Channel::*field : {&Channel::list, &Channel::volume, &Channel::x, &Channel::y, &Channel::falloff})
        for (const Channel* c : kChannels)
            s.Self(c->*field) = s.Call(fn::ds_list_create);
    s.Line(50);
    s.Self(iv::track_max) = 1;
    s.Self(iv::voice_max) = 1;
    s.Self(iv::weaponfire_max) = 64;
    s.Self(iv::warhead_max) = 64;
    s.Self(iv::ui_max) = 1;
    s.Line(56);
    s.Self(iv::track_kick) = 0;
    s.Self(iv::voice_kick) = 0;
    s.Self(iv::weaponfire_kick) = 1;
    s.Self(iv::warhead_kick) = 1;
    s.Self(iv::ui_kick) = 0;
}

// The lists go; the sounds started play on.
WQ_EVENT(wql_Object_audio_engine_Destroy_0) {
    s.Line(1);
    for (InstanceVar Channel::*field : {&Channel::list, &Channel::volume, &Channel::x, &Channel::y, &Channel::falloff})
        for (const Channel* c : kChannels)
            s.Call(fn::ds_list_destroy, {s.Self(c->*field)});
}

WQ_EVENT(wql_Object_audio_engine_Step_0) {
    s.Line(1);
    PlainChannel(s, kTrack, true);
    s.Line(20);
    PlainChannel(s, kVoice, true);
    s.Line(40);
    PositionalChannel(s, kWeaponfire);
    s.Line(80);
    PositionalChannel(s, kWarhead);
    s.Line(120);
    PlainChannel(s, kUi, false);
    // The editor takes ten interface sounds at once, from the next step on.
    s.Line(140);
    const Value editing = common::OrZero(Of(obj::ingame_sys, iv::editing));
    if (Eq(editing, 0)) s.Self(iv::ui_max) = 1;
    if (Eq(editing, 1)) s.Self(iv::ui_max) = 10;
}

WQ_EVENT(wql_Object_audio_engine_Draw_0) {
    s.Line(1);
    s.Call(fn::draw_set_colour, {16777215});
}
