/*
 * Lets a test meet real permission checks: the superuser hands paths over and runs the work in a
 * child that drops root, while other users run it directly.
 */
#include "support/unprivileged_child.hpp"

#include <grp.h>
#include <unistd.h>

#include "support/child_process.hpp"

namespace tessaloon::testing {

namespace {

bool running_as_superuser() { return ::geteuid() == 0; }

bool drop_to_unprivileged_user() {
    // The user id goes last, since without root the groups could no longer be changed.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedGroup) == 0 && ::setuid(kUnprivilegedUser) == 0 &&
           ::geteuid() == kUnprivilegedUser;
}

}  // namespace

bool hand_to_unprivileged_user(const std::filesystem::path& path) {
    return !running_as_superuser() || ::chown(path.c_str(), kUnprivilegedUser, kUnprivilegedGroup) == 0;
}

std::optional<std::vector<std::byte>> run_unprivileged_bytes(const std::function<std::vector<std::byte>()>& work) {
    if (!running_as_superuser()) return work();
    return run_in_child(drop_to_unprivileged_user, work);
}

}  // namespace tessaloon::testing
