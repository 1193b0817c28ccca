/*
 * Switches a tile's marker on or off and tints it through a per-renderer property block.
 */
#include "grid/TileVisual.h"

#include "platform/core/SceneObject.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderProperty.h"

namespace Agrimo {

int TileVisual::Emission() {
    static const int id = platform::ShaderProperty::Id("_BaseColor");
    return id;
}

void TileVisual::Show(bool show, bool validePos) {
    GetSceneObject().SetActive(show);
    if (!show) return;
    auto* renderer = mesh.Get();
    if (!renderer) return;
    platform::MaterialPropertyBlock block;
    // The renderer's current block is read first, because setting a fresh one would drop the other
    // properties it holds.
    renderer->GetPropertyBlock(block);
    block.SetColor(Emission(), validePos ? validColor : notValidColor);
    renderer->SetPropertyBlock(block);
}

}  // namespace Agrimo
