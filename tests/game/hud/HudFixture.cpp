#include "game/hud/HudFixture.h"

#include <cmath>
#include <limits>
#include <map>

#include "Files/Code/Code_Trace.h"
#include "Files/Function/Function_Table.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

using namespace wq;

namespace match_test {

namespace {

std::vector<HudPrim>* g_prims = nullptr;
int g_insideBuiltin = 0;  // a recorded built-in is running: its own drawing is not recorded again

std::map<std::string, BuiltinRoutine>& RealRoutines() {
    static std::map<std::string, BuiltinRoutine> routines;
    return routines;
}

HudPrim WithState(std::string name) {
    HudPrim p;
    p.name = std::move(name);
    p.colour = GR_Draw_GetColour();
    p.font = GR_Text_GetFont();
    p.halign = GR_Text_GetHAlign();
    p.valign = GR_Text_GetVAlign();
    p.fog = g_GPUSettings.fogOn;
    p.fogColour = g_GPUSettings.fogColour;
    if (const TraceFrame* f = TraceFrameHead) {
        p.top = {f->name ? f->name : "", f->line};
        if (const TraceFrame* g = f->previous) p.next = {g->name ? g->name : "", g->line};
    }
    return p;
}

void Recorded(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    const std::string name = CurrentBuiltin->name;
    HudPrim p = WithState(name);
    for (int i = 0; i < argc; ++i) {
        ScriptValue* a = &args[i];
        switch (a->Kind()) {
            case ValueKind::Real:
            case ValueKind::Bool:
                p.args.push_back(a->real);
                break;
            case ValueKind::Int32:
                p.args.push_back(a->i32);
                break;
            case ValueKind::Int64:
                p.args.push_back(static_cast<double>(a->i64));
                break;
            case ValueKind::String: {
                const char* text = ScriptValue_GetText(a);
                p.text = text ? text : "";
                p.args.push_back(std::numeric_limits<double>::quiet_NaN());
                break;
            }
            default:
                p.args.push_back(std::numeric_limits<double>::quiet_NaN());
                break;
        }
    }
    if (g_prims) g_prims->push_back(std::move(p));
    ++g_insideBuiltin;
    RealRoutines().at(name)(result, self, other, argc, args);
    --g_insideBuiltin;
}

void Wrap(const char* name) {
    int id = -1;
    ASSERT_TRUE(Function_Find(name, &id)) << name;
    BuiltinRoutine routine = nullptr;
    Function_GetInfo(id, nullptr, &routine, nullptr, nullptr);
    if (routine == Recorded) return;
    RealRoutines()[name] = routine;
    Function_Replace(name, Recorded);
}

// The sprite and frame whose texture this is (-1 when none).
void FindSprite(TextureRef ref, int32_t* sprite, int32_t* frame) {
    *sprite = *frame = -1;
    for (int32_t i = 0; i < Sprite_GetCount(); ++i) {
        const CSprite* s = Sprite_Get(i);
        if (!s) continue;
        for (int32_t f = 0; f < s->frameCount; ++f) {
            const TextureRef r = s->GetTextureRef(f);
            if (r.entry == ref.entry && r.slot == ref.slot) {
                *sprite = i;
                *frame = f;
                return;
            }
        }
    }
}

}  // namespace

// The fixture's 2-D layer in front of the recording one: sprites drawn by the direct entries are
// recorded on their way through.
class HudDrawRecorder : public DrawInterface {
public:
    explicit HudDrawRecorder(RecordingDraw& inner) : inner_(inner) {}

