#include "Files/Room/Room_Collision.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Files/Debug/Debug_Profiler.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Collision.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Option/Option_Main.h"
#include "Files/Path/Path_Following.h"
#include "Files/Room/Room_Run.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/MemoryManager.h"

// ---- R-tree ----

namespace {

constexpr int32_t kBlockNodes = 1024;

// In 64 bits: a box may span most of the 32-bit range (an instance placed far out).
float Area(const SpriteRect& r) {
    return static_cast<float>(int64_t{r.right} - r.left) * static_cast<float>(int64_t{r.bottom} - r.top);
}

SpriteRect Combine(const SpriteRect& a, const SpriteRect& b) {
    return SpriteRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
}

bool Overlap(const SpriteRect& a, const SpriteRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

SpriteRect NodeCover(const CollisionRTree::Node* node) {
    SpriteRect r = node->branches[0].rect;
    for (int32_t i = 1; i < node->count; ++i)
        r = Combine(r, node->branches[i].rect);
    return r;
}

int PickBranch(const SpriteRect& rect, const CollisionRTree::Node* node) {
    int best = 0;
    float bestIncrease = 0, bestArea = 0;
    for (int i = 0; i < node->count; ++i) {
        const SpriteRect& current = node->branches[i].rect;
        float area = Area(current);
        float increase = Area(Combine(rect, current)) - area;
        if (i == 0 || increase < bestIncrease || (increase == bestIncrease && area < bestArea)) {
            best = i;
            bestIncrease = increase;
            bestArea = area;
        }
    }
    return best;
}

void Disconnect(CollisionRTree::Node* node, int index) {
    node->branches[index] = node->branches[node->count - 1];
    --node->count;
}

}  // namespace

CollisionRTree::CollisionRTree() : nextInBlock(kBlockNodes) {
    root = NewNode();
    root->level = 0;
}

CollisionRTree::~CollisionRTree() {
    for (Node* block : blocks)
        MM_FREE(block);
}

CollisionRTree::Node* CollisionRTree::NewNode() {
    Node* node;
    if (freeList) {
        node = freeList;
        freeList = reinterpret_cast<Node*>(node->branches[0].child);
    } else {
        if (nextInBlock >= kBlockNodes) {
            blocks.push_back(static_cast<Node*>(MM_ALLOC(sizeof(Node) * kBlockNodes, false)));
            nextInBlock = 0;
        }
        node = &blocks.back()[nextInBlock++];
    }
    node->count = 0;
    node->level = -1;
    ++nodesInUse;
    return node;
}

void CollisionRTree::FreeNode(Node* node) {
    node->branches[0].child = freeList;
    freeList = node;
    --nodesInUse;
}

bool CollisionRTree::AddBranch(const Branch& branch, Node* node, Node** newNode) {
    if (node->count < kMaxBranches) {
        node->branches[node->count++] = branch;
        return false;
    }
    SplitNode(node, branch, newNode);
    return true;
}

void CollisionRTree::SplitNode(Node* node, const Branch& branch, Node** newNode) {
    constexpr int kTotal = kMaxBranches + 1;
    Branch all[kTotal];
    for (int i = 0; i < kMaxBranches; ++i)
        all[i] = node->branches[i];
    all[kMaxBranches] = branch;
    SpriteRect cover = all[0].rect;
    for (int i = 1; i < kTotal; ++i)
        cover = Combine(cover, all[i].rect);

    int partition[kTotal];
    float areas[kTotal];
    for (int i = 0; i < kTotal; ++i) {
        partition[i] = -1;
        areas[i] = Area(all[i].rect);
    }
    int count[2] = {0, 0};
    SpriteRect groupCover[2] = {};
    float groupArea[2] = {0, 0};
    auto classify = [&](int i, int group) {
        partition[i] = group;
        groupCover[group] = count[group] == 0 ? all[i].rect : Combine(all[i].rect, groupCover[group]);
        groupArea[group] = Area(groupCover[group]);
        ++count[group];
    };

    // Seeds: the pair that would waste the most area together.
    int seed0 = 0, seed1 = 1;
    float worst = -Area(cover) - 1;
    for (int a = 0; a < kTotal - 1; ++a)
        for (int b = a + 1; b < kTotal; ++b) {
            float waste = Area(Combine(all[a].rect, all[b].rect)) - areas[a] - areas[b];
            if (waste > worst) {
                worst = waste;
                seed0 = a;
                seed1 = b;
            }
        }
    classify(seed0, 0);
    classify(seed1, 1);

    const int limit = kTotal - kMinBranches;
    while (count[0] + count[1] < kTotal && count[0] < limit && count[1] < limit) {
        float biggest = -1;
        int chosen = 0, better = 0;
        for (int i = 0; i < kTotal; ++i) {
            if (partition[i] != -1) continue;
            float growth0 = Area(Combine(all[i].rect, groupCover[0])) - groupArea[0];
            float growth1 = Area(Combine(all[i].rect, groupCover[1])) - groupArea[1];
            float diff = growth1 - growth0;
            int group = 0;
            if (diff < 0) {
                group = 1;
                diff = -diff;
            }
            if (diff > biggest) {
                biggest = diff;
                chosen = i;
                better = group;
            } else if (diff == biggest && count[group] < count[better]) {
                chosen = i;
                better = group;
            }
        }
        classify(chosen, better);
    }
    if (count[0] + count[1] < kTotal) {
        int group = count[0] >= limit ? 1 : 0;
        for (int i = 0; i < kTotal; ++i)
            if (partition[i] == -1) classify(i, group);
    }

    int32_t level = node->level;
    node->count = 0;
    *newNode = NewNode();
    (*newNode)->level = level;
    for (int i = 0; i < kTotal; ++i) {
        Node* target = partition[i] == 0 ? node : *newNode;
        target->branches[target->count++] = all[i];
    }
}

bool CollisionRTree::InsertRec(const Branch& branch, Node* node, Node** newNode, int32_t level) {
    if (node->level > level) {
        int index = PickBranch(branch.rect, node);
        Node* other = nullptr;
        if (!InsertRec(branch, node->branches[index].child, &other, level)) {
            node->branches[index].rect = Combine(branch.rect, node->branches[index].rect);
            return false;
        }
        node->branches[index].rect = NodeCover(node->branches[index].child);
        Branch split{NodeCover(other), other, nullptr};
        return AddBranch(split, node, newNode);
    }
    return AddBranch(branch, node, newNode);
}

void CollisionRTree::InsertAtLevel(const Branch& branch, int32_t level) {
    Node* other = nullptr;
    if (InsertRec(branch, root, &other, level)) {
        Node* newRoot = NewNode();
        newRoot->level = root->level + 1;
        newRoot->branches[0] = Branch{NodeCover(root), root, nullptr};
        newRoot->branches[1] = Branch{NodeCover(other), other, nullptr};
        newRoot->count = 2;
        root = newRoot;
    }
}

void CollisionRTree::Insert(const SpriteRect& rect, CInstance* data) {
    InsertAtLevel(Branch{rect, nullptr, data}, 0);
}

bool CollisionRTree::RemoveRec(const SpriteRect& rect, CInstance* data, Node* node,
                               std::vector<Node*>* reinsert) {
    if (node->level > 0) {
        for (int i = 0; i < node->count; ++i) {
            if (!Overlap(rect, node->branches[i].rect)) continue;
            Node* child = node->branches[i].child;
            if (RemoveRec(rect, data, child, reinsert)) continue;
            if (child->count >= kMinBranches) {
                node->branches[i].rect = NodeCover(child);
            } else {
                reinsert->push_back(child);
                Disconnect(node, i);
            }
            return false;
        }
        return true;
    }
    for (int i = 0; i < node->count; ++i)
        if (node->branches[i].data == data) {
            Disconnect(node, i);
            return false;
        }
    return true;
}

bool CollisionRTree::Remove(const SpriteRect& rect, CInstance* data) {
    std::vector<Node*> reinsert;
    if (RemoveRec(rect, data, root, &reinsert)) return true;
    for (Node* node : reinsert) {
        for (int i = 0; i < node->count; ++i)
            InsertAtLevel(node->branches[i], node->level);
        FreeNode(node);
    }
    if (root->count == 1 && root->level > 0) {
        Node* child = root->branches[0].child;
        FreeNode(root);
        root = child;
    }
    return false;
}

int32_t CollisionRTree::SearchRec(const Node* node, const SpriteRect& rect, Filter filter, void* user,
                                  bool* stop) const {
    int32_t hits = 0;
    for (int i = 0; i < node->count && !*stop; ++i) {
        if (!Overlap(rect, node->branches[i].rect)) continue;
        if (node->level > 0) {
            hits += SearchRec(node->branches[i].child, rect, filter, user, stop);
        } else {
            ++hits;
            if (filter && !filter(node->branches[i].data, user)) *stop = true;
        }
    }
    return hits;
}

int32_t CollisionRTree::Search(const SpriteRect& rect, Filter filter, void* user) const {
    bool stop = false;
    return SearchRec(root, rect, filter, user, &stop);
}

int32_t CollisionRTree::SearchLineRec(const Node* node, float x1, float y1, float x2, float y2, Filter filter,
                                      void* user, bool* stop) const {
    int32_t hits = 0;
    for (int i = 0; i < node->count && !*stop; ++i) {
        const SpriteRect& r = node->branches[i].rect;
        float minX = static_cast<float>(r.left), maxX1 = static_cast<float>(r.right) + 1.0f;
        float minY = static_cast<float>(r.top), maxY1 = static_cast<float>(r.bottom) + 1.0f;
        if (!(x1 < maxX1 && x2 >= minX && std::min(y1, y2) < maxY1 && std::max(y1, y2) >= minY)) continue;
        // The segment cut to the rectangle's columns.
        float ya = y1, yb = y2;
        if (x2 != x1) {
            float slope = (y2 - y1) / (x2 - x1);
            if (x1 < minX) ya = y1 + (minX - x1) * slope;
            if (x2 > static_cast<float>(r.right)) yb = y1 + (static_cast<float>(r.right) - x1) * slope;
        }
        if ((ya < minY && yb < minY) || (ya >= maxY1 && yb >= maxY1)) continue;
        if (node->level > 0) {
            hits += SearchLineRec(node->branches[i].child, x1, y1, x2, y2, filter, user, stop);
        } else {
            ++hits;
            if (filter && !filter(node->branches[i].data, user)) *stop = true;
        }
    }
    return hits;
}

int32_t CollisionRTree::SearchLine(float x1, float y1, float x2, float y2, Filter filter, void* user) const {
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    bool stop = false;
    return SearchLineRec(root, x1, y1, x2, y2, filter, user, &stop);
}

SpriteRect CollisionRTree::Cover() const {
    return root->count > 0 ? NodeCover(root) : SpriteRect{0, 0, 0, 0};
}

int32_t CollisionRTree::RootLevel() const {
    return root->level;
}

int32_t CollisionRTree::ValidateRec(const Node* node, int32_t level) const {
    if (node->level != level || node->count > kMaxBranches) return -1;
    if (node != root && node->count < kMinBranches) return -1;
    if (level == 0) return node->count;
    int32_t entries = 0;
    for (int i = 0; i < node->count; ++i) {
        const Node* child = node->branches[i].child;
        if (!child || child->count == 0) return -1;
        SpriteRect c = NodeCover(child);
        const SpriteRect& r = node->branches[i].rect;
        if (r.left != c.left || r.top != c.top || r.right != c.right || r.bottom != c.bottom) return -1;
        int32_t n = ValidateRec(child, level - 1);
        if (n < 0) return -1;
        entries += n;
    }
    return entries;
}

int32_t CollisionRTree::Validate() const {
    return ValidateRec(root, root->level);
}

// ---- Entries, queues and the pass ----

namespace {

// What the collision code keeps of each instance it has seen in tree mode.
struct CollisionRecord {
    CInstance* instance = nullptr;
    bool inTree = false;
    SpriteRect rect{};       // the box the tree entry was made with
    int32_t passStamp = -1;  // the last pass in which it searched
    CollisionRecord* pendingNext = nullptr;
    CollisionRecord* pendingPrev = nullptr;
    bool pending = false;
    CollisionRecord* dirtyNext = nullptr;
    CollisionRecord* dirtyPrev = nullptr;
    bool dirty = false;
};

struct Queue {
    CollisionRecord* head = nullptr;
};

struct Pair {
    CInstance* searcher;
    CInstance* found;
};

// The tree mode's state: the tree, a record per instance, the instances still to search and those
// moved since they were entered, and the pairs of the pass.
struct CollisionState {
    CollisionRTree* tree = nullptr;
    std::unordered_map<CInstance*, CollisionRecord>* records = nullptr;
    Queue pending, dirty;
    int32_t pass = 0;
    std::vector<Pair> pairs;
};
CollisionState g_collision;

std::unordered_map<CInstance*, CollisionRecord>& Records() {
    if (!g_collision.records) g_collision.records = new std::unordered_map<CInstance*, CollisionRecord>();
    return *g_collision.records;
}

CollisionRecord& RecordOf(CInstance* instance) {
    CollisionRecord& r = Records()[instance];
    r.instance = instance;
    return r;
}

CollisionRecord* FindRecord(CInstance* instance) {
    if (!g_collision.records) return nullptr;
    auto it = g_collision.records->find(instance);
    return it == g_collision.records->end() ? nullptr : &it->second;
}

void UnlinkPending(CollisionRecord* r) {
    if (!r->pending) return;
    if (r->pendingPrev)
        r->pendingPrev->pendingNext = r->pendingNext;
    else
        g_collision.pending.head = r->pendingNext;
    if (r->pendingNext) r->pendingNext->pendingPrev = r->pendingPrev;
    r->pendingNext = r->pendingPrev = nullptr;
    r->pending = false;
}

void PushPending(CollisionRecord* r) {
    UnlinkPending(r);
    r->pendingNext = g_collision.pending.head;
    if (g_collision.pending.head) g_collision.pending.head->pendingPrev = r;
    g_collision.pending.head = r;
    r->pending = true;
}

void UnlinkDirty(CollisionRecord* r) {
    if (!r->dirty) return;
    if (r->dirtyPrev)
        r->dirtyPrev->dirtyNext = r->dirtyNext;
    else
        g_collision.dirty.head = r->dirtyNext;
    if (r->dirtyNext) r->dirtyNext->dirtyPrev = r->dirtyPrev;
    r->dirtyNext = r->dirtyPrev = nullptr;
    r->dirty = false;
}

void PushDirty(CollisionRecord* r) {
    UnlinkDirty(r);
    r->dirtyNext = g_collision.dirty.head;
    if (g_collision.dirty.head) g_collision.dirty.head->dirtyPrev = r;
    g_collision.dirty.head = r;
    r->dirty = true;
}

CollisionRTree* Tree() {
    if (!g_collision.tree) g_collision.tree = new CollisionRTree();
    return g_collision.tree;
}

bool CollisionsEnabled(const CInstance* instance) {
    const CObjectWq* object = instance->ObjectRecord();
    return object && (object->flags & OBJECT_FLAG_COLLISIONS_ENABLED) != 0;
}

SpriteRect BoxOf(const CInstance* i) {
    return SpriteRect{i->bbox_left, i->bbox_top, i->bbox_right, i->bbox_bottom};
}

void LeaveTree(CollisionRecord* r) {
    if (!r->inTree || !g_collision.tree) {
        r->inTree = false;
        return;
    }
    if (g_collision.tree->Remove(r->rect, r->instance))
        g_collision.tree->Remove(g_collision.tree->Cover(), r->instance);
    r->inTree = false;
}

void EnterTree(CollisionRecord* r, const SpriteRect& box) {
    Tree()->Insert(box, r->instance);
    r->rect = box;
    r->inTree = true;
}

// The pair collector of the pending searches.
bool CollectPair(CInstance* found, void* user) {
    auto* searcher = static_cast<CInstance*>(user);
    if (found == searcher) return true;
    if (!Object_HasEvent(searcher->object_index, EVENT_COLLISION, found->object_index) &&
        !Object_HasEvent(found->object_index, EVENT_COLLISION, searcher->object_index))
        return true;
    CollisionRecord* r = FindRecord(found);
    if (r && r->passStamp == g_collision.pass) return true;  // it has searched in this pass already
    if (g_collision.pairs.size() == g_collision.pairs.capacity())
        g_collision.pairs.reserve(2 * std::max<size_t>(g_collision.pairs.capacity(), 32));
    g_collision.pairs.push_back({searcher, found});
    return true;
}

void GoBack(CInstance* i) {
    i->SetPosition(i->xprevious, i->yprevious);
    i->SetPathPosition(i->path_positionprevious);
}

void HandleTreeMode() {
    g_collision.pairs.clear();
    if (g_collision.pairs.capacity() < 64) g_collision.pairs.reserve(64);
    std::vector<CollisionRecord*> recheck;
    if (g_collision.tree) {
        CollisionFlushDirty();
        while (CollisionRecord* r = g_collision.pending.head) {
            UnlinkPending(r);
            CInstance* i = r->instance;
            if (i->marked || i->deactivated) continue;
            g_collision.tree->Search(BoxOf(i), CollectPair, i);
            CSprite* sprite = Instance_CollisionSprite(i);
            if (i->preciseCollision && sprite && sprite->frameCount > 1) recheck.push_back(r);
            r->passStamp = g_collision.pass;
        }
    }
    ++g_collision.pass;
    while (g_collision.pending.head)
        UnlinkPending(g_collision.pending.head);
    for (CollisionRecord* r : recheck)
        PushPending(r);
    // Events may mark more instances pending; the pairs found stay as they are.
    std::vector<Pair> pairs;
    pairs.swap(g_collision.pairs);
    for (const Pair& p : pairs)
        HandleCollisionPair(p.searcher, p.found, true);
    pairs.clear();
    if (g_collision.pairs.capacity() < pairs.capacity()) g_collision.pairs.swap(pairs);
}

void HandleListMode() {
    int32_t count = 0;
    const CollisionPair* table = Event_CollisionPairs(&count);
    for (int32_t k = 0; k < count; ++k) {
        const CollisionPair& entry = table[k];
        if (!entry.flag) continue;
        InstanceList* first = Object_Instances(entry.a);
        InstanceList* second = Object_Instances(entry.b);
        if (!first || !first->head) continue;
        const int64_t phase = PhaseCounter++;
        for (InstanceListNode* na = first->head; na; na = na->next) {
            CInstance* a = na->instance;
            if (a->marked || a->deactivated || a->createdStamp > phase) continue;
            for (InstanceListNode* nb = second ? second->head : nullptr; nb; nb = nb->next) {
                CInstance* b = nb->instance;
                if (b->marked || b->deactivated || b->createdStamp > phase) continue;
                if (a->marked) break;
                if (Collision_Instance(a, b, true)) HandleCollisionPair(a, b, false);
            }
        }
    }
}

// ---- World services ----
}  // namespace

CollisionRTree* CollisionTree_Get() {
    return g_collision.tree;
}

void CollisionMarkPending(CInstance* instance) {
    if (!Option_CollisionTree || !instance) return;
    PushPending(&RecordOf(instance));
}

void Collision_MarkDirty(CInstance* instance) {
    if (!Option_CollisionTree || !instance) return;
    CollisionRecord& r = RecordOf(instance);
    PushDirty(&r);
    PushPending(&r);
}

void CollisionFlushDirty() {
    while (CollisionRecord* r = g_collision.dirty.head) {
        UnlinkDirty(r);
        CInstance* i = r->instance;
        if (!i->marked && !i->deactivated) i->Compute_BoundingBox(true);
    }
}

void CollisionTree_Add(CInstance* instance) {
    if (!Option_CollisionTree || !instance) return;
    Tree();
    instance->Compute_BoundingBox(true);
    CollisionMarkPending(instance);
}

void CollisionTree_Update(CInstance* instance) {
    if (!Option_CollisionTree || !instance) return;
    bool eligible = !instance->marked && !instance->deactivated && CollisionsEnabled(instance);
    CollisionRecord* existing = FindRecord(instance);
    if (!eligible) {
        if (existing) LeaveTree(existing);
        return;
    }
    CollisionRecord& r = existing ? *existing : RecordOf(instance);
    Tree();
    LeaveTree(&r);
    EnterTree(&r, BoxOf(instance));
}

void CollisionTree_Remove(CInstance* instance) {
    CollisionRecord* r = FindRecord(instance);
    if (!r) return;
    LeaveTree(r);
    UnlinkPending(r);
    UnlinkDirty(r);
    g_collision.records->erase(instance);
}

void CollisionTree_Drop() {
    delete g_collision.tree;
    g_collision.tree = nullptr;
    if (g_collision.records)
        for (auto& [instance, r] : *g_collision.records)
            r.inTree = false;
}

void CollisionTree_Rebuild(CLiveRoom* room) {
    CollisionTree_Drop();
    g_collision.tree = new CollisionRTree();
    if (!room) return;
    for (CInstance* i = room->activeList.head; i; i = i->depthNext) {
        if (i->marked || i->deactivated || !CollisionsEnabled(i)) continue;
        if (i->bboxDirty) {
            i->Compute_BoundingBox(true);
        } else if (Option_CollisionTree) {
            EnterTree(&RecordOf(i), BoxOf(i));
        }
    }
}

void CollisionTree_Delete() {
    delete g_collision.tree;
    g_collision.tree = nullptr;
    while (g_collision.pending.head)
        UnlinkPending(g_collision.pending.head);
    while (g_collision.dirty.head)
        UnlinkDirty(g_collision.dirty.head);
    if (g_collision.records) g_collision.records->clear();
    g_collision.pairs.clear();
}

std::vector<CInstance*> Collision_PendingQueue() {
    std::vector<CInstance*> out;
    for (CollisionRecord* r = g_collision.pending.head; r; r = r->pendingNext)
        out.push_back(r->instance);
    return out;
}

void HandleCollisionPair(CInstance* a, CInstance* b, bool markPending) {
    if (!Collision_Instance(a, b, true)) return;
    if (markPending) CollisionMarkPending(b);
    bool solid = a->solid || b->solid;
    if (solid) {
        GoBack(a);
        GoBack(b);
    }
    PerformInstanceEvent(a, b, EVENT_COLLISION, b->object_index);
    PerformInstanceEvent(b, a, EVENT_COLLISION, a->object_index);
    if (!solid) return;
    for (CInstance* i : {a, b}) {
        Path_AdvanceInstance(i);
        i->SetPosition(i->x + i->hspeed, i->y + i->vspeed);
    }
    if (Collision_Instance(a, b, true)) {
        GoBack(a);
        GoBack(b);
    }
}

void HandleCollision() {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_HandleCollision);
    if (Option_CollisionTree)
        HandleTreeMode();
    else
        HandleListMode();
}

bool Collision_InstanceBox(CInstance* instance, int32_t* left, int32_t* top, int32_t* right,
                           int32_t* bottom) {
    if (!instance) return false;
    instance->EnsureBoundingBox();
    *left = instance->bbox_left;
    *top = instance->bbox_top;
    *right = instance->bbox_right;
    *bottom = instance->bbox_bottom;
    return true;
}
