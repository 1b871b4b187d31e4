// The collision pass and the spatial index.
//
// Once per step (unless the physics step ran) HandleCollision finds the pairs of instances that
// overlap and whose objects have a collision event for each other, runs the event on both and
// puts solid instances back where they were. Two modes, chosen by the game option
// Option_CollisionTree:
//   list mode: every pair of objects that the collision pair table names is tested instance by
//              instance, every step;
//   tree mode: instance boxes live in an R-tree, and only instances that moved, were created or
//              collided since the last pass (the pending queue) search it for partners.
// The same tree serves the collision queries (Function_Collision.h). It holds the instances of
// objects whose collisions-enabled flag is set that are neither marked nor deactivated.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/Sprite/Sprite_Bitmap.h"  // SpriteRect

class CInstance;
class CLiveRoom;

// ---- The R-tree (Guttman, quadratic split, at most 6 and at least 2 branches a node) ----

class CollisionRTree {
public:
    static constexpr int kMaxBranches = 6;
    static constexpr int kMinBranches = 2;

    // The filter sees each hit with the caller's data; false stops the whole search.
    using Filter = bool (*)(CInstance* hit, void* user);

    CollisionRTree();
    virtual ~CollisionRTree();
    CollisionRTree(const CollisionRTree&) = delete;
    CollisionRTree& operator=(const CollisionRTree&) = delete;

    void Insert(const SpriteRect& rect, CInstance* data);
    // Searches only branches that overlap `rect` (edges inclusive); true when `data` was NOT found.
    bool Remove(const SpriteRect& rect, CInstance* data);
    // Entries whose rectangle overlaps `rect` (edges inclusive); the number of hits.
    int32_t Search(const SpriteRect& rect, Filter filter, void* user) const;
    // Entries whose rectangle [min, max + 1) the segment passes through.
    int32_t SearchLine(float x1, float y1, float x2, float y2, Filter filter, void* user) const;
    // The cover of every entry (all 0 for an empty tree).
    SpriteRect Cover() const;
    // The root's level: the tree's height (0: the root is a leaf).
    int32_t RootLevel() const;
    // Checks the tree's shape (tests): counts, levels, covers, entry count. The number of entries,
    // or -1 when something is wrong.
    int32_t Validate() const;
    int32_t NodeCountInUse() const { return nodesInUse; }

    struct Node;
    struct Branch {
        SpriteRect rect;
        Node* child;
        CInstance* data;
    };
    struct Node {
        int32_t count;
        int32_t level;  // 0 leaf
        Branch branches[kMaxBranches];
    };
    const Node* Root() const { return root; }

private:
    Node* NewNode();
    void FreeNode(Node* node);
    bool InsertRec(const Branch& branch, Node* node, Node** newNode, int32_t level);
    void InsertAtLevel(const Branch& branch, int32_t level);
    bool AddBranch(const Branch& branch, Node* node, Node** newNode);
    void SplitNode(Node* node, const Branch& branch, Node** newNode);
    bool RemoveRec(const SpriteRect& rect, CInstance* data, Node* node, std::vector<Node*>* reinsert);
    int32_t SearchRec(const Node* node, const SpriteRect& rect, Filter filter, void* user, bool* stop) const;
    int32_t SearchLineRec(const Node* node, float x1, float y1, float x2, float y2, Filter filter, void* user,
                          bool* stop) const;
    int32_t ValidateRec(const Node* node, int32_t level) const;

    Node* root;
    // Nodes come from blocks of 1024 with a free list of released ones.
    std::vector<Node*> blocks;
    int32_t nextInBlock;
    Node* freeList = nullptr;
    int32_t nodesInUse = 0;
};

// ---- The tree and queues of the current game ----

// The tree (null until first use or after a drop).
CollisionRTree* CollisionTree_Get();
// Moves the instance to the head of the dirty queue, then CollisionMarkPending (tree mode only).
void Collision_MarkDirty(CInstance* instance);
// Moves the instance to the head of the pending queue (tree mode only).
void CollisionMarkPending(CInstance* instance);
// Recomputes (with tree update) the box of every instance of the dirty queue that is neither
// marked nor deactivated; the queue ends empty.
void CollisionFlushDirty();
// Room creation of an instance: the tree is made when missing, the box computed (entering the
// tree) and the instance marked pending (tree mode only).
void CollisionTree_Add(CInstance* instance);
// After a box was recomputed: moves the instance's entry to its new box (tree mode only; an
// instance that is marked, deactivated or whose object has collisions disabled leaves the tree).
void CollisionTree_Update(CInstance* instance);
// The instance's destructor: leaves the tree and both queues.
void CollisionTree_Remove(CInstance* instance);
// A new tree holding every eligible active instance of the room.
void CollisionTree_Rebuild(CLiveRoom* room);
// Drops the tree; the queues stay (a mass removal, before the rebuild).
void CollisionTree_Drop();
// Drops the tree, the queues and every instance's record (game end, tests).
void CollisionTree_Delete();
// The instances in the pending queue from its head (tests).
std::vector<CInstance*> Collision_PendingQueue();

// The collision phase of the step.
void HandleCollision();
// One pair: test, pending mark (tree mode), solid undo, both events, re-apply for solids.
void HandleCollisionPair(CInstance* a, CInstance* b, bool markPending);

// The instance's bounding box, brought up to date first, edges inclusive (the motion-planning grid
// marks its cells with it). False for a null instance.
bool Collision_InstanceBox(CInstance* instance, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
