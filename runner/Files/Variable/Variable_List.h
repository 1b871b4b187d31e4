// CVariableList: a small hash table of {key, value} pairs. Script objects keep their named
// properties in it (string keys); instances and the global object without numbered slots keep
// their variables in it keyed by variable id. Nodes come from one process-wide pool.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class IBuffer;

constexpr int VARIABLE_LIST_BUCKETS = 64;

struct CVariableListNode {
    CVariableListNode* bucketNext;
    CVariableListNode* link;  // next free node while in the pool
    ScriptValue key;          // a string, an int32 variable id, or any value
    ScriptValue value;
    int32_t hash;  // the bucket is hash & 63
};

class CVariableList {
public:
    CVariableList();
    virtual ~CVariableList();
    CVariableList(const CVariableList&) = delete;
    CVariableList& operator=(const CVariableList&) = delete;

    CVariableListNode* Find(const char* name) const;
    CVariableListNode* FindValue(const ScriptValue* key) const;
    CVariableListNode* FindId(int32_t id) const;
    bool HasId(int32_t id) const;
    // Reads variable `id` (element `index`); an absent id gives real 0 and true, or the marker
    // 12345678.9 and false while unset variables are marked.
    bool GetById(int32_t id, int32_t index, ScriptValue* result) const;
    void SetById(int32_t id, int32_t index, const ScriptValue* value);
    void Insert(CVariableListNode* node);
    // Unlinks the node and releases it to the pool.
    void Remove(CVariableListNode* node);
    void FreeNodes();
    void Clear();
    void CopyFrom(const CVariableList* other);
    void Serialise(IBuffer* buffer) const;
    void Deserialise(IBuffer* buffer);

    int32_t Count() const { return count; }
    CVariableListNode* BucketHead(int bucket) const { return buckets[bucket]; }

private:
    CVariableListNode* buckets[VARIABLE_LIST_BUCKETS];
    int32_t count = 0;
};

// The marker an unset variable reads as while Option_MarkUnsetVariables is on.
constexpr double VARIABLE_UNSET_MARKER = 12345678.9;

CVariableListNode* CVariableList_NewNameNode(const char* name);
CVariableListNode* CVariableList_NewKeyNode(const ScriptValue* key);
void CVariableList_InitNode(CVariableListNode* node, const ScriptValue* key, const ScriptValue* value);
CVariableListNode* CVariableList_CopyNode(const CVariableListNode* node);
// Nodes waiting in the shared pool.
int CVariableList_PoolSize();

// One step at a time over every node of a list: bucket by bucket, each chain in order.
class CVariableListIterator {
public:
    explicit CVariableListIterator(const CVariableList* list) : list(list) {}
    // The next node, or null at the end.
    CVariableListNode* Next();

private:
    const CVariableList* list;
    int bucket = -1;
    CVariableListNode* node = nullptr;
};
