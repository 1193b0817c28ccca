/*
 * Turns the UI draw list into one triangle list per frame and draws it blended and without a depth
 * test, so list order alone decides what lies on top. Draw looks for an opaque cover, lays out the
 * visible graphics through AddImage and AddLabel, which append six vertices per quad to vertices_,
 * and joins neighbours with equal clipping into batches. Looking up a sprite during layout is what
 * gets its picture rasterised, so the sprite texture is brought up to date after layout and before
 * drawing. One shader program serves flat shapes, sprites and glyphs, told apart by the last
 * component of each vertex's shape.
 */
#include "platform/render/gl/UiPass.h"

#include "platform/core/Engine.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/ShaderSources.h"
#include "platform/render/gl/SpritePalette.h"
#include "platform/render/TextStyleTable.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/type_ptr.hpp>

namespace platform {

namespace {
// Goes into shape.x of bold glyphs, where regular ones carry 0.
constexpr float kBoldEdge = 0.07f;
// Kinds stored in shape.w. Glyphs write a plain 1 there in AddLabel, so a new kind must not take
// that number.
constexpr float kFlat = 0.f, kSprite = 2.f;

// The topmost picture that is opaque over the whole screen (a loading cover) and the screen rectangle it
// hides for certain: within half an atlas pixel of its edge the filtering blends in the transparent padding.
// Pictures wholly inside that rectangle below it are neither laid out nor rasterised.
struct Cover {
    // Position in the draw list. Only items with a smaller index are drawn before the cover and
    // can be hidden by it.
    std::size_t index = 0;
    UiRect hidden;
};

// Edges that coincide count as inside, so a rectangle holds itself.
bool Holds(const UiRect& outer, const UiRect& inner) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x && inner.max.y <= outer.max.y;
}

// Searches from the end of the list, where the topmost items are, so the first match is the
// topmost cover. Without an atlas there is none, because the opaque flag comes from an atlas
// sprite.
std::optional<Cover> FindCover(const std::vector<UiSystem::DrawItem>& items, const UiRect& screen, SpriteAtlas* atlas) {
    if (!atlas) return std::nullopt;
    // The test runs before the decrement takes effect in the body: i goes from size - 1 down to 0,
    // and an empty list skips the loop without the unsigned index wrapping into it.
    for (std::size_t i = items.size(); i-- > 0;) {
        const UiSystem::DrawItem& item = items[i];
        const auto* image = dynamic_cast<const Image*>(item.graphic.Get());
        // Anything that could let lower items show through disqualifies: partial alpha, a mask, a
        // fill or slicing. An item without a canvas is skipped by Draw, so it must not hide others
        // either.
        if (!image || !item.canvas.Get() || item.alpha < 1.f || item.clipped || image->type != Image::Type::Simple) continue;
        // Within a pixel of the screen's edges: what it hides is measured from its own rectangle.
        if (!Holds(UiRect{item.screenRect.min - 1.f, item.screenRect.max + 1.f}, screen)) continue;
        // Looked up only after the cheaper tests, since a first lookup costs the rasterising of
        // the picture.
        const SpriteAtlas::Sprite* sprite = atlas->Find(image->sprite);
        if (!sprite || !sprite->opaque) continue;
        // The sprite's size in atlas pixels: a uv width of 0.25 in an atlas 2048 wide is 512
        // texels. A zero here would be divided by below.
        const glm::vec2 texels = (sprite->uvMax - sprite->uvMin) * glm::vec2(atlas->PixelSize());
        if (texels.x <= 0.f || texels.y <= 0.f) continue;
        // Half a texel expressed in screen pixels, plus one pixel of margin. A picture 960 texels
        // wide shown over 1920 pixels gives 0.5 * 1920 / 960 + 1 = 2 pixels on the left and on the
        // right.
        const glm::vec2 inset = 0.5f * item.screenRect.Size() / texels + glm::vec2(1.f);
        return Cover{i, UiRect{item.screenRect.min + inset, item.screenRect.max - inset}};
    }
    return std::nullopt;
}
// Inline sprites of rich text: their box in em from the pen and the baseline, and their advance.
constexpr float kInlineBottom = -0.16f, kInlineSize = 1.f, kInlineAdvance = 1.08f;

// The scale that makes a block of `needed` size fit into `room`: never above 1, never below `least`.
float FitFactor(glm::vec2 needed, glm::vec2 room, float least) {
    // A block of 300x40 in a room of 200x50 gives 200 / 300 = 0.67. With a least of 0.8 the result
    // is 0.8, and the block sticks out of the room.
    float fit = 1.f;
    // The test against zero matters when the room is negative: an empty block would then count as
    // too large and be divided by.
    if (needed.x > room.x && needed.x > 0.f) fit = std::min(fit, room.x / needed.x);
    if (needed.y > room.y && needed.y > 0.f) fit = std::min(fit, room.y / needed.y);
    // A least above 1 is cut to 1, so a minimum larger than the wanted size does not enlarge the
    // block.
    return std::max(fit, std::min(least, 1.f));
}
}  // namespace

