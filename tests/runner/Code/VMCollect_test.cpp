// The collector of script objects: what it keeps, what it frees, and that it does nothing outside
// script-object mode.
#include <gtest/gtest.h>

#include "BytecodeTestSupport.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Interpreter/VM_Collect.h"
#include "Files/Object/Object_Base.h"

namespace {

class VMCollect : public BytecodeTest {
protected:
    void SetUp() override {
        BytecodeTest::SetUp();
        Start();
    }
    void TearDown() override {
        ScriptObjectMode = false;
        BytecodeTest::TearDown();
    }
    // A new script object, reachable from nothing yet.
    static QzObjectBase* NewObject() { return QzObjectBase_Alloc(0, static_cast<uint32_t>(ValueKind::Unset), false); }
    static ScriptValue ValueOf(QzObjectBase* o) {
        ScriptValue v;
        v.obj = o;
        v.flags = 0;
        v.kindWord = static_cast<uint32_t>(ValueKind::Object);
        return v;
    }
    static bool Alive(QzObjectBase* o, int32_t index) { return ObjectTable_Get(index) == o; }
};

TEST_F(VMCollect, OutsideScriptObjectModeNothingIsFreed) {
    QzObjectBase* loose = NewObject();
    const int32_t index = loose->tableIndex;
    EXPECT_FALSE(GarbageCollect(nullptr));
    EXPECT_FALSE(GarbageCollect(loose)) << "no marking at all: nothing is reported unreached";
    EXPECT_TRUE(Alive(loose, index));
    QzObjectBase_Free(loose);
}

TEST_F(VMCollect, AMapEntryKeepsAnObjectUntilTheEntryGoes) {
    ScriptObjectMode = true;
    QzObjectBase* held = NewObject();
    const int32_t index = held->tableIndex;
    const int32_t map = DsMap_CreateFromPairs({});
    ScriptValue key, value = ValueOf(held);
    ScriptValue_MakeString(&key, "k");
    DsMap_Get(map)->Add(&key, &value);
    EXPECT_FALSE(GarbageCollect(held));
    EXPECT_FALSE(GarbageCollect(nullptr));
    EXPECT_TRUE(Alive(held, index));
    DsMap_Get(map)->Delete(&key);
    EXPECT_TRUE(GarbageCollect(held)) << "nothing reaches it now";
    EXPECT_TRUE(Alive(held, index)) << "a query frees nothing";
    GarbageCollect(nullptr);
    EXPECT_FALSE(Alive(held, index));
    ScriptValue_Release(&key);
}

TEST_F(VMCollect, InstancesAndTheGlobalObjectAreRoots) {
    ScriptObjectMode = true;
    CInstance* asleep = CurrentRoom->CreateInstance(0, 0, 0);
    asleep->deactivated = true;
    CurrentRoom->UpdateDeactivation();
    QzObjectBase* fromInstance = NewObject();
    QzObjectBase* fromGlobal = NewObject();
    QzObjectBase* loose = NewObject();
    const int32_t a = fromInstance->tableIndex, g = fromGlobal->tableIndex, l = loose->tableIndex;
    ScriptValue v = ValueOf(fromInstance);
    Variable_Set(asleep, VARIABLE_SLOT_BASE, ARRAY_INDEX_WHOLE, &v);
    v = ValueOf(fromGlobal);
    Variable_Global_Set(VARIABLE_SLOT_BASE, ARRAY_INDEX_WHOLE, &v);
    GarbageCollect(nullptr);
    EXPECT_TRUE(Alive(fromInstance, a)) << "reachable only from a deactivated instance";
    EXPECT_TRUE(Alive(fromGlobal, g));
    EXPECT_FALSE(Alive(loose, l));
    EXPECT_TRUE(Alive(asleep, asleep->tableIndex)) << "instances are their room's";

    // Without a room only what the global object reaches survives.
    CLiveRoom* room = CurrentRoom;
    Run_SetCurrentRoom(nullptr);
    GarbageCollect(nullptr);
    EXPECT_TRUE(Alive(fromGlobal, g));
    EXPECT_FALSE(Alive(fromInstance, a));
    Run_SetCurrentRoom(room);
}

}  // namespace
