// One resource line of a request card: the resource's icon and the count in stock against the count
// needed, in the achieved colour with a green check once the stock covers it.
#pragma once

#include <string>

#include "core/ResourceData.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

#include <glm/vec4.hpp>

namespace platform {
class Image;
class TextLabel;
}  // namespace platform

namespace Agrimo {

class UIRequestItem : public platform::Component {
public:
    struct Authored {
        platform::Handle<platform::Image> icon;
        platform::Handle<platform::SceneObject> greenCheck;
        platform::Handle<platform::TextLabel> countText;
        glm::vec4 achievedColor{0.3f, 0.8f, 0.3f, 1.f};
        glm::vec4 unAchievedColor{1.f, 1.f, 1.f, 1.f};
    };

    UIRequestItem() = default;
    explicit UIRequestItem(Authored authored) : a_(std::move(authored)) {}

    const ResourceDataRef& Resource() const { return _resource; }
    // The same record again changes nothing; an empty one is stored and leaves the icon as it is.
    void SetResource(ResourceDataRef resource);
    // The count the request needs.
    double Target() const { return target_; }
    void SetTarget(double value) { target_ = value; }
    double CurrentCount() const { return _currentCount; }
    // Shows "stock/needed" and whether the stock covers the need.
    void SetCurrentCount(double value);
    bool TargetAchieved() const { return _targetAchieved; }
    void SetTargetAchieved(bool value);

    const Authored& Parts() const { return a_; }

private:
    // A count as the card prints it: plain digits below 1,000, then 1.2k, 15M and so on.
    static std::string Count(double value);
    Authored a_;
    ResourceDataRef _resource;
    double target_ = 0.0;
    double _currentCount = 0.0;
    bool _targetAchieved = false;
};

}  // namespace Agrimo
