/*
 * Checks how the interface language is chosen at start and what a later switch does. Each case
 * fixes the process's locale variables, builds an engine on a manual clock, fills the store if
 * needed and then adds the texts, whose current language is read back. The order matters, because
 * the choice is already made when AddTexts returns. Format, LandName and Text are static, yet they
 * answer in the language of the texts just added.
 */
#include "core/Localization.h"

#include "core/TextTablesScene.h"

#include "platform/app/Locale.h"
#include "platform/core/Engine.h"
#include "platform/storage/StorageService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Agrimo;

namespace {

// Sets the locale variables for one case and puts the old values back afterwards.
class Environment {
public:
    // Old values are copied into strings because the pointer from getenv may not survive a later
    // setenv or unsetenv. LC_MESSAGES is cleared so that a value from the developer's shell can't
    // influence a case.
    Environment(const char* lcAll, const char* lang) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        }
        Set("LC_ALL", lcAll);
        Set("LC_MESSAGES", nullptr);
        Set("LANG", lang);
    }
    ~Environment() {
        // An empty optional means the variable did not exist before, so it is removed again and
        // not left as an empty string.
        for (const auto& [name, value] : saved_) Set(name, value ? value->c_str() : nullptr);
    }

private:
    static void Set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(Locale, LanguageOfKeepsOnlyTheLanguagePart) {
    EXPECT_EQ(platform::Locale::LanguageOf("zh_CN.UTF-8"), "zh");
    EXPECT_EQ(platform::Locale::LanguageOf("zh-TW"), "zh");
    EXPECT_EQ(platform::Locale::LanguageOf("en-GB"), "en");
    EXPECT_EQ(platform::Locale::LanguageOf("C.UTF-8"), "") << "C names no language";
    EXPECT_EQ(platform::Locale::LanguageOf("POSIX"), "");
    EXPECT_EQ(platform::Locale::LanguageOf(""), "");
}

TEST(Localization, CommandLineBeatsTheStoredChoiceWhichBeatsTheSystem) {
    struct Case {
        const char* name;
        const char* lcAll;
        const char* lang;
        const char* stored;     // Studio.Language, or none
        const char* requested;  // --lang, or empty
        const char* expected;
    };
    const Case cases[] = {
        {"no language anywhere: English", nullptr, "C.UTF-8", nullptr, "", "en"},
        {"the system's", nullptr, "zh_CN.UTF-8", nullptr, "", "zh"},
        {"LC_ALL over LANG", "en_US.UTF-8", "zh_CN.UTF-8", nullptr, "", "en"},
        {"a language without a table: English", nullptr, "fr_FR.UTF-8", nullptr, "", "en"},
        {"the stored choice over the system", nullptr, "en_US.UTF-8", "zh", "", "zh"},
        {"an unknown stored choice falls through", nullptr, "zh_CN.UTF-8", "fr", "", "zh"},
        {"the command line over the stored choice", nullptr, "zh_CN.UTF-8", "zh", "en", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the engine and the texts, which would otherwise see the machine's own
        // locale. It is also destroyed after them.
        Environment env(c.lcAll, c.lang);
        platform::Engine engine{std::make_unique<platform::ManualClock>()};
        if (c.stored) engine.GetService<platform::StorageService>().Store().Set(Localization::StoreKey, c.stored);
        const Localization& texts = test::AddTexts(engine, c.requested);
        EXPECT_EQ(texts.Current(), c.expected);
    }
}

TEST(Localization, SwitchingRaisesChangedAndIsRememberedOutsideTheSave) {
    Environment env(nullptr, "C");
    platform::Engine engine{std::make_unique<platform::ManualClock>()};
    auto& store = engine.GetService<platform::StorageService>().Store();
    store.Set("Studio.Save", "{\"appVersion\":\"0.4\"}");
    Localization& texts = test::AddTexts(engine, "");
    int changes = 0;
    texts.Changed.Subscribe([&] { ++changes; });
    EXPECT_EQ(Localization::Format("inventory.locked", 4), "Level 4");

    // English is current here, so the next language is Chinese. One call must raise one event,
    // change the static lookups and store the choice under its own key.
    texts.SetLanguage(texts.NextLanguage());
    EXPECT_EQ(texts.Current(), "zh");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Localization::Format("inventory.locked", 4), "等级.4");
    EXPECT_EQ(Localization::LandName(Type::Wheat), "小麦");
    EXPECT_EQ(store.Get(Localization::StoreKey), std::optional<std::string>("zh"));
    EXPECT_EQ(store.Get("Studio.Save"), std::optional<std::string>("{\"appVersion\":\"0.4\"}")) << "the save's text is untouched";

    // The first call repeats the current language and the second names one without a table, so the
    // count stays at 1.
    texts.SetLanguage("zh");
    texts.SetLanguage("fr");
    EXPECT_EQ(changes, 1) << "the current language or one without a table changes nothing";
    EXPECT_EQ(Localization::Text("no.such.key"), "no.such.key") << "a missing text shows its key";
}
