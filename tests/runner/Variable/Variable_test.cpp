#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/GameData/GameData_File.h"
#include "Files/Base/Base_Hash.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Function/Function_Table.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_List.h"
#include "support/ErrorCapture.h"

namespace {
std::vector<std::string> g_shown;
void RecordMessage(const char* text) {
    g_shown.push_back(text);
}

double g_speed = 0;
bool GetSpeed(CInstance*, int32_t, ScriptValue* r) {
    ScriptValue_MakeReal(r, g_speed);
    return true;
}
bool SetSpeed(CInstance*, int32_t, ScriptValue* v) {
    g_speed = ScriptValue_ToReal(v);
    return true;
}
bool GetId(CInstance* self, int32_t, ScriptValue* r) {
    ScriptValue_MakeReal(r, self ? self->id : -4);
    return true;
}

ScriptValue Real(double d) {
    ScriptValue v;
    ScriptValue_MakeReal(&v, d);
    return v;
}

class Variables : public ::testing::Test {
protected:
    void SetUp() override { Runtime_ResetAll(); }
    void TearDown() override { Runtime_ResetAll(); }
    ErrorCapture errors;
};

TEST_F(Variables, BuiltinRowsReadWriteAndRefuseWithoutASetter) {
    Variable_BuiltIn_Add("speed", GetSpeed, SetSpeed);
    Variable_BuiltIn_Add("id", GetId, nullptr);
    CInstance self(0, 0, 100042, 0);
    int32_t speed = Variable_BuiltIn_Find("speed");
    int32_t id = Variable_BuiltIn_Find("id");
    EXPECT_EQ(Variable_BuiltIn_Find("ID"), -1);

    ScriptValue v = Real(3.5);
    EXPECT_TRUE(Variable_Set(&self, speed, ARRAY_INDEX_WHOLE, &v));
    EXPECT_EQ(g_speed, 3.5);
    ScriptValue out = Real(0);
    EXPECT_TRUE(Variable_Get(&self, id, ARRAY_INDEX_WHOLE, &out));
    EXPECT_EQ(out.real, 100042.0);

    v = Real(1);
    EXPECT_FALSE(Variable_Set(&self, id, ARRAY_INDEX_WHOLE, &v)) << "read-only";
    EXPECT_EQ(Variable_BuiltIn_GetName(id), std::string("id"));
    EXPECT_EQ(Variable_BuiltIn_GetName(7), std::string("<unknown built-in variable>"));
}

TEST_F(Variables, The501stBuiltinIsRefused) {
    ShowMessage_SetHandler(RecordMessage);
    g_shown.clear();
    for (int i = 0; i < 501; ++i)
        Variable_BuiltIn_Add(("v" + std::to_string(i)).c_str(), GetSpeed, nullptr);
    EXPECT_EQ(Variable_BuiltIn_Count(), 500);
    EXPECT_EQ(g_shown, (std::vector<std::string>{"INTERNAL ERROR: Adding too many variables"}));
    EXPECT_EQ(Variable_BuiltIn_Find("v500"), -1);
}

TEST_F(Variables, UserVariablesLiveInTheInstancesSlots) {
    CInstance self(0, 0, 100001, 0);
    ScriptValue v = Real(8);
    // Element [1][2] of slot 4 makes it an array.
    EXPECT_TRUE(Variable_Set(&self, VARIABLE_SLOT_BASE + 4, 1 * ARRAY_ROW_STRIDE + 2, &v));
    EXPECT_TRUE(self.GetSlot(4)->Is(ValueKind::Array));
    ScriptValue out = Real(0);
    EXPECT_TRUE(Variable_Get(&self, VARIABLE_SLOT_BASE + 4, 1 * ARRAY_ROW_STRIDE + 2, &out));
    EXPECT_EQ(out.real, 8.0);
    ScriptValue_Release(&out);
}

TEST_F(Variables, AGlobalWrittenFirstGetsFlagsSevenAndKeepsThemAfterwards) {
    Variable_Global_Create(4);
    ScriptValue v = Real(1);
    Variable_Global_Set(VARIABLE_SLOT_BASE + 2, ARRAY_INDEX_WHOLE, &v);
    EXPECT_EQ(GlobalObject->GetSlot(2)->flags, 7u);
    GlobalObject->GetSlot(2)->flags = VALUE_FLAG_WRITABLE;
    v = Real(2);
    Variable_Global_Set(VARIABLE_SLOT_BASE + 2, ARRAY_INDEX_WHOLE, &v);
    EXPECT_EQ(GlobalObject->GetSlot(2)->flags, uint32_t{VALUE_FLAG_WRITABLE});
    ScriptValue out = Real(0);
    EXPECT_TRUE(Variable_Global_Get(VARIABLE_SLOT_BASE + 2, ARRAY_INDEX_WHOLE, &out));
    EXPECT_EQ(out.real, 2.0);
}

void Callable(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}

TEST_F(Variables, ScriptObjectGlobalsFallBackToNamedPropertiesAndFunctions) {
    ScriptObjectMode = true;
    Code_Variable_NewLayout = true;
    Code_Variable_SetCounts(3, 0);
    Code_Variable_Register("title", VARIABLE_SCOPE_GLOBAL, 0);
    Code_Variable_Register("helper", VARIABLE_SCOPE_GLOBAL, 1);
    Function_Add("helper", Callable, 0, 0);
    Variable_Global_Create(3);
    GlobalObject->AddString("title", "named", 0);

    ScriptValue out;
    ScriptValue_MakeKind(&out, ValueKind::Unset);
    EXPECT_TRUE(Variable_Global_Get(VARIABLE_SLOT_BASE + 0, ARRAY_INDEX_WHOLE, &out));
    EXPECT_STREQ(ScriptValue_GetText(&out), "named");
    ScriptValue_Release(&out);

    ScriptValue_MakeKind(&out, ValueKind::Unset);
    EXPECT_TRUE(Variable_Global_Get(VARIABLE_SLOT_BASE + 1, ARRAY_INDEX_WHOLE, &out));
    ASSERT_TRUE(out.Is(ValueKind::Object));
    CVariableListNode* call = out.obj->names->Find("[[Call_Cpp]]");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->value.ptr, reinterpret_cast<void*>(&Callable));
    QzObjectBase_Free(out.obj);
}

