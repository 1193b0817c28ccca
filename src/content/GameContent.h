// The authored data of the game as read from the data folder: resources, land kinds, the level table, the
// farms and the inventory bar order. References between records are by ID and have been checked.
#pragma once

#include "core/Types.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Agrimo {

struct ResourceRecord {
    std::string id;
    std::int64_t moneyValue = 0;
    std::int32_t expValue = 0;
    std::string icon;
};

// An authored land kind. Its kind's name and number (the number saves write), its cost step, its name in
// every language (filed as "land.<kind>" in the text tables) and the name of its art builder make a new kind
// a record of lands.json and a builder in src/content/art.
struct LandRecord {
    std::string id;
    Type type = Type::None;
    std::string typeName;
    float upgradeCostStep = 0.f;
    float productionTime = 0.f;
    std::int64_t price = 0;
    std::string resource;
    std::string rareResource;
    std::string icon;
    std::vector<glm::ivec2> units;
    std::int32_t unlockLevel = -1;  // the level whose reaching unlocks it; -1: never
    float popupHeight = 2.f;
    std::string art;
    std::map<std::string, std::string> names;  // by language code
};

struct LevelRecord {
    std::int32_t moneyReward = 0;
    std::int32_t xpTarget = 0;
    std::string unlocks;  // land ID, or empty (from the lands' unlockLevel)
};

// A rectangle of grid cells locked by a block: a border block (levelToUnlock 0) or an expansion, whose name
// is its scene object's name.
struct BlockRecord {
    std::string name;
    glm::ivec2 cell{0};  // lowest (x, y) cell
    glm::ivec2 size{1};  // cells along x and y
    std::int32_t levelToUnlock = 0;
};

struct FarmRecord {
    std::int32_t index = 0;
    std::string name;
    std::int32_t maxLevel = 1;
    std::int32_t columns = 8;
    std::int32_t rows = 8;
    float tileSize = 1.3f;
    glm::vec3 cameraInitialPosition{0.f};
    float cameraInitialZoom = 40.f;
    float cameraZoomMin = 25.f;
    float cameraZoomMax = 55.f;
    glm::vec2 cameraMinBounds{0.f};
    glm::vec2 cameraMaxBounds{0.f};
    bool canMoveCamera = true;
    bool canZoomCamera = true;
    std::vector<BlockRecord> expansions;    // in save order
    std::vector<BlockRecord> borderBlocks;
    glm::ivec2 truckCell{-2, 0};            // a cell position outside the grid
};

// An authored request: resource IDs with the amounts asked for.
struct RequestRecord {
    struct Cost {
        std::string resource;
        std::int32_t count = 0;
    };
    std::string id;
    bool isVip = false;
    std::vector<Cost> currenciesCost;
};

// What the game answers to each moment of play (sound, vibration), keyed by the cue names of GameCues, and
// the music loop.
struct FeedbackRecord {
    struct Cue {
        std::string name;
        std::string sound;  // empty: silent
        float gain = 1.f;
        bool streak = false;
        std::int32_t vibrateMs = 0;
    };
    std::vector<Cue> cues;  // in GameCues order
    std::string music;
    float musicGain = 0.f;
};

// The texts the player reads in one language, by key. Every language has the same keys.
struct TextTable {
    std::string language;  // "en", "zh"
    std::map<std::string, std::string> entries;
};

struct GameContent {
    ResourceRecord money;
    ResourceRecord xp;
    std::vector<ResourceRecord> resources;
    std::vector<LandRecord> lands;
    std::vector<LevelRecord> levels;
    std::vector<FarmRecord> farms;
    std::vector<std::string> inventoryBar;  // land IDs in bar order
    RequestRecord requestInfoTemplate;  // copied for every generated request
    RequestRecord firstRequest;         // the tutorial's first request
    FeedbackRecord feedback;
    std::vector<TextTable> texts;       // English first

    const ResourceRecord* FindResource(const std::string& id) const;
    const LandRecord* FindLand(const std::string& id) const;
    const TextTable* FindTexts(const std::string& language) const;
};

}  // namespace Agrimo
