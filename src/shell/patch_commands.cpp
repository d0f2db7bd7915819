#include "shell/patch_commands.hpp"

#include <optional>
#include <system_error>
#include <variant>
#include <vector>

#include "io/file_read.hpp"
#include "io/replacing_file_writer.hpp"
#include "patch/either_format.hpp"
#include "shell/absolute_path.hpp"
#include "workspace/image_as_saved.hpp"
#include "workspace/open_rom_image.hpp"

namespace tessaloon::shell {

namespace {

constexpr const char* kPatchExportedCaption = "Patch Exported";

QString text_of(const std::string& text) { return QString::fromStdString(text); }
QString text_of(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The image or patch whole, or the message that says why it cannot be read.
std::variant<std::vector<std::uint8_t>, Message> read_whole(const std::filesystem::path& path, const char* what) {
    io::FileContents contents = io::read_file(path, patch::kLargestPatchedFile);
    if (!contents.result.read()) {
        return Message{{},
                       QString("The %1 could not be read:\n%2\n%3")
                           .arg(what, text_of(path), text_of(io::read_failure_reason(contents.result)))};
    }
    if (contents.result.longer) {
        return Message{{},
                       QString("The %1 is larger than the %2 bytes a patch is made from or applied to:\n%3")
                           .arg(what)
                           .arg(patch::kLargestPatchedFile)
                           .arg(text_of(path))};
    }
    return std::move(contents.bytes);
}

}  // namespace

void PatchCommands::export_patch(QWidget* owner) {
    const workspace::ImageAsSaved saved = workspace::image_as_saved(state_);
    if (!saved.made()) {
        dialogs_.show_message(owner,
                              {{}, "No patch was made. " + text_of(workspace::image_as_saved_refusal(saved.plan))});
        return;
    }

    std::optional<std::filesystem::path> original_path = settings_.patch_original();
    // A remembered original that cannot be looked up (gone, behind a link loop or a folder
    // without permission) is asked for again.
    std::error_code lookup;
    if (!original_path || !std::filesystem::is_regular_file(*original_path, lookup)) {
        original_path = dialogs_.choose_original_image(owner, original_path);
        if (!original_path) return;
    }
    auto original = read_whole(*original_path, "original image");
    if (auto* failure = std::get_if<Message>(&original)) {
        dialogs_.show_message(owner, *failure);
        return;
    }
    settings_.set_patch_original(absolute_or_as_given(*original_path));

    const std::optional<std::filesystem::path> out = dialogs_.choose_patch_to_save(owner);
    if (!out) return;
    const patch::PatchFormat format =
        patch::format_for_file_name(out->filename().string()).value_or(patch::PatchFormat::bps);
    const auto& original_bytes = std::get<std::vector<std::uint8_t>>(original);
    const auto made = patch::make_patch(format, original_bytes, saved.bytes());
    if (const auto* failure = std::get_if<patch::PatchFault>(&made)) {
        dialogs_.show_message(owner, {{}, "No patch was made. " + text_of(failure->message)});
        return;
    }
    const auto& bytes = std::get<std::vector<std::uint8_t>>(made);
    if (const io::FileWriteResult written = io::replace_file(*out, bytes); !written.written()) {
        dialogs_.show_message(owner, {{}, text_of(io::write_failure_text(*out, written))});
        return;
    }
    dialogs_.show_message(
        owner,
        {kPatchExportedCaption, QString("Wrote a %1-byte %2 patch of the image as it would be saved now, against\n%3\n"
                                        "It changes %4 of the image's %5 bytes.")
                                    .arg(bytes.size())
                                    .arg(patch::format_name(format))
                                    .arg(text_of(*original_path))
                                    .arg(patch::changed_byte_count(original_bytes, saved.bytes()))
                                    .arg(saved.bytes().size())});
}

bool PatchCommands::open_with_patch(QWidget* owner) {
    const std::optional<std::filesystem::path> original_path =
        dialogs_.choose_original_image(owner, settings_.patch_original());
    if (!original_path) return false;
    const std::optional<std::filesystem::path> patch_path = dialogs_.choose_patch_to_open(owner);
    if (!patch_path) return false;

    auto original = read_whole(*original_path, "original image");
    if (auto* failure = std::get_if<Message>(&original)) {
        dialogs_.show_message(owner, *failure);
        return false;
    }
    auto patch_bytes = read_whole(*patch_path, "patch");
    if (auto* failure = std::get_if<Message>(&patch_bytes)) {
        dialogs_.show_message(owner, *failure);
        return false;
    }
    const patch::PatchedImage patched = patch::apply_patch_to_headered_image(
        std::get<std::vector<std::uint8_t>>(original), std::get<std::vector<std::uint8_t>>(patch_bytes));
    if (!patched.applied()) {
        dialogs_.show_message(
            owner, {{}, "The patch was not applied. " + text_of(patched.fault->message) + '\n' + text_of(*patch_path)});
        return false;
    }
    const workspace::OpenResult opened = workspace::open_rom_image(state_, patched.bytes);
    if (opened.outcome != workspace::OpenOutcome::loaded) {
        dialogs_.show_message(
            owner, {{}, "The patched image was not opened: " + text_of(workspace::open_failure_message(opened))});
        return false;
    }
    settings_.set_patch_original(absolute_or_as_given(*original_path));
    state_.note_in_no_file();
    return true;
}

}  // namespace tessaloon::shell
