// The live room's legacy tiles: adding, finding, sorting by depth and the per-depth tile-layer
// operations.
#include <algorithm>

#include "Files/Room/Room_Run.h"
#include "Files/Room/Room_Table.h"

namespace {
constexpr size_t kFirstTiles = 10;
}

int32_t CLiveRoom::AddTile(const RoomTile& tile) {
    // Room for ten at first, then geometric growth: a map adds well over 100,000 tiles one by one.
    if (tiles.capacity() == 0) tiles.reserve(kFirstTiles);
    tiles.push_back(tile);
    tiles.back().id = ++Room_LastTileId;
    tileCache = static_cast<int32_t>(tiles.size()) - 1;
    tileIndex.Appended(tiles);
    tileDepths.Appended(tiles);
    return tileCache;
}

void CLiveRoom::DeleteTile(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(tiles.size())) return;
    tileIndex.Removing(index, tiles);
    tileDepths.Removing(index, tiles);
    tiles.erase(tiles.begin() + index);
    if (tiles.empty()) tiles.shrink_to_fit();
}

int32_t CLiveRoom::FindTileIndex(int32_t id) {
    const int32_t count = static_cast<int32_t>(tiles.size());
    if (tileCache >= 0 && tileCache < count && tiles[tileCache].id == id) return tileCache;
    const int32_t at = tileIndex.Find(id, tiles);
    if (at >= 0) tileCache = at;
    return at;
}

void CLiveRoom::SortTiles() {
    auto deeperFirst = [](const RoomTile& a, const RoomTile& b) { return a.depth > b.depth; };
    if (std::is_sorted(tiles.begin(), tiles.end(), deeperFirst)) return;
    std::stable_sort(tiles.begin(), tiles.end(), deeperFirst);
}

void CLiveRoom::HideTileLayer(float depth) {
    for (RoomTile& t : tiles)
        if (t.depth == depth) t.visible = false;
}

void CLiveRoom::ShowTileLayer(float depth) {
    for (RoomTile& t : tiles)
        if (t.depth == depth) t.visible = true;
}

void CLiveRoom::ShiftTileLayer(float depth, float dx, float dy) {
    tileDepths.Invalidate();
    for (RoomTile& t : tiles)
        if (t.depth == depth) {
            t.x += dx;
            t.y += dy;
        }
}

void CLiveRoom::SetTileLayerDepth(float depth, float newDepth) {
    tileDepths.Invalidate();
    for (RoomTile& t : tiles)
        if (t.depth == depth) t.depth = newDepth;
}

void CLiveRoom::DeleteTileLayer(float depth) {
    tileDepths.Invalidate();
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
        const std::vector<TileDepthIndex::Entry>* entries = tileDepths.At(depth, tiles);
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
        const int32_t at = FindTileIndex(best->id);
        if (at >= 0) {
            const RoomTile& t = tiles[static_cast<size_t>(at)];
            if (t.depth == depth && t.x == best->x && t.y == best->y &&
                static_cast<float>(t.width) * t.xscale == best->width &&
                static_cast<float>(t.height) * t.yscale == best->height)
                return at;
        }
        tileDepths.Invalidate();  // a tile changed behind the index's back: build it again
    }
    return -1;
}

void CLiveRoom::DeleteTileAtPoint(float depth, float x, float y) {
    tileDepths.Invalidate();
    tiles.erase(std::remove_if(tiles.begin(), tiles.end(),
                               [&](const RoomTile& t) { return t.depth == depth && Contains(t, x, y); }),
                tiles.end());
    if (tiles.empty()) tiles.shrink_to_fit();
}
