// Reading a whole file in one go. Stream iterators and stream buffers copy a file a character at a time, which
// in the browser's in-memory file system costs far more than the bytes themselves (the start reads the data
// and the glyph atlas this way).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The file's bytes exactly as stored; none when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

}  // namespace platform
