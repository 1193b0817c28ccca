/*
 * Adds the batch root at start unless the object already carries one, so none is doubled.
 */
#include "animation/CombineMesh.h"

#include "platform/core/SceneObject.h"
#include "platform/render/StaticBatchRoot.h"

namespace Agrimo {

void CombineMesh::OnStart() {
    if (!GetSceneObject().GetComponent<platform::StaticBatchRoot>()) {
        GetSceneObject().AddComponent<platform::StaticBatchRoot>();
    }
}

}  // namespace Agrimo
