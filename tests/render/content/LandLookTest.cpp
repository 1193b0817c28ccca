// Pixel tests of the game's own looks on a virtual display: the ground program's production sweep, a land's
// slab that shows its kind's colour and takes its sweep's tint, and the hive that reads golden from above.
#include "../RenderTestScene.h"

#include "content/GameShaders.h"
#include "content/art/ArtMaterials.h"
#include "content/art/LandDressing.h"
#include "content/art/LandModels.h"

#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/ShaderLibrary.h"

namespace platform::test {
namespace {

using Agrimo::ArtMaterials;
using Agrimo::GameShaders;
using Agrimo::LandModels;
using Agrimo::LandDressing;

bool IsFillColour(const Rgba& p) { return p.r > 150 && p.g > 110 && p.b < 90; }   // the yellow of the sweep
bool IsBaseColour(const Rgba& p) { return p.r < 90 && p.g > 70 && p.b < 90; }    // the green ground

class LandLookTest : public RenderScene {
protected:
    void SetUp() override {
        RenderScene::SetUp();
        GameShaders::Register(engine.GetService<ShaderLibrary>());
    }

    static MaterialRef GreenGround() {
        auto material = std::make_shared<Material>("ground", GameShaders::Ground);
        material->SetColor("_BaseColor", {0.15f, 0.55f, 0.15f, 1.f});
        material->SetColor(GameShaders::FillColorProperty, {1.f, 0.8f, 0.1f, 1.f});
        return material;
    }

    // A ground of 20 x 20 units whose group range runs over z -5..5, the camera's view from bottom to top.
    MeshRenderer& Ground(float fill) {
        MeshRenderer& ground = AddMesh("ground", Quad(20.f), GreenGround());
        MaterialPropertyBlock block;
        block.SetFloat("_Fill", fill);
        block.SetVector("_Fill_Clamp", {-5.f, 5.f, 0.f, 0.f});
        ground.SetPropertyBlock(block);
        return ground;
    }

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

TEST_F(LandLookTest, GroundSweep_ColoursEachSideOfTheFillLine) {
    if (IsSkipped()) return;
    struct Case {
        float fill;
        bool lowFilled;   // a quarter up the screen: world z = -2.5, sweep position 0.25
        bool highFilled;  // three quarters up: z = 2.5, sweep position 0.75
    };
    const Case cases[] = {{0.f, false, false}, {0.5f, true, false}, {1.f, true, true}, {0.2f, false, false},
                          {0.8f, true, true}};
    MeshRenderer& ground = Ground(0.f);
    for (const Case& c : cases) {
        MaterialPropertyBlock block;
        ground.GetPropertyBlock(block);
        block.SetFloat("_Fill", c.fill);
        ground.SetPropertyBlock(block);
        Draw();
        const Rgba low = At(0.5f, 0.25f), high = At(0.5f, 0.75f);
        EXPECT_EQ(IsFillColour(low), c.lowFilled) << "fill " << c.fill << " low " << low.r << "," << low.g << "," << low.b;
        EXPECT_EQ(IsBaseColour(low), !c.lowFilled) << "fill " << c.fill;
        EXPECT_EQ(IsFillColour(high), c.highFilled) << "fill " << c.fill << " high " << high.r << "," << high.g << "," << high.b;
        EXPECT_EQ(IsBaseColour(high), !c.highFilled) << "fill " << c.fill;
    }
}

TEST_F(LandLookTest, GroundSweep_PiecesOfOneGroupShareOneLine) {
    if (IsSkipped()) return;
    // Two pieces side by side along z, each with the group's range: the line at fill 0.5 is the group's
    // middle (z = 0), which is the far edge of the near piece and the near edge of the far one.
    const MaterialRef material = GreenGround();
    MaterialPropertyBlock block;
    block.SetFloat("_Fill", 0.5f);
    block.SetVector("_Fill_Clamp", {-5.f, 5.f, 0.f, 0.f});
    for (float z : {-2.5f, 2.5f}) AddMesh("piece", Quad(5.f), material, {0.f, 0.f, z}).SetPropertyBlock(block);
    Draw();
    EXPECT_TRUE(IsFillColour(At(0.5f, 0.3f)));
    EXPECT_TRUE(IsBaseColour(At(0.5f, 0.7f)));
    EXPECT_EQ(backend.Renderer().LastFrame().meshInstances, 2);
}

TEST_F(LandLookTest, GroundSweep_APieceWithoutAGroupRangeSweepsItsOwnExtent) {
    if (IsSkipped()) return;
    // A piece over z 0..4 at fill 0.5: the line at its own middle (z = 2), not at the view's.
    MeshRenderer& piece = AddMesh("piece", Quad(4.f), GreenGround(), {0.f, 0.f, 2.f});
    MaterialPropertyBlock block;
    block.SetFloat("_Fill", 0.5f);
    piece.SetPropertyBlock(block);
    Draw();
    // The camera sees z -5..5 from bottom to top: z 1 and z 3.
    EXPECT_TRUE(IsFillColour(At(0.5f, 0.6f)));
    EXPECT_TRUE(IsBaseColour(At(0.5f, 0.8f)));
}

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
