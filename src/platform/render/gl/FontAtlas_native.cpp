/*
 * Turns characters into signed distance fields on first use, packs them into one single-channel
 * atlas in memory and copies that to a GL texture. A lookup picks the first font in the chain that
 * has the character, rasterises it, finds room on a shelf and caches the result with metrics in em
 * units. The lookup makes no GL calls: it only marks the rows it wrote, and Texture() uploads
 * them. Text must therefore look up its glyphs before it asks for the texture it draws with, and
 * Texture() needs a current GL context.
 */
#include "platform/render/gl/FontAtlas.h"

#include "platform/log/Log.h"
#include "platform/render/gl/GlApi.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace platform {

namespace {
// Pixels per em the fields are rasterised at, and the field's reach outside the outline in pixels.
constexpr float kEmPixels = 48.f;
constexpr int kPadding = 6;
// Empty texels between neighbours, so linear filtering at a glyph's edge does not blend in the
// next one.
constexpr int kGap = 1;

// munmap needs the length as well as the address, so the deleter carries it and moves along with
// the pointer.
struct Unmap {
    std::size_t bytes = 0;
    void operator()(unsigned char* p) const { munmap(p, bytes); }
};
using MappedBytes = std::unique_ptr<unsigned char, Unmap>;

// The font file mapped read-only: a CJK font is megabytes, of which the glyphs shown touch a few pages.
MappedBytes MapFile(const std::filesystem::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat info {};
    // An empty file takes the failure path, since mmap rejects a length of zero.
    void* p = fstat(fd, &info) == 0 && info.st_size > 0
                  ? mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                  : MAP_FAILED;
    // The mapping stays valid after its descriptor is closed, so this serves both success and
    // failure.
    close(fd);
    if (p == MAP_FAILED) return {};
    return MappedBytes(static_cast<unsigned char*>(p), Unmap{static_cast<std::size_t>(info.st_size)});
}
}  // namespace

struct FontAtlas::Face {
    // info keeps pointers into these bytes, so the mapping has to live as long as the face does.
    MappedBytes data;
    stbtt_fontinfo info{};
    float scale = 1.f;  // font units to atlas pixels
};

// When the Latin font exists and is not the requested one, it goes first in the chain. It then
// supplies the characters both fonts have, and the line metrics too if it can be read.
FontAtlas::FontAtlas(const std::filesystem::path& path)
    : FontAtlas(std::filesystem::exists(kLatinPath) && path != kLatinPath
                    ? std::vector<std::filesystem::path>{kLatinPath, path}
                    : std::vector<std::filesystem::path>{path}) {}

FontAtlas::FontAtlas(const std::vector<std::filesystem::path>& chain)
    : pixels_(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0) {
    for (const auto& path : chain) {
        auto face = std::make_unique<Face>();
        face->data = MapFile(path);
        if (!face->data || !stbtt_InitFont(&face->info, face->data.get(),
                                           stbtt_GetFontOffsetForIndex(face->data.get(), 0))) {
            Log::Warning("FontAtlas: cannot read the font '{}'", path.string());
            continue;
        }
        face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, kEmPixels);
        if (faces_.empty()) {
            // Line metrics come from the first font, so mixed scripts share one baseline and line height.
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
            // Font units to em: with 1000 units per em the scale is 0.048, so toEm is 0.001 and an
            // ascent of 800 becomes 0.8.
            const float toEm = face->scale / kEmPixels;
            ascent_ = static_cast<float>(ascent) * toEm;
            descent_ = static_cast<float>(descent) * toEm;
            lineGap_ = static_cast<float>(gap) * toEm;
        }
        faces_.push_back(std::move(face));
    }
    if (faces_.empty()) Log::Warning("FontAtlas: no font could be read; text is not drawn");
}

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool FontAtlas::Ready() const { return !faces_.empty(); }

// Native atlases rasterise every character from the fonts themselves: there is no baked atlas to join.
bool FontAtlas::AddBaked(std::string_view) { return false; }

float FontAtlas::SpreadEm() const { return static_cast<float>(kPadding) / kEmPixels; }

const FontAtlas::Face* FontAtlas::FaceFor(char32_t codePoint) const {
    for (const auto& face : faces_) {
        // Glyph index 0 is the font's "missing" glyph, so it means this face lacks the character.
        if (stbtt_FindGlyphIndex(&face->info, static_cast<int>(codePoint)) != 0) return face.get();
    }
    // Nobody has it: the first font's "missing" box shows that a character was lost.
    return faces_.empty() ? nullptr : faces_.front().get();
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
    const Face* face = FaceFor(left);
    // Kerning tables pair glyphs of one font, so characters taken from different faces get none.
    if (!face || face != FaceFor(right)) return 0.f;
    const int k = stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(left), static_cast<int>(right));
    return static_cast<float>(k) * face->scale / kEmPixels;
}

