// The generator refuses a bad source with its file and line, and writes nothing then.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "GameFiles.h"
#include "game/content/ContentFiles.h"

namespace {
using namespace content_test;
using gamefiles::ParseMap;
using gamefiles::ParseRuleset;
using gamefiles::SourceError;

// A small valid ruleset that the map cases refer to.
const char* const kRules =
    "[weapon Gun]\n"
    "damage = 5\n"
    "[unit Yard]\n"
    "hit_points = 100\n"
    "[unit Tank]\n"
    "weapon_1 = Gun\n"
    "[string Tank Text]\n"
    "text = \" a tank\"\n"
    "[sidebar Tank]\n"
    "build = Tank\n"
    "prerequisite = Yard\n"
    "description = Tank Text\n"
    "[faction Blue]\n"
    "starting_structure = Yard\n";

std::string RefusalOf(const std::string& text) {
    try {
        ParseRuleset(text, "r.rules", "rules");
    } catch (const SourceError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(GeneratorRefusals, RulesetSourcesWithBadReferencesOrNamesAreRefusedWithFileAndLine) {
    struct Case {
        const char* what;
        std::string source;
        const char* refusal;
    };
    const Case cases[] = {
        {"a unit's weapon", "[unit Tank]\nhit_points = 3\nweapon_1 = Laser\n",
         "r.rules:3: \"weapon_1\" names no weapon \"Laser\""},
        {"a build unit", std::string(kRules) + "[sidebar Boat]\nbuild = Boat\n",
         "r.rules:16: \"build\" names no unit \"Boat\""},
        {"a prerequisite", "[unit Tank]\n[sidebar Tank]\nbuild = Tank\nprerequisite = Yard\n",
         "r.rules:4: \"prerequisite\" names no unit \"Yard\""},
        {"a string id", "[unit Tank]\n[sidebar Tank]\nbuild = Tank\n\ncameo = Tank Cameo\n",
         "r.rules:5: \"cameo\" names no string \"Tank Cameo\""},
        {"a faction's structure", "[faction Red]\nstarting_structure = Yard\n",
         "r.rules:2: \"starting_structure\" names no unit \"Yard\""},
        {"a reference to another kind's name", "[weapon Yard]\n[faction Red]\nstarting_structure = Yard\n",
         "r.rules:3: \"starting_structure\" names no unit \"Yard\""},
        {"a slash in a name", "# comment\n[unit Tank/2]\n",
         "r.rules:2: the name \"Tank/2\" is not a plain name ([A-Za-z0-9 _.-], not . or ..)"},
        {"a backslash in a name", "[unit Tank\\2]\n",
         "r.rules:1: the name \"Tank\\2\" is not a plain name ([A-Za-z0-9 _.-], not . or ..)"},
        {"the name ..", "[string ..]\n",
         "r.rules:1: the name \"..\" is not a plain name ([A-Za-z0-9 _.-], not . or ..)"},
        {"an empty name", "[unit]\n",
         "r.rules:1: the name \"\" is not a plain name ([A-Za-z0-9 _.-], not . or ..)"},
        {"a name twice", "[unit A]\n[unit A]\n", "r.rules:2: unit \"A\" is defined twice"},
        {"an unknown kind", "[vehicle A]\n", "r.rules:1: unknown kind \"vehicle\""},
        {"an unknown label", "[unit A]\nhitpoints = 3\n",
         "r.rules:2: unknown label \"hitpoints\" for a unit"},
        {"a field set twice", "[unit A]\nhit_points = 3\nfield_4 = 5\n", "r.rules:3: field 4 is set twice"},
        {"not a number", "[unit A]\nhit_points = lots\n", "r.rules:2: \"lots\" is not a number"},
        {"a field past 255", "[unit A]\nfield_256 = 1\n",
         "r.rules:2: unknown label \"field_256\" for a unit"},
        {"a string without quotes", "[string S]\ntext = hello\n",
         "r.rules:2: the text is written in double quotes"},
        {"a field before any heading", "hit_points = 3\n",
         "r.rules:1: a field before the first definition heading"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RefusalOf(c.source), c.refusal) << c.what;
    }
    EXPECT_EQ(RefusalOf(kRules), "(accepted)");
}

TEST(GeneratorRefusals, RulesetAndMapNamesAreOnePlainPathComponent) {
    for (const char* good : {"tasty5", "m012", "My Map 2", "a_b-c.d", "..a", "x."})
        EXPECT_TRUE(gamefiles::IsPlainName(good)) << good;
    for (const char* bad :
         {"", ".", "..", "a/b", "a\\b", "c:map", "tab\there", "new\nline", "caf\xc3\xa9", "*"})
        EXPECT_FALSE(gamefiles::IsPlainName(bad)) << bad;
    EXPECT_EQ(
        [] {
            try {
                ParseRuleset("", "a/b.rules", "a/b");
            } catch (const SourceError& e) {
                return std::string(e.what());
            }
            return std::string("(accepted)");
        }(),
        "a/b.rules:1: the ruleset name \"a/b\" is not a plain name");
    const gamefiles::Ruleset rules = ParseRuleset(kRules, "r.rules", "rules");
    EXPECT_THROW(ParseMap("ruleset = rules\n", "...map", "..", rules), SourceError);
}

TEST(GeneratorRefusals, ReferencesBecomeTheIdsOfTheNamedDefinitions) {
    const gamefiles::Ruleset rules = ParseRuleset(kRules, "r.rules", "rules");
    const auto& sidebar = rules.Of(gamefiles::Kind::Sidebar);
    ASSERT_EQ(sidebar.size(), 1u);
    EXPECT_EQ(sidebar[0].field[4], 2) << "Tank, the second unit";
    EXPECT_EQ(sidebar[0].field[5], 1) << "Yard";
    EXPECT_EQ(sidebar[0].field[86], 1) << "Tank Text";
    EXPECT_EQ(rules.Of(gamefiles::Kind::Unit)[1].field[25], 1) << "Gun";
    EXPECT_EQ(rules.Of(gamefiles::Kind::String)[0].text, " a tank");
}

std::string MapRefusalOf(const std::string& body) {
    const gamefiles::Ruleset rules = ParseRuleset(kRules, "r.rules", "rules");
    try {
        ParseMap(body, "m.map", "m", rules);
    } catch (const SourceError& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(GeneratorRefusals, MapSourcesNamingMissingFactionsOrUnitsAreRefused) {
    const std::string head = "ruleset = rules\nbounds = 1280 10720 1024 7168\n";
    const std::string terrain = "[terrain]\nscale = 380\nkey . = 8 0 0 0\nkey ~ = 9 0 64 0\nsketch\n";
    struct Case {
        const char* what;
        std::string source;
        const char* refusal;
    };
    const Case cases[] = {
        {"an unknown faction", head + "slot 1 = 1 1 Blue\nslot 2 = 1 1 Green\n" + terrain + ".\n",
         "m.map:4: slot 2 names no faction \"Green\""},
        {"an unknown unit", head + terrain + ".\n[instances]\nunit 10 10 1 0 Boat\n",
         "m.map:10: names no unit \"Boat\""},
        {"another ruleset", "ruleset = other\n" + terrain + ".\n",
         "m.map:1: the map's ruleset \"other\" is not \"rules\""},
        {"no ruleset", terrain + ".\n", "m.map:6: the map names no ruleset"},
        {"a sketch character without a key", head + terrain + "x\n", "m.map:8: no key for 'x'"},
        {"bounds on water", head + terrain + "~\n",
         "m.map:8: the bounds' corner (1280, 1024) is not on a free cell"},
        {"bounds off the map", "ruleset = rules\n" + terrain + ".\n",
         "m.map:7: the bounds' corner (640, 640) is not on a free cell"},
        {"a cell outside the map", head + terrain + ".\n[instances]\nresource 380 0\n",
         "m.map:10: a cell lies outside the 380 x 380 map"},
        {"a light that never shrinks", head + terrain + ".\n[instances]\nlight 5 5 3 0 1 1 1\n",
         "m.map:10: a light's dropoff must be above 0"},
        {"a light too large", head + terrain + ".\n[instances]\nlight 5 5 1e300 1 1 1 1\n",
         "m.map:10: a light's radius is above 0 and at most 380"},
        {"a light of too many disks", head + terrain + ".\n[instances]\nlight 5 5 300 0.001 1 1 1\n",
         "m.map:10: a light makes more than 1000 disks"},
        {"bounds far off the map", "ruleset = rules\nbounds = -1e300 1e300 -1e300 1e300\n" + terrain + ".\n",
         "m.map:8: the bounds' corner (-1e+300, -1e+300) is not on a free cell"},
        {"a background that is no tile set", head + "[terrain]\nkey . = 1e300 0 0 0\n",
         "m.map:4: background 1e+300 is not a tile set (8 to 13, 16 to 21)"},
        {"a property without a name", "ruleset = rules\n = 8\n", "m.map:2: expected \"name = value\""},
        {"a unit on water",
         head + "[terrain]\nscale = 190\nkey . = 8 0 0 0\nkey ~ = 9 0 64 0\nsketch\n"
                "..\n~.\n[instances]\nunit 50 300 1 0 Tank\n",
         "m.map:11: the unit does not stand on a free cell"},
        {"a trigger row of an unknown kind", head + terrain + ".\n[instances]\ntrigger 5 5 1 0 if 14 0\n",
         "m.map:10: a condition kind 14 is not a whole number from 1 to 13"},
        {"a trigger row short of parameters",
         head + terrain + ".\n[instances]\ntrigger 5 5 1 0 then 11 0 1\n",
         "m.map:10: the trigger row of kind 11 takes 3 parameters"},
        {"a trigger row without if or then", head + terrain + ".\n[instances]\ntrigger 5 5 1 0 when 1 0 1\n",
         "m.map:10: a trigger row begins with \"if\" or \"then\""},
        {"a short sketch row", head + "[terrain]\nscale = 190\nkey . = 8 0 0 0\nsketch\n..\n.\n",
         "m.map:8: a sketch row holds 2 characters"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapRefusalOf(c.source), c.refusal) << c.what;
    }
    EXPECT_EQ(MapRefusalOf(head + "slot 1 = 1 1 Blue\n" + terrain + ".\n[instances]\nunit 1 1 1 0 Tank\n"),
              "(accepted)");
}

// The tool itself: a refused source gives exit code 1, the message on stderr, and no output.
TEST(GeneratorRefusals, TheToolWritesNothingWhenASourceIsRefused) {
    char pattern[] = "/tmp/gamefiles_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path top = pattern;
    fs::create_directories(top / "content" / "rules");
    fs::create_directories(top / "out");
    std::ofstream(top / "content" / "rules" / "bad.rules") << "[unit Tank]\nweapon_1 = Laser\n";
    const std::string command = std::string("\"") + GAME_FILES_TOOL + "\" --content \"" +
                                (top / "content").string() + "\" --out \"" + (top / "out").string() +
                                "\" 2>\"" + (top / "err").string() + "\"";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadFile(top / "err"), (top / "content" / "rules" / "bad.rules").string() +
                                         ":2: \"weapon_1\" names no weapon \"Laser\"\n");
    EXPECT_TRUE(fs::is_empty(top / "out"));
    fs::remove_all(top);
}

}  // namespace

namespace {
using namespace content_test;

// The files beside isofront are what the tool makes from the sources now, byte for byte.
TEST(GeneratorOutput, TheInstalledFilesAreTheToolsOutputForTheCurrentSources) {
    char pattern[] = "/tmp/gamefiles_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path out = pattern;
    const std::string command = std::string("\"") + GAME_FILES_TOOL + "\" --content \"" +
                                ISOFRONT_CONTENT_SOURCES + "\" --out \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".zip") continue;
        const fs::path rel = fs::relative(entry.path(), out);
        EXPECT_TRUE(ReadFile(entry.path()) == ReadFile(ContentDir() / rel)) << rel;
        ++compared;
    }
    EXPECT_GT(compared, 40u);
    for (const char* zip : {"userfiles.zip", "comeon.zip", "content.zip"})
        EXPECT_TRUE(fs::is_regular_file(out / zip)) << zip;
    fs::remove_all(out);
}

}  // namespace
