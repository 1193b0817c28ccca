// The UI over the 3D picture: every graphic of the UI system's draw list, back to front, in screen pixels.
// Images are rounded rectangles from the sprite palette (filled and sliced kinds included), labels are laid
// out from their rich-text runs with inline sprites and styles. Consecutive graphics under the same mask
// share one draw call.
#pragma once

#include "platform/render/gl/GlBuffer.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/RenderStats.h"
#include "platform/ui/UiRect.h"

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform {

class Engine;
class FontAtlas;
class Image;
class SpritePalette;
class TextLabel;
class TextStyleTable;

class UiPass {
public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // screenViewport: where the engine's screen lies in the framebuffer (x, y, width, height), for masks.
    void Draw(Engine& engine, const glm::ivec4& screenViewport, FontAtlas& font, const SpritePalette& sprites,
              const TextStyleTable& styles, RenderStats& stats);

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 shape;
        glm::vec4 fill;
    };
    void AddShape(const UiRect& full, const UiRect& drawn, const glm::vec4& color, float radius, float fillAngle,
                  bool reversed);
    void AddImage(const Image& image, const UiRect& screen, float alpha, float scale, const SpritePalette& sprites);
    void AddLabel(const TextLabel& label, const UiRect& screen, float alpha, float scale, FontAtlas& font,
                  const SpritePalette& sprites, const TextStyleTable& styles);

    GlProgram program_;
    unsigned vao_ = 0;
    GlBuffer buffer_;
    std::vector<Vertex> vertices_;
};

}  // namespace platform
