// The same calls with their std::error_code: the check must pass them.
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool looks(const fs::path& path) {
    std::error_code error;
    const bool a = std::filesystem::exists(path, error);
    const bool b = fs::is_regular_file(path / "x", error);
    const auto c = std::filesystem::absolute(
        path, error);
    for (const auto& entry : fs::directory_iterator(path, error)) (void)entry;
    const fs::path plain = fs::path(path).lexically_normal();
    return a && b && !c.empty() && !plain.empty();
}
