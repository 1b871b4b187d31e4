// The live room's legacy tiles: adding, finding, sorting by depth and the per-depth tile-layer
// operations.
#include <algorithm>

#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"

namespace {
constexpr size_t kFirstTiles = 10;
}

std::vector<RoomTile>& CLiveRoom::Tiles() {
    CloseHoles();
    return tiles;
}

void CLiveRoom::CloseHoles() {
    if (holes_.Count() == 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < tiles.size(); ++i)
        if (!holes_.Has(i)) tiles[kept++] = tiles[i];
    tiles.resize(kept);
    holes_.Clear();
    tileIndex_.Clear();  // the slots moved
    tileCache_ = -1;
    if (tiles.empty()) tiles.shrink_to_fit();
}

void CLiveRoom::ForgetTiles() {
    holes_.Clear();
    tileCache_ = -1;
    tileIndex_.Clear();
    tileDepths_.Clear();
}

void CLiveRoom::SetTiles(std::vector<RoomTile> replacement) {
    tiles = std::move(replacement);
    ForgetTiles();
}

int32_t CLiveRoom::AddTile(const RoomTile& tile) {
    if (!holes_.Fits(tiles.size())) CloseHoles();
    // Room for ten at first, then geometric growth: a map adds well over 100,000 tiles one by one.
    if (tiles.capacity() == 0) tiles.reserve(kFirstTiles);
    tiles.push_back(tile);
    tiles.back().id = ++Room_LastTileId;
    tileCache_ = static_cast<int32_t>(tiles.size()) - 1;
    tileIndex_.Appended(tiles);
    tileDepths_.Appended(tiles.back(), TileCount());
    return holes_.PositionOf(tileCache_);
}

void CLiveRoom::RemoveSlot(int32_t slot) {
    RoomTile& t = tiles[static_cast<size_t>(slot)];
    tileDepths_.Removing(t, TileCount());
    tileIndex_.Removed(t.id);
    if (tileCache_ == slot) tileCache_ = -1;
    if (static_cast<size_t>(slot) + 1 == tiles.size()) {
        tiles.pop_back();  // the last slot: nothing behind it to keep in place
        tileIndex_.PoppedLast();
    } else {
        holes_.Add(slot, tiles.size());
    }
    if (TileCount() == 0) {
        tiles.clear();
        tiles.shrink_to_fit();
        ForgetTiles();
    }
}

void CLiveRoom::DeleteTile(int32_t position) {
    if (position < 0 || position >= static_cast<int32_t>(TileCount())) return;
    RemoveSlot(holes_.SlotOf(position));
}

bool CLiveRoom::DeleteTileWithId(int32_t id) {
    const int32_t slot = FindTileSlot(id);
    if (slot < 0) return false;
    RemoveSlot(slot);
    return true;
}

int32_t CLiveRoom::FindTileSlot(int32_t id) {
    const auto count = static_cast<int32_t>(tiles.size());
    if (tileCache_ >= 0 && tileCache_ < count && tiles[static_cast<size_t>(tileCache_)].id == id) return tileCache_;
    const int32_t at = tileIndex_.Find(id, tiles, holes_);
    if (at >= 0) tileCache_ = at;
    return at;
}

RoomTile* CLiveRoom::FindTile(int32_t id) {
    const int32_t slot = FindTileSlot(id);
    return slot < 0 ? nullptr : &tiles[static_cast<size_t>(slot)];
}

int32_t CLiveRoom::FindTileIndex(int32_t id) {
    const int32_t slot = FindTileSlot(id);
    return slot < 0 ? -1 : holes_.PositionOf(slot);
}

void CLiveRoom::SortTiles() {
    std::vector<RoomTile>& all = Tiles();
    auto deeperFirst = [](const RoomTile& a, const RoomTile& b) { return a.depth > b.depth; };
    if (std::is_sorted(all.begin(), all.end(), deeperFirst)) return;
    std::stable_sort(all.begin(), all.end(), deeperFirst);
}

void CLiveRoom::HideTileLayer(float depth) {
    for (RoomTile& t : Tiles())
        if (t.depth == depth) t.visible = false;
}

void CLiveRoom::ShowTileLayer(float depth) {
    for (RoomTile& t : Tiles())
        if (t.depth == depth) t.visible = true;
}

void CLiveRoom::ShiftTileLayer(float depth, float dx, float dy) {
    tileDepths_.Invalidate();
    for (RoomTile& t : Tiles())
        if (t.depth == depth) {
            t.x += dx;
            t.y += dy;
        }
}

void CLiveRoom::SetTileLayerDepth(float depth, float newDepth) {
    tileDepths_.Invalidate();
    for (RoomTile& t : Tiles())
        if (t.depth == depth) t.depth = newDepth;
}

void CLiveRoom::DeleteTileLayer(float depth) {
    CloseHoles();
    tileDepths_.Invalidate();
    tiles.erase(
        std::remove_if(tiles.begin(), tiles.end(), [depth](const RoomTile& t) { return t.depth == depth; }),
        tiles.end());
    if (tiles.empty()) tiles.shrink_to_fit();
}

namespace {
bool Contains(const RoomTile& t, float x, float y) {
    return t.x <= x && x < t.x + static_cast<float>(t.width) * t.xscale && t.y <= y &&
           y < t.y + static_cast<float>(t.height) * t.yscale;
}
}  // namespace

// Among the tiles of that depth whose box holds the point, the one with the nearest centre (the
// earliest in the array on a tie), found through the depth index.
int32_t CLiveRoom::FindTileAtPoint(float depth, float x, float y) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::vector<TileDepthIndex::Entry>* entries = tileDepths_.At(depth, tiles, holes_, TileCount());
        if (!entries) return -1;
        const TileDepthIndex::Entry* best = nullptr;
        float bestDistance = 0.0f;
        for (const TileDepthIndex::Entry& e : *entries) {
            if (!(e.x <= x && x < e.x + e.width && e.y <= y && y < e.y + e.height)) continue;
            const float cx = e.x + e.width * 0.5f - x;
            const float cy = e.y + e.height * 0.5f - y;
            const float distance = cx * cx + cy * cy;
            if (!best || distance < bestDistance) {
                best = &e;
                bestDistance = distance;
            }
        }
        if (!best) return -1;
        const int32_t at = FindTileSlot(best->id);
        if (at >= 0) {
            const RoomTile& t = tiles[static_cast<size_t>(at)];
            if (t.depth == depth && t.x == best->x && t.y == best->y &&
                static_cast<float>(t.width) * t.xscale == best->width &&
                static_cast<float>(t.height) * t.yscale == best->height)
                return holes_.PositionOf(at);
        }
        tileDepths_.Invalidate();  // a tile changed behind the index's back: build it again
    }
    return -1;
}

void CLiveRoom::DeleteTileAtPoint(float depth, float x, float y) {
    CloseHoles();
    tileDepths_.Invalidate();
    tiles.erase(std::remove_if(tiles.begin(), tiles.end(),
                               [&](const RoomTile& t) { return t.depth == depth && Contains(t, x, y); }),
                tiles.end());
    if (tiles.empty()) tiles.shrink_to_fit();
}
