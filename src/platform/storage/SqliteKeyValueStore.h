// Native key-value store in one SQLite file (table prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL), WAL
// journal). The whole table is read once when the store opens; afterwards reads come from memory. A flush is
// one transaction holding the changed and erased keys, so a crash at any moment leaves every key with either
// its old or its new value. Keys and values are always bound as statement parameters.
//
// When the file cannot be opened (or is not a database) the store logs an error and keeps working in memory
// only; its flushes then fail and the changes stay pending. The destructor flushes what is pending.
//
// Durability: synchronous=NORMAL, so a committed flush survives a crash of the game; only a power loss may
// roll back the last flushes (never half of one).
#pragma once

#include "platform/storage/KeyValueStore.h"

#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteKeyValueStore final : public KeyValueStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Opens (or creates) DefaultDataDirectory() / kFileName.
    SqliteKeyValueStore();
    // Opens (or creates) the given file; its folder is created when missing.
    explicit SqliteKeyValueStore(std::filesystem::path file);
    ~SqliteKeyValueStore() override;

    // $AGRIMO_DATA_DIR when set and not empty; else $XDG_DATA_HOME/agrimo when it is an absolute path; else
    // $HOME/.local/share/agrimo (the current folder's "agrimo" when HOME is not set either). Resolves only;
    // the store creates the folder when it opens.
    static std::filesystem::path DefaultDataDirectory();

    // False when the file could not be opened and the store works in memory only.
    bool IsPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& Path() const { return path_; }

protected:
    bool WriteChanges(const std::vector<Change>& changes) override;

private:
    bool Open();
    void Close();
    bool Execute(const char* sql);
    bool WriteChangesInTransaction(const std::vector<Change>& changes, std::string& error);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    bool lastWriteFailed_ = false;
};

}  // namespace platform
