/*
 * Defines the names from Layer::Names at indexes 8 to 14, loads that table, and expects numbers to
 * be those indexes and each mask one shifted by its index.
 */
#include "core/Layer.h"

#include <gtest/gtest.h>

using Agrimo::Layer;

TEST(Layer, NumbersAndMasksComeFromTheNamedLayers) {
    platform::LayerTable table;
    int i = 8;
    for (const char* name : Layer::Names) table.Define(i++, name);
    Layer::Load(table);
    EXPECT_EQ(Layer::GridObject(), 8);
    EXPECT_EQ(Layer::Drag(), 9);
    EXPECT_EQ(Layer::UI(), 10);
    EXPECT_EQ(Layer::UiDiorama(), 11);
    EXPECT_EQ(Layer::GroundMask(), platform::LayerMask{1} << 12);
    EXPECT_EQ(Layer::TileMask(), platform::LayerMask{1} << 13);
    EXPECT_EQ(Layer::SlotMask(), platform::LayerMask{1} << 14);
}
