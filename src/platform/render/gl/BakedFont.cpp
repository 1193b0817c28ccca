/*
 * Turns a glyph atlas into one byte string and back, and stacks two atlases into one. Serialize
 * and Parse walk the same fields in the same order, so a change to one needs the same change in
 * the other and a new kVersion. Pixels go through Residuals on the way out and FromResiduals on
 * the way in, which must predict identically or the error spreads to later pixels. Parse checks
 * sizes before it allocates or decodes, and returns nothing instead of a partly filled font.
 */
#include "platform/render/gl/BakedFont.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace platform {

namespace {
constexpr char kMagic[4] = {'A', 'G', 'F', 'T'};

// The argument's type alone decides how many bytes are written, so callers pass or cast to the
// exact width that Parse reads back.
template <class T>
void Put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));  // the build's targets are all little-endian
    out.append(bytes, sizeof(T));
}

// A cursor over bytes it does not own. A failed Get leaves both the value and the position as they
// were.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <class T>
    bool Get(T& value) {
        // at_ never passes the end, so this subtraction cannot wrap.
        if (bytes_.size() - at_ < sizeof(T)) return false;
        // Copied rather than cast, because a field can start at an unaligned offset.
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    std::size_t Left() const { return bytes_.size() - at_; }
    const char* Here() const { return bytes_.data() + at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// What a pixel is expected to be from its neighbours already known (outside the image they are 0).
std::uint8_t Predicted(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t x, std::uint32_t y) {
    const int left = x > 0 ? pixels[y * width + x - 1] : 0;
    const int above = y > 0 ? pixels[(y - 1) * width + x] : 0;
    const int corner = x > 0 && y > 0 ? pixels[(y - 1) * width + x - 1] : 0;
    // Computed as int since the sum can leave the byte range: left 200, above 190 and corner 100
    // give 290, clamped to 255.
    const int p = left + above - corner;
    return static_cast<std::uint8_t>(p < 0 ? 0 : p > 255 ? 255 : p);
}

// Needs a width above zero, as it divides by it; Serialize checks that before calling.
std::string Residuals(const std::vector<std::uint8_t>& pixels, std::uint32_t width) {
    std::string out(pixels.size(), '\0');
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const auto x = static_cast<std::uint32_t>(i % width), y = static_cast<std::uint32_t>(i / width);
        // The difference wraps modulo 256 and decoding wraps it back: pixel 250 predicted as 255
        // is stored as 251, and 251 + 255 = 506 becomes 250 again.
        out[i] = static_cast<char>(static_cast<std::uint8_t>(pixels[i] - Predicted(pixels.data(), width, x, y)));
    }
    return out;
}

// The same prediction as Predicted, a row at a time: the page decodes the whole atlas before its first frame.
std::vector<std::uint8_t> FromResiduals(const char* residuals, std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    const auto* in = reinterpret_cast<const std::uint8_t*>(residuals);
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
        const std::uint8_t* from = in + static_cast<std::size_t>(y) * width;
        if (y == 0) {
            int left = 0;
            // With no row above, the prediction is just the pixel to the left, which is already a
            // byte and needs no clamp.
            for (std::uint32_t x = 0; x < width; ++x) left = row[x] = static_cast<std::uint8_t>(from[x] + left);
            continue;
        }
        const std::uint8_t* above = row - width;
        // Both restart at 0 on each row, so the first pixel is predicted from the one above it
        // alone.
        int left = 0, corner = 0;
        for (std::uint32_t x = 0; x < width; ++x) {
            const int p = left + above[x] - corner;
            const int predicted = p < 0 ? 0 : p > 255 ? 255 : p;
            left = row[x] = static_cast<std::uint8_t>(from[x] + predicted);
            // This pixel's upper neighbour is the next pixel's upper-left one.
            corner = above[x];
        }
    }
    return pixels;
}
}  // namespace

std::string BakedFont::Serialize() const {
    std::string out(kMagic, sizeof(kMagic));
    Put(out, kVersion);
    Put(out, width);
    Put(out, height);
    for (float f : {emPixels, spreadEm, ascent, descent, lineGap}) Put(out, f);
    Put(out, static_cast<std::uint32_t>(glyphs.size()));
    Put(out, static_cast<std::uint32_t>(kerning.size()));
    for (const Glyph& g : glyphs) {
        Put(out, g.codePoint);
        for (std::uint16_t v : {g.x, g.y, g.w, g.h}) Put(out, v);
        for (float f : {g.offsetX, g.offsetY, g.advance}) Put(out, f);
    }
    for (const Kerning& k : kerning) {
        Put(out, k.left);
        Put(out, k.right);
        Put(out, k.value);
    }
    if (width > 0) out += Residuals(pixels, width);
    return out;
}

