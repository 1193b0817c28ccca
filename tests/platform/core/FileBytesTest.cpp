/*
 * Checks that ReadFileBytes returns a file's bytes unchanged, and nothing for a missing path or a
 * folder. Each test works in a temporary folder of its own, made anew at the start and removed at
 * the end.
 */
#include "platform/core/FileBytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace platform;

namespace {
std::filesystem::path TempFolder() {
    auto dir = std::filesystem::temp_directory_path() /
               ("agrimo-file-bytes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A failed ASSERT_TRUE leaves a test before its last line, so a folder from an earlier run may
    // still be here.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode keeps "\n" from being rewritten on Windows; the temporary stream closes at the
    // semicolon, so a read that follows sees all the bytes.
    std::ofstream(path, std::ios::binary) << bytes;
}
}  // namespace

TEST(FileBytes, ReadsEveryByteOfAFileExactly) {
    const auto dir = TempFolder();
    std::string bytes;
    for (int i = 0; i < 70000; ++i) bytes += static_cast<char>((i * 7) % 256);  // NULs and bytes over 127 too
    const std::pair<const char*, std::string> cases[] = {{"big.bin", bytes}, {"empty.txt", ""}, {"crlf.txt", "a\r\nb\r\n"}};
    for (const auto& [name, content] : cases) {
        Write(dir / name, content);
        const auto read = ReadFileBytes(dir / name);
        // The empty file must also give a value, one that holds no bytes.
        ASSERT_TRUE(read) << name;
        EXPECT_EQ(*read, content) << name;
    }
    std::filesystem::remove_all(dir);
}

TEST(FileBytes, GivesNothingForAMissingFileOrAFolder) {
    const auto dir = TempFolder();
    EXPECT_FALSE(ReadFileBytes(dir / "missing.json"));
    EXPECT_FALSE(ReadFileBytes(dir));
    std::filesystem::remove_all(dir);
}
