/*
 * Checks that an atlas packs named vector pictures apart from each other and rasterises each one
 * only on demand. Adding a picture makes the layout stale, and Bake or the next Find lays it out
 * again. The first Find of a sprite after that also queues its pixels, which TakeNewPictures hands
 * over once. The tests therefore look up first and take afterwards. Sprites give their place in
 * texture coordinates and pictures in pixels, so a helper matches the two.
 */
#include "platform/render/SpriteAtlas.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The corner radius is 0 and the rectangle spans the whole image, so the middle pixel has the full
// colour with no soft edge in it.
VectorImage Square(const glm::vec4& color, float size = 32.f) {
    VectorImage img(size, size);
    img.RoundedRect({0, 0}, {size, size}, 0, color);
    return img;
}

// The premultiplied pixel at the middle of a rasterised picture.
glm::ivec4 Middle(const SpriteAtlas::Picture& p) {
    // The z and w of the rectangle are its width and height, and the pixels are rows of four
    // bytes. For 32 by 32, x and y are 16 and the index is (16 * 32 + 16) * 4 = 2112.
    const auto x = static_cast<std::size_t>(p.rect.z / 2), y = static_cast<std::size_t>(p.rect.w / 2);
    const std::size_t i = (y * static_cast<std::size_t>(p.rect.z) + x) * 4;
    return {p.pixels[i], p.pixels[i + 1], p.pixels[i + 2], p.pixels[i + 3]};
}

// The picture rasterised for a sprite, found by where it goes in the atlas.
const SpriteAtlas::Picture* PictureOf(const SpriteAtlas& atlas, const std::vector<SpriteAtlas::Picture>& pictures,
                                      const SpriteAtlas::Sprite& s) {
    // The comparison is exact, so the sprite and the atlas size must come from the same bake. The
    // result is null when the sprite's picture is not among those taken.
    const glm::vec2 at = s.uvMin * glm::vec2(atlas.PixelSize());
    for (const auto& p : pictures) {
        if (glm::vec2(p.rect.x, p.rect.y) == at) return &p;
    }
    return nullptr;
}

TEST(SpriteAtlas_Bake, EachNameFindsItsOwnPictureAndAliasesFindTheirs) {
    SpriteAtlas atlas;
    atlas.Add("red", Square({1, 0, 0, 1}));
    // The last argument is pixels per unit: 32 units become 64 pixels, against 32 for the red
    // square.
    atlas.Add("half", Square({0, 0, 1, 0.5f}), 2.f);
    atlas.AddAlias("Tag", "half");
    atlas.AddAlias("Dangling", "missing");
    EXPECT_TRUE(atlas.Contains("Tag"));
    EXPECT_FALSE(atlas.Contains("Dangling"));
    EXPECT_EQ(atlas.Find("missing"), nullptr);

    const SpriteAtlas::Sprite red = *atlas.Find("red");
    const SpriteAtlas::Sprite half = *atlas.Find("Tag");
    const auto pictures = atlas.TakeNewPictures();
    ASSERT_EQ(pictures.size(), 2u);
    ASSERT_TRUE(PictureOf(atlas, pictures, red) && PictureOf(atlas, pictures, half));
    EXPECT_EQ(Middle(*PictureOf(atlas, pictures, red)), glm::ivec4(255, 0, 0, 255));
    // Blue 1 times alpha 0.5 is 127.5 in bytes, which rounds to 128, the same as alpha itself.
    EXPECT_EQ(Middle(*PictureOf(atlas, pictures, half)), glm::ivec4(0, 0, 128, 128)) << "premultiplied";
    // Apart, and the finer one twice as many pixels wide.
    const bool apart = red.uvMax.x <= half.uvMin.x || half.uvMax.x <= red.uvMin.x || red.uvMax.y <= half.uvMin.y ||
                       half.uvMax.y <= red.uvMin.y;
    EXPECT_TRUE(apart);
    EXPECT_NEAR((half.uvMax.x - half.uvMin.x) / (red.uvMax.x - red.uvMin.x), 2.f, 1e-4f);
    EXPECT_EQ(red.size, glm::vec2(32.f));
}

