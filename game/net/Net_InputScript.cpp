#include "net/Net_InputScript.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_Main.h"
#include "kit/Kit.h"
#include "resources/Resources.h"

namespace net::test {

namespace {

constexpr double kBarFull = 252;  // the loading screen's bar once loading is complete

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool Whole(const std::string& text, long long low, long long high, long long* out) {
    const std::string t = Trim(text);
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = strtoll(t.c_str(), &end, 10);
    if (errno != 0 || *end != 0 || v < low || v > high) return false;
    *out = v;
    return true;
}

// "(x, y)" with both in the window's range.
bool Point(const std::string& text, int32_t* x, int32_t* y) {
    const std::string t = Trim(text);
    if (t.size() < 5 || t.front() != '(' || t.back() != ')') return false;
    const std::string inner = t.substr(1, t.size() - 2);
    const size_t comma = inner.find(',');
    if (comma == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!Whole(inner.substr(0, comma), 0, 32767, &a) || !Whole(inner.substr(comma + 1), 0, 32767, &b))
        return false;
    *x = static_cast<int32_t>(a);
    *y = static_cast<int32_t>(b);
    return true;
}

bool ParseAction(const std::string& action, ScriptLine* l) {
    if (action.rfind("pointer at ", 0) == 0) {
        l->act = ScriptLine::Act::Pointer;
        return Point(action.substr(11), &l->x, &l->y);
    }
    if (action.rfind("capture ", 0) == 0) {
        // A plain file name: the picture goes beside the debug output, never elsewhere.
        l->act = ScriptLine::Act::Capture;
        l->text = Trim(action.substr(8));
        if (l->text.empty() || l->text.size() > 64 || l->text[0] == '.') return false;
        for (char c : l->text)
            if (!isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
        return true;
    }
    if (action == "close") {
        l->act = ScriptLine::Act::Close;
        return true;
    }
    if (action.rfind("key ", 0) == 0) {
        long long code = 0;
        if (!Whole(action.substr(4), 1, 254, &code)) return false;
        l->act = ScriptLine::Act::Key;
        l->key = static_cast<int32_t>(code);
        return true;
    }
    if (action.rfind("text ", 0) == 0) {
        l->act = ScriptLine::Act::Text;
        l->text = action.substr(5);
        return !l->text.empty();
    }
    std::istringstream words(action);
    std::string button, kind, at;
    words >> button >> kind >> at;
    if ((button != "left" && button != "right") || at != "at") return false;
    l->right = button == "right";
    if (kind == "press")
        l->act = ScriptLine::Act::Press;
    else if (kind == "hold")
        l->act = ScriptLine::Act::Hold;
    else if (kind == "release")
        l->act = ScriptLine::Act::Release;
    else
        return false;
    std::string rest;
    std::getline(words, rest);
    rest = Trim(rest);
    if (rest.rfind("unit of side ", 0) == 0) {
        long long side = 0, kind = 0;
        const size_t k = rest.find(" kind ");
        if (!Whole(rest.substr(13, k == std::string::npos ? std::string::npos : k - 13), 1, 8, &side))
            return false;
        if (k != std::string::npos && !Whole(rest.substr(k + 6), 1, 1000000, &kind)) return false;
        l->unitSide = static_cast<int32_t>(side);
        l->unitKind = static_cast<int32_t>(kind);
        return true;
    }
    return Point(rest, &l->x, &l->y);
}

WindowMessage Mouse(uint32_t message, int32_t x, int32_t y, int64_t packed = -1) {
    return {message, 0,
            packed >= 0 ? packed
                        : static_cast<int64_t>(static_cast<uint32_t>(x) | (static_cast<uint32_t>(y) << 16)),
            0};
}

struct Since {
    int64_t menu, loaded, room;
};

bool Due(const ScriptLine& l, const Moment& now, const Since& since) {
    switch (l.when) {
        case ScriptLine::When::Step:
            return now.nextStep >= l.at;
        case ScriptLine::When::Menu:
            return since.menu >= 0 && now.nextStep >= since.menu + l.at;
        case ScriptLine::When::Tick:
            return now.tick >= 0 && now.tick >= l.at;
        case ScriptLine::When::Loaded:
            return l.at == 0 ? now.loaded : since.loaded >= 0 && now.nextStep >= since.loaded + l.at;
        case ScriptLine::When::Room:
            return now.room == l.room && since.room >= 0 && now.nextStep >= since.room + l.at;
        case ScriptLine::When::Lobbies:
            return now.lobbies >= l.at;
        case ScriptLine::When::Roster:
            return now.roster >= l.at;
    }
    return false;
}

}  // namespace

bool ParseInputScript(const std::string& text, std::vector<ScriptLine>* lines, std::string* error) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const size_t hash = raw.find('#');
        const std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) continue;
        ScriptLine l;
        l.line = number;
        const size_t colon = line.find(':');
        bool ok = colon != std::string::npos;
        if (ok) {
            const std::string key = Trim(line.substr(0, colon));
            long long at = 0;
            const size_t plus = key.rfind('+');
            if (key == "loaded") {
                l.when = ScriptLine::When::Loaded;
            } else if (key.rfind("loaded+", 0) == 0 && Whole(key.substr(7), 1, INT64_MAX / 2, &at)) {
                l.when = ScriptLine::When::Loaded;
                l.at = at;
            } else if (key.rfind("room ", 0) == 0 && plus != std::string::npos && plus > 5 &&
                       Whole(key.substr(plus + 1), 0, INT64_MAX / 2, &at)) {
                l.when = ScriptLine::When::Room;
                l.room = Trim(key.substr(5, plus - 5));
                l.at = at;
                ok = !l.room.empty();
            } else if (key.rfind("step ", 0) == 0 && Whole(key.substr(5), 1, INT64_MAX / 2, &at)) {
                l.when = ScriptLine::When::Step;
                l.at = at;
            } else if (key.rfind("tick ", 0) == 0 && Whole(key.substr(5), 0, INT64_MAX / 2, &at)) {
                l.when = ScriptLine::When::Tick;
                l.at = at;
            } else if (key.rfind("menu ", 0) == 0 && Whole(key.substr(5), 0, INT64_MAX / 2, &at)) {
                l.when = ScriptLine::When::Menu;
                l.at = at;
            } else if (key.rfind("lobbies ", 0) == 0 && Whole(key.substr(8), 1, 64, &at)) {
                l.when = ScriptLine::When::Lobbies;
                l.at = at;
            } else if (key.rfind("roster ", 0) == 0 && Whole(key.substr(7), 1, 8, &at)) {
                l.when = ScriptLine::When::Roster;
                l.at = at;
            } else {
                ok = false;
            }
        }
        if (ok) ok = ParseAction(Trim(line.substr(colon + 1)), &l);
        if (!ok) {
            if (error) *error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
        lines->push_back(std::move(l));
    }
    return true;
}

