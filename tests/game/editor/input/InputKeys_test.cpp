// The editor's keys: the brush size, the map names, typing into the map properties' fields and
// notes, and Ctrl+V pasting a copied light or trigger through the server.
#include <string>

#include "editor/input/Input.h"
#include "game/editor/input/InputFixture.h"

using namespace wq;

namespace editor_test {
namespace {

using Fields = std::vector<uint32_t>;

class InputKeys : public InputTest {
protected:
    void Type(const std::string& typed, int key) {
        Slot(editor, bv::keyboard_string) = typed.c_str();
        Key(1, {key});
    }
    static std::string Text(const Value& v) { return v.Text() ? v.Text() : ""; }
};

TEST_F(InputKeys, ArrowsSizeTheBrushFromOneToEight) {
    struct Case {
        int key;
        InstanceVar var;
        double before, after;
    };
    StartInput();
    for (const Case& c : {Case{39, iv::send_w, 8, 8}, Case{39, iv::send_w, 7, 8}, Case{37, iv::send_w, 1, 1},
                          Case{37, iv::send_w, 2, 1}, Case{38, iv::send_h, 8, 8}, Case{38, iv::send_h, 1, 2},
                          Case{40, iv::send_h, 1, 1}, Case{40, iv::send_h, 3, 2}}) {
        SCOPED_TRACE(c.key);
        SetEd(c.var, c.before);
        Key(c.key);
        EXPECT_EQ(Ed(c.var), c.after);
    }
    SetEd(iv::open, 1);
    Key(39);
    EXPECT_EQ(Ed(iv::send_w), 1);
}

TEST_F(InputKeys, EnterSetsBothConsoleNamesUnlessADialogIsOpen) {
    StartInput();
    Var(editor, iv::input_name_sub) = "dunes";
    Var(Console(), iv::load_map) = "a";
    Var(Console(), iv::save_map) = "b";
    SetEd(iv::saverule, 1);
    Key(13);
    EXPECT_EQ(Text(Var(Console(), iv::load_map)), "a");
    SetEd(iv::saverule, 0);
    Key(13);
    EXPECT_EQ(Text(Var(Console(), iv::load_map)), "dunes");
    EXPECT_EQ(Text(Var(Console(), iv::save_map)), "dunes");
}

TEST_F(InputKeys, DigitsAndBackspaceWriteTheOpenFieldWithinItsRange) {
    StartInput();
    SetEd(iv::open_mapprop, 1);  // typing reaches the fields while the dialog is open
    SetEd(iv::x_edit, 0);
    Var(Console(), iv::base_rgb_red) = 7;
    Type("3", 51);
    EXPECT_EQ(Real(Console(), iv::base_rgb_red), 3);
    Type("30", 48);
    EXPECT_EQ(Real(Console(), iv::base_rgb_red), 30);
    Type("300", 48);
    EXPECT_EQ(Real(Console(), iv::base_rgb_red), 255);
    Type("", 8);
    EXPECT_EQ(Real(Console(), iv::base_rgb_red), 0);
    Type("7", 103);  // the keypad's 7
    EXPECT_EQ(Real(Console(), iv::base_rgb_red), 0);
    Type("5a", 65);
    EXPECT_EQ(Real(Console(), iv::base_rgb_red), 0);
    SetEd(iv::x_edit, 3);
    Type("200", 48);
    EXPECT_EQ(Real(Console(), iv::blend_multiplier), 128);
    SetEd(iv::x_edit, 4);
    Type("9", 57);
    EXPECT_EQ(Real(Controller(), iv::z_off), 8);
    SetEd(iv::x_edit, -1);

    // A response of 1000 leaves 999; every response is brought into range; the worth has no bound.
    Var(editor, iv::response_input).Set(2, 1);
    Var(Controller(), iv::ai_response).Set(5, -3);
    SetEd(iv::resource_type, 1);
    Type("1000", 48);
    EXPECT_EQ(Var(Controller(), iv::ai_response).At(2).Real(), 999);
    EXPECT_EQ(Var(Controller(), iv::ai_response).At(5).Real(), 0);
    EXPECT_EQ(Real(Controller(), iv::resource_worth), 1000);
    // The rules editor shown stops typing.
    for (int32_t id : IdsOf(obj::obj_ruled))
        Instance_FindById(id)->visible = true;
    Type("12", 50);
    EXPECT_EQ(Real(Controller(), iv::resource_worth), 1000);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(InputKeys, NotesTakeEveryKeyButLineBreaksUpToTwoThousandCharacters) {
    StartInput();
    SetEd(iv::enter_note, 1);
    Type("Hold the\r\n ridge", 69);
    EXPECT_EQ(Text(Var(Controller(), iv::map_note)), "Hold the ridge");
    EXPECT_EQ(Text(Slot(editor, bv::keyboard_string).Get()), "Hold the ridge");
    // The runtime keeps fewer typed characters than a note may hold: all of them reach it.
    const std::string typed(1500, 'x');
    Type(typed, 88);
    const std::string kept = Text(Slot(editor, bv::keyboard_string).Get());
    EXPECT_FALSE(kept.empty());
    EXPECT_EQ(Text(Var(Controller(), iv::map_note)), kept);

    const std::string full(1999, 'x');
    EXPECT_EQ(input::MapNote((full + "\xC3\xA9").c_str()), full + "\xC3\xA9");
    EXPECT_EQ(input::MapNote((full + "\xC3\xA9y").c_str()), full + "\xC3\xA9");
    EXPECT_EQ(input::MapNote((full + "\r\ny").c_str()), full + "y");
    EXPECT_EQ(input::MapNote(nullptr), "");
}

TEST_F(InputKeys, CtrlVSendsTheCopiedLightOrTriggerAndTheServerTakesIt) {
    StartInput();
    Cursor(100, 100);
    HoldCtrl();
    At(1711, 500);
    Key(86);  // nothing copied
    SetEd(iv::paste_type, 0);
    const double light[] = {200, 100, 50, 3, 2};
    const InstanceVar copied[] = {iv::c_r, iv::c_g, iv::c_b, iv::c_d, iv::c_m};
    for (int k = 0; k < 5; ++k)
        SetEd(copied[k], light[k]);
    SetEd(iv::lock, 1);
    Key(86);
    SetEd(iv::lock, 0);
    SetEd(iv::saveas, 1);
    Key(86);
    SetEd(iv::saveas, 0);
    At(1712, 500);
    Key(86);
    EXPECT_TRUE(packets.empty());
    At(1712, 63);
    Key(86);
    At(1711, 500);
    Key(86);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[1].size(), 40u);
    EXPECT_EQ(U32s(packets[1]), (Fields{1, 2000, 1, 5888, 1248, 200, 100, 50, 3, 2}));
    packets.pop_back();
    EXPECT_EQ(Relay(), 1);
    ASSERT_EQ(IdsOf(obj::light).size(), 1u);
    EXPECT_EQ(Real(Instance_FindById(IdsOf(obj::light)[0]), iv::red), 200);
    HoldCtrl(false);
    Key(86);
    EXPECT_TRUE(packets.empty());

    // Triggers: the rows' parameter counts are the trigger tables'.
    HoldCtrl();
    SetEd(iv::paste_type, 1);
    SetEd(iv::t_once, 1);
    Key(86);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].size(), 36u);
    EXPECT_EQ(U32s(packets[0]), (Fields{1, 2001, 1, 5888, 1248, 1, 0, 0, 0}));
    packets.clear();

