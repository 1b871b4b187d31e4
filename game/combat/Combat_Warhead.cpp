// warhead_main, the explosion a warhead leaves: a column of cloud puffs (sprite part_1) in ten
// parallel lists. On the screen it starts with a bright flash puff; each unpaused step then emits a
// batch of d_p_f puffs while count is below w_n, from an emitter that climbs along the heading w_i,
// and every puff drifts, spins, tints from grey-white through yellow to black and fades; the
// explosion ends when its last puff is gone. A paused match freezes it; it still draws. Every draw
// is cosmetic.
//
// A barrage makes hundreds of explosions in one step, so their lists come from a pool and go back
// to it, emptied, when the explosion is destroyed.
#include <cstring>
#include <iterator>
#include <optional>

#include "combat/Combat_Lists.h"
#include "common/Common_Grid.h"
#include "common/Common_Iso.h"
#include "kit/Kit.h"
#include "kit/Kit_Random.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

// The ten puff lists, in the order they are made and returned.
const InstanceVar kPuffLists[] = {iv::w_x, iv::w_y, iv::w_h,  iv::w_r,  iv::w_z,
                                  iv::w_a, iv::w_p, iv::w_cr, iv::w_cg, iv::w_cb};
// The same lists in the order a puff is deleted from them.
const InstanceVar kDeleteOrder[] = {iv::w_x, iv::w_y, iv::w_z,  iv::w_r,  iv::w_a,
                                    iv::w_h, iv::w_p, iv::w_cr, iv::w_cg, iv::w_cb};

constexpr double kDsTypeList = 2;

// ---- The list pool ----
//
// The pool is one list of the runtime: a mark text first, then the indices of the free lists. A
// runtime reset frees every list, so the pool is checked before each use: a list at its index
// that does not start with the mark belongs to someone else, and the pool starts anew.
constexpr const char* kPoolMark = "warhead_main list pool";
int32_t g_pool = -1;

bool IsList(const Scope& s, const Value& index) {
    return s.Call(fn::ds_exists, {index, kDsTypeList}).Truth();
}

combat::List Pool(const Scope& s) {
    if (g_pool >= 0 && IsList(s, g_pool)) {
        const Value mark = s.Call(fn::ds_list_find_value, {g_pool, 0});
        if (mark.Text() && std::strcmp(mark.Text(), kPoolMark) == 0) return combat::List(s, g_pool);
    }
    g_pool = s.Call(fn::ds_list_create).Int();
    s.Call(fn::ds_list_add, {g_pool, kPoolMark});
    return combat::List(s, g_pool);
}

// An empty list: a pooled one when the pool holds one, else a new one.
Value TakeList(const Scope& s) {
    const combat::List pool = Pool(s);
    for (int32_t last = pool.Size() - 1; last >= 1; --last) {
        Value list = pool.At(last);
        pool.Delete(last);
        if (IsList(s, list) && s.Call(fn::ds_list_empty, {list}).Truth()) return list;
    }
    return s.Call(fn::ds_list_create);
}

void ReturnList(const Scope& s, const Value& list) {
    if (!IsList(s, list)) return;
    s.Call(fn::ds_list_clear, {list});
    Pool(s).Add(list);
}

// ---- Puffs ----

// One puff at the emitter with the alpha base given; `shade` changes y_d after the tint is taken;
// then the emitter moves w_s along its heading and w_s up.
template <typename Shade>
void Emit(Scope& s, double alphaBase, Shade shade) {
    const Value tint = s.Self(iv::y_d);
    const Value values[] = {
        s.Self(iv::w_s_x),
        s.Self(iv::w_s_y),
        s.Self(iv::w_s_z),
        Random(359),
        alphaBase + Random(0.1),
        1.25 - s.Self(iv::count).Get() / s.Self(iv::w_n).Get(),
        Choose({0, 1, 2}),
        tint,
        tint,
        tint,
    };
    const InstanceVar order[] = {iv::w_x, iv::w_y, iv::w_z,  iv::w_r,  iv::w_a,
                                 iv::w_h, iv::w_p, iv::w_cr, iv::w_cg, iv::w_cb};
    for (size_t k = 0; k < std::size(order); ++k)
        s.Call(fn::ds_list_add, {s.Self(order[k]), values[k]});
    shade();
    const double step = s.Self(iv::w_s).Real(), heading = s.Self(iv::w_i).Real();
    s.Self(iv::w_s_x) = s.Self(iv::w_s_x).Real() + LengthDirX(step, heading);
    s.Self(iv::w_s_y) = s.Self(iv::w_s_y).Real() + LengthDirY(step, heading);
    s.Self(iv::w_s_z) = s.Self(iv::w_s_z).Real() - step;
}

// The fade on top of 0.006 per step, by the particle setting taken at creation.
double ExtraFade(const Value& setting) {
    switch (setting.Int()) {
        case 0:
            return 0.02;
        case 1:
            return 0.01;
        case 2:
            return 0.005;
        default:
            return 0;
    }
}

}  // namespace

