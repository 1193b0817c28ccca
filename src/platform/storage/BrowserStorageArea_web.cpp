#include "platform/storage/BrowserStorageArea.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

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

// The keys are listed one by one, each converted on its own: a single odd key (a lone UTF-16 surrogate
// written by another script of the origin) must not make the whole listing fail and look like an empty store.
// -1 when the browser refuses to list.
EM_JS(int, platform_storage_key_count, (), {
    try {
        return window.localStorage.length;
    } catch (e) {
        return -1;
    }
});

// The key at `index`, or 0 when there is none there any more; `*refused` set to 1 when the browser refused.
EM_JS(char*, platform_storage_key, (int index, int* refused), {
    try {
        const key = window.localStorage.key(index);
        if (key === null) return 0;
        const size = lengthBytesUTF8(key) + 1;
        const out = _malloc(size);
        stringToUTF8(key, out, size);
        return out;
    } catch (e) {
        HEAP32[refused >> 2] = 1;
        return 0;
    }
});

// The item, or 0 when the key has none; `*refused` set to 1 when the browser refused the read.
EM_JS(char*, platform_storage_get, (const char* key, int keyLength, int* refused), {
    try {
        const value = window.localStorage.getItem(UTF8ToString(key, keyLength));
        if (value === null) return 0;
        const size = lengthBytesUTF8(value) + 1;
        const out = _malloc(size);
        stringToUTF8(value, out, size);
        return out;
    } catch (e) {
        HEAP32[refused >> 2] = 1;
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

std::optional<std::vector<std::string>> BrowserStorageArea::Keys() {
    const int count = platform_storage_key_count();
    if (count < 0) return std::nullopt;
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        int refused = 0;
        auto key = Take(platform_storage_key(i, &refused));
        if (refused) return std::nullopt;
        if (key) keys.push_back(std::move(*key));
    }
    return keys;
}

bool BrowserStorageArea::Read(std::string_view key, std::optional<std::string>& value) {
    int refused = 0;
    value = Take(platform_storage_get(key.data(), Length(key), &refused));
    return refused == 0;
}

bool BrowserStorageArea::Set(std::string_view key, std::string_view value, std::string& error) {
    auto reason = Take(platform_storage_set(key.data(), Length(key), value.data(), Length(value)));
    if (!reason) return true;
    error = std::move(*reason);
    return false;
}

void BrowserStorageArea::Remove(std::string_view key) { platform_storage_remove(key.data(), Length(key)); }

}  // namespace platform
