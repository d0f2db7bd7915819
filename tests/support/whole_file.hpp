#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tessaloon::testing {

// The bytes of a file; none when it cannot be read.
std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path);

// Makes path a file of exactly these bytes; whether it could.
bool write_file_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace tessaloon::testing
