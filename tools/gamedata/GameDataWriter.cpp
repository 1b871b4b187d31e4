#include "GameDataWriter.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

#include "Files/GameData/GameData_Layout.h"

namespace gamedata {

GameData::GameData() {
    for (int i = 0; i < 256; ++i)
        fontCodes[i] = static_cast<uint16_t>(i < 128 ? i : '?');
}

namespace {

class Builder {
public:
    std::vector<uint8_t> out;

    uint32_t Pos() const { return static_cast<uint32_t>(out.size()); }
    void U8(uint8_t v) { out.push_back(v); }
    void U16(uint16_t v) { Raw(&v, 2); }
    void I16(int16_t v) { Raw(&v, 2); }
    void U32(uint32_t v) { Raw(&v, 4); }
    void I32(int32_t v) { Raw(&v, 4); }
    void F32(float v) { Raw(&v, 4); }
    void U64(uint64_t v) { Raw(&v, 8); }
    void Bool(bool v) { U32(v ? 1 : 0); }
    void Raw(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void Zeros(size_t n) { out.insert(out.end(), n, 0); }
    void Align() {
        while (out.size() % 4)
            out.push_back(0);
    }
    uint32_t Reserve() {
        uint32_t at = Pos();
        U32(0);
        return at;
    }
    void Patch(uint32_t at, uint32_t v) { memcpy(&out[at], &v, 4); }
    void PatchHere(uint32_t at) { Patch(at, Pos()); }

    // A text reference: the word is patched once the string chunk is laid out. An empty text is
    // written as none unless `always`.
    void Text(const std::string& s, bool always = false) {
        if (s.empty() && !always) {
            U32(0);
            return;
        }
        strings.insert(s);
        textRefs.emplace_back(Reserve(), s);
    }
    void TextAt(uint32_t at, const std::string& s) {
        strings.insert(s);
        textRefs.emplace_back(at, s);
    }
    // A texture-page reference (index), patched once the page chunk is laid out; -1 is none.
    void Page(int32_t index) {
        if (index < 0) {
            U32(0);
            return;
        }
        pageRefs.emplace_back(Reserve(), index);
    }

    uint32_t BeginChunk(const char* tag) {
        Raw(tag, 4);
        return Reserve();
    }
    void EndChunk(uint32_t lengthAt) { Patch(lengthAt, Pos() - lengthAt - 4); }

    // A resource list: count, then reserved offsets; returns the position of the first offset.
    uint32_t List(size_t count) {
        U32(static_cast<uint32_t>(count));
        uint32_t first = Pos();
        Zeros(4 * count);
        return first;
    }

    std::set<std::string> strings;
    std::vector<std::pair<uint32_t, std::string>> textRefs;
    std::vector<std::pair<uint32_t, int32_t>> pageRefs;
    std::map<std::string, uint32_t> stringOffsets;
    std::vector<uint32_t> pageOffsets;
};

struct Writer {
    const GameData& g;
    Builder b;
    std::string error;
    int32_t lastInstanceId = 0;
    int32_t lastTileId = 0;
    std::vector<int32_t> instanceIds;  // per room, per instance, in order
    std::vector<int32_t> tileIds;
    std::vector<uint32_t> codeStart;  // absolute offset of each code entry's bytecode
    std::vector<std::pair<uint32_t, std::string>> codeStrings;  // operand word := index of the text

    explicit Writer(const GameData& game) : g(game) {}

    bool Fail(const std::string& text) {
        if (error.empty()) error = text;
        return false;
    }

    const RawChunk* Raw(const char* tag) const {
        for (const RawChunk& c : g.extensions)
            if (c.tag == tag) return &c;
        return nullptr;
    }

    void ActionList(const std::vector<int32_t>& actions) {
        b.U32(static_cast<uint32_t>(actions.size()));
        for (int32_t code : actions) {
            b.I32(GAMEDATA_ACTION_CODE);
            b.I32(code);
        }
    }

    bool AssignIds() {
        lastInstanceId = g.header.lastInstanceId;
        lastTileId = g.header.lastTileId;
        int32_t next = lastInstanceId, nextTile = lastTileId;
        std::set<int32_t> used, usedTiles;
        for (const Room& r : g.rooms)
            for (const RoomInstance& i : r.instances) {
                if (i.id != 0 && !used.insert(i.id).second)
                    return Fail("instance id " + std::to_string(i.id) + " used twice");
                if (i.id > next) next = i.id;
            }
        for (const Room& r : g.rooms)
            for (const RoomTile& t : r.tiles) {
                if (t.id != 0 && !usedTiles.insert(t.id).second)
                    return Fail("tile id " + std::to_string(t.id) + " used twice");
                if (t.id > nextTile) nextTile = t.id;
            }
        for (const Room& r : g.rooms) {
            for (const RoomInstance& i : r.instances)
                instanceIds.push_back(i.id != 0 ? i.id : ++next);
            for (const RoomTile& t : r.tiles)
                tileIds.push_back(t.id != 0 ? t.id : ++nextTile);
        }
        lastInstanceId = next;
        lastTileId = nextTile;
        return true;
    }

