#include "net/Net_TestOptions.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Files/Base/Base_Random.h"
#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/IO/IO_Process.h"
#include "Files/Object/Object_Event.h"
#include "Files/Run/Run_Timing.h"
#include "net/Net_Catalogue.h"
#include "net/Server.h"
#include "resources/Resources.h"

using namespace wq;

namespace net::test {

namespace {

Options g_options;
bool g_handedOver = false;  // the network objects are made
bool g_welcomed = false;    // the server's welcome has named this client's side

constexpr int kSides = 8;
constexpr int64_t kLobbyHoldUs = 60000000;  // the longest a hosting menu waits for its members

// A whole decimal number in [low, high].
bool Number(const std::string& text, long long low, long long high, long long* out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != 0 || v < low || v > high) return false;
    *out = v;
    return true;
}

// A text as it stands; a number as its shortest exact decimal.
std::string Written(const Value& v) {
    if (const char* t = v.Text()) return t;
    if (!v.Is(ValueKind::Real)) return "";
    char number[32];
    snprintf(number, sizeof number, "%.17g", v.Real());
    return number;
}

void Trace(const std::string& line) {
    TraceConsole->Output("%s\n", line.c_str());
}

// 64-bit FNV-1a over the bytes of a double.
void Mix(uint64_t* h, double v) {
    uint8_t bytes[sizeof v];
    memcpy(bytes, &v, sizeof v);
    for (uint8_t b : bytes) {
        *h ^= b;
        *h *= 1099511628211ull;
    }
}

std::string Joined(const double* values) {
    std::string out;
    char text[32];
    for (int side = 1; side <= kSides; ++side) {
        snprintf(text, sizeof text, "%s%.17g", side > 1 ? "," : "", values[side]);
        out += text;
    }
    return out;
}

}  // namespace

Options Parse(const std::vector<std::string>& words, std::string* error) {
    Options o;
    auto fail = [&](const std::string& why) {
        if (error && error->empty()) *error = why;
    };
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        const bool hasArg = i + 1 < words.size();
        const std::string arg = hasArg ? words[i + 1] : std::string();
        long long n = 0;
        if (w == "-digest") {
            o.digest = true;
            continue;
        }
        if (w != "-seed" && w != "-inputscript" && w != "-netrole" && w != "-netport" && w != "-netside" &&
            w != "-netplayers" && w != "-nethost")
            continue;
        if (!hasArg) {
            fail(w + " needs a value");
            continue;
        }
        ++i;
        if (w == "-seed") {
            if (Number(arg, INT32_MIN, INT32_MAX, &n))
                o.seed = static_cast<int32_t>(n);
            else
                fail("-seed takes a whole number, not \"" + arg + "\"");
        } else if (w == "-inputscript") {
            o.inputScript = arg;
        } else if (w == "-netrole") {
            if (arg == "host")
                o.role = Role::Host;
            else if (arg == "join")
                o.role = Role::Join;
            else
                fail("-netrole is host or join, not \"" + arg + "\"");
        } else if (w == "-netport") {
            if (Number(arg, 1, 65535, &n))
                o.port = static_cast<int32_t>(n);
            else
                fail("-netport takes a port from 1 to 65535, not \"" + arg + "\"");
        } else if (w == "-netside") {
            if (Number(arg, 1, kSides, &n))
                o.side = static_cast<int32_t>(n);
            else
                fail("-netside takes a side from 1 to 8, not \"" + arg + "\"");
        } else if (w == "-netplayers") {
            if (Number(arg, 1, kSides, &n))
                o.players = static_cast<int32_t>(n);
            else
                fail("-netplayers takes a count from 1 to 8, not \"" + arg + "\"");
        } else if (w == "-nethost") {
            o.host = arg;
        }
    }
    return o;
}

void Configure(const Options& options) {
    g_options = options;
}

const Options& Current() {
    return g_options;
}

bool HandOver(Scope& s) {
    const Options& o = g_options;
    if (o.role == Role::None) return false;
    if (g_handedOver) {
        // The match room only once the welcome has set iam: its tick report goes out at once.
        if (g_welcomed)
            s.Self(bv::room) = room::offline;
        else
            s.Self(bv::alarm, 3) = 1;
        return true;
    }
    g_handedOver = true;
    if (o.seed) {
        Random_SetStreamSeed(RandomStream::Simulation, *o.seed);
        Random_SetStreamSeed(RandomStream::Cosmetic, *o.seed);
        net::SetMatchSeed(static_cast<uint32_t>(*o.seed));
    }
    if (o.port) net::SetMatchPort(o.port);
    if (!o.host.empty()) Of(obj::obj_console, iv::connec_to_i) = o.host.c_str();
    if (o.role == Role::Host) {
        Of(obj::obj_console, iv::hosting_server) = 1;
        Of(obj::obj_console, iv::exp_players) = o.players ? o.players : 2;
        InstanceCreate(0, 0, obj::temps);
    }
    InstanceCreate(0, 0, obj::client_main);
    s.Self(bv::alarm, 3) = 1;
    return true;
}

void Welcomed(const Value& side) {
    g_welcomed = true;
    if (g_options.side == 0 || side.Real() == g_options.side) return;
    Trace("netside " + std::to_string(g_options.side) + " differs from the welcome's side " +
          std::to_string(side.Int()));
    fprintf(stderr, "isofront: -netside %d, but the server's welcome gave side %d\n", g_options.side,
            side.Int());
    Process_Exit(2);
}

