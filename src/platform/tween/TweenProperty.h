// A value that a tween reads once, when it starts, and writes every frame: a getter and a setter, for
// things that are not transforms (a UI rectangle's anchored position, an image's colour, a fill amount).
#pragma once

#include "platform/core/Handle.h"

#include <functional>
#include <utility>

namespace platform {

template <class T>
struct Property {
    std::function<T()> get;
    std::function<void(const T&)> set;
};

// Binds a component's getter and setter through a Handle, so a tween never reaches a destroyed component:
//   BindProperty<glm::vec4>(image, &Image::Color, &Image::SetColor)
template <class T, class C, class Getter, class Setter>
Property<T> BindProperty(C& owner, Getter getter, Setter setter) {
    Handle<C> h(owner);
    return Property<T>{[h, getter]() -> T {
                           C* c = h.Get();
                           return c ? static_cast<T>(std::invoke(getter, *c)) : T{};
                       },
                       [h, setter](const T& value) {
                           if (C* c = h.Get()) std::invoke(setter, *c, value);
                       }};
}

}  // namespace platform
