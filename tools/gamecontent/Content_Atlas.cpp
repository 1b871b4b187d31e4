#include <algorithm>
#include <numeric>

#include "Content.h"

namespace content {

namespace {
constexpr int32_t kPageSide = 2048;
constexpr int32_t kGutter = 2;  // keeps filtering from reaching a neighbour
}  // namespace

int32_t Atlas::Add(Canvas image) {
    images_.push_back(std::move(image));
    return static_cast<int32_t>(images_.size()) - 1;
}

// Shelves, tallest images first; entry i of the page table is image i.
void Atlas::Pack(gamedata::GameData& game) {
    const int32_t base = static_cast<int32_t>(game.texturePages.size());
    game.texturePages.resize(base + images_.size());
    std::vector<size_t> order(images_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return images_[a].height > images_[b].height; });
    std::vector<Canvas> pages;
    int32_t shelfX = 0, shelfY = 0, shelfH = 0;
    for (size_t k : order) {
        const Canvas& img = images_[k];
        if (pages.empty() || shelfX + img.width > kPageSide) {
            shelfY += shelfH + kGutter;
            shelfX = 0;
            shelfH = 0;
        }
        if (pages.empty() || shelfY + img.height > kPageSide) {
            pages.emplace_back(kPageSide, kPageSide, 0);
            shelfX = shelfY = shelfH = 0;
        }
        pages.back().Blit(img, shelfX, shelfY);
        gamedata::TexturePage& e = game.texturePages[base + k];
        e.x = static_cast<int16_t>(shelfX);
        e.y = static_cast<int16_t>(shelfY);
        e.width = e.cropWidth = e.frameWidth = static_cast<int16_t>(img.width);
        e.height = e.cropHeight = e.frameHeight = static_cast<int16_t>(img.height);
        e.texture = static_cast<int16_t>(game.textures.size() + pages.size() - 1);
        shelfX += img.width + kGutter;
        shelfH = std::max(shelfH, img.height);
    }
    // The last page only as tall as it is used.
    for (size_t p = 0; p < pages.size(); ++p) {
        Canvas& page = pages[p];
        if (p + 1 == pages.size()) {
            int32_t used = std::min(kPageSide, shelfY + shelfH);
            int32_t h = 1;
            while (h < used) h *= 2;
            page.height = h;
            page.pixels.resize(size_t(page.width) * h);
        }
        game.textures.push_back({EncodePng(page), 0});
    }
    images_.clear();
}

}  // namespace content
