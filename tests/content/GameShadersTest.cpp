// The game's looks reach the renderer: once the scene is built every material of the art names a registered
// program, and the ground program reads the very properties the ground visual writes.
#include "content/GameShaders.h"

#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "content/ShippedContent.h"
#include "content/art/ArtMaterials.h"
#include "content/art/LandArt.h"
#include "dioramas/GroundAnimation.h"

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/ShaderProperty.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace Agrimo {
namespace {

const GameContent& Content() { return Agrimo::test::ShippedContent(); }

TEST(GameShaders, EveryMaterialOfTheBuiltSceneNamesARegisteredProgram) {
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    GameScene::Build(engine, Content());
    engine.Step(0.02);
    const auto& library = engine.GetService<platform::ShaderLibrary>();

    // These four and the ground material below are listed by hand, so they are checked even if no
    // renderer of the scene uses them.
    std::vector<platform::MaterialRef> materials = {ArtMaterials::Lit(), ArtMaterials::Lawn(), ArtMaterials::Water(),
                                                    ArtMaterials::Unlit()};
    materials.push_back(ArtMaterials::Ground(SlabLook{"Wheat"}));
    for (const auto& h : engine.GetService<platform::RenderWorld>().MeshRenderers()) {
        // A handle may be empty and a renderer may have no material; both are passed over here
        // because the loop below dereferences every entry.
        if (h.Get() && h->material) materials.push_back(h->material);
    }
    // Five materials were added by hand, so more than 12 means that at least 8 came from the
    // scene. Without this check a scene with no renderers would pass.
    ASSERT_GT(materials.size(), 12u) << "the scene's renderers are there";
    for (const auto& m : materials) EXPECT_TRUE(library.Has(m->shaderName)) << m->name << " names " << m->shaderName;
    EXPECT_EQ(ArtMaterials::Ground(SlabLook{"Wheat"})->shaderName, GameShaders::Ground);
    EXPECT_EQ(ArtMaterials::Water()->shaderName, GameShaders::Water);
    EXPECT_TRUE(library.At(library.IndexOf(GameShaders::Water)).program.transparent);
}

// Compares by property id: the names the ground program declares are turned into ids and matched
// with the ids the ground animation writes its fill under. A name changed on one side only would
// leave the ground without its fill, and this test catches that.
TEST(GameShaders, GroundReadsWhatTheGroundVisualWrites) {
    const platform::ShaderProgram ground = GameShaders::GroundProgram();
    auto reads = [&](int id) {
        for (const auto& p : ground.parameters) {
            // A property that is declared but not marked per renderer gives false, just like a
            // missing one, because each land has to show its own fill.
            if (platform::ShaderProperty::Id(p.property) == id) return p.perRenderer;
        }
        return false;
    };
    EXPECT_TRUE(reads(GroundAnimation::Fill()));
    EXPECT_TRUE(reads(GroundAnimation::FillClamp()));
}

}  // namespace
}  // namespace Agrimo
