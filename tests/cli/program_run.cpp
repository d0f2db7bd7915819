/*
 * Runs a program as a child process and returns its exit status with the text it wrote to standard
 * output and standard error. run_program spawns directly, while start_tiles forks so that it can
 * change the user and the file size limit before exec; run_tiles_limited and run_tiles_as build on
 * it. Output lands in a temporary directory that lives as long as the call, and is read back once
 * wait_for has returned. The status stays -1 unless the child is seen to exit normally.
 */
#include "program_run.hpp"

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <future>
#include <iterator>

#include "support/temporary_directory.hpp"

extern char** environ;

namespace tessaloon::cli {

namespace {

std::string contents_of(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty string. On a FIFO the open blocks until a writer
    // appears, and the reading goes on until the last writer has closed.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

ProgramRun run_tiles(const std::vector<std::string>& arguments) {
    return run_program(TESSALOON_TILES_PROGRAM, arguments);
}

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments) {
    const testing::TemporaryDirectory streams;
    const std::string out_path = (streams / "out").string();
    const std::string err_path = (streams / "err").string();

    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of words, so words must neither grow nor go away before
    // the spawn.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    ProgramRun run;
    if (spawned != 0) {
        run.err = "could not start " + words[0];
        return run;
    }
    const int wait_status = wait_for(child);
    if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
    run.out = contents_of(out_path);
    run.err = contents_of(err_path);
    return run;
}

pid_t start_tiles(const std::vector<std::string>& arguments, const StartOptions& options) {
    std::vector<std::string> words = {TESSALOON_TILES_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Built before the fork, because the child may not allocate memory: another thread, such as
    // the reader in run_tiles_limited, could hold the allocator's lock at that moment.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child != 0) return child;
    // In the child, only calls that are safe after fork until exec.
    const int out = ::open(options.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Opened before the result for out is checked, so a reader waiting on a FIFO here is released
    // even when out failed to open.
    const int err = ::open(options.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
    // The groups go first, since after setuid the process no longer has the right to change them.
    if (options.user && (::setgroups(0, nullptr) != 0 || ::setgid(*options.user) != 0 || ::setuid(*options.user) != 0))
        ::_exit(127);
    if (options.file_size_limit) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{.rlim_cur = *options.file_size_limit, .rlim_max = *options.file_size_limit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

int wait_for(pid_t child) {
    int wait_status = 0;
    while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
    }
    return wait_status;
}

ProgramRun run_tiles_limited(const std::vector<std::string>& arguments, std::uint64_t file_size_limit) {
    const testing::TemporaryDirectory streams;
    // The limit binds regular files only: standard error goes through a FIFO, so that the
    // messages about the failed writes arrive whole.
    ProgramRun run;
    if (::mkfifo((streams / "err").c_str(), 0600) != 0) return run;
    // The reader has to run beside the child: a full pipe would stall the child, and wait_for
    // would then never return.
    auto errors = std::async(std::launch::async, [&streams] { return contents_of(streams / "err"); });
    const pid_t child = start_tiles(
        arguments, {.out = streams / "out", .err = streams / "err", .file_size_limit = file_size_limit, .user = {}});
    if (child < 0) {
        // Opening and closing the write end gives the reader its end of file; otherwise the
        // destructor of errors would wait forever.
        std::ofstream release_the_reader(streams / "err");
        return run;
    }
    const int wait_status = wait_for(child);
    if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
    run.out = contents_of(streams / "out");
    run.err = errors.get();
    return run;
}

ProgramRun run_tiles_as(const std::vector<std::string>& arguments, uid_t user) {
    const testing::TemporaryDirectory streams;
    ProgramRun run;
    const pid_t child =
        start_tiles(arguments, {.out = streams / "out", .err = streams / "err", .file_size_limit = {}, .user = user});
    if (child < 0) return run;
    const int wait_status = wait_for(child);
    // 127 is what the child in start_tiles exits with when its setup or exec fails, so it counts
    // as not started.
    if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) != 127) run.status = WEXITSTATUS(wait_status);
    run.out = contents_of(streams / "out");
    run.err = contents_of(streams / "err");
    return run;
}

}  // namespace tessaloon::cli
