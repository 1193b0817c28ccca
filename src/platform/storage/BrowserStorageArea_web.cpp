#include "platform/storage/BrowserStorageArea.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {

// Strings handed back to C++ are malloc'ed UTF-8 that the caller frees; 0 stands for "none".
// A read, not a write: a full storage still holds the earlier save, which must be loaded; only a storage
// the browser refuses altogether (disabled, sandboxed) throws here.
EM_JS(int, platform_storage_available, (), {
    try {
        window.localStorage.getItem("");
        return window.localStorage ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, platform_storage_keys, (), {
    try {
        const keys = [];
        for (let i = 0; i < window.localStorage.length; ++i) keys.push(window.localStorage.key(i));
        const text = JSON.stringify(keys);
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, platform_storage_get, (const char* key, int keyLength), {
    try {
        const value = window.localStorage.getItem(UTF8ToString(key, keyLength));
        if (value === null) return 0;
        const size = lengthBytesUTF8(value) + 1;
        const out = _malloc(size);
        stringToUTF8(value, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});

// 0 when written, else a malloc'ed reason.
EM_JS(char*, platform_storage_set, (const char* key, int keyLength, const char* value, int valueLength), {
    try {
        window.localStorage.setItem(UTF8ToString(key, keyLength), UTF8ToString(value, valueLength));
        return 0;
    } catch (e) {
        const text = String((e && e.name) || e);
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    }
});

EM_JS(void, platform_storage_remove, (const char* key, int keyLength), {
    try {
        window.localStorage.removeItem(UTF8ToString(key, keyLength));
    } catch (e) {
    }
});

std::optional<std::string> Take(char* text) {
    if (!text) return std::nullopt;
    std::string out(text);
    std::free(text);
    return out;
}

int Length(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

namespace platform {

bool BrowserStorageArea::Available() { return platform_storage_available() != 0; }

std::vector<std::string> BrowserStorageArea::Keys() {
    std::vector<std::string> keys;
    const auto text = Take(platform_storage_keys());
    if (!text) return keys;
    const auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_array()) return keys;
    for (const auto& key : parsed) {
        if (key.is_string()) keys.push_back(key.get<std::string>());
    }
    return keys;
}

std::optional<std::string> BrowserStorageArea::Get(std::string_view key) {
    return Take(platform_storage_get(key.data(), Length(key)));
}

bool BrowserStorageArea::Set(std::string_view key, std::string_view value, std::string& error) {
    auto reason = Take(platform_storage_set(key.data(), Length(key), value.data(), Length(value)));
    if (!reason) return true;
    error = std::move(*reason);
    return false;
}

void BrowserStorageArea::Remove(std::string_view key) { platform_storage_remove(key.data(), Length(key)); }

}  // namespace platform
