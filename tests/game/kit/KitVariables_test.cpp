#include <gtest/gtest.h>

#include "Files/Object/Object_Instance.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Variable/Variable.h"
#include "kit/Kit.h"
#include "support/ErrorCapture.h"

using namespace wq;

namespace {
class KitVariablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        Variable_Global_Create(4);
    }
    void TearDown() override { Runtime_ResetAll(); }

    SlotName rows[3] = {{"grid", 0}, {"label", 1}, {"hp", 2}};
    InstanceVar grid{&rows[0]};
    InstanceVar label{&rows[1]};
    InstanceVar hp{&rows[2]};
    SlotName globalRows[1] = {{"score", 3}};
    GlobalVar score{&globalRows[0]};
    CInstance a{0, 0, 100001, 0, false};
    CInstance b{0, 0, 100002, 0, false};
    ErrorCapture errors;
};
}  // namespace

TEST_F(KitVariablesTest, AssigningOneVariableToAnotherCopiesTheValue) {
    Slot(&a, label) = Value("first");
    Slot(&b, label) = Slot(&a, label);
    Slot(&a, label) = Value("second");
    EXPECT_STREQ(Slot(&b, label).Get().Text(), "first");
    EXPECT_EQ(Slot(&b, label).Raw()->str->refCount, 1);

    Global(score) = 5;
    Global(score) += 2;
    Value old = Global(score)++;
    EXPECT_EQ(old.Real(), 7);
    EXPECT_EQ(Global(score).Real(), 8);
}

TEST_F(KitVariablesTest, ElementsAreWrittenCopyOnWriteAndReadWithTheRuntimesChecks) {
    Slot(&a, grid).Set(1, 2, 5);
    Slot(&b, grid) = Slot(&a, grid);  // b shares a's array
    Slot(&b, grid).Set(0, 0, 9);      // ... and takes its own copy to write
    EXPECT_EQ(Slot(&a, grid).At(0, 0).Real(), 0);
    EXPECT_EQ(Slot(&b, grid).At(0, 0).Real(), 9);
    EXPECT_EQ(Slot(&b, grid).At(1, 2).Real(), 5);

    Slot(&a, grid).At(2, 0);
    EXPECT_EQ(errors.last(), "first index out of bounds request 2 maximum size is 2");
    Slot(&a, hp) = 1;
    Slot(&a, hp).At(0);
    EXPECT_EQ(errors.last(), "trying to index variable that is not an array");
}

TEST_F(KitVariablesTest, AVariableWithoutAnInstanceIsAFatalErrorNotACrash) {
    Slot(nullptr, hp) = 3;
    EXPECT_EQ(errors.last(), "Unable to access variable hp: there is no instance");
    EXPECT_TRUE(Slot(nullptr, hp).Get().Is(ValueKind::Undefined));
}

TEST_F(KitVariablesTest, SlotsBindByNameAndNamesTheGameDataLacksGoPastItsSlots) {
    Code_Variable_SetCounts(2, 2);
    Code_Variable_Register("hp", VARIABLE_SCOPE_INSTANCE, 0);
    Code_Variable_Register("grid", VARIABLE_SCOPE_INSTANCE, 1);
    Code_Variable_Register("score", VARIABLE_SCOPE_GLOBAL, 1);
    BindInstanceSlots(rows);
    BindGlobalSlots(globalRows);
    EXPECT_EQ(rows[0].slot, 1);  // grid
    EXPECT_EQ(rows[1].slot, 2);  // label: not in the game data
    EXPECT_EQ(rows[2].slot, 0);  // hp
    EXPECT_EQ(globalRows[0].slot, 1);
}

TEST_F(KitVariablesTest, AWithBlockRestoresSelfAndOtherOnEveryWayOut) {
    Scope s("wql_Object_kt_Step_0", &a, &b);

    auto visitOther = [&]() -> int {
        for (With with(s, -2); with.Next();) {  // other
            EXPECT_EQ(s.self, &b);
            EXPECT_EQ(s.other, &a);
            return 1;  // leaves the block from inside the body
        }
        return 0;
    };
    EXPECT_EQ(visitOther(), 1);
    EXPECT_EQ(s.self, &a);
    EXPECT_EQ(s.other, &b);

    int runs = 0;
    for (With with(s, -4); with.Next();)  // noone
        ++runs;
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(s.self, &a);
    EXPECT_EQ(s.other, &b);
}
