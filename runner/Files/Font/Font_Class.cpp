#include "Files/Font/Font_Class.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_UTF8.h"
#include "Files/Code/Code_Value.h"
#include "Files/Font/Font_Main.h"
#include "Files/GameData/GameData_File.h"
#include "Files/GameData/GameData_View.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint16_t kFallback = 0x25AF;
constexpr int32_t kMaxKerningPairs = 128;

int32_t RoundUp(FT_Pos v) {
    return static_cast<int32_t>((v + 63) >> 6);
}

FontGlyph* NewGlyph(int32_t kerningPairs) {
    return static_cast<FontGlyph*>(MM_ALLOC(sizeof(FontGlyph) + 4 * static_cast<size_t>(kerningPairs), true));
}

void SortGlyphs(FontGlyph** glyphs, int32_t count) {
    std::stable_sort(glyphs, glyphs + count,
                     [](const FontGlyph* a, const FontGlyph* b) { return a->character < b->character; });
}

// Quad corners carry their number in the lowest bit of blue (1) and red (2).
uint32_t Corner(uint32_t colour, int corner) {
    colour &= ~0x00010001u;
    if (corner & 1) colour |= 0x00000001u;
    if (corner & 2) colour |= 0x00010000u;
    return colour;
}

void WriteQuad(DrawVertex* v, const float (*corners)[2], float z, uint32_t colour, bool mark, float u0,
               float v0, float u1, float v1) {
    // Triangles (top left, top right, bottom right) and (bottom right, bottom left, top left).
    static const int kOrder[6] = {0, 1, 2, 2, 3, 0};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 6; ++i) {
        int c = kOrder[i];
        v[i] = DrawVertex{corners[c][0], corners[c][1], z, mark ? Corner(colour, c) : colour,
                          uv[c][0],      uv[c][1]};
    }
}
}  // namespace

int32_t UTF16_Length(const uint16_t* text) {
    if (!text) return 0;
    int32_t n = 0;
    while (text[n])
        ++n;
    return n;
}

void TStringList::Add(const uint16_t* text) {
    auto* node = static_cast<TStringNode*>(MM_ALLOC(sizeof(TStringNode), true));
    node->text = text;
    if (tail)
        tail->next = node;
    else
        head = node;
    tail = node;
    ++count;
}

void TStringList::Clear() {
    for (TStringNode* n = head; n;) {
        TStringNode* next = n->next;
        MM_FREE(n);
        n = next;
    }
    head = tail = nullptr;
    MM_FREE(buffer);
    buffer = nullptr;
    count = 0;
}

// ---- Construction ----

CFontWq::CFontWq() {
    Clear();
}

CFontWq::~CFontWq() {
    Clear();
    glyphCache.FreeCells();
}

void CFontWq::FreeGlyphs() {
    for (int32_t i = 0; i < glyphCount; ++i)
        MM_FREE(glyphs[i]);
    MM_FREE(glyphs);
    glyphs = nullptr;
    glyphCount = 0;
}

void CFontWq::Clear() {
    MM_FREE(name);
    name = nullptr;
    xScale = yScale = 1.0f;
    size = 12;
    bold = italic = false;
    first = 32;
    last = 128;
    border = 0.0f;
    spriteIndex = -1;
    MM_FREE(fileData);
    fileData = nullptr;
    fileSize = 0;
    if (glyphCache.Face()) FT_Done_Face(glyphCache.Face());
    glyphCache.ForgetFace();
    glyphCache.FreeCells();
    MM_FREE(glyphCells);
    glyphCells = nullptr;
    FreeTexture();
    MM_FREE(alphaMap);
    alphaMap = nullptr;
    alphaMapBytes = 0;
    height = 0;
    FreeGlyphs();
    pageEntry = nullptr;
    TexturePage_Free(ownPageEntry);
    ownPageEntry = nullptr;
    textureWidth = textureHeight = 0;
}

