// The script form (kind 4): 101 rows over r_projectile_string and r_projectile_type, "Name" and
// then twenty groups of a spacer, the "Script n" heading, a rule, "Action" (code 24) and "Value".
// The table only uses codes 0, 5, 20, 21, 22 and 24, but the form's switch carries every shared
// widget from 0 to 22 as well, so a row given another code draws as in the other forms. A stored
// number means the name at that position, so the order of the name tables is part of the
// definition files' meaning.
#include <iterator>

#include "resources/Resources.h"
#include "rules_editor/forms/Form_Renderer.h"

using namespace wq;

namespace forms {

namespace {

// The commands a script line can run, by their stored code.
constexpr const char* kCommands[] = {
    "None",
    "Move to waypoint ID",
    "Attack Unit ID",
    "Attack Closest Unit",
    "Attack Closest Structure",
    "Attack Closest Defence",
    "Attack Closest Infantry",
    "Attack Closest Vehicle",
    "Suicide",
    "Follow Unit ID",
    "Enable Trigger ID",
    "Disable Trigger ID",
    "Teleport to waypoint",
    "Execute Script",
    "If Trigger ID is enabled",
    "Jump to script line",
};
static_assert(std::size(kCommands) == 16);

// This form's category table has no "Category Unset": 0 is the first category.
constexpr const char* kCategories[] = {"Main Structure", "Defence Structure", "Infantry", "Vehicle/Navi"};
constexpr const char* kArmours[] = {"None", "Wood", "Flak", "Steel", "Concrete"};
constexpr const char* kLocomotions[] = {"Ground", "Water", "Ground & Water", "Unbound"};

// Lines not marked derived were measured: the unit and weapon references, the category names'
// statements (the case's head lies six lines before them), the name, the art captions of 15, 17 and
// 18, and the heading. The others are worked out from the case lengths: each case starts four lines
// after the one before it ends, the first five after the switch, and the one spare line between
// the weapon reference and the art caption of 15 comes right after the weapon reference, where the
// string form's copy of this switch has it.
constexpr CaseSpec kCases[] = {
    {.code = 0,
     .widget = Widget::Number,
     .marker = spr::spr_int_mod,
     .waitsForTab = true,
     .line = 3649,
     .derived = true},
    {.code = 1,
     .widget = Widget::Flag,
     .marker = spr::spr_binary,
     .waitsForTab = true,
     .line = 3662,
     .derived = true},
    {.code = 2, .widget = Widget::Ref, .marker = spr::spr_reference, .list = iv::l_units, .line = 3694},
    {.code = 3,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Icon",
     .line = 3711,
     .derived = true},
    {.code = 4, .widget = Widget::Choice, .marker = spr::spr_reference, .names = kCategories, .line = 3727},
    {.code = 5, .widget = Widget::Name, .waitsForTab = true, .bare = true, .line = 3766},
    {.code = 6,
     .widget = Widget::Choice,
     .marker = spr::spr_reference,
     .names = kArmours,
     .line = 3777,
     .derived = true},
    {.code = 7,
     .widget = Widget::Choice,
     .marker = spr::spr_reference,
     .names = kLocomotions,
     .line = 3822,
     .derived = true},
    {.code = 8,
     .widget = Widget::Number,
     .marker = spr::spr_int_mod,
     .waitsForTab = true,
     .line = 3861,
     .derived = true},
    {.code = 9, .widget = Widget::Ref, .marker = spr::spr_reference, .list = iv::l_weapons, .line = 3874},
    {.code = 10,
     .widget = Widget::Ref,
     .marker = spr::spr_reference,
     .list = iv::l_warheads,
     .line = 3892,
     .derived = true},
    {.code = 11,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Turret",
     .line = 3909,
     .derived = true},
    {.code = 12,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Aura",
     .line = 3925,
     .derived = true},
    {.code = 13,
     .widget = Widget::Ref,
     .marker = spr::spr_reference,
     .list = iv::l_particles,
     .line = 3941,
     .derived = true},
    {.code = 14,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Sound",
     .line = 3958,
     .derived = true},
    {.code = 15, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Art", .line = 3974},
    {.code = 16,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Art",
     .line = 3990,
     .derived = true},
    {.code = 17, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Art", .line = 4006},
    {.code = 18, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Art", .line = 4022},
    {.code = 19,
     .widget = Widget::Ref,
     .marker = spr::spr_reference,
     .list = iv::l_projectiles,
     .line = 4038,
     .derived = true},
    {.code = 20, .widget = Widget::Heading, .line = 4055},
    {.code = 21, .widget = Widget::Rule, .line = 4071, .derived = true},
    {.code = 22, .widget = Widget::Spacer, .line = 4083, .derived = true},
    {.code = 24,
     .widget = Widget::Choice,
     .marker = spr::spr_int_mod,
     .names = kCommands,
     .line = 4093,
     .derived = true},
};

}  // namespace

// The loop's lines are measured but for the five of the preamble, which keep the weapon form's
// spacing.
const FormSpec kScriptForm = {
    .kind = kScript,
    .labels = iv::r_projectile_string,
    .types = iv::r_projectile_type,
    .cases = kCases,
    .preamble = {.set = true, .colour = 16777215, .alpha = 0.5, .byToggle = true, .alphaOnToggle = 0.25},
    .ruleX = 648,
    .headingDy = 8,
    .scrolls = true,
    .lines = {.preamble = 3617,
              .colour = 3619,
              .alpha = 3620,
              .loop = 3629,
              .window = 3632,
              .halign = 3636,
              .label = 3638,
              .alphaOne = 3640,
              .centre = 3642,
              .dispatch = 3644,
              .alphaOnToggle = 3622,
              .flip = 3624,
              .derived = true},
};

namespace {
const FormRegistration kScriptRegistration{kScript, &kScriptForm, DrawForm};
}  // namespace

}  // namespace forms