    float Depth() override { return inner_.Depth(); }
    uint32_t FrameCounter() override { return inner_.FrameCounter(); }
    bool MarkQuadCorners() override { return inner_.MarkQuadCorners(); }
    void* AllocVertices(int32_t kind, int32_t slot, int32_t size, int32_t count) override {
        return inner_.AllocVertices(kind, slot, size, count);
    }
    void Flush() override { inner_.Flush(); }
    void PrimitiveBegin(int32_t kind, int32_t slot) override { inner_.PrimitiveBegin(kind, slot); }
    void Vertex(float x, float y) override { inner_.Vertex(x, y); }
    void PrimitiveEnd() override { inner_.PrimitiveEnd(); }
    void RectangleColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3,
                         uint32_t c4, bool outline) override {
        inner_.RectangleColour(x1, y1, x2, y2, c1, c2, c3, c4, outline);
    }
    bool TextureDraw(TextureRef texture, float x, float y) override {
        if (g_insideBuiltin == 0) {
            HudPrim p = WithState("sprite");
            FindSprite(texture, &p.sprite, &p.frame);
            const CSprite* s = p.sprite >= 0 ? Sprite_Get(p.sprite) : nullptr;
            // The simple form hands over the frame's corner: give back the origin's point.
            p.args = {x + (s ? s->xOrigin : 0), y + (s ? s->yOrigin : 0), 1, 1, 0, 16777215,
                      GR_Draw_GetAlpha()};
            if (g_prims) g_prims->push_back(std::move(p));
        }
        return inner_.TextureDraw(texture, x, y);
    }
    bool TextureDrawExt(TextureRef texture, float xo, float yo, float x, float y, float xs, float ys,
                        float angle, uint32_t colour, float alpha) override {
        if (g_insideBuiltin == 0) {
            HudPrim p = WithState("sprite");
            FindSprite(texture, &p.sprite, &p.frame);
            // The angle back in degrees, to a thousandth (the device takes radians in single precision).
            const double degrees = std::round(angle * 180.0 / M_PI * 1000.0) / 1000.0;
            p.args = {x, y, xs, ys, degrees, static_cast<double>(colour), alpha};
            if (g_prims) g_prims->push_back(std::move(p));
        }
        return inner_.TextureDrawExt(texture, xo, yo, x, y, xs, ys, angle, colour, alpha);
    }
    bool TextureDrawPart(TextureRef texture, float left, float top, float w, float h, float x, float y,
                         float xs, float ys, float angle, uint32_t colour, float alpha) override {
        return inner_.TextureDrawPart(texture, left, top, w, h, x, y, xs, ys, angle, colour, alpha);
    }
    bool TextureDrawGeneral(TextureRef texture, float left, float top, float w, float h, float x, float y,
                            float xs, float ys, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                            uint32_t c4, float alpha) override {
        return inner_.TextureDrawGeneral(texture, left, top, w, h, x, y, xs, ys, angle, c1, c2, c3, c4,
                                         alpha);
    }
    bool TextureDrawTiled(TextureRef texture, float xo, float yo, float x, float y, float xs, float ys,
                          bool th, bool tv, float al, float at, float aw, float ah, uint32_t colour,
                          float alpha) override {
        return inner_.TextureDrawTiled(texture, xo, yo, x, y, xs, ys, th, tv, al, at, aw, ah, colour, alpha);
    }
    void SpriteDraw(int32_t sprite, int32_t frame, float x, float y, float xs, float ys, float angle,
                    uint32_t colour, float alpha) override {
        inner_.SpriteDraw(sprite, frame, x, y, xs, ys, angle, colour, alpha);
    }
    void SpriteDrawGeneral(int32_t sprite, int32_t frame, float left, float top, float w, float h, float x,
                           float y, float xs, float ys, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                           uint32_t c4, float alpha) override {
        inner_.SpriteDrawGeneral(sprite, frame, left, top, w, h, x, y, xs, ys, angle, c1, c2, c3, c4, alpha);
    }

private:
    RecordingDraw& inner_;
};

HudTest::HudTest() : recorder_(std::make_unique<HudDrawRecorder>(draw)) {}
HudTest::~HudTest() = default;

void HudTest::SetUp() {
    MatchTest::SetUp();
    RealRoutines().clear();
    g_prims = &prims;
    g_insideBuiltin = 0;
    Global(gv::iam) = 1;
    StartUnitMatch();
    Watch({"draw_line", "draw_line_width", "draw_line_width_color", "draw_line_width_colour", "draw_point",
           "draw_circle", "draw_rectangle", "draw_roundrect", "draw_sprite", "draw_sprite_ext",
           "draw_sprite_part", "draw_sprite_stretched_ext", "draw_text", "draw_text_ext"});
    Draw_Set(recorder_.get());
    PlaceViewZero(0, 0);
    prims.clear();
}

void HudTest::TearDown() {
    Draw_Set(&draw);
    g_prims = nullptr;
    RealRoutines().clear();
    MatchTest::TearDown();
}

void HudTest::PlaceViewZero(double x, double y) {
    ASSERT_NE(CurrentRoom, nullptr);
    PlaceMatchViews(x, y);
    ApplyView(0);
}

void HudTest::ApplyView(int32_t view) {
    const auto& v = CurrentRoom->views[view];
    GR_SetView2D(v.xview, v.yview, v.wview, v.hview, v.angle);
}

void HudTest::DrawHud(int32_t view) {
    const int32_t kept = g_Frame.currentView;
    g_Frame.currentView = view;
    ApplyView(view);
    Perform(Controller(), EVENT_DRAW, 0);
    g_Frame.currentView = kept;
}

CInstance* HudTest::AddUnit(const NewUnitSetup& setup) {
    return NewUnit(setup);
}

CInstance* HudTest::AddProjectile(double x, double y) {
    return Make(obj::obj_proj, x, y);
}

CInstance* HudTest::AddEditor() {
    return Make(obj::editor_ui);
}

void HudTest::Without(int32_t object) {
    CallByName("instance_deactivate_object", {Value(object)});
}

void HudTest::Watch(std::initializer_list<const char*> names) {
    for (const char* name : names)
        Wrap(name);
}

std::vector<const HudPrim*> HudTest::Named(const std::string& name) const {
    std::vector<const HudPrim*> out;
    for (const HudPrim& p : prims)
        if (p.name == name) out.push_back(&p);
    return out;
}

int32_t EventLine(const HudPrim& p) {
    constexpr const char* kEvent = "wql_Object_ingame_sys_Draw_0";
    if (p.top.name == kEvent) return p.top.line;
    if (p.next.name == kEvent) return p.next.line;
    return -1;
}

uint32_t AlphaByte(double alpha) {
    const float kept = GR_Draw_GetAlpha();
    GR_Draw_SetAlpha(static_cast<float>(alpha));
    const uint32_t byte = GR_Draw_GetAlphaByte();
    GR_Draw_SetAlpha(kept);
    return byte;
}

float Kept(double alpha) {
    const float before = GR_Draw_GetAlpha();
    GR_Draw_SetAlpha(static_cast<float>(alpha));
    const float kept = GR_Draw_GetAlpha();
    GR_Draw_SetAlpha(before);
    return kept;
}

}  // namespace match_test