CFontWq::CFontWq(const uint8_t* table, int32_t firstChar, int32_t lastChar, int32_t textureSlot) {
    Clear();
    border = 0.5f;
    name = String_Duplicate("debug");
    size = 10;
    charset = 0;
    antialias = 3;
    first = firstChar;
    last = lastChar;
    int32_t count = lastChar - firstChar + 1;
    if (count < 0) count = 0;
    glyphs =
        static_cast<FontGlyph**>(MM_ALLOC(sizeof(FontGlyph*) * static_cast<size_t>(count ? count : 1), true));
    for (int32_t i = 0; i < count; ++i) {
        FontGlyph* g = NewGlyph(0);
        const uint8_t* row = table + 4 * i;
        g->character = static_cast<uint16_t>(firstChar + i);
        g->x = row[0];
        g->y = row[1];
        g->width = row[2];
        g->height = row[3];
        g->shift = row[2];
        g->offset = 0;
        glyphs[i] = g;
        if (g->height > height) height = g->height;
    }
    glyphCount = count;
    TexturePageEntry entry{0, 0, 256, 128, 0, 0, 256, 128, 256, 128, static_cast<int16_t>(textureSlot)};
    ownPageEntry = TexturePage_Create(entry);
    pageEntry = ownPageEntry;
}

bool CFontWq::LoadFromChunk(GameDataView& file, uint32_t offset) {
    GameDataRecord record(file, offset, file.Size(), "a font record");
    const char* displayName = nullptr;
    int32_t newSize, newLast;
    bool newBold, newItalic;
    uint32_t range, entryOffset, count;
    float xs, ys;
    if (!record.Skip(4) || !record.Text(&displayName) || !record.I32(&newSize) || !record.Bool(&newBold) ||
        !record.Bool(&newItalic) || !record.U32(&range) || !record.I32(&newLast) ||
        !record.U32(&entryOffset) || !record.F32(&xs) || !record.F32(&ys) || !record.U32(&count))
        return false;
    if (count > 0x7FFFFFFFu / 4 || !record.Has(static_cast<uint64_t>(count) * 4)) return false;
    const TexturePageEntry* entry = nullptr;
    if (entryOffset != 0) {
        entry = GameData_FindTexturePage(entryOffset);
        if (!entry)
            return file.Fail("font at offset %u names no texture page entry (%u)", offset, entryOffset);
    }
    // Check every glyph before anything changes.
    std::vector<uint32_t> offsets(count);
    for (uint32_t i = 0; i < count; ++i) {
        record.U32(&offsets[i]);
        if (!file.Contains(offsets[i], 16))
            return file.Fail("glyph %u of the font at offset %u lies outside the file", i, offset);
        int16_t pairs = GameData_LoadI16(file.Data() + offsets[i] + 14);
        if (pairs > 0 && !file.Contains(static_cast<uint64_t>(offsets[i]) + 16, 4ull * pairs))
            return file.Fail(
                "the kerning pairs of glyph %u of the font at offset %u run past the end of the file", i,
                offset);
    }
    Clear();
    pageEntry = entry;
    size = newSize;
    bold = newBold;
    italic = newItalic;
    if ((range >> 16) & 0xFFu) charset = static_cast<int32_t>((range >> 16) & 0xFFu);
    if ((range >> 24) & 0xFFu) antialias = static_cast<int32_t>((range >> 24) & 0xFFu) - 1;
    first = static_cast<int32_t>(range & 0xFFFFu);
    last = newLast;
    textureWidth = entry ? entry->width : 0;
    textureHeight = entry ? entry->height : 0;
    xScale = xs;
    yScale = ys;
    glyphs = static_cast<FontGlyph**>(MM_ALLOC(sizeof(FontGlyph*) * (count ? count : 1), true));
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* src = file.Data() + offsets[i];
        int16_t pairs = GameData_LoadI16(src + 14);
        if (pairs < 0) pairs = 0;
        FontGlyph* g = NewGlyph(pairs);
        memcpy(g, src, sizeof(FontGlyph) + 4 * static_cast<size_t>(pairs));
        g->kerningCount = pairs;
        glyphs[i] = g;
        if (g->height > height) height = g->height;
    }
    glyphCount = static_cast<int32_t>(count);
    name = String_Duplicate(displayName);
    return true;
}

