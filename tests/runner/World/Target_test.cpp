#include <gtest/gtest.h>

#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_Target.h"
#include "WorldTestSupport.h"

namespace {
using world::MakeObject;
using world::MakeRoom;

enum Obj { kParent, kChild, kOther, kEmpty };
constexpr int32_t kSlot = 2;
constexpr int32_t kVar = VARIABLE_SLOT_BASE + kSlot;

class Targets : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        game.objects = {MakeObject("parent"), MakeObject("child", kParent), MakeObject("other"),
                        MakeObject("empty")};
        game.rooms = {MakeRoom("rm")};
        LoadGame();
        EnterRoomQuietly(0);
    }
    static ScriptValue Real(double d) {
        ScriptValue v;
        ScriptValue_MakeReal(&v, d);
        return v;
    }
    static double Read(int32_t target, bool* found) {
        ScriptValue out = Real(-1);
        *found = Variable_GetOnTarget(target, kVar, ARRAY_INDEX_WHOLE, &out);
        return out.real;
    }
};

TEST_F(Targets, WritesReachEveryInstanceTheTargetNames) {
    CInstance* p = CurrentRoom->CreateInstance(0, 0, kParent);
    CInstance* c = CurrentRoom->CreateInstance(0, 0, kChild);
    CInstance* o = CurrentRoom->CreateInstance(0, 0, kOther);
    ScriptValue five = Real(5), six = Real(6), seven = Real(7);
    EXPECT_TRUE(Variable_SetOnTarget(kParent, kVar, ARRAY_INDEX_WHOLE, &five));
    EXPECT_EQ(p->GetSlot(kSlot)->real, 5.0);
    EXPECT_EQ(c->GetSlot(kSlot)->real, 5.0) << "descendants too";
    EXPECT_TRUE(o->GetSlot(kSlot)->Is(ValueKind::Unset));
    EXPECT_TRUE(Variable_SetOnTarget(o->id, kVar, ARRAY_INDEX_WHOLE, &six));
    EXPECT_EQ(o->GetSlot(kSlot)->real, 6.0);
    EXPECT_TRUE(Variable_SetOnTarget(TARGET_ALL, kVar, ARRAY_INDEX_WHOLE, &seven));
    for (CInstance* i : {p, c, o})
        EXPECT_EQ(i->GetSlot(kSlot)->real, 7.0);
    EXPECT_TRUE(Variable_SetSlotOnTarget(kChild, kSlot, ARRAY_INDEX_WHOLE, &five));
    EXPECT_EQ(c->GetSlot(kSlot)->real, 5.0);
    EXPECT_EQ(p->GetSlot(kSlot)->real, 7.0);

    bool found = false;
    EXPECT_EQ(Read(kChild, &found), 5.0);
    EXPECT_TRUE(found);
    EXPECT_FALSE(TargetNotFound);
    Read(kEmpty, &found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(TargetNotFound);
    p->marked = true;
    Read(p->id, &found);
    EXPECT_FALSE(found) << "a destroyed instance no longer answers";
    EXPECT_FALSE(Variable_SetOnTarget(TARGET_NOONE, kVar, ARRAY_INDEX_WHOLE, &five));
}

TEST_F(Targets, AnInstanceChangedIntoTheObjectThisStepIsFound) {
    CInstance* changed = CurrentRoom->CreateInstance(0, 0, kOther);
    ScriptValue v = Real(3);
    ScriptValue_Assign(changed->GetSlot(kSlot), &v);
    changed->ChangeObjectIndex(kEmpty);
    bool found = false;
    EXPECT_EQ(Read(kEmpty, &found), 3.0);
    EXPECT_TRUE(found);
    ScriptValue out = Real(0);
    EXPECT_TRUE(Variable_GetSlotOnTarget(kEmpty, kSlot, ARRAY_INDEX_WHOLE, &out));
    EXPECT_EQ(out.real, 3.0);
    EXPECT_STREQ(Variable_TargetObjectName(changed->id), "empty");
}

TEST_F(Targets, WritingWhereNoInstanceIsReportsTheTarget) {
    ScriptValue v = Real(1);
    struct Case {
        int32_t target;
        const char* message;
    } cases[] = {
        {TARGET_ALL, "Unable to find any instance for object index '-3'"},
        {kEmpty, "Unable to find any instance for object index '3' name 'empty'"},
        {77, "Unable to find any instance for object index '77'"},
        {100999, "Unable to find any instance for object index '100999'"},
    };
    for (const Case& c : cases) {
        errors.Messages().clear();
        EXPECT_FALSE(Variable_SetOnTarget(c.target, kVar, ARRAY_INDEX_WHOLE, &v));
        ASSERT_EQ(errors.messages().size(), 1u) << c.target;
        EXPECT_EQ(errors.last(), c.message);
    }
    errors.Messages().clear();
    EXPECT_FALSE(Variable_SetSlotOnTarget(kEmpty, kSlot, ARRAY_INDEX_WHOLE, &v));
    EXPECT_TRUE(errors.messages().empty()) << "the slot form reports nothing";
}

}  // namespace
