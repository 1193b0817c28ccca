/*
 * Fills three maps, of sprites, tags and styles, from fixed names and the game content, then
 * answers name lookups over them. Build makes the whole table in one pass. Lookups that may be
 * given a tag go through Resolve, which turns it into a sprite name first, and Unresolved uses the
 * same lookups to list the names a text gets wrong.
 */
#include "content/SpriteTable.h"

#include "platform/ui/RichText.h"

#include <cstdint>

namespace Agrimo {

namespace {

// A stable, distinct placeholder colour per name, so neighbouring icons are told apart on screen.
glm::vec4 ColorOf(std::string_view name) {
    // An FNV-1a hash over the bytes; the cast makes characters above 127 count the same whether
    // char is signed or not.
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    // One byte of the hash per channel: 0 maps to 0.25 and 255 to 1, so no channel falls below a
    // quarter.
    auto channel = [&](int shift) { return 0.25f + 0.75f * float((h >> shift) & 0xFFu) / 255.f; };
    return {channel(0), channel(8), channel(16), 1.f};
}

}  // namespace

SpriteTable SpriteTable::Build(const GameContent& content) {
    SpriteTable t;
    for (const char* name : {CanBuyPanel, CannotBuyPanel, Lock, UpgradeButton, UpgradeArrow, BarBackground, BarFill,
                             LevelStar, Panel, Backdrop, TransitionCover, ButtonAccept, ButtonClose, ButtonGear, ButtonWarn, HandPoint,
                             HandDrag, Confetti, NewBadge, RequestPanel, RequestPanelFinished, RequestPanelVip,
                             CheckMark, GreenCheck, HandIdle, TutorialVeil, HarvestBubble, Rotate, Validate,
                             Inventory, HoldArrow}) {
        t.AddSprite(name, ColorOf(name));
    }
    // These two replace the hashed colours set by the loop above, so they must come after it.
    t.sprites_[CannotBuyPanel] = {0.45f, 0.45f, 0.45f, 1.f};
    t.sprites_[Backdrop] = {0.f, 0.f, 0.f, 0.6f};
    for (const ResourceRecord* r : {&content.money, &content.xp}) t.AddSprite(r->icon, ColorOf(r->icon));
    for (const auto& r : content.resources) t.AddSprite(r.icon, ColorOf(r.icon));
    for (const auto& l : content.lands) {
        t.AddSprite(l.icon, ColorOf(l.icon));
        for (const char* suffix : {ProductivitySuffix, SpeedSuffix}) t.AddSprite(l.icon + suffix, ColorOf(l.icon + suffix));
        t.AddTag(l.typeName, l.icon);
    }
    t.AddTag("Money", content.money.icon);
    t.AddStyle("NextUpgrade", Style{{0.36f, 0.85f, 0.32f, 1.f}, 1.f});
    return t;
}

void SpriteTable::AddSprite(std::string name, glm::vec4 placeholderColor) {
    sprites_[std::move(name)] = placeholderColor;
}

void SpriteTable::AddTag(std::string tag, std::string sprite) { tags_[std::move(tag)] = std::move(sprite); }

void SpriteTable::AddStyle(std::string name, Style style) { styles_[std::move(name)] = style; }

bool SpriteTable::HasSprite(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }

const std::string* SpriteTable::Resolve(std::string_view nameOrTag) const {
    // A tag wins over a sprite of the same name, and a tag whose target is absent gives nullptr
    // without trying the sprites. The returned pointer refers into the maps, so it holds only
    // while that entry stays.
    if (auto tag = tags_.find(nameOrTag); tag != tags_.end()) {
        return HasSprite(tag->second) ? &tag->second : nullptr;
    }
    auto sprite = sprites_.find(nameOrTag);
    return sprite != sprites_.end() ? &sprite->first : nullptr;
}

const glm::vec4* SpriteTable::PlaceholderColor(std::string_view name) const {
    const std::string* sprite = Resolve(name);
    // Resolve returns only names that sprites_ holds, so this find cannot miss.
    return sprite ? &sprites_.find(*sprite)->second : nullptr;
}

const SpriteTable::Style* SpriteTable::FindStyle(std::string_view name) const {
    auto it = styles_.find(name);
    return it != styles_.end() ? &it->second : nullptr;
}

std::vector<std::string> SpriteTable::Unresolved(std::string_view richText) const {
    std::vector<std::string> missing;
    for (const auto& run : platform::RichText::Parse(richText)) {
        // A name used twice is listed twice, in the order of the text.
        if (run.kind == platform::TextRun::Kind::Sprite && !Resolve(run.sprite)) missing.push_back(run.sprite);
        for (const auto& style : run.styles) {
            if (!FindStyle(style)) missing.push_back(style);
        }
    }
    return missing;
}

}  // namespace Agrimo
