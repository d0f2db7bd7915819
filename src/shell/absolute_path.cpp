/*
 * Resolves a path through the error_code overload of std::filesystem::absolute, so that a failure
 * selects the fallback instead of throwing.
 */
#include "shell/absolute_path.hpp"

#include <system_error>

namespace tessaloon::shell {

std::filesystem::path absolute_or_as_given(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute;
}

}  // namespace tessaloon::shell
