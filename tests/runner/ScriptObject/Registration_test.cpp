// What every game gets and what script-object games get on top: the runtime rows, the standard
// names on the global object only with the header's script-object bit, and the "wq" object.
#include <gtest/gtest.h>

#include "Files/Code/Code_Constant.h"
#include "Files/Function/Function_Table.h"
#include "LibraryTestSupport.h"
#include "runner/Runner/GameDataTestSupport.h"

namespace {

class StandardNames : public GameDataTest {};

TEST_F(StandardNames, OnlyTheScriptObjectBitBuildsThem) {
    for (const uint32_t flags : {0u, 0x8000u}) {
        Runtime_ResetAll();
        GameData_SetCompiledGame(&info);
        gamedata::GameData g = SampleGame();
        g.header.infoFlags = flags;
        ASSERT_TRUE(Load(g));
        ASSERT_NE(GlobalObject, nullptr);
        const bool on = flags != 0;
        EXPECT_EQ(ScriptObjectMode, on);
        for (const char* name : {"Object", "Array", "Math", "JSON", "wq"}) {
            const ScriptValue* v = GlobalObject->names ? JS_OwnStorage(GlobalObject, name) : nullptr;
            EXPECT_EQ(v != nullptr, on) << name << " with flags " << flags;
        }
        EXPECT_EQ(JS_Prototypes.object != nullptr, on);
    }
}

void Twice(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue_Release(result);
    ScriptValue_MakeReal(result, argc > 0 ? 2 * args[0].real : -1);
}

class WqObject : public LibraryTest {
public:
    void SetUp() override {
        ScriptObjectTest::SetUp();
        Code_Variable_SetCounts(0, 2);
        Variable_Global_Create(0);
        Function_Add("twice", Twice, 1, 0);
        Code_Constant_AddReal("c_answer", 42);
        Code_Constant_AddReal("global", 7);
        Variable_BuiltIn_Add("room_speed", [](CInstance*, int32_t, ScriptValue* out) {
            ScriptValue_MakeReal(out, 30);
            return true;
        }, nullptr);
        Variable_BuiltIn_Add("x", [](CInstance*, int32_t, ScriptValue* out) {
            ScriptValue_MakeReal(out, 1);
            return true;
        }, nullptr);
        JS_InitStandardObjects();
    }
    void TearDown() override {
        Function_Clear();
        Code_Constant_Free();
        Variable_BuiltIn_Clear();
        LibraryTest::TearDown();
    }
};

TEST_F(WqObject, BuiltinsAndConstantsAreReachable) {
    QzObjectBase* wq = Global("wq");
    ASSERT_NE(wq, nullptr);
    EXPECT_EQ(wq, JS_BuiltinObject());
    ScriptValue r = Call(wq, "twice", {Real(21)});
    EXPECT_EQ(r.real, 42.0);
    EXPECT_EQ(Get(Get(wq, "twice").obj, "length").real, 1.0);
    EXPECT_EQ(Get(wq, "c_answer").real, 42.0);
    EXPECT_EQ(JS_OwnStorage(wq, "global"), nullptr);
    // A global built-in variable is an accessor there (read through its getter); an instance's is not.
    const ScriptValue* room = JS_OwnStorage(wq, "room_speed");
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(JS_IsAccessorPair(room));
    EXPECT_EQ(Get(wq, "room_speed").real, 30.0);
    EXPECT_EQ(JS_OwnStorage(wq, "x"), nullptr);
}

TEST(RuntimeRows, EveryGameRegistersTheTwentyThree) {
    Function_Clear();
    JS_AddRuntimeFunctions();
    ASSERT_EQ(Function_Count(), 23);
    const char* name = nullptr;
    int count = 0, flag = 0;
    Function_GetInfo(0, &name, nullptr, &count, &flag);
    EXPECT_STREQ(name, "$ERROR");
    EXPECT_EQ(flag, 1);
    Function_GetInfo(6, &name, nullptr, &count, &flag);
    EXPECT_STREQ(name, "@@try_hook@@");
    EXPECT_EQ(count, 2);
    Function_GetInfo(22, &name, nullptr, &count, &flag);
    EXPECT_STREQ(name, "@@ForInIteratorDelete@@");
    Function_Clear();
}

}  // namespace
