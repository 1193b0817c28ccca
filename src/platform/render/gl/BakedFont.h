// A glyph atlas baked ahead of time: signed-distance-field glyphs of a fixed set of characters, their metrics
// and kerning in em units, and the single-channel pixels, as one compact little-endian file. The web build
// packs one instead of TrueType fonts (which are far bigger than the glyphs an application shows).
//
// Layout: "AGFT", u32 version, u32 width, u32 height, f32 emPixels, f32 spreadEm, f32 ascent, f32 descent,
// f32 lineGap, u32 glyphCount, u32 kerningCount; per glyph u32 codePoint, u16 x, y, w, h, f32 offsetX,
// offsetY, advance; per kerning pair u32 left, u32 right, f32 value; then width * height pixel bytes, each
// stored as its difference (mod 256) from the prediction left + above - above-left (clamped to 0..255): a
// distance field changes smoothly, so the differences are small and the page's compression packs them well.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct BakedFont {
    struct Glyph {
        std::uint32_t codePoint = 0;
        std::uint16_t x = 0, y = 0, w = 0, h = 0;  // pixels in the atlas, rows top-down; w or h 0: blank
        float offsetX = 0.f, offsetY = 0.f;         // bottom-left of the quad from the pen, in em
        float advance = 0.f;
    };
    struct Kerning {
        std::uint32_t left = 0, right = 0;
        float value = 0.f;
    };

    static constexpr std::uint32_t kVersion = 2;

    std::uint32_t width = 0, height = 0;
    float emPixels = 32.f;
    float spreadEm = 0.125f;
    float ascent = 0.8f, descent = -0.2f, lineGap = 0.f;
    std::vector<Glyph> glyphs;
    std::vector<Kerning> kerning;
    std::vector<std::uint8_t> pixels;

    std::string Serialize() const;
    // This atlas with `more`'s glyphs, pixels and kerning below its own (an atlas as wide as the wider one);
    // the line metrics stay this one's. A glyph both have keeps this atlas's.
    BakedFont JoinedWith(const BakedFont& more) const;
    // None for a text that is not a whole baked font of this version (cut short, wrong sizes, glyphs
    // outside the atlas).
    static std::optional<BakedFont> Parse(std::string_view bytes);
};

}  // namespace platform
