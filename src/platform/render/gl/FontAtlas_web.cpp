// Web build: the atlas comes baked (BakedFont) instead of being rasterised from TrueType fonts, so the page
// does not download megabytes of fonts for the few hundred characters the application shows. The font path names the
// baked file; characters that were not baked are drawn as '?'.
#include "platform/render/gl/FontAtlas.h"

#include "platform/core/FileBytes.h"
#include "platform/log/Log.h"
#include "platform/render/gl/BakedFont.h"
#include "platform/render/gl/GlApi.h"

#include <optional>
#include <string>

namespace platform {

// The parsed atlas, without its pixels once Load() has moved them to pixels_, and its kerning
// values indexed by character pair.
struct FontAtlas::Face {
    BakedFont baked;
    std::unordered_map<std::uint64_t, float> kerning;
};

namespace {
// Puts the left character in the high 32 bits, so the order of a pair matters: 'A' (0x41) before
// 'V' (0x56) gives 0x0000004100000056, and the reverse gives a different key.
std::uint64_t PairKey(char32_t left, char32_t right) {
    return (static_cast<std::uint64_t>(left) << 32) | static_cast<std::uint64_t>(right);
}
}  // namespace

FontAtlas::FontAtlas(const std::filesystem::path& path) : FontAtlas(std::vector<std::filesystem::path>{path}) {}

FontAtlas::FontAtlas(const std::vector<std::filesystem::path>& chain) {
    for (const auto& path : chain) {
        const std::optional<std::string> bytes = ReadFileBytes(path);
        auto baked = bytes ? BakedFont::Parse(*bytes) : std::nullopt;
        if (!baked) {
            Log::Warning("FontAtlas: '{}' is not a baked glyph atlas", path.string());
            continue;
        }
        // Load() writes into faces_.front(), so the face has to exist first. The list never holds
        // more than this one.
        faces_.push_back(std::make_unique<Face>());
        Load(std::move(*baked));
        break;  // one baked atlas holds every character the start needs
    }
    if (faces_.empty()) Log::Warning("FontAtlas: no glyph atlas could be read; text is not drawn");
}

// Replaces the glyphs, metrics, kerning and pixels with those of the given atlas. Pointers
// returned earlier by Find() into the glyph table are no longer valid afterwards. If a texture
// exists, its GL context must be current.
void FontAtlas::Load(BakedFont baked) {
    Face& face = *faces_.front();
    face.baked = std::move(baked);
    const BakedFont& b = face.baked;
    ascent_ = b.ascent;
    descent_ = b.descent;
    lineGap_ = b.lineGap;
    glyphs_.clear();
    // Texels to texture coordinates: in an atlas 512 wide, a glyph at x = 128 with w = 64 spans u
    // from 0.25 to 0.375.
    const float du = 1.f / static_cast<float>(b.width), dv = 1.f / static_cast<float>(b.height);
    for (const BakedFont::Glyph& g : b.glyphs) {
        Glyph glyph;
        glyph.advance = g.advance;
        glyph.visible = g.w > 0 && g.h > 0;
        glyph.uvMin = {static_cast<float>(g.x) * du, static_cast<float>(g.y) * dv};
        glyph.uvMax = {static_cast<float>(g.x + g.w) * du, static_cast<float>(g.y + g.h) * dv};
        glyph.offset = {g.offsetX, g.offsetY};
        glyph.size = {static_cast<float>(g.w) / b.emPixels, static_cast<float>(g.h) / b.emPixels};
        glyphs_.emplace(static_cast<char32_t>(g.codePoint), glyph);
    }
    face.kerning.clear();
    for (const BakedFont::Kerning& k : b.kerning) face.kerning.emplace(PairKey(k.left, k.right), k.value);
    // The pixels live here until they are uploaded; a later atlas is joined to them.
    pixels_ = std::move(face.baked.pixels);
    face.baked.pixels.clear();
    // The old texture no longer matches the new coordinates; with the id at 0, the next Texture()
    // call uploads the new pixels.
    if (texture_) glDeleteTextures(1, &texture_);
    texture_ = 0;
}

// On failure the current glyphs stay as they are and expecting_ is not changed, so a later call
// can still succeed.
bool FontAtlas::AddBaked(std::string_view bytes) {
    auto more = BakedFont::Parse(bytes);
    if (!more || faces_.empty()) {
        Log::Warning("FontAtlas: the glyphs that came later are not a baked glyph atlas");
        return false;
    }
    BakedFont current = faces_.front()->baked;
    // The face's own copy was emptied by Load(), so the pixels are put back before joining. This
    // is why pixels_ has to stay filled after Texture() has uploaded it.
    current.pixels = pixels_;
    Load(current.JoinedWith(*more));
    // From here on, a character that is still absent shows as '?' instead of a blank.
    expecting_ = false;
    return true;
}

FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool FontAtlas::Ready() const { return !faces_.empty(); }

float FontAtlas::SpreadEm() const { return faces_.empty() ? 0.125f : faces_.front()->baked.spreadEm; }

// While more glyphs are expected, an absent character gets an invisible glyph one em wide and
// wanted_ records the miss. Otherwise '?' stands in, and the result is null if that was not baked
// either.
const FontAtlas::Glyph* FontAtlas::Find(char32_t codePoint) {
    if (faces_.empty()) return nullptr;
    auto it = glyphs_.find(codePoint);
    if (it == glyphs_.end() && expecting_) {
        wanted_ = true;
        // Static because the caller receives a pointer to it.
        static const Glyph kBlank{{0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, 1.f, false};
        return &kBlank;
    }
    if (it == glyphs_.end()) it = glyphs_.find(U'?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
    if (faces_.empty()) return 0.f;
    const auto& kerning = faces_.front()->kerning;
    auto it = kerning.find(PairKey(left, right));
    return it == kerning.end() ? 0.f : it->second;
}

unsigned FontAtlas::Texture() {
    // An existing texture is returned as it is, since lookups here never change the pixels.
    // Without an atlas the result is 0.
    if (texture_ || faces_.empty()) return texture_;
    const BakedFont& b = faces_.front()->baked;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are packed without padding. With the default alignment of 4, a width of 510 would be
    // read as 512 bytes per row and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, static_cast<GLsizei>(b.width), static_cast<GLsizei>(b.height), 0, GL_RED,
                 GL_UNSIGNED_BYTE, pixels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture_;
}

}  // namespace platform
