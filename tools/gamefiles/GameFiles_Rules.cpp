// The ruleset: its source, its definition files and the compile that turns them into the files the
// game reads.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "GameFiles.h"

namespace gamefiles {

void Refuse(const std::string& file, int line, const std::string& message) {
    throw SourceError(file + ":" + std::to_string(line) + ": " + message);
}

void AppendNumber(std::string& out, double value) {
    char text[64];
    const int n = snprintf(text, sizeof text, "%g ", value);
    out.append(text, static_cast<size_t>(n));
}

std::string Number(double value) {
    std::string out;
    AppendNumber(out, value);
    return out;
}

bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                        c == '_' || c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') continue;
        if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    if (!out.empty() && (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0)) out += "\r\n";
    return out;
}

namespace {

struct KindInfo {
    const char* word;
    const char* file;
    const char* header;
};
constexpr KindInfo kKinds[kKindCount] = {
    {"sidebar", "sidebar_default.txt", "[Sidebar Default]"},
    {"unit", "prod_default.txt", "[Prod Default]"},
    {"weapon", "weapon_default.txt", "[Weapon Default]"},
    {"string", "string_default.txt", "[String Default]"},
    {"script", "script_default.txt", "[Script Default]"},
    {"faction", "faction_default.txt", "[Faction Default]"},
};

// A labelled field: its number and, for a reference, the kind it names (by definition name).
struct Label {
    std::string name;
    int field;
    std::optional<Kind> refers;
};
constexpr std::optional<Kind> kNumber = std::nullopt;

const std::vector<Label>& SidebarLabels() {
    static const std::vector<Label> labels = [] {
        std::vector<Label> l = {
            {"build", 4, Kind::Unit},        {"prerequisite", 5, Kind::Unit}, {"time", 9, kNumber},
            {"cost", 10, kNumber},           {"category", 11, kNumber},       {"built_limit", 12, kNumber},
            {"icon", 16, kNumber},           {"upgrade_unit", 20, Kind::Unit}, {"upgrade_sidebar", 42, Kind::Sidebar},
            {"upgrade_weapon", 64, Kind::Weapon}, {"description", 86, Kind::String}, {"cameo", 87, Kind::String},
        };
        // Three modifiers each for the unit, sidebar and weapon upgrade: enabled, property, value,
        // relative, invert.
        static const char* const names[3][3][5] = {
            {{"unit_mod_1_enabled", "unit_mod_1_property", "unit_mod_1_value", "unit_mod_1_relative", "unit_mod_1_invert"},
             {"unit_mod_2_enabled", "unit_mod_2_property", "unit_mod_2_value", "unit_mod_2_relative", "unit_mod_2_invert"},
             {"unit_mod_3_enabled", "unit_mod_3_property", "unit_mod_3_value", "unit_mod_3_relative", "unit_mod_3_invert"}},
            {{"sidebar_mod_1_enabled", "sidebar_mod_1_property", "sidebar_mod_1_value", "sidebar_mod_1_relative", "sidebar_mod_1_invert"},
             {"sidebar_mod_2_enabled", "sidebar_mod_2_property", "sidebar_mod_2_value", "sidebar_mod_2_relative", "sidebar_mod_2_invert"},
             {"sidebar_mod_3_enabled", "sidebar_mod_3_property", "sidebar_mod_3_value", "sidebar_mod_3_relative", "sidebar_mod_3_invert"}},
            {{"weapon_mod_1_enabled", "weapon_mod_1_property", "weapon_mod_1_value", "weapon_mod_1_relative", "weapon_mod_1_invert"},
             {"weapon_mod_2_enabled", "weapon_mod_2_property", "weapon_mod_2_value", "weapon_mod_2_relative", "weapon_mod_2_invert"},
             {"weapon_mod_3_enabled", "weapon_mod_3_property", "weapon_mod_3_value", "weapon_mod_3_relative", "weapon_mod_3_invert"}},
        };
        const int first[3] = {22, 44, 66};
        for (int group = 0; group < 3; ++group)
            for (int mod = 0; mod < 3; ++mod)
                for (int part = 0; part < 5; ++part)
                    l.push_back({names[group][mod][part], first[group] + 6 * mod + part, kNumber});
        return l;
    }();
    return labels;
}

const std::vector<Label>& UnitLabels() {
    static const std::vector<Label> labels = {
        {"unit_art", 3, kNumber}, {"hit_points", 4, kNumber}, {"selectable", 5, kNumber},
        {"can_be_targeted", 6, kNumber}, {"sight_range", 7, kNumber}, {"armour_type", 8, kNumber},
        {"armour_percent", 9, kNumber}, {"death_type_1", 10, kNumber}, {"death_type_2", 11, kNumber},
        {"death_type_3", 12, kNumber}, {"death_type_4", 13, kNumber}, {"locomotive", 17, kNumber},
        {"speed", 18, kNumber}, {"rate_of_turn", 19, kNumber}, {"can_move", 20, kNumber},
        {"damage_speed_loss", 21, kNumber}, {"weapon_1", 25, Kind::Weapon}, {"weapon_2", 26, Kind::Weapon},
        {"weapon_range", 27, kNumber}, {"minimum_range", 28, kNumber}, {"can_attack", 29, kNumber},
        {"can_defend", 30, kNumber}, {"rate_of_fire", 31, kNumber}, {"burst_amount", 32, kNumber},
        {"anti_ground", 33, kNumber}, {"anti_air", 34, kNumber}, {"weapon_ammunition", 35, kNumber},
        {"reload_rate", 36, kNumber}, {"turns_to_attack", 37, kNumber}, {"can_move_and_attack", 38, kNumber},
        {"burst_rate_of_fire", 39, kNumber}, {"attack_offset_x", 40, kNumber}, {"attack_offset_y", 41, kNumber},
        {"attack_offset_z", 42, kNumber}, {"attack_offset_d", 43, kNumber}, {"has_turret", 47, kNumber},
        {"turret_type", 48, kNumber}, {"turret_rate_of_turn", 49, kNumber}, {"turret_offset_x", 50, kNumber},
        {"turret_offset_y", 51, kNumber}, {"turret_offset_z", 52, kNumber}, {"turret_spins", 53, kNumber},
        {"turret_spin_rot", 54, kNumber}, {"can_fly", 58, kNumber}, {"fly_height", 59, kNumber},
        {"gain_factor", 60, kNumber}, {"move_fly_only", 61, kNumber}, {"fly_speed_bonus", 62, kNumber},
        {"can_float", 63, kNumber}, {"float_height", 64, kNumber}, {"float_height_variance", 65, kNumber},
        {"acceleration", 66, kNumber}, {"deceleration", 67, kNumber}, {"always_moves", 68, kNumber},
        {"has_aura", 72, kNumber}, {"aura_type", 73, kNumber}, {"aura_radius", 74, kNumber},
        {"aura_rescan_timer", 75, kNumber}, {"aura_mod_factor", 76, kNumber}, {"aura_lost_below_hp", 77, kNumber},
        {"aura_effect_self", 78, kNumber}, {"aura_effect_side", 79, kNumber}, {"aura_effect_allies", 80, kNumber},
        {"aura_effect_enemies", 81, kNumber}, {"aura_invert", 82, kNumber}, {"is_harvester", 86, kNumber},
        {"harvester_capacity", 87, kNumber}, {"ai_cannot_build", 91, kNumber},
        {"is_construction_yard", 92, kNumber}, {"is_war_factory", 93, kNumber}, {"is_barracks", 94, kNumber},
        {"is_airfield", 95, kNumber}, {"is_refinery", 96, kNumber}, {"is_docking_station", 100, kNumber},
        {"dock_to_reload", 101, kNumber}, {"spawn_x_offset", 102, kNumber}, {"spawn_y_offset", 103, kNumber},
        {"select_voice_1", 107, kNumber}, {"select_voice_2", 108, kNumber}, {"select_voice_3", 109, kNumber},
        {"create_voice_1", 110, kNumber}, {"create_voice_2", 111, kNumber}, {"create_voice_3", 112, kNumber},
        {"move_voice_1", 113, kNumber}, {"move_voice_2", 114, kNumber}, {"move_voice_3", 115, kNumber},
        {"attack_voice_1", 116, kNumber}, {"attack_voice_2", 117, kNumber}, {"attack_voice_3", 118, kNumber},
        {"death_voice_1", 119, kNumber}, {"death_voice_2", 120, kNumber}, {"death_voice_3", 121, kNumber},
        {"idle_loop_sfx", 122, kNumber}, {"move_loop_sfx", 123, kNumber}, {"idle_particle", 127, kNumber},
        {"move_particle", 128, kNumber}, {"damaged_particle", 129, kNumber}, {"required_power", 133, kNumber},
        {"sellable", 134, kNumber}, {"repairable", 135, kNumber}, {"repair_rate", 136, kNumber},
        {"is_immortal", 140, kNumber}, {"has_stealth", 141, kNumber}, {"can_disguise", 142, kNumber},
        {"has_sensor", 143, kNumber}, {"regenerates_hp", 144, kNumber}, {"repairable_by_engineer", 145, kNumber},
        {"repairable_by_medic", 146, kNumber}, {"deploys_into", 147, Kind::Unit}, {"is_superweapon", 151, kNumber},
        {"superweapon_cameo", 152, Kind::String},
    };
    return labels;
}

const std::vector<Label>& WeaponLabels() {
    static const std::vector<Label> labels = {
        {"damage", 4, kNumber}, {"speed", 5, kNumber}, {"percent_no_armour", 9, kNumber},
        {"percent_wood", 10, kNumber}, {"percent_flak", 11, kNumber}, {"percent_steel", 12, kNumber},
        {"percent_concrete", 13, kNumber}, {"warhead", 17, kNumber}, {"projectile", 18, kNumber},
        {"special_effect", 19, kNumber}, {"death_type", 20, kNumber}, {"first_effect", 21, kNumber},
        {"arc_height", 25, kNumber}, {"arc_type", 26, kNumber}, {"bullet", 27, kNumber}, {"guided", 28, kNumber},
        {"fire_sound", 32, kNumber}, {"warhead_sound", 33, kNumber}, {"blast_radius_firing", 37, kNumber},
        {"blast_power_firing", 38, kNumber}, {"blast_radius_warhead", 39, kNumber},
        {"blast_power_warhead", 40, kNumber}, {"full_damage_radius", 44, kNumber},
        {"dropoff_damage_radius", 45, kNumber}, {"shake_x", 49, kNumber}, {"shake_y", 50, kNumber},
        {"looping_sfx", 54, kNumber},
    };
    return labels;
}

// Step k of 20: its action and its value.
const std::vector<Label>& ScriptLabels() {
    static const std::vector<Label> labels = [] {
        std::vector<Label> l;
        for (int step = 1; step <= 20; ++step) {
            l.push_back({"action_" + std::to_string(step), 5 * step - 1, kNumber});
            l.push_back({"value_" + std::to_string(step), 5 * step, kNumber});
        }
        return l;
    }();
    return labels;
}

const std::vector<Label>& FactionLabels() {
    static const std::vector<Label> labels = {
        {"starting_credit", 4, kNumber}, {"starting_structure", 5, Kind::Unit}, {"ui_graphic", 9, kNumber},
        {"ui_voiceover", 10, kNumber},   {"shroud", 11, kNumber},               {"soundtrack", 15, kNumber},
    };
    return labels;
}

const std::vector<Label>& LabelsOf(Kind kind) {
    static const std::vector<Label> none;
    switch (kind) {
        case Kind::Sidebar: return SidebarLabels();
        case Kind::Unit: return UnitLabels();
        case Kind::Weapon: return WeaponLabels();
        case Kind::Script: return ScriptLabels();
        case Kind::Faction: return FactionLabels();
        case Kind::String: break;
    }
    return none;
}

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

// A finite decimal number filling the whole text.
bool ParseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

struct PendingRef {
    Kind from;
    size_t index;
    int field;
    Kind to;
    std::string name;
    int line;
    std::string label;
};

}  // namespace

