// Where the shadows of a busy farm fall, block by block, against a map recorded from an earlier renderer
// (tests/render/content/shadows_merged_groups.txt): a change to how the shadow map is fitted or filled must
// leave the shadows on the ground where they were. AGRIMO_RECORD_SHADOWS=1 writes the map anew.
#include "GameFrameFixture.h"

#include "content/StagedSaves.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform::test {
namespace {

constexpr int kBlock = 6;
constexpr int kColumns = GameFrame::kWidth / kBlock;
constexpr int kRows = GameFrame::kHeight / kBlock;

std::filesystem::path MapFile() {
    return std::filesystem::path(AGRIMO_DATA_DIR_DEFAULT).parent_path() / "tests/render/content/shadows_merged_groups.txt";
}

// How many of the shadow blocks of `from` have one in `to` at most one block away.
struct Matching {
    int blocks = 0;
    int matched = 0;
    double Share() const { return blocks ? static_cast<double>(matched) / blocks : 0.0; }
};

Matching Match(const std::vector<std::string>& from, const std::vector<std::string>& to) {
    Matching m;
    const int rows = static_cast<int>(from.size());
    for (int r = 0; r < rows; ++r) {
        const int columns = static_cast<int>(from[static_cast<std::size_t>(r)].size());
        for (int c = 0; c < columns; ++c) {
            if (from[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != '#') continue;
            ++m.blocks;
            bool near = false;
            for (int dr = -1; dr <= 1 && !near; ++dr) {
                for (int dc = -1; dc <= 1 && !near; ++dc) {
                    const int rr = r + dr, cc = c + dc;
                    near = rr >= 0 && rr < rows && cc >= 0 && cc < columns &&
                           to[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)] == '#';
                }
            }
            m.matched += near ? 1 : 0;
        }
    }
    return m;
}

class ShadowPlacement : public GameFrame {
protected:
    std::vector<std::uint8_t> Picture(bool shadows) {
        backend.Renderer().shadows = shadows;
        std::vector<std::uint8_t> pixels;
        // The clock stands still, so the scene is the same in each picture.
        backend.Frame([&] { pixels = backend.Renderer().ReadPixels(); });
        return pixels;
    }

    // '#' for a block of which at least a third is darker with shadows than without, '.' otherwise; rows from
    // the top of the screen.
    std::vector<std::string> ShadowMap() {
        const std::vector<std::uint8_t> lit = Picture(false);
        const std::vector<std::uint8_t> shaded = Picture(true);
        EXPECT_EQ(Picture(true), shaded) << "the scene must stand still between pictures";
        const glm::ivec2 size = backend.Renderer().FramebufferSize();
        std::vector<std::string> map(kRows, std::string(kColumns, '.'));
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kColumns; ++col) {
                int dark = 0;
                for (int y = 0; y < kBlock; ++y) {
                    for (int x = 0; x < kBlock; ++x) {
                        const int py = size.y - 1 - (row * kBlock + y), px = col * kBlock + x;
                        const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(px)) * 4;
                        const int drop = (lit[i] + lit[i + 1] + lit[i + 2]) - (shaded[i] + shaded[i + 1] + shaded[i + 2]);
                        dark += drop >= 30 ? 1 : 0;
                    }
                }
                if (dark * 3 >= kBlock * kBlock) map[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = '#';
            }
        }
        return map;
    }
};

TEST_F(ShadowPlacement, MergedGroups_ShadowsFallWhereTheyDid) {
    if (IsSkipped()) return;
    Start(Agrimo::StagedSaves::MergedGroups(*loaded.content));
    const std::vector<std::string> now = ShadowMap();
    const char* record = std::getenv("AGRIMO_RECORD_SHADOWS");
    if (record && std::string(record) == "1") {
        std::ofstream out(MapFile());
        for (const std::string& line : now) out << line << '\n';
        GTEST_SKIP() << "recorded " << MapFile();
    }
    std::ifstream in(MapFile());
    ASSERT_TRUE(in) << MapFile();
    std::vector<std::string> before;
    for (std::string line; std::getline(in, line);) before.push_back(line);
    ASSERT_EQ(before.size(), now.size());
    for (std::size_t r = 0; r < now.size(); ++r) ASSERT_EQ(before[r].size(), now[r].size());
    std::ostringstream picture;
    for (const std::string& line : now) picture << line << '\n';
    const Matching found = Match(before, now), kept = Match(now, before);
    ASSERT_GT(found.blocks, 40) << "the recorded farm shows shadows";
    // A sharper or softer edge moves a block by one; shadows moved, lost or added leave many unmatched.
    EXPECT_GE(found.Share(), 0.85) << "recorded shadows still there; now:\n" << picture.str();
    EXPECT_GE(kept.Share(), 0.85) << "no new shadows; now:\n" << picture.str();
}

}  // namespace
}  // namespace platform::test
