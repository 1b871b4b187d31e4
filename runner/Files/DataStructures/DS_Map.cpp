#include "Files/DataStructures/DS_Map.h"

#include <cstring>
#include <new>

#include "Files/Base/Base_Hash.h"
#include "Files/Code/Code_Operators.h"
#include "Files/DataStructures/DS_TextForm.h"
#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kMapHeader = 402;
constexpr int32_t kMapHeaderPrevious = 401;

uint32_t HashDouble(double d) {
    return CRC32_Buffer(&d, sizeof d);
}

// A temporary value released at the end of its scope.
struct TempValue {
    ScriptValue v;
    TempValue() { ScriptValue_SetUndefined(&v); }
    ~TempValue() { ScriptValue_Release(&v); }
};

}  // namespace

void* CDS_Map::operator new(size_t size) {
    void* p = MemoryManager::Alloc(size, DsSourceTag, __LINE__, true);
    if (!p) throw std::bad_alloc();
    return p;
}

void CDS_Map::operator delete(void* p) {
    MemoryManager::Free(p);
}

CDS_Map::CDS_Map(int32_t bucketCount) {
    if (bucketCount < 1) bucketCount = 1;
    if (bucketCount > MaxBuckets) bucketCount = MaxBuckets;
    mask = bucketCount - 1;
}

CDS_Map::~CDS_Map() {
    Clear();
    MemoryManager::Free(buckets);
    MemoryManager::Free(occupied);
}

uint32_t CDS_Map::HashKey(const ScriptValue* key) {
    switch (key->Kind()) {
        case ValueKind::String:
            return CRC32_String(ScriptValue_GetText(key));
        case ValueKind::Undefined:
        case ValueKind::Unset:
            return 0;
        case ValueKind::Real:
        case ValueKind::Bool:
            return HashDouble(key->real);
        case ValueKind::Int32:
            return HashDouble(key->i32);
        case ValueKind::Int64:
            return HashDouble(static_cast<double>(key->i64));
        case ValueKind::Null:
        case ValueKind::Iterator:
            return HashDouble(ScriptValue_ToReal(const_cast<ScriptValue*>(key)));
        default:
            return CRC32_Buffer(&key->bits, sizeof key->bits);
    }
}

void CDS_Map::EnsureBuckets() {
    if (buckets) return;
    const size_t n = static_cast<size_t>(mask) + 1;
    buckets = static_cast<Bucket*>(MemoryManager::Alloc(n * sizeof(Bucket), DsSourceTag, __LINE__, true));
    occupied = static_cast<uint64_t*>(
        MemoryManager::Alloc((n + 63) / 64 * sizeof(uint64_t), DsSourceTag, __LINE__, true));
}

CDS_Map::Node* CDS_Map::FindNode(const ScriptValue* key, uint32_t hash, Node** previous) const {
    if (previous) *previous = nullptr;
    if (!buckets) return nullptr;
    Node* prev = nullptr;
    for (Node* n = buckets[BucketOf(hash)].head; n; prev = n, n = n->next) {
        if (n->hash == hash && ScriptValue_Compare(&n->entry.key, key, DsPrecision) == 0) {
            if (previous) *previous = prev;
            return n;
        }
    }
    return nullptr;
}

void CDS_Map::Insert(uint32_t hash, const ScriptValue* key, const ScriptValue* value) {
    EnsureBuckets();
    auto* node = static_cast<Node*>(MemoryManager::Alloc(sizeof(Node), DsSourceTag, __LINE__, false));
    ScriptValue_CopyInto(&node->entry.key, key);
    ScriptValue_CopyInto(&node->entry.value, value);
    node->next = nullptr;
    node->hash = hash;
    const int32_t b = BucketOf(hash);
    Bucket& bucket = buckets[b];
    if (bucket.tail) {
        bucket.tail->next = node;
    } else {
        bucket.head = node;
        occupied[b >> 6] |= uint64_t{1} << (b & 63);
    }
    bucket.tail = node;
    ++count;
}

