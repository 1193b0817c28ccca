// The browser's synchronous string storage of one origin (window.localStorage) as the key-value store sees
// it. An interface so the store's rules (what is loaded, how a failed write is undone) run natively in tests
// with a scripted area; BrowserStorageArea is the real one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class WebStorageArea {
public:
    virtual ~WebStorageArea() = default;
    // False when the browser refuses the storage altogether (disabled, sandboxed frame); a full one is
    // available and refuses writes.
    virtual bool Available() = 0;
    // Every key of the area; nothing when the browser refused to list them, which is not an empty area.
    virtual std::optional<std::vector<std::string>> Keys() = 0;
    // False when the browser refused the read; otherwise `value` holds the item, or nothing when the key has
    // none.
    virtual bool Read(std::string_view key, std::optional<std::string>& value) = 0;
    // False with a reason when the browser refused the write (quota exceeded).
    virtual bool Set(std::string_view key, std::string_view value, std::string& error) = 0;
    virtual void Remove(std::string_view key) = 0;
};

}  // namespace platform
