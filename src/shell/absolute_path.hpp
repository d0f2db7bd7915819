#pragma once

#include <filesystem>

namespace tessaloon::shell {

// The path made absolute against the working folder, or the path as given when the working
// folder cannot be found (it may have been removed while the editor ran).
std::filesystem::path absolute_or_as_given(const std::filesystem::path& path);

}  // namespace tessaloon::shell
