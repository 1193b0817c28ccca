/*
 * Writes the authored angles again in each late update.
 */
#include "animation/KeepRotation.h"

#include "platform/core/Transform.h"

namespace Agrimo {

void KeepRotation::OnLateUpdate() { GetTransform().SetEulerAngles(startRotation); }

}  // namespace Agrimo
