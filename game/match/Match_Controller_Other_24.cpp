// ingame_sys user event 14: lifts the fog from the whole map when editor mode comes on. The
// soundtrack stops, the fog and reveal grids clear, every terrain tile gets its stored colour back,
// the tiles and path cells that user event 9 hid or blocked are given back, and its three lists
// are emptied.
#include "common/Common_Levels.h"
#include "match/Match_Controller.h"

using namespace wq;

namespace {
constexpr int32_t kCells = 380;
// No cell stacks more than eight layers above layer 0: passes beyond change nothing, and a huge
// elevation from a map must not hold the game.
constexpr int32_t kUpperLayers = 8;

// Layer k's tile at the cell, re-coloured when there is one.
void Recolour(Scope& s, const int32_t (&layers)[9], const int32_t (&colours)[9], int32_t k, int32_t i,
              int32_t j) {
    Value tile = GridGet(layers[k], i, j);
    if (Gt(tile, 0)) s.Call(fn::tile_set_blend, {tile, GridGet(colours[k], i, j)});
}
}  // namespace

WQ_EVENT(wql_Object_ingame_sys_Other_24) {
    s.Line(1);
    Value track = Of(obj::audio_engine, iv::track_playing, 0).Get();
    if (!track.Is(ValueKind::Undefined) && Gt(s.Call(fn::audio_is_playing, {track}), 0.5))
        s.Call(fn::audio_stop_sound, {track});

    s.Line(2);
    if (Eq(Of(obj::sidebar, iv::draw_shroud), 1)) {
        int32_t layers[9], colours[9];
        for (int32_t k = 0; k < 9; ++k) {
            layers[k] = s.Self(common::kLayerLists[k]).Int();
            colours[k] = s.Self(common::kColourGrids[k]).Int();
        }
        const int32_t fog = s.Self(iv::fog_grid).Int(), reveal = s.Self(iv::reveal_grid).Int();
        const int32_t elevation = s.Self(iv::ds_grid).Int();
        const Value zero = 0;
        for (int32_t i = 0; i < kCells; ++i) {
            for (int32_t j = 0; j < kCells; ++j) {
                GridSet(fog, i, j, zero);
                Recolour(s, layers, colours, 0, i, j);
                // The elevation is read again before each pass.
                for (int32_t k = 0; k < kUpperLayers && Lt(Value(k), GridGet(elevation, i, j)); ++k)
                    Recolour(s, layers, colours, k + 1, i, j);
                GridSet(reveal, i, j, zero);
            }
        }
    }

    s.Line(3);
    Value hidden = s.Self(iv::cliff_hide);
    for (Value n = 0; Lt(n, s.Call(fn::ds_list_size, {hidden})); n++) {
        Value tile = s.Call(fn::ds_list_find_value, {hidden, n});
        if (Gt(s.Call(fn::tile_exists, {tile}), 0.5)) s.Call(fn::tile_set_visible, {tile, 1});
    }

    s.Line(4);
    Value columns = s.Self(iv::c_a), rows = s.Self(iv::c_b);
    for (Value n = 0; Lt(n, s.Call(fn::ds_list_size, {columns})); n++)
        s.Call(fn::mp_grid_clear_cell,
               {Of(obj::grid_handle, iv::grid), s.Call(fn::ds_list_find_value, {columns, n}),
                s.Call(fn::ds_list_find_value, {rows, n})});

    s.Line(5);
    s.Call(fn::ds_list_clear, {hidden});
    s.Call(fn::ds_list_clear, {columns});
    s.Call(fn::ds_list_clear, {rows});
}
