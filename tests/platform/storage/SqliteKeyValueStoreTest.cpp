// SqliteKeyValueStore on real files in a temporary folder.
#include "platform/storage/SqliteKeyValueStore.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each instance, removed with everything in it at the end. Declare it
// before the stores that use it, so that they close their files first.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string and not a
        // literal.
        std::string pattern = (fs::temp_directory_path() / "agrimo-storage-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Sets or clears an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the pointer from getenv may no longer hold after the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        // Null removes the variable, while "" sets it to an empty value; the tests need both
        // cases.
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // Without an old value the variable was not set before, so it is removed again rather than
        // left empty.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Keeps the pointer, not a copy, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// The table as a second, independent connection sees it: what has really reached the file.
std::map<std::string, std::string> ReadTable(const fs::path& file) {
    // Stays empty if the file cannot be opened or has no such table, so a comparison with expected
    // rows fails instead of the helper.
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error, so looking at the file can never
    // bring it into being.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr) == SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                auto text = [&](int column) {
                    // The length comes from SQLite and not from a terminator, so the text is taken
                    // whole.
                    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, column)),
                                       static_cast<std::size_t>(sqlite3_column_bytes(select, column)));
                };
                rows[text(0)] = text(1);
            }
        }
        // Finalizing comes before closing, since sqlite3_close refuses while a statement is open.
        // A null statement, left by a failed prepare, is a harmless no-op.
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return rows;
}

// Returns the first column of the first row as text, or an empty string when the statement gives
// no row.
std::string Pragma(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string result;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        // The text belongs to the statement, so it is copied before sqlite3_finalize releases it.
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

class SqliteKeyValueStoreTest : public ::testing::Test {
protected:
    // The "data" level is not created by the fixture, so each test that opens this path also
    // relies on the store making the folder.
    fs::path File() const { return dir_.Path() / "data" / SqliteKeyValueStore::kFileName; }
    TempDir dir_;
};

TEST_F(SqliteKeyValueStoreTest, RoundTripThroughTheFile) {
    {
        SqliteKeyValueStore store(File());  // the "data" folder does not exist yet
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.Has("Studio.Save"));
        store.Set("Studio.Save", R"({"appVersion":"0.4"})");
        store.Set("Studio.TrackedDatas", "{}");
        EXPECT_TRUE(store.Flush());
    }
    // WAL mode is recorded in the database file, so a separate connection still reports it after
    // the store has closed.
    EXPECT_EQ(Pragma(File(), "PRAGMA journal_mode"), "wal");
    SqliteKeyValueStore reopened(File());
    EXPECT_EQ(reopened.Get("Studio.Save"), R"({"appVersion":"0.4"})");
    EXPECT_EQ(reopened.Get("Studio.TrackedDatas"), "{}");
    EXPECT_FALSE(reopened.HasPendingChanges());
}

