#include "Files/Sprite/Sprite_NameMap.h"

#include <cstdlib>
#include <cstring>

#include "Files/Base/Base_Hash.h"

SpriteNameMap::SpriteNameMap(int32_t initialCapacity) : capacity(initialCapacity) {
    Allocate(capacity);
}

SpriteNameMap::~SpriteNameMap() {
    free(entries);
}

int32_t SpriteNameMap::HashOf(const char* key) {
    int32_t h = static_cast<int32_t>(MurmurHash3_String(key) & 0x7FFFFFFFu);
    return h == 0 ? 1 : h;
}

void SpriteNameMap::Allocate(int32_t newCapacity) {
    capacity = newCapacity;
    mask = capacity - 1;
    growThreshold = static_cast<int32_t>(static_cast<float>(capacity) * 0.8f);
    count = 0;
    entries = static_cast<Entry*>(calloc(static_cast<size_t>(capacity), sizeof(Entry)));
    if (!entries) abort();
}

void SpriteNameMap::Init() {
    Entry* old = entries;
    Allocate(capacity);
    free(old);
}

void SpriteNameMap::Grow() {
    Entry* old = entries;
    int32_t oldCapacity = capacity;
    Allocate(capacity * 2);
    for (int32_t i = 0; i < oldCapacity; ++i)
        if (old[i].hash > 0) Insert(old[i].key, old[i].value);
    free(old);
}

void SpriteNameMap::Insert(const char* key, int32_t value) {
    if (!key) return;
    if (count > growThreshold) Grow();
    ++count;
    Entry carried{key, value, HashOf(key)};
    int32_t slot = carried.hash & mask;
    int32_t d = 0;
    while (entries[slot].hash != 0) {
        Entry& resident = entries[slot];
        int32_t own = Distance(resident.hash, slot);
        if (own < d) {
            Entry swap = resident;
            resident = carried;
            carried = swap;
            d = own;
        } else if (own == d && resident.hash == carried.hash && resident.key == carried.key) {
            resident.value = carried.value;
            --count;
            return;
        }
        slot = (slot + 1) & mask;
        ++d;
    }
    entries[slot] = carried;
}

int32_t SpriteNameMap::Locate(const char* key, int32_t value) const {
    if (!key) return -1;
    int32_t hash = HashOf(key);
    int32_t slot = hash & mask;
    for (int32_t d = 0; entries[slot].hash != 0; ++d) {
        const Entry& e = entries[slot];
        if (Distance(e.hash, slot) < d) return -1;
        if (e.hash == hash && strcmp(e.key, key) == 0 && (value < 0 || e.value == value)) return slot;
        slot = (slot + 1) & mask;
    }
    return -1;
}

int32_t SpriteNameMap::Find(const char* key) const {
    int32_t slot = Locate(key, -1);
    return slot < 0 ? -1 : entries[slot].value;
}

bool SpriteNameMap::Delete(const char* key, int32_t value) {
    int32_t slot = Locate(key, value);
    if (slot < 0) return false;
    // Backward shift: later residents of the run move one place back.
    for (;;) {
        int32_t next = (slot + 1) & mask;
        if (entries[next].hash == 0 || Distance(entries[next].hash, next) == 0) break;
        entries[slot] = entries[next];
        slot = next;
    }
    entries[slot] = Entry{nullptr, 0, 0};
    --count;
    return true;
}
