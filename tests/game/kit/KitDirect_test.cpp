// The kit's direct calls answer what the same built-ins answer through the table, without it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Base/Base_Random.h"
#include "Files/Function/Function_Draw.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Function/Function_Buffer.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Math.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Function/Function_Table.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Runner/Runner_Reset.h"
#include "kit/Kit.h"
#include "support/ErrorCapture.h"

using namespace wq;

namespace {

CompiledBuiltinName g_names[] = {{"point_direction", -1}, {"lengthdir_x", -1}, {"lengthdir_y", -1},
                                 {"max", -1},             {"min", -1},         {"choose", -1},
                                 {"random", -1},          {"irandom_range", -1}, {"ds_grid_create", -1},
                                 {"ds_grid_get", -1},     {"ds_grid_set", -1},   {"buffer_write", -1},
                                 {nullptr, -1}};
const Builtin kPointDirection{&g_names[0]}, kLengthDirX{&g_names[1]}, kLengthDirY{&g_names[2]},
    kMax{&g_names[3]}, kMin{&g_names[4]}, kChoose{&g_names[5]}, kRandom{&g_names[6]},
    kIRandomRange{&g_names[7]}, kGridCreate{&g_names[8]}, kGridGet{&g_names[9]}, kGridSet{&g_names[10]},
    kBufferWrite{&g_names[11]};

class KitDirectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        MathFunctions_Register();
        GeometryFunctions_Register();
        RegisterDataStructureFunctions();
        BufferFunctions_Register();
        Function_ResolveCompiledNames(g_names);
    }
    void TearDown() override { Runtime_ResetAll(); }
    ErrorCapture errors;
};

TEST_F(KitDirectTest, NumbersMatchTheTable) {
    Scope s("wql_Script_kit_direct", nullptr, nullptr);
    const double points[][4] = {{0, 0, 0, 5}, {0, 0, -1, 0}, {1.5, 2.25, -7, 3.125}, {3, 3, 3, 3}};
    for (const auto& p : points) {
        EXPECT_EQ(PointDirection(p[0], p[1], p[2], p[3]),
                  s.Call(kPointDirection, {p[0], p[1], p[2], p[3]}).Real());
        EXPECT_EQ(LengthDirX(p[2], p[3] * 40), s.Call(kLengthDirX, {p[2], p[3] * 40}).Real());
        EXPECT_EQ(LengthDirY(p[2], p[3] * 40), s.Call(kLengthDirY, {p[2], p[3] * 40}).Real());
    }
    Random_SetSeed(31);
    const double viaTable = s.Call(kRandom, {8}).Real();
    const double rangeViaTable = s.Call(kIRandomRange, {-4, 4}).Real();
    Random_SetSeed(31);
    EXPECT_EQ(Random(8), viaTable);
    EXPECT_EQ(static_cast<double>(IRandomRange(-4, 4)), rangeViaTable);
    EXPECT_EQ(Abs(-3), 3);
    EXPECT_TRUE(errors.messages().empty());
}

