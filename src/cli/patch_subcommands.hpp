#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cli/command.hpp"

namespace tessaloon::cli {

// The three parts of `tessaloon-tiles patch`.
extern const Command kPatchMakeCommand;
extern const Command kPatchApplyCommand;
extern const Command kPatchInfoCommand;

// Reads an image or a patch whole, reporting a file that cannot be read or is larger than any
// patch handles. Nothing when it was reported; the exit status is then `status`.
std::optional<std::vector<std::uint8_t>> read_patch_input(const std::filesystem::path& path, int& status);

}  // namespace tessaloon::cli
