// What the sidebar's event files share: the tab tables, the list table, the button hit test and
// the sending of orders to the match server.
#include "sidebar/Sidebar.h"

#include "common/Common_Grid.h"

using namespace wq;

namespace sidebar {

namespace {
constexpr int32_t kSeekStart = 0, kBufferU32 = 5;

// The lists of the sidebar, tab by tab for the catalogue, then the rest in the order of its
// state's tables.
constexpr InstanceVar kLists[] = {
    // Catalogue of tab 1, 2, 3, 4: 26 parallel lists each.
#define TAB_LISTS(n)                                                                                     \
    iv::real_##n, iv::id_##n, iv::time_##n, iv::cost_##n, iv::icon_##n, iv::buildlimit_##n, iv::built_##n, \
        iv::preq_##n, iv::c_w_##n, iv::c_h_##n, iv::name_##n, iv::power_##n, iv::hp_##n, iv::def_##n,     \
        iv::att_##n, iv::rof_##n, iv::ag_##n, iv::aa_##n, iv::loc_##n, iv::range_##n, iv::speed_##n,      \
        iv::string_##n, iv::art_##n, iv::turret_##n, iv::icon_art_##n, iv::cameo_##n
    TAB_LISTS(1), TAB_LISTS(2), TAB_LISTS(3), TAB_LISTS(4),
#undef TAB_LISTS
    iv::id_list,
    // Production queues and the ready lists of the structure tabs.
    iv::queue_1, iv::queue_2, iv::queue_3, iv::queue_4, iv::s_queue_1, iv::s_queue_2,
    // Receive lists: accepted requests, completions, actions, placements.
    iv::id_read, iv::timestamp_read, iv::multi_read, iv::id_receive_list, iv::timestamp_receive_list,
    iv::side_receive_list, iv::id_receive_list_cancel, iv::timestamp_receive_list_cancel,
    iv::action_receive_list_cancel, iv::s_side_get, iv::s_id_get, iv::s_x_get, iv::s_y_get, iv::s_timestamp_get,
    // Build-limit registry of sides 1 to 8.
    iv::reg_id_1, iv::reg_cat_1, iv::reg_bl_1, iv::reg_id_2, iv::reg_cat_2, iv::reg_bl_2, iv::reg_id_3,
    iv::reg_cat_3, iv::reg_bl_3, iv::reg_id_4, iv::reg_cat_4, iv::reg_bl_4, iv::reg_id_5, iv::reg_cat_5,
    iv::reg_bl_5, iv::reg_id_6, iv::reg_cat_6, iv::reg_bl_6, iv::reg_id_7, iv::reg_cat_7, iv::reg_bl_7,
    iv::reg_id_8, iv::reg_cat_8, iv::reg_bl_8,
    // Upgrade definitions of the unit, sidebar and weapon categories.
#define UPGRADE_LISTS(c)                                                                          \
    iv::upgrade_owner_##c, iv::upgrade_id_##c, iv::upgrade_property_##c, iv::upgrade_mod_##c, \
        iv::upgrade_relative_##c, iv::upgrade_invert_##c
    UPGRADE_LISTS(1), UPGRADE_LISTS(2), UPGRADE_LISTS(3),
#undef UPGRADE_LISTS
};

// A field an unsigned 32-bit integer holds: a number from 0 below 2^32.
bool FitsField(const Value& v) {
    switch (v.Kind()) {
        case ValueKind::Real:
        case ValueKind::Int32:
        case ValueKind::Int64:
        case ValueKind::Bool: {
            const double d = v.Real();
            return d >= 0 && d < 4294967296.0;
        }
        default:
            return false;
    }
}
}  // namespace

const std::array<Tab, 4>& Tabs() {
    static const std::array<Tab, 4> tabs = {{
        {iv::real_1, iv::cost_1, iv::time_1, iv::c_w_1, iv::c_h_1, iv::queue_1, iv::building_1, iv::re_1,
         iv::build_prog_var_1, iv::timer_1, 0},
        {iv::real_2, iv::cost_2, iv::time_2, iv::c_w_2, iv::c_h_2, iv::queue_2, iv::building_2, iv::re_2,
         iv::build_prog_var_2, iv::timer_2, 0},
        {iv::real_3, iv::cost_3, iv::time_3, iv::c_w_3, iv::c_h_3, iv::queue_3, iv::building_3, iv::re_3,
         iv::build_prog_var_3, iv::timer_3, 1},
        {iv::real_4, iv::cost_4, iv::time_4, iv::c_w_4, iv::c_h_4, iv::queue_4, iv::building_4, iv::re_4,
         iv::build_prog_var_4, iv::timer_4, 2},
    }};
    return tabs;
}

std::span<const InstanceVar> Lists() {
    return kLists;
}

bool InButtonBand(const Value& mx, const Value& my, const Value& stripLeft) {
    return Ge(my, kFirstRowTop) && Le(my, kBandBottom) && Ge(mx, stripLeft) && Le(mx, stripLeft + kStripWidth);
}

std::optional<Button> ButtonAt(Scope& s, const Value& mx, const Value& my, const Value& stripLeft) {
    std::optional<Button> hit;
    for (int32_t c = 1; c <= 4; ++c) {
        if (!(Ge(mx, stripLeft + kButton * (c - 1)) && Le(mx, stripLeft + kButton * c))) continue;
        const int32_t rows = s.Call(fn::ds_list_size, {s.Self(Tabs()[c - 1].real)}).Int();
        for (int32_t i = 0; i < rows; ++i) {
            const int32_t top = kFirstRowTop + kButton * i;
            if (Gt(my, top) && Lt(my, top + kButton)) hit = Button{c, i};
        }
    }
    return hit;
}

bool PlayerMayAct() {
    return Eq(common::OrZero(Of(obj::obj_console, bv::visible)), 0) &&
           Eq(common::OrZero(Of(obj::ingame_sys, iv::my_state)), 0);
}

std::optional<Value> ItemOf(Scope& s, const Value& tab, const Value& row) {
    std::optional<Value> item;
    for (int32_t t = 1; t <= 4; ++t)
        if (Eq(tab, t)) item = s.Call(fn::ds_list_find_value, {s.Self(Tabs()[t - 1].real), row});
    return item;
}

void SendToServer(Scope& s, int32_t message, std::initializer_list<Value> fields) {
    for (const Value& f : fields)
        if (!FitsField(f)) return;
    for (With with(s, obj::client_main); with.Next();) {
        Value buffer = s.Self(iv::client_buffer);
        s.Call(fn::buffer_seek, {buffer, kSeekStart, 0});
        s.Call(fn::buffer_write, {buffer, kBufferU32, 1});
        s.Call(fn::buffer_write, {buffer, kBufferU32, message});
        for (const Value& f : fields)
            s.Call(fn::buffer_write, {buffer, kBufferU32, f});
        s.Call(fn::network_send_packet, {s.Self(iv::socket), buffer, s.Call(fn::buffer_tell, {buffer})});
    }
}

}  // namespace sidebar