CFontWq::CFontWq(int32_t sprite, const char* characters, bool proportional, int32_t separation) {
    Clear();
    int32_t frames = 0, spriteWidth = 0, spriteHeight = 0;
    if (!Sprite_GetFrameInfo(sprite, &frames, &spriteWidth, &spriteHeight)) return;
    spriteIndex = sprite;
    std::vector<uint16_t> codes;
    if (characters) {
        codes.reserve(static_cast<size_t>(UTF8_Length(characters)));
        for (const char* p = characters; *p;)
            codes.push_back(UTF8_Decode(&p));
    }
    if (static_cast<int64_t>(codes.size()) > frames)
        codes.resize(static_cast<size_t>(frames > 0 ? frames : 0));
    bool appended = std::find(codes.begin(), codes.end(), 32) == codes.end();
    if (appended) codes.push_back(32);
    int32_t count = static_cast<int32_t>(codes.size());
    glyphs = static_cast<FontGlyph**>(MM_ALLOC(sizeof(FontGlyph*) * static_cast<size_t>(count), true));
    int32_t widest = -999;
    for (int32_t j = 0; j < count; ++j) {
        int32_t left = 0, right = spriteWidth;
        if (proportional && j < frames) {
            int32_t l, r;
            if (Sprite_GetFrameSpan(sprite, j, &l, &r)) {
                left = l;
                right = r;
            }
        }
        FontGlyph* g = NewGlyph(0);
        g->character = codes[j];
        g->width = static_cast<int16_t>(j);
        g->height = static_cast<int16_t>(spriteHeight);
        g->shift = static_cast<int16_t>(separation + right - left);
        g->offset = static_cast<int16_t>(-left);
        glyphs[j] = g;
        if (!(appended && j == count - 1) && g->shift > widest) widest = g->shift;
    }
    if (appended) glyphs[count - 1]->shift = static_cast<int16_t>(widest);
    glyphCount = count;
    height = spriteHeight;
    SortGlyphs(glyphs, glyphCount);
    first = glyphs[0]->character;
    last = first + glyphCount;
}

CFontWq::CFontWq(const char* fileName, int32_t fontSize, bool isBold, bool isItalic, int32_t firstChar,
                 int32_t lastChar) {
    Clear();
    name = String_Duplicate(fileName ? fileName : "");
    size = fontSize;
    bold = isBold;
    italic = isItalic;
    first = std::max(firstChar, 0);
    last = std::min(lastChar, 255);
    charset = 0;
    antialias = 3;
    LoadFreeType();
    if (texture < 0) CreateTexture();
}

void CFontWq::LoadFreeType() {
    int64_t read = 0;
    void* data = nullptr;
    if (name[0])
        data = LoadSave_SaveFileExists(name) ? LoadSave_ReadSaveFile(name, &read)
                                             : LoadSave_ReadBundleFile(name, &read);
    if (!data || read > INT32_MAX) {
        MM_FREE(data);
        TraceConsole->Output("FreeType :: unable to find font file %s\n", name);
        return;
    }
    fileData = static_cast<uint8_t*>(data);
    fileSize = static_cast<int32_t>(read);
    FT_Face face = nullptr;
    FT_Error e = FT_New_Memory_Face(Font_FreeTypeLibrary(), fileData, fileSize, 0, &face);
    if (e) {
        TraceConsole->Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", e, e, name);
        return;
    }
    e = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size) * 64, 0, 0);
    if (e) {
        TraceConsole->Output("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", e, e);
        FT_Done_Face(face);
        return;
    }
    e = FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    if (e) {
        TraceConsole->Output("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n",
                             e, e);
        FT_Done_Face(face);
        return;
    }
    // The characters of the map in its order, with their glyph indices.
    std::vector<std::pair<FT_ULong, FT_UInt>> map;
    FT_UInt index = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0; c = FT_Get_Next_Char(face, c, &index))
        map.emplace_back(c, index);
    int32_t count = static_cast<int32_t>(map.size()) + 1;
    glyphs = static_cast<FontGlyph**>(MM_ALLOC(sizeof(FontGlyph*) * static_cast<size_t>(count), true));
    FontGlyph* space = NewGlyph(0);
    space->character = 32;
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, 32), FT_LOAD_DEFAULT) == 0)
        space->shift = static_cast<int16_t>(RoundUp(face->glyph->metrics.horiAdvance));
    glyphs[0] = space;
    glyphCount = 1;
    const FT_Pos ascender = face->size->metrics.ascender;
    const bool kerning = FT_HAS_KERNING(face);
    int16_t pairs[kMaxKerningPairs][2];
    for (size_t i = 0; i < map.size(); ++i) {
        int32_t pairCount = 0;
        if (kerning) {
            // Pairs with every earlier character of the map, the earlier one on the left; a
            // character keeps at most the first 128.
            for (size_t j = 0; j < i && pairCount < kMaxKerningPairs; ++j) {
                FT_Vector delta;
                if (FT_Get_Kerning(face, map[j].second, map[i].second, FT_KERNING_DEFAULT, &delta) == 0 &&
                    delta.x != 0) {
                    pairs[pairCount][0] = static_cast<int16_t>(map[j].first);
                    pairs[pairCount][1] = static_cast<int16_t>(RoundUp(delta.x));
                    ++pairCount;
                }
            }
        }
        FontGlyph* g = NewGlyph(pairCount);
        g->character = static_cast<uint16_t>(map[i].first);
        g->x = g->y = -1;
        if (FT_Load_Glyph(face, map[i].second, FT_LOAD_DEFAULT) == 0) {
            const FT_Glyph_Metrics& m = face->glyph->metrics;
            g->width = static_cast<int16_t>(RoundUp(m.width));
            g->height = static_cast<int16_t>(RoundUp(m.height + ascender - m.horiBearingY));
            g->shift = static_cast<int16_t>(RoundUp(m.horiAdvance));
            g->offset = static_cast<int16_t>(RoundUp(m.horiBearingX));
        }
        g->kerningCount = static_cast<int16_t>(pairCount);
        if (pairCount > 0) memcpy(g + 1, pairs, 4 * static_cast<size_t>(pairCount));
        glyphs[glyphCount++] = g;
    }
    SortGlyphs(glyphs, glyphCount);
    height = RoundUp(face->size->metrics.height);
    int32_t side = GlyphCache_TextureSide(height, RoundUp(face->size->metrics.max_advance));
    glyphCache.Init(side, side, face);
    glyphCells = static_cast<GlyphCacheCell**>(
        MM_ALLOC(sizeof(GlyphCacheCell*) * static_cast<size_t>(glyphCount), true));
    texture = glyphCache.TextureSlot();
    border = 0.0f;
}

