/*
 * Reads and writes whole files in binary mode, so no line ending is translated on the way.
 */
#include "support/whole_file.hpp"

#include <fstream>
#include <iterator>

namespace tessaloon::testing {

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool write_file_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so good() also reports a write that fails only then.
    file.close();
    return file.good();
}

}  // namespace tessaloon::testing
