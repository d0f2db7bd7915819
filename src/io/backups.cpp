/*
 * Keeps earlier versions of a file in a folder, as hard links or copies named after the time they
 * were made. The names are the only record: time and sequence are written into them and parsed
 * back whenever the folder is listed. That sorted listing decides both which sequence the next
 * backup gets and which backups are the oldest to remove. Keeping a backup reports its failure as
 * an errno value, while withdrawing and removing ignore errors.
 */
#include "io/backups.hpp"

#include "io/file_read.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string_view>
#include <system_error>

namespace tessaloon::io {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFolderSuffix = ".backups";
// A name that starts this way does not parse as a stamp, so a copy that is unfinished or was left
// behind by a crash is not listed as a backup.
constexpr std::string_view kPartialPrefix = ".partial-";
// "2026-12-25T14-03-07": where each field of the time stands in a name.
constexpr std::size_t kStampLength = 19;
// The member pointer lets one loop in parse_stamp fill the whole BackupTime.
struct StampField {
    std::size_t at;
    std::size_t digits;
    int BackupTime::*field;
};
constexpr StampField kStampFields[] = {
    {0, 4, &BackupTime::year},  {5, 2, &BackupTime::month},   {8, 2, &BackupTime::day},
    {11, 2, &BackupTime::hour}, {14, 2, &BackupTime::minute}, {17, 2, &BackupTime::second},
};
// Separator i follows field i, so there is one fewer than there are fields.
constexpr std::string_view kStampSeparators = "--T--";
// Saves within one second are rare; beyond this many something else is wrong.
constexpr int kSequenceLimit = 1000;

std::optional<int> parse_digits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character that is no digit, so "1a" is caught by the
    // end check. It also takes a minus sign, so "-5" is caught by its value; a number too large
    // for int comes back as an error.
    if (error != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// The stamp must be kStampLength characters long, as the fields and separators are read at fixed
// places.
std::optional<BackupTime> parse_stamp(std::string_view stamp) {
    BackupTime time;
    for (std::size_t i = 0; i < std::size(kStampFields); ++i) {
        const StampField& field = kStampFields[i];
        const auto value = parse_digits(stamp.substr(field.at, field.digits));
        if (!value) return std::nullopt;
        time.*field.field = *value;
        if (i + 1 < std::size(kStampFields) && stamp[field.at + field.digits] != kStampSeparators[i]) {
            return std::nullopt;
        }
    }
    return time;
}

// Where the folder does not support links, or lies elsewhere, the file is copied instead.
bool link_needs_a_copy(int error) {
    // EXDEV means another file system and EMLINK a file that has reached its limit of links; the
    // others tell that links are refused or not supported.
    return error == EXDEV || error == EPERM || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP;
}

// The copy gets its real name only by a rename within the same folder, so a half-written file does
// not appear under a backup's name. A partial file left from an earlier attempt is overwritten.
// The rename would replace an existing backup, so the caller checks for one first.
int copy_whole(const fs::path& file, const fs::path& backup) {
    const fs::path partial = backup.parent_path() / (std::string(kPartialPrefix) + backup.filename().string());
    std::error_code error;
    fs::copy_file(file, partial, fs::copy_options::overwrite_existing, error);
    if (!error) fs::rename(partial, backup, error);
    if (error) {
        // A separate error code keeps the cause of the failure from being overwritten by the
        // clean-up.
        std::error_code ignored;
        fs::remove(partial, ignored);
    }
    return error.value();
}

KeptBackup failed(int error) {
    KeptBackup none;
    none.system_error = error;
    return none;
}

}  // namespace

BackupTime local_backup_time(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string backup_time_text(const BackupTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    return text;
}

fs::path backup_folder(const fs::path& image, const BackupSettings& settings) {
    // The extension stays in the folder's name, so two images that differ only in extension get
    // separate folders.
    const std::string name = image.filename().string() + std::string(kFolderSuffix);
    return settings.folder.empty() ? image.parent_path() / name : settings.folder / name;
}

std::string backup_name(const BackupTime& time, int sequence, const std::string& extension) {
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d-%02d-%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    std::string name = stamp;
    // The first backup of a second has no number, which parse_backup_name reads as sequence 1.
    if (sequence > 1) name += "-" + std::to_string(sequence);
    return name + extension;
}

std::optional<Backup> parse_backup_name(const fs::path& path) {
    const std::string name = path.filename().string();
    if (name.size() < kStampLength) return std::nullopt;
    const std::optional<BackupTime> time = parse_stamp(std::string_view(name).substr(0, kStampLength));
    if (!time) return std::nullopt;
    std::string_view rest = std::string_view(name).substr(kStampLength);
    int sequence = 1;
    if (rest.starts_with('-')) {
        // For "2026-12-25T14-03-07-2.smc" the rest is "-2.smc", so end is 2, the number is "2" and
        // ".smc" remains. Without a dot the number runs to the end of the name.
        const std::size_t end = std::min(rest.find('.'), rest.size());
        const auto number = parse_digits(rest.substr(1, end - 1));
        // Numbers below 2 are turned away because backup_name does not write them.
        if (!number || *number < 2) return std::nullopt;
        sequence = *number;
        rest = rest.substr(end);
    }
    if (!rest.empty() && !rest.starts_with('.')) return std::nullopt;
    return Backup{path, *time, sequence};
}

// Read with readdir, which allocates nothing: the library's directory iterator builds each
// entry's path where it may not throw, so that running out of memory there would end the
// process instead of failing the listing.
std::vector<Backup> list_backups(const fs::path& folder) {
    std::vector<Backup> backups;
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), ::closedir);
    if (!entries) return backups;
    while (const dirent* entry = ::readdir(entries.get())) {
        const fs::path path = folder / entry->d_name;
        struct stat status {};
        // Folders and entries that vanish during the listing are passed over.
        if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        if (auto backup = parse_backup_name(path)) backups.push_back(std::move(*backup));
    }
    // Sorted by the parsed numbers, since by text "-10" would come before "-2".
    std::ranges::sort(backups);
    return backups;
}

