// game_content --codes FILE --shaders DIR --typeface REGULAR BOLD --out FILE
// Writes the game's data file from its resource table: objects with their events as code ids,
// the rooms with their instances and creation code, scripts, generated sprites, backgrounds and
// fonts on texture pages, the sounds and the CRT shader. The code ids come from the compiled
// game's code table (game_code_table); an event whose entry has no code yet gets an empty action
// list and is listed.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "Content.h"

namespace {

std::string ReadText(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    *ok = *ok && static_cast<bool>(in);
    return s.str();
}

// The grid of the match room: 380 x 380 cells of 32 x 32 units, each drawn as a 64 x 32 diamond
// whose centre is (iso_x, iso_y) of the cell's centre.
constexpr int32_t kCells = 380;
int32_t IsoX(int32_t x, int32_t y) {
    return 5888 + (x - y);
}
int32_t IsoY(int32_t x, int32_t y) {
    return -1952 + x / 2 + y / 2 - 16;
}

}  // namespace

int main(int argc, char** argv) {
    std::string codesPath, shaderDir, regular, bold, outPath;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--codes" && i + 1 < argc) codesPath = argv[++i];
        else if (a == "--shaders" && i + 1 < argc) shaderDir = argv[++i];
        else if (a == "--typeface" && i + 2 < argc) regular = argv[++i], bold = argv[++i];
        else if (a == "--out" && i + 1 < argc) outPath = argv[++i];
        else {
            fprintf(stderr, "usage: %s --codes FILE --shaders DIR --typeface REGULAR BOLD --out FILE\n", argv[0]);
            return 2;
        }
    }
    if (codesPath.empty() || shaderDir.empty() || regular.empty() || outPath.empty()) {
        fprintf(stderr, "usage: %s --codes FILE --shaders DIR --typeface REGULAR BOLD --out FILE\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    if (!content::Typeface_Init(regular, bold)) {
        fprintf(stderr, "%s: cannot open the typeface %s / %s\n", argv[0], regular.c_str(), bold.c_str());
        return 1;
    }
    bool ok = true;
    std::map<std::string, int32_t> codeIds;
    {
        std::istringstream lines(ReadText(codesPath, &ok));
        std::string name;
        while (std::getline(lines, name))
            if (!name.empty()) codeIds.emplace(name, static_cast<int32_t>(codeIds.size()));
    }
    if (!ok) {
        fprintf(stderr, "%s: cannot read the code table %s\n", argv[0], codesPath.c_str());
        return 1;
    }
    auto codeOf = [&](const std::string& entry) {
        auto it = codeIds.find(entry);
        return it == codeIds.end() ? -1 : it->second;
    };

    gamedata::GameData g;
    g.header.fileName = "Isofront";
    g.header.projectName = "Isofront";
    g.header.displayName = "Isofront";
    g.header.windowWidth = 1920;
    g.header.windowHeight = 1080;
    g.options.flags = 0x4CC7A26;
    g.writeCode = true;  // an empty CODE chunk: the code is compiled in
    g.extensions.push_back({"EXTN", {0, 0, 0, 0}, {}, {}});  // no extensions

    // Objects, with their events as code ids.
    std::vector<std::string> missing;
    for (const wq::ObjectDef& o : wq::Objects()) {
        gamedata::Object obj;
        obj.name = o.name;
        obj.sprite = o.sprite;
        obj.mask = o.mask;
        obj.visible = o.visible;
        obj.solid = o.solid;
        obj.depth = o.depth;
        obj.persistent = o.persistent;
        obj.parent = o.parent;
        for (const wq::ObjectEvent& e : wq::EventsOf(o)) {
            gamedata::Event ev{e.type, e.number, {}};
            int32_t id = codeOf(e.entry);
            if (id >= 0)
                ev.actions.push_back(id);
            else
                missing.push_back(e.entry);
            obj.events.push_back(std::move(ev));
        }
        g.objects.push_back(std::move(obj));
    }
    for (const wq::ScriptDef& s : wq::Scripts()) {
        int32_t id = codeOf(std::string("wql_Script_") + s.name);
        // A script without code yet keeps its index as an empty slot (the loader takes no script
        // without code).
        if (id < 0) missing.push_back(std::string("wql_Script_") + s.name);
        g.scripts.push_back({id >= 0, s.name, id});
    }

    // Rooms, in index order; the match room's ground is one grass tile per cell.
    int32_t grass = -1;
    for (const wq::BackgroundDef& b : wq::Backgrounds())
        if (std::strcmp(b.name, "default_grass") == 0) grass = b.index;
    for (const wq::RoomDef& r : wq::Rooms()) {
        gamedata::Room room;
        room.name = r.name;
        room.width = r.width;
        room.height = r.height;
        room.speed = r.speed;
        room.colour = static_cast<int32_t>(r.colour);
        room.persistent = r.persistent;
        room.enableViews = r.enableViews;
        for (const wq::RoomView& v : r.views)
            room.views.push_back({v.visible, v.xview, v.yview, v.wview, v.hview, v.xport, v.yport, v.wport, v.hport,
                                  v.hborder, v.vborder, v.hspeed, v.vspeed, v.follow});
        for (const wq::RoomInstance& in : r.instances) {
            gamedata::RoomInstance gi;
            gi.x = in.x;
            gi.y = in.y;
            gi.object = in.object;
            room.instances.push_back(gi);
        }
        if (r.creationCode) {
            room.creationCode = codeOf(r.creationCode);
            if (room.creationCode < 0) missing.push_back(r.creationCode);
        }
        if (r.index == wq::room::offline && grass >= 0) {
            room.tiles.reserve(size_t(kCells) * kCells);
            for (int32_t row = 0; row < kCells; ++row)
                for (int32_t col = 0; col < kCells; ++col) {
                    const int32_t cx = col * 32 + 16, cy = row * 32 + 16;
                    gamedata::RoomTile t;
                    t.x = IsoX(cx, cy) - 32;
                    t.y = IsoY(cx, cy) - 16;
                    t.background = grass;
                    t.width = 64;
                    t.height = 32;
                    t.depth = -IsoY(cx, cy);
                    room.tiles.push_back(t);
                }
        }
        g.rooms.push_back(std::move(room));
    }

    // Art on texture pages.
    content::Atlas atlas;
    for (const wq::SpriteDef& s : wq::Sprites()) {
        gamedata::Sprite sp;
        sp.name = s.name;
        sp.width = s.width;
        sp.height = s.height;
        sp.xorigin = s.xorigin;
        sp.yorigin = s.yorigin;
        sp.precise = true;
        sp.bboxLeft = s.width;
        sp.bboxTop = s.height;
        sp.bboxRight = sp.bboxBottom = -1;
        const int32_t rowBytes = (s.width + 7) / 8;
        for (content::Canvas& frame : content::SpriteFrames(s)) {
            std::vector<uint8_t> mask(size_t(rowBytes) * s.height, 0);
            for (int32_t y = 0; y < s.height; ++y)
                for (int32_t x = 0; x < s.width; ++x)
                    if (frame.At(x, y) >> 24) {
                        mask[size_t(y) * rowBytes + x / 8] |= uint8_t(0x80 >> (x % 8));
                        sp.bboxLeft = std::min(sp.bboxLeft, x);
                        sp.bboxTop = std::min(sp.bboxTop, y);
                        sp.bboxRight = std::max(sp.bboxRight, x);
                        sp.bboxBottom = std::max(sp.bboxBottom, y);
                    }
            sp.masks.push_back(std::move(mask));
            sp.frames.push_back(atlas.Add(std::move(frame)));
        }
        if (sp.bboxRight < 0) sp.bboxLeft = sp.bboxTop = sp.bboxRight = sp.bboxBottom = 0;
        g.sprites.push_back(std::move(sp));
    }
    for (const wq::BackgroundDef& b : wq::Backgrounds()) {
        gamedata::Background bg;
        bg.name = b.name;
        bg.transparent = true;
        bg.page = atlas.Add(content::BackgroundImage(b));
        g.backgrounds.push_back(std::move(bg));
    }
    for (const wq::FontDef& f : wq::Fonts()) {
        gamedata::Font font;
        if (!content::MakeFont(f, atlas, &font)) {
            font.present = false;  // a slot no document names stays empty
            font.name = f.name;
        }
        g.fonts.push_back(std::move(font));
    }
    atlas.Pack(g);

    // Sounds: one audio group, every slot its own data.
    g.audioGroups = {"audiogroup_default"};
    for (const wq::SoundDef& s : wq::Sounds()) {
        gamedata::Sound snd;
        snd.name = s.name;
        g.audio.push_back(content::MakeSound(s, &snd.kind, &snd.extension));
        if (g.audio.back().empty()) {
            fprintf(stderr, "%s: cannot encode sound %s\n", argv[0], s.name);
            return 1;
        }
        snd.fileName = std::string(s.name) + snd.extension;
        snd.audio = static_cast<int32_t>(g.audio.size()) - 1;
        g.sounds.push_back(std::move(snd));
    }

    // The CRT shader, in GLSL (the HLSL slots stay empty).
    for (const wq::ShaderDef& s : wq::Shaders()) {
        gamedata::Shader sh;
        sh.name = s.name;
        const std::string base = shaderDir + "/" + s.name;
        sh.glslVertex = ReadText(base + ".vsh", &ok);
        sh.glslFragment = ReadText(base + ".fsh", &ok);
        sh.glslesVertex = ReadText(base + ".es.vsh", &ok);
        sh.glslesFragment = ReadText(base + ".es.fsh", &ok);
        sh.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
        g.shaders.push_back(std::move(sh));
    }
    if (!ok) {
        fprintf(stderr, "%s: cannot read the shader sources in %s\n", argv[0], shaderDir.c_str());
        return 1;
    }

    std::string error;
    if (!gamedata::WriteFile(g, outPath, &error)) {
        fprintf(stderr, "%s: %s\n", outPath.c_str(), error.c_str());
        return 1;
    }
    // Information: the list goes beside the data file, the count to the build log; with every entry
    // coded, a list an earlier build left is removed.
    const std::string listPath = outPath + ".nocode.txt";
    if (missing.empty()) std::remove(listPath.c_str());
    if (!missing.empty()) {
        if (FILE* list = fopen(listPath.c_str(), "wb")) {
            for (const std::string& m : missing) fprintf(list, "%s\n", m.c_str());
            fclose(list);
        }
        printf("game_content: %zu entries have no code yet (empty action lists), listed in %s\n", missing.size(),
               listPath.c_str());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printf("game_content: wrote %s (%zu textures) in %.2f s\n", outPath.c_str(), g.textures.size(), seconds);
    return 0;
}
