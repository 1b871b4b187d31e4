// audio_engine, the sound-channel mixer, over the match's loopback sound output: requests queued by
// queue_sound are started, refused, discarded or culled, with gains from the console's volumes and
// the distance to the centre of view 0.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "game/fixture/MatchFixture.h"

using namespace wq;

namespace match_test {
namespace {

// Not sound 0: a slot that Create left at 0 counts as busy while sound 0 plays.
constexpr int32_t kSound = snd::page_right_snd;

class Mixer : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        StartUnitMatch();
        mixer = Instance_FindById(IdsOf(obj::audio_engine).front());
        ASSERT_NE(mixer, nullptr);
        listenerX = Slot(mixer, bv::view_xview, 0).Real() + 960;
        listenerY = Slot(mixer, bv::view_yview, 0).Real() + 540;
        for (InstanceVar v : {iv::s_soundtrack, iv::s_voice, iv::s_weapon, iv::s_warhead, iv::s_ui, iv::s_master})
            Var(Console(), v) = 1;
        MixerStep();  // frees the slots Create left at 0
    }
    void MixerStep() { Perform(mixer, EVENT_STEP, 0); }
    static void Queue(double kind, double sound, double x = 0, double y = 0, double fall = 0) {
        Scope s("mixer_test", Controller(), Controller());
        s.Script(wql_Script_queue_sound, {kind, sound, 1, x, y, fall});
    }
    // A weaponfire request `d` to the right of the listener.
    void Weapon(double d, double fall, double sound = kSound) {
        Queue(2, sound, listenerX + d, listenerY, fall);
    }
    double Handle(InstanceVar playing, int slot) const { return Slot(mixer, playing).At(slot).Real(); }
    static bool Playing(double handle) { return Call(fn::audio_is_playing, {handle}).Truth(); }
    static double Gain(double handle) { return CallByName("audio_sound_get_gain", {handle}).Real(); }
    std::vector<double> Entries(InstanceVar list) { return Numbers(Var(mixer, list)); }
    // Slots whose sound plays (a slot Create left at 0 names sound asset 0, not a sound playing).
    int Busy(InstanceVar playing, int slots) const {
        int n = 0;
        for (int i = 0; i < slots; ++i)
            n += Handle(playing, i) > 0 && Playing(Handle(playing, i));
        return n;
    }

    CInstance* mixer = nullptr;
    double listenerX = 0, listenerY = 0;
};

TEST_F(Mixer, CreateLeavesEveryChannelAsTheQueueWriterExpects) {
    const InstanceVar lists[] = {iv::track_list, iv::voice_list, iv::weaponfire_list, iv::warhead_list, iv::ui_list,
                                 iv::track_x,    iv::ui_falloff};
    for (InstanceVar v : lists)
        EXPECT_TRUE(Call(fn::ds_exists, {Var(mixer, v), 2}).Truth());
    EXPECT_EQ(Real(mixer, iv::soundtrack), -1);
    EXPECT_EQ(Real(mixer, iv::weaponfire_max), 64);
    EXPECT_EQ(Real(mixer, iv::warhead_kick), 1);
    EXPECT_EQ(Real(mixer, iv::ui_kick), 0);
    // The first step freed the slots it visits, and only those.
    EXPECT_EQ(Handle(iv::track_playing, 0), -1);
    EXPECT_EQ(Handle(iv::weaponfire_playing, 63), -1);
    EXPECT_EQ(Handle(iv::weaponfire_playing, 64), 0);
    EXPECT_EQ(Slot(mixer, iv::warhead_fall).At(127).Real(), 0);
}

TEST_F(Mixer, ASecondVoiceIsRefusedAndABusySlotDiscardsTheQueuedOne) {
    Queue(1, kSound);
    Queue(1, snd::page_left_snd);
    EXPECT_EQ(Entries(iv::voice_list), std::vector<double>{kSound});
    MixerStep();
    const double first = Handle(iv::voice_playing, 0);
    EXPECT_TRUE(Playing(first));
    EXPECT_TRUE(Entries(iv::voice_list).empty());
    // The slot is busy: the next request is thrown away at the step's end, and never plays later.
    Queue(1, snd::page_left_snd);
    MixerStep();
    EXPECT_EQ(Handle(iv::voice_playing, 0), first);
    EXPECT_TRUE(Entries(iv::voice_list).empty());
    EXPECT_TRUE(Entries(iv::voice_volume).empty());
    Call(fn::audio_stop_sound, {first});
    MixerStep();
    EXPECT_EQ(Handle(iv::voice_playing, 0), -1);
}

