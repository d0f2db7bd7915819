#include "exchange/exchange_files.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "rom/replacing_file_writer.hpp"

namespace tessaloon::exchange {

FileRead read_exchange_file(const std::filesystem::path& path, std::size_t largest) {
    FileRead result;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        result.state = FileState::missing;
        return result;
    }
    result.state = FileState::refused;
    if (error) {
        result.problem = "cannot be read: " + error.message();
        return result;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        result.problem = "is not a regular file";
        return result;
    }
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        result.problem = "cannot be read: " + error.message();
        return result;
    }
    if (size > largest) {
        result.problem = "is " + std::to_string(size) + " bytes long, more than any file an import reads";
        return result;
    }
    std::ifstream file(path, std::ios::binary);
    result.bytes.resize(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(result.bytes.data()), static_cast<std::streamsize>(result.bytes.size()));
    if (!file || file.peek() != std::ifstream::traits_type::eof()) {
        result.problem = "cannot be read whole";
        result.bytes.clear();
        return result;
    }
    result.state = FileState::read;
    return result;
}

std::string write_exchange_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    rom::ReplacingFileWriter writer;
    rom::FileWriteResult result = writer.begin(path);
    if (result.written()) result = writer.commit(bytes);
    if (result.written()) return {};
    return "cannot be written: " + std::string(std::strerror(result.system_error));
}

std::string write_exchange_file(const std::filesystem::path& path, std::string_view text) {
    return write_exchange_file(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace tessaloon::exchange
