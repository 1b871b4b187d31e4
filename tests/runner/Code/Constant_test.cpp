#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/Base/Base_Hash.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Table.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {
std::vector<std::string> g_shown;

class Constants : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        Sprite_Init();
        ShowMessage_SetHandler([](const char* text) { g_shown.push_back(text); });
        g_shown.clear();
    }
    void TearDown() override { Runtime_ResetAll(); }
    static double Value(const char* name) {
        ScriptValue* v = Code_Constant_Find(name);
        return v ? v->real : -999999;
    }
};

TEST_F(Constants, NameValidation) {
    for (const char* name : {"_a1", "a", "Z_9", "_"})
        EXPECT_TRUE(Code_Constant_IsValidName(name)) << name;
    for (const char* name : {"", "1a", "a-b", "a b", "é"})
        EXPECT_FALSE(Code_Constant_IsValidName(name)) << name;
    EXPECT_FALSE(Code_Constant_IsValidName(nullptr));
}

TEST_F(Constants, DefinitionsAreTrimmedAndInvalidOnesStopPreparation) {
    EXPECT_TRUE(Code_Constant_Define(" \tMAX_UNITS \n"));
    ASSERT_NE(Code_Constant_FindExact("MAX_UNITS"), nullptr);
    EXPECT_EQ(Code_Constant_FindExact("MAX_UNITS")->real, 0.0);

    const char* names[] = {"first", " 2nd", "third"};
    EXPECT_FALSE(Code_Constant_PrepareNames(names, 3));
    EXPECT_EQ(g_shown, (std::vector<std::string>{"Constant name 2nd  is not valid."}));
    EXPECT_NE(Code_Constant_FindExact("first"), nullptr);
    EXPECT_EQ(Code_Constant_FindExact("third"), nullptr);
}

TEST_F(Constants, BuiltinsInOrderWithTheirValues) {
    Code_Constant_RegisterBuiltins();
    // The platform's 93 constants come after every built-in.
    EXPECT_EQ(Code_Constant_Count(), 414 + 93);
    ASSERT_NE(Code_Constant_Find("os_unknown"), nullptr);
    EXPECT_EQ(Code_Constant_Find("os_unknown")->real, -1.0);
    for (auto [name, value] : {std::pair<const char*, double>{"os_windows", 0}, {"os_llvm_winphone", 65543},
                               {"device_tablet", 2}, {"browser_ie_mobile", 10}, {"achievement_challenge_launched", 1011},
                               {"asset_timeline", 8}, {"ds_type_priority", 6}, {"fb_login_forcing_safari", 5}})
        EXPECT_EQ(Value(name), value) << name;

    EXPECT_EQ(Value("pi"), 3.1415927410125732);
    struct Case {
        const char* name;
        double value;
    } cases[] = {
        {"self", -1},
        {"noone", -4},
        {"local", -7},
        {"c_orange", 0x40A0FF},
        {"c_navy", 0x800000},
        {"bm_inv_dest_colour", 10},
        {"bm_src_alpha_sat", 11},
        {"se_equalizer", 64},
        {"fa_archive", 32},
        {"mb_any", -1},
        {"vk_return", 13},
        {"vk_f12", 123},
        {"vk_numpad9", 105},
        {"vk_ralt", 165},
        {"gp_face1", 32769},
        {"gp_axisrv", 32788},
        {"ev_joystick1_button1", 21},
        {"ev_joystick2_button8", 43},
        {"ev_global_middle_release", 58},
        {"ev_user15", 25},
        {"ev_close_button", 30},
        {"ev_gui", 64},
        {"cr_size_all", -22},
        {"pt_shape_snow", 13},
        {"ps_change_motion", 2},
        {"ef_snow", 11},
        {"display_portrait_flipped", 3},
        {"phy_joint_angle", 8},
        {"phy_joint_motor_speed", 7},
        {"phy_debug_render_collision_pairs", 64},
        {"audio_falloff_exponent_distance_clamped", 6},
        {"audio_3d", 2},
        {"ov_achievements", 5},
        {"lb_disp_time_ms", 3},
        {"ugc_query_RankedByTextSearch", 11},
        {"ugc_sortorder_ForModeration", 6},
        {"ugc_list_Followed", 8},
        {"ugc_match_ControllerBindings", 11},
        {"timezone_utc", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.name), c.value) << c.name;
    EXPECT_EQ(Code_Constant_Find("bm_inv_dest_color"), nullptr);
    EXPECT_EQ(Code_Constant_Find("cr_size"), nullptr);
}

TEST_F(Constants, LaterDefinitionsHideEarlierOnesAndCaseMattersOnlyForAssets) {
    Code_Constant_RegisterBuiltins();
    Code_Constant_AddReal("c_red", 1);
    EXPECT_EQ(Value("c_red"), 1.0);
    ScriptValue out;
    ScriptValue_SetUndefined(&out);
    EXPECT_TRUE(Asset_ResolveName("c_red", &out));
    EXPECT_EQ(out.real, 1.0);

    EXPECT_EQ(Value("VK_LEFT"), 37.0);
    EXPECT_FALSE(Asset_ResolveName("VK_LEFT", &out));
    EXPECT_EQ(out.real, -1.0);

    // String constants are handed out as counted copies.
    ScriptValue text;
    ScriptValue_MakeString(&text, "v1.2");
    Code_Constant_Add("build_name", &text);
    EXPECT_EQ(text.str->refCount, 2);
    EXPECT_TRUE(Asset_ResolveName("build_name", &out));
    EXPECT_EQ(out.str, text.str);
    EXPECT_EQ(text.str->refCount, 3);
    ScriptValue_Release(&out);
    Code_Constant_Free();
    EXPECT_EQ(text.str->refCount, 1);
    ScriptValue_Release(&text);
}

TEST_F(Constants, AssetsComeFirstInKindOrder) {
    // A sprite and an object share a name; another object's name is also a constant.
    for (int i = 0; i < 4; ++i)
        Sprite_CreateEmpty();
    const int32_t sprite = Sprite_CreateEmpty();
    const std::string shared = Sprite_GetName(sprite);
    for (int i = 0; i < 3; ++i)
        Object_Add();
    Object_Data(1)->SetName(shared.c_str());
    Object_Data(2)->SetName("obj_only");
    Code_Constant_AddReal("obj_only", 77);
    ScriptValue out;
    ScriptValue_SetUndefined(&out);
    EXPECT_TRUE(Asset_ResolveName(shared.c_str(), &out));
    EXPECT_EQ(out.real, 4.0);
    EXPECT_TRUE(Asset_ResolveName("obj_only", &out));
    EXPECT_EQ(out.real, 2.0);
    EXPECT_FALSE(Asset_ResolveName("nothing", &out));
    EXPECT_EQ(out.real, -1.0);
}
}  // namespace
