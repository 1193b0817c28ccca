/*
 * Opening reads every row into memory through LoadClean and prepares one upsert and one delete
 * statement that later flushes reuse. If a step of opening fails, the constructor calls Close(),
 * so after construction a non-null db_ means both statements are ready, and WriteChanges relies on
 * that. WriteChanges handles rollback and logging around WriteChangesInTransaction, which does the
 * binding and stepping.
 */
#include "platform/storage/SqliteKeyValueStore.h"

#include "platform/log/Log.h"

#include <sqlite3.h>

#include <cstdlib>
#include <system_error>
#include <utility>

namespace platform {
namespace {

// The view points into memory owned by SQLite and dies with the next step or finalize, so callers
// copy it into a string at once. The length comes from SQLite, so a text with an embedded zero
// byte stays whole.
std::string_view Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay alive and
// unchanged until the bindings are cleared.
bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    const char* data = text.data() ? text.data() : "";  // a null pointer would bind SQL NULL
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

const char* EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore() : SqliteKeyValueStore(DefaultDataDirectory() / kFileName) {}

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file) : path_(std::move(file)) {
    // SQLite can hand back a connection even when opening fails, so Close() has to run on this
    // path too.
    if (!Open()) Close();
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    // The flush has to happen here: once this destructor is done, the base class can no longer
    // reach this WriteChanges. It also needs the connection that Close() drops.
    if (db_) Flush();
    Close();
}

std::filesystem::path SqliteKeyValueStore::DefaultDataDirectory() {
    if (const char* dir = EnvironmentValue("AGRIMO_DATA_DIR")) return dir;
    // A relative value such as "data" is skipped and HOME is tried next.
    if (const char* xdg = EnvironmentValue("XDG_DATA_HOME");
        xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "agrimo";
    }
    if (const char* home = EnvironmentValue("HOME"))
        return std::filesystem::path(home) / ".local/share/agrimo";
    return "agrimo";
}

bool SqliteKeyValueStore::Open() {
    const std::string where = path_.string();
    if (path_.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(path_.parent_path(), error);
        if (error) {
            Log::Error("storage: cannot create folder {}: {}; keeping values in memory only",
                       path_.parent_path().string(), error.message());
            return false;
        }
    }
    if (sqlite3_open_v2(where.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        Log::Error("storage: cannot open {}: {}; keeping values in memory only", where,
                   db_ ? sqlite3_errmsg(db_) : "out of memory");
        return false;
    }
    // A lock held by another connection is waited for up to 250 ms before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 250);

    // journal_mode answers with the mode in force; WAL needs shared memory, which some file systems lack.
    sqlite3_stmt* journal = nullptr;
    std::string mode;
    // SQLite opens files lazily, so a file that is not a database is first noticed here rather
    // than in sqlite3_open_v2. The mode is copied before finalize frees its text.
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &journal, nullptr) == SQLITE_OK &&
        sqlite3_step(journal) == SQLITE_ROW) {
        mode = std::string(Text(journal, 0));
    }
    sqlite3_finalize(journal);
    if (mode.empty()) {
        Log::Error("storage: cannot open {}: {}; keeping values in memory only", where, sqlite3_errmsg(db_));
        return false;
    }
    if (mode != "wal") Log::Warning("storage: {} uses journal mode {} instead of wal", where, mode);

    if (!Execute("PRAGMA synchronous=NORMAL") ||
        !Execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)")) {
        Log::Error("storage: cannot open {}: {}; keeping values in memory only", where, sqlite3_errmsg(db_));
        return false;
    }

    Values values;
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (sqlite3_column_type(select, 0) == SQLITE_NULL) continue;
        values.insert_or_assign(std::string(Text(select, 0)), std::string(Text(select, 1)));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(select);
    // Only SQLITE_DONE proves that the table was read to its end. After an error halfway, the rows
    // gathered so far are dropped with the local map, since LoadClean has not run yet.
    if (rc != SQLITE_DONE ||
        sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr) != SQLITE_OK) {
        Log::Error("storage: cannot read {}: {}; keeping values in memory only", where, sqlite3_errmsg(db_));
        return false;
    }
    LoadClean(std::move(values));
    return true;
}

void SqliteKeyValueStore::Close() {
    // Statements go before the connection, because sqlite3_close refuses to close while one is
    // alive. Finalizing null does nothing, so this also works after a partly failed Open().
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteKeyValueStore::Execute(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteKeyValueStore::WriteChanges(const std::vector<Change>& changes) {
    if (!db_) return false;  // memory only: the failure to open has been logged
    std::string message;
    if (WriteChangesInTransaction(changes, message)) {
        if (lastWriteFailed_) Log::Info("storage: writing {} works again", path_.string());
        lastWriteFailed_ = false;
        return true;
    }
    // Some errors, such as a full disk, can make SQLite roll back by itself, and a failed BEGIN
    // opens nothing; ROLLBACK would then be an error. The message was saved earlier, so this call
    // cannot overwrite it.
    if (!sqlite3_get_autocommit(db_)) Execute("ROLLBACK");
    // A store that keeps failing retries every second: one error line, then quieter ones.
    if (!lastWriteFailed_) {
        Log::Error("storage: cannot write {} changed keys to {}: {}; they stay in memory and are retried",
                   changes.size(), path_.string(), message);
    } else {
        Log::Debug("storage: writing {} still fails: {}", path_.string(), message);
    }
    lastWriteFailed_ = true;
    return false;
}

bool SqliteKeyValueStore::WriteChangesInTransaction(const std::vector<Change>& changes, std::string& error) {
    // IMMEDIATE takes the write lock up front, so a competing writer is met here and not halfway
    // through the changes.
    if (!Execute("BEGIN IMMEDIATE")) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    for (const Change& change : changes) {
        sqlite3_stmt* statement = change.value ? upsert_ : erase_;
        const bool ok = BindText(statement, 1, change.key) &&
                        (!change.value || BindText(statement, 2, *change.value)) &&
                        sqlite3_step(statement) == SQLITE_DONE;
        // The error text is read before the reset. The statement must be reset before it can be
        // bound again, and clearing the bindings drops the pointers into the caller's changes.
        if (!ok) error = sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (!ok) return false;
    }
    // A COMMIT that fails as busy leaves the transaction open; the caller then rolls it back.
    if (!Execute("COMMIT")) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

}  // namespace platform