// Records the layout of Vertex in the vertex array once. The attribute numbers 0 to 4 have to
// agree with the inputs of the UI vertex shader, and a changed Vertex field needs its pointer
// changed here.
UiPass::UiPass() : buffer_(GL_ARRAY_BUFFER) {
    program_.Build("ui", ShaderSources::kUiVertex, ShaderSources::kUiFragment);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // Nothing is uploaded, but the buffer has to be bound at this point: each
    // glVertexAttribPointer below stores the buffer bound at the time of the call.
    buffer_.Upload(nullptr, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, fill)));
    glBindVertexArray(0);
}

// Needs the GL context that created these objects to be current.
UiPass::~UiPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (spriteTexture_) glDeleteTextures(1, &spriteTexture_);
}

// Works on the texture unit that is active at the time of the call. Draw calls it only after the
// layout, when the lookups of this frame have queued their pictures.
void UiPass::UploadSprites(SpriteAtlas& atlas) {
    const glm::ivec2 size = atlas.PixelSize();
    if (size.x <= 0 || size.y <= 0) return;
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    // Taken before the branch because both ways need them: a fresh texture is filled from this
    // list as well.
    const std::vector<SpriteAtlas::Picture> pictures = atlas.TakeNewPictures();
    if (spriteRevision_ != atlas.Revision()) {
        // A new atlas: a transparent texture of its size, cleared by the GPU instead of uploaded.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // glTexImage2D without data leaves the contents undefined. Uncleared, the gaps between the
        // pictures would bleed stray colours into their edges through filtering and mipmaps.
        ClearTexture(spriteTexture_);
        glBindTexture(GL_TEXTURE_2D, spriteTexture_);
        spriteRevision_ = atlas.Revision();
    } else if (pictures.empty()) {
        // Nothing new to show, so the cost of building the mipmaps again is saved.
        return;
    }
    // Pictures shown for the first time: each into its own rectangle.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // rect holds x, y, width and height in atlas pixels. RGBA rows are a multiple of four bytes at
    // any width, so the alignment of 4 expects no padding between them.
    for (const SpriteAtlas::Picture& p : pictures) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, p.rect.x, p.rect.y, p.rect.z, p.rect.w, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels.data());
    }
    // Icons are baked larger than most screens show them: mipmaps keep them smooth when small.
    glGenerateMipmap(GL_TEXTURE_2D);
}

// Attaches the texture to a temporary framebuffer and clears that. The clear colour and the
// scissor test are put back afterwards.
void UiPass::ClearTexture(unsigned texture) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // glClear obeys the scissor test, so a rectangle left over from earlier drawing would limit
    // the clearing to a part of the texture.
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
}

