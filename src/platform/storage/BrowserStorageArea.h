// window.localStorage of the page's origin, through the browser's JavaScript. Web build only. Every call
// catches the exceptions the browser throws (a disabled storage, a full quota), so none reaches the caller.
#pragma once

#include "platform/storage/WebStorageArea.h"

namespace platform {

class BrowserStorageArea final : public WebStorageArea {
public:
    bool Available() override;
    std::optional<std::vector<std::string>> Keys() override;
    bool Read(std::string_view key, std::optional<std::string>& value) override;
    bool Set(std::string_view key, std::string_view value, std::string& error) override;
    void Remove(std::string_view key) override;
};

}  // namespace platform
