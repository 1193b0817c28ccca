// The meshes of the flying items: one per resource icon (a jar of honey, a sheaf, an egg, a bottle of
// milk...), golden twins for the rare ones, a coin for money and a star for experience. Built once each.
#pragma once

#include <memory>
#include <string_view>

namespace platform {
class Mesh;
}

namespace Agrimo {

class ItemModels {
public:
    // Items are about this wide, so they read against the lands they jump off.
    static constexpr float Size = 0.65f;

    // The item of an icon name; an icon without a model of its own gets a gem.
    static std::shared_ptr<platform::Mesh> For(std::string_view icon);
    // Whether `icon` has a model of its own.
    static bool Knows(std::string_view icon);
};

}  // namespace Agrimo
