/*
 * Runs work under an address space limit by way of run_in_child: the limit is measured and set in
 * the child's prepare step, so the calling process keeps its own. The text crosses the pipe as raw
 * bytes and is made a string again here.
 */
#include "support/memory_limit.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <span>
#include <vector>

#include "support/child_process.hpp"

namespace tessaloon::testing {

namespace {

// The process's address space now, from the first field of /proc/self/statm (in pages).
std::optional<std::size_t> address_space_size() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return std::nullopt;
    unsigned long pages = 0;
    const bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    if (!read) return std::nullopt;
    return std::size_t{pages} * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

// __has_feature sits in an inner #if because a preprocessor that lacks it could not parse the
// call, even behind a false defined().
bool address_space_limits_bind() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

std::optional<std::string> run_with_memory_headroom(std::size_t headroom, const std::function<std::string()>& work) {
    const auto limit_address_space = [headroom] {
        const auto size = address_space_size();
        if (!size) return false;
        // RLIMIT_AS limits the total size, not the growth, so the present size is added. With 50
        // MiB in use and a headroom of 10 MiB the limit is 60 MiB.
        const rlimit limit{.rlim_cur = *size + headroom, .rlim_max = *size + headroom};
        return ::setrlimit(RLIMIT_AS, &limit) == 0;
    };
    const auto bytes = run_in_child(limit_address_space, [&work] {
        const std::string text = work();
        const auto raw = std::as_bytes(std::span(text));
        return std::vector<std::byte>(raw.begin(), raw.end());
    });
    // Empty text is still a result; only a child that failed gives nothing.
    if (!bytes) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

}  // namespace tessaloon::testing
