/*
 * Picks the current language at creation and answers lookups from its table, then from the first
 * language's table, then with the key itself. Text is static and works through the global
 * instance, so it also answers while there is none. SetLanguage updates the current code and the
 * store before it raises Changed, so listeners that look their texts up again already get the new
 * language.
 */
#include "core/Localization.h"

#include "platform/app/Locale.h"
#include "platform/core/Engine.h"
#include "platform/storage/StorageService.h"

namespace Agrimo {

std::string Localization::Text(std::string_view key) {
    const Localization* self = Instance();
    const Table* table = self ? self->CurrentTable() : nullptr;
    if (table) {
        if (auto it = table->find(key); it != table->end()) return it->second;
    }
    if (self && !self->a_->languages.empty()) {
        const Table& fallback = self->a_->languages.front().texts;
        if (auto it = fallback.find(key); it != fallback.end()) return it->second;
    }
    return std::string(key);
}

std::vector<std::string> Localization::Codes() const {
    std::vector<std::string> out;
    for (const auto& l : a_->languages) out.push_back(l.code);
    return out;
}

bool Localization::Has(std::string_view code) const {
    for (const auto& l : a_->languages) {
        if (l.code == code) return true;
    }
    return false;
}

const Localization::Table* Localization::CurrentTable() const {
    for (const auto& l : a_->languages) {
        if (l.code == current_) return &l.texts;
    }
    return nullptr;
}

void Localization::OnCreate() {
    SetInstance(this);
    auto& locale = GetEngine().GetService<platform::Locale>();
    const auto stored = GetEngine().GetService<platform::StorageService>().Store().Get(StoreKey);
    // The first non-empty code that has a table wins: with tables for en and zh, a request for
    // "fr" and a stored "zh" give zh. The pick is not written back, so the stored choice stays as
    // it was.
    for (const std::string& wanted : {locale.Requested(), stored ? platform::Locale::LanguageOf(*stored) : std::string(),
                                      platform::Locale::SystemLanguage()}) {
        if (!wanted.empty() && Has(wanted)) {
            current_ = wanted;
            return;
        }
    }
    if (!a_->languages.empty()) current_ = a_->languages.front().code;
}

void Localization::SetLanguage(std::string_view code) {
    if (code == current_ || !Has(code)) return;
    current_ = std::string(code);
    GetEngine().GetService<platform::StorageService>().Store().Set(StoreKey, current_);
    Changed.Raise();
}

std::string Localization::NextLanguage() const {
    const auto& list = a_->languages;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The remainder wraps the last entry to the first: of three languages, index 2 gives (2 +
        // 1) % 3 = 0.
        if (list[i].code == current_) return list[(i + 1) % list.size()].code;
    }
    return list.empty() ? std::string() : list.front().code;
}

}  // namespace Agrimo