std::optional<BakedFont> BakedFont::Parse(std::string_view bytes) {
    if (bytes.size() < sizeof(kMagic) || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) return std::nullopt;
    Reader in(bytes.substr(sizeof(kMagic)));
    BakedFont font;
    std::uint32_t version = 0, glyphCount = 0, kerningCount = 0;
    if (!in.Get(version) || version != kVersion || !in.Get(font.width) || !in.Get(font.height)) return std::nullopt;
    for (float* f : {&font.emPixels, &font.spreadEm, &font.ascent, &font.descent, &font.lineGap}) {
        if (!in.Get(*f)) return std::nullopt;
    }
    if (!in.Get(glyphCount) || !in.Get(kerningCount)) return std::nullopt;
    // Stored sizes, 24 and 12 bytes, counted field by field as Serialize writes them, so struct
    // padding plays no part.
    constexpr std::size_t kGlyphBytes = 4 + 4 * 2 + 3 * 4, kKerningBytes = 3 * 4;
    const auto pixelCount = static_cast<std::uint64_t>(font.width) * font.height;
    // Bounding the counts by the bytes left keeps a damaged header from causing a huge resize
    // below.
    if (font.width > 8192 || font.height > 8192 || glyphCount > in.Left() / kGlyphBytes ||
        kerningCount > in.Left() / kKerningBytes) {
        return std::nullopt;
    }
    font.glyphs.resize(glyphCount);
    for (Glyph& g : font.glyphs) {
        if (!in.Get(g.codePoint) || !in.Get(g.x) || !in.Get(g.y) || !in.Get(g.w) || !in.Get(g.h) ||
            !in.Get(g.offsetX) || !in.Get(g.offsetY) || !in.Get(g.advance)) {
            return std::nullopt;
        }
        // A glyph may touch the atlas edge but not cross it: at width 1024, x 1000 with w 24
        // passes and w 25 fails.
        if (static_cast<std::uint32_t>(g.x) + g.w > font.width || static_cast<std::uint32_t>(g.y) + g.h > font.height) {
            return std::nullopt;
        }
    }
    font.kerning.resize(kerningCount);
    for (Kerning& k : font.kerning) {
        if (!in.Get(k.left) || !in.Get(k.right) || !in.Get(k.value)) return std::nullopt;
    }
    // The rest must be exactly the pixels: FromResiduals checks no bounds itself, and surplus
    // bytes also mean a malformed file.
    if (in.Left() != pixelCount) return std::nullopt;
    font.pixels = FromResiduals(in.Here(), font.width, font.height);
    return font;
}

BakedFont BakedFont::JoinedWith(const BakedFont& more) const {
    BakedFont joined = *this;
    joined.width = std::max(width, more.width);
    joined.height = height + more.height;
    // Cleared and copied again row by row, because a wider atlas changes where each row starts;
    // the space beside the narrower one stays 0.
    joined.pixels.assign(static_cast<std::size_t>(joined.width) * joined.height, 0);
    auto copyRows = [&joined](const BakedFont& from, std::uint32_t top) {
        for (std::uint32_t y = 0; y < from.height && !from.pixels.empty(); ++y) {
            std::copy_n(&from.pixels[static_cast<std::size_t>(y) * from.width], from.width,
                        &joined.pixels[static_cast<std::size_t>(top + y) * joined.width]);
        }
    };
    copyRows(*this, 0);
    copyRows(more, height);
    std::set<std::uint32_t> known;
    for (const Glyph& g : glyphs) known.insert(g.codePoint);
    for (Glyph g : more.glyphs) {
        // The insert fails for a character already present, which also drops repeats within
        // `more`.
        if (!known.insert(g.codePoint).second) continue;
        // Rows of `more` start below this atlas, so with height 512 a glyph at y 10 moves to 522.
        // Blanks have no pixels to follow and keep their y.
        if (g.w > 0 && g.h > 0) g.y = static_cast<std::uint16_t>(g.y + height);
        joined.glyphs.push_back(g);
    }
    joined.kerning.insert(joined.kerning.end(), more.kerning.begin(), more.kerning.end());
    return joined;
}

}  // namespace platform
