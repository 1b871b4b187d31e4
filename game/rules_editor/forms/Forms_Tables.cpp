// The six definition kinds' forms as data: each kind's rows ({label, field type code}) in form
// order, which is also the order of the values in its definition files, and its help texts
// (entry i shows while the mouse is over row i; the lists are shorter than the forms for some
// kinds and are kept exactly as the editor has always shipped them).
#include "rules_editor/forms/Forms_Tables.h"

#include <array>
#include <cassert>
#include <iterator>

namespace forms {

namespace {

constexpr FieldRow kSidebarRows[] = {
    {"Name", 5},                 // 0
    {"", 22},                    // 1
    {"Build", 20},               // 2
    {"", 21},                    // 3
    {"Build ID", 2},             // 4
    {"Prerequisite", 2},         // 5
    {"", 22},                    // 6
    {"Basic", 20},               // 7
    {"", 21},                    // 8
    {"Time", 0},                 // 9
    {"Cost", 0},                 // 10
    {"Category", 4},             // 11
    {"Built Limit", 0},          // 12
    {"", 22},                    // 13
    {"Art", 20},                 // 14
    {"", 21},                    // 15
    {"Icon", 3},                 // 16
    {"", 22},                    // 17
    {"Unit Upgrade", 20},        // 18
    {"", 21},                    // 19
    {"Unit ID", 2},              // 20
    {"", 21},                    // 21
    {"Enabled", 1},              // 22
    {"Unit Property", 45},       // 23
    {"Modifier Value", 0},       // 24
    {"Relative", 1},             // 25
    {"Invert", 1},               // 26
    {"", 21},                    // 27
    {"Enabled", 1},              // 28
    {"Unit Property", 45},       // 29
    {"Modifier Value", 0},       // 30
    {"Relative", 1},             // 31
    {"Invert", 1},               // 32
    {"", 21},                    // 33
    {"Enabled", 1},              // 34
    {"Unit Property", 45},       // 35
    {"Modifier Value", 0},       // 36
    {"Relative", 1},             // 37
    {"Invert", 1},               // 38
    {"", 22},                    // 39
    {"Sidebar Upgrade", 20},     // 40
    {"", 21},                    // 41
    {"Sidebar ID", 43},          // 42
    {"", 21},                    // 43
    {"Enabled", 1},              // 44
    {"Sidebar Property", 44},    // 45
    {"Modifier Value", 0},       // 46
    {"Relative", 1},             // 47
    {"Invert", 1},               // 48
    {"", 21},                    // 49
    {"Enabled", 1},              // 50
    {"Sidebar Property", 44},    // 51
    {"Modifier Value", 0},       // 52
    {"Relative", 1},             // 53
    {"Invert", 1},               // 54
    {"", 21},                    // 55
    {"Enabled", 1},              // 56
    {"Sidebar Property", 44},    // 57
    {"Modifier Value", 0},       // 58
    {"Relative", 1},             // 59
    {"Invert", 1},               // 60
    {"", 22},                    // 61
    {"Weapon Upgrade", 20},      // 62
    {"", 21},                    // 63
    {"Weapon ID", 9},            // 64
    {"", 21},                    // 65
    {"Enabled", 1},              // 66
    {"Weapon Property", 46},     // 67
    {"Modifier Value", 0},       // 68
    {"Relative", 1},             // 69
    {"Invert", 1},               // 70
    {"", 21},                    // 71
    {"Enabled", 1},              // 72
    {"Weapon Property", 46},     // 73
    {"Modifier Value", 0},       // 74
    {"Relative", 1},             // 75
    {"Invert", 1},               // 76
    {"", 21},                    // 77
    {"Enabled", 1},              // 78
    {"Weapon Property", 46},     // 79
    {"Modifier Value", 0},       // 80
    {"Relative", 1},             // 81
    {"Invert", 1},               // 82
    {"", 22},                    // 83
    {"Information String", 20},  // 84
    {"", 21},                    // 85
    {"Description", 10},         // 86
    {"Cameo", 10},               // 87
};

constexpr const char* kSidebarHelp[] = {
    "The name of this entry that appears as text on the sidebar.",
    "",
    "Build",
    "",
    "The object to construct.",
    "Which unit/structure must be built for this sidebar icon to become available?",
    "",
    "Basic",
    "",
    "The time it takes to construct or train this object in frames (The game is targeted to run at 60 FPS, "
    "so a time of 60 = 1 second to build)",
    "How many credits does this require to be built? Amount is deducted from the player or AI who builds it.",
    "Which category does this object belong to.",
    "The maximum amount (per player/AI) that can exist in the map",
    "",
    "Art",
    "",
    "The icon to associate with this entry.",
    "",
    "Unit Upgrade",
    "",
    "Does this entry add a permanent upgrade to a unit?",
    "The unit to apply the upgrade to.",
    "The modifier value",
    "Is this modifier relative?",
};

constexpr FieldRow kUnitRows[] = {
    {"Name", 5},                       // 0
    {"Basic", 20},                     // 1
    {"", 21},                          // 2
    {"Unit Art (Obselete)", 15},       // 3
    {"Hit Points", 0},                 // 4
    {"Selectable", 1},                 // 5
    {"Can be Targeted", 1},            // 6
    {"Sight Range", 0},                // 7
    {"Armour Type", 6},                // 8
    {"Armour %", 0},                   // 9
    {"Death Type 1", 28},              // 10
    {"Death Type 2", 28},              // 11
    {"Death Type 3", 28},              // 12
    {"Death Type 4", 28},              // 13
    {"", 22},                          // 14
    {"Movement", 20},                  // 15
    {"", 21},                          // 16
    {"Locomotive", 7},                 // 17
    {"Speed", 0},                      // 18
    {"Rate of Turn", 0},               // 19
    {"Can Move", 1},                   // 20
    {"Damage Speed Loss", 0},          // 21
    {"", 22},                          // 22
    {"Attacking", 20},                 // 23
    {"", 21},                          // 24
    {"Weapon 1 ID", 9},                // 25
    {"Weapon 2 ID", 9},                // 26
    {"Weapon Range", 0},               // 27
    {"Minimum Range", 0},              // 28
    {"Can Attack", 1},                 // 29
    {"Can Defend", 1},                 // 30
    {"Rate of Fire", 0},               // 31
    {"Burst Amount", 0},               // 32
    {"Anti Ground", 1},                // 33
    {"Anti Air", 1},                   // 34
    {"Weapon Ammunition", 0},          // 35
    {"Reload Rate", 0},                // 36
    {"Turns to Attack", 1},            // 37
    {"Can Move and Attack", 1},        // 38
    {"Burst Rate of Fire", 0},         // 39
    {"Attack Offset X", 0},            // 40
    {"Attack Offset Y", 0},            // 41
    {"Attack Offset Z", 0},            // 42
    {"Attack Offset D", 0},            // 43
    {"", 22},                          // 44
    {"Turret", 20},                    // 45
    {"", 21},                          // 46
    {"Has a Turret", 1},               // 47
    {"Type of Turret", 11},            // 48
    {"Turret Rate of Turn", 0},        // 49
    {"Turret Offset X", 0},            // 50
    {"Turret Offset Y", 0},            // 51
    {"Turret Offset Z", 0},            // 52
    {"Turret Spins", 1},               // 53
    {"Turret Spin Rot", 0},            // 54
    {"", 22},                          // 55
    {"Flying", 20},                    // 56
    {"", 21},                          // 57
    {"Can Fly", 1},                    // 58
    {"Fly Height", 0},                 // 59
    {"Gain Factor", 0},                // 60
    {"Move Fly Only", 1},              // 61
    {"Fly Speed Bonus", 0},            // 62
    {"Can Float", 1},                  // 63
    {"Float Height", 0},               // 64
    {"Float Height Variance", 0},      // 65
    {"Acceleration", 0},               // 66
    {"Deceleration", 0},               // 67
    {"Always Moves", 1},               // 68
    {"", 22},                          // 69
    {"Aura", 20},                      // 70
    {"", 21},                          // 71
    {"Has Aura Ability", 1},           // 72
    {"Type of Aura Ability", 40},      // 73
    {"Aura Radius", 0},                // 74
    {"Aura Rescan Timer", 0},          // 75
    {"Aura Mod Factor", 0},            // 76
    {"Loses Aura if Below HP%", 1},    // 77
    {"Effect Self", 1},                // 78
    {"Effect Side", 1},                // 79
    {"Effect Zezozo", 1},              // 80
    {"Effect Enemies", 1},             // 81
    {"Invert", 1},                     // 82
    {"", 22},                          // 83
    {"Harvesting", 20},                // 84
    {"", 21},                          // 85
    {"Is Harvester", 1},               // 86
    {"Harvester Capacity", 0},         // 87
    {"", 22},                          // 88
    {"Producing", 20},                 // 89
    {"", 21},                          // 90
    {"AI can't build", 1},             // 91
    {"Is a Construction Yard", 1},     // 92
    {"Is a War Factory", 1},           // 93
    {"Is a Barracks", 1},              // 94
    {"Is an Airfield", 1},             // 95
    {"Is a Refinery", 1},              // 96
    {"", 22},                          // 97
    {"Docking/Spawning", 20},          // 98
    {"", 21},                          // 99
    {"Is a docking station", 1},       // 100
    {"Dock to Reload (Obselete)", 1},  // 101
    {"Spawn X Offset", 0},             // 102
    {"Spawn Y Offset", 0},             // 103
    {"", 22},                          // 104
    {"Sounds", 20},                    // 105
    {"", 21},                          // 106
    {"Select Voice 1", 14},            // 107
    {"Select Voice 2", 14},            // 108
    {"Select Voice 3", 14},            // 109
    {"Create Voice 1", 14},            // 110
    {"Create Voice 2", 14},            // 111
    {"Create Voice 3", 14},            // 112
    {"Move Voice 1", 14},              // 113
    {"Move Voice 2", 14},              // 114
    {"Move Voice 3", 14},              // 115
    {"Attack Voice 1", 14},            // 116
    {"Attack Voice 2", 14},            // 117
    {"Attack Voice 3", 14},            // 118
    {"Death Voice 1", 14},             // 119
    {"Death Voice 2", 14},             // 120
    {"Death Voice 3", 14},             // 121
    {"Idle Loop SFX", 52},             // 122
    {"Move Loop SFX", 52},             // 123
    {"", 22},                          // 124
    {"Particles", 20},                 // 125
    {"", 21},                          // 126
    {"Idle Particle", 41},             // 127
    {"Move Particle", 41},             // 128
    {"Damaged Particle", 41},          // 129
    {"", 22},                          // 130
    {"Structure", 20},                 // 131
    {"", 21},                          // 132
    {"Required Power", 0},             // 133
    {"Sellable", 1},                   // 134
    {"Repairable", 1},                 // 135
    {"Repair Rate", 0},                // 136
    {"", 22},                          // 137
    {"Special", 20},                   // 138
    {"", 21},                          // 139
    {"Is Immortal", 1},                // 140
    {"Has Stealth Ability", 1},        // 141
    {"Can Disguise as the Enemy", 1},  // 142
    {"Has Sensor Ability", 1},         // 143
    {"Can Regenerate Hitpoints", 1},   // 144
    {"Repairable by Engineer", 1},     // 145
    {"Repairable by Medic", 1},        // 146
    {"Deployes into...", 2},           // 147
    {"", 22},                          // 148
    {"Superweapon", 20},               // 149
    {"", 21},                          // 150
    {"Is Superweapon", 1},             // 151
    {"Cameo", 10},                     // 152
};

constexpr const char* kUnitHelp[] = {
    "The name of this object.",
    "",
    "How many hit points can this object take before being destroyed.",
    "The speed which this object can move around the map at.",
    "How many armour points does this object have.",
    "What type of armour does this object have.",
    "Can this object attack enemy units without being ordered to.",
    "Can this object attack at all?",
    "Can this object be selected by any player?",
    "Delet this",
    "Delet this",
    "Delet this",
    "What area is this objects movement restricted to?",
    "Can this object teleport around the map?",
    "Can this object fly around the map?",
    "If this object can fly around the map, what height above the ground does it fly at?",
    "If this object can fly around the map, does it move at a faster speed? If so, how much?",
    "Does this object casually float above the ground while still being restricted to its locomotive?",
    "If this object can float, how far above the ground does it float?",
    "Can this object move at all?",
    "If this object has a weapon, what range must it be within an enemy to attack it?",
    "If this object has a weapon, what is the range it must be from the enemy to attack it?",
    "If this object has a weapon, does it have to charge before it fires it?",
    "How long (in frames) must the object wait after using its weapon before being able to use it again?",
    "Does this objects weapon burst multiple projectiles at a time? if so, how many?",
    "Can this object target and attack enemies that are on the ground?",
    "Can this object target and attack enemies that are in the air?",
    "How quickly can this object pivot and turn itself to another angle? (In degrees per frame) (Does not "
    "apply to infantry",
    "Can this object level up and gain extra stats/abilities based on its performance?",
    "Does this object passively recover hitpoints? If so, how much? (per frame)",
    "Can this object hold other objects as passangers?",
    "Does this object passively recover hitpoints if one of it's passangers is an engineer? If so, how much? "
    "(per frame)",
    "Does this object have a limited number of projectiles it can fire?",
    "If this object has a limited amount of ammunition, how long (in frames) will it take to regenerate "
    "another ammo?",
    "Delet this",
    "Delet this",
    "Can this object be repaired via the Sidebar repair tool at the cost of credits?",
    "Can an engineer repair this object?",
    "Can a medic repair this object?",
    "Can this object be stolen and made to switch sides?",
    "Is this object completely robotic?",
    "Does this object have the ability to detect disguised and stealth enemy units?",
    "If this object can be repaired via the sidebar repair tool, how many hitpoints does it recover per "
    "frame while it's being repaired?",
    "Is this object a harvester? Can it collect resources?",
    "Can this object affect or debilitate other objects if they're robotic?",
    "If this object falls below 25% Hitpoints, how much speed does it lose from its total?",
    "What is this objects primary weapon?",
    "What is this objects secondary weapon?",
    "What type of effect does this object have when it's destroyed?",
    "Does this object have to turn and face its target before firing its weapon?",
    "Does this object have a turret?",
    "If this object has a turret, what is the turret image?",
    "If this object has a turret, what speed does the turret turn? (In degrees per frame)",
    "Can this object attack while moving?",
    "Delet this",
    "Delet this",
    "Does this object have the ability to turn invisible for enemy players?",
    "Does this object have the ability to take the appearance of an enemy unit?",
    "Delet this",
    "Can this object ever be damaged or destroyed?",
    "Does this object have the ability to cast an aura?",
    "If this object has the ability to cast an aura, what effect does it have?",
    "If this object has the ability to cast an aura, can it be temporarily disabled if the objects HP% falls "
    "below 25%?",
    "Delet This",
    "Delet This",
    "Delet This",
    "Is this object a Construction Yard",
    "Is this object a War Factory",
    "Is this object a Barracks",
    "Is this object an Airfield",
    "The particle to emit when the object is below 25% HP",
    "The particle to emit at all times",
    "The particle to emit while the object is moving",
    "Delet This",
    "Delet This",
    "How long between each bursted projectile (in frames) before the object fires the next bursted "
    "projectile",
    "Can objects with the harvester ability dock to this object and generate credits?",
    "A voice to play when the object is selected. (picked randomly between voices 1-3)",
    "A voice to play when the object is selected. (picked randomly between voices 1-3)",
    "A voice to play when the object is selected. (picked randomly between voices 1-3)",
    "A voice to play when the object is created. (picked randomly between voices 1-3)",
    "A voice to play when the object is created. (picked randomly between voices 1-3)",
    "A voice to play when the object is created. (picked randomly between voices 1-3)",
    "A voice to play when the object is ordered to move. (picked randomly between voices 1-3)",
    "A voice to play when the object is ordered to move. (picked randomly between voices 1-3)",
    "A voice to play when the object is ordered to move. (picked randomly between voices 1-3)",
    "A voice to play when the object is ordered to attack. (picked randomly between voices 1-3)",
    "A voice to play when the object is ordered to attack. (picked randomly between voices 1-3)",
    "A voice to play when the object is ordered to attack. (picked randomly between voices 1-3)",
    "Delet this",
    "Delet this",
    "Delet this",
    "A voice to play when the object is destroyed. (picked randomly between voices 1-3)",
    "A voice to play when the object is destroyed. (picked randomly between voices 1-3)",
    "A voice to play when the object is destroyed. (picked randomly between voices 1-3)",
    "What is this objects art/image?",
    "Delet this",
    "If this object can gather resources, what is the maximum amount of resources it can hold?",
    "If this object can float, does it's height bob up and down? If so, by how much? (+height and -height",
    "Delet this",
    "What radius can this object reveal the fog of war?",
    "Can this object be targeted by enemy objects?",
    "If this object is a producer, docking station or refinery, what is the X offset that objects dock at it "
    "on? (in cells)",
    "If this object is a producer, docking station or refinery, what is the Y offset that objects dock at it "
    "on? (in cells)",
    "If this object has a turret, by what Z offset will this turret appear on it?",
    "Delet this",
};

constexpr FieldRow kWeaponRows[] = {
    {"Name", 5},                      // 0
    {"", 22},                         // 1
    {"Basic", 20},                    // 2
    {"", 21},                         // 3
    {"Damage", 0},                    // 4
    {"Speed", 0},                     // 5
    {"", 22},                         // 6
    {"Armour", 20},                   // 7
    {"", 21},                         // 8
    {"% No Armour", 0},               // 9
    {"% Wood Armour", 0},             // 10
    {"% Flak Armour", 0},             // 11
    {"% Steel Armour", 0},            // 12
    {"% Concrete Armour", 0},         // 13
    {"", 22},                         // 14
    {"FX", 20},                       // 15
    {"", 21},                         // 16
    {"Warhead", 30},                  // 17
    {"Projectile ID", 50},            // 18
    {"Special Effect", 23},           // 19
    {"Weapon Death Type", 0},         // 20
    {"First Effect", 29},             // 21
    {"", 22},                         // 22
    {"Special", 20},                  // 23
    {"", 21},                         // 24
    {"Arc Height", 0},                // 25
    {"Arc Type", 31},                 // 26
    {"Bullet", 1},                    // 27
    {"Guided", 1},                    // 28
    {"", 22},                         // 29
    {"Sound", 20},                    // 30
    {"", 21},                         // 31
    {"Fire Sound ID", 32},            // 32
    {"Warhead Sound ID", 47},         // 33
    {"", 22},                         // 34
    {"Blast Physics", 20},            // 35
    {"", 21},                         // 36
    {"Blast Radius ( Firing )", 0},   // 37
    {"Blast Power ( Firing )", 0},    // 38
    {"Blast Radius ( Warhead )", 0},  // 39
    {"Blast Power ( Warhead )", 0},   // 40
    {"", 22},                         // 41
    {"Area of effect", 20},           // 42
    {"", 21},                         // 43
    {"Highest Damage Radius", 0},     // 44
    {"Dropoff Damage Radius", 0},     // 45
    {"", 22},                         // 46
    {"Screenshake", 20},              // 47
    {"", 21},                         // 48
    {"Shake X", 0},                   // 49
    {"Shake Y", 0},                   // 50
    {"", 22},                         // 51
    {"SFX Loop", 20},                 // 52
    {"", 21},                         // 53
    {"Looping SFX", 51},              // 54
};

constexpr const char* kWeaponHelp[] = {
    "The name of this Weapon",
    "How many hitpoints can this weapon inflict upon a target?",
    "How fast does this weapon travel?",
    "What percentage of the total damage will this weapon inflict upon a target with no armoud?",
    "What percentage of the total damage will this weapon inflict upon a target with Wood armoud?",
    "What percentage of the total damage will this weapon inflict upon a target with Flak armoud?",
    "What percentage of the total damage will this weapon inflict upon a target with Steel armoud?",
    "What percentage of the total damage will this weapon inflict upon a target with Concrete armoud?",
    "Which warhead will this weapon spawn upon hitting a target?",
    "Does this weapon travel to its target instantly?",
    "Which projectile does this weapon use?",
};

constexpr FieldRow kStringRows[] = {
    {"Name", 5},     // 0
    {"String", 48},  // 1
};

constexpr const char* kStringHelp[] = {
    "The name of the string",
    "The string itself",
};

// The script form: "Name", then twenty like groups (blank, header "Script n", blank, "Action",
// "Value"); the action of group n is row 5n - 1 and its value row 5n.
constexpr int32_t kScriptGroups = 20;

struct ScriptHeaders {
    char text[kScriptGroups][10] = {};
};

constexpr ScriptHeaders MakeScriptHeaders() {
    ScriptHeaders h;
    for (int32_t n = 1; n <= kScriptGroups; ++n) {
        char* out = h.text[n - 1];
        for (const char c : {'S', 'c', 'r', 'i', 'p', 't', ' '})
            *out++ = c;
        if (n >= 10) *out++ = static_cast<char>('0' + n / 10);
        *out++ = static_cast<char>('0' + n % 10);
    }
    return h;
}

constexpr ScriptHeaders kScriptHeaders = MakeScriptHeaders();

constexpr std::array<FieldRow, 1 + 5 * kScriptGroups> MakeScriptRows() {
    std::array<FieldRow, 1 + 5 * kScriptGroups> rows{};
    rows[0] = {"Name", kTypeName};
    for (int32_t n = 1; n <= kScriptGroups; ++n) {
        const size_t first = static_cast<size_t>(5 * n - 4);
        rows[first] = {"", kTypeBlankBefore};
        rows[first + 1] = {kScriptHeaders.text[n - 1], kTypeHeader};
        rows[first + 2] = {"", kTypeBlankAfter};
        rows[first + 3] = {"Action", kTypeScriptAction};
        rows[first + 4] = {"Value", kTypeNumber};
    }
    return rows;
}

constexpr std::array<FieldRow, 1 + 5 * kScriptGroups> kScriptRows = MakeScriptRows();

constexpr const char* kScriptHelp[] = {
    "The name of this Projectile",
    "The speed of this projectile ( Ignored if the associated weapon has the bullet flag enabled )",
    "What is the art of this Projectile",
    "Does this projectile produce a particle? ( produced every frame )",
    "Does this projectile arch?",
};

constexpr FieldRow kFactionRows[] = {
    {"Name", 5},                // 0
    {"", 22},                   // 1
    {"Credits", 20},            // 2
    {"", 21},                   // 3
    {"Starting Credit", 0},     // 4
    {"Starting Structure", 2},  // 5
    {"", 22},                   // 6
    {"UI", 20},                 // 7
    {"", 21},                   // 8
    {"UI graphic", 25},         // 9
    {"UI voiceover", 26},       // 10
    {"Shroud", 1},              // 11
    {"", 22},                   // 12
    {"Soundtrack", 20},         // 13
    {"", 21},                   // 14
    {"Soundtrack", 27},         // 15
};

constexpr const char* kFactionHelp[] = {
    "The name of this Faction",
    "",
    "Credits",
    "",
    "How much credit does this faction start with?",
    "Which structure does this faction begin with?",
    "",
    "UI",
    "",
    "Which graphic does this faction use? Typically effects the graphic of the sidebar",
    "What voiceover does this faction use for UI interactivity?",
    "Does this faction have to deal with revealing the shroud, or does it start with all shroud revealed?",
    "",
    "Soundtrack",
    "",
    "Which soundtrack plays when a client begins a game with this faction?",
};

}  // namespace

namespace {

constexpr KindTable kKinds[kKindCount] = {
    {kSidebarRows, kSidebarHelp, "Sidebar", "sidebar", "sidebar_default", wq::iv::r_sidebar_string,
     wq::iv::r_sidebar_type, wq::iv::r_sidebar_help},
    {kUnitRows, kUnitHelp, "Units", "unit", "prod_default", wq::iv::r_unit_string, wq::iv::r_unit_type,
     wq::iv::r_unit_help},
    {kWeaponRows, kWeaponHelp, "Weapons", "weapon", "weapon_default", wq::iv::r_weapon_string,
     wq::iv::r_weapon_type, wq::iv::r_weapon_help},
    {kStringRows, kStringHelp, "Strings", "string", "string_default", wq::iv::r_warhead_string,
     wq::iv::r_warhead_type, wq::iv::r_warhead_help},
    {kScriptRows, kScriptHelp, "Scripts", "script", "script_default", wq::iv::r_projectile_string,
     wq::iv::r_projectile_type, wq::iv::r_projectile_help},
    {kFactionRows, kFactionHelp, "Factions", "faction", "faction_default", wq::iv::r_particle_string,
     wq::iv::r_particle_type, wq::iv::r_particle_help},
};

static_assert(std::size(kSidebarRows) == 88 && std::size(kSidebarHelp) == 24);
static_assert(std::size(kUnitRows) == 153 && std::size(kUnitHelp) == 106);
static_assert(std::size(kWeaponRows) == 55 && std::size(kWeaponHelp) == 11);
static_assert(std::size(kStringRows) == 2 && std::size(kStringHelp) == 2);
static_assert(kScriptRows.size() == 101 && std::size(kScriptHelp) == 5);
static_assert(std::size(kFactionRows) == 16 && std::size(kFactionHelp) == 16);

bool IsKind(int32_t kind) {
    return kind >= 0 && kind < kKindCount;
}

// What user event 0 appends, in its order: sidebar and unit put their help before their types,
// every other kind after.
enum class Part { Labels, Types, Help };
struct Append {
    int32_t kind;
    Part part;
};
constexpr Append kAppendOrder[] = {
    {kSidebar, Part::Labels}, {kSidebar, Part::Help},  {kSidebar, Part::Types}, {kUnit, Part::Labels},
    {kUnit, Part::Help},      {kUnit, Part::Types},    {kWeapon, Part::Labels}, {kWeapon, Part::Types},
    {kWeapon, Part::Help},    {kString, Part::Labels}, {kString, Part::Types},  {kString, Part::Help},
    {kScript, Part::Labels},  {kScript, Part::Types},  {kScript, Part::Help},   {kFaction, Part::Labels},
    {kFaction, Part::Types},  {kFaction, Part::Help},
};

}  // namespace

const KindTable& Table(int32_t kind) {
    assert(IsKind(kind));
    return kKinds[kind];
}

int32_t RowCount(int32_t kind) {
    return IsKind(kind) ? static_cast<int32_t>(kKinds[kind].rows.size()) : 0;
}

int32_t HelpCount(int32_t kind) {
    return IsKind(kind) ? static_cast<int32_t>(kKinds[kind].help.size()) : 0;
}

const FieldRow* Row(int32_t kind, int32_t row) {
    if (row < 0 || row >= RowCount(kind)) return nullptr;
    return &kKinds[kind].rows[static_cast<size_t>(row)];
}

const char* Help(int32_t kind, int32_t row) {
    if (row < 0 || row >= HelpCount(kind)) return nullptr;
    return kKinds[kind].help[static_cast<size_t>(row)];
}

}  // namespace forms

using namespace wq;

// User event 0: fills the eighteen field lists, once, from the create event (the lists are made
// there and never cleared, so a second run would double them). One trace line per value added.
WQ_EVENT(wql_Object_obj_ruled_Other_10) {
    int32_t line = 1;
    for (const forms::Append& a : forms::kAppendOrder) {
        const forms::KindTable& k = forms::Table(a.kind);
        switch (a.part) {
            case forms::Part::Labels:
                for (const forms::FieldRow& r : k.rows) {
                    s.Line(line++);
                    s.Call(fn::ds_list_add, {s.Self(k.labels), r.label});
                }
                break;
            case forms::Part::Types:
                for (const forms::FieldRow& r : k.rows) {
                    s.Line(line++);
                    s.Call(fn::ds_list_add, {s.Self(k.types), r.type});
                }
                break;
            case forms::Part::Help:
                for (const char* text : k.help) {
                    s.Line(line++);
                    s.Call(fn::ds_list_add, {s.Self(k.helps), text});
                }
                break;
        }
    }
}
