// Pixel tests of the game's own models on a virtual display: a land's slab shows its kind's colour and
// takes its production sweep's tint, and the hive reads golden from above.
#include "../RenderTestScene.h"

#include "content/art/ArtMaterials.h"
#include "content/art/LandDressing.h"
#include "content/art/LandModels.h"

#include "platform/render/MaterialPropertyBlock.h"

namespace platform::test {
namespace {

using Agrimo::ArtMaterials;
using Agrimo::LandModels;
using Agrimo::LandDressing;

class LandLookTest : public RenderScene {
protected:
    // A honey land's slab blown up to fill most of the view, its sweep running over the whole view.
    MeshRenderer& HoneySlab(float fill) {
        MeshRenderer& slab =
            AddMesh("slab", LandModels::Slab(LandDressing::ShippedLook("Honey"), {1.1f, 1.1f}),
                    ArtMaterials::Ground(LandDressing::ShippedLook("Honey")));
        slab.GetTransform().SetLocalScale(glm::vec3(4.f, 1.f, 4.f));
        MaterialPropertyBlock block;
        block.SetFloat("_Fill", fill);
        block.SetVector("_Fill_Clamp", {-5.f, 5.f, 0.f, 0.f});
        slab.SetPropertyBlock(block);
        return slab;
    }
};

TEST_F(LandLookTest, SlabIsGrassGreenAndTheFullSweepTintsItWarm) {
    if (IsSkipped()) return;
    MeshRenderer& slab = HoneySlab(0.f);
    Draw();
    const Rgba empty = At(0.5f, 0.5f);
    EXPECT_GT(empty.g, empty.r) << empty.r << "," << empty.g << "," << empty.b;
    EXPECT_GT(empty.g, empty.b + 40);

    MaterialPropertyBlock block;
    slab.GetPropertyBlock(block);
    block.SetFloat("_Fill", 1.f);
    slab.SetPropertyBlock(block);
    Draw();
    const Rgba full = At(0.5f, 0.5f);
    EXPECT_GT(full.r, empty.r + 40) << full.r << "," << full.g << "," << full.b;
    EXPECT_LT(full.b, empty.b + 10);
}

TEST_F(LandLookTest, HiveSeenFromAboveIsGolden) {
    if (IsSkipped()) return;
    MeshRenderer& hive = AddMesh("hive", LandModels::Hive(), ArtMaterials::Lit());
    hive.GetTransform().SetLocalScale(glm::vec3(6.f));
    Draw();
    const Rgba top = At(0.5f, 0.5f);
    EXPECT_GT(top.r, top.g) << top.r << "," << top.g << "," << top.b;
    EXPECT_GT(top.g, top.b + 60);
}

}  // namespace
}  // namespace platform::test
