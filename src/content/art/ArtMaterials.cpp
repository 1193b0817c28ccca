#include "content/art/ArtMaterials.h"

#include "content/GameShaders.h"
#include "content/art/Palette.h"

#include "platform/render/ShaderLibrary.h"

#include <glm/vec3.hpp>

#include <array>
#include <string>

namespace Agrimo {

namespace {

constexpr float kExposure = ArtMaterials::Exposure;

platform::MaterialRef Make(const std::string& name, const char* shader) {
    auto m = std::make_shared<platform::Material>(name, shader);
    m->SetColor("_BaseColor", {kExposure, kExposure, kExposure, 1.f});
    return m;
}

// The sweep's tint multiplies the ground's own colour: warm and ripe for crops and flowers, fresh for
// pasture, bright for the pond.
glm::vec4 FillTint(Type type) {
    switch (type) {
        case Type::Honey:
            return {1.45f, 1.15f, 0.45f, 1.f};
        case Type::Wheat:
            return {1.45f, 1.2f, 0.5f, 1.f};
        case Type::Chicken:
            return {1.35f, 1.2f, 0.7f, 1.f};
        case Type::Apple:
            return {1.3f, 1.2f, 0.6f, 1.f};
        case Type::Tomato:
            return {1.4f, 1.05f, 0.6f, 1.f};
        case Type::Fish:
            return {1.15f, 1.55f, 1.6f, 1.f};
        case Type::Cow:
            return {1.3f, 1.3f, 0.75f, 1.f};
        default:
            return {1.3f, 1.2f, 0.7f, 1.f};
    }
}

}  // namespace

platform::MaterialRef ArtMaterials::Lit() {
    static const auto m = Make("Lit", platform::ShaderLibrary::Lit);
    return m;
}

platform::MaterialRef ArtMaterials::Ground(Type type) {
    static const auto materials = [] {
        std::array<platform::MaterialRef, 8> all;
        for (int i = 0; i < 8; ++i) {
            const Type t = static_cast<Type>(i);
            all[static_cast<std::size_t>(i)] = Make(std::string(TypeName(t)) + "Ground", GameShaders::Ground);
            const glm::vec4 tint = FillTint(t);
            all[static_cast<std::size_t>(i)]->SetColor(GameShaders::FillColorProperty,
                                                       glm::vec4(glm::vec3(tint) * kExposure, 1.f));
        }
        return all;
    }();
    const auto i = static_cast<std::size_t>(type);
    return i < materials.size() ? materials[i] : materials.back();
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
