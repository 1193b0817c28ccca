/*
 * Checks that a palette returns the look set for a name and otherwise derives an opaque colour
 * from the name itself.
 */
#include "platform/render/gl/SpritePalette.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(SpritePalette_Resolve, TableEntriesWinAndUnknownNamesGetStableDistinctColours) {
    SpritePalette palette;
    palette.Set("coin", SpritePalette::Look{{1.f, 0.8f, 0.f, 1.f}, 0.5f, 0.f});
    EXPECT_EQ(palette.Resolve("coin").color, glm::vec4(1.f, 0.8f, 0.f, 1.f));
    EXPECT_FLOAT_EQ(palette.Resolve("coin").cornerRadius, 0.5f);

    const SpritePalette::Look a = palette.Resolve("icon_wheat"), b = palette.Resolve("icon_corn");
    // The second palette is new and empty, so the colour cannot depend on earlier calls or
    // entries.
    EXPECT_EQ(a.color, SpritePalette().Resolve("icon_wheat").color) << "the same name, the same colour";
    EXPECT_NE(a.color, b.color);
    for (const auto& look : {a, b}) {
        EXPECT_FLOAT_EQ(look.color.a, 1.f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(look.color[i], 0.f);
            EXPECT_LE(look.color[i], 1.f);
        }
    }
    // Resolving an unknown name does not add it to the table.
    EXPECT_FALSE(palette.Contains("icon_wheat"));
}

}  // namespace
}  // namespace platform
