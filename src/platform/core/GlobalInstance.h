// Global instance accessor for the few components that exist once per scene. The component announces itself
// with SetInstance(this) at creation; the accessor gives nullptr once it is destroyed.
//   class Director : public Component, public GlobalInstance<Director> { ... };
//   if (auto* d = Director::Instance()) ...
#pragma once

#include "platform/core/Handle.h"

namespace platform {

template <class T>
class GlobalInstance {
public:
    static T* Instance() { return instance_.Get(); }

protected:
    // The newest instance wins, so a scene built again in a test replaces the one before.
    static void SetInstance(T* self) { instance_ = Handle<T>(self); }
    static void ClearInstance(T* self) {
        if (instance_.Get() == self) instance_.Reset();
    }

private:
    static inline Handle<T> instance_;
};

}  // namespace platform
