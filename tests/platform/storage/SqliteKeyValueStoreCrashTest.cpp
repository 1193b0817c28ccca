// A flush is one transaction: a process that dies at any moment of a flush leaves every key with either its
// old or its new value. The writer runs in a forked child that dies without closing anything, either at an
// exact point inside the flush (SQLite's row and commit hooks, installed on the store's connection through
// sqlite3_auto_extension, call _exit) or at a random moment (SIGKILL from the parent while it flushes in a
// loop). A flush writes ~5 MB, more than the page cache holds, so SQLite spills uncommitted pages into the
// WAL file before the commit: what is tested includes the recovery that ignores them.
#include "platform/storage/SqliteKeyValueStore.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 600;
constexpr int kDiedInsideFlush = 42;
constexpr int kFlushCompleted = 43;

std::string Key(int i) {
    return fmt::format("key{:04}", i);
}
std::string Value(int generation, int i) {
    return fmt::format("gen{}-", generation) +
           std::string(8000, static_cast<char>('a' + (i + generation) % 26));
}

// Generation of one value ("gen7-..." -> 7), or -1.
int GenerationOf(const std::string& value) {
    if (value.rfind("gen", 0) != 0) return -1;
    return std::atoi(value.c_str() + 3);
}

// Hooks for the child process only.
long g_rowsBeforeExit = 0;  // > 0: _exit after this many more rows are written
bool g_exitAtCommit = false;

void OnRowWritten(void*, int, const char*, const char*, sqlite3_int64) {
    if (g_rowsBeforeExit > 0 && --g_rowsBeforeExit == 0) ::_exit(kDiedInsideFlush);
}
int OnCommit(void*) {
    if (g_exitAtCommit) ::_exit(kDiedInsideFlush);  // every row written, COMMIT not done
    return 0;
}
int InstallHooks(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_update_hook(db, OnRowWritten, nullptr);
    sqlite3_commit_hook(db, OnCommit, nullptr);
    return SQLITE_OK;
}

// Runs body in a forked child that ends with _exit (no destructor, no flush at exit); returns its exit code.
int RunInChild(const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::string> Load(const fs::path& file) {
    SqliteKeyValueStore store(file);
    std::map<std::string, std::string> values;
    for (int i = 0; i < kKeys; ++i) {
        if (auto value = store.Get(Key(i))) values[Key(i)] = *value;
    }
    if (auto doomed = store.Get("doomed")) values["doomed"] = *doomed;
    return values;
}

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "agrimo-crash-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        file_ = dir_ / "prefs.sqlite3";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Generation 1 is flushed; then generation 2 (every key changed and "doomed" erased) is flushed with
    // `arm` having set up where the child dies.
    int WriteTwoGenerations(const std::function<void()>& arm) {
        return RunInChild([&] {
            sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(InstallHooks));
            SqliteKeyValueStore store(file_);
            if (!store.IsPersistent()) ::_exit(1);
            for (int i = 0; i < kKeys; ++i) store.Set(Key(i), Value(1, i));
            store.Set("doomed", "gen1-doomed");
            if (!store.Flush()) ::_exit(2);
            for (int i = 0; i < kKeys; ++i) store.Set(Key(i), Value(2, i));
            store.Erase("doomed");
            arm();
            ::_exit(store.Flush() ? kFlushCompleted : 3);
        });
    }

    void ExpectGeneration(int generation) {
        const auto values = Load(file_);
        ASSERT_EQ(values.size(), static_cast<std::size_t>(kKeys) + (generation == 1 ? 1 : 0));
        for (int i = 0; i < kKeys; ++i) ASSERT_EQ(values.at(Key(i)), Value(generation, i)) << Key(i);
        EXPECT_EQ(values.count("doomed"), generation == 1 ? 1u : 0u);
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(CrashTest, DeathAfterTheFirstRowOfAFlushKeepsTheOldValues) {
    ASSERT_EQ(WriteTwoGenerations([] { g_rowsBeforeExit = 1; }), kDiedInsideFlush);
    ExpectGeneration(1);
}

TEST_F(CrashTest, DeathHalfWayThroughAFlushKeepsTheOldValues) {
    ASSERT_EQ(WriteTwoGenerations([] { g_rowsBeforeExit = kKeys / 2; }), kDiedInsideFlush);
    ExpectGeneration(1);
}

TEST_F(CrashTest, DeathAfterTheLastRowBeforeCommitKeepsTheOldValues) {
    ASSERT_EQ(WriteTwoGenerations([] { g_rowsBeforeExit = kKeys + 1; }), kDiedInsideFlush);
    ExpectGeneration(1);
}

TEST_F(CrashTest, DeathInsideCommitKeepsTheOldValues) {
    ASSERT_EQ(WriteTwoGenerations([] { g_exitAtCommit = true; }), kDiedInsideFlush);
    ExpectGeneration(1);
}

TEST_F(CrashTest, DeathRightAfterAFlushKeepsTheNewValues) {
    ASSERT_EQ(WriteTwoGenerations([] {}), kFlushCompleted);
    ExpectGeneration(2);
}

TEST_F(CrashTest, KillAtRandomMomentsNeverMixesTwoFlushes) {
    int lastGeneration = 0;
    for (int delayMicroseconds : {0, 1500, 4000, 9000, 17000, 31000}) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            SqliteKeyValueStore store(file_);
            int generation = GenerationOf(store.Get(Key(0)).value_or("gen0-"));
            for (bool first = true;; first = false) {
                ++generation;
                for (int i = 0; i < kKeys; ++i) store.Set(Key(i), Value(generation, i));
                if (!store.Flush()) ::_exit(1);
                if (first) {
                    [[maybe_unused]] ssize_t n = ::write(ready[1], "x", 1);  // one flush has committed
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

        const auto values = Load(file_);
        ASSERT_EQ(values.size(), static_cast<std::size_t>(kKeys));
        std::set<int> generations;
        for (const auto& [key, value] : values) generations.insert(GenerationOf(value));
        ASSERT_EQ(generations.size(), 1u)
            << "a flush was half written (kill after " << delayMicroseconds << " us)";
        const int generation = *generations.begin();
        for (int i = 0; i < kKeys; ++i) ASSERT_EQ(values.at(Key(i)), Value(generation, i));
        EXPECT_GT(generation, lastGeneration);  // each child committed at least one flush
        lastGeneration = generation;
    }
}

}  // namespace
}  // namespace platform