TEST_F(Variables, NamesByScopeAndLayout) {
    Variable_BuiltIn_Add("x", GetSpeed, SetSpeed);
    Code_Variable_SetCounts(2, 2);
    EXPECT_EQ(Code_Variable_Register("score", VARIABLE_SCOPE_GLOBAL, 1), VARIABLE_SLOT_BASE + 1);
    EXPECT_EQ(Code_Variable_Register("hp", VARIABLE_SCOPE_INSTANCE, 0), VARIABLE_SLOT_BASE + 0);
    EXPECT_EQ(Code_Variable_Register("x", VARIABLE_SCOPE_BUILTIN, 9), 0);
    const char* locals[] = {"i", "j"};
    Code_Variable_AddLocalNames("wql_Script_walk", 2, locals);

    // The old-style list grows on demand; built-ins are found first.
    EXPECT_EQ(Code_Variable_Find("x"), 0);
    EXPECT_EQ(Code_Variable_FindOld("alpha"), -1);
    EXPECT_EQ(Code_Variable_Find("alpha"), VARIABLE_SLOT_BASE + 0);
    EXPECT_EQ(Code_Variable_Find("beta"), VARIABLE_SLOT_BASE + 1);
    EXPECT_EQ(Code_Variable_Find("alpha"), VARIABLE_SLOT_BASE + 0);
    EXPECT_EQ(Code_Variable_FindGlobalSlot("score"), 1);
    EXPECT_EQ(Code_Variable_FindInstanceSlot("score"), -1);

    struct Case {
        bool newLayout;
        int32_t scope;
        int32_t id;
        const char* name;
    } cases[] = {
        {false, VARIABLE_SCOPE_GLOBAL, VARIABLE_SLOT_BASE + 1, "beta"},
        {false, VARIABLE_SCOPE_INSTANCE, VARIABLE_SLOT_BASE + 7, "<unknown variable>"},
        {true, VARIABLE_SCOPE_GLOBAL, VARIABLE_SLOT_BASE + 1, "score"},
        {true, VARIABLE_SCOPE_INSTANCE_ALT, VARIABLE_SLOT_BASE + 0, "hp"},
        {true, 100123, VARIABLE_SLOT_BASE + 0, "hp"},
        {true, VARIABLE_SCOPE_LOCAL, VARIABLE_SLOT_BASE + 1, "j"},
        {true, VARIABLE_SCOPE_LOCAL_ALT, VARIABLE_SLOT_BASE + 2, "<unknown variable>"},
        {true, -3, VARIABLE_SLOT_BASE + 0, "alpha"},
        {true, VARIABLE_SCOPE_INSTANCE, 0, "x"},
    };
    for (const Case& c : cases) {
        Code_Variable_NewLayout = c.newLayout;
        EXPECT_STREQ(Code_Variable_GetName("wql_Script_walk", c.scope, c.id), c.name)
            << c.scope << " " << c.id;
    }
}