TEST_F(Mixer, PositionalGainFallsWithDistanceAndFarRequestsNeverStart) {
    Var(Console(), iv::s_weapon) = 0.5;
    Var(Console(), iv::s_master) = 0.8;
    struct Case {
        double d, fall;
        double gain;  // NaN: never starts
    };
    const double never = std::nan("");
    const Case cases[] = {
        {0, 1000, 0.4}, {250, 1000, 0.3}, {1000, 1000, 0}, {1000.5, 1000, never}, {0, 0, 0.4}, {1, 0, never},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << ", F " << c.fall);
        Weapon(c.d, c.fall);
        MixerStep();
        const double handle = Handle(iv::weaponfire_playing, 0);
        EXPECT_TRUE(Entries(iv::weaponfire_x).empty());
        if (std::isnan(c.gain)) {
            EXPECT_EQ(handle, -1);
            continue;
        }
        ASSERT_TRUE(Playing(handle));
        EXPECT_NEAR(Gain(handle), c.gain, 1e-6);
        EXPECT_FALSE(std::isnan(Gain(handle)));
        EXPECT_EQ(Slot(mixer, iv::weaponfire_fall).At(0).Real(), c.fall);
        // The gain stays while the camera moves.
        Slot(mixer, bv::view_xview, 0) = Slot(mixer, bv::view_xview, 0).Real() + 500;
        MixerStep();
        EXPECT_NEAR(Gain(handle), c.gain, 1e-6);
        Slot(mixer, bv::view_xview, 0) = listenerX - 960;
        Call(fn::audio_stop_sound, {handle});
        MixerStep();
    }
}

TEST_F(Mixer, SeventyWeaponRequestsOverSixtyFourBusySlotsEvictOnceAndStartWhatFreed) {
    std::vector<double> busy;
    for (int i = 0; i < 64; ++i) {
        Weapon(0, 1000);
        if (i % 16 == 15) MixerStep();  // 16 at a time: past the queue's limit nothing is queued
    }
    for (int i = 0; i < 64; ++i)
        busy.push_back(Handle(iv::weaponfire_playing, i));
    ASSERT_EQ(Busy(iv::weaponfire_playing, 64), 64);
    // Requests 1 to 63 queue; the 64th fills the queue, evicts one slot, the nested pass starts
    // request 1 there and clears the queue, and request 64 is queued again; 65 to 70 follow it.
    for (int i = 1; i <= 70; ++i)
        Queue(2, kSound, listenerX, listenerY, 1000 + i);
    EXPECT_EQ(Entries(iv::weaponfire_falloff),
              (std::vector<double>{1064, 1065, 1066, 1067, 1068, 1069, 1070}));
    int replaced = -1;
    for (int i = 0; i < 64; ++i)
        if (Handle(iv::weaponfire_playing, i) != busy[i]) {
            EXPECT_EQ(replaced, -1) << "a second slot changed";
            replaced = i;
        }
    ASSERT_NE(replaced, -1);
    EXPECT_FALSE(Playing(busy[replaced]));
    EXPECT_EQ(Slot(mixer, iv::weaponfire_fall).At(replaced).Real(), 1001);
    // Two more slots free up: the next step starts the two oldest of the seven and drops the rest.
    const int a = (replaced + 1) % 64, b = (replaced + 2) % 64;
    Call(fn::audio_stop_sound, {busy[a]});
    Call(fn::audio_stop_sound, {busy[b]});
    MixerStep();
    EXPECT_TRUE(Entries(iv::weaponfire_list).empty());
    std::vector<double> started = {Slot(mixer, iv::weaponfire_fall).At(std::min(a, b)).Real(),
                                   Slot(mixer, iv::weaponfire_fall).At(std::max(a, b)).Real()};
    EXPECT_EQ(started, (std::vector<double>{1064, 1065}));
    EXPECT_EQ(Busy(iv::weaponfire_playing, 64), 64);
}