    bool Header() {
        const gamedata::Header& h = g.header;
        if (h.format < 8 || h.format > GAMEDATA_FORMAT)
            return Fail("format " + std::to_string(h.format) + " cannot be written (8 to 15)");
        uint32_t len = b.BeginChunk(h.generation7 ? "GEN7" : "GEN8");
        uint32_t base = b.Pos();
        b.U8(h.debug);
        b.U8(static_cast<uint8_t>(h.format));
        b.U16(0);
        b.Text(h.fileName);
        b.Text(h.config);
        b.I32(lastInstanceId);
        b.I32(lastTileId);
        b.I32(h.gameId);
        b.Raw(h.guid, 16);
        b.Text(h.projectName);
        b.I32(h.major);
        b.I32(h.minor);
        b.I32(h.release);
        b.I32(h.build);
        b.I32(h.windowWidth);
        b.I32(h.windowHeight);
        b.U32(h.infoFlags);
        b.Zeros(28);
        uint32_t orderAt = h.format < 10    ? 100
                           : h.format == 10 ? 104
                           : h.format == 11 ? 112
                           : h.format == 12 ? 120
                           : h.format == 13 ? 124
                                            : 128;
        // Fields that stand before the room order in this format.
        if (orderAt > 100) b.Text(h.displayName);
        if (orderAt > 104) b.U64(0);
        if (orderAt > 112) b.U64(h.featureFlags);
        if (orderAt > 120) b.I32(h.steamAppId);
        if (orderAt > 124) b.I32(0);
        if (b.Pos() - base != orderAt) return Fail("header layout");
        std::vector<int32_t> order = h.roomOrder;
        if (order.empty())
            for (size_t i = 0; i < g.rooms.size(); ++i)
                if (g.rooms[i].present) order.push_back(static_cast<int32_t>(i));
        b.U32(static_cast<uint32_t>(order.size()));
        for (int32_t room : order)
            b.I32(room);
        if (h.format >= 14 && h.major >= 2) {
            b.Zeros(40);
            b.F32(h.gameSpeed);
        }
        b.EndChunk(len);
        return true;
    }

    void OptionsChunk() {
        const gamedata::Options& o = g.options;
        uint32_t len = b.BeginChunk("OPTN");
        b.I32(OPTN_MARKER);
        b.I32(OPTN_LAYOUT_VERSION);
        b.U64(o.flags);
        b.I32(0);
        b.U32(o.windowColour);
        b.I32(o.colourDepth);
        b.I32(o.resolution);
        b.I32(o.frequency);
        b.I32(0);
        b.I32(0);
        b.Zeros(8);
        b.U32(0);
        b.I32(0);
        b.U32(static_cast<uint32_t>(o.constants.size()));
        for (const Constant& c : o.constants) {
            b.Text(c.name, true);
            b.Text(c.value, true);
        }
        b.EndChunk(len);
    }

    void LanguageChunk() {
        const LanguageTable& l = g.language;
        uint32_t len = b.BeginChunk("LANG");
        b.I32(1);
        b.I32(static_cast<int32_t>(l.languages.size()));
        b.I32(static_cast<int32_t>(l.keys.size()));
        for (const std::string& k : l.keys)
            b.Text(k, true);
        for (const Language& lang : l.languages) {
            b.Text(lang.first, true);
            b.Text(lang.second, true);
            for (size_t i = 0; i < l.keys.size(); ++i)
                b.Text(i < lang.entries.size() ? lang.entries[i] : "", true);
        }
        b.EndChunk(len);
    }

    void RawChunkAt(const char* tag) {
        const RawChunk* c = Raw(tag);
        if (!c) return;
        uint32_t len = b.BeginChunk(tag);
        uint32_t start = b.Pos();
        b.Raw(c->bytes.data(), c->bytes.size());
        for (uint32_t at : c->chunkOffsets) {
            uint32_t v;
            memcpy(&v, &b.out[start + at], 4);
            b.Patch(start + at, start + v);
        }
        for (const auto& [at, text] : c->strings)
            b.TextAt(start + at, text);
        b.Align();
        b.EndChunk(len);
    }

    void Sounds() {
        if (g.sounds.empty()) return RawChunkAt("SOND");
        ResourceChunk("SOND", g.sounds, [&](const Sound& s) {
            b.Text(s.name, true);
            b.I32(s.kind);
            b.Text(s.extension);
            b.Text(s.fileName);
            b.I32(s.effects);
            b.F32(s.volume);
            b.F32(s.pan);
            b.I32(s.groupOrPreload);
            b.I32(s.audio);
        });
    }

