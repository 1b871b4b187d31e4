#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "Files/Room/Room_Collision.h"

namespace {

// The tree never looks at its data: small integers stand in for instances.
CInstance* Data(int i) {
    return reinterpret_cast<CInstance*>(static_cast<uintptr_t>(i + 1) * 16);
}

std::set<CInstance*> Found(const CollisionRTree& tree, const SpriteRect& rect) {
    std::set<CInstance*> out;
    tree.Search(
        rect,
        [](CInstance* hit, void* user) {
            static_cast<std::set<CInstance*>*>(user)->insert(hit);
            return true;
        },
        &out);
    return out;
}

std::set<CInstance*> FoundOnLine(const CollisionRTree& tree, float x1, float y1, float x2, float y2) {
    std::set<CInstance*> out;
    tree.SearchLine(
        x1, y1, x2, y2,
        [](CInstance* hit, void* user) {
            static_cast<std::set<CInstance*>*>(user)->insert(hit);
            return true;
        },
        &out);
    return out;
}

TEST(CollisionRTreeTest, TheSeventhBranchSplitsALeaf) {
    CollisionRTree tree;
    for (int i = 0; i < 6; ++i)
        tree.Insert({i * 10, 0, i * 10 + 5, 5}, Data(i));
    EXPECT_EQ(tree.RootLevel(), 0);
    EXPECT_EQ(tree.Root()->count, 6);
    tree.Insert({60, 0, 65, 5}, Data(6));
    EXPECT_EQ(tree.RootLevel(), 1);
    ASSERT_EQ(tree.Root()->count, 2);
    int a = tree.Root()->branches[0].child->count, b = tree.Root()->branches[1].child->count;
    EXPECT_GE(a, 2);
    EXPECT_GE(b, 2);
    EXPECT_EQ(a + b, 7);
    EXPECT_EQ(tree.Validate(), 7);
    // Seeds are the pair wasting most area: the two ends go to different leaves.
    std::set<CInstance*> firstLeaf;
    const CollisionRTree::Node* leaf = tree.Root()->branches[0].child;
    for (int i = 0; i < leaf->count; ++i)
        firstLeaf.insert(leaf->branches[i].data);
    EXPECT_NE(firstLeaf.count(Data(0)), firstLeaf.count(Data(6)));
}

TEST(CollisionRTreeTest, RemovalDissolvesSmallNodesAndShrinksTheRoot) {
    CollisionRTree tree;
    for (int i = 0; i < 7; ++i)
        tree.Insert({i * 10, 0, i * 10 + 5, 5}, Data(i));
    int used = tree.NodeCountInUse();
    EXPECT_EQ(used, 3);
    EXPECT_TRUE(tree.Remove({0, 0, 100, 100}, Data(99)));     // not there
    EXPECT_TRUE(tree.Remove({200, 200, 300, 300}, Data(0)));  // there, but not under that rectangle
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(tree.Remove({i * 10, 0, i * 10 + 5, 5}, Data(i))) << i;
        EXPECT_EQ(tree.Validate(), 6 - i) << i;
    }
    // Two entries left: one leaf, which is the root again; the dissolved nodes went back to the pool.
    EXPECT_EQ(tree.RootLevel(), 0);
    EXPECT_EQ(tree.NodeCountInUse(), 1);
    EXPECT_EQ(Found(tree, {0, 0, 100, 100}), (std::set<CInstance*>{Data(5), Data(6)}));
}

TEST(CollisionRTreeTest, SearchesAgreeWithAPlainScan) {
    std::mt19937 random(12345);
    auto coord = [&](int range) { return static_cast<int32_t>(random() % static_cast<uint32_t>(range)); };
    CollisionRTree tree;
    std::vector<SpriteRect> rects(600);
    std::vector<bool> live(600, true);
    for (int i = 0; i < 600; ++i) {
        int x = coord(2000), y = coord(2000);
        rects[i] = {x, y, x + coord(40), y + coord(40)};
        tree.Insert(rects[i], Data(i));
    }
    for (int i = 0; i < 600; i += 3) {
        ASSERT_FALSE(tree.Remove(rects[i], Data(i)));
        live[i] = false;
    }
    // Moves: out under the old rectangle, in under the new.
    for (int i = 1; i < 600; i += 7) {
        if (!live[i]) continue;
        ASSERT_FALSE(tree.Remove(rects[i], Data(i)));
        rects[i].left += 100;
        rects[i].right += 100;
        tree.Insert(rects[i], Data(i));
    }
    ASSERT_EQ(tree.Validate(), 400);
    for (int q = 0; q < 200; ++q) {
        int x = coord(2000), y = coord(2000);
        SpriteRect query{x, y, x + coord(200), y + coord(200)};
        std::set<CInstance*> expected;
        for (int i = 0; i < 600; ++i) {
            const SpriteRect& r = rects[i];
            if (live[i] && r.left <= query.right && query.left <= r.right && r.top <= query.bottom &&
                query.top <= r.bottom)
                expected.insert(Data(i));
        }
        ASSERT_EQ(Found(tree, query), expected) << q;

        // A segment meets a rectangle [min, max + 1) when, cut to its columns, it is not wholly
        // above or below it.
        float x1 = static_cast<float>(coord(2000)), y1 = static_cast<float>(coord(2000));
        float x2 = x1 + static_cast<float>(coord(300)) - 150, y2 = y1 + static_cast<float>(coord(300)) - 150;
        std::set<CInstance*> onLine;
        float ax = std::min(x1, x2), bx = std::max(x1, x2);
        float ay = x1 <= x2 ? y1 : y2, by = x1 <= x2 ? y2 : y1;
        for (int i = 0; i < 600; ++i) {
            if (!live[i]) continue;
            const SpriteRect& r = rects[i];
            if (!(ax < r.right + 1.0f && bx >= r.left && std::min(ay, by) < r.bottom + 1.0f &&
                  std::max(ay, by) >= r.top))
                continue;
            float ya = ay, yb = by;
            if (bx != ax) {
                float slope = (by - ay) / (bx - ax);
                if (ax < r.left) ya = ay + (r.left - ax) * slope;
                if (bx > r.right) yb = ay + (r.right - ax) * slope;
            }
            if ((ya < r.top && yb < r.top) || (ya >= r.bottom + 1.0f && yb >= r.bottom + 1.0f)) continue;
            onLine.insert(Data(i));
        }
        ASSERT_EQ(FoundOnLine(tree, x1, y1, x2, y2), onLine) << q;
    }
    // A filter answering false ends the search at the first hit.
    int calls = 0;
    tree.Search(
        {0, 0, 3000, 3000},
        [](CInstance*, void* user) {
            ++*static_cast<int*>(user);
            return false;
        },
        &calls);
    EXPECT_EQ(calls, 1);
}

}  // namespace