TEST_F(Mixer, TrackAndVoiceFollowTheirVolumesButWeaponGainIsFixedAtTheStart) {
    Queue(0, kSound);
    Queue(1, kSound);
    Weapon(0, 1000);
    Queue(4, kSound);
    MixerStep();
    const double track = Handle(iv::track_playing, 0), voice = Handle(iv::voice_playing, 0);
    const double weapon = Handle(iv::weaponfire_playing, 0), ui = Handle(iv::ui_playing, 0);
    for (double h : {track, voice, weapon, ui})
        ASSERT_TRUE(Playing(h));
    for (InstanceVar v : {iv::s_soundtrack, iv::s_voice, iv::s_weapon, iv::s_ui})
        Var(Console(), v) = 0.25;
    Var(Console(), iv::s_master) = 0.5;
    MixerStep();
    EXPECT_DOUBLE_EQ(Gain(track), 0.125);
    EXPECT_DOUBLE_EQ(Gain(voice), 0.125);
    EXPECT_DOUBLE_EQ(Gain(weapon), 1);
    EXPECT_DOUBLE_EQ(Gain(ui), 1);
    // A weapon sound started now takes the new volume.
    Weapon(0, 1000);
    MixerStep();
    EXPECT_DOUBLE_EQ(Gain(Handle(iv::weaponfire_playing, 1)), 0.125);
}

TEST_F(Mixer, TheEditorTakesTenInterfaceSoundsFromTheNextStep) {
    CInstance* ctrl = Controller();
    Var(ctrl, iv::editing) = 1;
    for (int i = 0; i < 3; ++i)
        Queue(4, kSound);
    EXPECT_EQ(Entries(iv::ui_list).size(), 1u);  // the limit is still 1 in this step
    MixerStep();
    EXPECT_EQ(Real(mixer, iv::ui_max), 10);
    EXPECT_EQ(Busy(iv::ui_playing, 10), 1);
    for (int i = 0; i < 12; ++i)
        Queue(4, kSound);
    MixerStep();
    EXPECT_EQ(Busy(iv::ui_playing, 10), 10);
    // Back in play mode: one slot from the next step on; the sounds started play on.
    Var(ctrl, iv::editing) = 0;
    MixerStep();
    EXPECT_EQ(Real(mixer, iv::ui_max), 1);
    EXPECT_TRUE(Playing(Handle(iv::ui_playing, 9)));
    // Another value leaves the limit.
    Var(ctrl, iv::editing) = 2;
    Var(mixer, iv::ui_max) = 4;
    MixerStep();
    EXPECT_EQ(Real(mixer, iv::ui_max), 4);
}

TEST_F(Mixer, DestroyFreesTheTwentyFiveListsAndSoundsPlayOn) {
    Queue(0, kSound);
    MixerStep();
    const double track = Handle(iv::track_playing, 0);
    std::vector<double> lists;
    for (InstanceVar v : {iv::track_list,     iv::voice_list,     iv::weaponfire_list,     iv::warhead_list,
                          iv::ui_list,        iv::track_volume,   iv::voice_volume,        iv::weaponfire_volume,
                          iv::warhead_volume, iv::ui_volume,      iv::track_x,             iv::voice_x,
                          iv::weaponfire_x,   iv::warhead_x,      iv::ui_x,                iv::track_y,
                          iv::voice_y,        iv::weaponfire_y,   iv::warhead_y,           iv::ui_y,
                          iv::track_falloff,  iv::voice_falloff,  iv::weaponfire_falloff,  iv::warhead_falloff,
                          iv::ui_falloff})
        lists.push_back(Real(mixer, v));
    EXPECT_EQ(std::set<double>(lists.begin(), lists.end()).size(), 25u);
    ASSERT_EQ(lists.size(), 25u);
    Instance_Destroy(mixer);
    for (double list : lists)
        EXPECT_FALSE(Call(fn::ds_exists, {list, 2}).Truth()) << list;
    EXPECT_TRUE(Playing(track));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace match_test
