// CDS_Map: the dictionary behind ds_map, a chained hash table from script values to script values.
// Iteration order is part of the contract (scripts see it through find_first/find_next and the text
// form): buckets from 0 up, and within a bucket the order in which keys were added.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/DataStructures/DS_Common.h"

struct CDS_MapEntry {
    ScriptValue key;
    ScriptValue value;
};

class CDS_Map {
public:
    static constexpr int32_t DefaultBuckets = 4096;
    // A script may ask for any bucket count; counts below 1 become 1 and counts above this cap.
    static constexpr int32_t MaxBuckets = 1 << 20;

    CDS_Map() : CDS_Map(DefaultBuckets) {}
    explicit CDS_Map(int32_t bucketCount);
    ~CDS_Map();
    CDS_Map(const CDS_Map&) = delete;
    CDS_Map& operator=(const CDS_Map&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* p);

    static uint32_t HashKey(const ScriptValue* key);

    // Entry-returning operations give the entry in place; callers copy what they keep.
    CDS_MapEntry* Find(const ScriptValue* key) const;
    bool Exists(const ScriptValue* key) const { return Find(key) != nullptr; }
    // False, with nothing stored and no reference taken, when the key exists.
    bool Add(const ScriptValue* key, const ScriptValue* value);
    // Replaces key and value of an existing entry or adds one; `previous` (may be null) receives the
    // old value, or the new one when the key was absent.
    void Set(const ScriptValue* key, const ScriptValue* value, ScriptValue* previous);
    // True when the key existed and its value was replaced; otherwise the pair is added.
    bool Replace(const ScriptValue* key, const ScriptValue* value);
    bool Delete(const ScriptValue* key);
    int32_t Size() const { return count; }
    bool Empty() const { return count == 0; }
    int32_t BucketCount() const { return mask + 1; }

    CDS_MapEntry* FindFirst() const;
    CDS_MapEntry* FindLast() const;
    CDS_MapEntry* FindNext(const ScriptValue* key) const;
    CDS_MapEntry* FindPrevious(const ScriptValue* key) const;

    // Destroys the structures that marked values own, then releases every entry.
    void Clear();
    void Copy(const CDS_Map* source);
    // A new memory-manager text (the caller frees it).
    char* WriteToString() const;
    bool ReadFromString(const char* text, bool legacy);
    void MarkObjects(DsMarkFn mark, void* context) const;

    bool AddRealOrString(const char* key, double number, const char* text);

    // Visits every entry in iteration order; the visitor must not change the map.
    template <typename F>
    void ForEach(F&& visit) const {
        for (Node* n = FirstNodeFrom(0); n; n = NextNode(n))
            visit(&n->entry);
    }

    // Set while Clear runs: a mark that leads back to this map does not destroy it mid-clear.
    bool busy = false;

private:
    struct Node {
        CDS_MapEntry entry;  // first: an entry pointer is the node's address
        Node* next;
        uint32_t hash;
    };
    struct Bucket {
        Node* head;
        Node* tail;
    };

    Node* FindNode(const ScriptValue* key, uint32_t hash, Node** previous) const;
    void Insert(uint32_t hash, const ScriptValue* key, const ScriptValue* value);
    Node* FirstNodeFrom(int64_t bucket) const;
    Node* NextNode(const Node* node) const;
    // Releases and frees every entry, from the last bucket down; owned structures are left alone.
    void ReleaseAll();
    void EnsureBuckets();
    int32_t BucketOf(uint32_t hash) const { return static_cast<int32_t>(hash & static_cast<uint32_t>(mask)); }

    Bucket* buckets = nullptr;     // allocated on the first insertion
    uint64_t* occupied = nullptr;  // one bit per bucket with a chain, for quick walks
    int32_t mask;
    int32_t count = 0;
};
