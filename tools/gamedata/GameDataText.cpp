#include "GameDataText.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

namespace gamedata {
namespace {

// A statement's failure: the message names what went wrong; the parser adds the line.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<std::string> Tokenize(const std::string& line) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string token;
        bool quoted = false;
        while (i < line.size()) {
            char c = line[i];
            if (quoted) {
                if (c == '\\' && i + 1 < line.size()) {
                    token += line[i + 1];
                    i += 2;
                    continue;
                }
                if (c == '"')
                    quoted = false;
                else
                    token += c;
            } else {
                if (c == ' ' || c == '\t' || c == '\r') break;
                if (c == '"')
                    quoted = true;
                else
                    token += c;
            }
            ++i;
        }
        if (quoted) throw ParseError("unterminated quote");
        tokens.push_back(token);
    }
    return tokens;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

int64_t Integer(const std::string& text) {
    if (text.empty()) throw ParseError("a number is missing");
    errno = 0;
    char* end = nullptr;
    long long v = strtoll(text.c_str(), &end, 0);
    if (*end || errno) {
        unsigned long long u = strtoull(text.c_str(), &end, 0);
        if (*end || errno || text[0] == '-') throw ParseError("\"" + text + "\" is not a number");
        return static_cast<int64_t>(u);
    }
    return v;
}

int32_t Int(const std::string& text) {
    int64_t v = Integer(text);
    if (v < INT32_MIN || v > UINT32_MAX) throw ParseError("\"" + text + "\" is out of range");
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

float Real(const std::string& text) {
    char* end = nullptr;
    float v = strtof(text.c_str(), &end);
    if (text.empty() || *end) throw ParseError("\"" + text + "\" is not a number");
    return v;
}

bool Flag(const std::string& text) {
    if (text == "1" || text == "true") return true;
    if (text == "0" || text == "false") return false;
    throw ParseError("\"" + text + "\" is not 0, 1, true or false");
}

std::vector<int32_t> Ints(const std::string& text, size_t count) {
    std::vector<std::string> parts = Split(text, ',');
    if (parts.size() != count)
        throw ParseError("\"" + text + "\" needs " + std::to_string(count) + " numbers");
    std::vector<int32_t> v;
    for (const std::string& p : parts)
        v.push_back(Int(p));
    return v;
}

std::vector<float> Reals(const std::string& text, size_t count) {
    std::vector<std::string> parts = Split(text, ',');
    if (parts.size() != count)
        throw ParseError("\"" + text + "\" needs " + std::to_string(count) + " numbers");
    std::vector<float> v;
    for (const std::string& p : parts)
        v.push_back(Real(p));
    return v;
}

std::vector<uint8_t> Hex(const std::string& text) {
    if (text.size() % 2) throw ParseError("hex text of odd length");
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        char pair[3] = {text[i], text[i + 1], 0};
        char* end = nullptr;
        long v = strtol(pair, &end, 16);
        if (*end) throw ParseError("\"" + text + "\" is not hex");
        bytes.push_back(static_cast<uint8_t>(v));
    }
    return bytes;
}

// One statement: positional arguments and key=value pairs; every pair must be used.
struct Statement {
    std::string kind;
    std::vector<std::string> args;
    std::map<std::string, std::string> pairs;
    std::map<std::string, bool> used;

    const std::string& Arg(size_t i) const {
        if (i >= args.size()) throw ParseError(kind + " needs " + std::to_string(i + 1) + " arguments");
        return args[i];
    }
    bool Has(const std::string& key) const { return pairs.count(key) != 0; }
    const std::string* Get(const std::string& key) {
        auto it = pairs.find(key);
        if (it == pairs.end()) return nullptr;
        used[key] = true;
        return &it->second;
    }
    template <typename T, typename F>
    void Take(const std::string& key, T* out, F convert) {
        if (const std::string* v = Get(key)) *out = static_cast<T>(convert(*v));
    }
    void Finish() const {
        for (const auto& [key, value] : pairs)
            if (!used.count(key)) throw ParseError(kind + " has no setting \"" + key + "\"");
    }
};

class Parser {
public:
    Parser(const std::string& folder, GameData* game) : folder(folder), g(*game) {}

