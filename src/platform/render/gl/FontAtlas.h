// Glyphs of a chain of TrueType fonts rasterised on demand as signed distance fields into a single-channel
// texture, so one atlas serves every text size, on screen and in the world. Each character comes from the
// first font of the chain that has it (a Latin font, then a CJK fallback). Metrics are in em units (a font
// size of 1), y up from the baseline. Needs a current GL context from the first Texture() call to destruction.
// The web build reads a baked atlas (BakedFont) from the given path instead of rasterising fonts, and may join
// a second one that arrives later (AddBaked).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

struct BakedFont;

class FontAtlas {
public:
    struct Glyph {
        glm::vec2 uvMin{0.f}, uvMax{0.f};
        // Bottom-left corner of the glyph's quad from the pen position, and its size, in em.
        glm::vec2 offset{0.f}, size{0.f};
        float advance = 0.f;
        // False for blanks (space) and for glyphs that did not fit in the atlas: nothing to draw.
        bool visible = false;
    };

    // The fallback covers CJK but no Latin letters, so a Latin font goes first when the system has one.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
    static constexpr const char* kLatinPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Room for a few hundred characters at the rasterised size: every text the interface shows.
    static constexpr int kAtlasSize = 1024;

    // The Latin font when present, then `path`. Missing or unreadable files are skipped with a warning; with
    // none left the atlas draws no text (Ready() is false).
    explicit FontAtlas(const std::filesystem::path& path = kDefaultPath);
    explicit FontAtlas(const std::vector<std::filesystem::path>& chain);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool Ready() const;
    // Characters with a glyph so far.
    std::size_t GlyphCount() const { return glyphs_.size(); }
    // The glyph of a code point, rasterised the first time it is asked for; nullptr when the font is missing.
    const Glyph* Find(char32_t codePoint);
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }  // negative: below the baseline
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }
    float Kerning(char32_t left, char32_t right) const;

    // Web build: glyphs that come after the start (a second baked atlas, fetched when a text first needs one).
    // While more is expected, a character the atlas lacks is laid out as a blank an em wide (about a Chinese
    // character's width) instead of '?', and Wanted() turns true: time to fetch. AddBaked joins a baked
    // atlas's glyphs (false, and nothing changes, for a damaged one); either that or StopExpecting (the fetch
    // failed) ends the wait.
    void ExpectMore() { expecting_ = true; }
    bool Wanted() const { return expecting_ && wanted_; }
    bool AddBaked(std::string_view bytes);
    void StopExpecting() { expecting_ = false; }

    // The GL texture with every glyph found so far uploaded.
    unsigned Texture();
    // Distance-field spread as a share of an em, for the shader's edge width.
    float SpreadEm() const;

    // Code points of UTF-8 text; malformed bytes become U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);

private:
    struct Face;
    bool Place(int w, int h, int& x, int& y);
    // Web build: takes a baked atlas as the whole of this one (glyphs, kerning, pixels; the texture anew).
    void Load(BakedFont baked);
    const Face* FaceFor(char32_t codePoint) const;

    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<std::uint8_t> pixels_;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.f;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyMinY_ = 0, dirtyMaxY_ = 0;  // rows changed since the last upload; empty when equal
    bool full_ = false;
    bool expecting_ = false, wanted_ = false;
    unsigned texture_ = 0;
};

}  // namespace platform
