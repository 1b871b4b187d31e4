// The menus' fixture: the editor fixture with presses in view pixels run through the left-press
// blocks of the menus and dialogs, in the handler's order, the editor's user events, the UI sounds
// queued and the list files of the save area.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Files/Object/Object_Instance.h"
#include "editor/menus/Menus.h"
#include "game/editor/EditorFixture.h"

namespace editor_test {

class MenusTest : public EditorTest {
protected:
    void StartMenus() {
        StartEditor();
        wq::Global(wq::gv::development) = 0;
        wq::Of(wq::obj::audio_engine, wq::iv::ui_max) = 10;  // the editor's, from its first step
    }
    // A left press at view pixel (vx, vy): the menu bar and the five dialog blocks.
    void Press(double vx, double vy) {
        PointAt(wq::Slot(editor, wq::bv::view_xview, 0).Real() + vx,
                wq::Slot(editor, wq::bv::view_yview, 0).Real() + vy);
        wq::Scope s("press", editor, editor);
        menus::MenuBarPress(s);
        menus::SaveAsPress(s);
        menus::OpenMapPress(s);
        menus::NewRulesPress(s);
        menus::OpenRulesPress(s);
        menus::MapPropertiesPress(s);
    }
    void UserEvent(int n) { Perform(editor, EVENT_OTHER, 10 + n); }
    // Chooses item `item` of menu `menu` as the draw event does.
    void Choose(int menu, int item) {
        Var(editor, wq::iv::top_x_select) = menu;
        Var(editor, wq::iv::top_y_select) = item;
        UserEvent(9);
    }
    std::vector<double> UiSounds() const {
        return Numbers(wq::Of(wq::obj::audio_engine, wq::iv::ui_list).Get());
    }
    std::vector<std::string> List(wq::InstanceVar var) const { return Texts(Var(editor, var)); }
    // A file of the save area, "" when it does not exist.
    std::string Saved(const std::string& relative) const {
        std::ifstream in(SavePath(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool SavedExists(const std::string& relative) const {
        return std::filesystem::exists(SavePath(relative));
    }
    bool Logged(const std::string& part) const { return trace.Has(part) || message.Has(part); }
};

}  // namespace editor_test
