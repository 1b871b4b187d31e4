#include "Platform/NamedTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<int> g_deleted;  // ids of deleted items, in order
int g_live = 0;

struct Item {
    explicit Item(int id) : id(id) { ++g_live; }
    virtual ~Item() {
        --g_live;
        g_deleted.push_back(id);
    }
    int id;
};

class NamedTableTest : public testing::Test {
protected:
    void SetUp() override {
        g_deleted.clear();
        g_live = 0;
    }
    void TearDown() override { EXPECT_EQ(g_live, 0) << "an item was not deleted"; }
};

// Every slot as "name=id", "-" for an empty slot; the name is SlotName's, "?" for none.
std::string Slots(const NamedTable<Item>& table) {
    std::string out;
    for (int32_t i = 0; i < table.Count(); ++i) {
        if (!out.empty()) out += ' ';
        const Item* item = table.Get(i);
        const char* name = table.SlotName(i);
        if (!item && !name) {
            out += '-';
            continue;
        }
        out += name ? name : "?";
        out += '=';
        out += item ? std::to_string(item->id) : "none";
    }
    return out;
}

// Runs a script of operations, separated by spaces, and gives what each answered:
//   +   Add (answers the index)       x   DropLast
//   -N  Delete(N) (answers T or F)    vN  DeleteMovingDown(N)
//   rN  Reset(N)                      !   Free
// New items are numbered from 0 in the order they are made.
std::string Apply(NamedTable<Item>& table, const char* steps) {
    std::istringstream in(steps);
    std::string op, answers;
    int next = 0;
    while (in >> op) {
        std::string answer;
        int n = op.size() > 1 ? std::stoi(op.substr(1)) : 0;
        switch (op[0]) {
            case '+': answer = std::to_string(table.Add(new Item(next++))); break;
            case '-': answer = table.Delete(n) ? "T" : "F"; break;
            case 'v': answer = table.DeleteMovingDown(n) ? "T" : "F"; break;
            case 'x': table.DropLast(); break;
            case 'r': table.Reset(n); break;
            case '!': table.Free(); break;
            default: ADD_FAILURE() << "unknown step " << op;
        }
        if (answer.empty()) continue;
        if (!answers.empty()) answers += ' ';
        answers += answer;
    }
    return answers;
}

TEST_F(NamedTableTest, AdditionsDeletionsAndTheirIndices) {
    struct Case {
        const char* steps;
        const char* answers;
        const char* slots;
    } cases[] = {
        {"+ + +", "0 1 2", "__newthing0=0 __newthing1=1 __newthing2=2"},
        // A deleted slot stays, empty and unnamed; later additions never reuse it.
        {"+ + + -1", "0 1 2 T", "__newthing0=0 - __newthing2=2"},
        {"+ + + -1 +", "0 1 2 T 3", "__newthing0=0 - __newthing2=2 __newthing3=3"},
        {"+ -0 -0 -1 --1", "0 T F F F", "-"},
        // A given-up last slot is reused with the same index and name.
        {"+ + x +", "0 1 1", "__newthing0=0 __newthing1=2"},
        {"x x +", "0", "__newthing0=0"},
        // Moving down: later slots (object and name) shift, the last becomes empty, the count stays.
        {"+ + + v0", "0 1 2 T", "__newthing1=1 __newthing2=2 -"},
        {"+ + + v2", "0 1 2 T", "__newthing0=0 __newthing1=1 -"},
        {"+ + + v1 v2 v1 +", "0 1 2 T F T 3", "__newthing0=0 - - __newthing3=3"},
        // Names follow the index of the new slot, whatever the count was reached by.
        {"r3", "", "- - -"},
        {"r3 + -1", "3 F", "- - - __newthing3=0"},
        {"+ + ! +", "0 1 0", "__newthing0=2"},
        {"+ r0 +", "0 0", "__newthing0=1"},
    };
    for (const Case& c : cases) {
        NamedTable<Item> table("thing");
        EXPECT_EQ(Apply(table, c.steps), c.answers) << c.steps;
        EXPECT_EQ(Slots(table), c.slots) << c.steps;
    }
}

TEST_F(NamedTableTest, CapacityGrowsByItsStep) {
    struct Case {
        int32_t step;
        const char* steps;
        int32_t count;
        int32_t capacity;
    } cases[] = {
        {1, "+ + +", 3, 3},       {5, "+", 1, 5},          {5, "+ + + + +", 5, 5}, {5, "+ + + + + +", 6, 10},
        {5, "r3", 3, 3},          {5, "r3 +", 4, 8},       {5, "+ + x", 1, 5},     {5, "+ + !", 0, 0},
        {0, "+ +", 2, 2},  // a step below 1 counts as 1
    };
    for (const Case& c : cases) {
        NamedTable<Item> table("font", c.step);
        Apply(table, c.steps);
        EXPECT_EQ(table.Count(), c.count) << c.step << ": " << c.steps;
        EXPECT_EQ(table.Capacity(), c.capacity) << c.step << ": " << c.steps;
    }
}

TEST_F(NamedTableTest, WhatAMissingIndexAnswers) {
    NamedTable<Item> table("thing", 5);
    Apply(table, "+ + + -1");
    table.Place(2, nullptr, "ghost");  // a name without an object (item 2 goes)
    for (int32_t index : {-1, 1, 2, 3, 4, 99}) {
        EXPECT_EQ(table.Get(index), nullptr) << index;
        EXPECT_FALSE(table.Exists(index)) << index;
        EXPECT_STREQ(table.Name(index), "<undefined>") << index;
    }
    EXPECT_EQ(table.SlotName(1), nullptr);
    EXPECT_STREQ(table.SlotName(2), "ghost");
    EXPECT_EQ(table.SlotName(3), nullptr);  // allocated, not in use
    EXPECT_EQ(table.Find("ghost"), -1);
    EXPECT_EQ(table.FindLast("ghost"), -1);
    EXPECT_STREQ(table.Name(0), "__newthing0");
    // Setting or placing outside the table changes nothing; the object given is deleted.
    table.Set(3, new Item(7));
    table.Place(-1, new Item(8), "x");
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(g_deleted, (std::vector<int>{1, 2, 7, 8}));
}

