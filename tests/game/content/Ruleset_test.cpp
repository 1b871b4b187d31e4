// The default ruleset "tasty5" as the build writes it: the six compiled files, the definition files
// they compile from, and the values the match reads by position.
#include <cstdio>
#include <set>

#include "game/content/ContentFiles.h"

namespace {
using namespace content_test;

struct KindFiles {
    const char* word;  // the definition folder
    const char* file;  // the compiled file
    const char* header;
    bool text;  // the string kind: line 2 is text
};
const KindFiles kKinds[] = {
    {"sidebar", "sidebar_default.txt", "[Sidebar Default]", false},
    {"unit", "prod_default.txt", "[Prod Default]", false},
    {"weapon", "weapon_default.txt", "[Weapon Default]", false},
    {"string", "string_default.txt", "[String Default]", true},
    {"script", "script_default.txt", "[Script Default]", false},
    {"faction", "faction_default.txt", "[Faction Default]", false},
};

std::vector<Record> Compiled(const char* file, const char* header) {
    return CompiledRecords(ReadFile(RulesDir() / "compiled" / file), header);
}

std::string G(double v) {
    char text[64];
    snprintf(text, sizeof text, "%g ", v);
    return text;
}

TEST(Ruleset, CompiledFilesHaveTheHeaderAndThreeLinesPerRecord) {
    const std::string prod = ReadFile(RulesDir() / "compiled" / "prod_default.txt");
    ASSERT_EQ(prod.rfind("[Prod Default]\r\n\r\n", 0), 0u);
    const size_t line2 = prod.find("\r\n", 18) + 2;  // after record 1's name
    const size_t line2End = prod.find("\r\n", line2);
    EXPECT_EQ(prod.substr(line2, 2), "1 ");
    EXPECT_EQ(prod.substr(line2End - 1, 3), " \r\n");

    for (const KindFiles& kind : kKinds) {
        SCOPED_TRACE(kind.file);
        const std::vector<Record> records = Compiled(kind.file, kind.header);
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].values.rfind(G(static_cast<double>(i + 1)), 0), 0u) << "ids count from 1 in list order";
            if (kind.text) continue;
            EXPECT_EQ(Numbers(records[i].values).size(), 256u) << records[i].name << ": the id and 255 fields";
            EXPECT_EQ(records[i].values.back(), ' ') << "every value has its trailing blank";
        }
    }
    // A kind with no records: its header and two line ends, nothing else.
    EXPECT_EQ(ReadFile(RulesDir() / "compiled" / "script_default.txt"), "[Script Default]\r\n\r\n");
}

// The compile as the rules editor does it, from the definition files in the order the compiled
// file lists them: line 1, then the id and line 2, then an empty line.
TEST(Ruleset, CompilingTheDefinitionFilesReproducesEveryCompiledFileByteForByte) {
    for (const KindFiles& kind : kKinds) {
        SCOPED_TRACE(kind.word);
        const std::string compiled = ReadFile(RulesDir() / "compiled" / kind.file);
        const std::vector<Record> records = CompiledRecords(compiled, kind.header);
        std::string again = std::string(kind.header) + "\r\n\r\n";
        size_t files = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            const std::string def = ReadFile(RulesDir() / kind.word / (records[i].name + ".txt"));
            ASSERT_FALSE(def.empty());
            EXPECT_NE(def.back(), '\n') << "a definition file has no line end at its end";
            const size_t nameEnd = def.find_first_of("\r\n");
            ASSERT_NE(nameEnd, std::string::npos);
            ASSERT_EQ(def.compare(nameEnd, 2, "\r\n"), 0);
            const std::string line2 = def.substr(nameEnd + 2);
            EXPECT_EQ(line2.find_first_of("\r\n"), std::string::npos);
            if (!kind.text) {
                EXPECT_EQ(Numbers(line2).size(), 255u) << records[i].name;
                EXPECT_EQ(line2.back(), ' ');
            }
            again += def.substr(0, nameEnd) + "\r\n" + G(static_cast<double>(i + 1)) + line2 + "\r\n\r\n";
            ++files;
        }
        EXPECT_EQ(again, compiled);
        // No definition file lies in the folder that the compiled file does not list.
        size_t onDisk = 0;
        if (fs::is_directory(RulesDir() / kind.word))
            for (const auto& entry : fs::directory_iterator(RulesDir() / kind.word)) onDisk += entry.is_regular_file();
        EXPECT_EQ(onDisk, files);
    }
}

