// Bakes the glyph atlas of the web build: every printable ASCII character plus every other character found
// in the given files or folders (the authored data and the game's texts), rasterised as signed distance
// fields from a Latin font with a CJK fallback, packed into one small BakedFont file.
//   agrimo-bake-font OUT.font PATH... [--font TTF]... [--fallback-out OUT.font]
// Exit status 0, or 1 with a one-line reason (no font readable, output not writable).
#include "platform/render/gl/BakedFont.h"
#include "platform/render/gl/FontAtlas.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace {

// Same reach of the field in em as the native atlas (6 px at 48 px per em), at a smaller size.
constexpr float kEmPixels = 32.f;
constexpr int kPadding = 4;
constexpr int kAtlasWidth = 512;
constexpr int kGap = 1;
// Field values are kept to multiples of this (the edge, 128, among them): steps of 1/8 pixel of the atlas
// cannot be seen in the drawn edge, and a field of fewer values compresses much better on the page.
constexpr int kFieldStep = 4;

struct Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.f;
};

int Fail(const std::string& reason) {
    std::fprintf(stderr, "agrimo-bake-font: %s\n", reason.c_str());
    return 1;
}

bool IsTextFile(const std::filesystem::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".json" || ext == ".cpp" || ext == ".h";
}

void CollectFile(const std::filesystem::path& file, std::set<char32_t>& codePoints) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (char32_t cp : platform::FontAtlas::DecodeUtf8(text)) {
        if (cp >= 0xA0 && cp != 0xFFFD) codePoints.insert(cp);
    }
}

void Collect(const std::filesystem::path& path, std::set<char32_t>& codePoints) {
    if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
            if (entry.is_regular_file() && IsTextFile(entry.path())) CollectFile(entry.path(), codePoints);
        }
    } else {
        CollectFile(path, codePoints);
    }
}

std::unique_ptr<Face> OpenFace(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    auto face = std::make_unique<Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (face->data.empty() ||
        !stbtt_InitFont(&face->info, face->data.data(), stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
        return nullptr;
    }
    face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, kEmPixels);
    return face;
}

const Face* FaceFor(const std::vector<std::unique_ptr<Face>>& faces, char32_t cp) {
    for (const auto& f : faces) {
        if (stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp)) != 0) return f.get();
    }
    return nullptr;
}

struct Field {
    char32_t codePoint;
    const Face* face;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    std::vector<unsigned char> pixels;
};

// One atlas of the given fields: shelves of glyphs, their metrics and the kerning between glyphs of one font.
platform::BakedFont Pack(const std::vector<Field>& fields, const Face& lineFace) {
    platform::BakedFont baked;
    baked.emPixels = kEmPixels;
    baked.spreadEm = static_cast<float>(kPadding) / kEmPixels;
    {
        // Line metrics come from the first font, as in the native atlas.
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&lineFace.info, &ascent, &descent, &gap);
        const float toEm = lineFace.scale / kEmPixels;
        baked.ascent = static_cast<float>(ascent) * toEm;
        baked.descent = static_cast<float>(descent) * toEm;
        baked.lineGap = static_cast<float>(gap) * toEm;
    }

    // Shelves, tallest glyphs first, so the rows waste little height.
    std::vector<std::size_t> order(fields.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return fields[a].h > fields[b].h; });
    int x = 0, y = 0, shelf = 0;
    std::vector<std::pair<int, int>> at(fields.size(), {0, 0});
    for (std::size_t i : order) {
        const Field& f = fields[i];
        if (f.w == 0 || f.h == 0) continue;
        if (x + f.w + kGap > kAtlasWidth) {
            y += shelf + kGap;
            x = 0;
            shelf = 0;
        }
        at[i] = {x, y};
        x += f.w + kGap;
        shelf = std::max(shelf, f.h);
    }
    baked.width = kAtlasWidth;
    baked.height = static_cast<std::uint32_t>(std::max(4, (y + shelf + 3) / 4 * 4));
    baked.pixels.assign(static_cast<std::size_t>(baked.width) * baked.height, 0);

    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&f.face->info, static_cast<int>(f.codePoint), &advance, &bearing);
        platform::BakedFont::Glyph g;
        g.codePoint = static_cast<std::uint32_t>(f.codePoint);
        g.advance = static_cast<float>(advance) * f.face->scale / kEmPixels;
        if (f.w > 0 && f.h > 0) {
            g.x = static_cast<std::uint16_t>(at[i].first);
            g.y = static_cast<std::uint16_t>(at[i].second);
            g.w = static_cast<std::uint16_t>(f.w);
            g.h = static_cast<std::uint16_t>(f.h);
            g.offsetX = static_cast<float>(f.xoff) / kEmPixels;
            g.offsetY = -static_cast<float>(f.yoff + f.h) / kEmPixels;
            for (int row = 0; row < f.h; ++row) {
                std::copy_n(&f.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(f.w)], f.w,
                            &baked.pixels[static_cast<std::size_t>(g.y + row) * baked.width + g.x]);
            }
        }
        baked.glyphs.push_back(g);
    }
    for (const Field& a : fields) {
        for (const Field& b : fields) {
            if (a.face != b.face) continue;
            const int k = stbtt_GetCodepointKernAdvance(&a.face->info, static_cast<int>(a.codePoint),
                                                        static_cast<int>(b.codePoint));
            if (k != 0) {
                baked.kerning.push_back({static_cast<std::uint32_t>(a.codePoint), static_cast<std::uint32_t>(b.codePoint),
                                         static_cast<float>(k) * a.face->scale / kEmPixels});
            }
        }
    }
    return baked;
}

