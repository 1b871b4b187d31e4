// The rules editor's field tables: for each of the six definition kinds, the form's rows (label
// and field type code, in the order of the values in a definition file) and its help texts, as
// constant data. User event 0 of obj_ruled copies them into the instance's label, type and help
// lists; every other reader (the forms, the definition files, the shell) takes them from here or
// from those lists, never from a copy of its own.
#pragma once

#include <cstdint>
#include <span>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace forms {

// Definition kinds: the numbering of active_tab_type, tab_type, the folder order and every
// switch over kinds.
enum Kind : int32_t { kSidebar = 0, kUnit = 1, kWeapon = 2, kString = 3, kScript = 4, kFaction = 5 };
inline constexpr int32_t kKindCount = 6;

// Field type codes: what a row's value is and which widget shows it.
inline constexpr int32_t kTypeNumber = 0;
inline constexpr int32_t kTypeFlag = 1;     // "True" / "False"
inline constexpr int32_t kTypeUnitRef = 2;  // 1-based position in the unit definitions
inline constexpr int32_t kTypeIcon = 3;
inline constexpr int32_t kTypeCategory = 4;
inline constexpr int32_t kTypeName = 5;  // row 0 of every kind
inline constexpr int32_t kTypeArmour = 6;
inline constexpr int32_t kTypeLocomotive = 7;
inline constexpr int32_t kTypeWeaponRef = 9;
inline constexpr int32_t kTypeStringRef = 10;
inline constexpr int32_t kTypeTurret = 11;
inline constexpr int32_t kTypeVoice = 14;
inline constexpr int32_t kTypeUnitArt = 15;
inline constexpr int32_t kTypeHeader = 20;       // a section's name; no value shown
inline constexpr int32_t kTypeBlankAfter = 21;   // after a header, between repeated groups
inline constexpr int32_t kTypeBlankBefore = 22;  // before a header
inline constexpr int32_t kTypeSpecialEffect = 23;
inline constexpr int32_t kTypeScriptAction = 24;
inline constexpr int32_t kTypeUiGraphic = 25;
inline constexpr int32_t kTypeVoiceover = 26;
inline constexpr int32_t kTypeSoundtrack = 27;
inline constexpr int32_t kTypeDeathType = 28;
inline constexpr int32_t kTypeFireEffect = 29;
inline constexpr int32_t kTypeWarheadEffect = 30;
inline constexpr int32_t kTypeArcType = 31;
inline constexpr int32_t kTypeFireSound = 32;
inline constexpr int32_t kTypeAura = 40;
inline constexpr int32_t kTypeParticle = 41;
inline constexpr int32_t kTypeSidebarRef = 43;
inline constexpr int32_t kTypeSidebarProperty = 44;
inline constexpr int32_t kTypeUnitProperty = 45;
inline constexpr int32_t kTypeWeaponProperty = 46;
inline constexpr int32_t kTypeWarheadSound = 47;
inline constexpr int32_t kTypeStringText = 48;
inline constexpr int32_t kTypeProjectile = 50;
inline constexpr int32_t kTypeLoopSound = 51;
inline constexpr int32_t kTypeUnitLoopSound = 52;

struct FieldRow {
    const char* label;  // "" for a blank row
    int32_t type;       // field type code
};

struct KindTable {
    std::span<const FieldRow> rows;        // the form, row 0 first ("Name")
    std::span<const char* const> help;     // help entry i belongs to row i; may be shorter
    const char* folderName;                // the tree's folder text ("Sidebar" ...)
    const char* folder;                    // the definition folder ("sidebar" ...)
    const char* compiled;                  // the compiled file's base name ("sidebar_default" ...)
    wq::InstanceVar labels, types, helps;  // the obj_ruled lists user event 0 fills
};

// The table of kind 0 to 5; any other kind is a programming error (asserted).
const KindTable& Table(int32_t kind);

// Number of rows and help entries of a kind, 0 for a kind outside 0 to 5.
int32_t RowCount(int32_t kind);
int32_t HelpCount(int32_t kind);

// Row `row` of a kind, or null outside the kind or the form.
const FieldRow* Row(int32_t kind, int32_t row);

// Help text of row `row`, or null when the help list has no entry there.
const char* Help(int32_t kind, int32_t row);

}  // namespace forms
