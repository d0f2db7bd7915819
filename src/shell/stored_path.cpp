/*
 * Makes a path absolute and normalises it by its text alone, so symbolic links are not resolved.
 */
#include "shell/stored_path.hpp"

#include <system_error>

namespace tessaloon::shell {

std::filesystem::path absolute_path(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // The fallback is normalised too: a/../b becomes b.
    return (error ? path : absolute).lexically_normal();
}

QString stored_path(const std::filesystem::path& path) { return QString::fromStdString(absolute_path(path).string()); }

}  // namespace tessaloon::shell
