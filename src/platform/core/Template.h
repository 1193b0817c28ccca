// A described object tree that can be instantiated any number of times: a name and a builder function that
// adds the children and components (with their authored values) to a fresh root. Authored values live in
// the builder, in one place; Engine::Instantiate runs it and then the creation calls of the new components.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class SceneObject;

class Template {
public:
    using Builder = std::function<void(SceneObject& root)>;

    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    const std::string& Name() const { return name_; }
    void Build(SceneObject& root) const {
        if (builder_) builder_(root);
    }

private:
    std::string name_;
    Builder builder_;
};

using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef MakeTemplate(std::string name, Template::Builder builder) {
    return std::make_shared<const Template>(std::move(name), std::move(builder));
}

}  // namespace platform
