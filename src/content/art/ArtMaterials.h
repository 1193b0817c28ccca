// The few shared materials the world is drawn with: colours come from the models' vertex colours, so one
// lit material serves every prop and animal and the renderer batches them per mesh. Each land kind has a
// ground material of its own, whose fill colour is the tint its production sweep paints across the land.
#pragma once

#include "content/art/LandArt.h"

#include "platform/render/Material.h"

namespace Agrimo {

class ArtMaterials {
public:
    // Sunlit tops get about a third more light than a colour; the lit materials' base colour takes that back,
    // so a top face shows the palette's colour and sides fall off into shade. Colours written into a lit
    // renderer's block are scaled by it too.
    static constexpr float Exposure = 0.78f;

    static platform::MaterialRef Lit();
    // The ground of a kind's slabs, one per look name: its fill colour tints the production sweep.
    static platform::MaterialRef Ground(const SlabLook& look);
    // The farm's own lawn and the expansions' ground (no sweep).
    static platform::MaterialRef Lawn();
    static platform::MaterialRef Water();
    // Flat colour from the property block, for markers and grid lines.
    static platform::MaterialRef Unlit();
};

}  // namespace Agrimo
