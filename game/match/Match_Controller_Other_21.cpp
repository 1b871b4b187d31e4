// ingame_sys user event 11: the match start, run each time editor mode is switched off. It rebuilds
// the per-player lists, reads every side's faction from the ruleset's compiled faction file
// (starting credits, start structure, shroud, soundtrack), creates the computer players and the
// start structures, starts the local side's music and works out the diplomacy status of every side
// towards the local one.
#include "kit/Kit_Random.h"
#include "match/Match_Controller.h"

using namespace wq;

namespace {
constexpr InstanceVar kPlayerLists[] = {iv::player_name_list, iv::destroyed_list, iv::loss_list,
                                        iv::score_list,       iv::ping_list,      iv::credit_list,
                                        iv::status_list,      iv::player_state};
constexpr InstanceVar kShroudGrids[] = {iv::s_grid_1, iv::s_grid_2, iv::s_grid_3, iv::s_grid_4,
                                        iv::s_grid_5, iv::s_grid_6, iv::s_grid_7, iv::s_grid_8};
// A start point is drawn at most this often; then the first free cell of the drawing area is taken.
constexpr int kStartPointTries = 10000;
constexpr int kGridCells = 380;

// The player lists' entries for one side: its name, then `state` in player_state and 0 elsewhere.
void AddPlayer(Scope& s, const Value& side, int state) {
    s.Call(fn::ds_list_add, {s.Self(iv::player_name_list), "Player " + s.Call(fn::string, {side})});
    // player_state comes last.
    for (size_t i = 1; i + 1 < std::size(kPlayerLists); ++i)
        s.Call(fn::ds_list_add, {s.Self(kPlayerLists[i]), 0});
    s.Call(fn::ds_list_add, {s.Self(iv::player_state), state});
}

bool CellFree(Scope& s, const Value& x, const Value& y) {
    Value gx = s.Script(wql_Script_grid_iso_x, {x, y}), gy = s.Script(wql_Script_grid_iso_y, {x, y});
    return Ne(s.Call(fn::mp_grid_get_cell, {Of(obj::grid_handle, iv::grid), gx / 32, gy / 32}), -1);
}

// A random free point at least 128 pixels inside the top and left bounds. A point is drawn for
// every side, used or not, so the random sequence is the same whoever takes part. After the last try
// the cells are taken in order, row by row; false when no cell of the area is free.
bool StartPoint(Scope& s, const Value& w, const Value& h, Value& x, Value& y) {
    const Value left = s.Self(iv::bound_x1) + 128, top = s.Self(iv::bound_y1) + 128;
    for (int tries = 0; tries < kStartPointTries; ++tries) {
        x = left + s.Call(fn::random, {w - 128});
        y = top + s.Call(fn::random, {h - 128});
        if (CellFree(s, x, y)) return true;
    }
    for (int cy = 0; cy < kGridCells; ++cy) {
        for (int cx = 0; cx < kGridCells; ++cx) {
            // The room point at the centre of cell (cx, cy).
            const double px = 32.0 * (cx - cy) + 5888, py = 16.0 * (cx + cy + 1) - 1970;
            if (Lt(px, left) || Lt(py, top) || Ge(px, s.Self(iv::bound_x2)) || Ge(py, s.Self(iv::bound_y2)))
                continue;
            if (CellFree(s, px, py)) {
                x = px;
                y = py;
                return true;
            }
        }
    }
    return false;
}

// The faction record of `faction`: the first number after the record's id is value 1. The end of
// the file ends the search; from there every value reads 0.
void FindFaction(Scope& s, const Value& file, const Value& faction) {
    Value id;
    do {
        s.Call(fn::file_text_readln, {file});
        s.Call(fn::file_text_readln, {file});
        s.Call(fn::file_text_readln, {file});
        id = s.Call(fn::file_text_read_real, {file});
    } while (!Eq(id, faction) && !s.Call(fn::file_text_eof, {file}).Truth());
}

// The next value of the record, or 0 when the file is not open.
Value Read(Scope& s, const Value& file, bool open) {
    return open ? s.Call(fn::file_text_read_real, {file}) : Value(0);
}

// Track n (1 to 6) as the soundtrack request of the sound queue.
void QueueTrack(Scope& s, int32_t n) {
    constexpr int32_t kTracks[] = {snd::soundtrack_1, snd::soundtrack_2, snd::soundtrack_3,
                                   snd::soundtrack_4, snd::soundtrack_5, snd::soundtrack_6};
    s.Script(wql_Script_queue_sound, {0, kTracks[n - 1], 1, 0, 0, 1000000});
}

// The soundtrack plays in the first of audio_engine's track channels.
void StopTrack(Scope& s) {
    Value track = match::OrZero(Of(obj::audio_engine, iv::track_playing, 0));
    if (s.Call(fn::audio_is_playing, {track}).Truth()) s.Call(fn::audio_stop_sound, {track});
}
}  // namespace

