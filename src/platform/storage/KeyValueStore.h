// Persistent key-value store of strings, where the application keeps its save texts.
//
// Every read and write goes to an in-memory copy at once; a subclass writes the changed keys to its backing
// store on Flush(). When that happens:
//   - Flush(): on request;
//   - OnPause() / OnFocusLost() / OnQuit(): the engine calls these, each flushes at once;
//   - Tick(realTimeSeconds): called every frame, flushes when something changed and at least one second of
//     real time has passed since the last flush (the first change after start is flushed at the next Tick).
// A failed flush keeps the changes pending, so the next flush tries them again.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class KeyValueStore {
public:
    static constexpr double kTickFlushInterval = 1.0;  // seconds of real time between two flushes in Tick
    using Values = std::map<std::string, std::string, std::less<>>;

    KeyValueStore() = default;
    virtual ~KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    std::optional<std::string> Get(std::string_view key) const;
    bool Has(std::string_view key) const;
    // Setting a key to the value it already has changes nothing (and does not make the store dirty).
    void Set(std::string_view key, std::string_view value);
    // Sets the key to what `make` returns, made only when the value is wanted: by a read of the key, a flush
    // or a Tick that flushes. For a text rewritten every frame that only has to be current when it is read
    // or stored; a later Set, Erase or SetLater of the key replaces it.
    void SetLater(std::string_view key, std::function<std::string()> make);
    void Erase(std::string_view key);

    // Writes the pending changes now. True when nothing is left pending.
    bool Flush();
    bool HasPendingChanges() const { return !dirtyKeys_.empty() || !later_.empty(); }

    void Tick(double realTimeSeconds);
    void OnPause() { Flush(); }
    void OnFocusLost() { Flush(); }
    void OnQuit() { Flush(); }

protected:
    // One changed key: its new value, or nullptr when the key was erased.
    struct Change {
        std::string_view key;
        const std::string* value;
    };
    // Writes all the changes or none of them; false on failure (the changes stay pending).
    virtual bool WriteChanges(const std::vector<Change>& changes) = 0;

    // For subclasses that load their backing store when they open: the values become the store's content
    // without being pending.
    void LoadClean(Values values);

private:
    // Turns the values set for later into plain ones (all of them, or the one key).
    void MakeLaterValues() const;
    void MakeLaterValue(std::string_view key) const;
    void Put(std::string_view key, std::string_view value) const;

    // Mutable: a read may first make a value set for later.
    mutable Values values_;
    mutable std::set<std::string, std::less<>> dirtyKeys_;
    mutable std::map<std::string, std::function<std::string()>, std::less<>> later_;
    std::optional<double> lastTickTime_;
    std::optional<double> lastFlushTime_;  // real time (from Tick) of the last successful flush
};

}  // namespace platform