TEST_F(SqliteKeyValueStoreTest, AwkwardKeysAndValuesAreStoredVerbatim) {
    std::string binaryish;
    // The counter is an int because a char could not reach 256 and end the loop. The result has
    // 255 bytes and is not valid UTF-8 as a whole.
    for (int c = 1; c < 256; ++c) binaryish.push_back(static_cast<char>(c));  // every byte but NUL
    const std::map<std::string, std::string> values = {
        {"quotes", R"(it's "quoted" '' "" \' \")"},
        {"sql", "'); DROP TABLE prefs; --"},
        {"'); DROP TABLE prefs; --", "a key that is SQL too"},
        {"binaryish", binaryish},
        {"unicode", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x90\x84"},
        {"empty", ""},
        {"", "empty key"},
        {"lines", "one\ntwo\r\nthree\t%s %d ?1 :name @x $y"},
    };
    {
        SqliteKeyValueStore store(File());
        for (const auto& [key, value] : values) store.Set(key, value);
        ASSERT_TRUE(store.Flush());
    }
    // Comparing whole maps also catches extra rows, and a key or value run as SQL would have
    // changed or dropped the table.
    EXPECT_EQ(ReadTable(File()), values);  // the table is still there, with exactly these rows
    SqliteKeyValueStore reopened(File());
    for (const auto& [key, value] : values) EXPECT_EQ(reopened.Get(key), value) << key;
}

TEST_F(SqliteKeyValueStoreTest, EraseSurvivesReopen) {
    {
        SqliteKeyValueStore store(File());
        store.Set("keep", "1");
        store.Set("drop", "2");
        ASSERT_TRUE(store.Flush());
        // Erased only after a flush has put the row into the file, so the second flush has a real
        // row to delete.
        store.Erase("drop");
        ASSERT_TRUE(store.Flush());
    }
    SqliteKeyValueStore reopened(File());
    EXPECT_FALSE(reopened.Has("drop"));
    EXPECT_EQ(reopened.Get("keep"), "1");
}

TEST_F(SqliteKeyValueStoreTest, UnflushedWritesAreNotInTheFile) {
    SqliteKeyValueStore store(File());
    store.Set("a", "old");
    ASSERT_TRUE(store.Flush());
    store.Set("a", "new");
    store.Set("b", "new");
    EXPECT_EQ(store.Get("a"), "new");  // reads see the write at once
    EXPECT_EQ(ReadTable(File()), (std::map<std::string, std::string>{{"a", "old"}}));
    {
        // Opened while the first store still holds unflushed changes, which shows that they live
        // in that store's memory alone.
        SqliteKeyValueStore other(File());  // a second store loads what is in the file
        EXPECT_EQ(other.Get("a"), "old");
        EXPECT_FALSE(other.Has("b"));
    }
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadTable(File()), (std::map<std::string, std::string>{{"a", "new"}, {"b", "new"}}));
}

TEST_F(SqliteKeyValueStoreTest, TickWritesTheFileAtMostOnceASecond) {
    SqliteKeyValueStore store(File());
    store.Set("k", "1");
    // The first change is written at the first tick, whatever its time. From then on, 100.5 is too
    // early and 101.0, exactly one second later, is enough.
    store.Tick(100.0);
    // For a missing row, operator[] yields an empty string, so the comparison fails rather than
    // throws.
    EXPECT_EQ(ReadTable(File())["k"], "1");
    store.Set("k", "2");
    store.Tick(100.5);
    EXPECT_EQ(ReadTable(File())["k"], "1");
    store.Tick(101.0);
    EXPECT_EQ(ReadTable(File())["k"], "2");
    store.Set("k", "3");
    store.OnPause();  // pause writes at once, whatever the time
    EXPECT_EQ(ReadTable(File())["k"], "3");
}

TEST_F(SqliteKeyValueStoreTest, DestructorWritesPendingChanges) {
    {
        // The inner scope destroys the store before the table is read; nothing else here asks for
        // a write.
        SqliteKeyValueStore store(File());
        store.Set("k", "v");
    }
    EXPECT_EQ(ReadTable(File())["k"], "v");
}

TEST_F(SqliteKeyValueStoreTest, FlushBlockedByAnotherWriterFailsThenSucceeds) {
    SqliteKeyValueStore store(File());
    store.Set("k", "1");
    ASSERT_TRUE(store.Flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Takes SQLite's write lock at once instead of at the first write. WAL allows one writer at a
    // time, so the store's flush cannot get through while this transaction is open.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.Set("k", "2");
    {
        LogCapture log;
        EXPECT_FALSE(store.Flush());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "storage: cannot write 1 changed keys"));
    }
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(store.Get("k"), "2");
    // Ends the transaction and releases the lock; the pending "2" can then be written without
    // another Set.
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    {
        LogCapture log;
        EXPECT_TRUE(store.Flush());
        EXPECT_TRUE(log.Contains(LogLevel::Info, "works again"));
    }
    EXPECT_EQ(ReadTable(File())["k"], "2");
}