TEST(SpriteAtlas_Bake, ChangesBakeAgainOnTheNextLookUpAndTakenPicturesKeepTheSprites) {
    SpriteAtlas atlas;
    atlas.Add("a", Square({1, 1, 1, 1}));
    ASSERT_NE(atlas.Find("a"), nullptr);
    // Read after the look-up, since that is what bakes the added picture.
    const std::uint64_t first = atlas.Revision();
    EXPECT_EQ(atlas.TakeNewPictures().size(), 1u);
    EXPECT_TRUE(atlas.TakeNewPictures().empty());
    EXPECT_NE(atlas.Find("a"), nullptr);
    EXPECT_EQ(atlas.Revision(), first) << "nothing changed, nothing baked";

    VectorImage sliced = Square({0, 1, 0, 1});
    sliced.SetBorder(glm::vec4(8.f));
    atlas.Add("b", sliced);
    const SpriteAtlas::Sprite* b = atlas.Find("b");
    ASSERT_NE(b, nullptr);
    EXPECT_GT(atlas.Revision(), first);
    EXPECT_EQ(b->border, glm::vec4(8.f));
    EXPECT_EQ(atlas.TakeNewPictures().size(), 1u) << "a new atlas: only what was looked up since is drawn";
    // Called only for its effect: it queues the picture for the new layout.
    atlas.Find("a");
    EXPECT_EQ(atlas.TakeNewPictures().size(), 1u) << "and the other picture again when it is looked up";
}

TEST(SpriteAtlas_Bake, APictureIsRasterisedWhenFirstLookedUpAndOnlyThen) {
    SpriteAtlas atlas;
    atlas.Add("red", Square({1, 0, 0, 1}));
    atlas.Add("blue", Square({0, 0, 1, 1}));
    atlas.Bake();
    EXPECT_TRUE(atlas.TakeNewPictures().empty()) << "packed, nothing drawn yet";

    const SpriteAtlas::Sprite red = *atlas.Find("red");
    auto pictures = atlas.TakeNewPictures();
    ASSERT_EQ(pictures.size(), 1u);
    const glm::ivec2 size = atlas.PixelSize();
    EXPECT_EQ(glm::vec2(pictures[0].rect.x, pictures[0].rect.y) / glm::vec2(size), red.uvMin);
    // The rectangle covers the picture alone, without any spacing around it.
    EXPECT_EQ(glm::ivec2(pictures[0].rect.z, pictures[0].rect.w), glm::ivec2(32));
    EXPECT_EQ(pictures[0].pixels.size(), 32u * 32u * 4u);
    EXPECT_EQ(Middle(pictures[0]), glm::ivec4(255, 0, 0, 255));
    // A second look-up of red draws nothing; blue is drawn when it is looked up.
    atlas.Find("red");
    EXPECT_TRUE(atlas.TakeNewPictures().empty());
    const SpriteAtlas::Sprite blue = *atlas.Find("blue");
    pictures = atlas.TakeNewPictures();
    ASSERT_EQ(pictures.size(), 1u);
    // Comparing addresses shows that the one picture taken is the one at blue's place.
    ASSERT_EQ(PictureOf(atlas, pictures, blue), &pictures[0]);
    EXPECT_EQ(Middle(pictures[0]), glm::ivec4(0, 0, 255, 255));
}

TEST(SpriteAtlas_Bake, ManyPicturesFitInOneAtlasWithoutOverlap) {
    SpriteAtlas atlas;
    // Sides cycle through 40 to 100 units in steps of 10, which at 1.6 pixels per unit gives 64 to
    // 160 pixels, so the packer has to mix seven sizes.
    for (int i = 0; i < 120; ++i) atlas.Add("s" + std::to_string(i), Square({1, 1, 1, 1}, 40.f + float(i % 7) * 10.f), 1.6f);
    atlas.Bake();
    std::vector<SpriteAtlas::Sprite> all;
    for (int i = 0; i < 120; ++i) all.push_back(*atlas.Find("s" + std::to_string(i)));
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_GT(all[i].uvMax.x, all[i].uvMin.x);
        EXPECT_LE(all[i].uvMax.y, 1.f);
        // Starting at i + 1 tests each pair once. Two boxes are apart if one ends where the other
        // starts, or before, on either axis.
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const bool apart = all[i].uvMax.x <= all[j].uvMin.x || all[j].uvMax.x <= all[i].uvMin.x ||
                               all[i].uvMax.y <= all[j].uvMin.y || all[j].uvMax.y <= all[i].uvMin.y;
            ASSERT_TRUE(apart) << i << " and " << j;
        }
    }
}

}  // namespace
}  // namespace platform
