// How the renderer draws the named styles of rich text: a colour that replaces the label's, a size factor
// and a faux-bold outline. A style it does not know leaves the text as it is. One per engine, filled by
// whoever defines the styles.
#pragma once

#include "platform/core/Engine.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec4.hpp>

namespace platform {

class TextStyleTable : public Service {
public:
    TextStyleTable() = default;
    explicit TextStyleTable(Engine& /*engine*/) {}

    struct Style {
        std::optional<glm::vec4> color;
        float sizeScale = 1.f;
        bool bold = false;
    };
    // What a run under nested styles gets: each known style applies over the ones outside it.
    struct Resolved {
        glm::vec4 color{1.f};
        float sizeScale = 1.f;
        bool bold = false;
    };

    void Set(std::string name, const Style& style) { styles_[std::move(name)] = style; }
    Resolved Resolve(const std::vector<std::string>& styles, const glm::vec4& baseColor) const {
        Resolved r{baseColor, 1.f, false};
        for (const std::string& name : styles) {
            auto it = styles_.find(name);
            if (it == styles_.end()) continue;
            if (it->second.color) r.color = glm::vec4(glm::vec3(*it->second.color), it->second.color->a * baseColor.a);
            r.sizeScale *= it->second.sizeScale;
            r.bold = r.bold || it->second.bold;
        }
        return r;
    }

private:
    std::unordered_map<std::string, Style> styles_;
};

}  // namespace platform