    void Statement_(Statement& s);
    // The line a fix-up came from, for the error text.
    std::vector<std::pair<int, std::function<void()>>> fixups;
    int line = 0;

private:
    using Names = std::map<std::string, int32_t>;

    int32_t Define(Names& names, const std::string& name, size_t index) {
        if (names.count(name)) throw ParseError("\"" + name + "\" is declared twice");
        names[name] = static_cast<int32_t>(index);
        return static_cast<int32_t>(index);
    }
    static int32_t Lookup(const Names& names, const std::string& ref, const char* what) {
        auto it = names.find(ref);
        if (it != names.end()) return it->second;
        if (!ref.empty() && (isdigit(static_cast<unsigned char>(ref[0])) || ref[0] == '-')) return Int(ref);
        throw ParseError(std::string("no ") + what + " is named \"" + ref + "\"");
    }
    // Sets *slot from a reference once every name is known.
    void Later(const Names* names, const std::string& ref, const char* what,
               std::function<void(int32_t)> set) {
        fixups.emplace_back(line, [names, ref, what, set] { set(Lookup(*names, ref, what)); });
    }
    void CodeList(const std::string& text, std::function<void(std::vector<int32_t>)> set) {
        std::vector<std::string> refs = Split(text, ',');
        const Names* names = &codeNames;
        fixups.emplace_back(line, [names, refs, set] {
            std::vector<int32_t> ids;
            for (const std::string& r : refs)
                ids.push_back(Lookup(*names, r, "code"));
            set(ids);
        });
    }
    size_t RoomIndex(const std::string& ref) {
        return static_cast<size_t>(Checked(Lookup(roomNames, ref, "room"), g.rooms.size(), "room"));
    }
    static int32_t Checked(int32_t index, size_t size, const char* what) {
        if (index < 0 || static_cast<size_t>(index) >= size)
            throw ParseError(std::string("no ") + what + " " + std::to_string(index));
        return index;
    }

