// The weapon form (kind 2): 55 rows over r_weapon_string and r_weapon_type. Its rows use codes 0, 1,
// 5, 20 to 23, 29 to 32, 47, 50 and 51; its switch also carries the shared codes 2 to 19, which no
// weapon row holds, with the weapon copy's own markers and category names. The eight choice tables
// are the weapon's effects, sounds and trajectories: a stored number means the name at that
// position, so their order is part of the definition files' meaning.
//
// The weapon copy differs from the sidebar's: every reference and choice has the reference marker,
// the name has none, the rule line starts at 664, and the preamble sets black with an alpha by the
// shading parity.
#include <iterator>

#include "resources/Resources.h"
#include "rules_editor/forms/Form_Renderer.h"

using namespace wq;

namespace forms {

namespace {

// The weapon copy's category table starts at "Main Structure" (the sidebar's has "Category Unset"
// first), so its case is one name, six lines, shorter.
constexpr const char* kCategories[] = {"Main Structure", "Defence Structure", "Infantry", "Vehicle/Navi"};
constexpr const char* kArmours[] = {"None", "Wood", "Flak", "Steel", "Concrete"};
constexpr const char* kLocomotions[] = {"Ground", "Water", "Ground & Water", "Unbound"};

constexpr const char* kSpecialEffects[] = {"None",
                                           "Electric Bolt",
                                           "Laser",
                                           "Smoke Trail",
                                           "Blue Plasma Trail",
                                           "Green Falling Plasma",
                                           "Nuclear Missile Trail"};
constexpr const char* kFirstEffects[] = {"None", "Smoke Puff", "Fireball", "Fireball + Shockwave"};
constexpr const char* kWarheads[] = {"None",
                                     "Small Explosion",
                                     "Bullet Spark",
                                     "Plasma Splat",
                                     "Huge Explosion 1",
                                     "Medium Explosion 1",
                                     "Small Explosion 1"};
constexpr const char* kArcTypes[] = {"0 - 180", "90 - 180", "180 - 270"};
constexpr const char* kFireSounds[] = {"None",
                                       "Tank Shell Firing 1",
                                       "Laser 1",
                                       "Electric Zap 1",
                                       "Rocket Launch 1",
                                       "Cannon 1",
                                       "Rifle 1",
                                       "Rifle 2",
                                       "Rifle 3",
                                       "Electric Zap 2",
                                       "Laser 2"};
constexpr const char* kWarheadSounds[] = {"None", "Explosion 1", "Explosion 2", "Explosion 3"};
constexpr const char* kProjectiles[] = {"None", "Large Flash", "Medium Flash", "Small Flash"};
constexpr const char* kLoopingSounds[] = {"None", "Large Missile SFX"};

static_assert(std::size(kSpecialEffects) == 7 && std::size(kFirstEffects) == 4 && std::size(kWarheads) == 7 &&
              std::size(kArcTypes) == 3 && std::size(kFireSounds) == 11 && std::size(kWarheadSounds) == 4 &&
              std::size(kProjectiles) == 4 && std::size(kLoopingSounds) == 2);

constexpr int32_t kRef = spr::spr_reference;

// Every case's first line is measured from the original event. The arc type and the looping sound
// test their values from the last name down, the other choices look theirs up in one switch.
constexpr CaseSpec kCases[] = {
    {.code = 0, .widget = Widget::Number, .marker = spr::spr_int_mod, .waitsForTab = true, .line = 2245},
    {.code = 1, .widget = Widget::Flag, .marker = spr::spr_binary, .waitsForTab = true, .line = 2258},
    {.code = 2, .widget = Widget::Ref, .marker = kRef, .list = iv::l_units, .line = 2290},
    {.code = 3, .widget = Widget::Caption, .marker = kRef, .caption = "Icon", .line = 2307},
    {.code = 4, .widget = Widget::Choice, .marker = kRef, .names = kCategories, .line = 2323},
    {.code = 5, .widget = Widget::Name, .waitsForTab = true, .line = 2362},
    {.code = 6, .widget = Widget::Choice, .marker = kRef, .names = kArmours, .line = 2373},
    {.code = 7, .widget = Widget::Choice, .marker = kRef, .names = kLocomotions, .line = 2418},
    {.code = 8, .widget = Widget::Number, .marker = spr::spr_int_mod, .waitsForTab = true, .line = 2457},
    {.code = 9, .widget = Widget::Ref, .marker = kRef, .list = iv::l_weapons, .line = 2470},
    {.code = 10, .widget = Widget::Ref, .marker = kRef, .list = iv::l_warheads, .line = 2488},
    {.code = 11, .widget = Widget::Caption, .marker = kRef, .caption = "Turret", .line = 2505},
    {.code = 12, .widget = Widget::Caption, .marker = kRef, .caption = "Aura", .line = 2521},
    {.code = 13, .widget = Widget::Ref, .marker = kRef, .list = iv::l_particles, .line = 2537},
    {.code = 14, .widget = Widget::Caption, .marker = kRef, .caption = "Sound", .line = 2554},
    {.code = 15, .widget = Widget::Caption, .marker = kRef, .caption = "Art", .line = 2570},
    {.code = 16, .widget = Widget::Caption, .marker = kRef, .caption = "Art", .line = 2586},
    {.code = 17, .widget = Widget::Caption, .marker = kRef, .caption = "Art", .line = 2602},
    {.code = 18, .widget = Widget::Caption, .marker = kRef, .caption = "Art", .line = 2618},
    {.code = 19, .widget = Widget::Ref, .marker = kRef, .list = iv::l_projectiles, .line = 2634},
    {.code = 20, .widget = Widget::Heading, .line = 2651},
    {.code = 21, .widget = Widget::Rule, .line = 2667},
    {.code = 22, .widget = Widget::Spacer, .line = 2679},
    {.code = 23, .widget = Widget::Choice, .marker = kRef, .names = kSpecialEffects, .line = 2689},
    {.code = 29, .widget = Widget::Choice, .marker = kRef, .names = kFirstEffects, .line = 2746},
    {.code = 30, .widget = Widget::Choice, .marker = kRef, .names = kWarheads, .line = 2785},
    {.code = 31,
     .widget = Widget::Choice,
     .marker = kRef,
     .names = kArcTypes,
     .line = 2842,
     .descending = true},
    {.code = 32, .widget = Widget::Choice, .marker = kRef, .names = kFireSounds, .line = 2875},
    {.code = 47, .widget = Widget::Choice, .marker = kRef, .names = kWarheadSounds, .line = 2962},
    {.code = 50, .widget = Widget::Choice, .marker = kRef, .names = kProjectiles, .line = 3001},
    {.code = 51,
     .widget = Widget::Choice,
     .marker = kRef,
     .names = kLoopingSounds,
     .line = 3040,
     .descending = true},
};

}  // namespace

// The loop's lines are worked out: the group starts at 2205 and its first case at 2245; the loop's
// statements keep the sidebar copy's spacing before the first case, the preamble's follow 2205.
const FormSpec kWeaponForm = {
    .kind = kWeapon,
    .labels = iv::r_weapon_string,
    .types = iv::r_weapon_type,
    .cases = kCases,
    .preamble = {.set = true, .colour = 0, .alpha = 0.5, .byToggle = true, .alphaOnToggle = 0.25},
    .ruleX = 664,
    .headingDy = 8,
    .scrolls = true,
    .lines = {.preamble = 2205,
              .colour = 2207,
              .alpha = 2208,
              .loop = 2231,
              .window = 2233,
              .halign = 2235,
              .label = 2236,
              .alphaOne = 2237,
              .centre = 2238,
              .dispatch = 2240,
              .alphaOnToggle = 2210,
              .flip = 2212,
              .derived = true},
};

namespace {
const FormRegistration kWeaponRegistration{kWeapon, &kWeaponForm, DrawForm};
}  // namespace

}  // namespace forms