    void AudioGroups() {
        if (g.audioGroups.empty()) return RawChunkAt("AGRP");
        uint32_t len = b.BeginChunk("AGRP");
        uint32_t offsets = b.List(g.audioGroups.size());
        for (size_t i = 0; i < g.audioGroups.size(); ++i) {
            b.Patch(offsets + 4 * static_cast<uint32_t>(i), b.Pos());
            b.Text(g.audioGroups[i], true);
        }
        b.EndChunk(len);
    }

    void Audio() {
        if (g.audio.empty()) return RawChunkAt("AUDO");
        uint32_t len = b.BeginChunk("AUDO");
        uint32_t offsets = b.List(g.audio.size());
        for (size_t i = 0; i < g.audio.size(); ++i) {
            if (g.audio[i].empty()) continue;
            b.Align();
            b.Patch(offsets + 4 * static_cast<uint32_t>(i), b.Pos());
            b.U32(static_cast<uint32_t>(g.audio[i].size()));
            b.Raw(g.audio[i].data(), g.audio[i].size());
        }
        b.Align();
        b.EndChunk(len);
    }

    template <typename T, typename F>
    void ResourceChunk(const char* tag, const std::vector<T>& items, F&& record) {
        uint32_t len = b.BeginChunk(tag);
        uint32_t offsets = b.List(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i].present) continue;
            b.Align();
            b.Patch(offsets + 4 * static_cast<uint32_t>(i), b.Pos());
            record(items[i]);
        }
        b.Align();
        b.EndChunk(len);
    }

    bool Sprites() {
        bool ok = true;
        ResourceChunk("SPRT", g.sprites, [&](const Sprite& s) {
            b.Text(s.name, true);
            b.I32(s.width);
            b.I32(s.height);
            b.I32(s.bboxLeft);
            b.I32(s.bboxRight);
            b.I32(s.bboxBottom);
            b.I32(s.bboxTop);
            b.Bool(s.transparent);
            b.Bool(s.smooth);
            b.Bool(s.preload);
            b.I32(s.bboxMode);
            b.Bool(s.precise);
            b.I32(s.xorigin);
            b.I32(s.yorigin);
            b.U32(static_cast<uint32_t>(s.frames.size()));
            if (s.frames.empty() && g.header.major >= 2) b.U32(0);  // read again as the frame count
            for (int32_t page : s.frames) {
                if (page >= static_cast<int32_t>(g.texturePages.size()))
                    ok = Fail("sprite " + s.name + " names a missing texture page");
                b.Page(page);
            }
            b.U32(static_cast<uint32_t>(s.masks.size()));
            size_t maskBytes = static_cast<size_t>(s.height) * ((static_cast<size_t>(s.width) + 7) / 8);
            for (const std::vector<uint8_t>& m : s.masks) {
                if (m.size() != maskBytes) ok = Fail("sprite " + s.name + " has a mask of the wrong size");
                b.Raw(m.data(), m.size());
            }
        });
        return ok;
    }

    bool Backgrounds() {
        bool ok = true;
        ResourceChunk("BGND", g.backgrounds, [&](const Background& bg) {
            b.Text(bg.name, true);
            b.Bool(bg.transparent);
            b.Bool(bg.smooth);
            b.Bool(bg.preload);
            if (bg.page >= static_cast<int32_t>(g.texturePages.size()))
                ok = Fail("background " + bg.name + " names a missing texture page");
            b.Page(bg.page);
            if (g.header.major < 2) return;
            b.I32(bg.tileVersion);
            b.I32(bg.tileWidth);
            b.I32(bg.tileHeight);
            b.I32(bg.tileBorderX);
            b.I32(bg.tileBorderY);
            b.I32(bg.tileColumns);
            b.I32(bg.framesPerTile);
            b.I32(bg.tileCount);
            b.I32(0);
            b.Raw(&bg.frameTime, 8);
            if (bg.tileVersion > 1) {
                size_t n = static_cast<size_t>(bg.tileCount) * static_cast<size_t>(bg.framesPerTile);
                if (bg.tileIds.size() != n)
                    ok = Fail("background " + bg.name + " needs " + std::to_string(n) + " tile ids");
                for (uint32_t id : bg.tileIds)
                    b.U32(id);
            }
        });
        return ok;
    }

    void Paths() {
        ResourceChunk("PATH", g.paths, [&](const Path& p) {
            b.Text(p.name, true);
            b.U32(p.kind);
            b.Bool(p.closed);
            b.I32(p.precision);
            b.U32(static_cast<uint32_t>(p.points.size()));
            for (const PathPoint& pt : p.points) {
                b.F32(pt.x);
                b.F32(pt.y);
                b.F32(pt.speed);
            }
        });
    }