void InputFeed::Poll(const Moment& now, const std::function<void(const WindowMessage&)>& post) {
    // The ups wait for a later step than their downs, so the latch sees the button or key held; a
    // step that lets go takes no new line (a press at another point would move the pointer first).
    const bool later = now.nextStep > nextStep_;
    nextStep_ = now.nextStep;
    if (now.menu && menuSince_ < 0) menuSince_ = now.nextStep;
    if (now.loaded && (loadedSince_ < 0 || !loadedLast_)) loadedSince_ = now.nextStep;
    loadedLast_ = now.loaded;
    if (now.room != room_) {
        room_ = now.room;
        roomSince_ = now.nextStep;
    }
    // Captures post no input: each fires when due, whatever the input lines do in this step.
    for (size_t i = 0; i < lines_.size(); ++i)
        if (!done_[i] && lines_[i].act == ScriptLine::Act::Capture &&
            Due(lines_[i], now, {menuSince_, loadedSince_, roomSince_})) {
            done_[i] = true;
            if (capture_) capture_(lines_[i].text);
        }
    if (later && !next_.empty()) {
        std::vector<WindowMessage> ups;
        ups.swap(next_);
        for (const WindowMessage& m : ups) {
            if (m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP)
                post(Mouse(WM_MOUSEMOVE, 0, 0, m.lParam));
            post(m);
        }
        return;
    }
    if (!next_.empty()) return;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (done_[i] || !Due(lines_[i], now, {menuSince_, loadedSince_, roomSince_})) continue;
        ScriptLine l = lines_[i];
        if (l.unitSide) {
            // The camera first, as a player would scroll there; the press once the view shows it.
            if (aimed_[i] < 0) {
                if (!AimAtUnit(l.unitSide, l.unitKind)) done_[i] = true;
                aimed_[i] = now.nextStep;
                continue;
            }
            if (now.nextStep < aimed_[i] + 2) continue;
            if (!LocateUnit(l.unitSide, l.unitKind, &l.x, &l.y)) {
                done_[i] = true;
                continue;
            }
        }
        done_[i] = true;
        const uint32_t down = l.right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
        const uint32_t up = l.right ? WM_RBUTTONUP : WM_LBUTTONUP;
        switch (l.act) {
            case ScriptLine::Act::Press:
                post(Mouse(WM_MOUSEMOVE, l.x, l.y));
                post(Mouse(down, l.x, l.y));
                next_.push_back(Mouse(up, l.x, l.y));
                break;
            case ScriptLine::Act::Hold:
                post(Mouse(WM_MOUSEMOVE, l.x, l.y));
                post(Mouse(down, l.x, l.y));
                break;
            case ScriptLine::Act::Release:
                post(Mouse(WM_MOUSEMOVE, l.x, l.y));
                post(Mouse(up, l.x, l.y));
                break;
            case ScriptLine::Act::Pointer:
                post(Mouse(WM_MOUSEMOVE, l.x, l.y));
                break;
            case ScriptLine::Act::Key:
                post({WM_KEYDOWN, static_cast<uint64_t>(l.key), 1, l.key});
                next_.push_back(
                    {WM_KEYUP, static_cast<uint64_t>(l.key), static_cast<int64_t>(0xC0000001u), l.key});
                break;
            case ScriptLine::Act::Text:
                for (unsigned char c : l.text)
                    post({WM_CHAR, c, 1, 0});
                break;
            case ScriptLine::Act::Close:
                post({WM_CLOSE, 0, 0, 0});
                break;
            case ScriptLine::Act::Capture:
                break;
        }
        // One line a step: a second click due at once would land in the same latch.
        return;
    }
}

