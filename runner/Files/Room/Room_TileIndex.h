// The live room's tile ids to positions in its tile array, for rooms of a map's size (100,000
// tiles and more, deleted one by one while a map is saved). Each id keeps the slot it was given;
// a Fenwick tree counts the slots deleted since the index was built, so a position is its slot
// less the deletions before it, and a deletion costs a logarithm instead of a rebuild. Every
// answer is checked against the array, and anything the index did not see (a sort, a bulk erase,
// tiles pushed by others) makes it build itself again from the array at the next lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Files/Room/Room_Class.h"

class TileIdIndex {
public:
    void Clear();
    // The position of the tile with this id, or -1.
    int32_t Find(int32_t id, const std::vector<RoomTile>& tiles);
    // The last tile of the array was just added.
    void Appended(const std::vector<RoomTile>& tiles);
    // The tile at this position is about to be erased.
    void Removing(int32_t position, const std::vector<RoomTile>& tiles);

private:
    void Build(const std::vector<RoomTile>& tiles);
    bool InStep(size_t count) const { return built_ && live_ == count; }
    int32_t DeletedBefore(int32_t slot) const;
    void MarkDeleted(int32_t slot);
    int32_t Position(int32_t slot) const { return slot - DeletedBefore(slot); }

    std::unordered_map<int32_t, int32_t> slots_;  // id -> slot
    std::vector<int32_t> tree_;                   // deletions by slot, 1-based Fenwick tree
    int32_t slotCount_ = 0;
    size_t live_ = 0;  // tiles the index accounts for
    bool built_ = false;
};

// The live room's tiles by depth, for the tile under a point at one depth (a map's loader asks
// once per cell among 100,000 tiles and more). Each depth lists its tiles' boxes and ids in array
// order (a depth sort is stable, so it keeps that order). Additions and single deletions keep it
// in step; the room invalidates it wherever a tile's depth or box changes, and a change of the
// tile count it did not see makes it build again from the array at the next lookup.
class TileDepthIndex {
public:
    struct Entry {
        float x, y, width, height;  // the box as the search reads it: width and height scaled
        int32_t id;
    };

    void Clear();
    void Invalidate() { built_ = false; }
    void Appended(const std::vector<RoomTile>& tiles);
    void Removing(int32_t position, const std::vector<RoomTile>& tiles);
    // The tiles at this depth (none for NaN), or null when there are none.
    const std::vector<Entry>* At(float depth, const std::vector<RoomTile>& tiles);

private:
    void Build(const std::vector<RoomTile>& tiles);
    static Entry EntryOf(const RoomTile& t);

    std::unordered_map<float, std::vector<Entry>> byDepth_;
    size_t live_ = 0;
    bool built_ = false;
};
