// soundscape: an ambient sound source of the map, looping one of ten sounds while the match is out
// of editor mode, at one loudness everywhere or fading with the distance to the view's centre.
// Input and drawing are the placed objects' pattern; it follows the "View Foliage" toggle.
#include <cmath>

#include "common/Common_Grid.h"
#include "editor/placed/Placed_Objects.h"

using namespace wq;

namespace {

const placed::Member& kMember = placed::kSoundscape;
constexpr int32_t kSoundscapePanel = 5;
constexpr int32_t kPriority = 5;

// my_sound 1..10, truncated toward zero; -1 for none.
int32_t SoundOf(const Value& choice) {
    const double k = std::trunc(choice.Real());
    static const int32_t kSounds[] = {snd::light_wind_loop_1, snd::heavy_wind_loop_1, snd::ocean_loop_1,
                                      snd::war_loop_1,        snd::fire_loop_1,       snd::canyon_loop_1,
                                      snd::drone_loop_1,      snd::space_loop_1,      snd::computer_loop_1,
                                      snd::rain_loop_1};
    if (!(k >= 1 && k <= 10)) return -1;
    return kSounds[static_cast<int32_t>(k) - 1];
}

Value Volumes() {
    return common::OrZero(Of(obj::obj_console, iv::s_ui)) *
           common::OrZero(Of(obj::obj_console, iv::s_master));
}

void Stop(Scope& s) {
    if (!Ne(s.Self(iv::snd), 0)) return;
    s.Call(fn::audio_stop_sound, {s.Self(iv::snd)});
    s.Self(iv::snd) = 0;
}

}  // namespace

WQ_EVENT(wql_Object_soundscape_Create_0) {
    s.Line(1);
    s.Self(iv::u_id) = 0;
    s.Self(iv::my_sound) = 0;
    s.Self(iv::my_volume) = 100;
    s.Self(iv::my_radius) = 1024;
    for (InstanceVar v :
         {iv::my_global, iv::my_disabled, iv::function, iv::snd, iv::uni, iv::depth_offset, iv::move,
          iv::selected, iv::p_open, iv::xx, iv::yy, iv::height, iv::type, iv::side, iv::rot, iv::floatbob})
        s.Self(v) = 0;
    s.Self(iv::scaleoffset) = 2;
    s.Self(bv::sprite_index) = spr::spr_soundscape;
    s.Self(bv::image_speed) = 0;
    s.Line(2);
    placed::TakeId(s, obj::soundscape, gv::soundscape_uid);
    s.Line(3);
    s.Self(bv::alarm, 0) = 1;
}

// A deleted or erased soundscape takes its voice with it.
WQ_EVENT(wql_Object_soundscape_Destroy_0) {
    s.Line(1);
    Stop(s);
}

WQ_EVENT(wql_Object_soundscape_Alarm_0) {
    placed::Alarm0(s, kMember);
}

WQ_EVENT(wql_Object_soundscape_Step_0) {
    placed::StepPattern(s, kMember);
    // The voice's loudness, local or global, every step whatever the editor does.
    s.Line(20);
    if (!Eq(s.Self(iv::function), 1) || !Ne(s.Self(iv::snd), 0)) return;
    const Value volume = s.Self(iv::my_volume) / 100;
    if (Eq(s.Self(iv::my_global), 0)) {
        const Value d = s.Call(
            fn::point_distance,
            {s.Self(bv::view_xview, 0) + 960, s.Self(bv::view_yview, 0) + 540, s.Self(bv::x), s.Self(bv::y)});
        const Value radius = s.Self(iv::my_radius);
        const Value gain = (radius - d) / radius * volume * Volumes();
        s.Call(fn::audio_sound_gain, {s.Self(iv::snd), gain, 0});
    }
    if (Eq(s.Self(iv::my_global), 1)) s.Call(fn::audio_sound_gain, {s.Self(iv::snd), volume * Volumes(), 0});
}

WQ_EVENT(wql_Object_soundscape_Mouse_53) {
    placed::LeftPress(s, kMember);
}

WQ_EVENT(wql_Object_soundscape_Mouse_54) {
    placed::RightPress(s, kMember);
}

WQ_EVENT(wql_Object_soundscape_Mouse_56) {
    placed::LeftRelease(s, kMember);
}

// User event 0: the "Soundscape Properties" panel, which edits the soundscape through child.
WQ_EVENT(wql_Object_soundscape_Other_10) {
    s.Line(1);
    placed::OpenPanel(s, kSoundscapePanel, [] {});
}

// User event 1: the sound starts (a voice already playing is stopped first, so none is left
// behind).
WQ_EVENT(wql_Object_soundscape_Other_11) {
    s.Line(1);
    if (!Eq(s.Self(iv::my_disabled), 0)) return;
    s.Line(2);
    Stop(s);
    s.Self(iv::function) = 1;
    s.Line(3);
    const int32_t sound = SoundOf(s.Self(iv::my_sound));
    if (sound >= 0) s.Self(iv::snd) = s.Call(fn::audio_play_sound, {sound, kPriority, 1});
}

// User event 2: the sound stops.
WQ_EVENT(wql_Object_soundscape_Other_12) {
    s.Line(1);
    s.Self(iv::function) = 0;
    s.Line(2);
    Stop(s);
}

WQ_EVENT(wql_Object_soundscape_Draw_0) {
    placed::Draw(s, kMember);
}

WQ_EVENT(wql_Object_soundscape_KeyPress_46) {
    placed::DeleteKey(s, kMember);
}
