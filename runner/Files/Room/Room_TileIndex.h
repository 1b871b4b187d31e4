// The live room's tile bookkeeping for rooms of a map's size (100,000 tiles and more, one deleted
// for each cell while a map loads or is saved):
//
// - TileHoles: a deleted tile stays in the array as a hole until the room next hands the array
//   out, so a deletion does not move the tiles behind it. The holes are marked by slot (a tile's
//   own fields, which come from data files and saves, mark nothing), and a Fenwick tree counts
//   them, which turns a slot into its position among the live tiles and back in a logarithm.
// - TileIdIndex: tile ids to slots. Every answer is checked against the array, and anything the
//   index did not see (a sort, holes closed, tiles pushed by others) makes it build itself again.
// - TileDepthIndex: the tiles of each depth, for the tile under a point at one depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Files/Room/Room_Class.h"

class TileHoles {
public:
    void Clear();
    size_t Count() const { return count_; }
    // Records a hole at a slot below `slots`, the array's length, that fits the tree.
    void Add(int32_t slot, size_t slots);
    bool Has(size_t slot) const { return count_ > 0 && marked_[slot]; }
    // Whether a slot appended at this index still fits the tree (else the caller closes the holes).
    bool Fits(size_t slot) const { return count_ == 0 || slot + 1 < tree_.size(); }
    // The slot's position among the live tiles.
    int32_t PositionOf(int32_t slot) const { return count_ == 0 ? slot : slot - Before(slot); }
    // The slot of the live tile at this position (the position must be in range).
    int32_t SlotOf(int32_t position) const;

private:
    int32_t Before(int32_t slot) const;

    std::vector<int32_t> tree_;  // holes by slot, 1-based Fenwick tree
    std::vector<bool> marked_;   // the holes, by slot (as long as the tree)
    size_t count_ = 0;
};

class TileIdIndex {
public:
    void Clear();
    // The slot of the live tile with this id, or -1.
    int32_t Find(int32_t id, const std::vector<RoomTile>& tiles, const TileHoles& holes);
    // The last tile of the array was just added.
    void Appended(const std::vector<RoomTile>& tiles);
    // The tile with this id became a hole.
    void Removed(int32_t id) { slots_.erase(id); }
    // The last slot of the array was taken off (its id already removed).
    void PoppedLast() {
        if (built_ && seen_ > 0) --seen_;
    }

private:
    void Build(const std::vector<RoomTile>& tiles, const TileHoles& holes);

    std::unordered_map<int32_t, int32_t> slots_;  // id -> slot
    size_t seen_ = 0;                             // the array length the index accounts for
    bool built_ = false;
};

// Each depth lists its tiles' boxes and ids in array order (a depth sort is stable, so it keeps
// that order). Additions and single deletions keep it in step; the room invalidates it wherever a
// tile's depth or box changes, and a change of the live count it did not see makes it build again
// from the array at the next lookup.
class TileDepthIndex {
public:
    struct Entry {
        float x, y, width, height;  // the box as the search reads it: width and height scaled
        int32_t id;
    };

    void Clear();
    void Invalidate() { built_ = false; }
    // `live` counts the room's tiles after the change.
    void Appended(const RoomTile& tile, size_t live);
    void Removing(const RoomTile& tile, size_t live);
    // The tiles at this depth (none for NaN), or null when there are none.
    const std::vector<Entry>* At(float depth, const std::vector<RoomTile>& tiles, const TileHoles& holes,
                                 size_t live);

private:
    void Build(const std::vector<RoomTile>& tiles, const TileHoles& holes, size_t live);
    static Entry EntryOf(const RoomTile& t);

    std::unordered_map<float, std::vector<Entry>> byDepth_;
    size_t live_ = 0;
    bool built_ = false;
};
