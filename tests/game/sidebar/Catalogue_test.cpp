// User event 0, the unlock: records whose prerequisite is receive_id join the tab of their category,
// completed from the compiled unit, string and weapon files; each record is taken once.
#include <gtest/gtest.h>

#include "game/sidebar/RulesFixture.h"

using namespace wq;

namespace match_test {
namespace {

using Numbers_ = std::vector<double>;
using Texts_ = std::vector<std::string>;

// A sidebar record: builds `kind`, needs `prerequisite`, in tab `category`.
FileRecord Buildable(const char* name, double kind, double prerequisite, double category,
                     std::map<int, double> more = {}) {
    more.emplace(5, kind);
    more.emplace(6, prerequisite);
    more.emplace(12, category);
    return Entry(name, more);
}

class SidebarCatalogue : public SidebarRules {};

TEST_F(SidebarCatalogue, MatchingRecordsJoinTheirTabsOnceWithOneVoiceLine) {
    WriteUnits({Entry(
        "tank",
        {{4, 13}, {5, 400}, {10, 25}, {18, 2}, {19, 6}, {26, 1}, {28, 300}, {32, 40}, {34, 1}, {35, 0}})});
    WriteWeapons({Entry("cannon", {{5, 75}})});
    WriteStrings({Text("desc", "Heavy armour"), Text("cameo", "TNK")});
    WriteSidebar({
        Buildable("one", 1, 3, 1),
        Buildable("two", 1, 7, 1, {{10, 600}, {11, 1500}, {13, 0}, {17, 44}, {87, 1}, {88, 2}}),
        Buildable("three", 1, 7, 0),
        Buildable("four", 1, 8, 3),
        Buildable("five", 1, 7, 3, {{13, 3}}),
        Buildable("six", 1, 7, 5),
    });

    Unlock(7);
    EXPECT_EQ(List(iv::real_1), (Numbers_{2}));
    EXPECT_EQ(List(iv::real_3), (Numbers_{5}));
    EXPECT_EQ(List(iv::real_2), Numbers_{});
    EXPECT_EQ(List(iv::real_4), Numbers_{});
    // Categories 0 and 5 join no tab but are taken all the same.
    EXPECT_EQ(List(iv::id_list), (Numbers_{2, 3, 5, 6}));
    EXPECT_EQ(VoiceLines(), (Numbers_{18}));

    // Record 2's entry, list by list.
    EXPECT_EQ(List(iv::id_1), (Numbers_{1}));
    EXPECT_EQ(List(iv::time_1), (Numbers_{600}));
    EXPECT_EQ(List(iv::cost_1), (Numbers_{1500}));
    EXPECT_EQ(List(iv::icon_1), (Numbers_{44}));
    EXPECT_EQ(List(iv::buildlimit_1), (Numbers_{1000000})) << "limit 0 is unlimited";
    EXPECT_EQ(List(iv::buildlimit_3), (Numbers_{3}));
    EXPECT_EQ(List(iv::preq_1), (Numbers_{7}));
    EXPECT_EQ(List(iv::c_w_1), (Numbers_{3}));
    EXPECT_EQ(List(iv::c_h_1), (Numbers_{3}));
    EXPECT_EQ(TextList(iv::name_1), (Texts_{"two"}));
    EXPECT_EQ(List(iv::hp_1), (Numbers_{400}));
    EXPECT_EQ(List(iv::def_1), (Numbers_{25}));
    EXPECT_EQ(List(iv::att_1), (Numbers_{75}));
    EXPECT_EQ(List(iv::rof_1), (Numbers_{40}));
    EXPECT_EQ(List(iv::ag_1), (Numbers_{1}));
    EXPECT_EQ(List(iv::aa_1), (Numbers_{0}));
    EXPECT_EQ(List(iv::loc_1), (Numbers_{2}));
    EXPECT_EQ(List(iv::range_1), (Numbers_{300}));
    EXPECT_EQ(List(iv::speed_1), (Numbers_{6}));
    EXPECT_EQ(TextList(iv::string_1), (Texts_{" Heavy armour"})) << "the blank after the number stays";
    EXPECT_EQ(TextList(iv::cameo_1), (Texts_{" TNK"}));
    EXPECT_EQ(List(iv::icon_art_1), (Numbers_{spr::p_str_3}));
    for (InstanceVar zero : {iv::built_1, iv::power_1, iv::art_1, iv::turret_1, iv::built_3, iv::power_3,
                             iv::art_3, iv::turret_3})
        EXPECT_EQ(List(zero), (Numbers_{0}));
    // Record 5 names no cameo: "".
    EXPECT_EQ(TextList(iv::cameo_3), (Texts_{""}));

    // A second run takes nothing and says nothing.
    Unlock(7);
    EXPECT_EQ(List(iv::real_1).size() + List(iv::real_3).size(), 2u);
    EXPECT_EQ(VoiceLines().size(), 1u);

    // Nothing matching: no voice line either.
    Unlock(9);
    EXPECT_EQ(VoiceLines().size(), 1u);

    // After the reset the same records come back.
    UserEvent(6);
    EXPECT_EQ(List(iv::real_1), Numbers_{});
    Unlock(7);
    EXPECT_EQ(List(iv::real_1), (Numbers_{2}));
    EXPECT_EQ(List(iv::real_3), (Numbers_{5}));
}

TEST_F(SidebarCatalogue, FootprintAndIconFollowTheUnitArtType) {
    // Units 1 to 5: art types 13, 9, 2.9, 20 and 30.
    WriteUnits({Entry("a", {{4, 13}}), Entry("b", {{4, 9}}), Entry("c", {{4, 2.9}}), Entry("d", {{4, 20}}),
                Entry("e", {{4, 30}})});
    WriteSidebar({Buildable("a", 1, 7, 1), Buildable("b", 2, 7, 1), Buildable("c", 3, 7, 1),
                  Buildable("d", 4, 7, 1), Buildable("e", 5, 7, 1), Buildable("none", 0, 7, 1)});
    Unlock(7);
    EXPECT_EQ(List(iv::c_w_1), (Numbers_{3, 4, 4, 1, 4, 4}));
    EXPECT_EQ(List(iv::c_h_1), (Numbers_{3, 4, 4, 1, 4, 4}));
    // Art 30 is outside the table: the icon of the entry before stays; c_id 0 reads art type 0.
    EXPECT_EQ(List(iv::icon_art_1), (Numbers_{spr::p_str_3, spr::p_inf_2, spr::p_str_2, spr::p_veh_9,
                                              spr::p_veh_9, spr::spr_unset}));
}

TEST_F(SidebarCatalogue, ALookupThatFindsNothingRepeatsThePreviousEntry) {
    // Unit 1 has weapon 1 and description 1; unit 2 names weapon 9, which does not exist.
    WriteUnits({Entry("a", {{4, 3}, {5, 100}, {10, 5}, {26, 1}}), Entry("b", {{4, 3}, {5, 200}, {26, 9}})});
    WriteWeapons({Entry("gun", {{5, 30}})});
    WriteStrings({Text("d", "first"), Text("c", "cam")});
    WriteSidebar({
        Buildable("zero first", 0, 7, 3, {{87, 1}, {88, 2}}),
        Buildable("a", 1, 7, 3, {{87, 1}, {88, 2}}),
        Buildable("zero", 0, 7, 3, {{87, 0}, {88, 0}}),
        Buildable("b", 2, 7, 3, {{87, 0}, {88, 0}}),
    });
    Unlock(7);
    // c_id 0 reads nothing but the art type: the start values first, then the entry before.
    EXPECT_EQ(List(iv::hp_3), (Numbers_{0, 100, 100, 200}));
    EXPECT_EQ(List(iv::def_3), (Numbers_{0, 5, 5, 0}));
    EXPECT_EQ(List(iv::att_3), (Numbers_{0, 30, 30, 30})) << "weapon 9 is not in the file";
    EXPECT_EQ(TextList(iv::string_3), (Texts_{"", " first", " first", " first"}))
        << "description 0 is searched to the end and not found";
    EXPECT_EQ(TextList(iv::cameo_3), (Texts_{"", " cam", " cam", ""})) << "cameo 0 is empty when c_id > 0";
    EXPECT_EQ(List(iv::c_w_3), (Numbers_{4, 1, 4, 1}));
    EXPECT_EQ(List(iv::icon_art_3), (Numbers_{spr::spr_unset, spr::p_inf_1, spr::spr_unset, spr::p_inf_1}));
}

TEST_F(SidebarCatalogue, FilesWithoutRecordsOrMissingAddNothing) {
    WriteSidebar({});
    Unlock(0);
    Unlock(7);
    EXPECT_EQ(List(iv::id_list), Numbers_{});
    EXPECT_EQ(VoiceLines(), Numbers_{});

    // The other files missing: the entry keeps its start values and the 4 x 4 footprint.
    WriteSidebar({Buildable("a", 1, 7, 2, {{87, 1}})});
    Unlock(7);
    EXPECT_EQ(List(iv::real_2), (Numbers_{1}));
    EXPECT_EQ(List(iv::c_w_2), (Numbers_{4}));
    EXPECT_EQ(List(iv::hp_2), (Numbers_{0}));
    EXPECT_EQ(TextList(iv::string_2), (Texts_{""}));
    EXPECT_EQ(List(iv::icon_art_2), (Numbers_{0}));

    // No sidebar file, or a ruleset that is more than one name: nothing, and the run ends.
    UserEvent(6);
    Of(obj::obj_console, iv::ruleset) = "missing";
    Unlock(7);
    Of(obj::obj_console, iv::ruleset) = "../test";
    Unlock(7);
    EXPECT_EQ(List(iv::id_list), Numbers_{});
}

}  // namespace
}  // namespace match_test
