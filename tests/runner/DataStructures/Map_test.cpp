#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Files/DataStructures/DS_Map.h"
#include "runner/DataStructures/DsTestSupport.h"

using dstest::TakeText;
using dstest::Val;

namespace {

// The published CRC-32 complemented: the register without its final inversion.
uint32_t KeyHash(const std::string& s) {
    return static_cast<uint32_t>(
               crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size()))) ^
           0xFFFFFFFFu;
}

std::vector<std::string> WalkForward(const CDS_Map& map) {
    std::vector<std::string> keys;
    for (CDS_MapEntry* e = map.FindFirst(); e; e = map.FindNext(&e->key))
        keys.push_back(Val::Of(&e->key).text());
    return keys;
}

std::vector<std::string> WalkBackward(const CDS_Map& map) {
    std::vector<std::string> keys;
    for (CDS_MapEntry* e = map.FindLast(); e; e = map.FindPrevious(&e->key))
        keys.push_back(Val::Of(&e->key).text());
    return keys;
}

class DsMap : public dstest::DsTest {};

TEST_F(DsMap, IterationFollowsBucketsThenInsertionOrder) {
    for (int buckets : {4096, 16, 1000}) {
        SCOPED_TRACE(buckets);
        const uint32_t mask = static_cast<uint32_t>(buckets - 1);
        // Keys in insertion order; the last shares the first one's bucket.
        std::vector<std::string> keys;
        for (int i = 0; i < 30; ++i)
            keys.push_back("key" + std::to_string(i * 7919));
        for (int i = 0;; ++i) {
            std::string k = "c" + std::to_string(i);
            if ((KeyHash(k) & mask) == (KeyHash(keys[0]) & mask)) {
                keys.push_back(k);
                break;
            }
        }
        std::vector<std::string> expected = keys;
        std::stable_sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
            return (KeyHash(a) & mask) < (KeyHash(b) & mask);
        });

        CDS_Map map(buckets);
        for (const std::string& k : keys) {
            Val key(k.c_str()), value(1.0);
            ASSERT_TRUE(map.Add(&key, &value));
        }
        EXPECT_EQ(WalkForward(map), expected);
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(WalkBackward(map), expected);
    }
}

TEST_F(DsMap, MarkPassVisitsEachKeyThenItsValueInIterationOrder) {
    CDS_Map map(1);  // one bucket: iteration order is insertion order
    Val a("a"), b("b"), one(1.0), two(2.0);
    map.Add(&a, &one);
    map.Add(&b, &two);
    std::vector<std::string> seen;
    map.MarkObjects(
        [](const ScriptValue* v, void* out) {
            static_cast<std::vector<std::string>*>(out)->push_back(
                ScriptValue_TextForm(const_cast<ScriptValue*>(v)));
        },
        &seen);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "1", "b", "2"}));
}

TEST_F(DsMap, RefusedAddHoldsNothing) {
    CDS_Map map;
    Val key("abc"), first("first"), second("second");
    EXPECT_TRUE(map.Add(&key, &first));
    EXPECT_EQ(key.v.str->refCount, 2);
    EXPECT_FALSE(map.Add(&key, &second));
    EXPECT_EQ(key.v.str->refCount, 2);
    EXPECT_EQ(second.v.str->refCount, 1);
    EXPECT_EQ(Val::Of(&map.Find(&key)->value).text(), "first");
    EXPECT_EQ(map.Size(), 1);
}

TEST_F(DsMap, NumericKeysOfEitherKindAreOneKey) {
    CDS_Map map;
    Val real3(3.0), int3 = Val::Int32(3), value("v"), other("w");
    map.Add(&real3, &value);
    ASSERT_NE(map.Find(&int3), nullptr);
    EXPECT_FALSE(map.Add(&int3, &other));

    map.Set(&int3, &other, nullptr);
    EXPECT_EQ(map.Size(), 1);
    EXPECT_TRUE(map.FindFirst()->key.Is(ValueKind::Int32));
    EXPECT_EQ(Val::Of(&map.Find(&real3)->value).text(), "w");

    // A string holding the digit is another key.
    Val text3("3");
    EXPECT_EQ(map.Find(&text3), nullptr);
}

