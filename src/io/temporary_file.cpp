#include "io/temporary_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <string_view>
#include <utility>

namespace tessaloon::io {

namespace {

constexpr std::string_view kNamePrefix = ".tessaloon-save-";
constexpr std::string_view kNameSuffix = ".tmp";
constexpr int kNameAttempts = 100;
// Prefix, two numbers and the suffix, with room to spare.
constexpr std::size_t kNameCapacity = 64;

// A signal ends the whole process, so the one temporary file it must remove belongs to the
// process too: this record is the only state shared with the signal handler, which may read
// nothing else. `armed` is set only while `folder` and `name` describe a file to remove.
//
// The handler may run on another thread than the one that arms the record: the threads the
// core starts block the signals (CleanupSignalsBlocked), but a GUI library's own threads do
// not. So `armed` is a lock-free atomic, stored with release after `folder` and `name` are
// written and loaded with acquire by the handler, which then sees the whole record whichever
// thread it runs on; a signal fence alone would order the stores only for a handler that
// interrupts the arming thread itself.
struct PendingTemporary {
    std::atomic<int> armed = 0;
    int folder = -1;
    char name[kNameCapacity] = {};
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may use only lock-free atomics");
PendingTemporary pending;

constexpr std::array kCleanupSignals = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_pending_temporary(int signal_number) {
    if (pending.armed.load(std::memory_order_acquire) != 0) ::unlinkat(pending.folder, pending.name, 0);
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

void arm(int folder, const std::string& name) {
    if (pending.armed.load(std::memory_order_relaxed) != 0 || name.size() >= kNameCapacity) return;
    pending.folder = folder;
    name.copy(pending.name, name.size());
    pending.name[name.size()] = '\0';
    pending.armed.store(1, std::memory_order_release);
}

void disarm(const std::string& name) {
    if (pending.armed.load(std::memory_order_relaxed) != 0 && name == pending.name)
        pending.armed.store(0, std::memory_order_release);
}

std::string temporary_name(int attempt) {
    char name[kNameCapacity];
    std::snprintf(name, sizeof name, "%.*s%ld-%d%.*s", static_cast<int>(kNamePrefix.size()), kNamePrefix.data(),
                  static_cast<long>(::getpid()), attempt, static_cast<int>(kNameSuffix.size()), kNameSuffix.data());
    return name;
}

// Puts a file under the first free one of the names a save gives, as `place` does with a name
// (false, with errno set, when it could not); the name is armed for the signal handlers
// before the file bears it, and handed over without allocating once it does, so that a file
// placed is never left without the name that removes it.
template <typename Place>
int place_under_free_name(int folder, std::string& placed, Place place) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = temporary_name(attempt);
        arm(folder, name);
        if (place(name)) {
            placed = std::move(name);
            return 0;
        }
        const int error = errno;
        disarm(name);
        if (error != EEXIST) return error;
    }
    return EEXIST;
}

// Linking an unnamed file into a folder goes through its /proc entry, so without /proc the
// file is given a name from the start.
bool can_link_unnamed_files() { return ::access("/proc/self/fd", X_OK) == 0; }

bool process_runs(long process) { return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM; }

// Digits only: no sign, so that a name never stands for a process group.
bool parse_number(std::string_view& text, long& value) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

}  // namespace

bool is_temporary_file_name(const std::string& name, long& process) {
    std::string_view text = name;
    if (!text.starts_with(kNamePrefix)) return false;
    text.remove_prefix(kNamePrefix.size());
    long attempt = 0;
    if (!parse_number(text, process) || !text.starts_with('-')) return false;
    text.remove_prefix(1);
    return parse_number(text, attempt) && text == kNameSuffix;
}

void remove_stale_temporary_files(int folder) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        long process = 0;
        if (!is_temporary_file_name(entry->d_name, process) || process <= 0) continue;
        if (process == ::getpid() || process_runs(process)) continue;
        struct stat status {};
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) continue;
        ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

CleanupSignalsBlocked::CleanupSignalsBlocked() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal_number : kCleanupSignals) sigaddset(&blocked, signal_number);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
}

CleanupSignalsBlocked::~CleanupSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void remove_temporary_files_on_signals() {
    struct sigaction action {};
    action.sa_handler = remove_pending_temporary;
    sigemptyset(&action.sa_mask);
    for (const int signal_number : kCleanupSignals) {
        struct sigaction current {};
        if (::sigaction(signal_number, nullptr, &current) != 0) continue;
        // An ignored signal stays ignored (nohup), and a handler of someone else's stays.
        if (current.sa_handler != SIG_DFL) continue;
        ::sigaction(signal_number, &action, nullptr);
    }
}

int TemporaryFile::create_in(int folder, TemporaryNaming naming) {
    discard();
    folder_ = folder;
    remove_stale_temporary_files(folder);

    // A new file gets the usual 0666 less the umask, as any newly saved file would.
    constexpr mode_t kNewFileMode = 0666;
    if (naming == TemporaryNaming::unnamed_where_possible && can_link_unnamed_files()) {
        descriptor_ = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
        if (descriptor_ >= 0) return 0;
    }
    // The file system keeps no unnamed files: name the file from the start.
    return place_under_free_name(folder, name_, [this, folder](const std::string& name) {
        descriptor_ = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        return descriptor_ >= 0;
    });
}

int TemporaryFile::give_name() {
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", descriptor_);
    return place_under_free_name(folder_, name_, [this, &self](const std::string& name) {
        return ::linkat(AT_FDCWD, self, folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    });
}

int TemporaryFile::close_and_rename_to(const std::string& name) {
    if (descriptor_ < 0) return EBADF;
    if (name_.empty()) {
        if (const int error = give_name(); error != 0) {
            discard();
            return error;
        }
    }
    const int closed = ::close(descriptor_);
    descriptor_ = -1;
    if (closed != 0 || ::renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0) {
        const int error = errno;
        discard();
        return error;
    }
    forget_name();
    return 0;
}

void TemporaryFile::discard() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
    forget_name();
}

void TemporaryFile::forget_name() {
    disarm(name_);
    name_.clear();
}

}  // namespace tessaloon::io
