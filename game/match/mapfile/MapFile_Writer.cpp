// save_map_ig and the controller's user event 1: the map open in the editor written to its map
// file, then the match taken down so that the match room loads the file again. The file is written
// beside its final name and renamed over it only once it is complete, so a failed save leaves the
// old map and the running match as they were.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"
#include "match/mapfile/MapFile.h"

using namespace wq;
using namespace mapfile;

namespace {

constexpr double kLargestExactId = 1e6;  // "%g" keeps six digits: ids from here on would round

struct Writer {
    Scope& s;
    Value file;
    void Real(const Value& v) { s.Call(fn::file_text_write_real, {file, v}); }
    void Text(const Value& v) { s.Call(fn::file_text_write_string, {file, v}); }
    void Line() { s.Call(fn::file_text_writeln, {file}); }
};

void WriteProperties(Writer& w, CInstance* ctrl) {
    Scope& s = w.s;
    w.Text("[Map Properties]");
    w.Line();
    for (InstanceVar v : {iv::base_rgb_red, iv::base_rgb_green, iv::base_rgb_blue, iv::blend_multiplier})
        w.Real(Of(obj::obj_console, v).Get());
    for (InstanceVar v :
         {iv::game_height_offset, iv::bound_x1, iv::bound_x2, iv::bound_y1, iv::bound_y2, iv::fx})
        w.Real(Slot(ctrl, v).Get());
    for (int32_t slot = 1; slot <= 8; ++slot)
        for (InstanceVar list : {iv::player_fac_list, iv::bot_list, iv::spawn_list})
            w.Real(s.Call(fn::ds_list_find_value, {Slot(ctrl, list), slot}));
    for (int32_t a = 0; a <= 8; ++a)
        for (int32_t b = 0; b <= 8; ++b)
            w.Real(Slot(ctrl, iv::ally).At(a, b));
    for (int32_t a = 0; a <= 8; ++a)
        for (int32_t p = 0; p <= 6; ++p)
            w.Real(Slot(ctrl, iv::bot_prop).At(a, p));
    for (InstanceVar v : {iv::allow_tab, iv::allow_ally, iv::resource_worth})
        w.Real(Slot(ctrl, v).Get());
    for (int32_t a = 0; a <= 8; ++a)
        w.Real(Slot(ctrl, iv::ai_response).At(a));
    w.Line();
    w.Text(Of(obj::obj_console, iv::ruleset).Get());
    w.Line();
    w.Text(Slot(ctrl, iv::map_note).Get());
    w.Line();
    w.Real(Of(obj::obj_console, iv::version).Get());
    w.Line();
    w.Line();
}

// The room's tiles by depth, taken once before the scan: the scan looks up 144,400 cells, and one
// lookup over every tile of the room each would cost the square of the map. A lookup answers what
// tile_layer_find answers (exact depth, the point inside, nearest centre, the earliest on a tie);
// the scan deletes through tile_delete and drops the tile here.
class TileIndex {
public:
    TileIndex() {
        if (!CurrentRoom) return;
        for (const RoomTile& t : CurrentRoom->Tiles())
            byDepth_[t.depth].push_back(t);
    }
    // The id of the tile found, or -1.
    int32_t Find(double depth, double px, double py) const {
        auto bucket = byDepth_.find(static_cast<float>(depth));
        if (bucket == byDepth_.end()) return -1;
        const float x = static_cast<float>(px), y = static_cast<float>(py);
        int32_t best = -1;
        float bestDistance = 0.0f;
        for (const RoomTile& t : bucket->second) {
            if (t.id < 0) continue;
            if (!(t.x <= x && x < t.x + static_cast<float>(t.width) * t.xscale && t.y <= y &&
                  y < t.y + static_cast<float>(t.height) * t.yscale))
                continue;
            const float cx = t.x + static_cast<float>(t.width) * t.xscale * 0.5f - x;
            const float cy = t.y + static_cast<float>(t.height) * t.yscale * 0.5f - y;
            const float distance = cx * cx + cy * cy;
            if (best < 0 || distance < bestDistance) {
                best = t.id;
                bestDistance = distance;
            }
        }
        return best;
    }
    void Forget(double depth, int32_t id) {
        auto bucket = byDepth_.find(static_cast<float>(depth));
        if (bucket == byDepth_.end()) return;
        for (RoomTile& t : bucket->second)
            if (t.id == id) t.id = -1;
    }

private:
    std::map<float, std::vector<RoomTile>> byDepth_;
};

// The tile scan: each saved cell's surface piece and cliff pieces, deleted as they are written.
void WriteTiles(Writer& w, CInstance* ctrl) {
    Scope& s = w.s;
    w.Text("[Tile Data]");
    w.Line();
    const int32_t heights = Slot(ctrl, iv::ds_grid).Int();
    const double setTy = Slot(ctrl, iv::set_ty).Real();
    TileIndex index;
    for (int32_t c = 0; c < kMapCells; ++c)
        for (int32_t r = 0; r < kMapCells; ++r) {
            const double x = 5888.0 + 32.0 * (c - r), y = 16.0 * (c + r) - 1952.0;
            const Value hv = GridGet(heights, c, r);
            const bool raised = Gt(hv, 0);
            const int32_t h = raised ? hv.Int() : 0;
            const double depth = -(y + (raised ? 64 : 0)) - setTy;
            bool wrote = false;
            const int32_t tileId = index.Find(depth, x, y - 64.0 * h);
            Value t = tileId;
            if (tileId != -1) {
                Value b = s.Call(fn::tile_get_background, {t});
                if (Ne(b, 8) || raised) {
                    if (Ne(b, 14)) {
                        for (const Value& v : {Value(x), Value(y), s.Call(fn::tile_get_left, {t}),
                                               s.Call(fn::tile_get_top, {t}), Value(c), Value(r), b,
                                               Value(16.0 * (c + r) - 1968), hv})
                            w.Real(v);
                        wrote = true;
                    }
                    s.Call(fn::tile_delete, {t});
                    index.Forget(depth, tileId);
                }
            }
            for (int32_t k = h; k > 0; --k) {
                const int32_t pieceId = index.Find(depth, x, y - 64.0 * k);
                const bool found = pieceId != -1;
                Value piece = pieceId;
                // A raised record always carries one pair a level, so the reader stays in step.
                if (wrote) {
                    w.Real(found ? s.Call(fn::tile_get_left, {piece}) : Value(0));
                    w.Real(found ? s.Call(fn::tile_get_top, {piece}) : Value(0));
                }
                if (found) {
                    s.Call(fn::tile_delete, {piece});
                    index.Forget(depth, pieceId);
                }
            }
            if (wrote) w.Line();
        }
    w.Line();
}

// The light grids rebuilt from the listed lights, then written as their text forms.
void WriteLightMapping(Writer& w, CInstance* ctrl) {
    Scope& s = w.s;
    w.Text("[Light Mapping]");
    w.Line();
    w.Line();
    const InstanceVar grids[3] = {iv::grid_red, iv::grid_green, iv::grid_blue};
    const InstanceVar colours[3] = {iv::red, iv::green, iv::blue};
    for (InstanceVar g : grids)
        s.Call(fn::ds_grid_clear, {Of(obj::grid_light, g), 0});
    Value list = Slot(ctrl, iv::light_list).Get();
    for (int32_t i = 0; i < s.Call(fn::ds_list_size, {list}).Int(); ++i) {
        for (With with(s, s.Call(fn::ds_list_find_value, {list, i})); with.Next();) {
            Slot(ctrl, iv::r_multi) = s.Self(iv::l_multi).Get();
            const double px = s.Self(iv::xx).Real(), py = s.Self(iv::yy).Real();
            const double gx = std::floor((py + 1970) / 32 + (px - 5888) / 64);
            const double gy = std::floor((py + 1970) / 32 - (px - 5888) / 64);
            // A step that does not shrink the radius draws the one ring.
            const bool oneRing = !Gt(s.Self(iv::l_dropoff).Get(), 0);
            do {
                for (int i3 = 0; i3 < 3; ++i3)
                    s.Call(fn::ds_grid_add_disk, {Of(obj::grid_light, grids[i3]), gx + 0.5, gy + 0.5,
                                                  Slot(ctrl, iv::r_multi), s.Self(colours[i3])});
                Slot(ctrl, iv::r_multi) -= s.Self(iv::l_dropoff).Get();
            } while (!oneRing && Gt(Slot(ctrl, iv::r_multi).Get(), 0));
        }
    }
    for (InstanceVar g : grids) {
        w.Text(s.Call(fn::ds_grid_write, {Of(obj::grid_light, g)}));
        w.Line();
    }
    w.Line();
}

void ReportLargeId(Scope& s, const Value& id) {
    if (id.Real() >= kLargestExactId)
        Report(s, "ERROR: map object id " + std::to_string(id.Real()) + " is too large to be saved exactly");
}

// The instance's record: u_id, x, y and the further variables.
void WriteRecord(Writer& w, std::initializer_list<InstanceVar> fields) {
    Scope& s = w.s;
    Value id = s.Self(iv::u_id).Get();
    ReportLargeId(s, id);
    w.Real(id);
    w.Real(s.Self(bv::x).Get());
    w.Real(s.Self(bv::y).Get());
    for (InstanceVar v : fields)
        w.Real(s.Self(v).Get());
}

void WriteHeader(Writer& w, const char* header, int32_t count, CInstance* ctrl) {
    w.Text(header);
    w.Line();
    w.Line();
    Slot(ctrl, iv::save_count) = count;
    w.Real(count);
    w.Line();
}

void WriteSection(Writer& w, const char* header, int32_t object, std::initializer_list<InstanceVar> fields,
                  CInstance* ctrl, bool last = false) {
    Scope& s = w.s;
    WriteHeader(w, header, InstanceNumber(s, object), ctrl);
    for (With with(s, object); with.Next();) {
        WriteRecord(w, fields);
        w.Line();
    }
    if (!last) w.Line();
}

// Lights: the listed ones in list order (a stale entry leaves its empty line), then any light the
// list misses; the count is the number of records.
void WriteLights(Writer& w, CInstance* ctrl) {
    Scope& s = w.s;
    Value list = Slot(ctrl, iv::light_list).Get();
    std::vector<int32_t> listed;
    for (int32_t i = 0; i < s.Call(fn::ds_list_size, {list}).Int(); ++i)
        listed.push_back(s.Call(fn::ds_list_find_value, {list, i}).Int());
    std::vector<int32_t> live, unlisted;
    for (With with(s, obj::light); with.Next();) {
        const int32_t id = s.self->id;
        live.push_back(id);
        if (std::find(listed.begin(), listed.end(), id) == listed.end()) unlisted.push_back(id);
    }
    int32_t records = static_cast<int32_t>(unlisted.size());
    for (int32_t id : listed)
        if (std::find(live.begin(), live.end(), id) != live.end()) ++records;
    WriteHeader(w, "[Light Instances]", records, ctrl);
    auto record = [&](int32_t id) {
        for (With with(s, id); with.Next();) {
            Value uid = s.Self(iv::u_id).Get();
            ReportLargeId(s, uid);
            w.Real(uid);
            for (InstanceVar v : {iv::xx, iv::yy, iv::l_multi, iv::l_dropoff, iv::red, iv::green, iv::blue})
                w.Real(s.Self(v).Get());
        }
    };
    for (int32_t id : listed) {
        if (std::find(live.begin(), live.end(), id) != live.end()) record(id);
        w.Line();
    }
    for (int32_t id : unlisted) {
        record(id);
        w.Line();
    }
    w.Line();
}

void WriteTriggers(Writer& w, CInstance* ctrl) {
    Scope& s = w.s;
    WriteHeader(w, "[Trigger Instances]", InstanceNumber(s, obj::trigger), ctrl);
    for (With with(s, obj::trigger); with.Next();) {
        WriteRecord(w, {iv::fireonce, iv::disabled});
        const Value events = s.Self(iv::table_y_event).Get(), actions = s.Self(iv::table_y_action).Get();
        w.Real(s.Call(fn::ds_list_size, {events}));
        w.Real(s.Call(fn::ds_list_size, {actions}));
        struct Part {
            const Value& list;
            InstanceVar table;
            int (*counts)(int);
        };
        for (const Part& part : {Part{events, iv::table_x_event, triggers::ConditionParameters},
                                 Part{actions, iv::table_x_action, triggers::ActionParameters}}) {
            for (int32_t i = 0; i < s.Call(fn::ds_list_size, {part.list}).Int(); ++i) {
                Value type = s.Call(fn::ds_list_find_value, {part.list, i});
                w.Real(type);
                for (int32_t p = 0; p < part.counts(type.Int()); ++p)
                    w.Real(s.Self(part.table).At(p, i));
            }
        }
        w.Line();
    }
    w.Line();
}

const int32_t kTeardown[] = {obj::test_u,   obj::grid_light,   obj::sidebar,   obj::warhead_main,
                             obj::obj_proj, obj::esc_menu,     obj::trigger,   obj::obj_ruled,
                             obj::tick,     obj::obj_debris,   obj::debris,    obj::o_main,
                             obj::light,    obj::unit_ed_prop, obj::ingame_sys};

}  // namespace

