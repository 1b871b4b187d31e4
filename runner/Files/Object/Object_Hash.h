// A chained hash table from an int32 key to a pointer: the runner's id maps (instances by id,
// objects by index). Buckets keep insertion order; a key may be present twice and lookups return
// the first.
#pragma once

#include <cstdint>

#include "Platform/MemoryManager.h"

enum HashDisposeMode : int {
    HASH_KEEP_VALUE = 0,
    HASH_DELETE_VALUE = 1,   // delete through its (virtual) destructor
    HASH_FREE_VALUE = 2,     // free through the memory manager
    HASH_DESTRUCT_FREE = 3,  // run its destructor in place, then free through the memory manager
};

template <typename T>
class Hash {
public:
    struct Node {
        Node* previous;
        Node* next;
        int32_t key;
        T* value;
    };
    struct Bucket {
        Node* head;
        Node* tail;
    };

    // `bucketCount` is a power of two.
    explicit Hash(int32_t bucketCount = 64) : mask(bucketCount - 1) {}
    ~Hash() { Free(); }
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;

    void Insert(int32_t key, T* value) {
        EnsureBuckets();
        Node* node = static_cast<Node*>(MemoryManager::Alloc(sizeof(Node), "Platform/Hash", 306, true));
        node->key = key;
        node->value = value;
        Bucket& b = buckets[key & mask];
        node->previous = b.tail;
        if (b.tail)
            b.tail->next = node;
        else
            b.head = node;
        b.tail = node;
        ++count;
    }

    Node* FindNode(int32_t key) const {
        if (!buckets) return nullptr;
        for (Node* n = buckets[key & mask].head; n; n = n->next)
            if (n->key == key) return n;
        return nullptr;
    }
    T* Find(int32_t key) const {
        Node* n = FindNode(key);
        return n ? n->value : nullptr;
    }

    // Unlinks and frees the first node of `key`; the value is left alone.
    bool Remove(int32_t key) { return Delete(key, HASH_KEEP_VALUE); }

    bool Delete(int32_t key, int mode) {
        Node* n = FindNode(key);
        if (!n) return false;
        Unlink(n);
        Dispose(n->value, mode);
        MemoryManager::Free(n);
        --count;
        return true;
    }

    // Disposes of every node and value, bucket by bucket from the last.
    void Clear(int mode) {
        if (!buckets) return;
        for (int32_t i = mask; i >= 0; --i) {
            Node* n = buckets[i].head;
            while (n) {
                Node* next = n->next;
                Dispose(n->value, mode);
                MemoryManager::Free(n);
                n = next;
            }
            buckets[i].head = buckets[i].tail = nullptr;
        }
        count = 0;
    }

    // Frees every node (values kept) and the bucket array.
    void Free() {
        Clear(HASH_KEEP_VALUE);
        if (buckets) MemoryManager::Free(buckets);
        buckets = nullptr;
    }

    int32_t Mask() const { return mask; }
    int32_t Count() const { return count; }
    Node* BucketHead(int32_t index) const { return buckets ? buckets[index].head : nullptr; }

private:
    void EnsureBuckets() {
        if (!buckets)
            buckets = static_cast<Bucket*>(MemoryManager::Alloc(
                sizeof(Bucket) * static_cast<size_t>(mask + 1), "Platform/Hash", 306, true));
    }
    void Unlink(Node* n) {
        Bucket& b = buckets[n->key & mask];
        if (n->previous)
            n->previous->next = n->next;
        else
            b.head = n->next;
        if (n->next)
            n->next->previous = n->previous;
        else
            b.tail = n->previous;
    }
    static void Dispose(T* value, int mode) {
        if (!value) return;
        switch (mode) {
            case HASH_DELETE_VALUE:
                delete value;
                break;
            case HASH_FREE_VALUE:
                MemoryManager::Free(value);
                break;
            case HASH_DESTRUCT_FREE:
                value->~T();
                MemoryManager::Free(value);
                break;
            default:
                break;
        }
    }

    Bucket* buckets = nullptr;
    int32_t mask;
    int32_t count = 0;
};

// Walks every value of a Hash: bucket by bucket upward, each bucket in order.
template <typename T>
class CHashIterator {
public:
    // Moves to the first value of the table (null when it is empty).
    T* First(const Hash<T>* table) {
        hash = table;
        bucket = 0;
        node = nullptr;
        return Next();
    }
    // From the current bucket upward, the first non-empty bucket's head value; with none left the
    // bucket becomes -1 and the answer null.
    T* Next() {
        for (; bucket >= 0 && bucket <= hash->Mask(); ++bucket) {
            node = hash->BucketHead(bucket);
            if (node) return node->value;
        }
        bucket = -1;
        node = nullptr;
        return nullptr;
    }
    // The value after the current one.
    T* Advance() {
        if (!node) return nullptr;
        node = node->next;
        if (node) return node->value;
        ++bucket;
        if (bucket <= hash->Mask()) return Next();
        bucket = -1;
        return nullptr;
    }

    int32_t bucket = -1;
    typename Hash<T>::Node* node = nullptr;

private:
    const Hash<T>* hash = nullptr;
};
