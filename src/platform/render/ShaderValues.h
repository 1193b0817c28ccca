// A set of named shader inputs (floats, vectors and texture names) keyed by shader property id or by name:
// the base of Material (its values) and MaterialPropertyBlock (one renderer's overrides).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace platform {

// Colours are vectors (r, g, b, a) stored with the vectors, with no colour-space conversion here; a missing
// colour reads as white, a missing vector as zero.
class ShaderValues {
public:
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value);
    void SetVector(int id, const glm::vec4& value);
    void SetVector(std::string_view name, const glm::vec4& value);
    void SetColor(int id, const glm::vec4& color) { SetVector(id, color); }
    void SetColor(std::string_view name, const glm::vec4& color) { SetVector(name, color); }
    void SetTexture(int id, std::string textureName);
    void SetTexture(std::string_view name, std::string textureName);

    // The stored value, or fallback when there is none.
    float GetFloat(int id, float fallback = 0.f) const;
    float GetFloat(std::string_view name, float fallback = 0.f) const;
    glm::vec4 GetVector(int id, const glm::vec4& fallback = glm::vec4(0.f)) const;
    glm::vec4 GetVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.f)) const;
    glm::vec4 GetColor(int id, const glm::vec4& fallback = glm::vec4(1.f)) const {
        return GetVector(id, fallback);
    }
    glm::vec4 GetColor(std::string_view name, const glm::vec4& fallback = glm::vec4(1.f)) const;
    std::string GetTexture(int id, std::string_view fallback = {}) const;
    std::string GetTexture(std::string_view name, std::string_view fallback = {}) const;

    bool HasFloat(int id) const { return Find(floats_, id) != nullptr; }
    bool HasVector(int id) const { return Find(vectors_, id) != nullptr; }
    bool HasTexture(int id) const { return Find(textures_, id) != nullptr; }

    bool IsEmpty() const { return floats_.empty() && vectors_.empty() && textures_.empty(); }
    void Clear();

    bool operator==(const ShaderValues& o) const;

private:
    template <class T>
    struct Slot {
        int id;
        T value;
        bool operator==(const Slot& o) const { return id == o.id && value == o.value; }
    };
    template <class T>
    static const T* Find(const std::vector<Slot<T>>& list, int id) {
        for (const auto& s : list) {
            if (s.id == id) return &s.value;
        }
        return nullptr;
    }
    template <class T>
    static void Put(std::vector<Slot<T>>& list, int id, T value);

    // Few properties per material: linear lists beat maps here.
    std::vector<Slot<float>> floats_;
    std::vector<Slot<glm::vec4>> vectors_;
    std::vector<Slot<std::string>> textures_;
};

}  // namespace platform