    std::string folder;
    GameData& g;
    Names codeNames, scriptNames, objectNames, timelineNames, roomNames, textureNames, pageNames, spriteNames,
        backgroundNames, pathNames, fontNames;
};

int32_t EventType(const std::string& word) {
    static const char* kTypes[] = {"create", "destroy", "alarm", "step",     "collision",  "keyboard",
                                   "mouse",  "other",   "draw",  "keypress", "keyrelease", "reserved"};
    for (int i = 0; i < 12; ++i)
        if (word == kTypes[i]) return i;
    return Int(word);
}

void Parser::Statement_(Statement& s) {
    const std::string& k = s.kind;
    GameData& game = g;
    if (k == "header") {
        Header& h = game.header;
        if (const std::string* v = s.Get("name")) h.fileName = h.projectName = h.displayName = *v;
        if (const std::string* v = s.Get("display")) h.displayName = *v;
        if (const std::string* v = s.Get("config")) h.config = *v;
        if (const std::string* v = s.Get("project")) h.projectName = *v;
        s.Take("format", &h.format, Int);
        s.Take("major", &h.major, Int);
        s.Take("minor", &h.minor, Int);
        s.Take("release", &h.release, Int);
        s.Take("build", &h.build, Int);
        s.Take("width", &h.windowWidth, Int);
        s.Take("height", &h.windowHeight, Int);
        s.Take("info", &h.infoFlags, Int);
        s.Take("game_id", &h.gameId, Int);
        s.Take("last_instance", &h.lastInstanceId, Int);
        s.Take("last_tile", &h.lastTileId, Int);
        s.Take("speed", &h.gameSpeed, Real);
        s.Take("steam_id", &h.steamAppId, Int);
        s.Take("features", &h.featureFlags, Integer);
        s.Take("gen7", &h.generation7, Flag);
        s.Take("bytecode", &game.writeCode, Flag);
    } else if (k == "options") {
        s.Take("flags", &game.options.flags, Integer);
        s.Take("colour", &game.options.windowColour, Int);
        s.Take("depth", &game.options.colourDepth, Int);
        s.Take("resolution", &game.options.resolution, Int);
        s.Take("frequency", &game.options.frequency, Int);
    } else if (k == "constant") {
        game.options.constants.push_back({s.Arg(0), s.Arg(1)});
    } else if (k == "language_keys") {
        game.language.keys = s.args;
    } else if (k == "language") {
        Language l{s.Arg(0), s.Arg(1), {s.args.begin() + 2, s.args.end()}};
        if (l.entries.size() != game.language.keys.size())
            throw ParseError("a language needs one entry per key");
        game.language.languages.push_back(l);
    } else if (k == "code") {
        Define(codeNames, s.Arg(0), game.code.size());
        CodeEntry c;
        c.name = s.Arg(0);
        s.Take("locals", &c.locals, Int);
        s.Take("args", &c.arguments, Int);
        if (const std::string* v = s.Get("hex")) c.bytecode = Hex(*v);
        game.code.push_back(c);
    } else if (k == "variables") {
        s.Take("globals", &game.globalVariables, Int);
        s.Take("instances", &game.instanceVariables, Int);
        s.Take("locals", &game.localVariables, Int);
    } else if (k == "variable") {
        Variable v;
        v.name = s.Arg(0);
        s.Take("type", &v.instanceType, Int);
        s.Take("id", &v.id, Int);
        game.variables.push_back(v);
    } else if (k == "function") {
        game.functions.push_back({s.Arg(0), {}});
    } else if (k == "locals") {
        game.localNames.push_back({s.Arg(0), {s.args.begin() + 1, s.args.end()}});
    } else if (k == "global_init") {
        size_t at = game.globalInit.size();
        game.globalInit.push_back(-1);
        Later(&codeNames, s.Arg(0), "code", [&game, at](int32_t id) { game.globalInit[at] = id; });
    } else if (k == "script") {
        size_t at = game.scripts.size();
        Define(scriptNames, s.Arg(0), at);
        game.scripts.push_back({true, s.Arg(0), -1});
        if (const std::string* v = s.Get("code"))
            Later(&codeNames, *v, "code", [&game, at](int32_t id) { game.scripts[at].code = id; });
    } else if (k == "object") {
        size_t at = game.objects.size();
        Define(objectNames, s.Arg(0), at);
        game.objects.emplace_back();
        Object& o = game.objects.back();
        o.name = s.Arg(0);
        if (const std::string* v = s.Get("sprite"))
            Later(&spriteNames, *v, "sprite", [&game, at](int32_t id) { game.objects[at].sprite = id; });
        if (const std::string* v = s.Get("mask"))
            Later(&spriteNames, *v, "sprite", [&game, at](int32_t id) { game.objects[at].mask = id; });
        if (const std::string* v = s.Get("parent"))
            Later(&objectNames, *v, "object", [&game, at](int32_t id) { game.objects[at].parent = id; });
        s.Take("visible", &o.visible, Flag);
        s.Take("solid", &o.solid, Flag);
        s.Take("depth", &o.depth, Int);
        s.Take("persistent", &o.persistent, Flag);
        s.Take("physics", &o.usesPhysics, Flag);
        s.Take("sensor", &o.sensor, Flag);
        s.Take("shape", &o.shape, Int);
        s.Take("density", &o.density, Real);
        s.Take("restitution", &o.restitution, Real);
        s.Take("group", &o.group, Int);
        s.Take("linear_damping", &o.linearDamping, Real);
        s.Take("angular_damping", &o.angularDamping, Real);
        s.Take("friction", &o.friction, Real);
        s.Take("awake", &o.awake, Flag);
        s.Take("kinematic", &o.kinematic, Flag);
        if (const std::string* v = s.Get("points"))
            for (const std::string& p : Split(*v, ';')) {
                std::vector<float> xy = Reals(p, 2);
                o.points.push_back({xy[0], xy[1]});
            }
    } else if (k == "event") {
        size_t object = static_cast<size_t>(
            Checked(Lookup(objectNames, s.Arg(0), "object"), game.objects.size(), "object"));
        Event e;
        e.type = EventType(s.Arg(1));
        size_t at = game.objects[object].events.size();
        if (e.type == 4)
            Later(&objectNames, s.Arg(2), "object",
                  [&game, object, at](int32_t id) { game.objects[object].events[at].number = id; });
        else
            e.number = Int(s.Arg(2));
        game.objects[object].events.push_back(e);
        if (const std::string* v = s.Get("code"))
            CodeList(*v, [&game, object, at](std::vector<int32_t> ids) {
                game.objects[object].events[at].actions = ids;
            });
    } else if (k == "timeline") {
        Define(timelineNames, s.Arg(0), game.timelines.size());
        game.timelines.push_back({true, s.Arg(0), {}});
    } else if (k == "moment") {
        size_t t = static_cast<size_t>(
            Checked(Lookup(timelineNames, s.Arg(0), "timeline"), game.timelines.size(), "timeline"));
        Moment m;
        m.time = Int(s.Arg(1));
        const std::string* v = s.Get("code");
        m.empty = v == nullptr;
        size_t at = game.timelines[t].moments.size();
        game.timelines[t].moments.push_back(m);
        if (v)
            CodeList(*v, [&game, t, at](std::vector<int32_t> ids) {
                game.timelines[t].moments[at].actions = ids;
            });
    } else if (k == "room") {
        size_t at = game.rooms.size();
        Define(roomNames, s.Arg(0), at);
        game.rooms.emplace_back();
        Room& r = game.rooms.back();
        r.name = s.Arg(0);
        if (const std::string* v = s.Get("caption")) r.caption = *v;
        s.Take("width", &r.width, Int);
        s.Take("height", &r.height, Int);
        s.Take("speed", &r.speed, Int);
        s.Take("persistent", &r.persistent, Flag);
        s.Take("colour", &r.colour, Int);
        s.Take("show_colour", &r.showColour, Flag);
        s.Take("views", &r.enableViews, Flag);
        s.Take("clear_view_background", &r.clearViewBackground, Flag);
        s.Take("keep_display", &r.keepDisplay, Flag);
        s.Take("physics", &r.physics, Flag);
        s.Take("scale", &r.pixelToMetre, Real);
        if (const std::string* v = s.Get("gravity")) {
            std::vector<float> xy = Reals(*v, 2);
            r.gravityX = xy[0];
            r.gravityY = xy[1];
        }
        if (const std::string* v = s.Get("code"))
            Later(&codeNames, *v, "code", [&game, at](int32_t id) { game.rooms[at].creationCode = id; });
    } else if (k == "room_background") {
        size_t room = RoomIndex(s.Arg(0));
        size_t at = game.rooms[room].backgrounds.size();
        game.rooms[room].backgrounds.emplace_back();
        RoomBackground& b = game.rooms[room].backgrounds.back();
        if (const std::string* v = s.Get("index"))
            Later(&backgroundNames, *v, "background",
                  [&game, room, at](int32_t id) { game.rooms[room].backgrounds[at].index = id; });
        s.Take("visible", &b.visible, Flag);
        s.Take("foreground", &b.foreground, Flag);
        s.Take("x", &b.x, Int);
        s.Take("y", &b.y, Int);
        s.Take("htiled", &b.htiled, Flag);
        s.Take("vtiled", &b.vtiled, Flag);
        s.Take("hspeed", &b.hspeed, Int);
        s.Take("vspeed", &b.vspeed, Int);
        s.Take("stretch", &b.stretch, Flag);
    } else if (k == "view") {
        size_t room = RoomIndex(s.Arg(0));
        size_t at = game.rooms[room].views.size();
        game.rooms[room].views.emplace_back();
        RoomView& v = game.rooms[room].views.back();
        s.Take("enabled", &v.enabled, Flag);
        if (const std::string* t = s.Get("view")) {
            std::vector<int32_t> r = Ints(*t, 4);
            v.xview = r[0], v.yview = r[1], v.wview = r[2], v.hview = r[3];
        }
        if (const std::string* t = s.Get("port")) {
            std::vector<int32_t> r = Ints(*t, 4);
            v.xport = r[0], v.yport = r[1], v.wport = r[2], v.hport = r[3];
        }
        if (const std::string* t = s.Get("border")) {
            std::vector<int32_t> r = Ints(*t, 2);
            v.hborder = r[0], v.vborder = r[1];
        }
        if (const std::string* t = s.Get("speed")) {
            std::vector<int32_t> r = Ints(*t, 2);
            v.hspeed = r[0], v.vspeed = r[1];
        }
        if (const std::string* t = s.Get("object"))
            Later(&objectNames, *t, "object",
                  [&game, room, at](int32_t id) { game.rooms[room].views[at].object = id; });
    } else if (k == "instance") {
        size_t room = RoomIndex(s.Arg(0));
        size_t at = game.rooms[room].instances.size();
        game.rooms[room].instances.emplace_back();
        RoomInstance& d = game.rooms[room].instances.back();
        Later(&objectNames, s.Arg(1), "object",
              [&game, room, at](int32_t id) { game.rooms[room].instances[at].object = id; });
        s.Take("x", &d.x, Int);
        s.Take("y", &d.y, Int);
        s.Take("id", &d.id, Int);
        s.Take("colour", &d.colour, Int);
        s.Take("rotation", &d.rotation, Real);
        if (const std::string* v = s.Get("scale")) {
            std::vector<float> xy = Reals(*v, 2);
            d.xscale = xy[0], d.yscale = xy[1];
        }
        if (const std::string* v = s.Get("code"))
            Later(&codeNames, *v, "code",
                  [&game, room, at](int32_t id) { game.rooms[room].instances[at].creationCode = id; });
    } else if (k == "tile") {
        size_t room = RoomIndex(s.Arg(0));
        size_t at = game.rooms[room].tiles.size();
        game.rooms[room].tiles.emplace_back();
        RoomTile& t = game.rooms[room].tiles.back();
        if (const std::string* v = s.Get("background"))
            Later(&backgroundNames, *v, "background",
                  [&game, room, at](int32_t id) { game.rooms[room].tiles[at].background = id; });
        s.Take("x", &t.x, Int);
        s.Take("y", &t.y, Int);
        s.Take("depth", &t.depth, Int);
        s.Take("id", &t.id, Int);
        s.Take("colour", &t.colour, Int);
        if (const std::string* v = s.Get("source")) {
            std::vector<int32_t> r = Ints(*v, 4);
            t.left = r[0], t.top = r[1], t.width = r[2], t.height = r[3];
        }
        if (const std::string* v = s.Get("scale")) {
            std::vector<float> xy = Reals(*v, 2);
            t.xscale = xy[0], t.yscale = xy[1];
        }
    } else if (k == "order") {
        for (const std::string& ref : s.args) {
            size_t at = game.header.roomOrder.size();
            game.header.roomOrder.push_back(-1);
            Later(&roomNames, ref, "room", [&game, at](int32_t id) { game.header.roomOrder[at] = id; });
        }
    } else if (k == "texture") {
        Define(textureNames, s.Arg(0), game.textures.size());
        Texture t;
        s.Take("flags", &t.flags, Int);
        if (const std::string* v = s.Get("file")) {
            std::string path = (!v->empty() && (*v)[0] == '/') || folder.empty() ? *v : folder + "/" + *v;
            FILE* f = fopen(path.c_str(), "rb");
            if (!f) throw ParseError("cannot read " + path);
            uint8_t buffer[65536];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
                t.png.insert(t.png.end(), buffer, buffer + n);
            fclose(f);
        }
        game.textures.push_back(t);
    } else if (k == "page") {
        size_t at = game.texturePages.size();
        Define(pageNames, s.Arg(0), at);
        game.texturePages.emplace_back();
        TexturePage& p = game.texturePages.back();
        auto i16 = [](const std::string& v) { return static_cast<int16_t>(Int(v)); };
        s.Take("x", &p.x, i16);
        s.Take("y", &p.y, i16);
        if (const std::string* v = s.Get("size")) {
            std::vector<int32_t> r = Ints(*v, 2);
            p.width = static_cast<int16_t>(r[0]), p.height = static_cast<int16_t>(r[1]);
            p.cropWidth = p.frameWidth = p.width;
            p.cropHeight = p.frameHeight = p.height;
        }
        if (const std::string* v = s.Get("crop")) {
            std::vector<int32_t> r = Ints(*v, 4);
            p.cropX = static_cast<int16_t>(r[0]), p.cropY = static_cast<int16_t>(r[1]);
            p.cropWidth = static_cast<int16_t>(r[2]), p.cropHeight = static_cast<int16_t>(r[3]);
        }
        if (const std::string* v = s.Get("frame")) {
            std::vector<int32_t> r = Ints(*v, 2);
            p.frameWidth = static_cast<int16_t>(r[0]), p.frameHeight = static_cast<int16_t>(r[1]);
        }
        if (const std::string* v = s.Get("texture"))
            Later(&textureNames, *v, "texture",
                  [&game, at](int32_t id) { game.texturePages[at].texture = static_cast<int16_t>(id); });
    } else if (k == "sprite") {
        size_t at = game.sprites.size();
        Define(spriteNames, s.Arg(0), at);
        game.sprites.emplace_back();
        Sprite& sp = game.sprites.back();
        sp.name = s.Arg(0);
        if (const std::string* v = s.Get("size")) {
            std::vector<int32_t> r = Ints(*v, 2);
            sp.width = r[0], sp.height = r[1];
            sp.bboxRight = r[0] - 1, sp.bboxBottom = r[1] - 1;
        }
        if (const std::string* v = s.Get("origin")) {
            std::vector<int32_t> r = Ints(*v, 2);
            sp.xorigin = r[0], sp.yorigin = r[1];
        }
        if (const std::string* v = s.Get("bbox")) {
            std::vector<int32_t> r = Ints(*v, 4);
            sp.bboxLeft = r[0], sp.bboxRight = r[1], sp.bboxBottom = r[2], sp.bboxTop = r[3];
        }
        s.Take("mode", &sp.bboxMode, Int);
        s.Take("precise", &sp.precise, Flag);
        s.Take("transparent", &sp.transparent, Flag);
        s.Take("smooth", &sp.smooth, Flag);
        s.Take("preload", &sp.preload, Flag);
        if (const std::string* v = s.Get("frames")) {
            std::vector<std::string> refs = Split(*v, ',');
            sp.frames.assign(refs.size(), -1);
            for (size_t f = 0; f < refs.size(); ++f)
                Later(&pageNames, refs[f], "texture page",
                      [&game, at, f](int32_t id) { game.sprites[at].frames[f] = id; });
        }
        if (const std::string* v = s.Get("mask"))
            for (const std::string& m : Split(*v, ';'))
                sp.masks.push_back(Hex(m));
    } else if (k == "background") {
        size_t at = game.backgrounds.size();
        Define(backgroundNames, s.Arg(0), at);
        game.backgrounds.emplace_back();
        Background& b = game.backgrounds.back();
        b.name = s.Arg(0);
        s.Take("transparent", &b.transparent, Flag);
        s.Take("smooth", &b.smooth, Flag);
        s.Take("preload", &b.preload, Flag);
        if (const std::string* v = s.Get("page"))
            Later(&pageNames, *v, "texture page",
                  [&game, at](int32_t id) { game.backgrounds[at].page = id; });
    } else if (k == "path") {
        Define(pathNames, s.Arg(0), game.paths.size());
        game.paths.emplace_back();
        Path& p = game.paths.back();
        p.name = s.Arg(0);
        s.Take("kind", &p.kind, Int);
        s.Take("closed", &p.closed, Flag);
        s.Take("precision", &p.precision, Int);
        if (const std::string* v = s.Get("points"))
            for (const std::string& pt : Split(*v, ';')) {
                std::vector<float> r = Reals(pt, 3);
                p.points.push_back({r[0], r[1], r[2]});
            }
    } else if (k == "font") {
        size_t at = game.fonts.size();
        Define(fontNames, s.Arg(0), at);
        game.fonts.emplace_back();
        Font& f = game.fonts.back();
        f.name = s.Arg(0);
        f.displayName = s.Arg(0);
        if (const std::string* v = s.Get("display")) f.displayName = *v;
        s.Take("size", &f.size, Int);
        s.Take("bold", &f.bold, Flag);
        s.Take("italic", &f.italic, Flag);
        s.Take("first", &f.first, Int);
        s.Take("last", &f.last, Int);
        s.Take("charset", &f.charset, Int);
        s.Take("antialias", &f.antialias, Int);
        if (const std::string* v = s.Get("scale")) {
            std::vector<float> xy = Reals(*v, 2);
            f.xscale = xy[0], f.yscale = xy[1];
        }
        if (const std::string* v = s.Get("page"))
            Later(&pageNames, *v, "texture page", [&game, at](int32_t id) { game.fonts[at].page = id; });
    } else if (k == "glyph") {
        size_t font =
            static_cast<size_t>(Checked(Lookup(fontNames, s.Arg(0), "font"), game.fonts.size(), "font"));
        Glyph gl;
        gl.character = static_cast<uint16_t>(Int(s.Arg(1)));
        auto i16 = [](const std::string& v) { return static_cast<int16_t>(Int(v)); };
        s.Take("x", &gl.x, i16);
        s.Take("y", &gl.y, i16);
        s.Take("shift", &gl.shift, i16);
        s.Take("offset", &gl.offset, i16);
        if (const std::string* v = s.Get("size")) {
            std::vector<int32_t> r = Ints(*v, 2);
            gl.width = static_cast<int16_t>(r[0]), gl.height = static_cast<int16_t>(r[1]);
        }
        game.fonts[font].glyphs.push_back(gl);
    } else {
        throw ParseError("unknown statement \"" + k + "\"");
    }
    s.Finish();
}

}  // namespace

bool ParseDescription(const std::string& text, const std::string& folder, GameData* game,
                      std::string* error) {
    Parser parser(folder, game);
    std::istringstream lines(text);
    std::string line;
    try {
        while (std::getline(lines, line)) {
            ++parser.line;
            std::vector<std::string> tokens = Tokenize(line);
            if (tokens.empty()) continue;
            Statement s;
            s.kind = tokens[0];
            for (size_t i = 1; i < tokens.size(); ++i) {
                size_t eq = tokens[i].find('=');
                if (eq != std::string::npos && eq > 0)
                    s.pairs[tokens[i].substr(0, eq)] = tokens[i].substr(eq + 1);
                else
                    s.args.push_back(tokens[i]);
            }
            parser.Statement_(s);
        }
        for (auto& [at, fix] : parser.fixups) {
            parser.line = at;
            fix();
        }
    } catch (const ParseError& e) {
        if (error) *error = "line " + std::to_string(parser.line) + ": " + e.what();
        return false;
    }
    return true;
}

}  // namespace gamedata
