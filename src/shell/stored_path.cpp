#include "shell/stored_path.hpp"

#include <system_error>

namespace tessaloon::shell {

QString stored_path(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return QString::fromStdString((error ? path : absolute).lexically_normal().string());
}

}  // namespace tessaloon::shell
