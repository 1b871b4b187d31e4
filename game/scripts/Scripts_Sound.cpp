// Sound requests of the match: queue_sound hands a sound to one of the five queues of the
// audio_engine mixer (and makes room by eviction in the kinds that allow it), scr_vo_line turns an
// announcer line id into an interface request, scr_return_sound picks one of a unit's three voice
// numbers at random.
#include "kit/Kit_Random.h"
#include "scripts/Scripts_Library.h"

using namespace wq;

namespace {

// One queue of audio_engine: its parallel lists, capacity, eviction flag and channel arrays.
// Positional kinds also keep x, y and falloff per request and per channel.
struct SoundQueue {
    InstanceVar list, volume;
    bool positional = false;
    InstanceVar x{}, y{}, falloff{};
    InstanceVar max, kick, playing;
    InstanceVar channelX{}, channelY{}, channelFall{};
};

// By kind: 0 track, 1 voice, 2 weaponfire, 3 warhead, 4 ui.
const SoundQueue kQueues[] = {
    {.list = iv::track_list,
     .volume = iv::track_volume,
     .max = iv::track_max,
     .kick = iv::track_kick,
     .playing = iv::track_playing},
    {.list = iv::voice_list,
     .volume = iv::voice_volume,
     .max = iv::voice_max,
     .kick = iv::voice_kick,
     .playing = iv::voice_playing},
    {iv::weaponfire_list, iv::weaponfire_volume, true, iv::weaponfire_x, iv::weaponfire_y,
     iv::weaponfire_falloff, iv::weaponfire_max, iv::weaponfire_kick, iv::weaponfire_playing,
     iv::weaponfire_xx, iv::weaponfire_yy, iv::weaponfire_fall},
    {iv::warhead_list, iv::warhead_volume, true, iv::warhead_x, iv::warhead_y, iv::warhead_falloff,
     iv::warhead_max, iv::warhead_kick, iv::warhead_playing, iv::warhead_xx, iv::warhead_yy,
     iv::warhead_fall},
    {.list = iv::ui_list,
     .volume = iv::ui_volume,
     .max = iv::ui_max,
     .kick = iv::ui_kick,
     .playing = iv::ui_playing},
};

void Append(ScriptScope& s, const SoundQueue& q) {
    s.Call(fn::ds_list_add, {Of(obj::audio_engine, q.list), s.Arg(1)});
    s.Call(fn::ds_list_add, {Of(obj::audio_engine, q.volume), s.Arg(2)});
    if (!q.positional) return;
    s.Call(fn::ds_list_add, {Of(obj::audio_engine, q.x), s.Arg(3)});
    s.Call(fn::ds_list_add, {Of(obj::audio_engine, q.y), s.Arg(4)});
    s.Call(fn::ds_list_add, {Of(obj::audio_engine, q.falloff), s.Arg(5)});
}

Value QueueSize(ScriptScope& s, const SoundQueue& q) {
    return s.Call(fn::ds_list_size, {Of(obj::audio_engine, q.list)});
}

}  // namespace

// queue_sound(kind, sound, volume, x, y, falloff). Without a mixer nothing is queued.
WQ_SCRIPT(wql_Script_queue_sound) {
    s.Line(2);
    const int32_t kind = s.Arg(0).Int();
    if (kind < 0 || kind > 4) return;
    if (!InstanceExists(s, obj::audio_engine)) return;
    const SoundQueue& q = kQueues[kind];
    s.Line(4);
    if (Lt(QueueSize(s, q), Of(obj::audio_engine, q.max))) Append(s, q);
    s.Line(10);
    if (Eq(Of(obj::audio_engine, q.kick).Get(), 1) && Ge(QueueSize(s, q), Of(obj::audio_engine, q.max))) {
        // A random channel is cut off and freed, the mixer plays what is queued, and the request
        // is queued again.
        s.Line(11);
        const int32_t r = s.Call(fn::floor, {s.Call(fn::random, {Of(obj::audio_engine, q.max)})}).Int();
        s.Line(12);
        s.Call(fn::audio_stop_sound, {Of(obj::audio_engine, q.playing, r)});
        s.Line(13);
        Of(obj::audio_engine, q.playing, r) = -1;
        if (q.positional) {
            Of(obj::audio_engine, q.channelX, r) = 0;
            Of(obj::audio_engine, q.channelY, r) = 0;
            Of(obj::audio_engine, q.channelFall, r) = 0;
        }
        s.Line(17);
        for (With with(s, obj::audio_engine); with.Next();)
            s.Call(fn::event_perform, {3, 0});
        s.Line(18);
        Append(s, q);
    }
}

// scr_vo_line(voice_set, line_id): ids 0 to 92 name the sounds 142 to 235 in order, except that id
// 12 repeats sound 142 and sounds 156 and 199 have no id. Set 0 is the only set.
WQ_SCRIPT(wql_Script_scr_vo_line) {
    s.Line(2);
    if (s.Arg(0).Int() != 0) return;
    const int32_t line = s.Arg(1).Int();
    if (line < 0 || line > 92) return;
    int32_t sound;
    if (line <= 11)
        sound = snd::air_enemy_detected_1 + line;
    else if (line == 12)
        sound = snd::air_enemy_detected_1;
    else if (line <= 14)
        sound = snd::enemy_command_center_destroyed_1 + (line - 13);
    else if (line <= 56)
        sound = snd::enemy_unit_sighted_1 + (line - 15);
    else
        sound = snd::fourty_minutes_remaining_1 + (line - 57);
    s.Line(5);
    s.Script(wql_Script_queue_sound, {4, sound, 1, 0, 0, 9999});
}

// scr_return_sound(a, b, c): one of the voice numbers above 0, shuffled (cosmetic generator); number
// n (1 to 46) is sound 30 + n. None set gives 0; a number that names no voice gives undefined.
WQ_SCRIPT(wql_Script_scr_return_sound) {
    s.Line(2);
    Value candidates = s.Call(fn::ds_list_create);
    for (int i = 0; i < 3; ++i) {
        s.Line(3 + i);
        if (Gt(s.Arg(i), 0)) s.Call(fn::ds_list_add, {candidates, s.Arg(i)});
    }
    // Which voice plays is this machine's business (a selection's answer plays only where it was
    // made): the cosmetic generator, so that the match's shared one stays in step.
    s.Line(6);
    {
        CosmeticRandom cosmetic;
        s.Call(fn::ds_list_shuffle, {candidates});
    }
    s.Line(7);
    if (s.Call(fn::ds_list_empty, {candidates}).Truth()) {
        s.Call(fn::ds_list_destroy, {candidates});
        return s.Return(0);
    }
    s.Line(10);
    Value chosen = s.Call(fn::ds_list_find_value, {candidates, 0});
    s.Call(fn::ds_list_destroy, {candidates});
    s.Line(12);
    const double v = chosen.Real();
    if (chosen.Is(ValueKind::Real) && v >= 1 && v <= 46 && v == static_cast<double>(static_cast<int32_t>(v)))
        return s.Return(30 + chosen);
    return s.Return(Value());
}
