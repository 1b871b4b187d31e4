// queue_sound, scr_vo_line and scr_return_sound over the match's audio_engine, its queues as the
// mixer's Create makes them and its slots as its first step leaves them (free).
#include <gtest/gtest.h>

#include <set>

#include "Files/Base/Base_Random.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "game/fixture/MatchFixture.h"
#include "kit/Kit_Random.h"

using namespace wq;

namespace match_test {
namespace {

struct Queue {
    std::vector<InstanceVar> lists;  // sound, volume (and x, y, falloff)
    InstanceVar max, kick, playing;
    double capacity, evicts;
};

class SoundScripts : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        StartUnitMatch();
        mixer = Instance_FindById(IdsOf(obj::audio_engine).front());
        queues = {
            {{iv::track_list, iv::track_volume}, iv::track_max, iv::track_kick, iv::track_playing, 1, 0},
            {{iv::voice_list, iv::voice_volume}, iv::voice_max, iv::voice_kick, iv::voice_playing, 1, 0},
            {{iv::weaponfire_list, iv::weaponfire_volume, iv::weaponfire_x, iv::weaponfire_y,
              iv::weaponfire_falloff},
             iv::weaponfire_max,
             iv::weaponfire_kick,
             iv::weaponfire_playing,
             64,
             1},
            {{iv::warhead_list, iv::warhead_volume, iv::warhead_x, iv::warhead_y, iv::warhead_falloff},
             iv::warhead_max,
             iv::warhead_kick,
             iv::warhead_playing,
             64,
             1},
            {{iv::ui_list, iv::ui_volume}, iv::ui_max, iv::ui_kick, iv::ui_playing, 1, 0},
        };
        for (const Queue& q : queues) {
            EXPECT_EQ(Real(mixer, q.max), q.capacity);
            EXPECT_EQ(Real(mixer, q.kick), q.evicts);
            for (int c = 0; c < 128; ++c)
                Slot(mixer, q.playing).Set(c, -1);
        }
    }
    static void Queue6(double kind, double sound, double volume = 1, double x = 0, double y = 0,
                       double fall = 0) {
        Scope s("sound_test", Controller(), Controller());
        s.Script(wql_Script_queue_sound, {kind, sound, volume, x, y, fall});
    }
    std::vector<double> Entries(InstanceVar list) { return Numbers(Var(mixer, list)); }
    void ClearQueues() {
        for (const Queue& q : queues)
            for (InstanceVar v : q.lists)
                Call(fn::ds_list_clear, {Var(mixer, v)});
    }
    CInstance* mixer = nullptr;
    std::vector<Queue> queues;
};

TEST_F(SoundScripts, TheKindIsTruncatedAndOnlyZeroToFourQueue) {
    struct Case {
        double kind;
        int queue;  // -1 none
    };
    for (const Case& c : {Case{4.7, 4}, Case{0, 0}, Case{1.2, 1}, Case{-0.5, 0}, Case{-1, -1}, Case{5, -1}}) {
        SCOPED_TRACE(c.kind);
        ClearQueues();
        Queue6(c.kind, 17);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(Entries(queues[k].lists[0]),
                      k == c.queue ? std::vector<double>{17} : std::vector<double>{});
    }
}

TEST_F(SoundScripts, ASecondInterfaceRequestInAStepIsDroppedButTheEditorTakesTen) {
    Queue6(4, 5);
    Queue6(4, 6);
    EXPECT_EQ(Entries(iv::ui_list), std::vector<double>{5});
    ClearQueues();
    Var(mixer, iv::ui_max) = 10;  // the mixer's value in editor mode
    for (int i = 0; i < 12; ++i)
        Queue6(4, i);
    EXPECT_EQ(Entries(iv::ui_list).size(), 10u);
}

