// The mesh shader programs by name: the engine's own lit and unlit ones, and whatever the game registers at
// start. A material names its program (Material::shaderName); a name never registered draws lit. Renderers
// look programs up by index, which stays the same when a program of the same name is registered again.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/ShaderProgram.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class ShaderLibrary : public Service {
public:
    static constexpr const char* Lit = "Lit";
    static constexpr const char* Unlit = "Unlit";

    // A registered program with what a renderer needs at hand.
    struct Entry {
        ShaderProgram program;
        std::vector<int> propertyIds;  // ShaderProperty ids of program.parameters, in their order
        std::uint32_t revision = 0;    // counts the registrations under this name
    };

    explicit ShaderLibrary(Engine& engine);

    // Adds the program, or replaces the one of its name, and returns its index. A program without a name, or
    // with a parameter outside the instance's parameter vectors or overlapping another, is refused: logged as
    // an error, -1.
    int Register(ShaderProgram program);

    // The index of the program of that name; the lit program's for a name never registered.
    int IndexOf(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) >= 0; }
    const Entry& At(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
    int Count() const { return static_cast<int>(entries_.size()); }

private:
    int Find(std::string_view name) const;

    std::vector<Entry> entries_;
    int lit_ = 0;
};

}  // namespace platform