// Fills the atlas in shelves, left to right and then downwards; space is never given back. After a
// 30 by 40 field at (0, 0) the next one starts at x = 31, and if 40 stays the tallest on that
// shelf, the next shelf starts at y = 41. x and y are set only when it returns true.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (w + kGap > kAtlasSize || h + kGap > kAtlasSize) return false;
    if (shelfX_ + w + kGap > kAtlasSize) {
        shelfY_ += shelfHeight_ + kGap;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kGap > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kGap;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// Returns null only when no font was loaded. A character without an outline, such as a space,
// still gets an entry with its advance, but is not visible.
const FontAtlas::Glyph* FontAtlas::Find(char32_t codePoint) {
    auto it = glyphs_.find(codePoint);
    if (it != glyphs_.end()) return &it->second;

    const Face* face = FaceFor(codePoint);
    if (!face) return nullptr;
    Glyph g;
    const int cp = static_cast<int>(codePoint);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face->info, cp, &advance, &bearing);
    g.advance = static_cast<float>(advance) * face->scale / kEmPixels;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline lies at value 128 and each pixel of distance changes it by 128 / 6, about 21.3.
    // Three pixels outside gives 64, and six pixels outside reaches 0, the same value as untouched
    // atlas texels. Changing kPadding also changes SpreadEm(), which reports this reach as 6 / 48
    // = 0.125 em.
    unsigned char* field = stbtt_GetCodepointSDF(&face->info, face->scale, cp, kPadding, 128,
                                                 128.f / static_cast<float>(kPadding), &w, &h, &xoff, &yoff);
    int x = 0, y = 0;
    if (field && w > 0 && h > 0 && Place(w, h, x, y)) {
        for (int row = 0; row < h; ++row) {
            std::memcpy(&pixels_[static_cast<std::size_t>(y + row) * kAtlasSize + static_cast<std::size_t>(x)],
                        field + static_cast<std::size_t>(row) * static_cast<std::size_t>(w),
                        static_cast<std::size_t>(w));
        }
        // Equal bounds mean nothing is waiting for upload; otherwise the range grows to cover both
        // the old rows and the new ones.
        if (dirtyMinY_ == dirtyMaxY_) {
            dirtyMinY_ = y;
            dirtyMaxY_ = y + h;
        } else {
            dirtyMinY_ = std::min(dirtyMinY_, y);
            dirtyMaxY_ = std::max(dirtyMaxY_, y + h);
        }
        const float inv = 1.f / static_cast<float>(kAtlasSize);
        // Atlas rows run top-down like the field's; the quad's uv v grows downwards with them.
        g.uvMin = {static_cast<float>(x) * inv, static_cast<float>(y) * inv};
        g.uvMax = {static_cast<float>(x + w) * inv, static_cast<float>(y + h) * inv};
        // yoff is the field's top edge relative to the baseline, counted downwards, while offset
        // wants the bottom edge counted upwards. With yoff = -40 and h = 50 the field ends 10
        // pixels below the baseline, so the offset is -10 / 48, about -0.21 em.
        g.offset = {static_cast<float>(xoff) / kEmPixels, -static_cast<float>(yoff + h) / kEmPixels};
        g.size = {static_cast<float>(w) / kEmPixels, static_cast<float>(h) / kEmPixels};
        g.visible = true;
    } else if (field && !full_) {
        // Set once so the warning is logged a single time rather than for each character that
        // finds no room.
        full_ = true;
        Log::Warning("FontAtlas: the glyph atlas is full; further new characters are not drawn");
    }
    if (field) stbtt_FreeSDF(field, nullptr);
    // Glyphs that found no room are cached too, so they keep their advance and are not rasterised
    // again on each lookup.
    return &glyphs_.emplace(codePoint, g).first->second;
}

unsigned FontAtlas::Texture() {
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The first upload sent the whole atlas, including rows marked before the texture existed.
        dirtyMinY_ = dirtyMaxY_ = 0;
    } else if (dirtyMaxY_ > dirtyMinY_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Whole rows are sent because they lie contiguously in pixels_, so no row length has to be
        // set for a narrower rectangle.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyMinY_, kAtlasSize, dirtyMaxY_ - dirtyMinY_, GL_RED,
                        GL_UNSIGNED_BYTE, &pixels_[static_cast<std::size_t>(dirtyMinY_) * kAtlasSize]);
        dirtyMinY_ = dirtyMaxY_ = 0;
    }
    return texture_;
}

}  // namespace platform
