// The named sprite pictures the UI draws: vector images registered by name (and aliases, for rich-text
// tags), packed into one RGBA atlas the first time the renderer asks and each rasterised into it when it is
// first looked up, so nothing but their descriptions has to be shipped and a frame only pays for the pictures
// it shows. Headless runs register the pictures and never pay for the rasterising.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/VectorImage.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform {

class SpriteAtlas : public Service {
public:
    struct Sprite {
        // Where the picture lies in the atlas; v grows downwards with the atlas rows.
        glm::vec2 uvMin{0.f}, uvMax{0.f};
        // The picture's design size and its slicing border (left, bottom, right, top) in design units: a
        // sliced image keeps that border at that many canvas units.
        glm::vec2 size{0.f};
        glm::vec4 border{0.f};
        // Every pixel of the picture is fully opaque (known once it is rasterised).
        bool opaque = false;
    };

    // Transparent pixels around every picture, so filtering never bleeds a neighbour in.
    static constexpr int Padding = 4;

    SpriteAtlas() = default;
    explicit SpriteAtlas(Engine& /*engine*/) {}

    // pixelsPerUnit: how many atlas pixels one design unit gets (crisper for big icons). Replaces a
    // picture of the same name.
    void Add(std::string name, VectorImage image, float pixelsPerUnit = 1.f);
    // Another name for a picture (the picture may be added later).
    void AddAlias(std::string alias, std::string name);
    bool Contains(std::string_view nameOrAlias) const;
    std::size_t Count() const { return entries_.size(); }

    // The sprite of a name or alias (baking first if pictures changed; its picture rasterised into the
    // atlas if this is its first look-up), or nullptr.
    const Sprite* Find(std::string_view nameOrAlias);
    // Packs every picture into the atlas; none is rasterised until it is looked up (or RasteriseAll).
    void Bake();
    void BakeIfChanged() {
        if (dirty_) Bake();
    }
    void RasteriseAll();
    // A picture rasterised for the atlas: premultiplied RGBA rows from the top, rect.z x rect.w pixels, and
    // where it goes (x, y, width, height in atlas pixels).
    struct Picture {
        glm::ivec4 rect{0};
        std::vector<std::uint8_t> pixels;
    };
    glm::ivec2 PixelSize() const { return atlasSize_; }
    // Grows with every bake; a renderer makes a new (transparent) texture of PixelSize() when it changes.
    std::uint64_t Revision() const { return revision_; }
    // The pictures rasterised since the last call (or bake): what a renderer holding the texture of this
    // revision uploads into their rectangles. Nothing of the atlas's size is kept on the CPU.
    std::vector<Picture> TakeNewPictures();

private:
    struct Entry {
        VectorImage image;
        float pixelsPerUnit = 1.f;
        Sprite sprite;
        glm::ivec4 rect{0};   // where it goes in the atlas, in pixels (width 0: it did not fit)
        bool drawn = false;  // rasterised into the atlas of this revision
    };
    const std::string* Target(std::string_view nameOrAlias) const;
    void Rasterise(Entry& e);

    std::map<std::string, Entry, std::less<>> entries_;
    std::map<std::string, std::string, std::less<>> aliases_;
    std::vector<Picture> newPictures_;
    glm::ivec2 atlasSize_{0};
    std::uint64_t revision_ = 0;
    bool dirty_ = false;
};

}  // namespace platform