TEST_F(SoundScripts, VoiceRequestsKeepOnlySoundAndVolume) {
    Queue6(1, 40, 0.8, 123, 456, 1024);
    EXPECT_EQ(Entries(iv::voice_list), std::vector<double>{40});
    EXPECT_EQ(Entries(iv::voice_volume), std::vector<double>{0.8});
    Queue6(2, 41, 0.5, 123, 456, 1024);
    EXPECT_EQ(Entries(iv::weaponfire_x), std::vector<double>{123});
    EXPECT_EQ(Entries(iv::weaponfire_y), std::vector<double>{456});
    EXPECT_EQ(Entries(iv::weaponfire_falloff), std::vector<double>{1024});
}

TEST_F(SoundScripts, TheSixtyFourthWeaponSoundEvictsOneRandomChannelAndFlushes) {
    RecordCalls({"audio_stop_sound", "event_perform"});
    // Every slot plays; the requests are heard at the listener, the centre of view 0.
    std::vector<double> busy;
    for (int c = 0; c < 64; ++c) {
        busy.push_back(Call(fn::audio_play_sound, {snd::click_1, 1, 1}).Real());
        Slot(mixer, iv::weaponfire_playing).Set(c, busy.back());
        Slot(mixer, iv::weaponfire_fall).Set(c, 1024);
    }
    const double x = Slot(mixer, bv::view_xview, 0).Real() + 960, y = Slot(mixer, bv::view_yview, 0).Real() + 540;
    for (int i = 0; i < 63; ++i)
        Queue6(2, snd::click_1, i, x, y, 1024);
    EXPECT_TRUE(CallsOf("audio_stop_sound").empty());
    EXPECT_TRUE(CallsOf("event_perform").empty());
    const int32_t seed = 4242;
    Random_SetSeed(seed);
    Queue6(2, snd::click_1, 63, x, y, 1024);
    const uint32_t after = Random_Next32();
    Random_SetSeed(seed);
    const int expectedChannel = static_cast<int>(Random_Real(64));
    EXPECT_EQ(after, Random_Next32());  // one draw

    ASSERT_EQ(CallsOf("audio_stop_sound").size(), 1u);
    EXPECT_EQ(CallsOf("audio_stop_sound")[0], std::to_string(static_cast<int>(busy[expectedChannel])));
    // The freed slot took the oldest request at once; the others play on.
    const Value playing = Slot(mixer, iv::weaponfire_playing).Get();
    EXPECT_NE(playing.At(expectedChannel).Real(), busy[expectedChannel]);
    EXPECT_TRUE(Call(fn::audio_is_playing, {playing.At(expectedChannel)}).Truth());
    const int other = (expectedChannel + 1) % 64;
    EXPECT_EQ(playing.At(other).Real(), busy[other]);
    // The mixer's step ran at once on the mixer and emptied the queue, then the request was queued
    // again.
    EXPECT_EQ(CallsBy("event_perform", mixer->id), std::vector<std::string>{"3 0"});
    EXPECT_EQ(Entries(iv::weaponfire_volume), std::vector<double>{63});
}

TEST_F(SoundScripts, WithoutAMixerNothingHappens) {
    // List 0, which an unset queue variable would name, is left alone.
    const double before = Call(fn::ds_list_size, {0}).Real();
    Instance_Destroy(mixer);
    Queue6(4, 5);
    Queue6(2, 5);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Call(fn::ds_list_size, {0}).Real(), before);
}

