/*
 * Makes a patch that turns an original image into the one the next save would write, and opens an
 * original with a patch applied. Both commands ask for their files first, work on whole files in
 * memory, and stop at the first cancelled box or failure; a cancel is silent, a failure shows its
 * message. They share the original's path in settings_: an export proposes the remembered one and
 * stores the one it used, and an open offers to replace it. The steps with lasting effects come
 * late, so an early stop leaves the editor's image and the output file as they were.
 */
#include "shell/patch_commands.hpp"

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

#include "io/file_read.hpp"
#include "io/replacing_file_writer.hpp"
#include "patch/either_format.hpp"
#include "shell/messages.hpp"
#include "shell/stored_path.hpp"
#include "workspace/image_as_saved.hpp"
#include "workspace/open_rom_image.hpp"

namespace tessaloon::shell {

namespace {

constexpr const char* kPatchExportedCaption = "Patch Exported";
constexpr const char* kExportPatchCaption = "Export Patch";
constexpr const char* kOpenWithPatchCaption = "Open with Patch";

QString text_of(const std::string& text) { return QString::fromStdString(text); }
QString text_of(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The image or patch whole, or the message that says why it cannot be read.
Result<std::vector<std::uint8_t>, Message> read_whole(const std::filesystem::path& path, const char* what) {
    Result<io::FileContents> contents = io::read_file(path, patch::kLargestPatchedFile);
    if (!contents) {
        return Failure{Message{
            {},
            QString("The %1 could not be read:\n%2\n%3").arg(what, text_of(path), text_of(contents.error().message))}};
    }
    // A file past the limit is refused rather than worked on in part, since a patch depends on the
    // whole of its source.
    if (contents->longer) {
        return Failure{Message{{},
                               QString("The %1 is larger than the %2 bytes a patch is made from or applied to:\n%3")
                                   .arg(what)
                                   .arg(patch::kLargestPatchedFile)
                                   .arg(text_of(path))}};
    }
    // `bytes` is a member of a local object, not a local itself, so without std::move the return
    // would copy the whole image.
    return std::move(contents->bytes);
}

// An unreadable folder or a link loop on the way counts as no file rather than aborting.
bool names_a_regular_file(const std::filesystem::path& path) {
    // `error` is never read: this overload returns false on a failure where the one without it
    // would throw.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

QString file_name(const std::filesystem::path& path) { return text_of(path.filename()); }

// The answers of the box that confirms the original, in the order of its buttons.
enum ConfirmAnswer : int { kExportAgainstIt, kChangeOriginal };

// The buttons must stay in the order of ConfirmAnswer, because the answer comes back as an index:
// 0 for "Export…", 1 for "Change Original…".
Question confirm_original(const std::filesystem::path& original) {
    return {kExportPatchCaption,
            QString("The patch will be made against the original image\n%1").arg(text_of(original)),
            {QString::fromUtf8("Export\u2026"), QString::fromUtf8("Change Original\u2026")}};
}

// The text uses %1 twice, and the single arg call fills both places with the file's name.
Question offer_blank_header(const std::filesystem::path& original) {
    return {kOpenWithPatchCaption,
            QString("The patch was made for the image with a 512-byte copier header in front, which %1 does not "
                    "have.\nApply it to the image with a blank header put in front? The patched image stays "
                    "without a header, as %1 is.")
                .arg(file_name(original)),
            {"Apply with a Header"}};
}

// The text names the remembered original first, so the arguments go in the reverse order of the
// parameters. Both go into one arg call, which replaces in a single pass, so a "%2" inside the
// first path is left alone.
Question offer_to_remember(const std::filesystem::path& used, const std::filesystem::path& remembered) {
    return {kOpenWithPatchCaption,
            QString("Export Patch makes patches against\n%1\nUse\n%2\nfor them from now on?")
                .arg(text_of(remembered), text_of(used)),
            {"Use This Original"},
            "Keep " + file_name(remembered)};
}

// The patch applied as the user's image is: behind the image's header when only the patch's
// source lacked one, and, once the user agrees, behind a blank header when only the image lacks
// one, which the result then leaves out again.
patch::PatchedImage apply_to_image(Dialogs& dialogs, QWidget* owner, const std::filesystem::path& original_path,
                                   const std::vector<std::uint8_t>& original,
                                   const std::vector<std::uint8_t>& patch_bytes) {
    patch::PatchedImage patched = patch::apply_patch_to_headered_image(original, patch_bytes);
    // The order of the tests matters: error() may be read only after a failure, and the user is
    // asked only when a missing header is the cause. ask gives a button's index or nothing, so `!`
    // is true for a cancel and not for index 0. After a cancel the first failure is returned, and
    // its message is the one shown.
    if (patched || patched.error().header != patch::HeaderDifference::source_lacks_header ||
        !dialogs.ask(owner, offer_blank_header(original_path))) {
        return patched;
    }
    // Puts a header of zeros in front of a copy of the image. With 512 bytes, an original of
    // 1,048,576 bytes becomes 1,049,088, so that the offsets in the patch meet the bytes they were
    // made for.
    std::vector<std::uint8_t> headered(patch::kCopierHeaderSize, 0);
    headered.insert(headered.end(), original.begin(), original.end());
    // The header now counts as part of the source, so the plain apply_patch is used. If this
    // attempt fails as well, its error replaces the first one.
    patched = patch::apply_patch(headered, patch_bytes);
    if (patched) {
        // A patch may produce fewer bytes than a header has. min then stops at the end, so a
        // result of 300 bytes becomes empty instead of the iterator running past it.
        patched->erase(patched->begin(),
                       patched->begin() + std::ptrdiff_t(std::min(patched->size(), patch::kCopierHeaderSize)));
    }
    return patched;
}

}  // namespace

void PatchCommands::export_patch(QWidget* owner) {
    // The image is built once, before any box, and the patch, the count of changed bytes and the
    // size shown at the end all come from this one copy.
    const workspace::ImageAsSaved saved = workspace::image_as_saved(state_);
    if (!saved.made()) {
        dialogs_.show_message(owner,
                              {{}, "No patch was made. " + text_of(workspace::image_as_saved_refusal(saved.plan))});
        return;
    }
    // The patch would carry the same overwriting of foreign bytes as a save, so the same question
    // comes first, with a button that names this command.
    if (saved.foreign.found() && !dialogs_.ask(owner, overwrite_foreign_question(saved.foreign, "Export Patch"))) {
        return;
    }

    const std::optional<std::filesystem::path> original_path = original_to_export_against(owner);
    if (!original_path) return;
    auto original = read_whole(*original_path, "original image");
    if (!original) {
        dialogs_.show_message(owner, original.error());
        return;
    }
    // Stored only after the file has been read, so an unreadable choice does not push out a
    // remembered original that works. It stays stored even when the user cancels the next box. The
    // path is made absolute so that it does not depend on the working directory.
    settings_.set_patch_original(absolute_path(*original_path));

    const std::optional<std::filesystem::path> out = dialogs_.choose_patch_to_save(owner);
    if (!out) return;
    // The chosen file name decides the format; a name that tells none gets BPS.
    const patch::PatchFormat format =
        patch::format_for_file_name(out->filename().string()).value_or(patch::PatchFormat::bps);
    const std::vector<std::uint8_t>& original_bytes = *original;
    const auto made = patch::make_patch(format, original_bytes, saved.bytes());
    if (!made) {
        dialogs_.show_message(owner, {{}, "No patch was made. " + text_of(made.error().message)});
        return;
    }
    const std::vector<std::uint8_t>& bytes = *made;
    // The first write to the chosen file: a cancel or refusal before this point leaves a patch
    // already there untouched.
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

std::optional<std::filesystem::path> PatchCommands::original_to_export_against(QWidget* owner) {
    const std::optional<std::filesystem::path> remembered = settings_.patch_original();
    // With nothing remembered, or a remembered file that has gone, there is nothing to confirm, so
    // the user goes straight to choosing.
    if (!remembered || !names_a_regular_file(*remembered)) return dialogs_.choose_original_image(owner, remembered);
    const std::optional<int> answer = dialogs_.ask(owner, confirm_original(*remembered));
    // A cancelled box leaves `answer` empty, which equals neither value, so it falls through to
    // nullopt and the export ends quietly.
    if (answer == kExportAgainstIt) return remembered;
    if (answer == kChangeOriginal) return dialogs_.choose_original_image(owner, remembered);
    return std::nullopt;
}

// Decides whether the original just used becomes the one for Export Patch: not needed when it is
// that already, without a question when none is remembered or the remembered file has gone, and
// otherwise only if the user agrees.
void PatchCommands::remember_original(QWidget* owner, const std::filesystem::path& used) {
    const std::filesystem::path absolute = absolute_path(used);
    const std::optional<std::filesystem::path> remembered = settings_.patch_original();
    // An empty `remembered` never equals a path, so a first original gets past this test and is
    // stored below.
    if (remembered == absolute) return;
    // One that has gone since is no choice to keep.
    if (remembered && names_a_regular_file(*remembered) &&
        !dialogs_.ask(owner, offer_to_remember(absolute, *remembered))) {
        return;
    }
    settings_.set_patch_original(absolute);
}

// Both files are chosen before either is read, and the patched bytes stay in a local until
// open_rom_image receives them, so a cancel, a read failure or a patch that does not apply never
// reaches the editor's state.
std::optional<PatchedImageName> PatchCommands::open_with_patch(QWidget* owner) {
    const std::optional<std::filesystem::path> original_path =
        dialogs_.choose_original_image(owner, settings_.patch_original());
    if (!original_path) return std::nullopt;
    const std::optional<std::filesystem::path> patch_path = dialogs_.choose_patch_to_open(owner);
    if (!patch_path) return std::nullopt;

    auto original = read_whole(*original_path, "original image");
    if (!original) {
        dialogs_.show_message(owner, original.error());
        return std::nullopt;
    }
    auto patch_bytes = read_whole(*patch_path, "patch");
    if (!patch_bytes) {
        dialogs_.show_message(owner, patch_bytes.error());
        return std::nullopt;
    }
    const patch::PatchedImage patched = apply_to_image(dialogs_, owner, *original_path, *original, *patch_bytes);
    if (!patched) {
        dialogs_.show_message(
            owner,
            {{}, "The patch was not applied. " + text_of(patched.error().message) + '\n' + text_of(*patch_path)});
        return std::nullopt;
    }
    const workspace::OpenResult opened = workspace::open_rom_image(state_, *patched);
    if (opened.outcome != workspace::OpenOutcome::loaded) {
        dialogs_.show_message(
            owner, {{}, "The patched image was not opened: " + text_of(workspace::open_failure_message(opened))});
        return std::nullopt;
    }
    // The editor now holds an image that is in neither of the two files. This is noted only after
    // the load succeeded, so a refused image does not detach the one that was open from its file.
    state_.note_in_no_file();
    // Comes last so that only an original that took the patch and opened is offered for Export
    // Patch. Declining the offer changes nothing about the open, and the names are returned either
    // way.
    remember_original(owner, *original_path);
    return PatchedImageName{*original_path, *patch_path};
}

}  // namespace tessaloon::shell
