#include "support/temporary_directory.hpp"

#include <unistd.h>

#include <atomic>
#include <random>
#include <string>
#include <system_error>

namespace tessaloon::testing {

TemporaryDirectory::TemporaryDirectory() {
    static std::atomic<unsigned> created{0};
    std::random_device entropy;
    for (;;) {
        path_ = std::filesystem::temp_directory_path() / ("tessaloon-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(created++) + "-" + std::to_string(entropy()));
        if (std::filesystem::create_directory(path_)) return;
    }
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    // A test may have taken write permission away; give it back so the folder can go.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace tessaloon::testing
