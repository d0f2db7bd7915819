#pragma once

#include <unistd.h>

#include <compare>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tessaloon::io {

// What the editor keeps unless told otherwise; the companion keeps none unless asked.
inline constexpr int kDefaultBackupCount = 5;
// Beyond this many the backups would only fill the disk.
inline constexpr int kMostBackups = 1000;

// When a backup was made, to the second, in the local time its name shows.
struct BackupTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend auto operator<=>(const BackupTime&, const BackupTime&) = default;
};

BackupTime local_backup_time(std::time_t when);

// "2026-12-25 14:03:07", as lists show it.
std::string backup_time_text(const BackupTime& time);

// How many versions a save keeps of the file it replaces, and where: 0 keeps none. With no
// folder given they go into `<image name>.backups/` beside the image, otherwise into
// `<image name>.backups/` inside the given folder, so that images never share one.
struct BackupSettings {
    int keep = 0;
    std::filesystem::path folder;
};

std::filesystem::path backup_folder(const std::filesystem::path& image, const BackupSettings& settings);

// "2026-12-25T14-03-07.smc": the time and the image's own extension. A second backup within the
// same second is "2026-12-25T14-03-07-2.smc", and so on.
std::string backup_name(const BackupTime& time, int sequence, const std::string& extension);

struct Backup {
    std::filesystem::path path;
    BackupTime time;
    int sequence = 1;

    friend auto operator<=>(const Backup& a, const Backup& b) {
        if (const auto order = a.time <=> b.time; order != 0) return order;
        return a.sequence <=> b.sequence;
    }
    friend bool operator==(const Backup& a, const Backup& b) { return a.time == b.time && a.sequence == b.sequence; }
};

// The time and sequence a backup's name tells; nothing for a name that is no backup's.
std::optional<Backup> parse_backup_name(const std::filesystem::path& path);

// The backups in the folder, oldest first; other files are left out. None when the folder
// does not exist.
std::vector<Backup> list_backups(const std::filesystem::path& folder);

struct KeptBackup {
    std::filesystem::path path;  // empty when none was kept
    int system_error = 0;        // why none could be kept, or 0
    bool copied = false;         // on another file system the file had to be copied

    bool kept() const { return !path.empty(); }
};

// Keeps the file as it is now as the newest backup in `folder`, which is created when missing:
// a hard link, so that the file's bytes are not copied and the link stays when the file's name
// is given to a new file; a copy, made whole under a hidden name first, only where the folder
// lies on another file system or links are not supported. `link` makes the link as ::link does;
// tests stand in one that finds the folder on another file system.
using LinkFunction = int (*)(const char* existing, const char* link);
KeptBackup keep_backup(const std::filesystem::path& file, const std::filesystem::path& folder, const BackupTime& now,
                       LinkFunction link = ::link);

// Whether the file holds exactly these bytes.
bool file_holds(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Takes back a backup kept for a save that then failed.
void withdraw_backup(const KeptBackup& backup);

// Removes the oldest backups in the folder until at most `keep` remain.
void remove_old_backups(const std::filesystem::path& folder, int keep);

}  // namespace tessaloon::io