TEST_F(DsMap, KeysWithEqualHashesStaySeparate) {
    // A real whose eight bytes spell the text hashes exactly like the text.
    const char bytes[] = "abcdefgh";
    double d;
    std::memcpy(&d, bytes, sizeof d);
    Val real(d), text(bytes), one(1.0), two(2.0), nine(9.0);
    ASSERT_EQ(CDS_Map::HashKey(&real), CDS_Map::HashKey(&text));

    CDS_Map map;
    EXPECT_TRUE(map.Add(&real, &one));
    EXPECT_TRUE(map.Add(&text, &two));
    map.Set(&text, &nine, nullptr);
    EXPECT_EQ(map.Find(&real)->value.real, 1.0);
    EXPECT_TRUE(map.Delete(&real));
    EXPECT_EQ(map.Find(&real), nullptr);
    EXPECT_EQ(map.Find(&text)->value.real, 9.0);
    EXPECT_FALSE(map.Delete(&real));
    EXPECT_EQ(map.Size(), 1);
}

TEST_F(DsMap, NeighbourQueriesAtTheEndsAndForAbsentKeysGiveNothing) {
    CDS_Map map;
    Val a("a"), b("b"), absent("absent"), v(0.0);
    map.Add(&a, &v);
    map.Add(&b, &v);
    const ScriptValue* first = &map.FindFirst()->key;
    const ScriptValue* last = &map.FindLast()->key;
    EXPECT_EQ(map.FindPrevious(first), nullptr);
    EXPECT_EQ(map.FindNext(last), nullptr);
    EXPECT_EQ(map.FindNext(&absent), nullptr);
    EXPECT_EQ(map.FindPrevious(&absent), nullptr);

    CDS_Map empty;
    EXPECT_EQ(empty.FindFirst(), nullptr);
    EXPECT_EQ(empty.FindLast(), nullptr);
}

TEST_F(DsMap, SetAndReplaceReportWhatTheyFound) {
    CDS_Map map;
    Val a("a"), c("c"), one(1.0), nine(9.0);
    Val out;
    map.Set(&c, &nine, &out);
    EXPECT_EQ(out.real(), 9.0);
    map.Add(&a, &one);
    map.Set(&a, &nine, &out);
    EXPECT_EQ(out.real(), 1.0);
    EXPECT_EQ(map.Find(&a)->value.real, 9.0);

    Val b("b");
    EXPECT_FALSE(map.Replace(&b, &one));
    EXPECT_TRUE(map.Replace(&b, &nine));
    EXPECT_EQ(map.Find(&b)->value.real, 9.0);
}

TEST_F(DsMap, CopyKeepsEntriesAndTheCopysOwnBuckets) {
    CDS_Map map;
    for (int i = 0; i < 10; ++i) {
        Val k(("k" + std::to_string(i)).c_str()), s(("s" + std::to_string(i)).c_str());
        map.Add(&k, &s);
    }
    const std::string before = TakeText(map.WriteToString());
    map.Copy(&map);
    EXPECT_EQ(TakeText(map.WriteToString()), before);

    CDS_Map small(4);
    Val stale("stale");
    small.Add(&stale, &stale);
    small.Copy(&map);
    EXPECT_EQ(small.Size(), 10);
    EXPECT_EQ(small.Find(&stale), nullptr);
    EXPECT_EQ(small.BucketCount(), 4);
    for (CDS_MapEntry* e = map.FindFirst(); e; e = map.FindNext(&e->key)) {
        ASSERT_NE(small.Find(&e->key), nullptr);
        EXPECT_EQ(Val::Of(&small.Find(&e->key)->value).text(), Val::Of(&e->value).text());
    }
}

TEST_F(DsMap, OddBucketCountsStillWork) {
    for (int n : {0, -5, 1, 3}) {
        CDS_Map map(n);
        for (int i = 0; i < 20; ++i) {
            Val k(i), v(i * 2);
            ASSERT_TRUE(map.Add(&k, &v));
        }
        Val k7(7);
        EXPECT_EQ(map.Find(&k7)->value.real, 14.0);
        EXPECT_EQ(map.Size(), 20);
    }
}

TEST_F(DsMap, CreateFromPairsTakesTheLowestFreeSlot) {
    const int32_t first = DsMap_CreateFromPairs({{"id", 4, nullptr}, {"status", 0, ""}, {"id", 5, nullptr}});
    const int32_t second = DsMap_CreateFromPairs({{"type", 0, "audiogroup_load"}});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    CDS_Map* map = DsMap_Get(first);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Size(), 2);
    Val id("id"), status("status");
    EXPECT_EQ(map->Find(&id)->value.real, 4.0);  // the repeated key keeps its first value
    const ScriptValue* st = &map->Find(&status)->value;
    EXPECT_TRUE(st->Is(ValueKind::String));
    EXPECT_EQ(Val::Of(st).text(), "");

    DsMap_Delete(first);
    EXPECT_EQ(DsMap_CreateFromPairs({}), 0);
}

}  // namespace
