#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>

#include "workspace/editor_state.hpp"
#include "workspace/recovery_file.hpp"

namespace tessaloon::shell {

// How often, at most, unsaved changes are written to the recovery file.
inline constexpr int kRecoveryIntervalMilliseconds = 30 * 1000;

// A recovery file found at start whose image has not been saved since.
struct RecoveryOffer {
    std::filesystem::path file;
    workspace::RecoveryHeader header;
};

// Keeps the open image's unsaved changes in a recovery file in recovery/ of the state folder:
// written at most every 30 seconds while there are any, never in the middle of a stroke, and
// removed once they are saved, undone or given up, or the editor closes.
class RecoveryKeeper : public QObject {
public:
    RecoveryKeeper(const workspace::EditorState& state, const std::filesystem::path& state_folder,
                   std::function<void(const QString&)> report_failure);

    // After anything that may have changed the image or its file: the image the changes
    // belong to, none before an image is open.
    void note_changes(const std::optional<workspace::RecoveredImage>& image);
    // Writes the file now, if there are unsaved changes: before the editor hands the image on.
    void write_now();
    // The changes are saved or given up.
    void remove();
    // The changes recovered from `offer` are this run's from now on: written at once to this
    // editor's file for the open image, and the file they came from goes when that is another.
    void take_over(const RecoveryOffer& offer);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path file_for(const workspace::RecoveredImage& image) const;

    // The recovery files of editors that are no longer running, newer than their images, newest
    // first.
    std::vector<RecoveryOffer> offers() const;

private:
    void write_when_idle();

    const workspace::EditorState& state_;
    std::filesystem::path folder_;
    std::function<void(const QString&)> report_failure_;
    std::optional<workspace::RecoveredImage> image_;
    // A file of this run is there to remove; one an earlier run left stays until it is answered.
    bool written_ = false;
    QTimer timer_;
    workspace::RecoveryScratch scratch_;
};

// "Tessaloon Tile Editor quit unexpectedly while cave.smc had unsaved changes. Recover them?",
// with the name of an image that had no file ("cave.smc + hack.bps") in its place.
QString recovery_question(const workspace::RecoveryHeader& header);

}  // namespace tessaloon::shell
