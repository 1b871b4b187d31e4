// CVariableList: buckets, the shared node pool, lookups, copy and the byte form.
#include "Files/Variable/Variable_List.h"

#include <cstring>

#include "Files/Base/Base_Hash.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Operators.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/Option/Option_Main.h"
#include "Files/Variable/Variable.h"
#include "Platform/MemoryManager.h"

namespace {
CVariableListNode* g_pool = nullptr;
int g_poolSize = 0;

int Bucket(int32_t hash) {
    return hash & (VARIABLE_LIST_BUCKETS - 1);
}

// A node from the pool (key and value undefined) or a new one (both real 0).
CVariableListNode* TakeNode() {
    if (g_pool) {
        CVariableListNode* node = g_pool;
        g_pool = node->link;
        --g_poolSize;
        node->bucketNext = nullptr;
        node->link = nullptr;
        return node;
    }
    auto* node = static_cast<CVariableListNode*>(MM_ALLOC(sizeof(CVariableListNode), true));
    return node;  // zero-filled: key and value read as real 0
}

void ReleaseNode(CVariableListNode* node) {
    ScriptValue_Release(&node->key);
    ScriptValue_Release(&node->value);
    node->bucketNext = nullptr;
    node->link = g_pool;
    g_pool = node;
    ++g_poolSize;
}

bool KeyIsId(const CVariableListNode* n, int32_t id) {
    // Id keys are int32 values; a loaded list's are too. Compare the payload as the id.
    return n->key.i32 == id && !n->key.Is(ValueKind::String);
}
}  // namespace

int CVariableList_PoolSize() {
    return g_poolSize;
}

CVariableList::CVariableList() {
    memset(buckets, 0, sizeof buckets);
}

CVariableList::~CVariableList() {
    Clear();
}

CVariableListNode* CVariableList::Find(const char* name) const {
    if (!name) return nullptr;
    int32_t hash = static_cast<int32_t>(CRC32_String(name));
    for (CVariableListNode* n = buckets[Bucket(hash)]; n; n = n->bucketNext) {
        if (n->hash == hash && n->key.Is(ValueKind::String) && n->key.str &&
            strcmp(n->key.str->text, name) == 0)
            return n;
    }
    return nullptr;
}

CVariableListNode* CVariableList::FindValue(const ScriptValue* key) const {
    int32_t hash = static_cast<int32_t>(ScriptValue_Hash(key));
    for (CVariableListNode* n = buckets[Bucket(hash)]; n; n = n->bucketNext) {
        if (n->hash == hash && ScriptValue_Compare(&n->key, key, ComparisonEpsilon) == 0) return n;
    }
    return nullptr;
}

CVariableListNode* CVariableList::FindId(int32_t id) const {
    for (CVariableListNode* n = buckets[Bucket(id)]; n; n = n->bucketNext)
        if (KeyIsId(n, id)) return n;
    return nullptr;
}

bool CVariableList::HasId(int32_t id) const {
    return FindId(id) != nullptr;
}

bool CVariableList::GetById(int32_t id, int32_t index, ScriptValue* result) const {
    ArrayAccessFault.failed = false;
    TargetNotFound = false;
    if (CVariableListNode* n = FindId(id)) return ScriptValue_GetIndexed(result, &n->value, index);
    ScriptValue_Release(result);
    if (Option_MarkUnsetVariables) {
        ScriptValue_MakeReal(result, VARIABLE_UNSET_MARKER);
        return false;
    }
    ScriptValue_MakeReal(result, 0.0);
    return true;
}

void CVariableList::SetById(int32_t id, int32_t index, const ScriptValue* value) {
    ArrayAccessFault.failed = false;
    CVariableListNode* n = FindId(id);
    if (!n) {
        n = TakeNode();
        if (!n) return;
        ScriptValue_Release(&n->key);
        ScriptValue_MakeInt32(&n->key, id);
        ScriptValue_Release(&n->value);
        ScriptValue_MakeReal(&n->value, 0.0);
        n->hash = id & (VARIABLE_LIST_BUCKETS - 1);
        Insert(n);
    }
    ScriptValue_SetIndexed(&n->value, value, index);
}

void CVariableList::Insert(CVariableListNode* node) {
    int b = Bucket(node->hash);
    node->bucketNext = buckets[b];
    buckets[b] = node;
    ++count;
}