    void Shaders() {
        ResourceChunk("SHDR", g.shaders, [&](const Shader& sh) {
            b.Text(sh.name, true);
            b.U32(sh.type & 0x7FFFFFFFu);
            for (const std::string* text : {&sh.glslesVertex, &sh.glslesFragment, &sh.glslVertex, &sh.glslFragment,
                                            &sh.hlslVertex, &sh.hlslPixel})
                b.Text(*text);
            b.U32(0);
            b.U32(0);
            b.U32(static_cast<uint32_t>(sh.attributes.size()));
            for (const std::string& a : sh.attributes)
                b.Text(a, true);
        });
    }

    void Scripts() {
        ResourceChunk("SCPT", g.scripts, [&](const Script& s) {
            b.Text(s.name, true);
            b.I32(s.code);
        });
        uint32_t len = b.BeginChunk("GLOB");
        b.U32(static_cast<uint32_t>(g.globalInit.size()));
        for (int32_t code : g.globalInit)
            b.I32(code);
        b.EndChunk(len);
    }

    bool Fonts() {
        bool ok = true;
        uint32_t len = b.BeginChunk("FONT");
        uint32_t offsets = b.List(g.fonts.size());
        for (size_t i = 0; i < g.fonts.size(); ++i) {
            const Font& f = g.fonts[i];
            if (!f.present) continue;
            b.Align();
            b.Patch(offsets + 4 * static_cast<uint32_t>(i), b.Pos());
            b.Text(f.name, true);
            b.Text(f.displayName, true);
            b.I32(f.size);
            b.Bool(f.bold);
            b.Bool(f.italic);
            b.U32(f.first | (static_cast<uint32_t>(f.charset) << 16) |
                  (static_cast<uint32_t>(f.antialias) << 24));
            b.I32(f.last);
            if (f.page >= static_cast<int32_t>(g.texturePages.size()))
                ok = Fail("font " + f.name + " names a missing texture page");
            b.Page(f.page);
            b.F32(f.xscale);
            b.F32(f.yscale);
            uint32_t glyphs = b.List(f.glyphs.size());
            for (size_t k = 0; k < f.glyphs.size(); ++k) {
                const Glyph& gl = f.glyphs[k];
                if (k > 0 && gl.character <= f.glyphs[k - 1].character)
                    ok = Fail("font " + f.name + ": glyphs must ascend");
                b.Align();
                b.Patch(glyphs + 4 * static_cast<uint32_t>(k), b.Pos());
                b.U16(gl.character);
                b.I16(gl.x);
                b.I16(gl.y);
                b.I16(gl.width);
                b.I16(gl.height);
                b.I16(gl.shift);
                b.I16(gl.offset);
                b.I16(static_cast<int16_t>(gl.kerning.size()));
                for (const KerningPair& k2 : gl.kerning) {
                    b.I16(k2.other);
                    b.I16(k2.amount);
                }
            }
        }
        b.Align();
        for (uint16_t code : g.fontCodes)
            b.U16(code);
        b.EndChunk(len);
        return ok;
    }

    void TimeLines() {
        ResourceChunk("TMLN", g.timelines, [&](const TimeLine& t) {
            b.Text(t.name, true);
            b.U32(static_cast<uint32_t>(t.moments.size()));
            uint32_t pairs = b.Pos();
            for (const Moment& m : t.moments) {
                b.I32(m.time);
                b.U32(0);
            }
            for (size_t k = 0; k < t.moments.size(); ++k) {
                if (t.moments[k].empty) continue;
                b.PatchHere(pairs + 8 * static_cast<uint32_t>(k) + 4);
                ActionList(t.moments[k].actions);
            }
        });
    }

    bool Objects() {
        bool ok = true;
        const int32_t format = g.header.format;
        ResourceChunk("OBJT", g.objects, [&](const Object& o) {
            b.Text(o.name, true);
            b.I32(o.sprite);
            b.Bool(o.visible);
            b.Bool(o.solid);
            b.I32(o.depth);
            b.Bool(o.persistent);
            b.I32(o.parent);
            b.I32(o.mask);
            if (format >= 6) {
                b.Bool(o.usesPhysics);
                b.Bool(o.sensor);
                b.I32(o.shape);
                b.F32(o.density);
                b.F32(o.restitution);
                b.I32(o.group);
                b.F32(o.linearDamping);
                b.F32(o.angularDamping);
                b.U32(static_cast<uint32_t>(o.points.size()));
                if (format >= 9) {
                    b.F32(o.friction);
                    b.Bool(o.awake);
                    b.Bool(o.kinematic);
                }
                for (const PhysicsPoint& p : o.points) {
                    b.F32(p.x);
                    b.F32(p.y);
                }
            }
            b.U32(GAMEDATA_EVENT_TYPES);
            uint32_t lists = b.Pos();
            b.Zeros(4 * GAMEDATA_EVENT_TYPES);
            for (int32_t type = 0; type < GAMEDATA_EVENT_TYPES; ++type) {
                std::vector<const Event*> of;
                for (const Event& e : o.events) {
                    if (e.type < 0 || e.type >= GAMEDATA_EVENT_TYPES)
                        ok = Fail("object " + o.name + " has an event of type " + std::to_string(e.type));
                    if (e.type == type) of.push_back(&e);
                }
                if (of.empty()) continue;
                b.PatchHere(lists + 4 * static_cast<uint32_t>(type));
                uint32_t entries = b.List(of.size());
                for (size_t k = 0; k < of.size(); ++k) {
                    b.Patch(entries + 4 * static_cast<uint32_t>(k), b.Pos());
                    b.I32(of[k]->number);
                    ActionList(of[k]->actions);
                }
            }
        });
        return ok;
    }