WQ_SCRIPT(wql_Script_save_map_ig) {
    CInstance* ctrl = s.self;
    s.Line(1);
    s.Self(iv::save_count) = 0;
    s.Line(2);
    if (Ne(Global(gv::development), 0)) return;

    s.Line(3);
    Value map = Of(obj::obj_console, iv::save_map).Get();
    Value name = s.Call(fn::string, {map});
    if (!common::PlainComponent(name.Text() ? name.Text() : "")) {
        Report(s, std::string("ERROR: save failed: the map name \"") + (name.Text() ? name.Text() : "") +
                      "\" is not a plain file name");
        return;
    }
    Value path = MapPath(s, map);
    Value temporary = path + ".tmp";
    Writer w{s, s.Call(fn::file_text_open_write, {temporary})};
    s.Self(iv::file) = w.file;
    bool ok = w.file.Real() >= 0;
    if (ok) {
        s.Line(4);
        WriteProperties(w, ctrl);
        s.Line(5);
        WriteTiles(w, ctrl);
        s.Line(6);
        WriteLightMapping(w, ctrl);
        s.Line(7);
        WriteLights(w, ctrl);
        WriteSection(w, "[Resource Instances]", obj::resource, {}, ctrl);
        WriteTriggers(w, ctrl);
        WriteSection(w, "[Waypoint Instances]", obj::waypoint, {}, ctrl);
        WriteSection(w, "[Foliage Instances]", obj::debris, {iv::type}, ctrl);
        WriteSection(
            w, "[Unit Instances]", obj::unit_ed_placehold,
            {iv::side, iv::c_id, iv::c_cat, iv::current_angle, iv::turret_angle, iv::set_side, iv::my_script},
            ctrl);
        WriteSection(w, "[Soundscape Instances]", obj::soundscape,
                     {iv::my_sound, iv::my_volume, iv::my_radius, iv::my_global, iv::my_disabled}, ctrl,
                     true);
        s.Line(8);
        s.Call(fn::file_text_close, {w.file});
        // The close reports nothing: the file counts as written when it reads back to its last section.
        Value check = s.Call(fn::file_text_open_read, {temporary});
        ok = check.Real() >= 0 && SeekSection(s, check, "[Soundscape Instances]");
        if (check.Real() >= 0) s.Call(fn::file_text_close, {check});
        ok = ok && s.Call(fn::file_rename, {temporary, path}).Real() > 0.5;
    }
    if (!ok) {
        s.Call(fn::file_delete, {temporary});
        Report(s, "ERROR: save failed");
        return;
    }

    s.Line(9);
    Of(obj::obj_console, iv::mem_pos_x) = s.Self(bv::view_xview, 0).Get();
    Of(obj::obj_console, iv::mem_pos_y) = s.Self(bv::view_yview, 0).Get();
    Of(obj::obj_console, iv::mem_pos) = 1;
    Of(obj::obj_console, iv::mem_ed) = 1;
    Of(obj::obj_console, iv::load_map) = map;
    s.Line(10);
    for (int32_t object : kTeardown)
        for (With with(s, object); with.Next();)
            InstanceDestroy(s);
}

WQ_EVENT(wql_Object_ingame_sys_Other_11) {  // user event 1: save
    s.Line(1);
    s.Script(wql_Script_save_map_ig);
}