// full defines the shape and drawn the part of it that is covered, so cropping does not bend the
// corners. For the left half of a 200x40 bar the quad is 100 wide, yet the half size stays (100,
// 20) and local x runs from -100 to 0.
void UiPass::AddShape(const UiRect& full, const UiRect& drawn, const glm::vec4& color, float radius,
                      float fillAngle, bool reversed) {
    if (drawn.Width() <= 0.f || drawn.Height() <= 0.f || color.a <= 0.f) return;
    const glm::vec2 c = full.Center();
    const glm::vec4 shape(full.Size() * 0.5f, radius, kFlat);
    auto v = [&](float x, float y) {
        const glm::vec2 local = glm::vec2(x, y) - c;
        // The uv slot carries the offset from the shape's centre instead of a texture coordinate.
        // The fill slot holds the angle, the direction flag and the same offset for cutting
        // sectors.
        return Vertex{{x, y}, local, color, shape, glm::vec4(fillAngle, reversed ? 1.f : 0.f, local)};
    };
    const Vertex bl = v(drawn.min.x, drawn.min.y), br = v(drawn.max.x, drawn.min.y);
    const Vertex tr = v(drawn.max.x, drawn.max.y), tl = v(drawn.min.x, drawn.max.y);
    // Two triangles sharing the diagonal from bottom left to top right. Draw counts quads by
    // dividing by these six vertices.
    vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
}

// center serves the sector cut alone: it is the middle of the whole image, which differs from the
// middle of rect when rect is only a part.
void UiPass::AddSpriteQuad(const UiRect& rect, glm::vec2 from, glm::vec2 to, const glm::vec4& uv,
                           const glm::vec4& color, glm::vec2 center, float fillAngle, bool reversed) {
    if (rect.Width() <= 0.f || rect.Height() <= 0.f || color.a <= 0.f) return;
    // uv: (u min, v top, u max, v bottom); shares run bottom-up like the screen.
    auto v = [&](float x, float y, float fx, float fy) {
        // v is turned over, since uv.y is the top of the sprite and fy counts from the bottom.
        // With v from 0.2 to 0.6, an fy of 0.25 gives 0.6 - 0.4 * 0.25 = 0.5.
        const glm::vec2 t(uv.x + (uv.z - uv.x) * fx, uv.w + (uv.y - uv.w) * fy);
        return Vertex{{x, y}, t, color, glm::vec4(0.f, 0.f, 0.f, kSprite),
                      glm::vec4(fillAngle, reversed ? 1.f : 0.f, glm::vec2(x, y) - center)};
    };
    const Vertex bl = v(rect.min.x, rect.min.y, from.x, from.y), br = v(rect.max.x, rect.min.y, to.x, from.y);
    const Vertex tr = v(rect.max.x, rect.max.y, to.x, to.y), tl = v(rect.min.x, rect.max.y, from.x, to.y);
    vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
}

// Cuts the picture into a 3x3 grid: corners keep their size, edges stretch along one axis and the
// middle along both. border is read as left, bottom, right, top.
void UiPass::AddSliced(const UiRect& rect, const glm::vec4& border, float scale, glm::vec2 size, const glm::vec4& uv,
                       const glm::vec4& color) {
    // Borders in screen pixels, shrunk together when the rectangle is smaller than both of them.
    glm::vec4 b = border * scale;
    // Two borders of 30 pixels in a width of 40 give 40 / 60, so both become 20 and the middle
    // column vanishes. Borders of zero never pass the comparison, which keeps the division away
    // from zero.
    const float sx = b.x + b.z > rect.Width() ? rect.Width() / (b.x + b.z) : 1.f;
    const float sy = b.y + b.w > rect.Height() ? rect.Height() / (b.y + b.w) : 1.f;
    b *= glm::vec4(sx, sy, sx, sy);
    const float xs[4] = {rect.min.x, rect.min.x + b.x, rect.max.x - b.z, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + b.y, rect.max.y - b.w, rect.max.y};
    // Shares come from the unscaled border, so each cell shows the same part of the picture even
    // when b was shrunk. A border of 16 in a sprite of 64 cuts at 0.25 and 0.75.
    const glm::vec4 share = size.x > 0.f && size.y > 0.f ? border / glm::vec4(size, size) : glm::vec4(0.f);
    const float fx[4] = {0.f, share.x, 1.f - share.z, 1.f};
    const float fy[4] = {0.f, share.y, 1.f - share.w, 1.f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const UiRect part{{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}};
            // Cells without width or height are dropped inside AddSpriteQuad. The angle of 360
            // leaves the sector uncut.
            AddSpriteQuad(part, {fx[col], fy[row]}, {fx[col + 1], fy[row + 1]}, uv, color, rect.Center(), 360.f, false);
        }
    }
}

