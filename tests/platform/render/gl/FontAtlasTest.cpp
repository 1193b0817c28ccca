// The font atlas without a GL context: decoding and glyph metrics (the texture is only made when drawn).
#include "platform/render/gl/FontAtlas.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(FontAtlas_DecodeUtf8, DecodesEveryLengthAndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Lv 3", U"Lv 3"},
        {"\xC3\xA9", U"\u00E9"},                     // two bytes
        {"\xE7\xAD\x89\xE7\xBA\xA7", U"\u7B49\u7EA7"},  // three bytes (CJK)
        {"\xF0\x9F\x8C\xBD", U"\U0001F33D"},          // four bytes
        {"a\xE7\xAD", U"a\uFFFD\uFFFD"},              // cut short at the end
        {"\x80z", U"\uFFFDz"},                        // a stray continuation byte
        {"\xC3(", U"\uFFFD("},                        // lead byte without its continuation
    };
    for (const Case& c : cases) EXPECT_EQ(FontAtlas::DecodeUtf8(c.text), c.expected) << c.text;
}

TEST(FontAtlas_Find, LatinAndCjkCharactersBothHaveGlyphs) {
    FontAtlas atlas;
    if (!atlas.Ready()) GTEST_SKIP() << "no system font at " << FontAtlas::kDefaultPath;
    for (char32_t cp : {U'A', U'4', U'\u7B49'}) {
        const FontAtlas::Glyph* g = atlas.Find(cp);
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->visible) << static_cast<unsigned>(cp);
        EXPECT_GT(g->advance, 0.2f);
        EXPECT_GT(g->size.x, 0.f);
        EXPECT_GT(g->uvMax.x, g->uvMin.x);
    }
    const FontAtlas::Glyph* space = atlas.Find(U' ');
    ASSERT_NE(space, nullptr);
    EXPECT_FALSE(space->visible);
    EXPECT_GT(space->advance, 0.f);
    EXPECT_GT(atlas.Ascent(), 0.f);
    EXPECT_LT(atlas.Descent(), 0.f);
}

}  // namespace
}  // namespace platform
