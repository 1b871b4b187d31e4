#include "Files/Room/Room_TileIndex.h"

#include <cassert>

void TileHoles::Clear() {
    tree_ = {};
    marked_ = {};
    count_ = 0;
}

void TileHoles::Add(int32_t slot, size_t slots) {
    if (count_ == 0) {
        // Room to append as many again before the tree must be made anew.
        tree_.assign(slots * 2 + 64, 0);
        marked_.assign(tree_.size(), false);
    }
    const auto size = static_cast<int32_t>(tree_.size());
    assert(slot >= 0 && slot + 1 < size && !marked_[static_cast<size_t>(slot)]);
    marked_[static_cast<size_t>(slot)] = true;
    for (int32_t i = slot + 1; i < size; i += i & -i)
        ++tree_[static_cast<size_t>(i)];
    ++count_;
}

int32_t TileHoles::Before(int32_t slot) const {
    int32_t sum = 0;
    for (int32_t i = slot; i > 0; i -= i & -i)
        sum += tree_[static_cast<size_t>(i)];
    return sum;
}

int32_t TileHoles::SlotOf(int32_t position) const {
    if (count_ == 0) return position;
    // Down the tree: the last 1-based slot before which fewer than position + 1 tiles live.
    const auto size = static_cast<int32_t>(tree_.size());
    int32_t step = 1;
    while (step * 2 < size)
        step *= 2;
    int32_t at = 0, remaining = position + 1;
    for (; step > 0; step /= 2) {
        const int32_t next = at + step;
        if (next >= size) continue;
        const int32_t live = step - tree_[static_cast<size_t>(next)];
        if (live < remaining) {
            at = next;
            remaining -= live;
        }
    }
    return at;
}

void TileIdIndex::Clear() {
    slots_ = {};
    seen_ = 0;
    built_ = false;
}

void TileIdIndex::Build(const std::vector<RoomTile>& tiles, const TileHoles& holes) {
    const auto count = static_cast<int32_t>(tiles.size());
    slots_.clear();
    slots_.reserve(tiles.size());
    for (int32_t i = 0; i < count; ++i)
        if (!holes.Has(static_cast<size_t>(i))) slots_.emplace(tiles[static_cast<size_t>(i)].id, i);
    seen_ = tiles.size();
    built_ = true;
}

int32_t TileIdIndex::Find(int32_t id, const std::vector<RoomTile>& tiles, const TileHoles& holes) {
    const auto count = static_cast<int32_t>(tiles.size());
    const auto holds = [&](int32_t at) {
        return at < count && tiles[static_cast<size_t>(at)].id == id && !holes.Has(static_cast<size_t>(at));
    };
    if (!built_ || seen_ != tiles.size()) Build(tiles, holes);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto known = slots_.find(id);
        if (known == slots_.end()) break;
        if (holds(known->second)) return known->second;
        Build(tiles, holes);  // the array was reordered behind the index's back
    }
    // Not indexed: an id that no longer exists, or a tile changed behind the index's back.
    for (int32_t i = 0; i < count; ++i)
        if (holds(i)) {
            Build(tiles, holes);
            return i;
        }
    return -1;
}

void TileIdIndex::Appended(const std::vector<RoomTile>& tiles) {
    if (!built_ || tiles.empty() || seen_ + 1 != tiles.size()) {
        built_ = false;
        return;
    }
    slots_.emplace(tiles.back().id, static_cast<int32_t>(tiles.size()) - 1);
    ++seen_;
}

void TileDepthIndex::Clear() {
    byDepth_.clear();
    live_ = 0;
    built_ = false;
}

TileDepthIndex::Entry TileDepthIndex::EntryOf(const RoomTile& t) {
    return {t.x, t.y, static_cast<float>(t.width) * t.xscale, static_cast<float>(t.height) * t.yscale, t.id};
}

void TileDepthIndex::Build(const std::vector<RoomTile>& tiles, const TileHoles& holes, size_t live) {
    byDepth_.clear();
    for (size_t i = 0; i < tiles.size(); ++i) {
        const RoomTile& t = tiles[i];
        if (!holes.Has(i) && t.depth == t.depth) byDepth_[t.depth].push_back(EntryOf(t));
    }
    live_ = live;
    built_ = true;
}

void TileDepthIndex::Appended(const RoomTile& tile, size_t live) {
    if (!built_ || live_ + 1 != live) {
        built_ = false;
        return;
    }
    if (tile.depth == tile.depth) byDepth_[tile.depth].push_back(EntryOf(tile));
    live_ = live;
}

void TileDepthIndex::Removing(const RoomTile& tile, size_t live) {
    if (!built_ || live_ != live) {
        built_ = false;
        return;
    }
    --live_;
    if (tile.depth != tile.depth) return;
    const auto listed = byDepth_.find(tile.depth);
    if (listed != byDepth_.end()) {
        std::vector<Entry>& entries = listed->second;
        for (auto e = entries.begin(); e != entries.end(); ++e)
            if (e->id == tile.id) {
                entries.erase(e);
                if (entries.empty()) byDepth_.erase(listed);
                return;
            }
    }
    built_ = false;  // a tile the index never listed
}

const std::vector<TileDepthIndex::Entry>* TileDepthIndex::At(float depth, const std::vector<RoomTile>& tiles,
                                                             const TileHoles& holes, size_t live) {
    if (!built_ || live_ != live) Build(tiles, holes, live);
    if (depth != depth) return nullptr;
    const auto listed = byDepth_.find(depth);
    return listed == byDepth_.end() ? nullptr : &listed->second;
}
