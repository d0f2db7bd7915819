#pragma once

#include <signal.h>

#include <string>

namespace tessaloon::io {

enum class TemporaryNaming {
    unnamed_where_possible,
    named  // what a file system without unnamed files gets
};

// The file a save writes beside its target before renaming it over the target. It never
// outlives the save: where the file system allows it is created without a name and linked
// under a short one only for the final rename, so that a killed process leaves nothing; a
// named one is removed when it is discarded, by the signal handlers that
// remove_temporary_files_on_signals() installs, or by the next save into the same folder,
// which removes those whose process no longer runs.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile() { discard(); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the file in the folder `folder` (a descriptor that stays open until the
    // temporary is gone). Returns 0 or errno.
    int create_in(int folder, TemporaryNaming naming = TemporaryNaming::unnamed_where_possible);
    int descriptor() const { return descriptor_; }
    // The file's name in the folder; empty while it has none.
    const std::string& name() const { return name_; }

    // Closes the file and renames it to `name` in the folder, over whatever file bears that
    // name. Returns 0 or errno; on failure the temporary is gone.
    int close_and_rename_to(const std::string& name);

    // Closes and removes the file, if there is one.
    void discard();

private:
    int give_name();
    void forget_name();

    int folder_ = -1;
    int descriptor_ = -1;
    std::string name_;  // empty while the file has no name
};

// The names a save gives its temporary files: ".tessaloon-save-PID-N.tmp".
bool is_temporary_file_name(const std::string& name, long& process);

// Removes from the folder the temporary files of saves whose process no longer runs.
void remove_stale_temporary_files(int folder);

// Installs handlers for SIGINT, SIGTERM and SIGHUP (those not ignored) that remove the named
// temporary file of a save in progress and then end the process as the signal would have.
void remove_temporary_files_on_signals();

// Blocks SIGINT, SIGTERM and SIGHUP in the calling thread while it lives, and restores the
// thread's mask when it ends. A thread started meanwhile inherits the mask and so keeps them
// blocked for good: the core starts its threads so (the encoding pool's helpers), and the
// signals never interrupt them.
class CleanupSignalsBlocked {
public:
    CleanupSignalsBlocked();
    ~CleanupSignalsBlocked();
    CleanupSignalsBlocked(const CleanupSignalsBlocked&) = delete;
    CleanupSignalsBlocked& operator=(const CleanupSignalsBlocked&) = delete;

private:
    sigset_t previous_{};
};

}  // namespace tessaloon::io
