// The faction form (kind 5): 16 rows over r_particle_string and r_particle_type. Its field table uses
// the codes 0, 1, 2, 5, 20 to 22 and the faction's own choices 25 to 27, but its switch keeps a case
// for every code from 0 to 22 as well, so a row of any of those codes draws its cell here too.
//
// Beside the sidebar form it differs in its icons (numbers spr_int_mod, the choices and references
// spr_reference), in a name cell with no icon statement at all, in a category list without an
// "unset" entry, and in its rule lines, which start at x 664.
#include "rules_editor/forms/Form_Faction.h"
#include "resources/Resources.h"
#include "rules_editor/forms/Form_Renderer.h"

using namespace wq;

namespace forms {

namespace {

constexpr const char* kCategories[] = {"Main Structure", "Defence Structure", "Infantry", "Vehicle/Navi"};
constexpr const char* kArmours[] = {"None", "Wood", "Flak", "Steel", "Concrete"};
constexpr const char* kLocomotions[] = {"Ground", "Water", "Ground & Water", "Unbound"};

constexpr CaseSpec Number(int32_t code, int32_t line) {
    return {.code = code,
            .widget = Widget::Number,
            .marker = spr::spr_int_mod,
            .waitsForTab = true,
            .line = line,
            .derived = true};
}
constexpr CaseSpec Ref(int32_t code, InstanceVar list, int32_t line, bool derived) {
    return {.code = code,
            .widget = Widget::Ref,
            .marker = spr::spr_reference,
            .list = list,
            .line = line,
            .derived = derived};
}
constexpr CaseSpec Caption(int32_t code, const char* word, int32_t line) {
    return {.code = code,
            .widget = Widget::Caption,
            .marker = spr::spr_reference,
            .caption = word,
            .line = line,
            .derived = true};
}
constexpr CaseSpec Choice(int32_t code, std::span<const char* const> names, int32_t line, bool derived) {
    return {.code = code,
            .widget = Widget::Choice,
            .marker = spr::spr_reference,
            .names = names,
            .line = line,
            .derived = derived};
}

// The flag, the unit reference, the locomotion names and the weapon reference are the measured
// cases; every other line is worked out from the case lengths as in the sidebar form's copy of the
// switch: four lines from one case's end to the next case, one spare line before the turret.
constexpr CaseSpec kCases[] = {
    Number(0, 4262),
    {.code = 1, .widget = Widget::Flag, .marker = spr::spr_binary, .waitsForTab = true, .line = 4275},
    Ref(2, iv::l_units, 4307, false),
    Caption(3, "Icon", 4324),
    Choice(4, kCategories, 4340, true),
    {.code = 5, .widget = Widget::Name, .waitsForTab = true, .bare = true, .line = 4379, .derived = true},
    Choice(6, kArmours, 4390, true),
    Choice(7, kLocomotions, 4435, false),
    Number(8, 4474),
    Ref(9, iv::l_weapons, 4487, false),
    Ref(10, iv::l_warheads, 4504, true),
    Caption(11, "Turret", 4522),
    Caption(12, "Aura", 4538),
    Ref(13, iv::l_particles, 4554, true),
    Caption(14, "Sound", 4571),
    Caption(15, "Art", 4587),
    Caption(16, "Art", 4603),
    Caption(17, "Art", 4619),
    Caption(18, "Art", 4635),
    Ref(19, iv::l_projectiles, 4651, true),
    {.code = 20, .widget = Widget::Heading, .line = 4668, .derived = true},
    {.code = 21, .widget = Widget::Rule, .line = 4684, .derived = true},
    {.code = 22, .widget = Widget::Spacer, .line = 4696, .derived = true},
    Choice(kTypeUiGraphic, kUiGraphicNames, 4706, true),
    Choice(kTypeVoiceover, kVoiceoverNames, 4751, true),
    Choice(kTypeSoundtrack, kSoundtrackNames, 4802, true),
};

}  // namespace

// No colour or alpha before the loop; the loop's lines stand before the first case as in the
// sidebar form's.
const FormSpec kFactionForm = {
    .kind = kFaction,
    .labels = iv::r_particle_string,
    .types = iv::r_particle_type,
    .cases = kCases,
    .preamble = {.set = false},
    .ruleX = 664,
    .headingDy = 8,
    .scrolls = true,
    .lines = {.preamble = 4246,
              .loop = 4248,
              .window = 4250,
              .halign = 4252,
              .label = 4253,
              .alphaOne = 4254,
              .centre = 4255,
              .dispatch = 4257,
              .derived = true,
              .end = 4873},
};

namespace {
const FormRegistration kFactionRegistration{kFaction, &kFactionForm, DrawForm};
}  // namespace

}  // namespace forms
