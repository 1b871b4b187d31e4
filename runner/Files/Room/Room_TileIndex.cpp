#include "Files/Room/Room_TileIndex.h"

void TileIdIndex::Clear() {
    slots_ = {};
    tree_ = {};
    slotCount_ = 0;
    live_ = 0;
    built_ = false;
}

void TileIdIndex::Build(const std::vector<RoomTile>& tiles) {
    const auto count = static_cast<int32_t>(tiles.size());
    slots_.clear();
    slots_.reserve(tiles.size());
    for (int32_t i = 0; i < count; ++i)
        slots_.emplace(tiles[i].id, i);
    // Room to append as many again before the tree must grow.
    tree_.assign(static_cast<size_t>(count) * 2 + 64, 0);
    slotCount_ = count;
    live_ = tiles.size();
    built_ = true;
}

int32_t TileIdIndex::DeletedBefore(int32_t slot) const {
    int32_t sum = 0;
    for (int32_t i = slot; i > 0; i -= i & -i)
        sum += tree_[static_cast<size_t>(i)];
    return sum;
}

void TileIdIndex::MarkDeleted(int32_t slot) {
    const auto size = static_cast<int32_t>(tree_.size());
    for (int32_t i = slot + 1; i < size; i += i & -i)
        ++tree_[static_cast<size_t>(i)];
}

int32_t TileIdIndex::Find(int32_t id, const std::vector<RoomTile>& tiles) {
    const auto count = static_cast<int32_t>(tiles.size());
    if (!InStep(tiles.size())) Build(tiles);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto known = slots_.find(id);
        if (known == slots_.end()) break;
        const int32_t at = Position(known->second);
        if (at >= 0 && at < count && tiles[static_cast<size_t>(at)].id == id) return at;
        Build(tiles);  // the array was reordered behind the index's back
    }
    // Not indexed: an id that no longer exists, or tiles the index never saw.
    for (int32_t i = 0; i < count; ++i)
        if (tiles[static_cast<size_t>(i)].id == id) {
            Build(tiles);
            return i;
        }
    return -1;
}

void TileIdIndex::Appended(const std::vector<RoomTile>& tiles) {
    if (tiles.empty() || !InStep(tiles.size() - 1) || slotCount_ + 1 >= static_cast<int32_t>(tree_.size())) {
        built_ = false;
        return;
    }
    slots_[tiles.back().id] = slotCount_++;
    ++live_;
}

void TileIdIndex::Removing(int32_t position, const std::vector<RoomTile>& tiles) {
    if (!InStep(tiles.size())) return;
    const auto known = slots_.find(tiles[static_cast<size_t>(position)].id);
    if (known == slots_.end() || Position(known->second) != position) {
        built_ = false;
        return;
    }
    MarkDeleted(known->second);
    slots_.erase(known);
    --live_;
}

void TileDepthIndex::Clear() {
    byDepth_.clear();
    live_ = 0;
    built_ = false;
}

TileDepthIndex::Entry TileDepthIndex::EntryOf(const RoomTile& t) {
    return {t.x, t.y, static_cast<float>(t.width) * t.xscale, static_cast<float>(t.height) * t.yscale, t.id};
}

void TileDepthIndex::Build(const std::vector<RoomTile>& tiles) {
    byDepth_.clear();
    for (const RoomTile& t : tiles)
        if (t.depth == t.depth) byDepth_[t.depth].push_back(EntryOf(t));
    live_ = tiles.size();
    built_ = true;
}

void TileDepthIndex::Appended(const std::vector<RoomTile>& tiles) {
    if (!built_ || tiles.empty() || live_ + 1 != tiles.size()) {
        built_ = false;
        return;
    }
    const RoomTile& t = tiles.back();
    if (t.depth == t.depth) byDepth_[t.depth].push_back(EntryOf(t));
    ++live_;
}

void TileDepthIndex::Removing(int32_t position, const std::vector<RoomTile>& tiles) {
    if (!built_ || live_ != tiles.size()) {
        built_ = false;
        return;
    }
    const RoomTile& t = tiles[static_cast<size_t>(position)];
    --live_;
    if (t.depth != t.depth) return;
    const auto listed = byDepth_.find(t.depth);
    if (listed != byDepth_.end()) {
        std::vector<Entry>& entries = listed->second;
        for (auto e = entries.begin(); e != entries.end(); ++e)
            if (e->id == t.id) {
                entries.erase(e);
                if (entries.empty()) byDepth_.erase(listed);
                return;
            }
    }
    built_ = false;  // a tile the index never listed
}

const std::vector<TileDepthIndex::Entry>* TileDepthIndex::At(float depth, const std::vector<RoomTile>& tiles) {
    if (!built_ || live_ != tiles.size()) Build(tiles);
    if (depth != depth) return nullptr;
    const auto listed = byDepth_.find(depth);
    return listed == byDepth_.end() ? nullptr : &listed->second;
}
