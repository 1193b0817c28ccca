// The authored data loader over damaged data files, given as texts: the first byte of an input picks the
// file, the rest is its text; the other files are the game's own. What the loader accepts goes through the arithmetic the game
// does on authored values alone.
#include "FuzzGame.h"

#include "content/GameScene.h"
#include "core/ProductionCycle.h"
#include "core/UnitPrefix.h"
#include "economy/ExperienceManager.h"
#include "economy/RequestInfo.h"
#include "economy/UpgradeManager.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Keeps the computed values alive (unsigned: the sum may wrap).
std::uint64_t fuzz_content_sink = 0;

namespace {

constexpr std::array<const char*, 9> Files{"resources.json", "lands.json",    "levels.json",
                                           "farms.json",     "requests.json", "inventory_bar.json",
                                           "feedback.json",  "texts.en.json", "texts.zh.json"};

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::array<std::string, Files.size()>& GameFiles() {
    static const auto files = [] {
        std::array<std::string, Files.size()> out;
        for (std::size_t i = 0; i < Files.size(); ++i) out[i] = ReadText(std::filesystem::path(AGRIMO_DATA_DIR_DEFAULT) / Files[i]);
        return out;
    }();
    return files;
}

// The arithmetic the game does on authored values alone: rewards split into money items, request rewards,
// cycle lengths, prices shown on the bar, the save's limits.
void CheckArithmetic(const Agrimo::GameContent& content) {
    for (const auto& level : content.levels) {
        std::int64_t paid = 0;
        for (std::int64_t part : Agrimo::ExperienceManager::SplitReward(level.moneyReward)) paid += part;
        if (level.moneyReward > 0 && paid != level.moneyReward) fuzz::Fail("a level reward is not paid in full");
    }
    std::vector<Agrimo::ResourceDataRef> resources;
    for (const auto& r : content.resources) {
        resources.push_back(std::make_shared<const Agrimo::ResourceData>(
            Agrimo::ResourceData::Authored{r.id, r.moneyValue, r.expValue, r.icon, nullptr}));
    }
    for (const auto* request : {&content.requestInfoTemplate, &content.firstRequest}) {
        std::vector<Agrimo::RequestInfo::Request> targets;
        for (const auto& cost : request->currenciesCost) {
            for (const auto& r : resources) {
                if (r->ID() == cost.resource) targets.push_back({r, cost.count});
            }
        }
        fuzz_content_sink += static_cast<std::uint64_t>(Agrimo::RequestInfo(std::move(targets), request->isVip).MoneyReward());
    }
    for (const auto& land : content.lands) {
        for (std::int32_t l = 0; l < 12; ++l) {
            if (!(Agrimo::UpgradeManager::SpeedValue(land.productionTime, l) >= Agrimo::ProductionCycle::MinSpeedProduction)) {
                fuzz::Fail("a cycle shorter than the shortest");
            }
        }
        fuzz_content_sink += static_cast<std::uint64_t>(Agrimo::UnitPrefix::SetMetricPrefix(land.price).size());
    }
    const Corvel::SaveLimits limits = Agrimo::GameScene::SaveLimitsOf(content);
    fuzz_content_sink += static_cast<std::uint64_t>(limits.grids.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLogs();
    if (size == 0) return 0;
    static Agrimo::ContentLoader::Texts texts = [] {
        Agrimo::ContentLoader::Texts t;
        for (std::size_t i = 0; i < Files.size(); ++i) t[Files[i]] = GameFiles()[i];
        return t;
    }();
    const std::size_t replaced = data[0] % Files.size();
    std::string& slot = texts[Files[replaced]];
    slot.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    const Agrimo::ContentLoader::Result loaded = Agrimo::ContentLoader::LoadTexts(texts);
    slot = GameFiles()[replaced];
    if (!loaded) {
        if (loaded.error.empty()) fuzz::Fail("content refused without a reason");
        return 0;
    }
    CheckArithmetic(*loaded.content);
    return 0;
}
