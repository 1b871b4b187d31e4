#include <gtest/gtest.h>

#include <string>

#include "Files/Base/Base_Hash.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Console.h"
#include "Files/Option/Option_Main.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_List.h"

namespace {
ScriptValue Real(double d) {
    ScriptValue v;
    ScriptValue_MakeReal(&v, d);
    return v;
}

std::string* g_trace = nullptr;

class VariableList : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        g_trace = &trace;
        ConsoleDebuggerSink = [](const char* text) { *g_trace += text; };
        HeadlessMode = true;
    }
    void TearDown() override { Runtime_ResetAll(); }
    std::string trace;
};

TEST_F(VariableList, NamesSharingABucketAreBothFound) {
    // Two names whose CRC-32 lands in the same of the 64 buckets.
    std::string first = "name0", second;
    int bucket = CRC32_String(first.c_str()) & 63;
    for (int i = 1; second.empty(); ++i) {
        std::string candidate = "name" + std::to_string(i);
        if (static_cast<int>(CRC32_String(candidate.c_str()) & 63) == bucket) second = candidate;
    }
    CVariableList list;
    CVariableListNode* a = CVariableList_NewNameNode(first.c_str());
    CVariableListNode* b = CVariableList_NewNameNode(second.c_str());
    list.Insert(a);
    list.Insert(b);
    EXPECT_EQ(list.Find(first.c_str()), a);
    EXPECT_EQ(list.Find(second.c_str()), b);
    EXPECT_EQ(list.Find("name"), nullptr);
}

TEST_F(VariableList, SetByIdAddsOneNodeAndReusesIt) {
    CVariableList list;
    ScriptValue v = Real(5);
    list.SetById(100070, ARRAY_INDEX_WHOLE, &v);
    EXPECT_EQ(list.Count(), 1);
    v = Real(6);
    list.SetById(100070, ARRAY_INDEX_WHOLE, &v);
    list.SetById(100070 + 64, ARRAY_INDEX_WHOLE, &v);  // same bucket, another id
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.HasId(100070));
    ScriptValue out = Real(0);
    EXPECT_TRUE(list.GetById(100070, ARRAY_INDEX_WHOLE, &out));
    EXPECT_EQ(out.real, 6.0);
}

TEST_F(VariableList, AbsentIdsReadAsZeroOrTheMarker) {
    CVariableList list;
    ScriptValue out = Real(3);
    TargetNotFound = true;
    EXPECT_TRUE(list.GetById(100001, ARRAY_INDEX_WHOLE, &out));
    EXPECT_EQ(out.real, 0.0);
    EXPECT_FALSE(TargetNotFound);
    Option_MarkUnsetVariables = true;
    EXPECT_FALSE(list.GetById(100001, ARRAY_INDEX_WHOLE, &out));
    EXPECT_EQ(out.real, 12345678.9);
}

TEST_F(VariableList, SavedListsLoadIntoTheNamesThatStillExist) {
    int32_t hp = Code_Variable_Find("hp");
    int32_t gone = Code_Variable_Find("gone");
    int32_t mana = Code_Variable_Find("mana");
    CVariableList list;
    ScriptValue v = Real(10);
    list.SetById(hp, ARRAY_INDEX_WHOLE, &v);
    v = Real(20);
    list.SetById(gone, ARRAY_INDEX_WHOLE, &v);
    ScriptValue text;
    ScriptValue_MakeString(&text, "full");
    list.SetById(mana, ARRAY_INDEX_WHOLE, &text);
    ScriptValue_Release(&text);
    CVariableListNode* extra = CVariableList_NewKeyNode(&v);
    extra->hash = Code_Variable_Find("extra");
    ScriptValue_MakeInt32(&extra->key, extra->hash);
    list.Insert(extra);
    list.Remove(extra);  // removed nodes are not saved

    Buffer_Standard buffer(64, buffer_grow, 1);
    list.Serialise(&buffer);

    // Another game: "gone" has no id there.
    Code_Variable_Free();
    int32_t mana2 = Code_Variable_Find("mana");
    int32_t hp2 = Code_Variable_Find("hp");
    CVariableList loaded;
    buffer.Seek(0, 0);
    loaded.Deserialise(&buffer);

    EXPECT_EQ(loaded.Count(), 2);
    ScriptValue out = Real(0);
    loaded.GetById(hp2, ARRAY_INDEX_WHOLE, &out);
    EXPECT_EQ(out.real, 10.0);
    loaded.GetById(mana2, ARRAY_INDEX_WHOLE, &out);
    EXPECT_STREQ(ScriptValue_GetText(&out), "full");
    ScriptValue_Release(&out);
    EXPECT_EQ(trace, "WARNING: Load game failed to find variable \"gone\"\n");
}

TEST_F(VariableList, CopiesShareValuesAndClearedNodesAreReused) {
    CVariableList list;
    ScriptValue text;
    ScriptValue_MakeString(&text, "shared");
    list.SetById(100003, ARRAY_INDEX_WHOLE, &text);
    CVariableList copy;
    copy.CopyFrom(&list);
    EXPECT_EQ(text.str->refCount, 3);
    ScriptValue out = Real(0);
    copy.GetById(100003, ARRAY_INDEX_WHOLE, &out);
    EXPECT_EQ(out.str, text.str);
    ScriptValue_Release(&out);

    int pooled = CVariableList_PoolSize();
    copy.Clear();
    EXPECT_EQ(CVariableList_PoolSize(), pooled + 1);
    EXPECT_EQ(text.str->refCount, 2);
    ScriptValue v = Real(1);
    copy.SetById(100009, ARRAY_INDEX_WHOLE, &v);
    EXPECT_EQ(CVariableList_PoolSize(), pooled) << "the node came from the pool";

    // Keyed by value: an equal key under the comparison epsilon finds the node.
    CVariableListNode* keyed = CVariableList_NewKeyNode(&text);
    copy.Insert(keyed);
    ScriptValue probe;
    ScriptValue_MakeString(&probe, "shared");
    EXPECT_EQ(copy.FindValue(&probe), keyed);
    ScriptValue_Release(&probe);
    ScriptValue_Release(&text);
}
}  // namespace
