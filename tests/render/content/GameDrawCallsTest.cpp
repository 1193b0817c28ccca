// Draw calls of the game's own scene once it has settled, counted by the renderer and by the GL library: a
// new game and the largest farm with a land piece on every tile.
#include "../GlCallCounter.h"
#include "GameFrameFixture.h"

#include "content/StagedSaves.h"

namespace platform::test {
namespace {

class GameDrawCalls : public GameFrame {
protected:
    // One more frame: the GL library's count of it must match the renderer's own, shadows included.
    RenderStats CountedFrame() {
        const long before = GlDrawCalls();
        engine.GetManualClock()->Advance(1.0 / 60.0);
        backend.Frame();
        const RenderStats stats = backend.Renderer().LastFrame();
        EXPECT_EQ(GlDrawCalls() - before, stats.drawCalls) << "the renderer's count against the GL library's";
        EXPECT_GT(stats.shadowDrawCalls, 0) << "shadows are still drawn";
        EXPECT_GT(stats.meshInstances, 20);
        RecordProperty("draw_calls", stats.drawCalls);
        RecordProperty("shadow_draw_calls", stats.shadowDrawCalls);
        RecordProperty("mesh_instances", stats.meshInstances);
        return stats;
    }
};

TEST_F(GameDrawCalls, NewGame_TakesAtMostTwenty) {
    if (IsSkipped()) return;
    Start("");
    EXPECT_LE(CountedFrame().drawCalls, 20);
}

TEST_F(GameDrawCalls, LargestFullFarm_TakesAtMostThirty) {
    if (IsSkipped()) return;
    int pieces = 0;
    Start(Agrimo::StagedSaves::FullFarm(*loaded.content, pieces));
    ASSERT_GT(pieces, 100);
    const RenderStats stats = CountedFrame();
    EXPECT_LE(stats.drawCalls, 30);
    EXPECT_GT(stats.meshInstances, 300);
}

}  // namespace
}  // namespace platform::test