CDS_Map::Node* CDS_Map::FirstNodeFrom(int64_t bucket) const {
    const int64_t n = static_cast<int64_t>(mask) + 1;
    if (!buckets || bucket >= n) return nullptr;
    const int64_t words = (n + 63) / 64;
    int64_t w = bucket >> 6;
    uint64_t bits = occupied[w] & (~uint64_t{0} << (bucket & 63));
    for (;;) {
        if (bits) return buckets[w * 64 + __builtin_ctzll(bits)].head;
        if (++w >= words) return nullptr;
        bits = occupied[w];
    }
}

CDS_Map::Node* CDS_Map::NextNode(const Node* node) const {
    if (node->next) return node->next;
    return FirstNodeFrom(static_cast<int64_t>(BucketOf(node->hash)) + 1);
}

CDS_MapEntry* CDS_Map::Find(const ScriptValue* key) const {
    Node* n = FindNode(key, HashKey(key), nullptr);
    return n ? &n->entry : nullptr;
}

bool CDS_Map::Add(const ScriptValue* key, const ScriptValue* value) {
    const uint32_t hash = HashKey(key);
    if (FindNode(key, hash, nullptr)) return false;
    Insert(hash, key, value);
    return true;
}

void CDS_Map::Set(const ScriptValue* key, const ScriptValue* value, ScriptValue* previous) {
    const uint32_t hash = HashKey(key);
    Node* n = FindNode(key, hash, nullptr);
    if (n) {
        if (previous) Ds_StoreCopy(previous, &n->entry.value);
        // A key that compares equal but differs (an int32 for a real) takes the stored key's place.
        Ds_StoreCopy(&n->entry.key, key);
        Ds_StoreCopy(&n->entry.value, value);
        return;
    }
    if (previous) Ds_StoreCopy(previous, value);
    Insert(hash, key, value);
}

bool CDS_Map::Replace(const ScriptValue* key, const ScriptValue* value) {
    const uint32_t hash = HashKey(key);
    Node* n = FindNode(key, hash, nullptr);
    if (n) {
        Ds_StoreCopy(&n->entry.value, value);
        return true;
    }
    Insert(hash, key, value);
    return false;
}

bool CDS_Map::Delete(const ScriptValue* key) {
    Node* prev = nullptr;
    Node* n = FindNode(key, HashKey(key), &prev);
    if (!n) return false;
    const int32_t b = BucketOf(n->hash);
    Bucket& bucket = buckets[b];
    if (prev) {
        prev->next = n->next;
    } else {
        bucket.head = n->next;
    }
    if (bucket.tail == n) bucket.tail = prev;
    if (!bucket.head) occupied[b >> 6] &= ~(uint64_t{1} << (b & 63));
    ScriptValue_Release(&n->entry.key);
    ScriptValue_Release(&n->entry.value);
    MemoryManager::Free(n);
    --count;
    return true;
}

CDS_MapEntry* CDS_Map::FindFirst() const {
    Node* n = FirstNodeFrom(0);
    return n ? &n->entry : nullptr;
}

CDS_MapEntry* CDS_Map::FindLast() const {
    if (!buckets || count == 0) return nullptr;
    const int64_t words = (static_cast<int64_t>(mask) + 1 + 63) / 64;
    for (int64_t w = words - 1; w >= 0; --w) {
        if (occupied[w]) return &buckets[w * 64 + 63 - __builtin_clzll(occupied[w])].tail->entry;
    }
    return nullptr;
}

CDS_MapEntry* CDS_Map::FindNext(const ScriptValue* key) const {
    // The first entry in iteration order whose key compares equal decides, as scripts have always
    // seen it; the walk is proportional to the map's size.
    for (Node* n = FirstNodeFrom(0); n; n = NextNode(n)) {
        if (ScriptValue_Compare(&n->entry.key, key, DsPrecision) == 0) {
            Node* next = NextNode(n);
            return next ? &next->entry : nullptr;
        }
    }
    return nullptr;
}

CDS_MapEntry* CDS_Map::FindPrevious(const ScriptValue* key) const {
    Node* prev = nullptr;
    for (Node* n = FirstNodeFrom(0); n; prev = n, n = NextNode(n)) {
        if (ScriptValue_Compare(&n->entry.key, key, DsPrecision) == 0) return prev ? &prev->entry : nullptr;
    }
    return nullptr;
}

