#include "triggers/TriggerTables.h"

#include "resources/Resources.h"

namespace triggers {

namespace {

// Condition 7 stores two parameters and is handed only the first; condition 12 runs nothing.
const KindRow kConditions[kConditionKinds + 1] = {
    {nullptr, 0, nullptr},
    {wql_Script_exec_time_elapse, 2, " ] ( exec_time_elapse ) @ tick [ "},
    {wql_Script_exec_o_destroyed, 2, " ] ( exec_o_destroyed ) @ tick [ "},
    {wql_Script_exec_o_discovered, 3, " ] ( exec_o_discovered ) @ tick [ "},
    {wql_Script_exec_o_stolen, 2, " ] ( exec_o_stolen ) @ tick [ "},
    {wql_Script_exec_proximity, 5, " ] ( exec_proximity ) @ tick [ "},
    {wql_Script_exec_health, 3, " ] ( exec_health ) @ tick [ "},
    {wql_Script_exec_state, 1, " ] ( exec_state ) @ tick [ "},
    {wql_Script_exec_exists, 3, " ] ( exec_exists ) @ tick [ "},
    {wql_Script_exec_is_selected, 3, " ] ( exec_is_selected ) @ tick [ "},
    {wql_Script_exec_ownership, 3, " ] ( exec_ownership ) @ tick [ "},
    {wql_Script_exec_ruleset, 2, " ] ( exec_ruleset ) @ tick [ "},
    {nullptr, 0, nullptr},
    {wql_Script_exec_type_exists, 4, " ] ( exec_type_exists ) @ tick [ "},
};

// Action 13 stores one parameter and runs nothing.
const KindRow kActions[kActionKinds + 1] = {
    {nullptr, 0, nullptr},
    {wql_Script_exec_create, 8, " ] [ exec_create )"},
    {wql_Script_exec_destroy, 1, " ] [ exec_destroy )"},
    {wql_Script_exec_sethp, 2, " ] [ exec_sethp )"},
    {wql_Script_exec_changeproperty, 3, " ] [ exec_changeproperty )"},
    {wql_Script_exec_changeownership, 2, " ] [ exec_changeownership )"},
    {wql_Script_exec_changescript, 2, " ] [ exec_changescript )"},
    {wql_Script_exec_changeview, 4, " ] [ exec_changeview )"},
    {wql_Script_exec_spawnwarhead, 2, " ] [ exec_spawnwarhead )"},
    {wql_Script_exec_modtrigger, 2, " ] [ exec_modtrigger )"},
    {wql_Script_exec_endgame, 3, " ] [ exec_endgame )"},
    {wql_Script_exec_displaystring, 3, " ] [ exec_displaystring )"},
    {wql_Script_exec_playsound, 3, " ] [ exec_playsound )"},
    {nullptr, 0, nullptr},
    {wql_Script_exec_soundtrack, 1, " ] [ exec_soundtrack )"},
    {wql_Script_exec_destroy_type, 3, " ] [ exec_destroy_type )"},
    {wql_Script_exec_add_objective, 4, " ] [ exec_add_objective )"},
    {wql_Script_exec_remove_objective, 1, " ] [ exec_remove_objective )"},
    {wql_Script_exec_add_bz, 5, " ] [ exec_add_bz )"},
    {wql_Script_exec_remove_bz, 5, " ] [ exec_remove_bz )"},
    {wql_Script_exec_add_prod, 2, " ] [ exec_add_prod )"},
    {wql_Script_exec_remove_prod, 2, " ] [ exec_remove_prod )"},
    {wql_Script_exec_add_funds, 2, " ] [ exec_add_funds )"},
    {wql_Script_exec_remove_funds, 2, " ] [ exec_remove_funds )"},
    {wql_Script_exec_set_funds, 2, " ] [ exec_set_funds )"},
    {wql_Script_exec_reveal_zone, 3, " ] [ exec_reveal_zone )"},
    {wql_Script_exec_set_diplomacy, 3, " ] [ exec_set_diplomacy )"},
    {wql_Script_exec_set_bot_prop, 3, " ] [ exec_set_bot_prop )"},
    {wql_Script_exec_flash, 2, " ] [ exec_flash )"},
};

}  // namespace

const KindRow* ConditionKind(int32_t kind) {
    if (kind < 1 || kind > kConditionKinds || !kConditions[kind].script) return nullptr;
    return &kConditions[kind];
}

const KindRow* ActionKind(int32_t kind) {
    if (kind < 1 || kind > kActionKinds || !kActions[kind].script) return nullptr;
    return &kActions[kind];
}

}  // namespace triggers
