#include <string>
#include <utility>
#include <vector>

#include "Files/DataStructures/DS_List.h"
#include "runner/DataStructures/DsTestSupport.h"

using dstest::TakeText;
using dstest::Val;

namespace {

// Kind and number of each item, for compact expectations.
std::vector<std::pair<ValueKind, double>> Items(const CDS_List& list) {
    std::vector<std::pair<ValueKind, double>> out;
    for (int32_t i = 0; i < list.Size(); ++i) {
        const ScriptValue* v = list.GetItem(i);
        double d = v->Is(ValueKind::Int32) ? v->i32 : v->Is(ValueKind::Real) ? v->real : 0.0;
        out.emplace_back(v->Kind(), d);
    }
    return out;
}

void AddReal(CDS_List& list, double d) {
    Val v(d);
    list.Add(&v);
}

constexpr ValueKind R = ValueKind::Real;
constexpr ValueKind U = ValueKind::Undefined;
constexpr ValueKind I = ValueKind::Int32;

class DsList : public dstest::DsTest {};

TEST_F(DsList, GrowthSteps) {
    CDS_List list;
    std::vector<int32_t> capacities;
    for (int i = 0; i < 170; ++i) {
        const int32_t before = list.Capacity();
        AddReal(list, i);
        if (list.Capacity() != before) capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{16, 32, 48, 64, 80, 96, 112, 128, 144, 162, 182}));

    // Insert and Set grow by 16 past the new count.
    CDS_List full;
    for (int i = 0; i < 16; ++i)
        AddReal(full, i);
    Val v(1.0);
    full.Insert(0, &v);
    EXPECT_EQ(full.Capacity(), 32);
    CDS_List sparse;
    sparse.Set(40, &v, nullptr);
    EXPECT_EQ(sparse.Size(), 41);
    EXPECT_EQ(sparse.Capacity(), 57);
}

TEST_F(DsList, InsertOnlyWithinZeroToCount) {
    CDS_List list;
    AddReal(list, 1);
    AddReal(list, 2);
    Val v(9.0);
    list.Insert(2, &v);  // at count: appends
    list.Insert(4, &v);  // past count + 0: nothing
    list.Insert(-1, &v);
    list.Insert(0, &v);
    EXPECT_EQ(Items(list), (std::vector<std::pair<ValueKind, double>>{{R, 9}, {R, 1}, {R, 2}, {R, 9}}));
}

TEST_F(DsList, SpareSlotsShowWhatVacatedThem) {
    Val v(5.0);
    CDS_List fresh;
    fresh.Set(5, &v, nullptr);
    EXPECT_EQ(Items(fresh),
              (std::vector<std::pair<ValueKind, double>>{{R, 0}, {R, 0}, {R, 0}, {R, 0}, {R, 0}, {R, 5}}));

    CDS_List deleted;
    AddReal(deleted, 7);
    AddReal(deleted, 9);
    deleted.Delete(0);
    deleted.Set(2, &v, nullptr);
    EXPECT_EQ(Items(deleted), (std::vector<std::pair<ValueKind, double>>{{R, 9}, {R, 0}, {R, 5}}));

    CDS_List cleared;
    for (int i = 0; i < 3; ++i)
        AddReal(cleared, i);
    cleared.Clear();
    cleared.Set(2, &v, nullptr);
    EXPECT_EQ(Items(cleared), (std::vector<std::pair<ValueKind, double>>{{U, 0}, {U, 0}, {R, 5}}));

    // Out-of-range edits do nothing.
    cleared.Replace(3, &v);
    cleared.Delete(3);
    cleared.Delete(-1);
    cleared.Set(-1, &v, nullptr);
    EXPECT_EQ(cleared.Size(), 3);
}