std::string DigestLine(double tick, uint64_t draws, std::vector<UnitRecord> units, const double funds[9]) {
    std::sort(units.begin(), units.end(),
              [](const UnitRecord& a, const UnitRecord& b) { return a.uId < b.uId; });
    double count[kSides + 1] = {}, structures[kSides + 1] = {};
    uint64_t hash = 14695981039346656037ull;
    for (const UnitRecord& u : units) {
        const int side = static_cast<int>(u.side);
        if (side >= 1 && side <= kSides) (u.structure ? structures : count)[side] += 1;
        for (double v : {u.uId, u.side, u.x, u.y, u.hp})
            Mix(&hash, v);
    }
    char head[96];
    snprintf(head, sizeof head, "tick %.17g draws %" PRIu64 " units ", tick, draws);
    char tail[40];
    snprintf(tail, sizeof tail, " hash %016" PRIx64, hash);
    return head + Joined(count) + " structures " + Joined(structures) + " funds " + Joined(funds) + tail;
}

void Barrier(Scope& s) {
    if (!g_options.digest) return;
    std::vector<UnitRecord> units;
    for (With with(s, obj::test_u); with.Next();)
        units.push_back({s.Self(iv::u_id).Real(), s.Self(iv::side).Real(), s.Self(bv::x).Get().Real(),
                         s.Self(bv::y).Get().Real(), s.Self(iv::hp).Real(), Eq(s.Self(iv::str), 1)});
    double funds[kSides + 1] = {};
    for (With with(s, obj::ai); with.Next();) {
        const int side = s.Self(iv::slot).Int();
        if (side >= 1 && side <= kSides) funds[side] = s.Self(iv::funds).Real();
    }
    // Side 1's units by u_id, and each side's structure kinds when they changed.
    std::sort(units.begin(), units.end(),
              [](const UnitRecord& a, const UnitRecord& b) { return a.uId < b.uId; });
    std::vector<std::string> extra;
    std::vector<double> kinds[kSides + 1];
    for (With with(s, obj::test_u); with.Next();) {
        const int side = s.Self(iv::side).Int();
        if (Eq(s.Self(iv::str), 1) && side >= 1 && side <= kSides)
            kinds[side].push_back(s.Self(iv::c_c_id).Real());
    }
    for (const UnitRecord& u : units) {
        if (u.side != 1 || u.structure) continue;
        char line[96];
        snprintf(line, sizeof line, "pos %.17g %.17g %.17g", u.uId, u.x, u.y);
        extra.push_back(line);
    }
    static std::vector<double> last[kSides + 1];
    for (int side = 1; side <= kSides; ++side) {
        std::sort(kinds[side].begin(), kinds[side].end());
        if (kinds[side] == last[side]) continue;
        last[side] = kinds[side];
        std::string line = "kinds " + std::to_string(side);
        for (double k : kinds[side]) {
            char word[32];
            snprintf(word, sizeof word, " %.17g", k);
            line += word;
        }
        extra.push_back(line);
    }
    Trace(DigestLine(Global(gv::tickrate2).Get().Real(), Random_Draws(RandomStream::Simulation),
                     std::move(units), funds));
    for (const std::string& line : extra)
        Trace(line);
}

void TriggerFired(const Value& unitId, const Value& tick) {
    if (!g_options.digest) return;
    char line[96];
    snprintf(line, sizeof line, "trigger %.17g %.17g", unitId.Real(), tick.Real());
    Trace(line);
}

void HudMessage(const Value& text) {
    if (g_options.digest) Trace("hud " + Written(text));
}

void ConsoleLine(const Value& text) {
    if (g_options.digest) Trace("console " + Written(text));
}

void OrderApplied(const Value& unitId, const Value& tick) {
    if (!g_options.digest) return;
    char line[96];
    snprintf(line, sizeof line, "order %.17g %.17g", unitId.Real(), tick.Real());
    Trace(line);
}

void ChatReceived(const Value& side, const Value& text) {
    if (!g_options.digest) return;
    char head[48];
    snprintf(head, sizeof head, "chat %.17g ", side.Real());
    const char* t = text.Text();
    Trace(head + std::string(t ? t : ""));
}

bool HoldLobbyEnd() {
    static int64_t since = -1;  // when this menu's wait began
    if (!HeadlessMode || MaxSteps <= 0 || !Eq(Of(obj::obj_console, iv::hosting_server), 1)) return false;
    InstanceList* servers = Object_Instances(obj::temps);
    if (!servers || servers->count == 0) return false;
    const Value list = Of(obj::temps, iv::socketlist).Get();
    CDS_List* clients = list.Is(ValueKind::Real) ? DsList_Get(list.Int()) : nullptr;
    const double expected = Of(obj::obj_console, iv::exp_players).Get().Real();
    const int64_t now = Timing_Now();
    if (clients && static_cast<double>(clients->Size()) < expected) {
        if (since < 0) since = now;
        if (now - since <= kLobbyHoldUs) return true;
        Trace("lobby hold: " + std::to_string(clients->Size()) + " of the lobby's clients connected after 60 s");
    }
    since = -1;
    return false;
}

void LobbyStarted(size_t players, const Value& side) {
    if (!g_options.digest) return;
    Trace("lobby start side " + std::to_string(side.Int()) + " players " + std::to_string(players));
}

}  // namespace net::test
