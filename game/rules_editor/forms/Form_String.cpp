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

// Cases 0, 8 and 9 start on known lines; the others are worked out from the case lengths, spaced as
// in the weapon form's copy: four lines from one case's end to the next case, one more before the
// string reference.
constexpr CaseSpec kCases[] = {
    {.code = 0, .widget = Widget::Number, .marker = spr::spr_int_mod, .waitsForTab = true, .line = 3123},
    {.code = 1, .widget = Widget::Flag, .marker = spr::spr_binary, .line = 3136, .derived = true},
    {.code = 2,
     .widget = Widget::Ref,
     .marker = spr::spr_reference,
     .list = iv::l_units,
     .line = 3168,
     .derived = true},
    {.code = 3,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Icon",
     .line = 3185,
     .derived = true},
    {.code = 4,
     .widget = Widget::Choice,
     .marker = spr::spr_reference,
     .names = kCategories,
     .line = 3201,
     .derived = true},
    {.code = 5,
     .widget = Widget::Name,
     .waitsForTab = true,
     .markerLines = false,
     .line = 3240,
     .derived = true},
    {.code = 6,
     .widget = Widget::Choice,
     .marker = spr::spr_reference,
     .names = kArmours,
     .line = 3251,
     .derived = true},
    {.code = 7,
     .widget = Widget::Choice,
     .marker = spr::spr_reference,
     .names = kLocomotions,
     .line = 3296,
     .derived = true},
    {.code = 8, .widget = Widget::Number, .marker = spr::spr_int_mod, .waitsForTab = true, .line = 3335},
    {.code = 9, .widget = Widget::Ref, .marker = spr::spr_reference, .list = iv::l_weapons, .line = 3348},
    {.code = 10,
     .widget = Widget::Ref,
     .marker = spr::spr_reference,
     .list = iv::l_warheads,
     .line = 3366,
     .derived = true},
    {.code = 11,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Turret",
     .line = 3383,
     .derived = true},
    {.code = 12,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Aura",
     .line = 3399,
     .derived = true},
    {.code = 13,
     .widget = Widget::Ref,
     .marker = spr::spr_reference,
     .list = iv::l_particles,
     .line = 3415,
     .derived = true},
    {.code = 14,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Sound",
     .line = 3432,
     .derived = true},
    {.code = 15,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Art",
     .line = 3448,
     .derived = true},
    {.code = 16,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Art",
     .line = 3464,
     .derived = true},
    {.code = 17,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Art",
     .line = 3480,
     .derived = true},
    {.code = 18,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Art",
     .line = 3496,
     .derived = true},
    {.code = 19,
     .widget = Widget::Ref,
     .marker = spr::spr_reference,
     .list = iv::l_projectiles,
     .line = 3512,
     .derived = true},
    {.code = 20, .widget = Widget::Heading, .line = 3529, .derived = true},
    {.code = 21, .widget = Widget::Rule, .line = 3545, .derived = true},
    {.code = 22, .widget = Widget::Spacer, .line = 3557, .derived = true},
    {.code = 48,
     .widget = Widget::MultiLine,
     .marker = spr::spr_reference,
     .waitsForTab = true,
     .line = 3567,
     .derived = true},
};

}  // namespace

// No colour or alpha before the loop; the loop's lines stand before case 0 as in the sidebar form.
const FormSpec kStringForm = {
    .kind = kString,
    .labels = iv::r_warhead_string,
    .types = iv::r_warhead_type,
    .cases = kCases,
    .preamble = {.set = false},
    .ruleX = 664,
    .headingDy = 16,
    .scrolls = true,
    .lines = {.preamble = 3109,
              .loop = 3109,
              .window = 3111,
              .halign = 3113,
              .label = 3114,
              .alphaOne = 3115,
              .centre = 3116,
              .dispatch = 3118,
              .derived = true},
};

namespace {
const FormRegistration kStringRegistration{kString, &kStringForm, DrawForm};
}  // namespace

}  // namespace forms
