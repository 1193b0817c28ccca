// window.localStorage of the page's origin, through the browser's JavaScript. Web build only. Every call
// catches the exceptions the browser throws (a disabled storage, a full quota), so none reaches the caller.
#pragma once

#include "platform/storage/WebStorageArea.h"

namespace platform {

class BrowserStorageArea final : public WebStorageArea {
public:
    bool Available() override;
    std::vector<std::string> Keys() override;
    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value, std::string& error) override;
    void Remove(std::string_view key) override;
};

}  // namespace platform
