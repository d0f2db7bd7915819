/*
 * Walks the keeper's offers in order, asks about each one, and acts on the answer: the file is
 * read and restored into the editor state, deleted, or left where it is. The walk ends at the
 * first restore that succeeds, so the offers after it are not asked about and their files stay.
 */
#include "shell/start_recovery.hpp"

#include <system_error>

#include "io/file_read.hpp"

namespace tessaloon::shell {

namespace {

// Large enough for the image and the decoded workspace of every tileset.
constexpr std::size_t kLargestRecoveryFile = 16 * 1024 * 1024;

// Restores the changes into the state; false, after saying why, when it cannot.
bool recover(const RecoveryOffer& offer, workspace::EditorState& state, Dialogs& dialogs, QWidget* owner) {
    const Result<io::FileContents> contents = io::read_file(offer.file, kLargestRecoveryFile);
    // A failed read becomes a failed Status here, so that reading and restoring share the one
    // message below.
    const Status<> restored =
        contents ? workspace::restore_recovery(state, contents->bytes) : Status<>(Failure{contents.error()});
    if (!restored) {
        dialogs.show_message(
            owner, {{},
                    QString::fromStdString("The unsaved changes could not be recovered from " + offer.file.string() +
                                           ": " + restored.error().message + ".")});
    }
    return restored.has_value();
}

}  // namespace

std::optional<RecoveryOffer> recover_at_start(const RecoveryKeeper& keeper, workspace::EditorState& state,
                                              Dialogs& dialogs, QWidget* owner) {
    for (const RecoveryOffer& offer : keeper.offers()) {
        const Question question{{}, recovery_question(offer.header), {"Recover", "Discard"}, "Not Now", false};
        const std::optional<int> answer = dialogs.ask(owner, question);
        // A failed recovery goes on to the next offer with its file kept, and so does an empty
        // answer, which equals neither 0 nor 1.
        if (answer == 0 && recover(offer, state, dialogs, owner)) return offer;
        if (answer == 1) {
            // With an error_code a failed removal does not throw, so the remaining offers are
            // still made.
            std::error_code ignored;
            std::filesystem::remove(offer.file, ignored);
        }
    }
    return std::nullopt;
}

}  // namespace tessaloon::shell
