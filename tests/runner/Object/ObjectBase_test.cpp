#include <gtest/gtest.h>

#include <vector>

#include "Files/GameData/GameData_File.h"
#include "Files/Object/Object_Base.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_List.h"

namespace {
constexpr uint32_t kUnset = static_cast<uint32_t>(ValueKind::Unset);

class ObjectBase : public ::testing::Test {
protected:
    void SetUp() override { Runtime_ResetAll(); }
    void TearDown() override { Runtime_ResetAll(); }
};

TEST_F(ObjectBase, SparseSlotsComeIntoBeingOnFirstTouchAndKeepTheirCells) {
    CInstance instance(0, 0, 100001, 3);
    SlotCellPoolStats before = SlotCellPool_Stats();
    ScriptValue* five = instance.VariableRef(5);
    EXPECT_TRUE(five->Is(ValueKind::Unset));
    EXPECT_EQ(instance.slotMap->Count(), 1);
    EXPECT_EQ(instance.VariableRef(5), five);
    EXPECT_EQ(SlotCellPool_Stats().inUse, before.inUse + 1);

    // Seven slots fit the first map (threshold 6 is passed at the eighth insertion).
    std::vector<ScriptValue*> cells{five};
    for (int slot : {0, 1, 2, 3, 4, 6}) {
        cells.push_back(instance.GetSlot(slot));
        ScriptValue_MakeReal(cells.back(), slot * 10.0);
    }
    EXPECT_EQ(instance.slotMap->Capacity(), 8);
    instance.GetSlot(1000);
    EXPECT_EQ(instance.slotMap->Capacity(), 16);
    EXPECT_EQ(instance.slotMap->Count(), 8);
    EXPECT_EQ(instance.GetSlot(5), five);
    int i = 1;
    for (int slot : {0, 1, 2, 3, 4, 6}) {
        EXPECT_EQ(instance.GetSlot(slot), cells[i++]);
        EXPECT_EQ(instance.GetSlot(slot)->real, slot * 10.0);
    }
}

TEST_F(ObjectBase, RobinHoodMapFindsEveryKeyAcrossGrowth) {
    HashMap<int> map;
    std::vector<int> values(3000);
    // Keys that collide in the low bits, plus spread ones.
    for (int k = 0; k < 3000; ++k)
        map.Insert(k * 64 + (k % 3), &values[k]);
    EXPECT_EQ(map.Count(), 3000);
    for (int k = 0; k < 3000; ++k)
        ASSERT_EQ(map.Find(k * 64 + (k % 3)), &values[k]) << k;
    EXPECT_EQ(map.Find(1), nullptr);
    int seen = 0;
    map.ForEach([&](int32_t, int*) { ++seen; });
    EXPECT_EQ(seen, 3000);
    // Inserting a present key replaces its value and does not count twice.
    int other = 0;
    map.Insert(64 + 1, &other);
    EXPECT_EQ(map.Find(65), &other);
    EXPECT_EQ(map.Count(), 3000);
}

TEST_F(ObjectBase, FreeingAPlainObjectReleasesEverySlotAndPoolsIt) {
    QzObjectBase* object = QzObjectBase_Alloc(20, kUnset, false);
    ScriptValue text;
    ScriptValue_MakeString(&text, "held");
    ScriptString* record = text.str;
    // Enough slots for a grown map; the string sits in the last one touched.
    for (int slot = 0; slot < 12; ++slot)
        ScriptValue_MakeReal(object->GetSlot(slot), slot);
    ScriptValue_CopyInto(object->GetSlot(19), &text);
    EXPECT_EQ(record->refCount, 2);
    int64_t inUse = SlotCellPool_Stats().inUse;

    QzObjectBase_Free(object);
    EXPECT_EQ(record->refCount, 1);
    EXPECT_EQ(SlotCellPool_Stats().inUse, inUse - 13);
    EXPECT_EQ(object->slotMap, nullptr);
    EXPECT_EQ(object->tableIndex, -1);
    EXPECT_EQ(QzObjectBase_PoolSize(), 1);

    // The next allocation takes it back from the pool, empty.
    QzObjectBase* again = QzObjectBase_Alloc(4, kUnset, false);
    EXPECT_EQ(again, object);
    EXPECT_TRUE(again->GetSlot(19)->Is(ValueKind::Unset));
    QzObjectBase_Free(again);
    ScriptValue_Release(&text);
}

TEST_F(ObjectBase, PooledFlatArraysGrowWithTheSlotCount) {
    QzObjectBase* object = QzObjectBase_Alloc(2, kUnset, true);
    ScriptValue_MakeReal(object->GetSlot(1), 4.0);
    QzObjectBase_Free(object);
    // Reused with more slots and no request for a flat array: the kept array must cover them.
    QzObjectBase* again = QzObjectBase_Alloc(10, kUnset, false);
    ASSERT_EQ(again, object);
    ASSERT_NE(again->slots, nullptr);
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_TRUE(again->GetSlot(slot)->Is(ValueKind::Unset)) << slot;
    QzObjectBase_Free(again);
}

TEST_F(ObjectBase, ObjectTableGrowsByHalfAndReusesFreedEntries) {
    std::vector<QzObjectBase*> objects;
    for (int i = 0; i < 128; ++i)
        objects.push_back(QzObjectBase_Alloc(0, kUnset, false));
    EXPECT_EQ(ObjectTable_Capacity(), 128);
    objects.push_back(QzObjectBase_Alloc(0, kUnset, false));
    EXPECT_EQ(ObjectTable_Capacity(), 192);
    EXPECT_EQ(ObjectTable_Count(), 129);
    EXPECT_EQ(objects.back()->tableIndex, 128);

    int freed = objects[40]->tableIndex;
    QzObjectBase_Free(objects[40]);
    QzObjectBase* next = QzObjectBase_Alloc(0, kUnset, false);
    EXPECT_EQ(next->tableIndex, freed);
    EXPECT_EQ(ObjectTable_Get(freed), next);
    objects[40] = next;
    for (QzObjectBase* o : objects)
        QzObjectBase_Free(o);
    EXPECT_EQ(ObjectTable_Count(), 0);
}

TEST_F(ObjectBase, MarkingFollowsObjectValuesAndStopsAtCycles) {
    QzObjectBase* a = QzObjectBase_Alloc(0, kUnset, false);
    QzObjectBase* b = QzObjectBase_Alloc(0, kUnset, false);
    QzObjectBase* unreachable = QzObjectBase_Alloc(0, kUnset, false);
    ScriptValue* ab = a->GetSlot(3);
    ab->obj = b;
    ab->kindWord = static_cast<uint32_t>(ValueKind::Object);
    ab->flags = 0;
    ScriptValue* ba = b->GetSlot(0);
    ba->obj = a;
    ba->kindWord = static_cast<uint32_t>(ValueKind::Accessor);
    ba->flags = 0;
    ScriptValue* self = a->GetSlot(4);
    self->obj = a;
    self->kindWord = static_cast<uint32_t>(ValueKind::Object);
    self->flags = 0;

    std::vector<uint8_t> marks(ObjectTable_Capacity(), 0);
    GC_CurrentPass = 7;
    a->Mark(marks.data(), static_cast<int>(marks.size()));
    EXPECT_EQ(marks[a->tableIndex], 1);
    EXPECT_EQ(marks[b->tableIndex], 1);
    EXPECT_EQ(marks[unreachable->tableIndex], 0);
    EXPECT_EQ(b->markStamp, 7u);

    // Object values do not own their objects: freeing does not follow them.
    QzObjectBase_Free(a);
    QzObjectBase_Free(b);
    QzObjectBase_Free(unreachable);
    GC_CurrentPass = 0;
}

TEST_F(ObjectBase, AddOperationsStoreUnlessTheObjectIsNotExtensible) {
    ScriptObjectMode = true;
    QzObjectBase* object = QzObjectBase_Alloc(0, kUnset, false);
    ASSERT_NE(object->names, nullptr);
    object->AddString("title", "abc", VALUE_FLAG_WRITABLE);
    object->AddInt("count", 3, 0);
    object->AddNull("nothing", 0);
    CVariableListNode* title = object->names->Find("title");
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(ScriptValue_GetText(&title->value), "abc");
    EXPECT_EQ(title->value.flags, uint32_t{VALUE_FLAG_WRITABLE});
    EXPECT_TRUE(object->names->Find("count")->value.Is(ValueKind::Real));
    EXPECT_TRUE(object->names->Find("nothing")->value.Is(ValueKind::Null));

    // An array stored by value gains a reference and, having no owner, takes the property.
    ScriptValue array;
    array.bits = 0;
    array.flags = 0;
    array.kindWord = static_cast<uint32_t>(ValueKind::Array);
    array.arr = ScriptArray_Create(nullptr);
    object->AddValue("list", &array, 0);
    ScriptValue* list = &object->names->Find("list")->value;
    EXPECT_EQ(array.arr->refCount, 2);
    EXPECT_EQ(array.arr->owner, list);

    object->AddReal("[[Extensible]]", 0.0, 0);
    ScriptValue* extensible = &object->names->Find("[[Extensible]]")->value;
    object->AddReal("late", 9.0, 0);
    object->AddString("title", "changed", 0);
    EXPECT_EQ(object->names->Find("late"), nullptr);
    EXPECT_STREQ(ScriptValue_GetText(&title->value), "abc");
    extensible->real = 2.0;  // any nonzero number allows adds again
    object->AddReal("late", 9.0, 0);
    EXPECT_NE(object->names->Find("late"), nullptr);
    QzObjectBase_Free(object);
    EXPECT_EQ(array.arr->refCount, 1);
    ScriptValue_Release(&array);
}

TEST_F(ObjectBase, NamedPropertiesUseDeclaredSlotsFirst) {
    ScriptObjectMode = true;
    Code_Variable_SetCounts(0, 3);
    Code_Variable_Register("hp", VARIABLE_SCOPE_INSTANCE, 2);
    QzObjectBase* object = QzObjectBase_Alloc(3, kUnset, false);
    EXPECT_EQ(object->FindOrAddProperty("hp"), object->GetSlot(2));
    ScriptValue* other = object->FindOrAddProperty("mana");
    EXPECT_EQ(other, &object->names->Find("mana")->value);
    EXPECT_EQ(other->real, 0.0);
    QzObjectBase_Free(object);
}

TEST_F(ObjectBase, MakeObjectGivesAnEmptyObjectWithTheInstanceSlotCount) {
    Code_Variable_SetCounts(2, 9);
    ScriptValue v;
    ScriptValue_MakeObject(&v);
    ASSERT_TRUE(v.Is(ValueKind::Object));
    EXPECT_EQ(v.obj->slotCount, 9);
    EXPECT_EQ(v.obj->slots, nullptr);
    EXPECT_TRUE(v.obj->GetSlot(8)->Is(ValueKind::Unset));
    EXPECT_GE(v.obj->tableIndex, 0);
    QzObjectBase_Free(v.obj);
}
}  // namespace
