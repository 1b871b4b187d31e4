#include <gtest/gtest.h>

#include <vector>

#include "Files/Object/Object_Hash.h"
#include "Files/Object/Object_Instance.h"

namespace {
struct Counted {
    explicit Counted(int* d) : destroyed(d) {}
    virtual ~Counted() { ++*destroyed; }
    int* destroyed;
};

TEST(ObjectHash, KeepsInsertionOrderAndFindsTheFirstOfTwins) {
    Hash<int> hash(8);
    int a = 1, b = 2, c = 3;
    hash.Insert(3, &a);
    hash.Insert(11, &b);  // same bucket as 3
    hash.Insert(3, &c);   // a second node of key 3
    EXPECT_EQ(hash.Count(), 3);
    EXPECT_EQ(hash.Find(3), &a);
    EXPECT_EQ(hash.Find(11), &b);
    EXPECT_TRUE(hash.Remove(3));
    EXPECT_EQ(hash.Find(3), &c);
    EXPECT_FALSE(hash.Remove(4));
    EXPECT_EQ(hash.Count(), 2);
}

TEST(ObjectHash, DeleteDisposesOfTheValueByMode) {
    Hash<Counted> hash(4);
    int destroyed = 0;
    auto* byDelete = new Counted(&destroyed);
    hash.Insert(1, byDelete);
    auto* inPlace = static_cast<Counted*>(MM_ALLOC(sizeof(Counted), true));
    new (inPlace) Counted(&destroyed);
    hash.Insert(2, inPlace);
    Counted kept(&destroyed);
    hash.Insert(3, &kept);

    EXPECT_TRUE(hash.Delete(1, HASH_DELETE_VALUE));
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(hash.Delete(2, HASH_DESTRUCT_FREE));
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(hash.Remove(3));
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(hash.Count(), 0);

    // Mode 2 hands the value back to the memory manager (the sanitizer checks the pairing).
    Hash<int> blocks(4);
    blocks.Insert(5, static_cast<int*>(MM_ALLOC(sizeof(int), true)));
    EXPECT_TRUE(blocks.Delete(5, HASH_FREE_VALUE));
    blocks.Insert(6, static_cast<int*>(MM_ALLOC(sizeof(int), true)));
    blocks.Clear(HASH_FREE_VALUE);
    EXPECT_EQ(blocks.Count(), 0);
}

TEST(ObjectHash, IteratorVisitsBucketsUpwardThenEnds) {
    Hash<int> hash(4);
    int v[5] = {0, 1, 2, 3, 4};
    hash.Insert(6, &v[0]);  // bucket 2
    hash.Insert(1, &v[1]);  // bucket 1
    hash.Insert(2, &v[2]);  // bucket 2, after 6
    hash.Insert(7, &v[3]);  // bucket 3
    CHashIterator<int> it;
    std::vector<int*> seen;
    for (int* p = it.First(&hash); p; p = it.Advance())
        seen.push_back(p);
    EXPECT_EQ(seen, (std::vector<int*>{&v[1], &v[0], &v[2], &v[3]}));
    EXPECT_EQ(it.bucket, -1);
    EXPECT_EQ(it.Advance(), nullptr);

    Hash<int> empty(4);
    EXPECT_EQ(it.First(&empty), nullptr);
    EXPECT_EQ(it.bucket, -1);
}

TEST(ObjectHash, InstanceLookupByIdIncludesMarkedInstances) {
    CInstance live(0, 0, 100005, 1);
    CInstance destroyed(0, 0, 100006, 1);
    destroyed.marked = true;
    InstanceIdMap.Insert(live.id, &live);
    InstanceIdMap.Insert(destroyed.id, &destroyed);
    EXPECT_EQ(Instance_FindById(100005), &live);
    EXPECT_EQ(Instance_FindById(100006), &destroyed);
    EXPECT_EQ(Instance_FindById(-4), nullptr);
    EXPECT_EQ(Instance_FindById(100007), nullptr);
    InstanceIdMap.Free();
}
}  // namespace
