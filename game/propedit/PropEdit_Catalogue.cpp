#include "propedit/PropEdit_Catalogue.h"

#include <cmath>
#include <iterator>

namespace propedit {

namespace {

constexpr RowType kConditions[] = {
    {"time expired...", "time expired...", {"Frames"}},
    {"destroyed...", "destroyed...", {"Object Tag"}},
    {"discovered...", "discovered...", {"Object Tag", "Side"}},
    {"stolen...", "stolen...", {"Object Tag"}},
    {"proximity...", "proximity...", {"Object Tag", "Waypoint", "Proximity"}},
    {"health...", "health...", {"Object Tag", "< Percentage"}},
    {"state...", "state...", {"State"}},
    {"exists...", "exists...", {"Object Tag", "Type"}},
    {"selected...", "selected...", {"Object Tag", "Player"}},
    {"ownership...", "ownership...", {"Object Tag", "Side"}},
    {"ruleset...", "ruleset...", {"Ruleset"}},
    {"looking at...", "looking at...", {"Object Tag", "Waypoint", "Trigger", "Player"}},
    {"unit type exists...", "unit type exists...", {"Side", "Type", "ID"}},
};

constexpr RowType kActions[] = {
    {"Create!",
     "Spawn object!",
     {"ID", "Side", "HP %", "Amount", "Script", "Waypoint ID", "Type", "From ID"}},
    {"Destroy!", "Destroy object!", {"Object Tag"}},
    {"Set HP!", "Set HP!", {"Object Tag", "Percentage"}},
    {"Change property!", "Change property!", {"Object Tag", "Property", "Value"}},
    {"Change ownership!", "Change ownership!", {"Object Tag", "Side"}},
    {"Change script!", "Set script!", {"Object Tag", "Script"}},
    {"Change view!", "Change view!", {"Side", "Waypoint", "Speed", "Smooth"}},
    {"Spawn Warhead!", "Spawn warhead!", {"Warhead", "Waypoint"}},
    {"Mod trigger!", "Enable/disable Trigger!", {"Trigger ID", "State"}},
    {"End game!", "End game!", {"Side", "End Game Type", "Destroy"}},
    {"Display string!", "Display string!", {"Type", "String", "Duration"}},
    {"Play SFX!", "Play SFX!", {"Sound ID", "Waypoint", "Play Everywhere"}},
    {"Play cutscene!", "Play cutscene!", {"Cutscene"}},
    {"Play soundtrack!", "Change soundtrack!", {"Soundtrack"}},
    {"Destroy all type!", "Destroy all type!", {"Side", "Type", "ID"}},
    {"Add objective!", "Add objective!", {"Waypoint", "Object ID", "ID"}},
    {"Remove objective!", "Remove objective!", {"ID"}},
    {"Grant build zone!", "Grant build zone!", {"Side", "x1", "y1", "x2", "y2"}},
    {"Revoke build zone!", "Revoke build zone!", {"Side", "x1", "y1", "x2", "y2"}},
    {"Grant Production!", "Grant Production!", {"Side", "ID"}},
    {"Revoke Production!", "Revoke Production!", {"Side", "ID"}},
    {"Add Credits!", "Add Credits!", {"Side", "Amount"}},
    {"Deduct Credits!", "Deduct Credits!", {"Side", "Amount"}},
    {"Set Credits!", "Set Credits!", {"Side", "Amount"}},
    {"Reveal Zone!", "Reveal Zone!", {"Side", "Waypoint", "Radius"}},
    {"Set Diplomacy!", "Set Diplomacy", {"Side Request", "Side Receive", "Value"}},
    {"Set bot property!", "Set bot property!", {"Bot", "Property", "Value"}},
    {"Flash Unit!", "Flash Unit!", {"Unit ID", "Length"}},
};

// The editor and the trigger tables count the same kinds.
static_assert(std::size(kConditions) == kConditionTypes);
static_assert(std::size(kActions) == kActionTypes);

const RowType* Lookup(const wq::Value& type, const RowType* rows, int32_t count) {
    if (!type.Is(::ValueKind::Real) && !type.Is(::ValueKind::Int32) && !type.Is(::ValueKind::Int64) &&
        !type.Is(::ValueKind::Bool))
        return nullptr;
    const double v = type.Real();
    const double whole = std::round(v);
    if (!wq::Eq(v, whole) || whole < 1 || whole > count) return nullptr;
    return &rows[static_cast<int32_t>(whole) - 1];
}

}  // namespace

const RowType& ConditionRow(int32_t type) {
    return kConditions[type - 1];
}
const RowType& ActionRow(int32_t type) {
    return kActions[type - 1];
}
const RowType* ConditionType(const wq::Value& type) {
    return Lookup(type, kConditions, kConditionTypes);
}
const RowType* ActionType(const wq::Value& type) {
    return Lookup(type, kActions, kActionTypes);
}

}  // namespace propedit
