// test_u user event 14, a voice request (select, move, attack or death by voice_type), at most one
// between two of the unit's steps; and user event 15, the unit's script read from the ruleset's
// compiled script file into script_type and script_value. Only units that can move and attack
// have a script.
#include "common/Common_Files.h"
#include "common/Common_Iso.h"
#include "units/Unit_Calls.h"

using namespace wq;

namespace {

// The voices of each voice_type (0 select, 1 move, 2 attack, 3 death).
const InstanceVar kVoices[4][3] = {
    {iv::s_select_1, iv::s_select_2, iv::s_select_3},
    {iv::s_move_1, iv::s_move_2, iv::s_move_3},
    {iv::s_attack_1, iv::s_attack_2, iv::s_attack_3},
    {iv::s_death_1, iv::s_death_2, iv::s_death_3},
};

// The game's voice sounds are 31 to 76; anything else (nothing found, no answer) plays nothing.
bool VoiceSound(const Value& sound) {
    if (sound.Kind() != ValueKind::Real && sound.Kind() != ValueKind::Int32 && sound.Kind() != ValueKind::Int64)
        return false;
    return sound.Real() >= 31 && sound.Real() <= 76;
}

constexpr int32_t kVoiceChannel = 1, kScriptRows = 20;

}  // namespace

// User event 14.
WQ_EVENT(wql_Object_test_u_Other_24) {
    s.Line(1);
    if (!Le(s.Self(iv::voice_timer), 0)) return;
    s.Line(2);
    s.Self(iv::voice_timer) = 1;
    s.Line(3);
    const double type = s.Self(iv::voice_type).Real();
    if (!(type > -1 && type < 4)) return;  // truncated toward zero: 0 to 3
    const InstanceVar* voices = kVoices[static_cast<int32_t>(type)];
    const Value sound = units::ReturnSound(s, s.Self(voices[0]), s.Self(voices[1]), s.Self(voices[2]));
    s.Line(12);
    if (!VoiceSound(sound)) return;
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    units::QueueSound(s, kVoiceChannel, sound, 1, common::IsoX(x, y), common::IsoY(x, y), 1);
}

// User event 15.
WQ_EVENT(wql_Object_test_u_Other_25) {
    s.Line(1);
    s.Call(fn::ds_list_clear, {s.Self(iv::script_type)});
    s.Call(fn::ds_list_clear, {s.Self(iv::script_value)});
    s.Line(3);
    if (Eq(s.Self(iv::canattack), 1) && Eq(s.Self(iv::canmove), 1)) {
        common::TextReader file(s, common::CompiledRulesetPath(s, "script_default"));
        s.Self(iv::file) = file.Handle();
        // Records of three lines (name, data, blank) after the two header lines; a file that did not
        // open, or its end, finds nothing.
        bool found = false;
        s.Line(5);
        while (file.IsOpen()) {
            file.Readln();
            file.Readln();
            file.ReadString();
            file.Readln();
            found = Eq(file.ReadReal(), s.Self(iv::script_number));
            if (found || file.Eof()) break;
        }
        s.Line(12);
        if (found) {
            // 20 rows of five values; the fourth is the step type, the fifth its value.
            for (int32_t row = 0; row < kScriptRows; ++row) {
                for (int k = 0; k < 3; ++k)
                    file.ReadReal();
                const Value type = file.ReadReal();
                const Value value = file.ReadReal();
                if (Gt(type, 0)) {
                    s.Call(fn::ds_list_add, {s.Self(iv::script_type), type});
                    s.Call(fn::ds_list_add, {s.Self(iv::script_value), value});
                }
            }
        }
    }
    s.Line(22);
    if (Eq(s.Self(iv::canattack), 0) || Eq(s.Self(iv::canmove), 0)) {
        s.Self(iv::script_start) = 0;
        s.Self(iv::script_number) = 0;
    }
}