WQ_EVENT(wql_Object_ingame_sys_Other_21) {
    s.Line(1);
    Value w = s.Self(iv::bound_x2) - s.Self(iv::bound_x1);
    Value h = s.Self(iv::bound_y2) - s.Self(iv::bound_y1);
    Value chosen = 0;
    s.Line(4);
    Of(obj::sidebar, iv::draw_shroud) = 0;
    s.Line(5);
    for (InstanceVar list : kPlayerLists)
        s.Call(fn::ds_list_clear, {s.Self(list)});
    AddPlayer(s, s.Self(iv::sa), 1);

    Value ruleset = s.Call(fn::string, {Of(obj::obj_console, iv::ruleset)});
    const char* name = ruleset.Text();
    const bool plain = match::PlainComponent(name ? name : "");
    if (!plain)
        s.Call(fn::show_debug_message,
               {"ERROR: factions not read: the ruleset name \"" + ruleset + "\" is not a plain folder name"});
    Value path = s.Self(bv::working_directory) + "\\" + "user" + "\\" + "ruled" + "\\" + ruleset + "\\" +
                 "compiled" + "\\" + "faction_default" + ".txt";

    s.Line(22);
    for (s.Self(iv::sa) = 0; Lt(s.Self(iv::sa), s.Call(fn::ds_list_size, {s.Self(iv::spawn_list)}));
         s.Self(iv::sa) += 1) {
        const Value sa = s.Self(iv::sa);
        const int32_t side = sa.Int();
        Value x = 0, y = 0;
        s.Line(24);
        const bool placed = StartPoint(s, w, h, x, y);

        s.Line(30);
        s.Self(iv::startfile) = plain ? s.Call(fn::file_text_open_read, {path}) : Value(-1);
        Value file = s.Self(iv::startfile);
        const bool open = Ge(file, 0);
        if (open) FindFaction(s, file, s.Call(fn::ds_list_find_value, {s.Self(iv::player_fac_list), sa}));

        s.Line(40);
        for (int v = 1; v <= 3; ++v)
            Read(s, file, open);
        s.Self(iv::money) = Read(s, file, open);
        if (s.Call(fn::instance_exists, {obj::temps}).Truth()) Of(obj::temps, iv::player_funds, side) = s.Self(iv::money);
        if (Eq(sa, Global(gv::iam))) s.Self(iv::my_money) = s.Self(iv::money);
        s.Line(46);
        s.Self(iv::instid) = Read(s, file, open);
        for (int v = 6; v <= 10; ++v)
            Read(s, file, open);
        Value shroud = Read(s, file, open);
        for (int v = 12; v <= 14; ++v)
            Read(s, file, open);
        Value soundtrack = Read(s, file, open);

        s.Line(60);
        if (Eq(shroud, 1)) {
            if (Eq(sa, Global(gv::iam))) Of(obj::sidebar, iv::draw_shroud) = 1;
            if (side >= 1 && side <= 8) s.Call(fn::ds_grid_clear, {s.Self(kShroudGrids[side - 1]), 0});
        }
        s.Line(70);
        if (open) s.Call(fn::file_text_close, {file});

        s.Line(72);
        const bool takesPart = Eq(s.Call(fn::ds_list_find_value, {s.Self(iv::bot_list), sa}), 1);
        if (takesPart) {
            AddPlayer(s, sa, 0);
            if (!Eq(sa, 0) && !Eq(sa, 1)) {
                s.Line(76);
                Value ai = s.Call(fn::instance_create, {0, 0, obj::ai});
                Value props = s.Self(iv::bot_prop);
                Of(ai, iv::slot) = sa;
                Of(ai, iv::funds) = s.Self(iv::money);
                Of(ai, iv::ai_expand) = props.At(side, 0);
                Of(ai, iv::ai_defence) = props.At(side, 1);
                Of(ai, iv::ai_army) = props.At(side, 2);
                Of(ai, iv::ai_harvester) = props.At(side, 3);
                Of(ai, iv::ai_attack) = props.At(side, 4);
                Of(ai, iv::ai_patrol) = props.At(side, 5);
                Of(ai, iv::ai_tactics) = props.At(side, 6);
                Of(ai, iv::response_time) = s.Self(iv::ai_response).At(side);
            }
        }

        s.Line(90);
        if (Eq(s.Call(fn::ds_list_find_value, {s.Self(iv::spawn_list), sa}), 1) && takesPart) {
            if (!placed) {
                s.Call(fn::show_debug_message,
                       {"ERROR: no free cell inside the bounds for the start structure of side " +
                        s.Call(fn::string, {sa})});
            } else {
                s.Line(91);
                Value unit = s.Call(fn::instance_create, {s.Script(wql_Script_grid_iso_x, {x, y}),
                                                          s.Script(wql_Script_grid_iso_y, {x, y}), obj::test_u});
                Of(unit, iv::c_c_id) = s.Self(iv::instid);
                Of(unit, iv::side) = sa;
                Of(unit, iv::str) = 1;
                Of(unit, iv::vehicle) = 0;
                Of(unit, iv::prebuild) = 1;
                if (Eq(Of(unit, iv::side), Global(gv::iam))) {
                    s.Line(98);
                    for (With with(s, obj::sidebar); with.Next();) {
                        s.Self(iv::receive_id) = Of(unit, iv::c_c_id);
                        s.UserEvent(0);
                    }
                }
            }
        }

        // The local side's music: the playing track stops; 1 picks one of the six at random, 2 to 7
        // name track 1 to 6. Only this machine draws it: from the cosmetic generator, or the
        // machines of a match would part ways.
        s.Line(110);
        if (Eq(sa, Global(gv::iam))) {
            StopTrack(s);
            const int32_t music = soundtrack.Int();
            if (music == 1) {
                CosmeticRandom cosmetic;
                chosen = s.Call(fn::choose, {1, 2, 3, 4, 5, 6});
            } else if (music >= 2 && music <= 7) {
                StopTrack(s);
                QueueTrack(s, music - 1);
            }
            const int32_t track = chosen.Int();
            if (track >= 1 && track <= 6) {
                StopTrack(s);
                QueueTrack(s, track);
            }
        }
    }

    // How each side and the local side regard each other: 3 both allied, 2 only the local side
    // allied, 1 only the other side, 0 neither.
    s.Line(140);
    Value ally = s.Self(iv::ally);
    const int32_t iam = Global(gv::iam).Int();
    for (int i = 0; i <= 8; ++i) {
        Value a = ally.At(iam, i), b = ally.At(i, iam);
        int status = -1;
        if (Eq(a, 0) && Eq(b, 0)) status = 0;
        else if (Eq(a, 0) && Eq(b, 1)) status = 1;
        else if (Eq(a, 1) && Eq(b, 0)) status = 2;
        else if (Eq(a, 1) && Eq(b, 1)) status = 3;
        if (status >= 0) s.Call(fn::ds_list_set, {s.Self(iv::status_list), i, status});
    }
}
