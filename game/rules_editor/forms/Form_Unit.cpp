// The unit definition form (kind 1): 153 rows over r_unit_string and r_unit_type, codes 0 to 22 and
// the form's own choices 28 (death type), 40 (aura ability), 41 (particle) and 52 (looping sound).
// The name tables are the form's own texts; a stored number means the name at that position, so
// their order is part of the definition files' meaning.
//
// Markers differ from the sidebar form's: number fields (0 and 8) carry spr_int_mod, flags
// spr_binary, the name row none, and every other box spr_reference.
#include <iterator>

#include "resources/Resources.h"
#include "rules_editor/forms/Form_Renderer.h"

using namespace wq;

namespace forms {

namespace {

// The unit copy's category table has a fifth name after the weapon copy's four (the sidebar's puts
// "Category Unset" first instead).
constexpr const char* kCategories[] = {"Main Structure", "Defence Structure", "Infantry", "Vehicle/Navi",
                                       "Custom"};
constexpr const char* kArmours[] = {"None", "Wood", "Flak", "Steel", "Concrete"};
constexpr const char* kLocomotions[] = {"Ground", "Water", "Ground & Water", "Unbound"};

constexpr const char* kDeathTypes[] = {
    "None (Disappears)",          "Infantry death animation", "Vaporizes (Electric)", "Vaporizes (Heat)",
    "Vaporizes (Plasma)",         "Explodes (Blood)",         "Explodes (Metal)",     "Explodes (Plasma)",
    "Explodes (Metal+Blood)",     "Explodes (Dir Blood)",     "Explodes (Dir Metal)", "Explodes (Dir Plasma)",
    "Explodes (Dir Metal+Blood)", "Medium Explosion",         "Huge Explosion",
};
constexpr const char* kAuras[] = {
    "None",       "Regenerate",   "Modify Speed",    "Modify ROF",     "Modify Defence",
    "Modify ROT", "Modify Range", "Modify Immortal", "Modify Stealth",
};
constexpr const char* kParticles[] = {
    "None",       "Water Ripples", "Light Dust",     "Heavy Dust", "Short Ghost",
    "Long Ghost", "Smoke",         "Smoke and Fire", "Sparks",     "Helicopter Dust",
};
constexpr const char* kLoopSounds[] = {"None", "Engine Rumble", "Helicopter", "Drone", "Whispers"};
static_assert(std::size(kDeathTypes) == 15 && std::size(kAuras) == 9 && std::size(kParticles) == 10 &&
              std::size(kLoopSounds) == 5);

// Lines marked derived are worked out from the lengths of the cases around them: most cases follow
// each other four lines apart (an end, the next case label). The twelve spare lines between the
// blank row and the particle choice are put between the death type and the aura choices. The name
// row has no marker statement, and the particle and looping sound choices have lines of their own
// between their first statements: their layouts say where those statements stand.
constexpr CaseSpec kCases[] = {
    {.code = 0, .widget = Widget::Number, .marker = spr::spr_int_mod, .waitsForTab = true, .line = 1426},
    {.code = 1, .widget = Widget::Flag, .marker = spr::spr_binary, .waitsForTab = true, .line = 1439},
    {.code = 2, .widget = Widget::Ref, .marker = spr::spr_reference, .list = iv::l_units, .line = 1471},
    {.code = 3, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Icon", .line = 1488},
    {.code = 4, .widget = Widget::Choice, .marker = spr::spr_reference, .names = kCategories, .line = 1504},
    {.code = 5, .widget = Widget::Name, .waitsForTab = true, .bare = true, .line = 1549},
    {.code = 6, .widget = Widget::Choice, .marker = spr::spr_reference, .names = kArmours, .line = 1560},
    {.code = 7, .widget = Widget::Choice, .marker = spr::spr_reference, .names = kLocomotions, .line = 1605},
    {.code = 8,
     .widget = Widget::Number,
     .marker = spr::spr_int_mod,
     .waitsForTab = true,
     .line = 1644,
     .derived = true},
    {.code = 9, .widget = Widget::Ref, .marker = spr::spr_reference, .list = iv::l_weapons, .line = 1657},
    {.code = 10, .widget = Widget::Ref, .marker = spr::spr_reference, .list = iv::l_warheads, .line = 1675},
    {.code = 11, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Turret", .line = 1692},
    {.code = 12,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Aura",
     .line = 1708,
     .derived = true},
    {.code = 13,
     .widget = Widget::Ref,
     .marker = spr::spr_reference,
     .list = iv::l_particles,
     .line = 1724,
     .derived = true},
    {.code = 14, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Sound", .line = 1741},
    {.code = 15, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Art", .line = 1757},
    {.code = 16,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Art",
     .line = 1773,
     .derived = true},
    {.code = 17,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Art",
     .line = 1789,
     .derived = true},
    {.code = 18,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Art",
     .line = 1805,
     .derived = true},
    {.code = 19,
     .widget = Widget::Ref,
     .marker = spr::spr_reference,
     .list = iv::l_projectiles,
     .line = 1821,
     .derived = true},
    {.code = 20, .widget = Widget::Heading, .line = 1838, .derived = true},
    {.code = 21, .widget = Widget::Rule, .line = 1854, .derived = true},
    {.code = 22, .widget = Widget::Spacer, .line = 1866, .derived = true},
    {.code = 28,
     .widget = Widget::Choice,
     .marker = spr::spr_reference,
     .names = kDeathTypes,
     .line = 1876,
     .derived = true},
    {.code = 40,
     .widget = Widget::Choice,
     .marker = spr::spr_reference,
     .names = kAuras,
     .line = 1993,
     .derived = true},
    {.code = 41,
     .widget = Widget::Choice,
     .marker = spr::spr_reference,
     .names = kParticles,
     .line = 2062,
     .layout = {.box = 4, .marker = 7, .test = 9, .text = 14}},
    {.code = 52,
     .widget = Widget::Choice,
     .marker = spr::spr_reference,
     .names = kLoopSounds,
     .line = 2142,
     .layout = {.box = 4, .marker = 6, .test = 8, .text = 13}},
};

}  // namespace

// The preamble is the body of an outer loop over the row counter: black, and the alpha by the
// stripe toggle, before the rows (the first label sets its own colour and alpha).
const FormSpec kUnitForm = {
    .kind = kUnit,
    .labels = iv::r_unit_string,
    .types = iv::r_unit_type,
    .cases = kCases,
    .preamble =
        {.set = true, .colour = 0, .alpha = 0.5, .byToggle = true, .alphaOnToggle = 0.25, .outerLoop = true},
    .ruleX = 648,
    .headingDy = 8,
    .scrolls = true,
    .lines = {.preamble = 1386,
              .colour = 1394,
              .alpha = 1396,
              .loop = 1406,
              .window = 1409,
              .halign = 1413,
              .label = 1415,
              .alphaOne = 1417,
              .centre = 1419,
              .dispatch = 1421,
              .alphaOnToggle = 1399,
              .flip = 1402,
              .derived = true,  // the second alpha test and the flip of the toggle
              .end = 2197},
};

namespace {
const FormRegistration kUnitRegistration{kUnit, &kUnitForm, DrawForm};
}  // namespace

}  // namespace forms