    bool Rooms() {
        bool ok = true;
        size_t instance = 0, tile = 0;
        uint32_t len = b.BeginChunk("ROOM");
        uint32_t offsets = b.List(g.rooms.size());
        for (size_t i = 0; i < g.rooms.size(); ++i) {
            const Room& r = g.rooms[i];
            if (!r.present) {
                continue;
            }
            const size_t firstInstance = instance;
            if (r.backgrounds.size() > 8 || r.views.size() > 8)
                ok = Fail("room " + r.name + " has more than 8 backgrounds or views");
            b.Align();
            b.Patch(offsets + 4 * static_cast<uint32_t>(i), b.Pos());
            uint32_t record = b.Pos();
            b.Text(r.name, true);
            b.Text(r.caption);
            b.I32(r.width);
            b.I32(r.height);
            b.I32(r.speed);
            b.Bool(r.persistent);
            b.I32(r.colour);
            b.Bool(r.showColour);
            b.I32(r.creationCode);
            b.U32((r.enableViews ? ROOM_FLAG_VIEWS : 0) |
                  (r.clearViewBackground ? ROOM_FLAG_CLEAR_VIEW_BACKGROUND : 0) |
                  (r.keepDisplay ? ROOM_FLAG_KEEP_DISPLAY : 0) | (r.layered ? 2u << 16 : 0u));
            b.Zeros(16);  // the four list offsets, patched below
            b.Bool(r.physics);
            b.Zeros(16);
            b.F32(r.gravityX);
            b.F32(r.gravityY);
            b.F32(r.pixelToMetre);
            b.U32(0);  // the layer list of a layered room, patched below

            b.PatchHere(record + 40);
            uint32_t list = b.List(r.backgrounds.size());
            for (size_t k = 0; k < r.backgrounds.size(); ++k) {
                const RoomBackground& bg = r.backgrounds[k];
                b.Patch(list + 4 * static_cast<uint32_t>(k), b.Pos());
                b.Bool(bg.visible);
                b.Bool(bg.foreground);
                b.I32(bg.index);
                b.I32(bg.x);
                b.I32(bg.y);
                b.Bool(bg.htiled);
                b.Bool(bg.vtiled);
                b.I32(bg.hspeed);
                b.I32(bg.vspeed);
                b.Bool(bg.stretch);
            }
            b.PatchHere(record + 44);
            list = b.List(r.views.size());
            for (size_t k = 0; k < r.views.size(); ++k) {
                const RoomView& v = r.views[k];
                b.Patch(list + 4 * static_cast<uint32_t>(k), b.Pos());
                for (int32_t w :
                     {static_cast<int32_t>(v.enabled), v.xview, v.yview, v.wview, v.hview, v.xport, v.yport,
                      v.wport, v.hport, v.hborder, v.vborder, v.hspeed, v.vspeed, v.object})
                    b.I32(w);
            }
            b.PatchHere(record + 48);
            list = b.List(r.instances.size());
            for (size_t k = 0; k < r.instances.size(); ++k) {
                const RoomInstance& d = r.instances[k];
                if (d.object >= static_cast<int32_t>(g.objects.size()) ||
                    (d.object >= 0 && !g.objects[static_cast<size_t>(d.object)].present))
                    ok = Fail("room " + r.name + " places an instance of a missing object");
                b.Patch(list + 4 * static_cast<uint32_t>(k), b.Pos());
                b.I32(d.x);
                b.I32(d.y);
                b.I32(d.object);
                b.I32(instanceIds[instance++]);
                b.I32(d.creationCode);
                b.F32(d.xscale);
                b.F32(d.yscale);
                b.U32(d.colour);
                b.F32(d.rotation);
            }
            b.PatchHere(record + 52);
            list = b.List(r.tiles.size());
            for (size_t k = 0; k < r.tiles.size(); ++k) {
                const RoomTile& t = r.tiles[k];
                b.Patch(list + 4 * static_cast<uint32_t>(k), b.Pos());
                for (int32_t w :
                     {t.x, t.y, t.background, t.left, t.top, t.width, t.height, t.depth, tileIds[tile++]})
                    b.I32(w);
                b.F32(t.xscale);
                b.F32(t.yscale);
                b.U32(t.colour);
            }
            if (r.layered) {
                b.PatchHere(record + 88);
                ok = Layers(r, firstInstance) && ok;
            }
        }
        b.Align();
        b.EndChunk(len);
        return ok;
    }