// The alpha argument is used in place of the alpha in image.color. screen is the image's full
// rectangle, while drawn shrinks to its filled part.
void UiPass::AddImage(const Image& image, const UiRect& screen, float alpha, float scale, Sprites& sprites) {
    const bool sliced = image.type == Image::Type::Sliced || image.type == Image::Type::SlicedFilled;
    UiRect drawn = screen;
    float angle = 360.f;
    if (image.UsesFill()) {
        // A radial fill keeps the full quad and passes on an angle; the other fills cut the
        // geometry itself.
        if (image.type == Image::Type::Filled && image.fillMethod == Image::FillMethod::Radial360) {
            angle = image.FillAngleDegrees();
            if (angle <= 0.f) return;
        } else {
            // The cropped part of the local rectangle, carried over to the screen rectangle.
            const UiRect local = image.Rect().Rect();
            const UiRect part = image.FilledRect();
            const glm::vec2 size = local.Size();
            if (size.x <= 0.f || size.y <= 0.f) return;
            // With a local width of 200 filled up to 50, lo is 0 and hi is 0.25. A screen
            // rectangle from 100 to 500 is then drawn from 100 to 200.
            const glm::vec2 lo = (part.min - local.min) / size, hi = (part.max - local.min) / size;
            drawn = UiRect{screen.min + lo * screen.Size(), screen.min + hi * screen.Size()};
        }
    }
    if (const SpriteAtlas::Sprite* sprite = sprites.atlas ? sprites.atlas->Find(image.sprite) : nullptr) {
        const glm::vec4 uv(sprite->uvMin, sprite->uvMax);
        const glm::vec4 color(glm::vec3(image.color), alpha);
        // A sliced kind whose sprite has no border takes the plain path, where a partial fill
        // crops the picture instead of squeezing it.
        if (sliced && sprite->border != glm::vec4(0.f)) {
            // A sliced fill shrinks the whole sliced picture, so a bar keeps its rounded ends as it grows.
            AddSliced(drawn, sprite->border, scale, sprite->size, uv, color);
        } else {
            const glm::vec2 size = screen.Size();
            // Taking the same share of the picture as of the rectangle keeps a cropped image
            // unstretched. The size is not zero here, because Draw skips items that have no
            // visible area.
            const glm::vec2 from = (drawn.min - screen.min) / size, to = (drawn.max - screen.min) / size;
            AddSpriteQuad(drawn, from, to, uv, color, screen.Center(), angle, image.fillReversed);
        }
        return;
    }
    const SpritePalette::Look look = sprites.palette.Resolve(image.sprite);
    const glm::vec4 color(glm::vec3(image.color) * glm::vec3(look.color), alpha * look.color.a);
    // The border of a sliced look is in design units, the corner radius a share of the shorter
    // side: 0.5 on an 80x40 image gives a radius of 20 and fully round ends.
    const float radius = sliced ? look.sliceBorder * scale
                                : look.cornerRadius * std::min(screen.Width(), screen.Height());
    AddShape(screen, drawn, color, radius, angle, image.fillReversed);
}

