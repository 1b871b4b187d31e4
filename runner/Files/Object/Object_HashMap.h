// An open-addressing map from a non-negative int32 key to a pointer, with Robin Hood probing:
// the sparse variable slots of objects and the id maps of room layers.
#pragma once

#include <cstdint>
#include <cstdlib>

template <typename V>
class HashMap {
public:
    struct Entry {
        int32_t key;
        V* value;
        int32_t hash;  // 0: empty
    };

    HashMap() { Allocate(8); }
    ~HashMap() { free(entries); }
    HashMap(const HashMap&) = delete;
    HashMap& operator=(const HashMap&) = delete;

    static int32_t HashOf(int32_t key) {
        return static_cast<int32_t>((static_cast<uint32_t>(key) + 1u) & 0x7FFFFFFFu);
    }

    V* Find(int32_t key) const {
        int32_t h = HashOf(key);
        int32_t pos = h & mask;
        int32_t distance = 0;
        for (;;) {
            const Entry& e = entries[pos];
            if (e.hash == 0 || distance > ProbeDistance(e.hash, pos)) return nullptr;
            if (e.hash == h) return e.value;
            pos = (pos + 1) & mask;
            ++distance;
        }
    }

    void Insert(int32_t key, V* value) {
        if (growThreshold < count) Grow();
        ++count;
        int32_t h = HashOf(key);
        int32_t pos = h & mask;
        int32_t distance = 0;
        while (entries[pos].hash > 0) {
            Entry& e = entries[pos];
            int32_t own = ProbeDistance(e.hash, pos);
            if (own < distance) {
                Entry carried{key, value, h};
                key = e.key;
                value = e.value;
                h = e.hash;
                e = carried;
                distance = own;
            } else if (own == distance && e.hash == h && e.key == key) {
                e.value = value;
                --count;  // replaced, not added
                return;
            }
            pos = (pos + 1) & mask;
            ++distance;
        }
        entries[pos] = Entry{key, value, h};
    }

    // Visits every used entry in index order.
    template <typename F>
    void ForEach(F&& visit) const {
        for (int32_t i = 0; i < capacity; ++i)
            if (entries[i].hash > 0) visit(entries[i].key, entries[i].value);
    }

    int32_t Capacity() const { return capacity; }
    int32_t Count() const { return count; }
    int32_t GrowThreshold() const { return growThreshold; }

private:
    int32_t ProbeDistance(int32_t hash, int32_t pos) const { return (capacity + pos - (hash & mask)) & mask; }

    void Allocate(int32_t newCapacity) {
        capacity = newCapacity;
        mask = newCapacity - 1;
        count = 0;
        // capacity * 0.8f, truncated (6 for 8 entries)
        growThreshold = static_cast<int32_t>(static_cast<float>(newCapacity) * 0.8f);
        entries = static_cast<Entry*>(calloc(static_cast<size_t>(newCapacity), sizeof(Entry)));
        if (!entries) abort();
    }

    void Grow() {
        Entry* old = entries;
        int32_t oldCapacity = capacity;
        Allocate(oldCapacity * 2);
        for (int32_t i = 0; i < oldCapacity; ++i)
            if (old[i].hash > 0) Insert(old[i].key, old[i].value);
        free(old);
    }

    int32_t capacity = 0;
    int32_t count = 0;
    int32_t mask = 0;
    int32_t growThreshold = 0;
    Entry* entries = nullptr;
};
