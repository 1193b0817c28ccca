// The UI over the 3D picture: every graphic of the UI system's draw list, back to front, in screen pixels.
// Images draw their sprite from the engine's sprite atlas (tinted; sliced kinds keep their borders, filled
// kinds are cropped or cut to a sector) or, for names the atlas lacks, a rounded rectangle from the sprite
// palette; labels are laid out from their rich-text runs with inline sprites and styles. Consecutive graphics
// under the same mask share one draw call.
#pragma once

#include "platform/render/gl/GlBuffer.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/RenderStats.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform {

class Engine;
class FontAtlas;
class Image;
class SpriteAtlas;
class SpritePalette;
class TextLabel;
class TextStyleTable;

class UiPass {
public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Whether the topmost opaque picture over the whole screen (a loading cover) hides every pixel of it, so
    // nothing drawn before the UI can show. items: the UI system's draw list of this frame.
    static bool HidesScreen(Engine& engine, const std::vector<UiSystem::DrawItem>& items,
                            const glm::ivec4& screenViewport);
    // screenViewport: where the engine's screen lies in the framebuffer (x, y, width, height), for masks.
    void Draw(Engine& engine, const std::vector<UiSystem::DrawItem>& items, const glm::ivec4& screenViewport,
              FontAtlas& font, const SpritePalette& sprites, const TextStyleTable& styles, RenderStats& stats);

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec4 shape;
        glm::vec4 fill;
    };
    struct Sprites {
        SpriteAtlas* atlas = nullptr;
        const SpritePalette& palette;
        // What an opaque cover above the graphic being laid out hides: inline sprites wholly inside are left
        // out (and so not rasterised).
        std::optional<UiRect> hidden;
    };
    void AddShape(const UiRect& full, const UiRect& drawn, const glm::vec4& color, float radius, float fillAngle,
                  bool reversed);
    // A part of a sprite: `from`..`to` are shares of the sprite (y up) shown over `rect`.
    void AddSpriteQuad(const UiRect& rect, glm::vec2 from, glm::vec2 to, const glm::vec4& uv, const glm::vec4& color,
                       glm::vec2 center, float fillAngle, bool reversed);
    // border: in design units of the sprite (of design size `size`), shown at `scale` screen pixels each.
    void AddSliced(const UiRect& rect, const glm::vec4& border, float scale, glm::vec2 size, const glm::vec4& uv,
                   const glm::vec4& color);
    void AddImage(const Image& image, const UiRect& screen, float alpha, float scale, Sprites& sprites);
    void AddLabel(const TextLabel& label, const UiRect& screen, float alpha, float scale, FontAtlas& font,
                  Sprites& sprites, const TextStyleTable& styles);
    // Uploads the atlas when it was baked anew, else the pictures rasterised since the last upload.
    void UploadSprites(SpriteAtlas& atlas);
    // Makes a texture's every pixel transparent black on the GPU.
    static void ClearTexture(unsigned texture);

    GlProgram program_;
    unsigned vao_ = 0;
    unsigned spriteTexture_ = 0;
    std::uint64_t spriteRevision_ = 0;
    GlBuffer buffer_;
    std::vector<Vertex> vertices_;
};

}  // namespace platform