    SetEd(iv::t_e_size, 1);
    Var(editor, iv::t_e_list).Set(0, 12);
    for (int j = 0; j < 5; ++j)
        Var(editor, iv::t_e_table).Set(j, 0, 10 + j);
    SetEd(iv::t_a_size, 1);
    Var(editor, iv::t_a_list).Set(0, 1);
    for (int j = 0; j < 9; ++j)
        Var(editor, iv::t_a_table).Set(j, 0, 20 + j);
    Key(86);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].size(), 92u);
    EXPECT_EQ(U32s(packets[0]), (Fields{1,  2001, 1, 5888, 1248, 1,  0,  1,  12, 10, 11, 12,
                                        13, 1,    1, 20,   21,   22, 23, 24, 25, 26, 27}));
    packets.clear();
    Var(editor, iv::t_e_list).Set(0, 5);
    Key(86);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(U32s(packets[0]), (Fields{1,  2001, 1, 5888, 1248, 1,  0,  1,  5,  10, 11, 12,
                                        13, 14,   1, 1,    20,   21, 22, 23, 24, 25, 26, 27}));
    const size_t triggers = IdsOf(obj::trigger).size();
    EXPECT_EQ(Relay(), 1);
    EXPECT_EQ(IdsOf(obj::trigger).size(), triggers + 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace editor_test