void CDS_Map::ReleaseAll() {
    if (!buckets) return;
    const int64_t words = (static_cast<int64_t>(mask) + 1 + 63) / 64;
    for (int64_t w = words - 1; w >= 0; --w) {
        while (occupied[w]) {
            const int bit = 63 - __builtin_clzll(occupied[w]);
            occupied[w] &= ~(uint64_t{1} << bit);
            Bucket& bucket = buckets[w * 64 + bit];
            Node* n = bucket.head;
            bucket.head = bucket.tail = nullptr;
            while (n) {
                Node* next = n->next;
                ScriptValue_Release(&n->entry.key);
                ScriptValue_Release(&n->entry.value);
                MemoryManager::Free(n);
                --count;
                n = next;
            }
        }
    }
}

void CDS_Map::Clear() {
    busy = true;
    for (Node* n = FirstNodeFrom(0); n; n = NextNode(n)) {
        if (Ds_IsMarked(&n->entry.value)) Ds_DestroyOwned(&n->entry.value);
    }
    ReleaseAll();
    busy = false;
}

void CDS_Map::Copy(const CDS_Map* source) {
    if (source == this) return;
    ReleaseAll();
    if (!source) return;
    for (Node* n = source->FirstNodeFrom(0); n; n = source->NextNode(n))
        Insert(n->hash, &n->entry.key, &n->entry.value);
}

char* CDS_Map::WriteToString() const {
    CStream stream(0);
    stream.WriteInteger(kMapHeader);
    stream.WriteInteger(count);
    ForEach([&](const CDS_MapEntry* e) {
        DsValue_Write(&stream, &e->key);
        DsValue_Write(&stream, &e->value);
    });
    return DsStream_ToText(&stream);
}

bool CDS_Map::ReadFromString(const char* text, bool /*legacy*/) {
    ReleaseAll();
    if (!text || !text[0] || !text[1]) return false;

    if (text[1] == ':') {
        // The old colon form: flag, ':', key, ':', value, and ',' before the next entry.
        const char* p = text;
        while (*p) {
            const char flag = *p++;
            if (*p) ++p;
            TempValue key, value;
            if (flag & 1) {
                char* t = DsLegacyMap_ReadHexText(&p);
                ScriptValue_MakeString(&key.v, t);
                MemoryManager::Free(t);
            } else {
                ScriptValue_MakeReal(&key.v, DsLegacyMap_ReadHexReal(&p));
            }
            if (*p) ++p;
            if (flag & 2) {
                char* t = DsLegacyMap_ReadHexText(&p);
                ScriptValue_MakeString(&value.v, t);
                MemoryManager::Free(t);
            } else {
                ScriptValue_MakeReal(&value.v, DsLegacyMap_ReadHexReal(&p));
            }
            Insert(HashKey(&key.v), &key.v, &value.v);
            if (*p) ++p;
        }
        return true;
    }

    CStream* stream = DsStream_FromText(text);
    const int32_t header = stream->ReadInteger();
    int32_t n = 0;
    bool ok = (header == kMapHeader || header == kMapHeaderPrevious) && DsStream_ReadCount(stream, 8, &n);
    if (ok) {
        Clear();
        for (int32_t i = 0; i < n; ++i) {
            TempValue key, value;
            DsValue_Read(&key.v, stream, DsReadMode::Current);
            DsValue_Read(&value.v, stream, DsReadMode::Current);
            Add(&key.v, &value.v);
        }
    }
    CStream_Delete(stream);
    return ok;
}

void CDS_Map::MarkObjects(DsMarkFn mark, void* context) const {
    ForEach([&](const CDS_MapEntry* e) {
        mark(&e->key, context);
        mark(&e->value, context);
    });
}

bool CDS_Map::AddRealOrString(const char* key, double number, const char* text) {
    TempValue k, v;
    ScriptValue_MakeString(&k.v, key);
    if (text) {
        ScriptValue_MakeString(&v.v, text);
    } else {
        ScriptValue_MakeReal(&v.v, number);
    }
    return Add(&k.v, &v.v);
}