// ---- Glyphs ----

FontGlyph* CFontWq::FindGlyph(uint16_t character) {
    int32_t low = 0, high = glyphCount - 1, found = -1;
    while (low <= high) {
        int32_t middle = low + (high - low) / 2;
        uint16_t c = glyphs[middle]->character;
        if (c == character) {
            found = middle;
            break;
        }
        if (c < character)
            low = middle + 1;
        else
            high = middle - 1;
    }
    if (found < 0) return character == kFallback ? nullptr : FindGlyph(kFallback);
    FontGlyph* glyph = glyphs[found];
    if (glyphCells) {
        uint32_t frame = Draw_Get()->FrameCounter();
        if (glyph->x == -1 && glyph->y == -1) {
            GlyphCacheCell* cell = glyphCache.Insert(glyph, frame);
            if (!cell) return nullptr;  // a cache without cells draws nothing
            glyphCells[found] = cell;
        }
        if (glyphCells[found]) glyphCells[found]->lastFrame = frame;
    }
    return glyph;
}

int32_t CFontWq::GetGlyphShift(uint16_t character) {
    FontGlyph* g = FindGlyph(character);
    return g ? g->shift : 0;
}

int32_t CFontWq::GetTextWidth(const uint16_t* text) {
    if (!text) return 0;
    int32_t width = 0;
    for (const uint16_t* p = text; *p; ++p)
        if (FontGlyph* g = FindGlyph(*p)) width += g->shift;
    return width;
}

TextureRef CFontWq::GetTextureRef() const {
    return pageEntry ? TextureRef::Entry(pageEntry) : TextureRef::Slot(texture);
}

void CFontWq::CreateTexture() {
    FreeTexture();
    if (spriteIndex >= 0 || !name || !name[0] || !alphaMap || alphaMapBytes <= 0) return;
    texture =
        Texture_CreateFromAlphaMap(textureWidth, textureHeight, alphaMap, static_cast<size_t>(alphaMapBytes));
}

void CFontWq::FreeTexture() {
    if (texture >= 0) {
        if (texture == glyphCache.TextureSlot()) glyphCache.DetachTexture();
        Texture_Free(texture);
    }
    texture = -1;
}

// ---- Drawing ----

bool CFontWq::SpriteExists() const {
    int32_t frames, w, h;
    return Sprite_GetFrameInfo(spriteIndex, &frames, &w, &h);
}

bool CFontWq::DrawTexture(int32_t* slot, float* uScale, float* vScale) const {
    *slot = pageEntry ? pageEntry->page : texture;
    const TextureSlot* s = Texture_Get(*slot);
    if (!s) return false;
    *uScale = s->uScale;
    *vScale = s->vScale;
    return true;
}

