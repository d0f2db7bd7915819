#include "exchange/exchange_files.hpp"

#include <cerrno>

#include "io/file_read.hpp"
#include "io/replacing_file_writer.hpp"

namespace tessaloon::exchange {

FileRead read_exchange_file(const std::filesystem::path& path, std::size_t largest) {
    io::FileContents contents = io::read_file(path, largest);
    FileRead result;
    if (contents.result.system_error == ENOENT) {
        result.state = FileState::missing;
    } else if (!contents.result.read()) {
        result.state = FileState::refused;
        result.problem = "cannot be read: " + io::read_failure_reason(contents.result);
    } else if (contents.result.longer) {
        result.state = FileState::refused;
        result.problem = "is longer than " + std::to_string(largest) + " bytes, more than any file an import reads";
    } else {
        result.bytes = std::move(contents.bytes);
    }
    return result;
}

std::string write_exchange_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const io::FileWriteResult written = io::replace_file(path, bytes);
    if (written.written()) return {};
    return "cannot be written: " + io::write_failure_reason(written);
}

std::string write_exchange_file(const std::filesystem::path& path, std::string_view text) {
    return write_exchange_file(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace tessaloon::exchange
