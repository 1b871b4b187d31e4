#include "game/front/escmenu/EscMenuFixture.h"

#include <fstream>
#include <iterator>

#include "Files/Object/Object_Instance.h"

using namespace wq;

namespace escmenu_test {

void EscMenuTest::SetUp() {
    MatchTest::SetUp();
    StartUnitMatch();
    ctrl = Controller();
    console = Console();
    Slot(console, bv::visible) = 0;
    const double settings[] = {3, 1, 1, 1920, 1080, 1, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 1, 2, 0, 0};
    const InstanceVar vars[] = {iv::g_tree,       iv::g_particle, iv::g_outline, iv::g_res_width,
                                iv::g_res_height, iv::g_screen,   iv::s_master,  iv::s_soundtrack,
                                iv::s_voice,      iv::s_weapon,   iv::s_warhead, iv::s_ui,
                                iv::o_linedraw,   iv::g_aa,       iv::g_vs,      iv::o_team};
    for (size_t i = 0; i < std::size(vars); ++i)
        Slot(console, vars[i]) = settings[i];
}

CInstance* EscMenuTest::Open() {
    Perform(ctrl, EVENT_KEYPRESS, 27);
    return Menu();
}

CInstance* EscMenuTest::Menu() {
    const std::vector<int32_t> ids = IdsOf(obj::esc_menu);
    return ids.size() == 1 ? Instance_FindById(ids[0]) : nullptr;
}

std::vector<std::string> EscMenuTest::Page(InstanceVar page) {
    return Texts(Var(Menu(), page).Get());
}

void EscMenuTest::Highlight(InstanceVar page, int row) {
    CInstance* menu = Menu();
    Var(menu, iv::submenu) = Var(menu, page).Get();
    Var(menu, iv::menu_highlight) = row;
    PointAt(100, 64 + 64 * row);
}

void EscMenuTest::Press() {
    Perform(Menu(), EVENT_MOUSE, 53);
}

void EscMenuTest::Choose(InstanceVar page, int row) {
    Highlight(page, row);
    Press();
}

bool EscMenuTest::Showing(InstanceVar page) {
    return Real(Menu(), iv::submenu) == Real(Menu(), page);
}

double EscMenuTest::View(int n) {
    return Slot(Console(), bv::view_visible, n).Real();
}

std::string EscMenuTest::ConfigBytes() const {
    std::ifstream in(SavePath("config.txt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace escmenu_test
