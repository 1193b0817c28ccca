/*
 * The object counts as one reference to its token, cleared before being released.
 */
#include "platform/core/Object.h"

namespace platform {

void detail::FreeToken(LifeToken* t) { delete t; }

Object::Object() : token_(new detail::LifeToken{this, 1}) {}

Object::~Object() {
    token_->target = nullptr;
    detail::Release(token_);
}

}  // namespace platform
