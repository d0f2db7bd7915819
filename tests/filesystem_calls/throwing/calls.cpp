// Each call below throws on a link loop or a folder without permission; the check must name
// every one of them.
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool looks(const fs::path& path) {
    std::error_code error;
    const bool a = std::filesystem::exists(path);
    const bool b = fs::is_regular_file(path / "x");
    const auto c = std::filesystem::absolute(
        path);
    for (const auto& entry : fs::directory_iterator(path)) (void)entry;
    const auto size = std::filesystem::file_size(path, fs::path("error"));
    return a && b && !c.empty() && size > 0 && !error;
}

using namespace std::filesystem;