// Checks that a store whose file cannot be used logs the expected error and still serves reads,
// writes and erases from memory. The capture is created before the store because the error comes
// from its constructor.
void ExpectWorksInMemoryOnly(const fs::path& file, std::string_view expectedLogFragment) {
    LogCapture log;
    SqliteKeyValueStore store(file);
    EXPECT_TRUE(log.Contains(LogLevel::Error, expectedLogFragment)) << file;
    EXPECT_FALSE(store.IsPersistent());
    store.Set("k", "v");
    EXPECT_EQ(store.Get("k"), "v");
    EXPECT_TRUE(store.Has("k"));
    EXPECT_FALSE(store.Flush());
    // Two ticks five seconds apart, then a quit, pass through the flush policy with no file behind
    // it; the value must simply stay usable.
    store.Tick(0.0);
    store.Tick(5.0);
    store.OnQuit();
    store.Erase("k");
    EXPECT_FALSE(store.Has("k"));
}

TEST_F(SqliteKeyValueStoreTest, FolderThatCannotBeCreatedLogsAndKeepsWorkingInMemory) {
    // The temporary stream closes at the end of the statement, leaving a regular file. A path
    // below a regular file cannot be created as a folder.
    std::ofstream(dir_.Path() / "blocker") << "a file where a folder should be";
    ExpectWorksInMemoryOnly(dir_.Path() / "blocker" / "prefs.sqlite3", "storage: cannot create folder");
}

TEST_F(SqliteKeyValueStoreTest, FileThatIsNotADatabaseLogsAndIsLeftAlone) {
    const fs::path file = dir_.Path() / "prefs.sqlite3";
    // A SQLite file begins with a fixed header text, which 4096 x characters do not have, so
    // SQLite rejects it.
    const std::string garbage(4096, 'x');
    std::ofstream(file) << garbage;
    ExpectWorksInMemoryOnly(file, "storage: cannot open");
    std::ifstream in(file);
    // Read after the helper's store is gone, so opening, failed flushes and destruction together
    // must not have changed a byte.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST_F(SqliteKeyValueStoreTest, PathThatIsAFolderLogsAndKeepsWorkingInMemory) {
    // The folder exists, so this gets past creating it and fails at opening a folder as a database
    // file.
    ExpectWorksInMemoryOnly(dir_.Path(), "storage: cannot open");
}

TEST(SqliteKeyValueStoreDefaults, DataDirectoryFromTheEnvironment) {
    {
        // The override is used exactly as given, without an "agrimo" folder added, and wins over
        // XDG_DATA_HOME.
        ScopedEnv data("AGRIMO_DATA_DIR", "/tmp/agrimo-override");
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(SqliteKeyValueStore::DefaultDataDirectory(), fs::path("/tmp/agrimo-override"));
    }
    {
        // An empty override counts as not set, so the choice falls to XDG_DATA_HOME, with "agrimo"
        // added below it.
        ScopedEnv data("AGRIMO_DATA_DIR", "");
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        EXPECT_EQ(SqliteKeyValueStore::DefaultDataDirectory(), fs::path("/xdg/agrimo"));
    }
    {
        ScopedEnv data("AGRIMO_DATA_DIR", nullptr);
        // A relative XDG_DATA_HOME is skipped as if it were unset, and the folder is derived from
        // HOME, as in the next case.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/is/ignored");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(SqliteKeyValueStore::DefaultDataDirectory(), fs::path("/home/player/.local/share/agrimo"));
    }
    {
        ScopedEnv data("AGRIMO_DATA_DIR", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(SqliteKeyValueStore::DefaultDataDirectory(), fs::path("/home/player/.local/share/agrimo"));
    }
}

TEST(SqliteKeyValueStoreDefaults, DefaultStoreCreatesItsFolder) {
    TempDir dir;
    // Two levels are missing, so the store has to create the parent as well as the folder itself.
    const fs::path folder = dir.Path() / "nested" / "agrimo";
    ScopedEnv data("AGRIMO_DATA_DIR", folder.c_str());
    {
        // The variable has to be set before this line, because the default constructor picks the
        // folder from it.
        SqliteKeyValueStore store;
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.Path(), folder / "prefs.sqlite3");
        // No flush follows: the destructor at the end of the block writes the value that the table
        // is checked for.
        store.Set("k", "v");
    }
    EXPECT_TRUE(fs::is_regular_file(folder / "prefs.sqlite3"));
    EXPECT_EQ(ReadTable(folder / "prefs.sqlite3")["k"], "v");
}

}  // namespace
}  // namespace platform
