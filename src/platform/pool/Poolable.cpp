/*
 * The base hooks store the spawn state and note they ran.
 */
#include "platform/pool/Poolable.h"

namespace platform {

void Poolable::OnSpawn() {
    spawned_ = true;
    baseCalled_ = true;
}

void Poolable::OnRelease() {
    spawned_ = false;
    baseCalled_ = true;
}

}  // namespace platform