const char* KindWord(Kind kind) {
    return kKinds[static_cast<int>(kind)].word;
}
const char* CompiledFile(Kind kind) {
    return kKinds[static_cast<int>(kind)].file;
}
const char* CompiledHeader(Kind kind) {
    return kKinds[static_cast<int>(kind)].header;
}

int Ruleset::IdOf(Kind kind, const std::string& name) const {
    const auto& list = Of(kind);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i) + 1;
    return 0;
}

Ruleset ParseRuleset(const std::string& text, const std::string& file, const std::string& rulesetName) {
    if (!IsPlainName(rulesetName)) Refuse(file, 1, "the ruleset name \"" + rulesetName + "\" is not a plain name");
    Ruleset rules;
    rules.name = rulesetName;
    std::vector<PendingRef> refs;
    std::map<int, int> setAt;  // field -> line, for the current definition
    Kind current = Kind::Sidebar;
    Definition* def = nullptr;
    bool textSet = false;

    size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;

        if (trimmed[0] == '[') {
            if (trimmed.back() != ']') Refuse(file, lineNo, "a definition heading ends with ']'");
            const std::string inner = trimmed.substr(1, trimmed.size() - 2);
            const size_t space = inner.find(' ');
            const std::string word = inner.substr(0, space);
            int k = -1;
            for (int i = 0; i < kKindCount; ++i)
                if (word == kKinds[i].word) k = i;
            if (k < 0) Refuse(file, lineNo, "unknown kind \"" + word + "\"");
            const std::string name = space == std::string::npos ? "" : inner.substr(space + 1);
            if (!IsPlainName(name))
                Refuse(file, lineNo, "the name \"" + name + "\" is not a plain name ([A-Za-z0-9 _.-], not . or ..)");
            current = static_cast<Kind>(k);
            if (rules.IdOf(current, name) != 0) Refuse(file, lineNo, std::string(word) + " \"" + name + "\" is defined twice");
            rules.kinds[static_cast<size_t>(k)].push_back(Definition{});
            def = &rules.kinds[static_cast<size_t>(k)].back();
            def->name = name;
            def->line = lineNo;
            setAt.clear();
            textSet = false;
            continue;
        }

        const size_t eq = line.find('=');
        if (eq == std::string::npos) Refuse(file, lineNo, "expected \"label = value\"");
        if (!def) Refuse(file, lineNo, "a field before the first definition heading");
        const std::string label = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));

        if (current == Kind::String) {
            if (label != "text") Refuse(file, lineNo, "a string has only the label \"text\"");
            if (textSet) Refuse(file, lineNo, "\"text\" is given twice");
            if (value.size() < 2 || value.front() != '"' || value.back() != '"')
                Refuse(file, lineNo, "the text is written in double quotes");
            def->text = value.substr(1, value.size() - 2);
            textSet = true;
            continue;
        }

        const Label* found = nullptr;
        Label numbered{"", 0, kNumber};
        for (const Label& l : LabelsOf(current))
            if (label == l.name) found = &l;
        if (!found && label.rfind("field_", 0) == 0) {
            double n = 0;
            if (ParseNumber(label.substr(6), n) && n >= 1 && n <= kFieldCount && n == std::floor(n)) {
                numbered.name = label;
                numbered.field = static_cast<int>(n);
                found = &numbered;
            }
        }
        if (!found) Refuse(file, lineNo, "unknown label \"" + label + "\" for a " + KindWord(current));
        if (setAt.count(found->field)) Refuse(file, lineNo, "field " + std::to_string(found->field) + " is set twice");
        setAt[found->field] = lineNo;
        if (found->refers) {
            if (value.empty()) Refuse(file, lineNo, "\"" + label + "\" names a " + KindWord(*found->refers));
            refs.push_back({current, rules.kinds[static_cast<size_t>(current)].size() - 1, found->field, *found->refers,
                            value, lineNo, found->name});
            continue;
        }
        double number = 0;
        if (!ParseNumber(value, number)) Refuse(file, lineNo, "\"" + value + "\" is not a number");
        def->field[static_cast<size_t>(found->field)] = number;
    }

    for (const PendingRef& ref : refs) {
        const int id = rules.IdOf(ref.to, ref.name);
        if (id == 0)
            Refuse(file, ref.line,
                   std::string("\"") + ref.label + "\" names no " + KindWord(ref.to) + " \"" + ref.name + "\"");
        rules.kinds[static_cast<size_t>(ref.from)][ref.index].field[static_cast<size_t>(ref.field)] = id;
    }
    return rules;
}

