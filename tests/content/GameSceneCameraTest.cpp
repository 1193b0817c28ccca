#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "economy/Truck.h"
#include "input/CameraController.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

using namespace Agrimo;

// After the start has shown the gameplay view, the camera still turns to a target it is asked to show (the
// truck at the end of a farm), and back to the gameplay view after.
TEST(GameScene_Camera, TurnsToATargetAfterTheStartAndBack) {
    auto content = ContentLoader::Load(AGRIMO_DATA_DIR_DEFAULT);
    ASSERT_TRUE(content) << content.error;
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    auto& root = GameScene::Build(engine, *content.content);
    engine.StepSeconds(3.0, 1.0 / 60);
    const platform::Camera* camera = nullptr;
    for (auto* c : root.GetComponentsInChildren<platform::Camera>()) {
        if (c->isMain) camera = c;
    }
    auto* truck = root.GetComponentInChildren<Truck>(true);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(truck, nullptr);
    const glm::vec3 gameplay = camera->GetTransform().Position();
    const float truckX = truck->CameraTarget().GetTransform().Position().x;
    ASSERT_GT(std::abs(gameplay.x - truckX), 1.f) << "the truck stands apart from the farm's centre";

    CameraController::Instance()->ShowTargetCamera(truck->CameraTarget());
    engine.StepSeconds(3.0, 1.0 / 60);
    EXPECT_NEAR(camera->GetTransform().Position().x, truckX, 0.1f);

    CameraController::Instance()->ShowInGameCamera();
    engine.StepSeconds(3.0, 1.0 / 60);
    EXPECT_NEAR(camera->GetTransform().Position().x, gameplay.x, 0.1f);
}