TEST(Ruleset, FactionOneReadsBackByPosition) {
    const std::vector<Record> factions = Compiled("faction_default.txt", "[Faction Default]");
    const std::vector<Record> units = Compiled("prod_default.txt", "[Prod Default]");
    ASSERT_FALSE(factions.empty());
    const Record& f = factions[0];
    EXPECT_EQ(f.name, "Vanguard");
    // Position 1 is the id, then the faction's 15 values.
    const std::vector<double> expected = {1, 0, 0, 0, 10000, IdOf(units, "Construction Yard"), 0, 0, 0, 1, 1, 0, 0, 0, 0, 1};
    for (size_t pos = 1; pos <= expected.size(); ++pos)
        EXPECT_EQ(At(f, pos), expected[pos - 1]) << "position " << pos;
    // Every faction starts with credit and a structure that is a construction yard (field 92).
    for (const Record& each : factions) {
        EXPECT_GT(At(each, 5), 0) << each.name;
        const double structure = At(each, 6);
        ASSERT_GE(structure, 1);
        ASSERT_LE(structure, static_cast<double>(units.size()));
        EXPECT_EQ(At(units[static_cast<size_t>(structure) - 1], 93), 1) << each.name;
    }
}

TEST(Ruleset, UnitsCarryTheirArtAndWhatTheMatchNeeds) {
    const std::vector<Record> units = Compiled("prod_default.txt", "[Prod Default]");
    const std::vector<Record> weapons = Compiled("weapon_default.txt", "[Weapon Default]");
    ASSERT_NE(Named(units, "Construction Yard"), nullptr);
    const Record& yard = units[static_cast<size_t>(IdOf(units, "Construction Yard")) - 1];
    EXPECT_EQ(At(yard, 4), 1) << "art, field 3";
    EXPECT_EQ(At(yard, 5), 3000) << "hit points, field 4";

    struct Expect {
        const char* name;
        double art;
        int role;  // field that marks the role (0: none), then whether it moves and fires
        bool moves, fires;
        const char* weapon;
    };
    const Expect table[] = {
        {"Construction Yard", 1, 92, false, false, nullptr},
        {"Refinery", 15, 96, false, false, nullptr},
        {"Barracks", 13, 94, false, false, nullptr},
        {"War Factory", 17, 93, false, false, nullptr},
        {"Harvester", 10, 86, true, false, nullptr},
        {"Rifleman", 3, 0, true, true, "Rifle"},
        {"Battle Tank", 4, 0, true, true, "Cannon"},
        {"Gun Turret", 8, 0, false, true, "Turret Gun"},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.name);
        const Record* u = Named(units, e.name);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(At(*u, 4), e.art);
        EXPECT_GT(At(*u, 5), 0) << "hit points";
        EXPECT_GT(At(*u, 8), 0) << "sight";
        EXPECT_GT(At(*u, 108), 0) << "a select voice";
        EXPECT_GE(At(*u, 18), 0) << "locomotion";
        EXPECT_LE(At(*u, 18), 3) << "locomotion";
        if (e.role) {
            EXPECT_EQ(At(*u, static_cast<size_t>(e.role) + 1), 1);
        }
        EXPECT_EQ(At(*u, 19) > 0, e.moves) << "speed";
        EXPECT_EQ(At(*u, 21), e.moves ? 1 : 0) << "can move";
        if (e.fires) {
            const double weapon = At(*u, 26);
            ASSERT_GE(weapon, 1);
            ASSERT_LE(weapon, static_cast<double>(weapons.size()));
            EXPECT_EQ(weapons[static_cast<size_t>(weapon) - 1].name, e.weapon);
            EXPECT_GT(At(*u, 28), 0) << "range";
            EXPECT_GT(At(*u, 32), 0) << "rate of fire";
            EXPECT_GT(At(weapons[static_cast<size_t>(weapon) - 1], 5), 0) << "the weapon's damage";
        } else {
            EXPECT_EQ(At(*u, 26), 0);
        }
    }
}