std::string DefinitionFile(Kind kind, const Definition& def) {
    std::string out = def.name + "\r\n";
    if (kind == Kind::String) {
        out += def.text;
        return out;
    }
    for (int f = 1; f <= kFieldCount; ++f)
        AppendNumber(out, def.field[static_cast<size_t>(f)]);
    return out;
}

std::string CompileKind(Kind kind, const std::vector<std::string>& definitionFiles) {
    std::string out = std::string(CompiledHeader(kind)) + "\r\n\r\n";
    int id = 1;
    for (const std::string& file : definitionFiles) {
        // Line 1 up to its first CR or LF, then past its line end; line 2 up to its first CR or LF.
        const size_t nameEnd = std::min(file.find_first_of("\r\n"), file.size());
        size_t next = file.find('\n', nameEnd);
        next = next == std::string::npos ? file.size() : next + 1;
        const size_t valuesEnd = std::min(file.find_first_of("\r\n", next), file.size());
        out.append(file, 0, nameEnd);
        out += "\r\n";
        AppendNumber(out, id++);
        out.append(file, next, valuesEnd - next);
        out += "\r\n\r\n";
    }
    return out;
}

std::string MenuFactionFile(const Ruleset& rules) {
    std::string out = std::string(CompiledHeader(Kind::Faction)) + "\r\n\r\n";
    for (const Definition& f : rules.Of(Kind::Faction))
        out += f.name + "\r\n";
    return out;
}

}  // namespace gamefiles