    // The layer list of a version-2 room record.
    bool Layers(const Room& r, size_t firstInstance) {
        bool ok = true;
        uint32_t list = b.List(r.layers.size());
        for (size_t k = 0; k < r.layers.size(); ++k) {
            const RoomLayer& l = r.layers[k];
            b.Patch(list + 4 * static_cast<uint32_t>(k), b.Pos());
            b.Text(l.name);
            b.I32(l.id);
            b.I32(l.type);
            b.I32(l.depth);
            b.F32(l.x);
            b.F32(l.y);
            b.F32(l.hspeed);
            b.F32(l.vspeed);
            b.Bool(l.visible);
            switch (l.type) {
                case LAYER_BACKGROUND:
                    b.Bool(l.backgroundVisible);
                    b.Bool(l.foreground);
                    b.I32(l.sprite);
                    b.Bool(l.htiled);
                    b.Bool(l.vtiled);
                    b.Bool(l.stretch);
                    b.U32(l.colour);
                    b.F32(l.imageIndex);
                    b.F32(l.imageSpeed);
                    break;
                case LAYER_INSTANCES:
                    b.U32(static_cast<uint32_t>(l.instances.size()));
                    for (int32_t at : l.instances) {
                        if (at < 0 || static_cast<size_t>(at) >= r.instances.size()) {
                            ok = Fail("a layer of room " + r.name + " names a missing instance");
                            b.I32(0);
                            continue;
                        }
                        b.I32(instanceIds[firstInstance + static_cast<size_t>(at)]);
                    }
                    break;
                case LAYER_ASSETS: {
                    uint32_t lists = b.Pos();
                    b.Zeros(8);
                    if (!l.tiles.empty()) {
                        b.PatchHere(lists);
                        uint32_t tiles = b.List(l.tiles.size());
                        for (size_t t = 0; t < l.tiles.size(); ++t) {
                            const LayerTile& tile = l.tiles[t];
                            b.Patch(tiles + 4 * static_cast<uint32_t>(t), b.Pos());
                            for (int32_t w : {tile.x, tile.y, tile.sprite, tile.left, tile.top, tile.width,
                                              tile.height, 0, 0})
                                b.I32(w);
                            b.F32(tile.xscale);
                            b.F32(tile.yscale);
                            b.U32(tile.colour);
                        }
                    }
                    if (!l.sprites.empty()) {
                        b.PatchHere(lists + 4);
                        uint32_t sprites = b.List(l.sprites.size());
                        for (size_t t = 0; t < l.sprites.size(); ++t) {
                            const LayerSprite& sp = l.sprites[t];
                            b.Patch(sprites + 4 * static_cast<uint32_t>(t), b.Pos());
                            b.Text(sp.name);
                            b.I32(sp.sprite);
                            b.I32(sp.x);
                            b.I32(sp.y);
                            b.F32(sp.xscale);
                            b.F32(sp.yscale);
                            b.U32(sp.colour);
                            b.F32(sp.imageSpeed);
                            b.F32(sp.imageIndex);
                            b.F32(sp.angle);
                        }
                    }
                    break;
                }
                case LAYER_TILEMAP:
                    b.I32(l.tileset);
                    b.I32(l.cellsWide);
                    b.I32(l.cellsHigh);
                    for (uint32_t cell : l.cells)
                        b.U32(cell);
                    break;
                default:
                    break;
            }
        }
        return ok;
    }

    bool Pages() {
        uint32_t len = b.BeginChunk("TPAG");
        uint32_t offsets = b.List(g.texturePages.size());
        for (size_t i = 0; i < g.texturePages.size(); ++i) {
            const TexturePage& p = g.texturePages[i];
            b.Align();
            b.Patch(offsets + 4 * static_cast<uint32_t>(i), b.Pos());
            b.pageOffsets.push_back(b.Pos());
            for (int16_t v : {p.x, p.y, p.width, p.height, p.cropX, p.cropY, p.cropWidth, p.cropHeight,
                              p.frameWidth, p.frameHeight, p.texture})
                b.I16(v);
            if (p.texture < 0 || p.texture >= static_cast<int32_t>(g.textures.size()))
                return Fail("texture page " + std::to_string(i) + " names a missing texture");
        }
        b.Align();
        b.EndChunk(len);
        return true;
    }

