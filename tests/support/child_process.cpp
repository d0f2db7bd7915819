#include "support/child_process.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <span>

namespace tessaloon::testing {

namespace {

// The child's exit status when prepare failed.
constexpr int kNotPrepared = 3;
// The child's exit status when work let an exception out.
constexpr int kThrew = 4;

bool write_all(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes = bytes.subspan(std::size_t(written));
    }
    return true;
}

std::vector<std::byte> read_all(int fd) {
    std::vector<std::byte> bytes;
    std::byte chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return bytes;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

// An exception must end the child here: let out, it would reach the test framework, which
// would report it and go on running the other tests in the child.
[[noreturn]] void run_child(const std::function<bool()>& prepare, const std::function<std::vector<std::byte>()>& work,
                            int result_fd) {
    if (!prepare()) ::_exit(kNotPrepared);
    bool reported = false;
    try {
        reported = write_all(result_fd, work());
    } catch (...) {
        ::_exit(kThrew);
    }
    // No exit handlers: they belong to the test runner in the parent.
    ::_exit(reported ? 0 : 1);
}

}  // namespace

std::optional<std::vector<std::byte>> run_in_child(const std::function<bool()>& prepare,
                                                   const std::function<std::vector<std::byte>()>& work) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        run_child(prepare, work, pipe_ends[1]);
    }
    ::close(pipe_ends[1]);
    std::vector<std::byte> bytes;
    if (child > 0) bytes = read_all(pipe_ends[0]);
    ::close(pipe_ends[0]);
    if (child < 0) return std::nullopt;
    int status = 0;
    pid_t waited = 0;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return bytes;
}

}  // namespace tessaloon::testing