void CFontWq::Draw(float x, float y, const uint16_t* text, uint32_t colour, float alpha) {
    DrawLine(x, y, text, xScale, yScale, 0.0f, colour, alpha);
}

void CFontWq::DrawLine(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                       uint32_t colour, float alpha) {
    if (!text || !*text) return;
    DrawInterface* draw = Draw_Get();
    if (spriteIndex >= 0) {
        if (!SpriteExists()) return;
        for (const uint16_t* p = text; *p; ++p) {
            FontGlyph* g = FindGlyph(*p);
            if (!g) continue;
            if (g->character != 32)
                draw->SpriteDraw(spriteIndex, g->width, x + g->offset * xs, y, xs, ys, angle, colour, alpha);
            x += g->shift * xs;
        }
        return;
    }
    int32_t slot;
    float us, vs;
    if (!DrawTexture(&slot, &us, &vs)) return;
    uint32_t argb = Draw_ColourToARGB(colour, alpha);
    bool mark = draw->MarkQuadCorners();
    float z = draw->Depth();
    for (const uint16_t* p = text; *p; ++p) {
        FontGlyph* g = FindGlyph(*p);
        if (!g) continue;
        auto* v = static_cast<DrawVertex*>(draw->AllocVertices(4, slot, 24, 6));
        if (!v) return;
        float left = x + g->offset * xs - border, top = y - border;
        float right = x + g->offset * xs + g->width * xs + border, bottom = y + g->height * ys + border;
        const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        float u0, v0, u1, v1;
        if (pageEntry) {
            u0 = (pageEntry->x + g->x - border) * us;
            u1 = (pageEntry->x + g->x + g->width + border) * us;
            v0 = (pageEntry->y + g->y - border) * vs;
            v1 = (pageEntry->y + g->y + g->height + border) * vs;
        } else {
            u0 = g->x * us;
            u1 = (g->x + g->width) * us;
            v0 = g->y * vs;
            v1 = (g->y + g->height) * vs;
        }
        WriteQuad(v, corners, z, argb, mark, u0, v0, u1, v1);
        x += g->shift * xs;
    }
}

void CFontWq::DrawTransformed(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                              uint32_t colour, float alpha) {
    if (std::fabs(angle) < 0.001f) {
        DrawLine(x, y, text, xs, ys, angle, colour, alpha);
        return;
    }
    if (!text || !*text) return;
    float r = angle * 0.017453292f;
    float s = std::sin(r), c = std::cos(r);
    DrawInterface* draw = Draw_Get();
    if (spriteIndex >= 0) {
        if (!SpriteExists()) return;
        for (const uint16_t* p = text; *p; ++p) {
            FontGlyph* g = FindGlyph(*p);
            if (!g) continue;
            if (g->character != 32)
                draw->SpriteDraw(spriteIndex, g->width, x + c * g->offset * xs, y - s * g->offset * xs, xs,
                                 ys, angle, colour, alpha);
            x += c * g->shift * xs;
            y -= s * g->shift * xs;
        }
        return;
    }
    int32_t slot;
    float us, vs;
    if (!DrawTexture(&slot, &us, &vs)) return;
    uint32_t argb = Draw_ColourToARGB(colour, alpha);
    bool mark = draw->MarkQuadCorners();
    float z = draw->Depth();
    for (const uint16_t* p = text; *p; ++p) {
        FontGlyph* g = FindGlyph(*p);
        if (!g) continue;
        auto* v = static_cast<DrawVertex*>(draw->AllocVertices(4, slot, 24, 6));
        if (!v) return;
        float px = x + c * g->offset * xs, py = y - s * g->offset * xs;
        float trx = px + c * g->width * xs, trY = py - s * g->width * xs;
        float brx = trx + s * g->height * ys, bry = trY + c * g->height * ys;
        float blx = px + s * g->height * ys, bly = py + c * g->height * ys;
        const float corners[4][2] = {{px - border, py - border},
                                     {trx - border, trY - border},
                                     {brx + border, bry + border},
                                     {blx + border, bly + border}};
        float u0, v0, u1, v1;
        if (pageEntry) {
            u0 = (pageEntry->x + g->x - border) * us;
            u1 = (pageEntry->x + g->x + g->width + border) * us;
            v0 = (pageEntry->y + g->y - border) * vs;
            v1 = (pageEntry->y + g->y + g->height + border) * vs;
        } else {
            u0 = g->x * us;
            u1 = (g->x + g->width) * us;
            v0 = g->y * vs;
            v1 = (g->y + g->height) * vs;
        }
        WriteQuad(v, corners, z, argb, mark, u0, v0, u1, v1);
        x += c * g->shift * xs;
        y -= s * g->shift * xs;
    }
}

