// The player's language and the text table of each language: every text the player reads is looked up here
// by key. The language is the one asked for on the command line, else the one the player chose (kept in its
// own key of the store, apart from the save), else the system's, else English.
#pragma once

#include "core/Types.h"

#include "platform/core/Component.h"
#include "platform/core/GlobalInstance.h"
#include "platform/events/Event.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Agrimo {

class Localization : public platform::Component, public platform::GlobalInstance<Localization> {
public:
    using Table = std::map<std::string, std::string, std::less<>>;
    struct Language {
        std::string code;  // "en", "zh"
        Table texts;
    };
    struct Authored {
        std::vector<Language> languages;  // the first is the fallback
    };

    static constexpr std::string_view StoreKey = "Studio.Language";

    Localization() = default;
    explicit Localization(Authored authored)
        : a_(std::make_shared<const Authored>(std::move(authored))) {}

    // The text of `key` in the current language; the key itself when no table has it (or there is no
    // Localization), so a missing text shows as its key instead of nothing.
    static std::string Text(std::string_view key);
    // The text with its "{0}", "{1}" filled in.
    template <class... Args>
    static std::string Format(std::string_view key, const Args&... args) {
        const std::string pattern = Text(key);
        try {
            return fmt::format(fmt::runtime(pattern), args...);
        } catch (const fmt::format_error&) {
            return pattern;
        }
    }

    // The name of a land kind in the current language ("land.Wheat").
    static std::string LandName(Type type) { return Text("land." + std::string(TypeName(type))); }

    const std::string& Current() const { return current_; }
    std::vector<std::string> Codes() const;
    // Switches to a language of the tables, remembers it in the store and raises Changed; an unknown code
    // or the current one changes nothing.
    void SetLanguage(std::string_view code);
    // The language after the current one, round the list: what the settings' language button picks.
    std::string NextLanguage() const;

    // Raised after the language changed; labels and widgets write their texts again.
    platform::Event<> Changed;

    void OnCreate() override;
    void OnDestroy() override { ClearInstance(this); }

private:
    bool Has(std::string_view code) const;
    const Table* CurrentTable() const;

    std::shared_ptr<const Authored> a_ = std::make_shared<const Authored>();
    std::string current_;
};

}  // namespace Agrimo