TEST_F(NamedTableTest, FindComparesWholeNamesExactly) {
    NamedTable<Item> table("thing");
    table.Reset(5);
    const char* names[] = {"tree", "Tree", "tree", nullptr, "tree "};
    for (int32_t i = 0; i < 5; ++i)
        table.Place(i, new Item(i), names[i]);
    struct Case {
        const char* name;
        int32_t first;
        int32_t last;
    } cases[] = {{"tree", 0, 2}, {"Tree", 1, 1}, {"tree ", 4, 4}, {"tre", -1, -1},
                 {"trees", -1, -1}, {"", -1, -1}, {nullptr, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(table.Find(c.name), c.first) << (c.name ? c.name : "null");
        EXPECT_EQ(table.FindLast(c.name), c.last) << (c.name ? c.name : "null");
    }
    EXPECT_STREQ(table.Name(3), "<undefined>");  // an object without a name
    EXPECT_TRUE(table.Exists(3));
    ASSERT_TRUE(table.Delete(0));
    EXPECT_EQ(table.Find("tree"), 2);
    ASSERT_TRUE(table.Delete(2));
    EXPECT_EQ(table.FindLast("tree"), -1);
}

TEST_F(NamedTableTest, PlaceCopiesTheNameAndSetReplacesTheObject) {
    NamedTable<Item> table("thing");
    table.Reset(2);
    char buffer[] = "spr_hero";
    table.Place(0, new Item(0), buffer);
    strcpy(buffer, "changed");
    EXPECT_STREQ(table.Name(0), "spr_hero");
    EXPECT_NE(table.SlotName(0), buffer);
    table.Place(0, new Item(1), "spr_villain");  // the old object and name go
    EXPECT_EQ(g_deleted, (std::vector<int>{0}));
    EXPECT_EQ(table.Find("spr_hero"), -1);
    EXPECT_EQ(table.Find("spr_villain"), 0);

    Item* same = table.Get(0);
    table.Set(0, same);  // the same object again is kept
    EXPECT_EQ(g_deleted, (std::vector<int>{0}));
    table.Set(0, new Item(2));
    EXPECT_EQ(g_deleted, (std::vector<int>{0, 1}));
    EXPECT_STREQ(table.Name(0), "spr_villain");  // the name stays with the slot
    table.Set(1, new Item(3));                   // an unnamed slot gets an object, no name
    EXPECT_STREQ(table.Name(1), "<undefined>");
}

TEST_F(NamedTableTest, FreeDeletesInIndexOrderAndEmptiesEachSlotFirst) {
    static NamedTable<Item>* table = nullptr;
    static std::vector<bool> sawOwnSlotEmpty;
    struct Looking : Item {
        using Item::Item;
        ~Looking() { sawOwnSlotEmpty.push_back(table->Get(id) == nullptr); }
    };
    NamedTable<Item> t("thing");
    table = &t;
    sawOwnSlotEmpty.clear();
    t.Reset(4);
    for (int32_t i : {2, 0, 3})
        t.Place(i, new Looking(i), "x");
    t.Free();
    EXPECT_EQ(g_deleted, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(sawOwnSlotEmpty, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.Get(0), nullptr);
    table = nullptr;
}

TEST_F(NamedTableTest, DestroyingTheTableDeletesWhatItHolds) {
    {
        NamedTable<Item> table("thing");
        Apply(table, "+ + + -1");
    }
    EXPECT_EQ(g_deleted, (std::vector<int>{1, 0, 2}));
}

// A name index that remembers what it was told, checked against the table after every step.
class RecordingIndex final : public NameIndex {
public:
    void Insert(const char* name, int32_t index) override { entries.insert({name, index}); }
    bool Delete(const char* name, int32_t index) override {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->first == name && it->second == index) {
                entries.erase(it);
                return true;
            }
        return false;
    }
    int32_t Find(const char* name) const override {
        ++finds;
        auto it = entries.find(name);
        return it == entries.end() ? -1 : it->second;
    }
    void Init() override { entries.clear(); }

    std::multimap<std::string, int32_t> entries;
    mutable int finds = 0;
};

TEST_F(NamedTableTest, ANameIndexFollowsEveryChange) {
    RecordingIndex index;
    NamedTable<Item> table("sprite", 1, &index);
    auto expectInStep = [&](const char* step) {
        std::multimap<std::string, int32_t> expected;
        for (int32_t i = 0; i < table.Count(); ++i)
            if (table.SlotName(i)) expected.insert({table.SlotName(i), i});
        EXPECT_EQ(index.entries, expected) << step;
    };
    const char* steps[] = {"+ + +", "-1", "x", "+ +", "v0", "r2", "!"};
    for (const char* step : steps) {
        Apply(table, step);
        expectInStep(step);
    }
    table.Reset(3);
    table.Place(0, new Item(10), "a");
    table.Place(2, new Item(11), "b");
    table.Place(0, new Item(12), "c");
    expectInStep("place");
    EXPECT_EQ(table.Find("b"), 2);
    EXPECT_EQ(table.Find("a"), -1);
    EXPECT_EQ(table.Find(nullptr), -1);
    EXPECT_EQ(index.finds, 2);  // the table asks the index (never for null)
}

}  // namespace
