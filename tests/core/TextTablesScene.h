// The game's own text tables on an object of a test's engine, in the language the test asks for, for tests
// of widgets that show texts.
#pragma once

#include "content/ContentLoader.h"
#include "content/GameScene.h"
#include "content/ShippedContent.h"
#include "core/Localization.h"

#include "platform/app/Locale.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <stdexcept>
#include <string>

namespace Agrimo::test {


inline Localization& AddTexts(platform::Engine& engine, const std::string& language = "en") {
    engine.GetService<platform::Locale>().SetRequested(language);
    return engine.CreateObject("Localization").AddComponent<Localization>(GameScene::Texts(ShippedContent()));
}

}  // namespace Agrimo::test
