// Procedural art: legible and distinct per slot, with the name or the frame number drawn in.
// Unit bodies are side-neutral greys (light and side colours tint them at run time); pixels that
// the game reads as masks (dev_tile, sprite133) are exact isometric diamonds.
#include <cmath>
#include <cstring>
#include <string>

#include "Content.h"

namespace content {

namespace {
constexpr float kPi = 3.14159265f;
constexpr uint32_t kEdge = 0xFF202020;

bool Is(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}
bool StartsWith(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}
float HueOf(int32_t index) {
    return static_cast<float>((index * 47) % 360);
}

// One 64x32 isometric tile with visible edges and its number.
void IsoTile(Canvas& c, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t fill, const std::string& label) {
    c.Diamond(x, y, w, h, fill, kEdge);
    c.TextCentred(x + w / 2, y + h / 2, label, 0xFF000000, w / 2, 9);
}

// A sheet of 64x32 tiles, tile k numbered k.
Canvas TileSheet(int32_t w, int32_t h, float hue, const std::string& name) {
    Canvas c(w, h, 0);
    int32_t k = 0;
    for (int32_t y = 0; y + 32 <= h; y += 32)
        for (int32_t x = 0; x + 64 <= w; x += 64, ++k)
            IsoTile(c, x, y, 64, 32, Hsv(hue + (k % 6) * 6.0f, 0.45f, 0.55f + 0.02f * (k % 16)), std::to_string(k));
    c.Text(1, 1, name, 0xFFFFFFFF, 8);
    return c;
}

// A cliff piece: the top face, the two front faces below it, and the piece number.
void CliffPiece(Canvas& c, int32_t x, int32_t y, float hue, int32_t k) {
    const uint32_t top = Hsv(hue, 0.35f, 0.6f), left = Hsv(hue, 0.4f, 0.4f), right = Hsv(hue, 0.4f, 0.3f);
    for (int32_t j = 16; j < 80; ++j)
        for (int32_t i = 0; i < 64; ++i) {
            float rise = std::fabs(i + 0.5f - 32.0f) / 2.0f;  // the lower edge of the top face
            if (j >= 32 - rise - 16 + 16 && j < 96 - rise - 0) c.Set(x + i, y + j, i < 32 ? left : right);
        }
    c.Diamond(x, y, 64, 32, top, kEdge);
    c.Line(x + 32, y + 32, x + 32, y + 95, kEdge);
    c.TextCentred(x + 32, y + 56, std::to_string(k), 0xFFFFFFFF, 40, 10);
}

// A unit body seen from above, pointing along `angle` (0 = +x), in greys: the frame number is in
// the grey of the hull as well, so that no two frames are alike.
void UnitBody(Canvas& c, int32_t f, int32_t frames, const char* name, bool infantry, bool turret) {
    const float cx = c.width / 2.0f, cy = c.height / 2.0f;
    const float a = 2 * kPi * f / frames;
    const float r = std::min(c.width, c.height) * (infantry ? 0.22f : 0.38f);
    c.Ellipse(cx, cy, r, r * 0.7f, Grey(static_cast<uint8_t>(110 + f)));
    if (!infantry && !turret) c.Ellipse(cx, cy, r * 0.55f, r * 0.4f, Grey(170));
    const int32_t tx = static_cast<int32_t>(std::lround(cx + std::cos(a) * r * 1.2f));
    const int32_t ty = static_cast<int32_t>(std::lround(cy - std::sin(a) * r * 0.85f));
    c.Line(static_cast<int32_t>(cx), static_cast<int32_t>(cy), tx, ty, Grey(60), infantry ? 2 : 3);
    c.Text(1, 1, std::to_string(f), 0xFFFFFFFF, 8);
    c.TextCentred(static_cast<int32_t>(cx), c.height - 6, name, Grey(230), c.width - 2, 8);
}

// A structure: a grey block on its isometric footprint; the frames raise it (76 build and
// damage frames) and carry their number.
void Structure(Canvas& c, int32_t f, int32_t frames, const char* name) {
    const int32_t w = c.width, h = c.height;
    c.Diamond(0, h / 2, w, h / 2, Grey(90), kEdge);
    int32_t rise = 4 + (h / 2 - 8) * (f % 38) / 37;
    int32_t bottom = h * 3 / 4;
    c.FillRect(w / 4, bottom - rise, w / 2, rise, Grey(static_cast<uint8_t>(120 + f)));
    c.Frame(w / 4, bottom - rise, w / 2, rise, kEdge);
    if (f >= frames / 2) c.Line(w / 4, bottom - rise, w * 3 / 4, bottom, Grey(40));  // damaged half
    c.Text(1, 1, std::to_string(f), 0xFFFFFFFF, 8);
    c.TextCentred(w / 2, h - 6, name, Grey(230), w - 2, 8);
}

// Anything else: a card in the slot's hue with its name, and for several frames the frame number,
// a sweep and the frame in the blue channel of the card.
void Card(Canvas& c, int32_t index, const char* name, int32_t f, int32_t frames) {
    uint32_t fill = (Hsv(HueOf(index), 0.55f, 0.75f) & 0xFFFFFF00) | static_cast<uint32_t>(f & 0xFF);
    c.FillRect(0, 0, c.width, c.height, fill);
    c.Frame(0, 0, c.width, c.height, kEdge);
    int32_t cy = c.height / 2;
    if (frames > 1) {
        const float a = 2 * kPi * f / frames;
        const float r = std::min(c.width, c.height) * 0.45f;
        c.Line(c.width / 2, cy, static_cast<int32_t>(std::lround(c.width / 2 + std::cos(a) * r)),
               static_cast<int32_t>(std::lround(cy - std::sin(a) * r)), 0xFFFFFFFF);
        if (c.height >= 24) c.Text(2, c.height - 12, std::to_string(f), 0xFF000000, 9);
    }
    if (c.width >= 24 && c.height >= 12) c.TextCentred(c.width / 2, cy, name, 0xFF000000, c.width - 4, 10);
}

enum class Family { Card, Vehicle, Turret, Infantry, Structure };
Family FamilyOf(const wq::SpriteDef& s) {
    if (s.frames == 76) return Family::Structure;
    if (s.frames == 32 && (StartsWith(s.name, "test_inf") || StartsWith(s.name, "spr_inf") || StartsWith(s.name, "sm_inf")))
        return Family::Infantry;
    if (s.frames == 36) return StartsWith(s.name, "spr_turret") || StartsWith(s.name, "p_tur") ? Family::Turret : Family::Vehicle;
    return Family::Card;
}
}  // namespace

std::vector<Canvas> SpriteFrames(const wq::SpriteDef& s) {
    std::vector<Canvas> frames;
    const int32_t n = s.frames;
    for (int32_t f = 0; f < n; ++f) {
        Canvas c(s.width, s.height, 0);
        const float hue = HueOf(s.index);
        if (Is(s.name, "dev_tile") || Is(s.name, "sprite133")) {
            // Exact masks: the diamond and nothing else.
            c.Diamond(0, 0, s.width, s.height, Hsv(hue, 0.3f, 0.5f + 0.3f * f), Hsv(hue, 0.3f, 0.3f + 0.3f * f));
        } else if (Is(s.name, "spr_obj_marker")) {
            // An arrow along +x, its tip on the right edge at the origin's height.
            const int32_t y = s.yorigin;
            c.FillRect(0, y - 2, s.width - 12, 5, 0xFFFFD000);
            for (int32_t i = 0; i < 12; ++i)
                c.FillRect(s.width - 12 + i, y - (11 - i) / 2 - 1, 1, 2 * ((11 - i) / 2) + 3, 0xFFFFD000);
            c.Set(s.width - 1, y, 0xFFFFD000);
        } else if (Is(s.name, "spr_reference") || Is(s.name, "spr_binary") || Is(s.name, "spr_int_mod")) {
            // Editor field markers: a ring, a switch (off / on) and a number box (minus / plus).
            c.Disc(s.width / 2.0f, s.height / 2.0f, s.width / 2.0f - 1, 0xFF303030);
            if (Is(s.name, "spr_reference")) {
                c.Disc(s.width / 2.0f, s.height / 2.0f, s.width / 2.0f - 5, 0xFF70C0FF);
                c.TextCentred(s.width / 2, s.height / 2, "R", 0xFF000000, s.width - 8, 12);
            } else if (Is(s.name, "spr_binary")) {
                c.Disc(s.width / 2.0f, s.height / 2.0f, s.width / 2.0f - 5, f ? 0xFF40D040 : 0xFF808080);
                c.TextCentred(s.width / 2, s.height / 2, f ? "1" : "0", 0xFF000000, s.width - 8, 12);
            } else {
                c.Disc(s.width / 2.0f, s.height / 2.0f, s.width / 2.0f - 5, f ? 0xFF40A0F0 : 0xFFF0A040);
                c.TextCentred(s.width / 2, s.height / 2, f ? "+" : "-", 0xFF000000, s.width - 8, 14);
            }
        } else if (Is(s.name, "spr_debris")) {
            // Foliage: a tree standing on the origin near the foot of the picture; the frames tip it
            // over about that point (frame 0 upright).
            const float a = kPi / 2 * f / (n - 1);
            const float ux = std::sin(a), uy = -std::cos(a);  // along the trunk, upward at frame 0
            const int32_t tx = static_cast<int32_t>(std::lround(s.xorigin + ux * 110));
            const int32_t ty = static_cast<int32_t>(std::lround(s.yorigin + uy * 110));
            c.Line(s.xorigin, s.yorigin, tx, ty, 0xFF5A3A1E, 7);
            c.Disc(s.xorigin + ux * 140, s.yorigin + uy * 140, 45, Hsv(110, 0.6f, 0.45f + 0.005f * f));
            c.Disc(s.xorigin + ux * 125 - 22, s.yorigin + uy * 125 + 8, 30, Hsv(105, 0.55f, 0.38f));
            c.Text(2, 2, std::to_string(f), 0xFFFFFFFF, 10);
        } else if (Is(s.name, "spr_ed_light")) {
            // A light's reach: white, full at the centre and fading outward (tinted with the light's
            // colour).
            for (int32_t y = 0; y < s.height; ++y)
                for (int32_t x = 0; x < s.width; ++x) {
                    float d = std::hypot(x + 0.5f - s.xorigin, y + 0.5f - s.yorigin) / (s.width / 2.0f);
                    float alpha = std::fmin(1.0f, (1.0f - d) * 1.25f);
                    if (d < 1.0f) c.Set(x, y, (uint32_t(std::lround(alpha * 255)) << 24) | 0xFFFFFF);
                }
        } else if (StartsWith(s.name, "spr_tileset_")) {
            c = TileSheet(s.width, s.height, hue, s.name);
            c.FillRect(0, s.height - 1, 1, 1, 0xFF000000 | uint32_t(f));
        } else if (s.width == 64 && s.height == 32 && s.xorigin == 32 && s.yorigin == 16) {
            IsoTile(c, 0, 0, 64, 32, (Hsv(hue, 0.5f, 0.7f) & 0xFFFFFF00) | uint32_t(f & 0xFF),
                    n > 1 ? std::to_string(f) : std::string(s.name));
        } else {
            switch (FamilyOf(s)) {
                case Family::Vehicle: UnitBody(c, f, n, s.name, false, false); break;
                case Family::Turret: UnitBody(c, f, n, s.name, false, true); break;
                case Family::Infantry: UnitBody(c, f, n, s.name, true, false); break;
                case Family::Structure: Structure(c, f, n, s.name); break;
                case Family::Card: Card(c, s.index, s.name, f, n); break;
            }
        }
        frames.push_back(std::move(c));
    }
    return frames;
}

Canvas BackgroundImage(const wq::BackgroundDef& b) {
    const float hue = HueOf(b.index * 3 + 11);
    if (StartsWith(b.name, "tileset_main_")) return TileSheet(192, 512, hue, b.name);
    if (StartsWith(b.name, "cliff_")) {
        Canvas c(768, 480, 0);
        int32_t k = 0;
        for (int32_t y = 0; y + 96 <= 480; y += 96)
            for (int32_t x = 0; x + 64 <= 768; x += 64, ++k)
                CliffPiece(c, x, y, hue, k);
        c.Text(1, 1, b.name, 0xFFFFFFFF, 8);
        return c;
    }
    if (Is(b.name, "default_grass")) {
        Canvas c(64, 32, 0);
        c.Diamond(0, 0, 64, 32, 0xFF3E7A2E, 0xFF356A28);
        // Blades: a fixed scatter, so that the ground has a grain without a visible seam.
        uint32_t seed = 12345;
        for (int32_t k = 0; k < 90; ++k) {
            seed = seed * 1103515245u + 12345u;
            int32_t x = (seed >> 8) % 64, y = (seed >> 20) % 32;
            if (std::fabs(x + 0.5f - 32) / 32 + std::fabs(y + 0.5f - 16) / 16 < 0.9f)
                c.Set(x, y, (k & 1) ? 0xFF4F9438 : 0xFF2F5F22);
        }
        return c;
    }
    if (Is(b.name, "back_resource")) {
        Canvas c(64, 32, 0);
        c.Diamond(0, 0, 64, 32, 0xFF6A5A2A, kEdge);
        for (int32_t k = 0; k < 5; ++k) c.Diamond(14 + k * 7, 8 + (k % 2) * 8, 8, 10, 0xFFE8C030, 0xFFA07010);
        return c;
    }
    if (Is(b.name, "tileset_crater")) {
        Canvas c(192, 30, 0);
        for (int32_t k = 0; k < 3; ++k) {
            c.Ellipse(32 + 64 * k, 15, 30 - 3 * k, 14 - k, 0xFF4A3A2A);
            c.Ellipse(32 + 64 * k, 16, 20 - 3 * k, 9 - k, 0xFF2A2018);
            c.Text(64 * k + 2, 1, std::to_string(k), 0xFFFFFFFF, 8);
        }
        return c;
    }
    // background0 and the unnamed slots: a labelled tile.
    Canvas c(64, 32, 0);
    IsoTile(c, 0, 0, 64, 32, Hsv(hue, 0.3f, 0.7f), b.name + std::strlen(b.name) - std::min<size_t>(std::strlen(b.name), 11));
    return c;
}

}  // namespace content
