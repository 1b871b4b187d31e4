// The in-game menu's fixture: the unit match of the match fixture with every setting of the console
// given, view 0 at the room's origin, and helpers that open the menu, show a page, press on a row
// and read the page labels and the settings file of the test's save area.
#pragma once

#include <string>
#include <vector>

#include "game/fixture/MatchFixture.h"

namespace escmenu_test {

class EscMenuTest : public match_test::MatchTest {
protected:
    void SetUp() override;

    // The controller's Escape with the console closed; the menu it opened.
    CInstance* Open();
    // The one menu instance, or null.
    static CInstance* Menu();
    // The labels of a page of the menu.
    static std::vector<std::string> Page(wq::InstanceVar page);
    // The page on show is `page`, the highlighted row `row`; the pointer on that row of the column.
    void Highlight(wq::InstanceVar page, int row);
    // The global left press of the menu at the pointer.
    static void Press();
    // Highlight, then Press.
    void Choose(wq::InstanceVar page, int row);
    static bool Showing(wq::InstanceVar page);
    // The settings file as it stands in the save area ("" when it is not there).
    std::string ConfigBytes() const;
    // Whether view n is drawn.
    static double View(int n);

    CInstance* ctrl = nullptr;
    CInstance* console = nullptr;
};

}  // namespace escmenu_test
