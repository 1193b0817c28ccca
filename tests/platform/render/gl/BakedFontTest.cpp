#include "platform/render/gl/BakedFont.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace platform;

namespace {
BakedFont SmallFont() {
    BakedFont f;
    f.width = 8;
    f.height = 4;
    f.ascent = 0.9f;
    f.glyphs = {{U'A', 0, 0, 3, 4, 0.05f, -0.1f, 0.6f}, {U' ', 0, 0, 0, 0, 0.f, 0.f, 0.3f}, {U'级', 4, 0, 4, 4, 0.f, 0.f, 1.f}};
    f.kerning = {{U'A', U'V', -0.07f}};
    f.pixels.assign(32, 0);
    f.pixels[5] = 200;
    return f;
}
}  // namespace

TEST(BakedFont, ReadsBackWhatItWrote) {
    const BakedFont f = SmallFont();
    const auto back = BakedFont::Parse(f.Serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 8u);
    EXPECT_EQ(back->ascent, 0.9f);
    ASSERT_EQ(back->glyphs.size(), 3u);
    EXPECT_EQ(back->glyphs[2].codePoint, static_cast<std::uint32_t>(U'级'));
    EXPECT_EQ(back->glyphs[2].x, 4);
    EXPECT_EQ(back->glyphs[0].advance, 0.6f);
    ASSERT_EQ(back->kerning.size(), 1u);
    EXPECT_EQ(back->kerning[0].value, -0.07f);
    EXPECT_EQ(back->pixels, f.pixels);
}

// Pixels are stored as differences from what their neighbours predict: a smooth field becomes mostly zeros
// (which compress well) and every pixel still comes back exactly, also where the prediction leaves 0..255.
TEST(BakedFont, StoresPixelsAsPredictedDifferencesAndReadsThemBackExactly) {
    BakedFont ramp = SmallFont();
    for (std::uint32_t y = 0; y < ramp.height; ++y) {
        for (std::uint32_t x = 0; x < ramp.width; ++x) ramp.pixels[y * ramp.width + x] = static_cast<std::uint8_t>(100 + 10 * x + 20 * y);
    }
    const std::string bytes = ramp.Serialize();
    const std::string_view stored = std::string_view(bytes).substr(bytes.size() - ramp.pixels.size());
    int zeros = 0;
    for (char c : stored) zeros += c == 0;
    EXPECT_EQ(zeros, 21) << "all but the first row and column are predicted exactly";
    auto back = BakedFont::Parse(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, ramp.pixels);

    BakedFont edges = SmallFont();
    edges.pixels = {255, 255, 0, 0, 255, 0, 255, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0,
                    255, 0, 255, 0, 0, 255, 0, 255};
    back = BakedFont::Parse(edges.Serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, edges.pixels);

    // Noise in an atlas of an odd width: every neighbour combination, rows that do not line up with words.
    BakedFont noise = SmallFont();
    noise.width = 37;
    noise.height = 9;
    noise.pixels.resize(std::size_t{37} * 9);
    std::uint32_t state = 12345;
    for (auto& p : noise.pixels) {
        state = state * 1664525u + 1013904223u;
        p = static_cast<std::uint8_t>(state >> 24);
    }
    back = BakedFont::Parse(noise.Serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, noise.pixels);
}

// A second atlas that arrives later joins below the first: its glyphs point at its pixels in their new rows,
// a character both have keeps the first atlas's glyph, and the joined atlas is a whole font again.
TEST(BakedFont, JoiningPutsTheSecondAtlasBelowTheFirst) {
    const BakedFont first = SmallFont();  // 8 x 4
    BakedFont more;
    more.width = 4;
    more.height = 2;
    more.glyphs = {{U'中', 1, 0, 3, 2, 0.f, 0.f, 1.f}, {U'A', 0, 0, 1, 1, 0.f, 0.f, 9.f}};
    more.kerning = {{U'中', U'文', 0.01f}};
    more.pixels = {1, 2, 3, 4, 5, 6, 7, 8};

    const BakedFont joined = first.JoinedWith(more);
    EXPECT_EQ(joined.width, 8u);
    EXPECT_EQ(joined.height, 6u);
    EXPECT_EQ(joined.ascent, first.ascent);
    ASSERT_EQ(joined.glyphs.size(), 4u);
    const BakedFont::Glyph& added = joined.glyphs.back();
    EXPECT_EQ(added.codePoint, static_cast<std::uint32_t>(U'中'));
    EXPECT_EQ(added.x, 1);
    EXPECT_EQ(added.y, 4) << "moved down by the first atlas's height";
    EXPECT_EQ(joined.glyphs[0].advance, 0.6f) << "'A' stays the first atlas's";
    EXPECT_EQ(joined.pixels[5], 200) << "the first atlas's pixels stay where they were";
    EXPECT_EQ(joined.pixels[4 * 8 + 1], 2);
    EXPECT_EQ(joined.pixels[5 * 8 + 3], 8);
    EXPECT_EQ(joined.pixels[5 * 8 + 4], 0) << "beyond the narrower atlas's rows";
    ASSERT_EQ(joined.kerning.size(), 2u);
    const auto back = BakedFont::Parse(joined.Serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, joined.pixels);
}

TEST(BakedFont, RefusesDamagedFiles) {
    const std::string good = SmallFont().Serialize();
    EXPECT_FALSE(BakedFont::Parse(""));
    EXPECT_FALSE(BakedFont::Parse("not a font at all"));
    EXPECT_FALSE(BakedFont::Parse(good.substr(0, good.size() - 1))) << "pixels cut short";
    EXPECT_FALSE(BakedFont::Parse(good + "x")) << "trailing bytes";
    BakedFont outside = SmallFont();
    outside.glyphs[2].x = 6;  // 6 + 4 > width 8
    EXPECT_FALSE(BakedFont::Parse(outside.Serialize()));
    std::string huge = good;
    huge[36] = '\xff';  // glyph count (after magic, version, sizes and metrics) far beyond the bytes there are
    huge[39] = '\x7f';
    EXPECT_FALSE(BakedFont::Parse(huge));
}