WQ_EVENT(wql_Object_warhead_main_Create_0) {
    CosmeticRandom cosmetic;
    s.Line(1);
    s.Self(iv::part) = spr::part_1;
    s.Self(iv::z_height) = 0;
    s.Self(iv::part_state) = Of(obj::obj_console, iv::g_particle).Get();
    s.Self(iv::my_offset) = Of(obj::ingame_sys, iv::game_height_offset).Get();
    s.Self(iv::offset_game) = 0;
    s.Line(6);
    for (InstanceVar list : kPuffLists)
        s.Self(list) = TakeList(s);
    s.Line(16);
    s.Self(iv::w_i) = Random(359);
    s.Self(iv::d_p_f) = Choose({1, 2, 3, 4});
    s.Self(iv::w_s_x) = s.Self(bv::x).Get();
    s.Self(iv::w_s_y) = s.Self(bv::y).Get();
    s.Self(iv::w_s_z) = 0;
    s.Self(iv::y_d) = 192;
    s.Self(iv::w_s) = Random(16);
    s.Self(iv::w_n) = Random(16) + 4;
    s.Self(iv::count) = 0;
    s.Line(26);
    // On the screen: inside the 1920 x 1080 rectangle at view 0's corner, edges excluded.
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    const Value isx = common::IsoX(x, y), isy = common::IsoY(x, y);
    const double left = s.Self(bv::view_xview, 0).Real(), top = s.Self(bv::view_yview, 0).Real();
    if (!(Gt(isx, left) && Lt(isx, left + 1920) && Gt(isy, top) && Lt(isy, top + 1080))) return;
    s.Line(27);
    Emit(s, 0.9, [&] { s.Self(iv::y_d) = s.Self(iv::y_d).Real() - 16; });
    s.Line(40);
    if (Gt(common::OrZero(Of(obj::ingame_sys, iv::game_height_offset)), 0)) s.Self(iv::offset_game) = 64;
    s.Line(41);
    s.Self(bv::depth) = -(isy.Real() + 72) - s.Self(iv::offset_game).Real() - 512;
}

WQ_EVENT(wql_Object_warhead_main_Destroy_0) {
    s.Line(1);
    for (InstanceVar list : kPuffLists)
        ReturnList(s, s.Self(list));
}

WQ_EVENT(wql_Object_warhead_main_Step_0) {
    s.Line(1);
    if (!Eq(common::OrZero(Of(obj::ingame_sys, iv::paused)), 0)) return;
    CosmeticRandom cosmetic;
    s.Line(2);
    if (Lt(s.Self(iv::count), s.Self(iv::w_n))) {
        const int32_t batch = s.Self(iv::d_p_f).Int();
        for (int32_t k = 0; k < batch; ++k) {
            s.Line(4);
            s.Self(iv::count) = s.Self(iv::count).Real() + 1;
            Emit(s, 0.4, [&] {
                s.Self(iv::y_d) = s.Self(iv::y_d).Real() - 32;
                if (Le(s.Self(iv::y_d), 0)) s.Self(iv::y_d) = 0;
            });
        }
    }
    s.Line(20);
    const double fade = 0.006 + ExtraFade(s.Self(iv::part_state));
    const combat::List px(s, s.Self(iv::w_x)), py(s, s.Self(iv::w_y)), pr(s, s.Self(iv::w_r)),
        pa(s, s.Self(iv::w_a)), cr(s, s.Self(iv::w_cr)), cg(s, s.Self(iv::w_cg)), cb(s, s.Self(iv::w_cb));
    if (!px.Empty()) {
        for (int32_t i = 0; i < px.Size(); ++i) {
            s.Line(27);
            pa.Set(i, pa.Real(i) - fade);
            pr.Set(i, pr.Real(i) + Random(2));
            px.Set(i, px.Real(i) + 0.1);
            py.Set(i, py.Real(i) - 0.1);
            s.Line(31);
            if (!Eq(cb.At(i), 0)) {
                cb.Set(i, cb.Real(i) - 5);
                if (Le(cb.At(i), 0)) cb.Set(i, 0);
            }
            if (Eq(cb.At(i), 0)) {
                cr.Set(i, cr.Real(i) - 5);
                cg.Set(i, cg.Real(i) - 5);
                if (Le(cr.At(i), 0)) cr.Set(i, 0);
                if (Le(cg.At(i), 0)) cg.Set(i, 0);
            }
            s.Line(41);
            if (Le(pa.At(i), 0)) {
                for (InstanceVar list : kDeleteOrder)
                    s.Call(fn::ds_list_delete, {s.Self(list), i});
                --i;  // the next puff moved into place i
            }
        }
    }
    s.Line(50);
    if (px.Empty()) s.Call(fn::instance_destroy);
}

WQ_EVENT(wql_Object_warhead_main_Draw_0) {
    s.Line(1);
    const combat::List px(s, s.Self(iv::w_x)), py(s, s.Self(iv::w_y)), pz(s, s.Self(iv::w_z)),
        pr(s, s.Self(iv::w_r)), pa(s, s.Self(iv::w_a)), ph(s, s.Self(iv::w_h)), pp(s, s.Self(iv::w_p)),
        cr(s, s.Self(iv::w_cr)), cg(s, s.Self(iv::w_cg)), cb(s, s.Self(iv::w_cb));
    const Value sprite = s.Self(iv::part);
    const double offset = s.Self(iv::my_offset).Real(), lift = s.Self(iv::z_height).Real();
    for (int32_t i = 0; i < px.Size(); ++i) {
        s.Line(3);
        const Value x = px.At(i), y = py.At(i), scale = ph.At(i);
        s.Call(
            fn::draw_sprite_ext,
            {sprite, pp.At(i), common::IsoX(x, y), common::IsoY(x, y).Real() + pz.Real(i) - offset - lift,
             scale, scale, pr.At(i), s.Call(fn::make_colour_rgb, {cr.At(i), cg.At(i), cb.At(i)}), pa.At(i)});
    }
}