TEST_F(DsList, SortIsStableAscendingAndReversesEqualsDescending) {
    struct Case {
        const char* name;
        std::vector<Val> items;
        bool ascending;
        std::vector<std::pair<ValueKind, double>> expected;
    };
    const Case cases[] = {
        {"reals ascending", {Val(3.0), Val(1.0), Val(2.0)}, true, {{R, 1}, {R, 2}, {R, 3}}},
        {"reals descending", {Val(3.0), Val(1.0), Val(2.0)}, false, {{R, 3}, {R, 2}, {R, 1}}},
        {"equal kinds keep order ascending",
         {Val::Int32(1), Val(1.0), Val(0.0)},
         true,
         {{R, 0}, {I, 1}, {R, 1}}},
        {"equal kinds reverse descending", {Val::Int32(1), Val(1.0)}, false, {{R, 1}, {I, 1}}},
        {"within precision counts as equal", {Val(1.000000001), Val(1.0)}, true, {{R, 1.000000001}, {R, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDS_List list;
        for (const Val& v : c.items)
            list.Add(&v);
        list.Sort(c.ascending);
        EXPECT_EQ(Items(list), c.expected);
    }
}

TEST_F(DsList, ShuffleSwapsPairsOfDrawsFromTheRuntimeGenerator) {
    constexpr int kCount = 10;
    // The expected permutation, replayed from the same seed.
    Random_SetSeed(1234);
    std::vector<int> expected(kCount);
    for (int i = 0; i < kCount; ++i)
        expected[i] = i;
    for (int i = 1; i <= kCount * 8; ++i) {
        const uint32_t a = Random_Int(kCount);
        const uint32_t b = Random_Int(kCount);
        std::swap(expected[a], expected[b]);
    }
    const uint32_t nextAfterReplay = Random_Next32();

    CDS_List list;
    for (int i = 0; i < kCount; ++i)
        AddReal(list, i);
    Random_SetSeed(1234);
    list.Shuffle();
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(list.GetItem(i)->real, expected[i]) << i;
    EXPECT_EQ(Random_Next32(), nextAfterReplay);

    // A one-item list stays as it is; an empty one draws nothing.
    CDS_List one;
    AddReal(one, 42);
    one.Shuffle();
    EXPECT_EQ(one.GetItem(0)->real, 42.0);
    Random_SetSeed(99);
    const uint32_t firstDraw = Random_Next32();
    Random_SetSeed(99);
    CDS_List().Shuffle();
    EXPECT_EQ(Random_Next32(), firstDraw);
}

TEST_F(DsList, FindIndexUsesTheValueComparison) {
    CDS_List list;
    AddReal(list, 1);
    AddReal(list, 2);
    Val two = Val::Int32(2), text("1"), near(1.000000001);
    EXPECT_EQ(list.FindIndex(&two), 1);
    EXPECT_EQ(list.FindIndex(&text), -1);
    EXPECT_EQ(list.FindIndex(&near), 0);
}

TEST_F(DsList, ItemsAreCountedCopies) {
    Val s("text");
    {
        CDS_List list;
        list.Add(&s);
        list.Add(&s);
        EXPECT_EQ(s.v.str->refCount, 3);
        list.Delete(0);
        EXPECT_EQ(s.v.str->refCount, 2);
        Val other(1.0);
        list.Replace(0, &other);
        EXPECT_EQ(s.v.str->refCount, 1);
        list.Set(0, &s, nullptr);
        Val previous;
        list.Set(0, &other, &previous);
        EXPECT_EQ(previous.text(), "text");
        EXPECT_EQ(s.v.str->refCount, 2);
    }
    EXPECT_EQ(s.v.str->refCount, 1);
}

TEST_F(DsList, MarkPassVisitsTheItemsBelowCount) {
    CDS_List list;
    for (int i = 0; i < 5; ++i)
        AddReal(list, i);
    list.Delete(4);
    std::vector<double> seen;
    list.MarkObjects(
        [](const ScriptValue* v, void* out) { static_cast<std::vector<double>*>(out)->push_back(v->real); },
        &seen);
    EXPECT_EQ(seen, (std::vector<double>{0, 1, 2, 3}));
}

TEST_F(DsList, CopyMirrorsTheSourceWholly) {
    CDS_List source;
    Val s("abc");
    source.Add(&s);
    AddReal(source, 2);
    const std::string before = TakeText(source.WriteToString());
    source.Copy(&source);
    EXPECT_EQ(TakeText(source.WriteToString()), before);

    // A bigger destination takes the source's size; slots it gives up hold nothing afterwards.
    CDS_List destination;
    for (int i = 0; i < 40; ++i)
        destination.Add(&s);
    destination.Copy(&source);
    EXPECT_EQ(destination.Size(), 2);
    EXPECT_EQ(destination.Capacity(), source.Capacity());
    EXPECT_EQ(TakeText(destination.WriteToString()), before);
    EXPECT_EQ(s.v.str->refCount, 3);
    Val v(1.0);
    destination.Set(30, &v, nullptr);
    EXPECT_TRUE(destination.GetItem(20)->Is(ValueKind::Real));
    EXPECT_EQ(destination.GetItem(20)->real, 0.0);

    destination.Copy(nullptr);
    EXPECT_TRUE(destination.Empty());
}

}  // namespace