KeptBackup keep_backup(const fs::path& file, const fs::path& folder, const BackupTime& now, LinkFunction link) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return failed(error.value());
    const std::string extension = file.extension().string();
    // After the newest of the same second, never in a gap the oldest left: the names keep the
    // order in which the backups were made.
    int first_free = 1;
    // If only sequences 2 and 3 of this second remain, the new backup becomes 4, not 1.
    for (const Backup& backup : list_backups(folder)) {
        if (backup.time == now) first_free = std::max(first_free, backup.sequence + 1);
    }
    // The listing may be out of date by now. When another process has taken the name, the link
    // fails with EEXIST and the next number is tried.
    for (int sequence = first_free; sequence < kSequenceLimit; ++sequence) {
        fs::path backup = folder / backup_name(now, sequence, extension);
        // Moved, not copied: once the link is made, nothing may fail before it is reported.
        if (link(file.c_str(), backup.c_str()) == 0)
            return {.path = std::move(backup), .system_error = 0, .copied = false};
        // Saved at once, before a later call can change errno.
        const int link_error = errno;
        if (link_error == EEXIST) continue;
        if (!link_needs_a_copy(link_error)) return failed(link_error);
        // The link may have failed for a reason that says nothing about the name being taken, and
        // copy_whole would replace a file that has it.
        if (fs::exists(backup, error)) continue;
        if (const int copy_error = copy_whole(file, backup); copy_error != 0) return failed(copy_error);
        return {.path = backup, .system_error = 0, .copied = true};
    }
    return failed(EEXIST);
}

bool file_holds(const fs::path& file, std::span<const std::uint8_t> bytes) {
    // One byte more than the bytes tells a longer file.
    const Result<FileContents> contents = read_file(file, bytes.size() + 1);
    // A file that cannot be read counts as not holding the bytes.
    return contents && std::ranges::equal(contents->bytes, bytes);
}

void withdraw_backup(const KeptBackup& backup) {
    if (!backup.kept()) return;
    std::error_code ignored;
    // This removes only the backup's name; where it is a link, the original file keeps its bytes.
    fs::remove(backup.path, ignored);
}

void remove_old_backups(const fs::path& folder, int keep) {
    const std::vector<Backup> backups = list_backups(folder);
    const std::size_t kept = static_cast<std::size_t>(std::max(keep, 0));
    // The list is oldest first, so with 7 backups and 5 to keep, entries 0 and 1 go. Adding to i
    // avoids size() - kept, which would wrap around when there are fewer backups than to keep. A
    // negative keep counts as 0 and removes them all.
    for (std::size_t i = 0; i + kept < backups.size(); ++i) {
        std::error_code ignored;
        fs::remove(backups[i].path, ignored);
    }
}

}  // namespace tessaloon::io
