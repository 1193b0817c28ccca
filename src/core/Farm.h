// One level of the game: the ground with its grid, expansions, requests, its own money and camera framing.
// Created from its template when it loads, it hands its saved record to its parts; exactly one is current.
#pragma once

#include "core/SaveRecords.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/events/Event.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace Agrimo {

class GridManager;
class GridProgression;
class RequestManager;

class Farm : public platform::Component {
public:
    using Data = FarmData;

    struct Authored {
        std::int32_t index = 0;
        std::int32_t maxLevel = 1;
        glm::vec3 cameraInitialPosition{0.f};
        float cameraInitialZoom = 40.f;
        float cameraZoomMin = 20.f;
        float cameraZoomMax = 60.f;
        glm::vec2 cameraMinBounds{0.f};
        glm::vec2 cameraMaxBounds{0.f};
        bool canMoveCamera = true;
        bool canZoomCamera = true;
    };

    Farm() = default;
    explicit Farm(Authored authored) : a_(authored) {}

    // The current farm, or nullptr before the first load.
    static Farm* Current() { return current_.Get(); }

    // Destroys the current farm, instantiates the farm template at levelIndex and gives it its record.
    static Farm& Load(int levelIndex, Data& data);

    // The record stays in the save container; the farm keeps a reference to it.
    void LoadData(Data& data);
    // Sends every placed land piece back to stock and empties the grid; the saved record is not changed.
    void ClearFarm();
    // Judged on the money the counter shows (the inventory bar's price check).
    bool HasEnoughMoney(float value) const;
    // Tells the camera which ground is in play (the tiles outside locked expansions), so that panning keeps
    // it on the screen; called at load and when an expansion opens.
    void UpdateCameraArea();

    // The booked money (what the save holds).
    std::int64_t Money() const { return _data ? _data->money : 0; }
    void SetMoney(std::int64_t value);
    // Adds money with saturation at the type's limits, and shows it at once.
    void AddMoney(std::int64_t amount);
    // Books money now and keeps it off the counter until ShowMoney shows it (as its coins arrive): the
    // counter may lag the wallet, never run ahead of it.
    void BookMoney(std::int64_t amount);
    void ShowMoney(std::int64_t amount);
    // What the money counter shows: the booked money less what is still on its way.
    std::int64_t ShownMoney() const { return Money() - moneyInFlight_; }

    std::int32_t Index() const { return a_.index; }
    std::int32_t MaxLevel() const { return a_.maxLevel; }
    const Authored& Settings() const { return a_; }
    GridManager* GetGridManager() const { return gridManager_.Get(); }
    GridProgression* GetGridProgression() const { return gridProgression_.Get(); }
    RequestManager* GetRequestManager() const { return requestManager_.Get(); }
    Data* GetData() const { return _data; }

    platform::Event<> MoneyChanged;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ApplyCameraSettings();
    void ShowCounter();

    static inline platform::Handle<Farm> current_;

    Authored a_;
    platform::Handle<GridManager> gridManager_;
    platform::Handle<GridProgression> gridProgression_;
    platform::Handle<RequestManager> requestManager_;
    // The farm's record inside the save container, which outlives the farm; not owned.
    Data* _data = nullptr;
    // Booked money not shown yet; never above Money().
    std::int64_t moneyInFlight_ = 0;
};

}  // namespace Agrimo
