/*
 * Writes the open image's unsaved changes to a recovery file from a single-shot timer, and finds
 * the files earlier runs left. note_changes settles which image the changes belong to and starts
 * the timer; when it fires, write_when_idle either waits for the mouse or hands over to write_now,
 * which writes the file and sets written_. remove deletes a file only while written_ is set, so
 * what an earlier run left survives it. offers reads the folder afresh on each call and changes
 * nothing there.
 */
#include "shell/recovery_keeper.hpp"

#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <system_error>

#include "io/file_read.hpp"
#include "io/replacing_file_writer.hpp"
#include "shell/window_texts.hpp"

namespace tessaloon::shell {

namespace fs = std::filesystem;

namespace {

// A stroke in progress is never held up: the write waits until the button is up.
constexpr int kStrokeWaitMilliseconds = 1000;

// Signal 0 delivers nothing and only tests whether the process can be signalled. Numbers of 0 or
// below are turned away before kill, which would take them for groups of processes.
bool is_running_elsewhere(long process) {
    return process != static_cast<long>(::getpid()) && process > 0 && ::kill(static_cast<pid_t>(process), 0) == 0;
}

// Reads no more than the longest header takes, whatever the size of the file. An unreadable file
// gives nothing, and offers passes over it.
std::optional<workspace::RecoveryHeader> header_of(const fs::path& file) {
    std::array<std::uint8_t, workspace::kLongestRecoveryHeader> start{};
    const Result<io::BytesRead> read = io::read_bounded(file, start);
    if (!read) return std::nullopt;
    return workspace::read_recovery_header(std::span(start).first(read->count));
}

// Newer than its image, or its image has gone; an image without a file has nothing newer.
bool newer_than_image(const fs::path& file, const fs::path& image) {
    if (image.empty()) return true;
    std::error_code error;
    const auto image_time = fs::last_write_time(image, error);
    // An image whose time cannot be read counts as gone, so its recovery file is still offered;
    // failing to read the recovery file's own time gives false instead.
    if (error) return true;
    const auto file_time = fs::last_write_time(file, error);
    return !error && file_time > image_time;
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(const workspace::EditorState& state, const fs::path& state_folder,
                               std::function<void(const QString&)> report_failure)
    : state_(state), folder_(state_folder / "recovery"), report_failure_(std::move(report_failure)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { write_when_idle(); });
}

fs::path RecoveryKeeper::file_for(const workspace::RecoveredImage& image) const {
    if (!image.has_file()) return folder_ / workspace::unsaved_image_recovery_file_name(::getpid());
    return folder_ / workspace::recovery_file_name(image.file);
}

void RecoveryKeeper::note_changes(const std::optional<workspace::RecoveredImage>& image) {
    if (image != image_) {
        // This has to come before image_ changes, because remove works out the path from image_.
        remove();
        image_ = image;
    }
    if (!image_ || !state_.unsaved_changes) {
        remove();
        return;
    }
    // A running timer is left alone: changes at 0, 10 and 20 seconds give one write at 30, where
    // restarting would put it off for as long as the edits go on.
    if (!timer_.isActive()) timer_.start(kRecoveryIntervalMilliseconds);
}

void RecoveryKeeper::write_when_idle() {
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        timer_.start(kStrokeWaitMilliseconds);
        return;
    }
    write_now();
}

void RecoveryKeeper::write_now() {
    timer_.stop();
    if (!image_ || !state_.unsaved_changes) return;
    std::error_code error;
    fs::create_directories(folder_, error);
    const fs::path file = file_for(*image_);
    if (const io::FileWriteResult written = workspace::write_recovery_file(state_, *image_, file, ::getpid(), scratch_);
        !written.written()) {
        report_failure_(QString::fromStdString("The unsaved changes could not be kept for recovery: " +
                                               io::write_failure_text(file, written)));
        return;
    }
    written_ = true;
}

void RecoveryKeeper::remove() {
    timer_.stop();
    if (!image_ || !written_) return;
    written_ = false;
    std::error_code ignored;
    fs::remove(file_for(*image_), ignored);
}

void RecoveryKeeper::take_over(const RecoveryOffer& offer) {
    write_now();
    // When both paths are the same, the offered file is also this run's own recovery file and must
    // stay.
    if (!image_ || file_for(*image_) == offer.file) return;
    std::error_code ignored;
    fs::remove(offer.file, ignored);
}

std::vector<RecoveryOffer> RecoveryKeeper::offers() const {
    std::vector<std::pair<fs::file_time_type, RecoveryOffer>> found;
    std::error_code error;
    // Incrementing with an error code ends the loop instead of throwing, and a folder that does
    // not exist gives no offers.
    for (fs::directory_iterator entry(folder_, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        if (!entry->is_regular_file(ignored)) continue;
        const std::optional<workspace::RecoveryHeader> header = header_of(entry->path());
        if (!header || is_running_elsewhere(header->process)) continue;
        if (!newer_than_image(entry->path(), header->original)) continue;
        found.emplace_back(entry->last_write_time(ignored), RecoveryOffer{entry->path(), *header});
    }
    std::ranges::sort(found, [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<RecoveryOffer> offers;
    for (auto& [time, offer] : found) offers.push_back(std::move(offer));
    return offers;
}

QString recovery_question(const workspace::RecoveryHeader& header) {
    const QString name = header.original.empty() ? QString::fromStdString(header.name)
                                                 : QString::fromStdString(header.original.filename().string());
    return QString(kMainWindowTitle) + " quit unexpectedly while " + name + " had unsaved changes. Recover them?";
}

}  // namespace tessaloon::shell