    void Code() {
        if (!g.writeCode) return;
        const bool newLayout = g.header.format >= 15;
        uint32_t len = b.BeginChunk("CODE");
        uint32_t offsets = b.List(g.code.size());
        for (size_t i = 0; i < g.code.size(); ++i) {
            const CodeEntry& c = g.code[i];
            b.Align();
            b.Patch(offsets + 4 * static_cast<uint32_t>(i), b.Pos());
            b.Text(c.name, true);
            b.U32(static_cast<uint32_t>(c.bytecode.size()));
            if (newLayout) {
                b.U16(c.locals);
                b.U16(c.arguments);
                b.I32(8);  // the bytecode follows this entry: 8 bytes from this field
                b.U32(0);
            }
            codeStart.push_back(b.Pos());
            for (const CodeString& u : g.codeStrings) {
                if (u.code != static_cast<int32_t>(i) || static_cast<uint64_t>(u.offset) + 4 > c.bytecode.size()) continue;
                b.strings.insert(u.text);
                codeStrings.emplace_back(b.Pos() + u.offset, u.text);
            }
            b.Raw(c.bytecode.data(), c.bytecode.size());
        }
        b.Align();
        b.EndChunk(len);
    }

    // Chains the occurrences: the operand word after each instruction holds the distance to the
    // next occurrence (in its low `bits` bits, or whole when bits is 32); answers the first one's
    // offset, 0 when there are none.
    bool Chain(const std::string& name, const std::vector<Occurrence>& occurrences, int bits,
               uint32_t* first) {
        *first = 0;
        std::vector<uint32_t> at;
        for (const Occurrence& o : occurrences) {
            if (!g.writeCode || o.code < 0 || o.code >= static_cast<int32_t>(codeStart.size()) ||
                static_cast<uint64_t>(o.offset) + 8 > g.code[static_cast<size_t>(o.code)].bytecode.size() ||
                o.offset % 4)
                return Fail("an occurrence of " + name + " lies outside its code");
            at.push_back(codeStart[static_cast<size_t>(o.code)] + o.offset);
        }
        for (size_t k = 0; k < at.size(); ++k) {
            int64_t delta = k + 1 < at.size() ? static_cast<int64_t>(at[k + 1]) - at[k] : 0;
            uint32_t word;
            memcpy(&word, &b.out[at[k] + 4], 4);
            if (bits == 32) {
                word = static_cast<uint32_t>(delta);
            } else {
                uint32_t mask = (1u << bits) - 1;
                word = (word & ~mask) | (static_cast<uint32_t>(delta) & mask);
            }
            b.Patch(at[k] + 4, word);
        }
        if (!at.empty()) *first = at[0];
        return true;
    }

    bool Variables() {
        const bool newLayout = g.header.format >= 15;
        uint32_t len = b.BeginChunk("VARI");
        if (newLayout) {
            b.I32(g.globalVariables);
            b.I32(g.instanceVariables);
            b.I32(g.localVariables);
        }
        for (const Variable& v : g.variables) {
            uint32_t first;
            if (!Chain(v.name, v.occurrences, newLayout ? 28 : 29, &first)) return false;
            b.Text(v.name, true);
            if (newLayout) {
                b.I32(v.instanceType);
                b.I32(v.id);
            }
            b.U32(static_cast<uint32_t>(v.occurrences.size()));
            b.U32(first);
        }
        b.EndChunk(len);

        len = b.BeginChunk("FUNC");
        if (newLayout) b.U32(static_cast<uint32_t>(g.functions.size()));
        for (const Function& f : g.functions) {
            uint32_t first;
            if (!Chain(f.name, f.occurrences, 32, &first)) return false;
            b.Text(f.name, true);
            b.U32(static_cast<uint32_t>(f.occurrences.size()));
            b.U32(first);
        }
        if (newLayout && !g.localNames.empty()) {
            b.U32(static_cast<uint32_t>(g.localNames.size()));
            for (const LocalNames& l : g.localNames) {
                b.U32(static_cast<uint32_t>(l.names.size()));
                b.Text(l.codeName, true);
                for (const std::string& n : l.names)
                    b.Text(n, true);
            }
        }
        b.EndChunk(len);
        return true;
    }

    void Strings() {
        uint32_t len = b.BeginChunk("STRG");
        uint32_t offsets = b.List(b.strings.size());
        uint32_t k = 0;
        for (const std::string& s : b.strings) {
            b.Align();
            b.Patch(offsets + 4 * k++, b.Pos());
            b.U32(static_cast<uint32_t>(s.size()));
            b.stringOffsets[s] = b.Pos();
            b.Raw(s.data(), s.size());
            b.U8(0);
        }
        b.Align();
        b.EndChunk(len);
        // Bytecode names its strings by their place in the table.
        for (const auto& [at, text] : codeStrings)
            b.Patch(at, static_cast<uint32_t>(std::distance(b.strings.begin(), b.strings.find(text))));
    }