TEST_F(Variables, GlobalsSurviveASaveAndLoad) {
    Code_Variable_SetCounts(3, 0);
    Variable_Global_Create(3);
    Variable_Global_InitFlags();
    GlobalVarFlags[5] = 1;
    ScriptValue v = Real(12.5);
    Variable_Global_Set(VARIABLE_SLOT_BASE + 0, ARRAY_INDEX_WHOLE, &v);
    ScriptValue text;
    ScriptValue_MakeString(&text, "named");
    Variable_Global_Set(VARIABLE_SLOT_BASE + 2, ARRAY_INDEX_WHOLE, &text);
    ScriptValue_Release(&text);

    Buffer_Standard buffer(64, buffer_grow, 1);
    Variable_Global_Save(&buffer);
    Variable_Global_Create(3);
    Variable_Global_InitFlags();
    buffer.Seek(0, 0);
    Variable_Global_Load(&buffer);

    EXPECT_TRUE(errors.messages().empty());
    EXPECT_EQ(GlobalObject->GetSlot(0)->real, 12.5);
    EXPECT_TRUE(GlobalObject->GetSlot(1)->Is(ValueKind::Unset));
    EXPECT_STREQ(ScriptValue_GetText(GlobalObject->GetSlot(2)), "named");
    EXPECT_EQ(GlobalVarFlagCount, VARIABLE_GLOBAL_FLAG_COUNT);
    EXPECT_TRUE(Variable_Global_IsFlagged(VARIABLE_SLOT_BASE + 5));
    EXPECT_FALSE(Variable_Global_IsFlagged(VARIABLE_SLOT_BASE + 4));
}

TEST_F(Variables, LoadingGlobalsOfAnotherCountReportsAndReadsOn) {
    Code_Variable_SetCounts(2, 0);
    Variable_Global_Create(2);
    ScriptValue v = Real(4);
    Variable_Global_Set(VARIABLE_SLOT_BASE + 1, ARRAY_INDEX_WHOLE, &v);
    Buffer_Standard buffer(64, buffer_grow, 1);
    Variable_Global_Save(&buffer);

    Code_Variable_SetCounts(3, 0);
    Variable_Global_Create(3);
    buffer.Seek(0, 0);
    Variable_Global_Load(&buffer);
    EXPECT_EQ(errors.last(), "Save game format has changed");
    EXPECT_EQ(GlobalObject->GetSlot(1)->real, 4.0);
    EXPECT_EQ(GlobalVarFlagCount, 0) << "no flags were saved";
}
}  // namespace
