/*
 * Hands the image, in the form a save would give it, to the emulator launcher under a file name
 * taken from the image's origin. run_command writes the recovery file and then calls run with the
 * configured command; run builds the bytes, refuses or asks where needed, and returns a sentence
 * on the outcome. run_command drops that sentence, as a refusal has already been shown in a box.
 */
#include "shell/run_in_emulator.hpp"

#include <string>
#include <variant>

#include "shell/messages.hpp"
#include "workspace/image_as_saved.hpp"

namespace tessaloon::shell {

namespace {

// A patched image runs under its original's file name and a restored backup under its image's; any
// other origin without a path of its own falls back to image.smc.
std::string run_file_name(const ImageOrigin& origin) {
    if (const auto* file = std::get_if<std::filesystem::path>(&origin)) return file->filename().string();
    if (const auto* patched = std::get_if<PatchedImageName>(&origin)) return patched->original.filename().string();
    if (const auto* backup = std::get_if<RestoredBackup>(&origin)) return backup->image.filename().string();
    return "image.smc";
}

bool image_open(const ImageOrigin& origin) { return !std::holds_alternative<std::monostate>(origin); }

}  // namespace

RunInEmulator::RunInEmulator(workspace::EditorState& state, Dialogs& dialogs, const Settings& settings,
                             RecoveryKeeper& recovery, QWidget* owner)
    : state_(state),
      dialogs_(dialogs),
      settings_(settings),
      recovery_(recovery),
      owner_(owner),
      launcher_(Settings::state_folder(), [this](const Message& message) { dialogs_.show_message(owner_, message); }) {}

void RunInEmulator::run_command(const ImageOrigin& origin) {
    if (!image_open(origin)) return;
    recovery_.write_now();
    run(settings_.emulator(), origin);
}

QString RunInEmulator::run(const QString& command, const ImageOrigin& origin) {
    if (!image_open(origin)) return "Open an image to run it.";
    const workspace::ImageAsSaved saved = workspace::image_as_saved(state_);
    if (!saved.made()) {
        const QString refusal = QString::fromStdString(workspace::image_as_saved_refusal(saved.plan));
        dialogs_.show_message(owner_, {{}, refusal});
        return refusal;
    }
    // Without foreign bytes no question is asked, and declining returns before the launcher is
    // used.
    if (saved.foreign.found() && !dialogs_.ask(owner_, overwrite_foreign_question(saved.foreign, "Run"))) {
        return "The emulator was not started: the image would overwrite bytes of another tool's.";
    }
    const std::string name = run_file_name(origin);
    if (!launcher_.run(command, name, saved.bytes())) return "The emulator did not start.";
    return QString::fromStdString("Started with " + (launcher_.run_folder() / name).string() + ".");
}

}  // namespace tessaloon::shell