// Splits the runs into lines of pieces, shrinks them if asked, then places them line by line.
// Lines break only at a newline character; text that is too wide is not wrapped.
void UiPass::AddLabel(const TextLabel& label, const UiRect& screen, float alpha, float scale, FontAtlas& font,
                      Sprites& sprites, const TextStyleTable& styles) {
    if (!font.Ready()) return;
    struct Piece {
        char32_t codePoint = 0;  // 0: an inline sprite
        const std::string* sprite = nullptr;
        float size = 0.f;        // pixels per em
        glm::vec4 color{1.f};
        bool bold = false;
    };
    // Starts with one line, so the height of an empty label is still one line.
    std::vector<std::vector<Piece>> lines(1);
    float baseSize = label.fontSize * scale;
    const glm::vec4 baseColor(glm::vec3(label.color), alpha);
    for (const TextRun& run : label.Runs()) {
        const TextStyleTable::Resolved style = styles.Resolve(run.styles, baseColor);
        const float size = baseSize * style.sizeScale;
        if (run.kind == TextRun::Kind::Sprite) {
            // The piece keeps a pointer to the run's sprite name, so the runs have to stay alive
            // until the last loop is done. White leaves the sprite's own colours untinted.
            lines.back().push_back(Piece{0, &run.sprite, size, glm::vec4(1.f, 1.f, 1.f, alpha), false});
            continue;
        }
        for (char32_t cp : FontAtlas::DecodeUtf8(run.text)) {
            if (cp == U'\n') {
                lines.emplace_back();
                continue;
            }
            lines.back().push_back(Piece{cp, nullptr, size, style.color, style.bold});
        }
    }
    // Measuring and pen movement both use this, which keeps alignment and drawing in step. A
    // character the font lacks takes no room.
    auto advance = [&](const Piece& p) {
        if (!p.codePoint) return p.size * kInlineAdvance;
        const auto* g = font.Find(p.codePoint);
        return g ? g->advance * p.size : 0.f;
    };
    // Taken from the label's base size, so a run with a larger style does not push the lines
    // apart.
    float lineHeight = font.LineHeight() * baseSize;
    if (label.shrinkToFit) {
        float widest = 0.f;
        for (const auto& line : lines) {
            float width = 0.f;
            for (const Piece& p : line) width += advance(p);
            widest = std::max(widest, width);
        }
        // The lowest factor is the ratio of the font sizes: a minimum of 20 for a size of 40
        // allows 0.5. Widths grow in proportion to the size, so a single factor fits the block
        // without measuring again.
        const float fit = FitFactor({widest, lineHeight * static_cast<float>(lines.size())}, screen.Size(),
                                    label.minFontSize / std::max(label.fontSize, 1e-3f));
        for (auto& line : lines) {
            for (Piece& p : line) p.size *= fit;
        }
        lineHeight *= fit;
        // The baseline below is computed from baseSize, so it has to shrink together with the
        // pieces.
        baseSize *= fit;
    }
    // A block of 60 in a height of 100 leaves 40 free; a factor of 0.5 puts its top 20 below the
    // upper edge. A block that is too tall makes the free height negative and sticks out by the
    // same shares.
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Top of the block: the free height is shared out by the vertical alignment.
    float top = screen.max.y - (screen.Height() - blockHeight) * (1.f - AlignFactor(label.alignY));
    for (const auto& line : lines) {
        float width = 0.f;
        for (const Piece& p : line) width += advance(p);
        float pen = screen.min.x + (screen.Width() - width) * AlignFactor(label.alignX);
        // One baseline for the whole line, so pieces of different sizes stand on the same level.
        const float baseline = top - font.Ascent() * baseSize;
        for (const Piece& p : line) {
            if (!p.codePoint) {
                // Centres the box in its advance: (1.08 - 1) / 2 leaves 0.04 em on either side, 2
                // pixels at a size of 50.
                const float x0 = pen + p.size * (kInlineAdvance - kInlineSize) * 0.5f;
                const float y0 = baseline + kInlineBottom * p.size;
                const UiRect box{{x0, y0}, {x0 + p.size * kInlineSize, y0 + p.size * kInlineSize}};
                // Tested before the lookup, as the lookup alone would get the picture rasterised.
                // The pen still advances, so the rest of the line keeps its place.
                if (sprites.hidden && Holds(*sprites.hidden, box)) {
                    // wholly under the cover: neither drawn nor rasterised
                } else if (const SpriteAtlas::Sprite* s = sprites.atlas ? sprites.atlas->Find(*p.sprite) : nullptr) {
                    AddSpriteQuad(box, {0.f, 0.f}, {1.f, 1.f}, glm::vec4(s->uvMin, s->uvMax), p.color, box.Center(),
                                  360.f, false);
                } else {
                    const SpritePalette::Look look = sprites.palette.Resolve(*p.sprite);
                    AddShape(box, box, glm::vec4(glm::vec3(look.color), look.color.a * alpha),
                             look.cornerRadius * box.Width(), 360.f, false);
                }
            } else if (const auto* g = font.Find(p.codePoint); g && g->visible) {
                const float x0 = pen + g->offset.x * p.size, y0 = baseline + g->offset.y * p.size;
                const float x1 = x0 + g->size.x * p.size, y1 = y0 + g->size.y * p.size;
                const glm::vec4 shape(p.bold ? kBoldEdge : 0.f, 0.f, 0.f, 1.f);
                // Bottom corners take uvMax.y, because v runs down the font atlas while the
                // screen's y runs up.
                const Vertex bl{{x0, y0}, {g->uvMin.x, g->uvMax.y}, p.color, shape, glm::vec4(360.f, 0, 0, 0)};
                const Vertex br{{x1, y0}, {g->uvMax.x, g->uvMax.y}, p.color, shape, glm::vec4(360.f, 0, 0, 0)};
                const Vertex tr{{x1, y1}, {g->uvMax.x, g->uvMin.y}, p.color, shape, glm::vec4(360.f, 0, 0, 0)};
                const Vertex tl{{x0, y1}, {g->uvMin.x, g->uvMin.y}, p.color, shape, glm::vec4(360.f, 0, 0, 0)};
                vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
            }
            pen += advance(p);
        }
        top -= lineHeight;
    }
}

