/*
 * Caches layer numbers and masks in one static record. The getters go through Get, which fills the
 * record from the current engine's table on first use; an explicit Load overwrites it at any later
 * time.
 */
#include "core/Layer.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Agrimo {

namespace {

struct Values {
    bool loaded = false;
    int gridObject = -1, drag = -1, ui = -1, uiDiorama = -1;
    platform::LayerMask ground = 0, tile = 0, slot = 0;
};

Values& Cache() {
    static Values v;
    return v;
}

const Values& Get() {
    Values& v = Cache();
    if (!v.loaded) {
        // Without a current engine the record stays unloaded: the caller gets -1 or an empty mask,
        // and the next call tries again.
        if (platform::Engine* e = platform::Engine::Current()) Layer::Load(e->Layers());
    }
    return v;
}

}  // namespace

void Layer::Load(const platform::LayerTable& table) {
    Values& v = Cache();
    // A missing name is only warned about. The record still counts as loaded, so later getters do
    // not repeat the warning.
    for (const char* name : Names) {
        if (table.IndexOf(name) < 0) platform::Log::Warning("layer \"{}\" is not defined", name);
    }
    v.gridObject = table.IndexOf("GridObject");
    v.drag = table.IndexOf("Drag");
    v.ui = table.IndexOf("UI");
    v.uiDiorama = table.IndexOf("UiDiorama");
    v.ground = table.MaskOf("Ground");
    v.tile = table.MaskOf("Tile");
    v.slot = table.MaskOf("Slot");
    v.loaded = true;
}

int Layer::GridObject() { return Get().gridObject; }
int Layer::Drag() { return Get().drag; }
int Layer::UI() { return Get().ui; }
int Layer::UiDiorama() { return Get().uiDiorama; }
platform::LayerMask Layer::GroundMask() { return Get().ground; }
platform::LayerMask Layer::TileMask() { return Get().tile; }
platform::LayerMask Layer::SlotMask() { return Get().slot; }

}  // namespace Agrimo