    void Textures() {
        uint32_t len = b.BeginChunk("TXTR");
        uint32_t offsets = b.List(g.textures.size());
        std::vector<uint32_t> pngAt;
        for (size_t i = 0; i < g.textures.size(); ++i) {
            b.Patch(offsets + 4 * static_cast<uint32_t>(i), b.Pos());
            b.U32(g.textures[i].flags);
            pngAt.push_back(b.Reserve());
        }
        for (size_t i = 0; i < g.textures.size(); ++i) {
            b.Align();
            if (g.textures[i].png.empty()) continue;
            b.PatchHere(pngAt[i]);
            b.Raw(g.textures[i].png.data(), g.textures[i].png.size());
        }
        b.Align();
        b.EndChunk(len);
    }

    bool Run() {
        for (const RawChunk& c : g.extensions) {
            static const char* kPlaces[] = {"EXTN", "SOND", "AGRP", "SHDR", "DAFL", "AUDO"};
            bool known = false;
            for (const char* t : kPlaces)
                known |= c.tag == t;
            if (!known) return Fail("a raw chunk cannot be written under the tag \"" + c.tag + "\"");
            if (c.bytes.size() % 4) return Fail("raw chunk " + c.tag + " is not a whole number of words");
            for (const auto& [at, text] : c.strings) {
                if (static_cast<uint64_t>(at) + 4 > c.bytes.size())
                    return Fail("raw chunk " + c.tag + " patches outside itself");
                b.strings.insert(text);  // chunks after the string chunk need their texts there
            }
            for (uint32_t at : c.chunkOffsets)
                if (static_cast<uint64_t>(at) + 4 > c.bytes.size())
                    return Fail("raw chunk " + c.tag + " patches outside itself");
        }
        for (const char* tag : {"SOND", "AGRP", "AUDO"}) {
            const bool structured = (tag[0] == 'S' && !g.sounds.empty()) || (tag[1] == 'G' && !g.audioGroups.empty()) ||
                                    (tag[1] == 'U' && !g.audio.empty());
            if (structured && Raw(tag)) return Fail(std::string("both sounds and a raw ") + tag + " chunk are given");
        }
        for (const Sound& s : g.sounds)
            if (s.present && s.audio >= static_cast<int32_t>(g.audio.size()))
                return Fail("sound " + s.name + " names a missing audio entry");
        for (size_t i = 0; i < g.header.roomOrder.size(); ++i) {
            int32_t r = g.header.roomOrder[i];
            if (r < 0 || r >= static_cast<int32_t>(g.rooms.size()) ||
                !g.rooms[static_cast<size_t>(r)].present)
                return Fail("the room order names a missing room");
        }
        b.Raw("FORM", 4);
        uint32_t formLength = b.Reserve();
        if (!AssignIds() || !Header()) return false;
        OptionsChunk();
        LanguageChunk();
        RawChunkAt("EXTN");
        Sounds();
        AudioGroups();
        bool ok = Sprites() && Backgrounds();
        Paths();
        Scripts();
        if (g.shaders.empty())
            RawChunkAt("SHDR");
        else
            Shaders();
        ok = ok && Fonts();
        TimeLines();
        ok = ok && Objects() && Rooms();
        RawChunkAt("DAFL");
        ok = ok && Pages();
        if (!ok) return false;
        Code();
        if (!Variables()) return false;
        Strings();
        Textures();
        Audio();
        b.Patch(formLength, b.Pos() - 8);
        for (const auto& [at, text] : b.textRefs)
            b.Patch(at, b.stringOffsets.at(text));
        for (const auto& [at, index] : b.pageRefs) {
            if (index >= static_cast<int32_t>(b.pageOffsets.size()))
                return Fail("a missing texture page is named");
            b.Patch(at, b.pageOffsets[static_cast<size_t>(index)]);
        }
        return error.empty();
    }
};

}  // namespace

std::vector<uint8_t> Write(const GameData& game, std::string* error) {
    Writer w(game);
    bool ok = w.Run();
    if (error) *error = ok ? std::string() : w.error;
    return ok ? std::move(w.b.out) : std::vector<uint8_t>();
}

bool WriteFile(const GameData& game, const std::string& path, std::string* error) {
    std::string why;
    std::vector<uint8_t> bytes = Write(game, &why);
    if (bytes.empty()) {
        if (error) *error = why;
        return false;
    }
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot open " + path + " for writing";
        return false;
    }
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (fclose(f) == 0) && ok;
    if (!ok && error) *error = "cannot write " + path;
    return ok;
}

}  // namespace gamedata
