/*
 * Makes each shared material the first time it is asked for and hands out the same one from then
 * on, so a change to one shows on everything drawn with it. The lit kinds go through one helper
 * that sets the exposure-scaled base colour, which water then overwrites.
 */
#include "content/art/ArtMaterials.h"

#include "content/GameShaders.h"
#include "content/art/Palette.h"

#include "platform/render/ShaderLibrary.h"

#include <glm/vec3.hpp>

#include <map>
#include <string>

namespace Agrimo {

namespace {

constexpr float kExposure = ArtMaterials::Exposure;

platform::MaterialRef Make(const std::string& name, const char* shader) {
    auto m = std::make_shared<platform::Material>(name, shader);
    m->SetColor("_BaseColor", {kExposure, kExposure, kExposure, 1.f});
    return m;
}

}  // namespace

platform::MaterialRef ArtMaterials::Lit() {
    static const auto m = Make("Lit", platform::ShaderLibrary::Lit);
    return m;
}

platform::MaterialRef ArtMaterials::Ground(const SlabLook& look) {
    // Keyed by look name alone: the first look of a name fixes the fill colour, and a later one
    // with the same name gets that material whatever its fillTint. The tint's own alpha is dropped
    // for 1.
    static std::map<std::string, platform::MaterialRef, std::less<>> materials;
    auto it = materials.find(look.name);
    if (it != materials.end()) return it->second;
    auto m = Make(look.name + "Ground", GameShaders::Ground);
    m->SetColor(GameShaders::FillColorProperty, glm::vec4(glm::vec3(look.fillTint) * kExposure, 1.f));
    return materials.emplace(look.name, std::move(m)).first->second;
}

platform::MaterialRef ArtMaterials::Lawn() {
    static const auto m = Make("Lawn", platform::ShaderLibrary::Lit);
    return m;
}

platform::MaterialRef ArtMaterials::Water() {
    static const auto m = [] {
        auto w = Make("Water", GameShaders::Water);
        w->SetColor("_BaseColor", Palette::Water);
        return w;
    }();
    return m;
}

platform::MaterialRef ArtMaterials::Unlit() {
    // Unlit: the markers' own colours, unscaled.
    static const auto m = std::make_shared<platform::Material>("Marker", platform::ShaderLibrary::Unlit);
    return m;
}

}  // namespace Agrimo
