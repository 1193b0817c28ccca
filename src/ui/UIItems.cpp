/*
 * Keeps one counter per resource ID in a map and builds it from the template on first use. Add
 * does the lookup, the creation and the counting; Get is an Add of zero, and Remove touches only
 * counters that exist.
 */
#include "ui/UIItems.h"

#include "ui/UIItem.h"

#include "platform/core/Engine.h"

namespace Agrimo {

void UIItems::OnCreate() {
    if (auto* parent = a_.itemsParent.Get()) parent->SetActive(!_uiItems.empty());
}

UIItem* UIItems::Add(const ResourceDataRef& data, std::int64_t count) {
    if (!data) return nullptr;
    UIItem* item = nullptr;
    // A counter destroyed elsewhere resolves to null here, so a new one is made and takes over its
    // map entry; the old amount is not carried over.
    if (auto it = _uiItems.find(data->ID()); it != _uiItems.end()) item = it->second.Get();
    if (!item) {
        if (!a_.itemTemplate) return nullptr;
        auto& object = GetEngine().Instantiate(a_.itemTemplate, a_.itemsParent.Get());
        item = object.GetComponent<UIItem>();
        if (!item) {
            // Destroyed so that a useless instance does not stay under the parent.
            object.Destroy();
            return nullptr;
        }
        object.SetActive(true);
        item->SetResource(data);
        _uiItems[data->ID()] = platform::Handle<UIItem>(item);
        if (auto* parent = a_.itemsParent.Get(); parent && !parent->ActiveSelf()) parent->SetActive(true);
    }
    item->SetCount(item->Count() + count);
    return item;
}

void UIItems::Remove(const ResourceData& data, std::int64_t count) {
    auto it = _uiItems.find(data.ID());
    if (it == _uiItems.end()) return;
    if (UIItem* item = it->second.Get()) item->SetCount(item->Count() - count);
}

UIItem* UIItems::Get(const ResourceDataRef& data) { return Add(data, 0); }

}  // namespace Agrimo
