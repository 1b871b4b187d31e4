// Five sections of the controller's housekeeping that keep the match's ambient effects and on-screen
// messages moving: the marker re-arm, the resource particles (one emitter in turn sends up a small
// particle that fades in and out), the expiry of on-screen messages (also while paused), the
// general particle lists, and the sway of the foliage.
#include "match/Match_Controller.h"
#include "match/Match_StepSections.h"

using namespace wq;

namespace {
// The five lists of a resource particle, one entry each.
constexpr InstanceVar kParticleLists[] = {iv::r_part_x, iv::r_part_y, iv::r_part_alpha, iv::r_part_switch,
                                          iv::r_part_col};
constexpr InstanceVar kMessageLists[] = {iv::ui_display_type, iv::ui_display_string, iv::ui_display_life};

Value At(Scope& s, InstanceVar list, const Value& i) {
    return s.Call(fn::ds_list_find_value, {s.Self(list), i});
}
void Put(Scope& s, InstanceVar list, const Value& i, const Value& v) {
    s.Call(fn::ds_list_set, {s.Self(list), i, v});
}
template <size_t N>
void DeleteAt(Scope& s, const InstanceVar (&lists)[N], const Value& i) {
    for (InstanceVar list : lists)
        s.Call(fn::ds_list_delete, {s.Self(list), i});
}

// Each particle rises 0.1 px and fades in by 0.005 until it passes 1.2, then fades out and goes
// once below 0.
void AgeParticles(Scope& s) {
    for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {s.Self(iv::r_part_x)})); i++) {
        Put(s, iv::r_part_y, i, At(s, iv::r_part_y, i) - 0.1);
        if (Eq(At(s, iv::r_part_switch, i), 0)) Put(s, iv::r_part_alpha, i, At(s, iv::r_part_alpha, i) + 0.005);
        if (Gt(At(s, iv::r_part_alpha, i), 1.2)) Put(s, iv::r_part_switch, i, 1);
        if (Eq(At(s, iv::r_part_switch, i), 1)) Put(s, iv::r_part_alpha, i, At(s, iv::r_part_alpha, i) - 0.005);
        if (Lt(At(s, iv::r_part_alpha, i), 0)) {
            DeleteAt(s, kParticleLists, i);
            i--;
        }
    }
}

// The next emitter in r_list takes its turn. Its offsets are drawn whether or not it lies near
// view 0; only one near the view sends up a particle. An id whose instance is gone takes its turn
// and sends nothing.
void Emit(Scope& s) {
    s.Self(iv::r_inc) += 1;
    const Value emitters = s.Self(iv::r_list);
    if (Ge(s.Self(iv::r_inc), s.Call(fn::ds_list_size, {emitters}))) s.Self(iv::r_inc) = 0;
    if (s.Call(fn::ds_list_empty, {emitters}).Truth()) return;
    const Value id = s.Call(fn::ds_list_find_value, {emitters, s.Self(iv::r_inc)});
    if (!s.Call(fn::instance_exists, {id}).Truth()) return;
    const Value vx = s.Self(bv::view_xview, 0), vy = s.Self(bv::view_yview, 0);
    for (With with(s, id.Int()); with.Next();) {
        s.Other(iv::ran_x) = s.Call(fn::random, {64});
        s.Other(iv::ran_y) = s.Call(fn::random, {32});
        const Value x = s.Self(iv::i_x), y = s.Self(iv::i_y);
        if (!(Gt(x, vx - 64) && Lt(x, vx + 1984) && Gt(y, vy - 64) && Lt(y, vy + 1144))) continue;
        s.Call(fn::ds_list_add, {s.Other(iv::r_part_x), x + s.Other(iv::ran_x)});
        s.Call(fn::ds_list_add, {s.Other(iv::r_part_y), y + s.Other(iv::ran_y)});
        s.Call(fn::ds_list_add, {s.Other(iv::r_part_alpha), 0});
        s.Call(fn::ds_list_add, {s.Other(iv::r_part_switch), 0});
        s.Call(fn::ds_list_add, {s.Other(iv::r_part_col), s.Self(iv::col)});
    }
}

Value ConsoleSetting(InstanceVar setting) {
    return match::OrZero(Of(obj::obj_console, setting));
}
}  // namespace

namespace match {

void MarkerRearm(Scope& s) {
    s.Line(60);
    s.Self(iv::marker_var) = 1;
}

void ResourceParticles(Scope& s) {
    s.Line(62);
    const bool full = Eq(ConsoleSetting(iv::g_particle), 3);
    if (Eq(s.Self(iv::paused), 0) && full) {
        AgeParticles(s);
        s.Line(80);
        Emit(s);
    }
    // A lower detail level drops them all at once, paused or not.
    s.Line(96);
    if (Lt(ConsoleSetting(iv::g_particle), 3) && !s.Call(fn::ds_list_empty, {s.Self(iv::r_part_x)}).Truth())
        for (InstanceVar list : kParticleLists)
            s.Call(fn::ds_list_clear, {s.Self(list)});
}

void MessageExpiry(Scope& s) {
    s.Line(104);
    for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {s.Self(iv::ui_display_type)})); i++) {
        Put(s, iv::ui_display_life, i, At(s, iv::ui_display_life, i) - 1);
        if (Le(At(s, iv::ui_display_life, i), 0)) {
            DeleteAt(s, kMessageLists, i);
            i--;
        }
    }
}

void ParticleUpdate(Scope& s) {
    s.Line(130);
    if (Eq(s.Self(iv::paused), 0)) s.Script(wql_Script_scr_gov_partic);
}

void FoliageSway(Scope& s) {
    s.Line(190);
    if (!Eq(ConsoleSetting(iv::g_tree), 1)) return;
    s.Self(iv::glob_xlen) += 0.5;
    s.Self(iv::glob_xrot) = s.Call(fn::lengthdir_y, {2, s.Self(iv::glob_xlen)});
}

}  // namespace match