void CFontWq::DrawColour(float x, float y, const uint16_t* text, uint32_t c1, uint32_t c2, uint32_t c3,
                         uint32_t c4, float alpha) {
    if (!text || !*text) return;
    DrawInterface* draw = Draw_Get();
    int32_t frames = 0, spriteWidth = 0, spriteHeight = 0;
    bool sprite = spriteIndex >= 0;
    if (sprite && !Sprite_GetFrameInfo(spriteIndex, &frames, &spriteWidth, &spriteHeight)) return;
    // A line without width has no gradient to spread: every glyph takes the left colours.
    double w = GetTextWidth(text);
    auto amount = [w](double t) { return w > 0.0 ? t / w : 0.0; };
    TextureRef ref = GetTextureRef();
    double t = 0.0;
    for (const uint16_t* p = text; *p; ++p) {
        FontGlyph* g = FindGlyph(*p);
        if (!g) continue;
        if (sprite && g->character == 32) {
            x += g->shift * xScale;
            t += g->shift * xScale;
            continue;
        }
        uint32_t tl = Draw_MergeColour(c1, c2, amount(t)), bl = Draw_MergeColour(c4, c3, amount(t));
        uint32_t tr = Draw_MergeColour(c1, c2, amount(t + g->shift)),
                 br = Draw_MergeColour(c4, c3, amount(t + g->shift));
        if (sprite) {
            draw->SpriteDrawGeneral(spriteIndex, g->width, 0.0f, 0.0f, static_cast<float>(spriteWidth),
                                    static_cast<float>(spriteHeight), x + g->offset * xScale, y, xScale,
                                    yScale, 0.0f, tl, tr, br, bl, alpha);
            x += g->shift * xScale;
        } else {
            float scaleX = pageEntry ? xScale : 1.0f, scaleY = pageEntry ? yScale : 1.0f;
            draw->TextureDrawGeneral(ref, g->x, g->y, g->width, g->height, x + g->offset, y, scaleX, scaleY,
                                     0.0f, tl, tr, br, bl, alpha);
            x += g->shift;
        }
        t += g->shift;
    }
}

void CFontWq::DrawTransformedColour(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                                    uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    if (!text || !*text) return;
    DrawInterface* draw = Draw_Get();
    int32_t frames = 0, spriteWidth = 0, spriteHeight = 0;
    bool sprite = spriteIndex >= 0;
    if (sprite && !Sprite_GetFrameInfo(spriteIndex, &frames, &spriteWidth, &spriteHeight)) return;
    float r = angle * 0.017453292f;
    float s = std::sin(r), c = std::cos(r);
    double w = GetTextWidth(text);
    auto amount = [w](double t) { return w > 0.0 ? t / w : 0.0; };
    TextureRef ref = GetTextureRef();
    double t = 0.0;
    for (const uint16_t* p = text; *p; ++p) {
        FontGlyph* g = FindGlyph(*p);
        if (!g) continue;
        float px = x + c * g->offset * xs, py = y - s * g->offset * xs;
        bool drawn = !(sprite && g->character == 32);
        if (drawn) {
            uint32_t tl = Draw_MergeColour(c1, c2, amount(t)), bl = Draw_MergeColour(c4, c3, amount(t));
            uint32_t tr = Draw_MergeColour(c1, c2, amount(t + g->shift));
            uint32_t br = Draw_MergeColour(c4, c3, amount(t + g->shift));
            if (sprite)
                draw->SpriteDrawGeneral(spriteIndex, g->width, 0.0f, 0.0f, static_cast<float>(spriteWidth),
                                        static_cast<float>(spriteHeight), px, py, xs, ys, angle, tl, tr, br,
                                        bl, alpha);
            else
                draw->TextureDrawGeneral(ref, g->x, g->y, g->width, g->height, px, py, xs, ys, r, tl, tr, br,
                                         bl, alpha);
            t += g->shift;
        }
        x += c * g->shift * xs;
        y -= s * g->shift * xs;
    }
}
