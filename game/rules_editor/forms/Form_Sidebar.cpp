// The sidebar entry form (kind 0): 88 rows over r_sidebar_string and r_sidebar_type, codes 0 to 22
// and 43 to 46, with the three upgrade property pickers. The name tables are the form's own texts
// ("Build Limit" here, "Built Limit" as the row label); a stored number means the name at that
// position, so their order is part of the definition files' meaning.
#include <iterator>

#include "resources/Resources.h"
#include "rules_editor/forms/Form_Renderer.h"

using namespace wq;

namespace forms {

namespace {

constexpr const char* kCategories[] = {"Category Unset", "Main Structure", "Defence Structure", "Infantry",
                                       "Vehicle/Navi"};
constexpr const char* kArmours[] = {"None", "Wood", "Flak", "Steel", "Concrete"};
constexpr const char* kLocomotions[] = {"Ground", "Water", "Ground & Water", "Unbound"};

constexpr const char* kSidebarProperties[] = {"Time", "Cost", "Build Limit", "Icon"};
constexpr const char* kUnitProperties[] = {
    "Unit Art",
    "Sight Range",
    "Hit Points",
    "Armour %",
    "Speed",
    "Rate of Turn",
    "Weapon ID 1",
    "Weapon ID 2",
    "Weapon Range",
    "Minimum Range",
    "Rate of Fire",
    "Anti Ground",
    "Anti Air",
    "Weapon Ammunition",
    "Reload Rate",
    "Can attack move",
    "Burst Rate of Fire",
    "Turret Rate of Turn",
    "Fly Height",
    "Has Aura",
    "Aura Type",
    "Aura Radius",
    "Aura Rescan Timer",
    "Aura Mod Factor",
    "Lose Aura Low HP",
    "Effect Self",
    "Effect Side",
    "Effect Zezozo",
    "Effect Enemies",
    "Harvester Capacity",
    "Sellable",
    "Repairable",
    "Repair Rate",
    "Has Stealth Ability",
    "Has Sensor Ability",
    "Regenerates HP",
};
constexpr const char* kWeaponProperties[] = {
    "Damage",     "Speed",    "% No Armour", "% Wood",         "% Flak",     "% Steel",
    "% Concrete", "Warhead",  "Projectile",  "Special Effect", "Death Type", "First Effect",
    "Arc Height", "Arc Type", "Bullet",      "Guided",         "Sound ID",
};
static_assert(std::size(kUnitProperties) == 36 && std::size(kWeaponProperties) == 17);

// Lines marked derived are worked out from the lengths of the cases around them: the cases follow
// each other four lines apart (an end, the next case label), and the one spare line between the
// string reference and the aura picker is put before the turret picker.
constexpr CaseSpec kCases[] = {
    {.code = 0,
     .widget = Widget::Number,
     .marker = spr::spr_reference,
     .waitsForTab = true,
     .line = 514,
     .derived = true},
    {.code = 1, .widget = Widget::Flag, .marker = spr::spr_binary, .waitsForTab = true, .line = 527},
    {.code = 2, .widget = Widget::Ref, .marker = spr::spr_drag, .list = iv::l_units, .line = 559},
    {.code = 3,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Icon",
     .line = 576,
     .derived = true},
    {.code = 4, .widget = Widget::Choice, .marker = spr::spr_int_mod, .names = kCategories, .line = 592},
    {.code = 5,
     .widget = Widget::Name,
     .marker = spr::spr_reference,
     .waitsForTab = true,
     .line = 637,
     .derived = true},
    {.code = 6,
     .widget = Widget::Choice,
     .marker = spr::spr_int_mod,
     .names = kArmours,
     .line = 650,
     .derived = true},
    {.code = 7, .widget = Widget::Choice, .marker = spr::spr_reference, .names = kLocomotions, .line = 695},
    {.code = 8, .widget = Widget::Number, .marker = spr::spr_int_mod, .waitsForTab = true, .line = 734},
    {.code = 9, .widget = Widget::Ref, .marker = spr::spr_reference, .list = iv::l_weapons, .line = 747},
    {.code = 10,
     .widget = Widget::Ref,
     .marker = spr::spr_reference,
     .list = iv::l_warheads,
     .line = 764,
     .derived = true},
    {.code = 11,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Turret",
     .line = 782,
     .derived = true},
    {.code = 12, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Aura", .line = 798},
    {.code = 13, .widget = Widget::Ref, .marker = spr::spr_reference, .list = iv::l_particles, .line = 814},
    {.code = 14, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Sound", .line = 831},
    {.code = 15, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Art", .line = 847},
    {.code = 16, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Art", .line = 863},
    {.code = 17, .widget = Widget::Caption, .marker = spr::spr_reference, .caption = "Art", .line = 879},
    {.code = 18,
     .widget = Widget::Caption,
     .marker = spr::spr_reference,
     .caption = "Art",
     .line = 895,
     .derived = true},
    {.code = 19,
     .widget = Widget::Ref,
     .marker = spr::spr_reference,
     .list = iv::l_projectiles,
     .line = 911,
     .derived = true},
    {.code = 20, .widget = Widget::Heading, .line = 928},
    {.code = 21, .widget = Widget::Rule, .line = 944, .derived = true},
    {.code = 22, .widget = Widget::Spacer, .line = 956, .derived = true},
    {.code = 43,
     .widget = Widget::Ref,
     .marker = spr::spr_drag,
     .list = iv::l_sidebar,
     .line = 966,
     .derived = true},
    {.code = 44,
     .widget = Widget::Choice,
     .marker = spr::spr_int_mod,
     .names = kSidebarProperties,
     .line = 983},
    {.code = 45,
     .widget = Widget::Choice,
     .marker = spr::spr_int_mod,
     .names = kUnitProperties,
     .line = 1022},
    {.code = 46,
     .widget = Widget::Choice,
     .marker = spr::spr_int_mod,
     .names = kWeaponProperties,
     .line = 1253},
};

}  // namespace

const FormSpec kSidebarForm = {
    .kind = 0,
    .labels = iv::r_sidebar_string,
    .types = iv::r_sidebar_type,
    .cases = kCases,
    .preamble = {.set = true, .colour = 16777215, .alpha = 0.25},
    .ruleX = 648,
    .headingDy = 8,
    .scrolls = true,
    .lines = {.preamble = 496,
              .colour = 497,
              .alpha = 498,
              .loop = 500,
              .window = 502,
              .halign = 504,
              .label = 505,
              .alphaOne = 506,
              .centre = 507,
              .dispatch = 509,
              .derived = true},
};

namespace {
const FormRegistration kSidebarRegistration{kSidebar, &kSidebarForm, DrawForm};
}  // namespace

}  // namespace forms
