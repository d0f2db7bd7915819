#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace tessaloon::testing {

// The conventional ids of the user and group that own nothing.
inline constexpr uid_t kUnprivilegedUser = 65534;
inline constexpr gid_t kUnprivilegedGroup = 65534;

// Gives a file or folder to the unprivileged user when the tests run as the superuser, so that
// run_unprivileged's child may work with it; otherwise it stays the caller's. False when the
// ownership could not be changed.
bool hand_to_unprivileged_user(const std::filesystem::path& path);

// Runs `work` and returns what it wrote. As the superuser, whom permissions do not bind, it
// runs in a child process that has given up root for the unprivileged user, and the bytes come
// back through a pipe; nothing comes back when the child could not be started, could not drop
// its rights or did not finish.
std::optional<std::vector<std::byte>> run_unprivileged_bytes(const std::function<std::vector<std::byte>()>& work);

// run_unprivileged_bytes for a result that is plain data.
template <typename Result>
std::optional<Result> run_unprivileged(const std::function<Result()>& work) {
    static_assert(std::is_trivially_copyable_v<Result>);
    const auto bytes = run_unprivileged_bytes([&work] {
        const Result result = work();
        const auto raw = std::as_bytes(std::span(&result, 1));
        return std::vector<std::byte>(raw.begin(), raw.end());
    });
    if (!bytes || bytes->size() != sizeof(Result)) return std::nullopt;
    Result result;
    std::memcpy(&result, bytes->data(), sizeof result);
    return result;
}

}  // namespace tessaloon::testing
