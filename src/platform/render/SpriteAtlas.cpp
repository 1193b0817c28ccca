/*
 * Packs the registered images onto shelves of one atlas and rasterises each into its own pixel
 * buffer on demand. Add only marks the layout stale; the next Find or BakeIfChanged runs Bake,
 * which assigns the rectangles and raises the revision. Find then rasterises a picture on its
 * first look-up and queues it in newPictures_ until TakeNewPictures hands it over. A bake drops
 * that queue and clears the drawn flags, so pictures are rasterised anew for the new layout.
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {
constexpr int kMaxSide = 4096;
}  // namespace

void SpriteAtlas::Add(std::string name, VectorImage image, float pixelsPerUnit) {
    Entry& e = entries_[std::move(name)];
    e.image = std::move(image);
    // Zero, negative or NaN falls back to one pixel per unit.
    e.pixelsPerUnit = pixelsPerUnit > 0.f ? pixelsPerUnit : 1.f;
    dirty_ = true;
}

void SpriteAtlas::AddAlias(std::string alias, std::string name) { aliases_[std::move(alias)] = std::move(name); }

// A picture's own name wins over an alias, and an alias is followed one step only: one that points
// at another alias, not at a picture, gives nullptr.
const std::string* SpriteAtlas::Target(std::string_view nameOrAlias) const {
    if (auto e = entries_.find(nameOrAlias); e != entries_.end()) return &e->first;
    if (auto a = aliases_.find(nameOrAlias); a != aliases_.end() && entries_.count(a->second)) return &a->second;
    return nullptr;
}

bool SpriteAtlas::Contains(std::string_view nameOrAlias) const { return Target(nameOrAlias) != nullptr; }

const SpriteAtlas::Sprite* SpriteAtlas::Find(std::string_view nameOrAlias) {
    const std::string* name = Target(nameOrAlias);
    if (!name) return nullptr;
    // Baking has to come before the drawn check, because it resets that flag and reassigns the
    // rectangle. The name pointer survives it, as the map keys are left alone.
    if (dirty_) Bake();
    Entry& e = entries_.find(*name)->second;
    if (!e.drawn) Rasterise(e);
    return &e.sprite;
}

void SpriteAtlas::RasteriseAll() {
    BakeIfChanged();
    for (auto& [name, e] : entries_) {
        if (!e.drawn) Rasterise(e);
    }
}

std::vector<SpriteAtlas::Picture> SpriteAtlas::TakeNewPictures() {
    std::vector<Picture> pictures;
    pictures.swap(newPictures_);
    return pictures;
}

void SpriteAtlas::Rasterise(Entry& e) {
    // Set before the size check, so a picture that was cut is not tried again at each look-up.
    e.drawn = true;
    e.sprite.opaque = false;
    const int w = e.rect.z, h = e.rect.w;
    if (w <= 0 || h <= 0) return;
    Picture picture{e.rect, e.image.Rasterise(w, h)};
    // Premultiplied, so linear filtering at edges does not darken them.
    for (std::size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100.
        const unsigned a = picture.pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c) picture.pixels[i + c] = static_cast<std::uint8_t>((picture.pixels[i + c] * a + 127) / 255);
    }
    bool opaque = true;
    for (std::size_t i = 3; i < picture.pixels.size() && opaque; i += 4) opaque = picture.pixels[i] == 255;
    e.sprite.opaque = opaque;
    newPictures_.push_back(std::move(picture));
}

void SpriteAtlas::Bake() {
    dirty_ = false;
    struct Item {
        Entry* entry;
        int w, h;
    };
    std::vector<Item> items;
    for (auto& [name, e] : entries_) {
        const glm::vec2 px = glm::ceil(e.image.Size() * e.pixelsPerUnit);
        // The clamp leaves room for the padding on both sides, 4096 - 8 = 4088 pixels at most, so
        // the widest atlas tried below can hold each item.
        items.push_back({&e, std::clamp(static_cast<int>(px.x), 1, kMaxSide - 2 * Padding),
                         std::clamp(static_cast<int>(px.y), 1, kMaxSide - 2 * Padding)});
    }
    // Tallest first on shelves: little height is lost per shelf.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.h > b.h; });
    struct Spot {
        int x, y;
    };
    // Shelves at each power-of-two width.
    auto pack = [&](int width, std::vector<Spot>& spots) {
        // With items of 108 x 58 including padding and a width of 256, two fill a shelf; the third
        // would reach 324 and starts the next shelf at y = 58.
        int x = 0, y = 0, shelf = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const int w = items[i].w + 2 * Padding, h = items[i].h + 2 * Padding;
            if (x + w > width) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            spots[i] = {x, y};
            x += w;
            shelf = std::max(shelf, h);
        }
        // Any height will do (no power of two needed); a multiple of four keeps rows aligned.
        return std::max(4, (y + shelf + 3) / 4 * 4);
    };
    std::vector<Spot> spots(items.size()), trial(items.size());
    int width = 0, height = 0;
    for (int w = 256; w <= kMaxSide; w *= 2) {
        bool fits = true;
        for (const Item& i : items) fits = fits && i.w + 2 * Padding <= w;
        if (!fits) continue;
        const int h = pack(w, trial);
        const long area = static_cast<long>(w) * h, best = static_cast<long>(width) * height;
        // The smallest area wins; of two alike (within an eighth), the squarer.
        const bool smaller = area * 8 < best * 7 || (area <= best * 8 / 7 && std::max(w, h) < std::max(width, height));
        // The first width that fits is taken whatever its height, and while that height is over
        // the limit each wider one replaces it. After that, 512 x 512 beats 256 x 1024: equal
        // area, shorter longest side.
        if (!width || height > kMaxSide || (h <= kMaxSide && smaller)) {
            width = w;
            height = h;
            spots = trial;
        }
    }
    if (height > kMaxSide) {
        Log::Warning("SpriteAtlas: {} pictures need {} rows, more than {}; the rest are cut", items.size(), height, kMaxSide);
        height = kMaxSide;
    }
    atlasSize_ = {width, height};
    // Pictures still waiting here carry rectangles of the old layout.
    newPictures_.clear();

    const glm::vec2 inv(1.f / static_cast<float>(width), 1.f / static_cast<float>(height));
    for (std::size_t i = 0; i < items.size(); ++i) {
        Entry& e = *items[i].entry;
        const int w = items[i].w, h = items[i].h;
        const int px = spots[i].x + Padding, py = spots[i].y + Padding;
        e.sprite.size = e.image.Size();
        e.sprite.border = e.image.Border();
        e.drawn = false;
        e.sprite.opaque = false;
        // The zero rectangle makes Rasterise return early, while Find still returns the sprite
        // with its size and border.
        if (py + h > height) {
            e.sprite.uvMin = e.sprite.uvMax = glm::vec2(0.f);
            e.rect = glm::ivec4(0);
            continue;
        }
        e.rect = {px, py, w, h};
        e.sprite.uvMin = glm::vec2(static_cast<float>(px), static_cast<float>(py)) * inv;
        e.sprite.uvMax = glm::vec2(static_cast<float>(px + w), static_cast<float>(py + h)) * inv;
    }
    ++revision_;
}

}  // namespace platform
