/*
 * Stores floats, vectors and texture names in three separate lists of id and value pairs. The
 * overloads taking a name turn it into an id through ShaderProperty and hand over to the ones
 * taking an id; writes end in Put and reads go through Find. Because the lists are separate, one
 * id can hold a float and a vector at once.
 */
#include "platform/render/ShaderValues.h"

#include "platform/render/ShaderProperty.h"

#include <algorithm>

namespace platform {

// Overwrites the slot of that id or appends one, so an id occurs at most once per list; operator==
// depends on this.
template <class T>
void ShaderValues::Put(std::vector<Slot<T>>& list, int id, T value) {
    for (auto& s : list) {
        if (s.id == id) {
            s.value = std::move(value);
            return;
        }
    }
    list.push_back(Slot<T>{id, std::move(value)});
}

void ShaderValues::SetFloat(int id, float value) {
    Put(floats_, id, value);
}
void ShaderValues::SetFloat(std::string_view name, float value) {
    SetFloat(ShaderProperty::Id(name), value);
}
void ShaderValues::SetVector(int id, const glm::vec4& value) {
    Put(vectors_, id, value);
}
void ShaderValues::SetVector(std::string_view name, const glm::vec4& value) {
    SetVector(ShaderProperty::Id(name), value);
}
void ShaderValues::SetTexture(int id, std::string textureName) {
    Put(textures_, id, std::move(textureName));
}
void ShaderValues::SetTexture(std::string_view name, std::string textureName) {
    SetTexture(ShaderProperty::Id(name), std::move(textureName));
}

float ShaderValues::GetFloat(int id, float fallback) const {
    const float* v = Find(floats_, id);
    return v ? *v : fallback;
}
// Reading by name also assigns the name an id if it had none.
float ShaderValues::GetFloat(std::string_view name, float fallback) const {
    return GetFloat(ShaderProperty::Id(name), fallback);
}
glm::vec4 ShaderValues::GetVector(int id, const glm::vec4& fallback) const {
    const glm::vec4* v = Find(vectors_, id);
    return v ? *v : fallback;
}
glm::vec4 ShaderValues::GetVector(std::string_view name, const glm::vec4& fallback) const {
    return GetVector(ShaderProperty::Id(name), fallback);
}
// Reads the vector list: a colour and a vector set under one name are the same value, and only the
// default fallback differs.
glm::vec4 ShaderValues::GetColor(std::string_view name, const glm::vec4& fallback) const {
    return GetVector(ShaderProperty::Id(name), fallback);
}
std::string ShaderValues::GetTexture(int id, std::string_view fallback) const {
    const std::string* v = Find(textures_, id);
    return v ? *v : std::string(fallback);
}
std::string ShaderValues::GetTexture(std::string_view name, std::string_view fallback) const {
    return GetTexture(ShaderProperty::Id(name), fallback);
}

void ShaderValues::Clear() {
    floats_.clear();
    vectors_.clear();
    textures_.clear();
}

bool ShaderValues::operator==(const ShaderValues& o) const {
    // Order of setting does not matter.
    auto same = [](const auto& a, const auto& b) {
        // With equal sizes and unique ids, finding each slot of a in b is enough: ids {1, 2} and
        // {2, 1} can match, and b has no room for an extra one.
        if (a.size() != b.size()) return false;
        for (const auto& s : a) {
            const auto* v = Find(b, s.id);
            if (!v || !(*v == s.value)) return false;
        }
        return true;
    };
    return same(floats_, o.floats_) && same(vectors_, o.vectors_) && same(textures_, o.textures_);
}

}  // namespace platform
