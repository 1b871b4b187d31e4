// The string definition form (kind 3): two rows over r_warhead_string and r_warhead_type, the name
// and the text box that grows with its wrapped text. Its row switch is a full copy of the widget
// set (codes 0 to 22 and 48), so a row of any of those codes draws here as in the other forms,
// with this copy's own markers and texts: no marker on the name, spr_reference on the choices and
// references, a category table without an unset name, headings a further 8 pixels down and rules
// from x 664.
#include "resources/Resources.h"
#include "rules_editor/forms/Form_Renderer.h"

using namespace wq;

namespace forms {

namespace {

constexpr const char* kCategories[] = {"Main Structure", "Defence Structure", "Infantry", "Vehicle/Navi"};
constexpr const char* kArmours[] = {"None", "Wood", "Flak", "Steel", "Concrete"};
constexpr const char* kLocomotions[] = {"Ground", "Water", "Ground & Water", "Unbound"};

// Every case starts on its stated line: four lines from one case's end to the next case, one more
// before the string reference.
constexpr CaseSpec kCases[] = {
    {.code = 0, .widget = Widget::Number, .marker = spr::spr_int_mod, .waitsForTab = true, .line = 3123},
    {.code = 1, .widget = Widget::Flag, .marker = spr::spr_binary, .line = 3136},
    {.code = 2, .widget = Widget::Ref, .marker = spr::spr_reference, .list = iv::l_units, .line = 3168},
    {.code = 3, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Icon", .line = 3185},
    {.code = 4, .widget = Widget::Choice, .marker = spr::spr_reference, .names = kCategories, .line = 3201},
    {.code = 5, .widget = Widget::Name, .waitsForTab = true, .bare = true, .line = 3240},
    {.code = 6, .widget = Widget::Choice, .marker = spr::spr_reference, .names = kArmours, .line = 3251},
    {.code = 7, .widget = Widget::Choice, .marker = spr::spr_reference, .names = kLocomotions, .line = 3296},
    {.code = 8, .widget = Widget::Number, .marker = spr::spr_int_mod, .waitsForTab = true, .line = 3335},
    {.code = 9, .widget = Widget::Ref, .marker = spr::spr_reference, .list = iv::l_weapons, .line = 3348},
    {.code = 10, .widget = Widget::Ref, .marker = spr::spr_reference, .list = iv::l_warheads, .line = 3366},
    {.code = 11, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Turret", .line = 3383},
    {.code = 12, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Aura", .line = 3399},
    {.code = 13, .widget = Widget::Ref, .marker = spr::spr_reference, .list = iv::l_particles, .line = 3415},
    {.code = 14, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Sound", .line = 3432},
    {.code = 15, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Art", .line = 3448},
    {.code = 16, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Art", .line = 3464},
    {.code = 17, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Art", .line = 3480},
    {.code = 18, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Art", .line = 3496},
    {.code = 19,
     .widget = Widget::Ref,
     .marker = spr::spr_reference,
     .list = iv::l_projectiles,
     .line = 3512},
    {.code = 20, .widget = Widget::Heading, .line = 3529},
    {.code = 21, .widget = Widget::Rule, .line = 3545},
    {.code = 22, .widget = Widget::Spacer, .line = 3557},
    {.code = 48,
     .widget = Widget::MultiLine,
     .marker = spr::spr_reference,
     .waitsForTab = true,
     .line = 3567},
};

}  // namespace

// Black before the loop, at 0.5 or 0.25 by the label cells' shading parity, which it then flips.
// The loop's lines are stated, and so is the line on which the case leaves the switch after its
// last row; the preamble's lines between the loop's start (3083) and its test are worked out, hence
// derived.
const FormSpec kStringForm = {
    .kind = kString,
    .labels = iv::r_warhead_string,
    .types = iv::r_warhead_type,
    .cases = kCases,
    .preamble = {.set = true, .colour = 0, .alpha = 0.5, .byToggle = true, .alphaOnToggle = 0.25},
    .ruleX = 664,
    .headingDy = 16,
    .scrolls = true,
    .lines = {.preamble = 3091,
              .colour = 3093,
              .alpha = 3094,
              .loop = 3103,
              .window = 3106,
              .halign = 3110,
              .label = 3112,
              .alphaOne = 3114,
              .centre = 3116,
              .dispatch = 3118,
              .alphaOnToggle = 3096,
              .flip = 3098,
              .derived = true,
              .end = 3601},
};

namespace {
const FormRegistration kStringRegistration{kString, &kStringForm, DrawForm};
}  // namespace

}  // namespace forms