TEST(Ruleset, SidebarEntriesFormATechTreeRootedAtTheConstructionYard) {
    const std::vector<Record> sidebar = Compiled("sidebar_default.txt", "[Sidebar Default]");
    const std::vector<Record> units = Compiled("prod_default.txt", "[Prod Default]");
    const std::vector<Record> strings = Compiled("string_default.txt", "[String Default]");

    const Record* barracks = Named(sidebar, "Barracks");
    ASSERT_NE(barracks, nullptr);
    EXPECT_EQ(At(*barracks, 12), 1) << "category, field 11: a main structure";
    EXPECT_EQ(At(*barracks, 11), 500) << "cost, field 10";
    EXPECT_EQ(At(*barracks, 6), IdOf(units, "Construction Yard")) << "prerequisite, field 5";

    const double yard = IdOf(units, "Construction Yard");
    std::set<double> built;
    for (const Record& entry : sidebar) {
        SCOPED_TRACE(entry.name);
        const double build = At(entry, 5);
        ASSERT_GE(build, 1);
        ASSERT_LE(build, static_cast<double>(units.size()));
        EXPECT_TRUE(built.insert(build).second) << "one entry per buildable unit";
        EXPECT_GE(At(entry, 12), 1);
        EXPECT_LE(At(entry, 12), 4);
        EXPECT_GT(At(entry, 11), 0) << "cost";
        EXPECT_GT(At(entry, 10), 0) << "time";
        for (size_t pos : {87u, 88u}) {  // description and cameo
            const double s = At(entry, pos);
            EXPECT_GE(s, 1);
            EXPECT_LE(s, static_cast<double>(strings.size()));
        }
        // Follow the prerequisites up: every chain ends at the construction yard.
        double need = At(entry, 6);
        for (int hops = 0; need != yard; ++hops) {
            ASSERT_LT(hops, 10) << "the prerequisites loop";
            const Record* up = nullptr;
            for (const Record& other : sidebar)
                if (At(other, 5) == need) up = &other;
            ASSERT_NE(up, nullptr) << "prerequisite " << need << " is built by no entry";
            need = At(*up, 6);
        }
    }
    EXPECT_EQ(built.size(), units.size() - 1) << "every unit but the construction yard is buildable";
    EXPECT_EQ(built.count(yard), 0u);
}

TEST(Ruleset, StringTextKeepsItsLeadingBlank) {
    const std::vector<Record> strings = Compiled("string_default.txt", "[String Default]");
    const std::vector<Record> sidebar = Compiled("sidebar_default.txt", "[Sidebar Default]");
    const Record* refinery = Named(sidebar, "Refinery");
    ASSERT_NE(refinery, nullptr);
    const double description = At(*refinery, 87);
    ASSERT_GE(description, 1);
    const Record& text = strings[static_cast<size_t>(description) - 1];
    EXPECT_EQ(text.name, "Refinery Description");
    // The id, its blank, then the text as written, its own leading blank kept.
    const std::string id = G(description);
    ASSERT_EQ(text.values.rfind(id, 0), 0u);
    EXPECT_EQ(text.values.substr(id.size()), " Refines the ore that harvesters bring into credits.");
    EXPECT_EQ(ReadFile(RulesDir() / "string" / "Refinery Description.txt"),
              "Refinery Description\r\n Refines the ore that harvesters bring into credits.");
}

}  // namespace