TEST_F(KitDirectTest, ListsMatchTheTableKindAndAll) {
    Scope s("wql_Script_kit_direct", nullptr, nullptr);
    Value ten = "10";
    Value viaKit = Max({ten, 9, 2.5});
    Value viaTable = s.Call(kMax, {ten, 9, 2.5});
    ASSERT_TRUE(viaKit.Raw()->Is(ValueKind::String));
    EXPECT_STREQ(viaKit.Text(), viaTable.Text());
    EXPECT_EQ(Min({4, 5, -1}).Real(), s.Call(kMin, {4, 5, -1}).Real());
    EXPECT_EQ(Min({}).Real(), 0);

    // More values than fit inline.
    Value many = Max({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    EXPECT_EQ(many.Real(), 20);

    Random_SetSeed(2);
    std::vector<std::string> table;
    for (int i = 0; i < 6; ++i)
        table.push_back(s.Call(kChoose, {"a", "b", "c"}).Text());
    Random_SetSeed(2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Choose({"a", "b", "c"}).Text(), table[static_cast<size_t>(i)]) << i;
}

// The instance forwards act on the scope's self and other, and are safe without them.
TEST_F(KitDirectTest, InstancesAndTheGame) {
    const int32_t object = Object_Add();
    BuildObjectEventLists();
    auto* room = new CLiveRoom();
    room->CopyFrom(Room_Get(Room_Add()), false);
    Run_SetCurrentRoom(room);

    Scope outside("wql_Script_kit_direct", nullptr, nullptr);
    EXPECT_FALSE(InstanceExists(outside, object));
    EXPECT_FALSE(InstanceExists(outside, -1));
    EXPECT_EQ(InstanceNumber(outside, -2), 0);
    const int32_t id = InstanceCreate(3.5, 4, object);
    CInstance* made = Instance_FindById(id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->x, 3.5f);
    EXPECT_TRUE(InstanceExists(outside, object));
    EXPECT_EQ(InstanceNumber(outside, -3), 1);

    Scope inside("wql_Object_kit_Step_0", made, nullptr);
    EXPECT_TRUE(InstanceExists(inside, -1));
    EXPECT_EQ(InstanceNumber(inside, -1), 1);
    InstanceDestroy(inside);
    EXPECT_FALSE(InstanceExists(inside, -1));
    EXPECT_FALSE(InstanceExists(outside, id));
    InstanceDestroy(outside);  // no self: nothing

    GameEnd();
    EXPECT_EQ(PendingRoom, ROOM_END_GAME);
    EXPECT_TRUE(errors.messages().empty());
}

}  // namespace

namespace {

CompiledBuiltinName g_drawNames[] = {{"make_colour_rgb", -1}, {"draw_sprite", -1}, {"draw_set_alpha", -1},
                                     {nullptr, -1}};
const Builtin kMakeColourRGB{&g_drawNames[0]}, kDrawSprite{&g_drawNames[1]}, kDrawSetAlpha{&g_drawNames[2]};

TEST_F(KitDirectTest, ColoursAndSpritesMatchTheTable) {
    Function_Draw_Register();
    Function_ResolveCompiledNames(g_drawNames);
    RecordingDraw draw;
    Draw_Set(&draw);
    GR_ComputeVisibleArea(0, 0, 1000, 1000, 0);
    GR_MarkViewChanged();
    Sprite_Init();
    std::vector<uint32_t> pixels(8 * 3 * 8, 0xFFFFFFFFu);
    const int32_t sprite = Sprite_CreateEmpty();
    Sprite_Get(sprite)->LoadFromPixels(pixels.data(), 8 * 3, 8, 3, false, false, false, 0, 0, true);
    CInstance* self = new CInstance(0, 0, 100001, -1, false);
    self->image_index = 2.7f;
    {
        Scope s("wql_Script_kit_direct", self, nullptr);
        EXPECT_EQ(MakeColourRGB(255, 128, 0), s.Call(kMakeColourRGB, {255, 128, 0}).Real());
        EXPECT_EQ(MakeColourRGB(300, 0, 0), 300);
        for (double alpha : {0.2, 1.5, -0.25, 0.5}) {
            s.Call(kDrawSetAlpha, {alpha});
            const uint32_t viaTable = GR_Draw_GetColour();
            GR_Draw_SetColour(0);
            GR_Draw_SetAlpha(1);
            DrawSetAlpha(alpha);
            EXPECT_EQ(GR_Draw_GetColour(), viaTable) << alpha;
        }
        DrawSprite(s, sprite, -1, 5, 6);
        s.Call(kDrawSprite, {sprite, -1, 5, 6});
    }
    ASSERT_EQ(draw.calls.size(), 2u);
    EXPECT_EQ(draw.calls[0].texture.PixelSlot(), Sprite_Get(sprite)->GetTextureRef(2).PixelSlot());
    EXPECT_EQ(draw.calls[1].texture.PixelSlot(), draw.calls[0].texture.PixelSlot());
    EXPECT_EQ(draw.calls[1].args, draw.calls[0].args);
    delete self;
    Draw_Set(nullptr);
    EXPECT_TRUE(errors.messages().empty());
}

TEST_F(KitDirectTest, GridCellsMatchTheTable) {
    Scope s("wql_Script_kit_direct", nullptr, nullptr);
    const int32_t viaKit = GridCreate(3, 2);
    const double viaTable = s.Call(kGridCreate, {3, 2}).Real();
    EXPECT_EQ(viaTable, viaKit + 1);
    GridSet(viaKit, 2, 1, "cell");
    s.Call(kGridSet, {viaTable, 2, 1, "cell"});
    EXPECT_STREQ(GridGet(viaKit, 2, 1).Text(), s.Call(kGridGet, {viaTable, 2, 1}).Text());

    // Outside the grid the kit reads cell (0, 0) where the built-in gives undefined; neither writes.
    GridSet(viaKit, 0, 0, 4);
    GridSet(viaKit, 3, 0, 9);
    EXPECT_EQ(GridGet(viaKit, 3, 0).Real(), 4);
    EXPECT_TRUE(s.Call(kGridGet, {viaTable, 3, 0}).Is(ValueKind::Undefined));
    static std::vector<std::string> reports;
    Builtin_SetErrorReporter([](const char* text) { reports.push_back(text); });
    EXPECT_TRUE(GridGet(viaKit + 5, 0, 0).Is(ValueKind::Undefined));
    EXPECT_EQ(reports, std::vector<std::string>{"Data structure with index does not exist."});
    EXPECT_EQ(GridCreate(-1, 1), -1);
}

TEST_F(KitDirectTest, BufferWritesMatchTheTable) {
    Scope s("wql_Script_kit_direct", nullptr, nullptr);
    const int32_t viaKit = Buffer_Create(4, buffer_grow, 4), viaTable = Buffer_Create(4, buffer_grow, 4);
    const struct {
        int32_t type;
        Value value;
    } writes[] = {{buffer_u32, 2}, {buffer_s32, -1}, {buffer_string, "hello"}, {buffer_u8, 300}, {buffer_f64, 0.5}};
    for (const auto& w : writes)
        EXPECT_EQ(BufferWrite(viaKit, w.type, w.value), s.Call(kBufferWrite, {viaTable, w.type, w.value}).Real());
    const IBuffer* a = Buffer_Get(viaKit);
    const IBuffer* b = Buffer_Get(viaTable);
    ASSERT_EQ(a->position, b->position);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a->data), static_cast<size_t>(a->position)),
              std::string(reinterpret_cast<const char*>(b->data), static_cast<size_t>(b->position)));
    static std::vector<std::string> reports;
    Builtin_SetErrorReporter([](const char* text) { reports.push_back(text); });
    EXPECT_EQ(BufferWrite(99, buffer_u8, 1), -1);  // a bad index, as the row answers it
    Builtin_SetErrorReporter(nullptr);
    EXPECT_EQ(reports, (std::vector<std::string>{"Illegal Buffer Index"}));
    EXPECT_TRUE(errors.messages().empty());
}

}  // namespace