// Stricter than the use of the cover in Draw: the hidden rectangle must contain the whole screen.
// Since it is inset by more than a pixel, a picture that ends exactly at the screen's edges
// returns false, while one reaching far enough beyond them returns true.
bool UiPass::HidesScreen(Engine& engine, const std::vector<UiSystem::DrawItem>& items, const glm::ivec4& screenViewport) {
    auto* atlas = engine.FindService<SpriteAtlas>();
    if (!atlas || atlas->Count() == 0) return false;
    const UiRect screen{{0.f, 0.f}, {static_cast<float>(screenViewport.z), static_cast<float>(screenViewport.w)}};
    const std::optional<Cover> cover = FindCover(items, screen, atlas);
    return cover && Holds(cover->hidden, screen);
}

void UiPass::Draw(Engine& engine, const std::vector<UiSystem::DrawItem>& items, const glm::ivec4& screenViewport,
                  FontAtlas& font, const SpritePalette& sprites, const TextStyleTable& styles, RenderStats& stats) {
    if (items.empty() || !program_.Valid()) return;

    // Runs of consecutive graphics with the same clipping become one draw call each.
    struct Batch {
        // Both count vertices, not quads, and are passed to glDrawArrays as they are.
        std::size_t first, count;
        bool clipped;
        UiRect clip;
    };
    std::vector<Batch> batches;
    vertices_.clear();
    Sprites art{engine.FindService<SpriteAtlas>(), sprites, std::nullopt};
    if (art.atlas && art.atlas->Count() == 0) art.atlas = nullptr;
    if (art.atlas) {
        // Has to come before FindCover and the layout, so that the uv values they read belong to
        // the atlas that is uploaded below.
        art.atlas->BakeIfChanged();
        if (!spriteTexture_) glGenTextures(1, &spriteTexture_);
    }
    // UI coordinates start at the corner of the engine's screen; the viewport's own offset is
    // added only for the scissor rectangles.
    const UiRect screen{{0.f, 0.f}, {static_cast<float>(screenViewport.z), static_cast<float>(screenViewport.w)}};
    const std::optional<Cover> cover = FindCover(items, screen, art.atlas);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UiSystem::DrawItem& item = items[i];
        const Graphic* graphic = item.graphic.Get();
        const Canvas* canvas = item.canvas.Get();
        if (!graphic || !canvas || item.alpha <= 0.f) continue;
        // Whatever lies wholly off the screen (or is masked away) costs nothing.
        UiRect visible = item.screenRect.Intersect(screen);
        if (item.clipped) visible = visible.Intersect(item.clipRect);
        if (visible.Width() <= 0.f || visible.Height() <= 0.f) continue;
        const std::size_t before = vertices_.size();
        const float scale = canvas->ScaleFactor();
        if (const auto* image = dynamic_cast<const Image*>(graphic)) {
            // Tests the visible part, so a graphic that hangs over the screen's edge can be left
            // out too. The cover itself and what lies above it are still drawn.
            if (cover && i < cover->index && Holds(cover->hidden, visible)) continue;
            AddImage(*image, item.screenRect, item.alpha, scale, art);
        } else if (const auto* label = dynamic_cast<const TextLabel*>(graphic)) {
            // Set anew for each label, so one above the cover does not inherit the rectangle.
            // Labels below it are still laid out, without their hidden sprites.
            art.hidden = cover && i < cover->index ? std::optional<UiRect>(cover->hidden) : std::nullopt;
            AddLabel(*label, item.screenRect, item.alpha, scale, font, art, styles);
        }
        const std::size_t added = vertices_.size() - before;
        if (!added) continue;
        stats.uiQuads += static_cast<int>(added / 6);
        // Only the last batch is compared, which keeps the back-to-front order. Items that added
        // nothing were skipped, so the vertices follow on directly and raising the count is
        // enough. Clipping of none, none, A, A, none gives three batches.
        if (!batches.empty() && batches.back().clipped == item.clipped &&
            (!item.clipped || (batches.back().clip.min == item.clipRect.min && batches.back().clip.max == item.clipRect.max))) {
            batches.back().count += added;
        } else {
            batches.push_back(Batch{before, added, item.clipped, item.clipRect});
        }
    }
    // The pictures this frame looked up for the first time were rasterised while its quads were laid out.
    if (art.atlas) UploadSprites(*art.atlas);
    // Placed after the upload, so pictures taken from the atlas reach the texture even when no
    // quad came out.
    if (vertices_.empty()) return;

    program_.Use();
    glUniform2f(program_.Uniform("uScreenSize"), screen.Width(), screen.Height());
    glUniform1i(program_.Uniform("uAtlas"), 0);
    glUniform1i(program_.Uniform("uSprites"), 2);
    // Unit 2 holds the sprites and unit 0 the glyphs, matching the two sampler uniforms. Unit 0 is
    // left active.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font.Ready() ? font.Texture() : 0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The source colour is added as it is, so the fragment shader has to output colour already
    // multiplied by its alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    buffer_.Upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
    for (const Batch& b : batches) {
        if (b.clipped) {
            // Clip rectangles are relative to the engine's screen, hence the viewport offset. The
            // scissor test itself is not switched on here; the caller has to have it enabled.
            glScissor(screenViewport.x + static_cast<int>(std::floor(b.clip.min.x)),
                      screenViewport.y + static_cast<int>(std::floor(b.clip.min.y)),
                      static_cast<int>(std::ceil(b.clip.Width())), static_cast<int>(std::ceil(b.clip.Height())));
        } else {
            // Set again for unclipped batches, since the batch before may have left a narrower
            // rectangle.
            glScissor(screenViewport.x, screenViewport.y, screenViewport.z, screenViewport.w);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Depth writes must be back on for later passes; clearing the depth buffer obeys this mask as
    // well. The depth test stays off.
    glDepthMask(GL_TRUE);
}

}  // namespace platform
