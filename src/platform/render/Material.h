// A material: the shader a renderer draws with and the shader values it uses unless the renderer's property
// block overrides them. Shared between renderers through std::shared_ptr; changing it changes them all.
#pragma once

#include "platform/render/ShaderValues.h"

#include <memory>
#include <string>

namespace platform {

class Material final : public ShaderValues {
public:
    Material() = default;
    Material(std::string name, std::string shaderName)
        : name(std::move(name)), shaderName(std::move(shaderName)) {}

    std::string name;
    std::string shaderName;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace platform
