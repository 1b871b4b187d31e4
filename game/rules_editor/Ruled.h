// The rules editor (obj_ruled): the six definition kinds and what each is called and kept in,
// shared by its state events, its definition files and compile, its input and its forms.
//
//   const ruled::Kind& k = ruled::KindOf(3);      // the string kind
//   s.Self(k.list)                                 // l_warheads, its names in list order
//   k.word                                         // "string": its folder in the ruleset
//
// Events of obj_ruled here: Create (set-up), Destroy (tear-down), Alarm 0 (the first load, user
// event 6). The definition files, the compile and user events 2 to 6 are in files/.
#pragma once

#include <cstdint>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace ruled {

inline constexpr int32_t kKindCount = 6;
// Rows of `entry`: row 0 the name, rows 1 to 255 the fields.
inline constexpr int32_t kArrayLength = 256;

enum KindId : int32_t { kSidebar = 0, kUnit = 1, kWeapon = 2, kString = 3, kScript = 4, kFaction = 5 };

struct Kind {
    const char* caption;     // its folder line in the tree
    const char* word;        // its folder in the ruleset
    wq::InstanceVar list;    // names of its definitions, in list order
    const char* compiled;    // its compiled file's stem, in the ruleset's "compiled" folder
    const char* header;      // first line of that file
    const char* newName;     // a created definition's name before its number
    wq::InstanceVar types;   // field codes of its form's rows
    wq::InstanceVar labels;  // labels of its form's rows
    wq::InstanceVar helps;   // help texts of its form's rows
};

inline constexpr Kind kKinds[kKindCount] = {
    {"Sidebar", "sidebar", wq::iv::l_sidebar, "sidebar_default", "[Sidebar Default]", "New Sidebar",
     wq::iv::r_sidebar_type, wq::iv::r_sidebar_string, wq::iv::r_sidebar_help},
    {"Units", "unit", wq::iv::l_units, "prod_default", "[Prod Default]", "New Unit", wq::iv::r_unit_type,
     wq::iv::r_unit_string, wq::iv::r_unit_help},
    {"Weapons", "weapon", wq::iv::l_weapons, "weapon_default", "[Weapon Default]", "New Weapon",
     wq::iv::r_weapon_type, wq::iv::r_weapon_string, wq::iv::r_weapon_help},
    {"Strings", "string", wq::iv::l_warheads, "string_default", "[String Default]", "New String",
     wq::iv::r_warhead_type, wq::iv::r_warhead_string, wq::iv::r_warhead_help},
    {"Scripts", "script", wq::iv::l_projectiles, "script_default", "[Script Default]", "New Script",
     wq::iv::r_projectile_type, wq::iv::r_projectile_string, wq::iv::r_projectile_help},
    {"Factions", "faction", wq::iv::l_particles, "faction_default", "[Faction Default]", "New Faction",
     wq::iv::r_particle_type, wq::iv::r_particle_string, wq::iv::r_particle_help},
};

// The kind of a number 0 to 5 (a value taken as a whole number); null outside.
const Kind* KindAt(double kind);
inline const Kind& KindOf(KindId kind) {
    return kKinds[kind];
}
// The number of a kind of the table.
inline int32_t KindIndex(const Kind* kind) {
    return static_cast<int32_t>(kind - kKinds);
}

}  // namespace ruled