TEST_F(SoundScripts, VoiceLinesNameTheirSounds) {
    struct Case {
        double set, line;
        std::vector<double> queued;
    };
    const std::vector<Case> cases = {
        {0, 33, {snd::you_won_1}},
        {0, 12, {142}},
        {0, 0, {142}},
        {1, 33, {}},
        {0, 93, {}},
        {0, -1, {}},
        {0, 92.9, {snd::silo_destroy_activated_1}},
        {0, 32, {snd::you_lost_1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set << ", " << c.line);
        ClearQueues();
        Scope s("sound_test", Controller(), Controller());
        s.Script(wql_Script_scr_vo_line, {c.set, c.line});
        EXPECT_EQ(Entries(iv::ui_list), c.queued);
        if (!c.queued.empty()) {
            EXPECT_EQ(Entries(iv::ui_volume), std::vector<double>{1});
        }
    }
}

TEST_F(SoundScripts, TheVoiceLinesCoverTheAnnouncerSoundsButTwo) {
    std::multiset<double> sounds;
    for (int line = 0; line <= 92; ++line) {
        ClearQueues();
        Scope s("sound_test", Controller(), Controller());
        s.Script(wql_Script_scr_vo_line, {0, line});
        for (double v : Entries(iv::ui_list))
            sounds.insert(v);
    }
    EXPECT_EQ(sounds.size(), 93u);
    EXPECT_EQ(sounds.count(142), 2u);
    for (int sound = 142; sound <= 235; ++sound)
        if (sound != snd::enemy_engaged_1 && sound != snd::thirty_seconds_remaining_1) {
            EXPECT_GE(sounds.count(sound), 1u) << sound;
        }
    EXPECT_EQ(sounds.count(snd::enemy_engaged_1) + sounds.count(snd::thirty_seconds_remaining_1), 0u);
}

class VoiceChoice : public SoundScripts {
protected:
    static Value Choose(double a, double b, double c) {
        Scope s("sound_test", Controller(), Controller());
        return s.Script(wql_Script_scr_return_sound, {a, b, c});
    }
    // The cosmetic generator's words the call drew.
    static int Draws(double a, double b, double c) {
        CosmeticRandom cosmetic;
        const int32_t seed = 99;
        Random_SetSeed(seed);
        Choose(a, b, c);
        const uint32_t next = Random_Next32();
        Random_SetSeed(seed);
        for (int n = 0; n < 200; ++n)
            if (Random_Next32() == next) return n;
        return -1;
    }
};

TEST_F(VoiceChoice, ANumberIsThirtyPlusTheVoiceAndOtherNumbersNameNothing) {
    struct Case {
        double a, b, c;
        double sound;  // NaN: undefined
    };
    const double undefined = std::nan("");
    for (const Case& k : {Case{5, 0, 0, 35}, Case{-3, 0, 7, 37}, Case{0, 0, 0, 0}, Case{47, 0, 0, undefined},
                          Case{2.5, 0, 0, undefined}, Case{0, 46, -1, 76}, Case{1, 0, 0, 31}}) {
        SCOPED_TRACE(testing::Message() << k.a << ", " << k.b << ", " << k.c);
        const Value v = Choose(k.a, k.b, k.c);
        if (std::isnan(k.sound))
            EXPECT_TRUE(v.Is(ValueKind::Undefined));
        else
            EXPECT_EQ(v.Real(), k.sound);
    }
}

TEST_F(VoiceChoice, ThreeCandidatesAllComeUpAndEachDrawsSixteenWords) {
    Random_SetStreamSeed(RandomStream::Cosmetic, 7);  // the generator the voices come from
    std::set<double> seen;
    for (int i = 0; i < 60; ++i)
        seen.insert(Choose(12, 13, 14).Real());
    EXPECT_EQ(seen, (std::set<double>{42, 43, 44}));
    EXPECT_EQ(Draws(5, 0, 0), 16);
    EXPECT_EQ(Draws(12, 13, 14), 48);
    EXPECT_EQ(Draws(0, 0, 0), 0);
    // The match's shared generator stays where it was: only the machine that asked plays the voice.
    const uint64_t before = Random_Draws(RandomStream::Simulation);
    Choose(12, 13, 14);
    EXPECT_EQ(Random_Draws(RandomStream::Simulation), before);
}

TEST_F(VoiceChoice, NoListIsLeftBehind) {
    constexpr int kDsList = 2;
    const Value before = Call(fn::ds_list_create);
    Call(fn::ds_list_destroy, {before});
    for (auto args : {std::array{5.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {47.0, 0.0, 0.0}, {12.0, 13.0, 14.0}})
        Choose(args[0], args[1], args[2]);
    for (int id = before.Int(); id < before.Int() + 8; ++id)
        EXPECT_FALSE(Call(fn::ds_exists, {id, kDsList}).Truth()) << id;
}

}  // namespace
}  // namespace match_test