bool InputFeed::Captures() const {
    for (const ScriptLine& l : lines_)
        if (l.act == ScriptLine::Act::Capture) return true;
    return false;
}

namespace {

// The side's unit of lowest u_id and the room point a pointer must be at to be over its middle.
CInstance* FirstUnit(int32_t side, int32_t kind, double* roomX, double* roomY) {
    using namespace wq;
    InstanceList* units = Object_Instances(obj::test_u);
    CInstance* best = nullptr;
    double bestId = 0;
    for (InstanceListNode* n = units ? units->head : nullptr; n; n = n->next) {
        CInstance* u = n->instance;
        if (!u || Slot(u, iv::side).Get().Real() != side) continue;
        if (kind != 0 && Slot(u, iv::c_c_id).Get().Real() != kind) continue;
        const double id = Slot(u, iv::u_id).Get().Real();
        if (!best || id < bestId) best = u, bestId = id;
    }
    if (!best) return nullptr;
    // The middle of the footprint on the grid plane, then the room point whose pointer reading
    // lands there (the inverse of grid_iso_x/y_noround), less the height, then view 0's offset.
    const double gx = best->x - 16 * (Slot(best, iv::c_w).Get().Real() - 1);
    const double gy = best->y - 16 * (Slot(best, iv::c_h).Get().Real() - 1);
    const double h =
        Of(obj::ingame_sys, iv::game_height_offset).Get().Real() + Slot(best, iv::flyheight).Get().Real();
    *roomX = 5888 + (gx - gy);
    *roomY = (gx + gy) / 2 - 1970 - h;
    return best;
}

}  // namespace

bool AimAtUnit(int32_t side, int32_t kind) {
    using namespace wq;
    double roomX = 0, roomY = 0;
    InstanceList* cameras = Object_Instances(obj::obj_scroll);
    if (!FirstUnit(side, kind, &roomX, &roomY) || !cameras || !cameras->head) return false;
    CInstance* camera = cameras->head->instance;
    Slot(camera, iv::xview) = roomX - 960;
    Slot(camera, iv::yview) = roomY - 540;
    Slot(camera, iv::x_current) = 0;
    Slot(camera, iv::y_current) = 0;
    return true;
}

bool LocateUnit(int32_t side, int32_t kind, int32_t* x, int32_t* y) {
    using namespace wq;
    double roomX = 0, roomY = 0;
    if (!FirstUnit(side, kind, &roomX, &roomY)) return false;
    CInstance* controller = nullptr;
    if (InstanceList* c = Object_Instances(obj::ingame_sys); c && c->head) controller = c->head->instance;
    if (!controller) return false;
    *x = static_cast<int32_t>(roomX - Slot(controller, bv::view_xview, 0).Get().Real());
    *y = static_cast<int32_t>(roomY - Slot(controller, bv::view_yview, 0).Get().Real());
    return true;
}

Moment CurrentMoment() {
    Moment m;
    m.nextStep = StepCounter + 1;
    InstanceList* ticks = Object_Instances(wq::obj::tick);
    if (ticks && ticks->count > 0 && wq::Of(wq::obj::tick, wq::iv::start).Get().Real() == 1)
        m.tick = static_cast<int64_t>(wq::Global(wq::gv::tickrate2).Get().Real());
    if (InstanceList* menus = Object_Instances(wq::obj::obj_menu); menus && menus->count > 0) {
        m.menu = true;
        const auto rows = [](wq::InstanceVar list) {
            const wq::Value id = wq::Of(wq::obj::obj_menu, list).Get();
            CDS_List* l = id.Is(ValueKind::Real) ? DsList_Get(id.Int()) : nullptr;
            return l ? static_cast<int64_t>(l->Size()) : 0;
        };
        m.lobbies = rows(wq::iv::lobby_name_list);
        m.roster = rows(wq::iv::c_name_list);
    }
    if (const char* name = Room_GetName(CurrentRoomIndex)) m.room = name;
    InstanceList* bars = Object_Instances(wq::obj::load_bar_draw);
    if (bars && bars->count > 0)
        m.loaded = wq::Of(wq::obj::load_bar_draw, wq::iv::loadbar).Get().Real() == kBarFull;
    return m;
}

}  // namespace net::test
