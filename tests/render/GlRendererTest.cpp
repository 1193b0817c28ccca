// Pixel tests of the OpenGL ES renderer on a virtual display: what reaches the framebuffer for a known scene.
#include "RenderTestScene.h"

#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextLabel3D.h"
#include "platform/render/gl/MeshPass.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <tuple>

namespace platform::test {
namespace {

class GlRendererTest : public RenderScene {
protected:
    SceneObject& OverlayCanvas() {
        SceneObject& o = engine.CreateObject("canvas");
        o.AddComponent<Canvas>();
        return o;
    }

    // An element of `size` pixels centred on `center`, measured from the canvas's lower left corner.
    SceneObject& PlacedAt(SceneObject& canvas, const std::string& name, const glm::vec2& center,
                          const glm::vec2& size) {
        SceneObject& o = engine.CreateObject(name, &canvas);
        RectTransform& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(center);
        return o;
    }

    Image& ImageAt(SceneObject& canvas, const std::string& name, const glm::vec2& center, const glm::vec2& size,
                   const glm::vec4& color) {
        Image& image = PlacedAt(canvas, name, center, size).AddComponent<Image>();
        image.color = color;
        return image;
    }
};

TEST_F(GlRendererTest, UiImage_OnScreenIsDrawnAndOffScreenIsNot) {
    if (IsSkipped()) return;
    SceneObject& canvas = OverlayCanvas();
    ImageAt(canvas, "inside", {kWidth * 0.5f, kHeight * 0.5f}, {60.f, 60.f}, {1.f, 0.f, 0.f, 1.f});
    ImageAt(canvas, "edge", {static_cast<float>(kWidth), kHeight * 0.25f}, {60.f, 60.f}, {0.f, 0.f, 1.f, 1.f});
    ImageAt(canvas, "outside", {kWidth + 200.f, kHeight * 0.75f}, {60.f, 60.f}, {1.f, 0.f, 1.f, 1.f});
    Draw();
    const Rgba centre = At(0.5f, 0.5f);
    EXPECT_GT(centre.r, 240);
    EXPECT_LT(centre.g, 20);
    // Half of the edge image lies on the screen and shows; the other image is skipped altogether.
    const Rgba edge = Pixel(kWidth - 5, kHeight / 4);
    EXPECT_GT(edge.b, 240);
    EXPECT_LT(edge.r, 20);
    EXPECT_EQ(backend.Renderer().LastFrame().uiQuads, 2);
}

TEST_F(GlRendererTest, UiImage_RadialFillShowsOnlyItsSector) {
    if (IsSkipped()) return;
    SceneObject& canvas = OverlayCanvas();
    Image& image = ImageAt(canvas, "dial", {kWidth * 0.5f, kHeight * 0.5f}, {200.f, 200.f}, {1.f, 0.f, 0.f, 1.f});
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Radial360;
    image.SetFillAmount(0.25f);
    Draw();
    // A quarter clockwise from the top: the upper right quadrant only.
    const float cx = 0.5f, cy = 0.5f, du = 50.f / kWidth, dv = 50.f / kHeight;
    EXPECT_GT(At(cx + du, cy + dv).r, 240);
    EXPECT_LT(At(cx - du, cy + dv).r, 240);
    EXPECT_LT(At(cx + du, cy - dv).r, 240);
    EXPECT_LT(At(cx - du, cy - dv).r, 240);
}

// A 40 x 40 picture: red left half, blue right half, with a 10-unit green frame when `framed`.
VectorImage Halves(bool framed) {
    VectorImage img(40, 40);
    if (framed) {
        img.SetBorder(glm::vec4(10.f));
        img.RoundedRect({0, 0}, {40, 40}, 0, {0, 1, 0, 1});
        img.RoundedRect({10, 10}, {20, 30}, 0, {1, 0, 0, 1});
        img.RoundedRect({20, 10}, {30, 30}, 0, {0, 0, 1, 1});
    } else {
        img.RoundedRect({0, 0}, {20, 40}, 0, {1, 0, 0, 1});
        img.RoundedRect({20, 0}, {40, 40}, 0, {0, 0, 1, 1});
    }
    return img;
}

bool IsRed(const Rgba& p) { return p.r > 220 && p.g < 40 && p.b < 40; }
bool IsGreen(const Rgba& p) { return p.g > 220 && p.r < 40 && p.b < 40; }
bool IsBlue(const Rgba& p) { return p.b > 220 && p.r < 40 && p.g < 40; }

TEST_F(GlRendererTest, UiSprite_PixelsComeFromItsPictureTintedByItsColour) {
    if (IsSkipped()) return;
    auto& atlas = engine.GetService<SpriteAtlas>();
    atlas.Add("halves", Halves(false), 2.f);
    VectorImage white(8, 8);
    white.RoundedRect({0, 0}, {8, 8}, 0, {1, 1, 1, 1});
    atlas.Add("white", white);
    SceneObject& canvas = OverlayCanvas();
    ImageAt(canvas, "halves", {80.f, 240.f}, {100.f, 100.f}, {1.f, 1.f, 1.f, 1.f}).sprite = "halves";
    ImageAt(canvas, "tinted", {200.f, 300.f}, {60.f, 60.f}, {0.f, 1.f, 0.f, 1.f}).sprite = "white";
    Image& half = ImageAt(canvas, "cut", {200.f, 150.f}, {60.f, 60.f}, {1.f, 1.f, 1.f, 1.f});
    half.sprite = "halves";
    half.type = Image::Type::Filled;
    half.SetFillAmount(0.5f);
    Draw();
    EXPECT_TRUE(IsRed(Pixel(55, 240))) << Pixel(55, 240).r << "," << Pixel(55, 240).g << "," << Pixel(55, 240).b;
    EXPECT_TRUE(IsBlue(Pixel(105, 240)));
    EXPECT_TRUE(IsGreen(Pixel(200, 300))) << "white tinted green";
    // Filled to half from the left: the red half shows, the blue one is cut away.
    EXPECT_TRUE(IsRed(Pixel(185, 150)));
    const Rgba cut = Pixel(215, 150);
    EXPECT_FALSE(IsBlue(cut));
    EXPECT_EQ(backend.Renderer().LastFrame().drawCalls, 1) << "images and sprites share one batch";
}

TEST_F(GlRendererTest, UiSprite_SlicedKeepsItsBorderWhereSimpleStretchesIt) {
    if (IsSkipped()) return;
    engine.GetService<SpriteAtlas>().Add("frame", Halves(true), 2.f);
    SceneObject& canvas = OverlayCanvas();
    // Both 200 x 120 from x = 35: the sliced frame stays 10 pixels wide, the simple one grows to 50.
    Image& sliced = ImageAt(canvas, "sliced", {135.f, 120.f}, {200.f, 120.f}, {1.f, 1.f, 1.f, 1.f});
    sliced.sprite = "frame";
    sliced.type = Image::Type::Sliced;
    ImageAt(canvas, "simple", {135.f, 360.f}, {200.f, 120.f}, {1.f, 1.f, 1.f, 1.f}).sprite = "frame";
    Draw();
    EXPECT_TRUE(IsGreen(Pixel(40, 120)));
    EXPECT_TRUE(IsRed(Pixel(55, 120))) << "inside the kept border";
    EXPECT_TRUE(IsBlue(Pixel(215, 120)));
    EXPECT_TRUE(IsGreen(Pixel(55, 360))) << "the stretched border";
    EXPECT_TRUE(IsGreen(Pixel(215, 360)));
}

// An opaque picture over the whole screen (a loading cover) hides the pictures and inline sprites wholly under
// it: they are left out, and the frame is the very one drawn with them. Near the cover's edge, where its
// filtering lets the padding through, pictures are still drawn; a cover that fades or has transparent edges
// hides nothing.
TEST_F(GlRendererTest, UiSprite_PicturesUnderAnOpaqueScreenCoverAreLeftOutWithTheSamePixels) {
    if (IsSkipped()) return;
    auto& atlas = engine.GetService<SpriteAtlas>();
    atlas.Add("halves", Halves(false), 2.f);
    // Coarser than the screen, so its edge pixels blend in some of the padding.
    VectorImage cover(54, 96);
    cover.RoundedRect({-1, -1}, {55, 97}, 0, {0.3f, 0.7f, 0.2f, 1});
    atlas.Add("cover", cover);
    VectorImage framed(54, 96);
    framed.RoundedRect({1, 1}, {53, 95}, 0, {0.3f, 0.7f, 0.2f, 1});
    atlas.Add("framed", framed);
    SceneObject& canvas = OverlayCanvas();
    ImageAt(canvas, "inside", {kWidth * 0.5f, kHeight * 0.5f}, {100.f, 100.f}, {1.f, 1.f, 1.f, 1.f}).sprite = "halves";
    ImageAt(canvas, "corner", {10.f, 10.f}, {20.f, 20.f}, {1.f, 1.f, 1.f, 1.f}).sprite = "halves";
    TextLabel& label = PlacedAt(canvas, "label", {kWidth * 0.5f, kHeight * 0.3f}, {120.f, 40.f}).AddComponent<TextLabel>();
    label.SetText("<sprite name=\"halves\">");
    Image& top = ImageAt(canvas, "cover", {kWidth * 0.5f, kHeight * 0.5f}, {kWidth, kHeight}, {1.f, 1.f, 1.f, 1.f});
    top.sprite = "cover";
    Draw();
    EXPECT_EQ(backend.Renderer().LastFrame().uiQuads, 2) << "the picture and the inline sprite wholly under the cover are left out";
    const std::vector<std::uint8_t> covered = FramePixels();
    // A sliced image with no border draws the same quad but is never taken for a cover.
    top.type = Image::Type::Sliced;
    Draw();
    EXPECT_EQ(backend.Renderer().LastFrame().uiQuads, 4);
    EXPECT_TRUE(FramePixels() == covered) << "leaving out what the cover hides changes no pixel";
    top.type = Image::Type::Simple;

    struct Case {
        const char* what;
        const char* sprite;
        float alpha;
    };
    for (const Case& c : {Case{"fading", "cover", 0.5f}, Case{"with transparent edges", "framed", 1.f}}) {
        top.sprite = c.sprite;
        top.color.a = c.alpha;
        Draw();
        EXPECT_EQ(backend.Renderer().LastFrame().uiQuads, 4) << c.what;
    }
    top.sprite = "cover";
    top.color.a = 0.5f;
    Draw();
    EXPECT_GT(At(0.45f, 0.5f).r, 120) << "the red half shows through the fading cover";
}

// A cover that hides every pixel of the screen leaves the world undrawn (no mesh draws, no shadow map), and the
// frame is the very one drawn with the world under it. A cover whose filtered rim lies on the screen, one
// that fades, or one smaller than the screen lets the world be drawn; programs started under the cover draw.
TEST_F(GlRendererTest, Cover_HidingEveryPixelLeavesTheWorldUndrawnWithTheSamePixels) {
    if (IsSkipped()) return;
    auto red = std::make_shared<Material>("red", "Unlit");
    red->SetColor("_BaseColor", {1.f, 0.f, 0.f, 1.f});
    AddMesh("floor", Quad(4.f), red);
    VectorImage solid(54, 96);
    solid.RoundedRect({-1, -1}, {55, 97}, 0, {0.3f, 0.7f, 0.2f, 1});
    engine.GetService<SpriteAtlas>().Add("cover", solid);
    SceneObject& canvas = OverlayCanvas();
    Image& cover = ImageAt(canvas, "cover", {kWidth * 0.5f, kHeight * 0.5f}, {kWidth + 20.f, kHeight + 30.f},
                           {1.f, 1.f, 1.f, 1.f});
    cover.sprite = "cover";
    Draw();
    Draw();
    const RenderStats hidden = backend.Renderer().LastFrame();
    EXPECT_EQ(hidden.meshInstances, 0);
    EXPECT_EQ(hidden.shadowDrawCalls, 0);
    EXPECT_EQ(hidden.drawCalls, 1) << "the cover alone";
    const std::vector<std::uint8_t> covered = FramePixels();
    // A sliced image with no border draws the same quad but is never taken for a cover.
    cover.type = Image::Type::Sliced;
    Draw();
    EXPECT_EQ(backend.Renderer().LastFrame().meshInstances, 1);
    EXPECT_GT(backend.Renderer().LastFrame().shadowDrawCalls, 0);
    EXPECT_TRUE(FramePixels() == covered) << "leaving out the hidden world changes no pixel";
    cover.type = Image::Type::Simple;

    struct Case {
        const char* what;
        glm::vec2 size;
        float alpha;
    };
    for (const Case& c : {Case{"its rim on the screen's edge", {kWidth, kHeight}, 1.f},
                          Case{"fading", {kWidth + 20.f, kHeight + 30.f}, 0.99f},
                          Case{"short of the top", {kWidth + 20.f, kHeight - 40.f}, 1.f}}) {
        RectTransform::Of(cover.GetSceneObject()).SetSizeDelta(c.size);
        cover.color.a = c.alpha;
        Draw();
        EXPECT_EQ(backend.Renderer().LastFrame().meshInstances, 1) << c.what;
    }
    cover.GetSceneObject().SetActive(false);
    Draw();
    EXPECT_TRUE(IsRed(At(0.5f, 0.5f))) << "the floor, lit by programs started under the cover";
}

TEST_F(GlRendererTest, Text_LabelsLeaveGlyphPixels) {
    if (IsSkipped()) return;
    Draw();
    const Rgba background = At(0.5f, 0.5f);
    ASSERT_EQ(CountDiffering(0.f, 0.f, 1.f, 1.f, background), 0) << "an empty scene is one colour";

    SceneObject& canvas = OverlayCanvas();
    TextLabel& label =
        PlacedAt(canvas, "label", {kWidth * 0.5f, kHeight * 0.8f}, {240.f, 60.f}).AddComponent<TextLabel>();
    label.SetText("等级 <sprite name=\"coin\"> 42");
    label.color = {0.f, 0.f, 0.f, 1.f};
    label.alignX = HorizontalAlign::Center;

    SceneObject& world = engine.CreateObject("count");
    world.GetTransform().SetPosition({0.f, 1.f, -2.5f});
    TextLabel3D& count = world.AddComponent<TextLabel3D>();
    count.text = "+15";
    count.fontSize = 1.5f;
    count.color = {1.f, 1.f, 1.f, 1.f};
    Draw();
    // The UI label's box and the world text's (a quarter up the screen) hold glyph pixels; the space between
    // them stays empty.
    EXPECT_GT(CountDiffering(0.1f, 0.75f, 0.9f, 0.85f, background), 100);
    EXPECT_GT(CountDiffering(0.3f, 0.2f, 0.7f, 0.3f, background), 50);
    EXPECT_EQ(CountDiffering(0.f, 0.4f, 1.f, 0.6f, background), 0);
}

TEST_F(GlRendererTest, Text_ShrinkToFitKeepsALongCountInsideItsBox) {
    if (IsSkipped()) return;
    Draw();
    const Rgba background = At(0.5f, 0.5f);
    SceneObject& canvas = OverlayCanvas();
    // 80 x 40 pixels in the middle of the screen: "8741/29" at 30 pixels per em is half as wide again.
    TextLabel& label =
        PlacedAt(canvas, "count", {kWidth * 0.5f, kHeight * 0.5f}, {80.f, 40.f}).AddComponent<TextLabel>();
    label.SetText("8741/29");
    label.fontSize = 30.f;
    label.minFontSize = 8.f;
    label.color = {0.f, 0.f, 0.f, 1.f};
    label.alignX = HorizontalAlign::Center;
    // The box, and the bands left and right of it (two pixels of edge smoothing aside), as screen shares.
    const float x0 = (kWidth * 0.5f - 42.f) / kWidth, x1 = (kWidth * 0.5f + 42.f) / kWidth;
    const float y0 = (kHeight * 0.5f - 22.f) / kHeight, y1 = (kHeight * 0.5f + 22.f) / kHeight;
    auto outside = [&] { return CountDiffering(0.f, y0, x0, y1, background) + CountDiffering(x1, y0, 1.f, y1, background); };

    Draw();
    EXPECT_GT(outside(), 20) << "at its own size the count overflows its box";
    label.shrinkToFit = true;
    Draw();
    EXPECT_EQ(outside(), 0) << "shrunk, it stays inside";
    EXPECT_GT(CountDiffering(x0, y0, x1, y1, background), 60) << "and is still drawn";
    // Below its minimum size it overflows again rather than become unreadable.
    label.minFontSize = 28.f;
    Draw();
    EXPECT_GT(outside(), 20);
    // A text that fits keeps its size: shrinking is off for it.
    label.SetText("7/9");
    label.minFontSize = 8.f;
    Draw();
    const int fitting = CountDiffering(x0, 0.f, x1, 1.f, background);
    label.shrinkToFit = false;
    Draw();
    EXPECT_EQ(CountDiffering(x0, 0.f, x1, 1.f, background), fitting);
}

TEST_F(GlRendererTest, WorldText_ClearsTheBoardItStandsOnButNotAWallInFront) {
    if (IsSkipped()) return;
    auto isWhite = [](const Rgba& p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    auto countWhite = [&](float v0, float v1) {
        int n = 0;
        for (float v = v0; v < v1; v += 0.5f / kHeight) {
            for (float u = 0.3f; u < 0.7f; u += 0.5f / kWidth) n += isWhite(At(u, v)) ? 1 : 0;
        }
        return n;
    };
    // A dark board through the label's anchor, tilted 30 degrees from facing the camera: half of it stands
    // in front of the label's plane, as a sign's board does with its number.
    auto board = std::make_shared<Material>("board", "Unlit");
    board->SetColor("_BaseColor", {0.3f, 0.1f, 0.05f, 1.f});
    MeshRenderer& tilted = AddMesh("board", Quad(4.f), board);
    tilted.GetTransform().SetRotation(EulerToQuat({30.f, 0.f, 0.f}));
    SceneObject& o = engine.CreateObject("level");
    TextLabel3D& label = o.AddComponent<TextLabel3D>();
    label.text = "88";
    label.fontSize = 1.5f;
    label.color = {1.f, 1.f, 1.f, 1.f};
    Draw();
    // Both halves of the digits show: neither half is buried in the board.
    const float mid = 0.5f, reach = 30.f / kHeight;
    EXPECT_GT(countWhite(mid, mid + reach), 40) << "upper half";
    EXPECT_GT(countWhite(mid - reach, mid), 40) << "lower half";

    // A wall a unit in front of the label (well beyond its small lift) still hides it.
    AddMesh("wall", Quad(4.f), board, {0.f, 1.f, 0.f});
    Draw();
    EXPECT_EQ(countWhite(mid - reach, mid + reach), 0);
}

TEST_F(GlRendererTest, Mesh_ChangedGeometryIsUploadedAgain) {
    if (IsSkipped()) return;
    auto material = std::make_shared<Material>("red", "Unlit");
    material->SetColor("_BaseColor", {1.f, 0.f, 0.f, 1.f});
    auto mesh = Quad(2.f);
    AddMesh("quad", mesh, material);
    Draw();
    // The camera sees x -2.8..2.8: a point 2 units right of the centre lies outside the small quad.
    const float right = 0.5f + 2.f / 5.625f;
    EXPECT_GT(At(0.5f, 0.5f).r, 240);
    EXPECT_LT(At(right, 0.5f).r, 240);
    const std::shared_ptr<Mesh> bigger = Quad(5.f);
    mesh->SetVertices(bigger->Vertices());
    Draw();
    EXPECT_GT(At(right, 0.5f).r, 240);
    EXPECT_LT(At(right, 0.5f).g, 20);
}

TEST_F(GlRendererTest, Instancing_DrawCallsFollowMaterialsNotObjects) {
    if (IsSkipped()) return;
    backend.Renderer().shadows = false;
    auto mesh = Quad(0.2f);
    // Two draw states: lit and unlit.
    auto red = std::make_shared<Material>("red", "Lit");
    auto blue = std::make_shared<Material>("blue", "Unlit");
    for (int i = 0; i < 40; ++i) {
        AddMesh("tile", mesh, i % 2 ? red : blue, {static_cast<float>(i % 8) * 0.5f - 2.f, 0.f, static_cast<float>(i / 8) - 2.f});
    }
    Draw();
    const RenderStats few = backend.Renderer().LastFrame();
    for (int i = 0; i < 400; ++i) AddMesh("more", mesh, i % 2 ? red : blue, {0.f, 0.f, 0.f});
    Draw();
    const RenderStats many = backend.Renderer().LastFrame();
    EXPECT_EQ(few.meshInstances, 40);
    EXPECT_EQ(many.meshInstances, 440);
    EXPECT_EQ(many.drawCalls, few.drawCalls);
    EXPECT_EQ(few.drawCalls, 2);

    // Each piece built its own mesh and material from one recipe: still one draw call per state.
    for (int i = 0; i < 60; ++i) {
        auto own = std::make_shared<Material>("copy", "Lit");
        own->SetColor("_BaseColor", {0.2f, 0.4f, 0.9f, 1.f});
        AddMesh("copy", Quad(0.2f), own, {1.f, 0.f, 1.f});
    }
    Draw();
    EXPECT_EQ(backend.Renderer().LastFrame().meshInstances, 500);
    EXPECT_EQ(backend.Renderer().LastFrame().drawCalls, 2);
}

TEST_F(GlRendererTest, Batching_SettledPiecesOfManyMeshesShareOneDrawAndKeepMoving) {
    if (IsSkipped()) return;
    backend.Renderer().shadows = false;
    auto red = std::make_shared<Material>("red", "Unlit");
    red->SetColor("_BaseColor", {1.f, 0.f, 0.f, 1.f});
    // Eight columns by five rows over x -2.1..2.1 and z -2..2, the pieces built from five recipes (sizes).
    std::vector<MeshRenderer*> pieces;
    for (int i = 0; i < 40; ++i) {
        pieces.push_back(&AddMesh("piece", Quad(0.2f + 0.05f * static_cast<float>(i % 5)), red,
                                  {static_cast<float>(i % 8) * 0.6f - 2.1f, 0.f, static_cast<float>(i / 8) - 2.f}));
    }
    auto settle = [&] {
        for (int i = 0; i <= MeshPass::kSettleFrames; ++i) Draw();
    };
    auto at = [&](float x, float z) { return At(0.5f + x / 5.625f, 0.5f + z / 10.f); };
    Draw();
    EXPECT_EQ(backend.Renderer().LastFrame().drawCalls, 5) << "newcomers: one instanced draw per mesh";
    settle();
    EXPECT_EQ(backend.Renderer().LastFrame().drawCalls, 1);
    EXPECT_EQ(backend.Renderer().LastFrame().meshInstances, 40);
    EXPECT_GT(at(2.1f, 2.f).r, 240);

    // A merged piece still follows its transform; a destroyed one leaves nothing behind.
    pieces[0]->GetTransform().SetPosition({0.f, 0.f, 4.f});
    engine.Destroy(pieces[39]->GetSceneObject());
    Draw();
    Draw();
    EXPECT_EQ(backend.Renderer().LastFrame().drawCalls, 1);
    EXPECT_GT(at(0.f, 4.f).r, 240) << "moved in";
    EXPECT_LT(at(-2.1f, -2.f).r, 240) << "moved out";
    EXPECT_LT(at(2.1f, 2.f).r, 240) << "destroyed";

    // A newcomer is drawn on its own until the batch takes it in.
    AddMesh("late", Quad(0.3f), red, {2.f, 0.f, 4.f});
    Draw();
    EXPECT_EQ(backend.Renderer().LastFrame().drawCalls, 2);
    EXPECT_GT(at(2.f, 4.f).r, 240);
    settle();
    EXPECT_EQ(backend.Renderer().LastFrame().drawCalls, 1);
    EXPECT_EQ(backend.Renderer().LastFrame().meshInstances, 40);
    EXPECT_GT(at(2.f, 4.f).r, 240);
    EXPECT_GT(at(0.f, 4.f).r, 240);
}

TEST_F(GlRendererTest, Culling_ObjectsOutsideTheViewAreLeftOutAndTheRestStayInstanced) {
    if (IsSkipped()) return;
    backend.Renderer().shadows = false;
    auto mesh = Quad(0.5f);
    auto red = std::make_shared<Material>("red", "Unlit");
    red->SetColor("_BaseColor", {1.f, 0.f, 0.f, 1.f});
    // The camera sees x -2.8..2.8 and z -5..5: a column inside, a column far right, one just over the edge.
    for (int i = 0; i < 10; ++i) AddMesh("in", mesh, red, {0.f, 0.f, static_cast<float>(i) - 4.5f});
    for (int i = 0; i < 10; ++i) AddMesh("out", mesh, red, {40.f, 0.f, static_cast<float>(i) - 4.5f});
    AddMesh("edge", mesh, red, {3.f, 0.f, 0.f});
    Draw();
    const RenderStats stats = backend.Renderer().LastFrame();
    EXPECT_EQ(stats.meshInstances, 11) << "the ten inside and the one that reaches over the edge";
    EXPECT_EQ(stats.culledInstances, 10);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_GT(At(0.5f, 0.55f).r, 240);
    EXPECT_GT(Pixel(kWidth - 2, kHeight / 2).r, 240) << "the edge piece still shows its visible half";
}

TEST_F(GlRendererTest, Shadows_OnlyCastersWhoseShadowReachesTheViewAreDrawnIntoTheMap) {
    if (IsSkipped()) return;
    // A box of side 0.5 and height 2 standing on y = 0.
    auto box = std::make_shared<Mesh>();
    box->SetVertices({{-0.25f, 0.f, -0.25f}, {0.25f, 0.f, -0.25f}, {0.25f, 0.f, 0.25f}, {-0.25f, 0.f, 0.25f},
                      {-0.25f, 2.f, -0.25f}, {0.25f, 2.f, -0.25f}, {0.25f, 2.f, 0.25f}, {-0.25f, 2.f, 0.25f}});
    box->SetIndices({0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 5, 1, 0, 4, 5,
                     1, 6, 2, 1, 5, 6, 2, 7, 3, 2, 6, 7, 3, 4, 0, 3, 7, 4});
    auto lit = std::make_shared<Material>("grey", "Lit");
    // The camera sees x -2.8..2.8 and z -5..5; the light slides a shadow towards +x and +z, about 0.8 along
    // each for this height.
    for (int i = 0; i < 5; ++i) AddMesh("in view", box, lit, {0.f, 0.f, static_cast<float>(i) * 2.f - 4.f});
    AddMesh("shadow into view", box, lit, {-3.3f, 0.f, 0.f});
    // Just past the right and top edges, their shadows falling further out: inside the light's box, never seen.
    for (int i = 0; i < 5; ++i) AddMesh("right", box, lit, {3.4f, 0.f, static_cast<float>(i) * 2.f - 4.f});
    for (int i = 0; i < 3; ++i) AddMesh("top", box, lit, {static_cast<float>(i) * 2.f - 2.f, 0.f, 5.6f});
    Draw();
    EXPECT_EQ(backend.Renderer().LastFrame().shadowInstances, 6);
    EXPECT_EQ(backend.Renderer().LastFrame().meshInstances, 5);
}

TEST_F(GlRendererTest, BackFaces_TurnedAwayFromTheCameraAreNotDrawnMirroredOrNot) {
    if (IsSkipped()) return;
    backend.Renderer().shadows = false;
    auto red = std::make_shared<Material>("red", "Unlit");
    red->SetColor("_BaseColor", {1.f, 0.f, 0.f, 1.f});
    auto up = Quad(1.f);  // wound to face up, at the camera
    auto down = Quad(1.f);
    down->SetIndices({0, 2, 1, 0, 3, 2});
    // Left column: plain; right column: mirrored in x, which turns the winding round. Top row faces up,
    // bottom row faces down.
    struct Case {
        std::shared_ptr<Mesh> mesh;
        glm::vec3 position;
        bool mirrored, seen;
    };
    const Case cases[] = {{up, {-1.2f, 0.f, 2.f}, false, true},
                          {up, {1.2f, 0.f, 2.f}, true, true},
                          {down, {-1.2f, 0.f, -2.f}, false, false},
                          {down, {1.2f, 0.f, -2.f}, true, false}};
    for (const Case& c : cases) {
        MeshRenderer& r = AddMesh("quad", c.mesh, red, c.position);
        if (c.mirrored) r.GetTransform().SetLocalScale({-1.f, 1.f, 1.f});
    }
    // Drawn instanced at first, then merged into one batch once settled: the same faces show either way.
    for (const int frames : {1, MeshPass::kSettleFrames + 1}) {
        for (int i = 0; i < frames; ++i) Draw();
        // The camera sees x -2.8..2.8 and z -5..5.
        for (const Case& c : cases) {
            const float u = 0.5f + c.position.x / 5.625f, v = 0.5f + c.position.z / 10.f;
            EXPECT_EQ(At(u, v).r > 240, c.seen) << "at x " << c.position.x << ", z " << c.position.z << " after " << frames;
        }
    }
    EXPECT_EQ(backend.Renderer().LastFrame().drawCalls, 1);
}

// A flat colour from the program's first parameter vector, scaled by the first component of its second.
ShaderProgram Swatch() {
    using Parameter = ShaderProgram::Parameter;
    ShaderProgram p;
    p.name = "Swatch";
    p.lit = false;
    p.vertex = "void Vary(vec3 world, vec4 vertexColor, vec4 parameter0, vec4 parameter1) {"
               " vVarying = vec4(parameter0.rgb * parameter1.x, 1.0); }";
    p.fragment = "vec4 Surface(vec4 color, vec3 world) { return vVarying; }";
    Parameter swatch;
    swatch.property = "_Swatch";
    swatch.kind = Parameter::Kind::Vector;
    swatch.fallback = {0.f, 0.f, 1.f, 1.f};
    Parameter shade;
    shade.property = "_Shade";
    shade.vector = 1;
    shade.fallback = {1.f, 0.f, 0.f, 0.f};
    shade.perRenderer = false;
    p.parameters = {swatch, shade};
    return p;
}

TEST_F(GlRendererTest, RegisteredProgram_TakesEachParameterFromTheRendererOrOnlyItsMaterial) {
    if (IsSkipped()) return;
    backend.Renderer().shadows = false;
    ASSERT_GE(engine.GetService<ShaderLibrary>().Register(Swatch()), 0);
    struct Case {
        const char* what;
        bool materialSwatch;  // the material's swatch is red
        bool blockSwatch;     // the renderer's block sets green
        float materialShade;  // < 0: none
        bool blockShade;      // the block sets a shade of 0, which the program does not read from it
        Rgba expected;
    };
    const Case cases[] = {
        {"material's value", true, false, -1.f, false, {255, 0, 0, 255}},
        {"the block over the material", true, true, -1.f, false, {0, 255, 0, 255}},
        {"neither: the fallback", false, false, -1.f, false, {0, 0, 255, 255}},
        {"a material-only value ignores the block", true, false, 0.5f, true, {128, 0, 0, 255}},
    };
    float x = -2.1f;
    for (const Case& c : cases) {
        auto material = std::make_shared<Material>(c.what, "Swatch");
        if (c.materialSwatch) material->SetColor("_Swatch", {1.f, 0.f, 0.f, 1.f});
        if (c.materialShade >= 0.f) material->SetFloat("_Shade", c.materialShade);
        MeshRenderer& r = AddMesh(c.what, Quad(1.f), material, {x, 0.f, 0.f});
        MaterialPropertyBlock block;
        if (c.blockSwatch) block.SetColor("_Swatch", {0.f, 1.f, 0.f, 1.f});
        if (c.blockShade) block.SetFloat("_Shade", 0.f);
        r.SetPropertyBlock(block);
        x += 1.4f;
    }
    // First drawn instanced (a slot per instance), then, settled, as one merged batch (a slot per vertex, the
    // member's place): the same colours both ways.
    auto expectCases = [&](const char* drawnAs) {
        float at = -2.1f;
        for (const Case& c : cases) {
            // The camera sees x -2.8..2.8.
            const Rgba p = At(0.5f + at / 5.625f, 0.5f);
            EXPECT_NEAR(p.r, c.expected.r, 2) << c.what << ", " << drawnAs;
            EXPECT_NEAR(p.g, c.expected.g, 2) << c.what << ", " << drawnAs;
            EXPECT_NEAR(p.b, c.expected.b, 2) << c.what << ", " << drawnAs;
            at += 1.4f;
        }
    };
    Draw();
    expectCases("instanced");
    for (int i = 0; i <= MeshPass::kSettleFrames; ++i) Draw();
    ASSERT_EQ(backend.Renderer().LastFrame().drawCalls, 1) << "merged";
    expectCases("merged");
}

TEST_F(GlRendererTest, UnregisteredProgramName_DrawsLikeTheLitProgram) {
    if (IsSkipped()) return;
    backend.Renderer().shadows = false;
    auto lit = std::make_shared<Material>("lit", ShaderLibrary::Lit);
    auto unknown = std::make_shared<Material>("unknown", "NoSuchProgram");
    auto unlit = std::make_shared<Material>("unlit", ShaderLibrary::Unlit);
    for (const auto& m : {lit, unknown, unlit}) m->SetColor("_BaseColor", {0.8f, 0.4f, 0.2f, 1.f});
    AddMesh("lit", Quad(1.f), lit, {-1.5f, 0.f, 0.f});
    AddMesh("unknown", Quad(1.f), unknown, {0.f, 0.f, 0.f});
    AddMesh("unlit", Quad(1.f), unlit, {1.5f, 0.f, 0.f});
    Draw();
    const Rgba a = At(0.5f - 1.5f / 5.625f, 0.5f), b = At(0.5f, 0.5f), c = At(0.5f + 1.5f / 5.625f, 0.5f);
    EXPECT_EQ(std::tie(a.r, a.g, a.b), std::tie(b.r, b.g, b.b));
    EXPECT_NEAR(c.r, 204, 2) << "unlit shows the base colour as it is";
    EXPECT_GT(std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b), 20) << "lit is not";
}

TEST_F(GlRendererTest, TransparentProgram_BlendsOverWhatLiesBelowUntilRegisteredOpaque) {
    if (IsSkipped()) return;
    backend.Renderer().shadows = false;
    auto& library = engine.GetService<ShaderLibrary>();
    ShaderProgram glass;
    glass.name = "Glass";
    glass.lit = false;
    glass.transparent = true;
    glass.fragment = "vec4 Surface(vec4 color, vec3 world) { return vec4(0.0, 0.0, 1.0, 0.5); }";
    const int index = library.Register(glass);
    ASSERT_GE(index, 0);
    auto red = std::make_shared<Material>("red", ShaderLibrary::Unlit);
    red->SetColor("_BaseColor", {1.f, 0.f, 0.f, 1.f});
    AddMesh("floor", Quad(4.f), red);
    AddMesh("pane", Quad(2.f), std::make_shared<Material>("pane", "Glass"), {0.f, 1.f, 0.f});
    Draw();
    const Rgba blended = At(0.5f, 0.5f);
    EXPECT_NEAR(blended.r, 128, 3);
    EXPECT_NEAR(blended.b, 128, 3);

    // Registered again under its name: the same index, drawn with the new description from the next frame.
    glass.transparent = false;
    EXPECT_EQ(library.Register(glass), index);
    Draw();
    const Rgba opaque = At(0.5f, 0.5f);
    EXPECT_LT(opaque.r, 3);
    EXPECT_GT(opaque.b, 252);
}

}  // namespace
}  // namespace platform::test
