// The kit's direct calls answer what the same built-ins answer through the table, without it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Base/Base_Random.h"
#include "Files/Function/Function_Math.h"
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
                                 {"random", -1},          {"irandom_range", -1}, {nullptr, -1}};
const Builtin kPointDirection{&g_names[0]}, kLengthDirX{&g_names[1]}, kLengthDirY{&g_names[2]},
    kMax{&g_names[3]}, kMin{&g_names[4]}, kChoose{&g_names[5]}, kRandom{&g_names[6]},
    kIRandomRange{&g_names[7]};

class KitDirectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        MathFunctions_Register();
        GeometryFunctions_Register();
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
