// Every sprite name of the HUD has a picture of its own, and installing the art makes every name, rich-text
// tag and text style of the sprite table known to the renderer's atlas and styles.
#include "content/ContentLoader.h"
#include "content/ShippedContent.h"
#include "content/SpriteArt.h"
#include "content/SpriteTable.h"

#include "platform/core/Engine.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextStyleTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace Agrimo {
namespace {

const GameContent& Content() { return Agrimo::test::ShippedContent(); }

TEST(SpriteArt, EverySpriteOfTheTableHasAPictureOfItsOwn) {
    const SpriteTable table = SpriteTable::Build(Content());
    for (const auto& [name, color] : table.Sprites()) {
        const auto art = SpriteArt::Draw(name);
        ASSERT_TRUE(art.has_value()) << name;
        EXPECT_GE(art->Shapes().size(), 1u) << name;
    }
    EXPECT_FALSE(SpriteArt::Draw("no_such_sprite").has_value());
}

// The atlas rasterises the game's pictures measuring edge distances per block; they must come out exactly
// as when every pixel is measured.
TEST(SpriteArt, EveryPictureRasterisesTheSameWithBlockSampling) {
    const SpriteTable table = SpriteTable::Build(Content());
    for (const auto& [name, color] : table.Sprites()) {
        const auto art = SpriteArt::Draw(name);
        ASSERT_TRUE(art.has_value()) << name;
        const int w = static_cast<int>(std::ceil(art->Size().x * 1.5f)), h = static_cast<int>(std::ceil(art->Size().y * 1.5f));
        EXPECT_EQ(art->Rasterise(w, h), art->Rasterise(w, h, platform::VectorImage::Sampling::EveryPixel)) << name;
    }
}

TEST(SpriteArt, InstallMakesNamesTagsAndStylesKnown) {
    const SpriteTable table = SpriteTable::Build(Content());
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    SpriteArt::Install(engine, table);
    auto& atlas = engine.GetService<platform::SpriteAtlas>();
    EXPECT_EQ(atlas.Count(), table.Sprites().size());
    EXPECT_EQ(atlas.Revision(), 0u) << "installing does not rasterise";
    for (const auto& [tag, sprite] : table.Tags()) EXPECT_TRUE(atlas.Contains(tag)) << tag;
    EXPECT_TRUE(atlas.Contains("Money"));

    const auto next = engine.GetService<platform::TextStyleTable>().Resolve({"NextUpgrade"}, glm::vec4(1.f));
    EXPECT_EQ(glm::vec3(next.color), glm::vec3(table.FindStyle("NextUpgrade")->color));
}

}  // namespace
}  // namespace Agrimo
