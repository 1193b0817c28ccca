#include "platform/core/Object.h"

namespace platform {

Object::Object() : token_(new detail::LifeToken{this, 1}) {}

Object::~Object() {
    token_->target = nullptr;
    detail::Release(token_);
}

}  // namespace platform