bool Write(const std::filesystem::path& out, const platform::BakedFont& baked) {
    const std::string bytes = baked.Serialize();
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) return false;
    std::printf("agrimo-bake-font: %zu glyphs, %u x %u atlas, %zu bytes -> %s\n", baked.glyphs.size(), baked.width,
                baked.height, bytes.size(), out.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out, fallbackOut;
    std::vector<std::filesystem::path> sources, fontPaths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--font" && i + 1 < argc) {
            fontPaths.emplace_back(argv[++i]);
        } else if (arg == "--fallback-out" && i + 1 < argc) {
            fallbackOut = argv[++i];
        } else if (out.empty()) {
            out = arg;
        } else {
            sources.emplace_back(arg);
        }
    }
    if (out.empty()) return Fail("usage: agrimo-bake-font OUT.font PATH... [--font TTF]... [--fallback-out OUT.font]");
    if (fontPaths.empty()) fontPaths = {platform::FontAtlas::kLatinPath, platform::FontAtlas::kDefaultPath};

    std::vector<std::unique_ptr<Face>> faces;
    for (const auto& p : fontPaths) {
        if (auto face = OpenFace(p)) faces.push_back(std::move(face));
    }
    if (faces.empty()) return Fail("no font could be read");

    std::set<char32_t> codePoints;
    for (char32_t c = 0x20; c < 0x7F; ++c) codePoints.insert(c);
    for (const auto& s : sources) Collect(s, codePoints);

    // With --fallback-out, the glyphs only the fallback fonts have (the Chinese ones) go to an atlas of their
    // own, which the page fetches when a text first needs one.
    std::vector<Field> fields, fallbackFields;
    for (char32_t cp : codePoints) {
        const Face* face = FaceFor(faces, cp);
        if (!face) continue;  // drawn as '?' in the game
        Field f{cp, face, 0, 0, 0, 0, {}};
        unsigned char* sdf = stbtt_GetCodepointSDF(&face->info, face->scale, static_cast<int>(cp), kPadding, 128,
                                                   128.f / static_cast<float>(kPadding), &f.w, &f.h, &f.xoff, &f.yoff);
        if (sdf) {
            f.pixels.assign(sdf, sdf + static_cast<std::size_t>(f.w) * static_cast<std::size_t>(f.h));
            for (unsigned char& v : f.pixels) v = static_cast<unsigned char>(std::min(255, (v + kFieldStep / 2) / kFieldStep * kFieldStep));
            stbtt_FreeSDF(sdf, nullptr);
        } else {
            f.w = f.h = 0;
        }
        (fallbackOut.empty() || face == faces.front().get() ? fields : fallbackFields).push_back(std::move(f));
    }

    if (!Write(out, Pack(fields, *faces.front()))) return Fail("cannot write " + out.string());
    if (!fallbackOut.empty() && !Write(fallbackOut, Pack(fallbackFields, *faces.front()))) {
        return Fail("cannot write " + fallbackOut.string());
    }
    return 0;
}