void CVariableList::Remove(CVariableListNode* node) {
    CVariableListNode** link = &buckets[Bucket(node->hash)];
    while (*link && *link != node)
        link = &(*link)->bucketNext;
    if (!*link) return;
    *link = node->bucketNext;
    --count;
    ReleaseNode(node);
}

void CVariableList::FreeNodes() {
    for (int b = 0; b < VARIABLE_LIST_BUCKETS; ++b) {
        CVariableListNode* n = buckets[b];
        while (n) {
            CVariableListNode* next = n->bucketNext;
            ReleaseNode(n);
            n = next;
        }
        buckets[b] = nullptr;
    }
}

void CVariableList::Clear() {
    FreeNodes();
    memset(buckets, 0, sizeof buckets);
    count = 0;
}

void CVariableList::CopyFrom(const CVariableList* other) {
    Clear();
    if (!other || other == this) return;
    for (int b = 0; b < VARIABLE_LIST_BUCKETS; ++b)
        for (CVariableListNode* n = other->buckets[b]; n; n = n->bucketNext)
            Insert(CVariableList_CopyNode(n));
}

void CVariableList::Serialise(IBuffer* buffer) const {
    ScriptValue number;
    ScriptValue_MakeReal(&number, count);
    buffer->Write(buffer_s32, &number);
    for (int b = 0; b < VARIABLE_LIST_BUCKETS; ++b) {
        for (CVariableListNode* n = buckets[b]; n; n = n->bucketNext) {
            buffer->WriteString(Code_Variable_GetName(nullptr, VARIABLE_SCOPE_INSTANCE, n->key.i32));
            ScriptValue_WriteToBuffer(&n->value, buffer);
        }
    }
}

void CVariableList::Deserialise(IBuffer* buffer) {
    Clear();
    ScriptValue number;
    ScriptValue_MakeReal(&number, 0.0);
    if (buffer->Read(buffer_s32, &number) != 0) return;
    int32_t entries = ScriptValue_ToInt32(&number);
    for (int32_t i = 0; i < entries; ++i) {
        char* name = buffer->ReadString();
        if (!name) break;  // the data ended
        int32_t id = Code_Variable_FindOld(name);
        if (id < 0) {
            TraceConsole->Output("WARNING: Load game failed to find variable \"%s\"\n", name);
            ScriptValue discard;
            ScriptValue_SetUndefined(&discard);
            ScriptValue_ReadFromBuffer(&discard, buffer);
            ScriptValue_Release(&discard);
        } else {
            CVariableListNode* n = TakeNode();
            ScriptValue_Release(&n->key);
            ScriptValue_MakeInt32(&n->key, id);
            ScriptValue_Release(&n->value);
            ScriptValue_ReadFromBuffer(&n->value, buffer);
            n->hash = id;
            Insert(n);
        }
        MM_FREE(name);
    }
}

CVariableListNode* CVariableList_NewNameNode(const char* name) {
    CVariableListNode* n = TakeNode();
    ScriptValue_Release(&n->key);
    ScriptValue_MakeString(&n->key, name);
    ScriptValue_Release(&n->value);
    ScriptValue_MakeReal(&n->value, 0.0);
    n->hash = static_cast<int32_t>(CRC32_String(name));
    return n;
}

CVariableListNode* CVariableList_NewKeyNode(const ScriptValue* key) {
    CVariableListNode* n = TakeNode();
    ScriptValue_Release(&n->key);
    ScriptValue_CopyInto(&n->key, key);
    n->hash = static_cast<int32_t>(ScriptValue_Hash(key));
    return n;
}

void CVariableList_InitNode(CVariableListNode* node, const ScriptValue* key, const ScriptValue* value) {
    node->bucketNext = nullptr;
    node->link = nullptr;
    ScriptValue_CopyInto(&node->key, key);
    ScriptValue_CopyInto(&node->value, value);
    node->hash = static_cast<int32_t>(ScriptValue_Hash(key));
}

CVariableListNode* CVariableList_CopyNode(const CVariableListNode* node) {
    CVariableListNode* n = TakeNode();
    ScriptValue_Release(&n->key);
    ScriptValue_Release(&n->value);
    ScriptValue_CopyInto(&n->key, &node->key);
    ScriptValue_CopyInto(&n->value, &node->value);
    n->hash = node->hash;
    return n;
}

CVariableListNode* CVariableListIterator::Next() {
    if (node) node = node->bucketNext;
    while (!node) {
        if (++bucket >= VARIABLE_LIST_BUCKETS) return nullptr;
        node = list->BucketHead(bucket);
    }
    return node;
}
