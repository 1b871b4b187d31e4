// The sprite table's map from name to slot index: open addressing with Robin Hood probing over
// MurmurHash3 of the name. The map keeps the name pointers it is given (the table's texts) and
// compares the texts themselves, so two names with the same hash never answer for each other.
// The sprite table keeps it up to date as its name index.
#pragma once

#include <cstdint>

#include "Platform/NamedTable.h"

class SpriteNameMap final : public NameIndex {
public:
    struct Entry {
        const char* key;
        int32_t value;
        int32_t hash;  // 0: empty
    };

    explicit SpriteNameMap(int32_t capacity = 128);
    ~SpriteNameMap();
    SpriteNameMap(const SpriteNameMap&) = delete;
    SpriteNameMap& operator=(const SpriteNameMap&) = delete;

    // The hash of a name: MurmurHash3 of its bytes, seed 0, AND 0x7FFFFFFF; 1 in place of 0.
    static int32_t HashOf(const char* key);

    // Empties the map at its current capacity.
    void Init() override;
    // Grows first when the count exceeds the threshold. An entry with the same key pointer is
    // overwritten; another key with the same text is kept beside it.
    void Insert(const char* key, int32_t value) override;
    // The value of the first entry in probe order whose text equals the key, or -1.
    int32_t Find(const char* key) const override;
    // Removes the entry with that text and value (any value when `value` is -1); false when none.
    bool Delete(const char* key, int32_t value = -1) override;

    int32_t Capacity() const { return capacity; }
    int32_t Count() const { return count; }
    int32_t GrowThreshold() const { return growThreshold; }

private:
    int32_t Distance(int32_t hash, int32_t slot) const { return (capacity + slot - (hash & mask)) & mask; }
    int32_t Locate(const char* key, int32_t value) const;
    void Allocate(int32_t newCapacity);
    void Grow();

    int32_t capacity;
    int32_t count = 0;
    int32_t mask = 0;
    int32_t growThreshold = 0;
    Entry* entries = nullptr;  // general heap
};
