#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "io/file_read.hpp"
#include "io/replacing_file_writer.hpp"

namespace tessaloon::cli {

// "-" as an output names standard output, as it does for most tools.
bool names_standard_output(const std::filesystem::path& out);

// Reads at most `most` bytes of the input file; a file that cannot be read is reported, and
// gives nothing.
std::optional<io::FileContents> read_input(const std::filesystem::path& in, std::size_t most);

// "Could not open PATH: REASON.", for any input that cannot be read.
std::string read_failure_text(const std::filesystem::path& in, const Error& error);

// Writes the output whole, to a file or to standard output; a failure is reported.
bool write_output(const std::filesystem::path& out, std::span<const std::uint8_t> bytes);

// What became of an output that could not be written.
std::string output_failure_text(const std::filesystem::path& out, const io::FileWriteResult& result);

// Where a command prints its report: standard output, unless its output went there.
std::FILE* report_stream(const std::filesystem::path& out);

}  // namespace tessaloon::cli
