/*
 * Builds a patch from an original and an edited image and reports its size and how much it
 * changes. The format is settled first, then both images are read and tagged with the header form
 * their length suggests. Next they are brought to one form, or refused if their forms are known to
 * differ, and only then compared. This order matters because a header on one side alone would
 * shift the other image's bytes by 512 and make nearly everything look changed.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/command_files.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/patch_subcommands.hpp"
#include "patch/copier_header.hpp"
#include "patch/either_format.hpp"
#include "text/number_text.hpp"

namespace tessaloon::cli {

namespace {

// Used for the command's name and for its usage errors, so the two cannot drift apart.
constexpr std::string_view kCommand = "patch make";
constexpr std::string_view kDescription =
    "Writes to OUT a patch that turns the file ORIGINAL into the file EDITED, and prints the\n"
    "patch's size and how many bytes of the image it changes. Both images are taken as they\n"
    "are on disk, unless an option below names the form the patch is made in; one with a\n"
    "512-byte copier header and one without are refused without such an option.\n";
constexpr std::string_view kNotes =
    "BPS records checksums of both images and of itself, so that applying it to the wrong\n"
    "image is refused; IPS is what older tools expect, and reaches only the first 16 MiB.\n";

// These words are turned into file extensions by run_patch_make, so a new one must also be known
// to format_for_file_name.
constexpr std::array<std::string_view, 2> kFormatNames = {"bps", "ips"};
constexpr Option kFormat =
    choice_option("--format", "bps|ips", kFormatNames, "the patch's format; by default OUT's extension, .bps or .ips");
// Shared by both switches below to mark them as alternatives for the same setting.
constexpr std::string_view kHeaderForm = "header form";
constexpr Option kHeaderless = switch_option("--headerless",
                                             "make the patch between the images without their copier headers,\n"
                                             "whatever their files hold: the form patches are usually shared in",
                                             kHeaderForm);
constexpr Option kHeadered = switch_option("--headered",
                                           "make it between the images with a copier header, putting a blank\n"
                                           "one in front of a file that has none",
                                           kHeaderForm);
constexpr std::array kOptions = {kFormat, kHeaderless, kHeadered};

// An image read for the patch, with the form its length tells.
struct PatchImage {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
    // Empty when the length fits neither form. Code that dereferences it must check first, and
    // code that changes the bytes must keep it in step.
    std::optional<patch::HeaderForm> form;
};

std::optional<PatchImage> read_patch_image(const std::filesystem::path& path, int& status) {
    auto bytes = read_patch_input(path, status);
    if (!bytes) return std::nullopt;
    // Taken before the bytes are moved into the result, since the size of a moved-from vector
    // cannot be relied on.
    const auto form = patch::header_form(bytes->size());
    return PatchImage{path, std::move(*bytes), form};
}

// Requires a form to be present; run_patch_make calls it only after testing both images.
std::string form_text(const PatchImage& image) {
    return "'" + image.path.string() + "' is " + patch::header_form_name(*image.form);
}

// Puts the image in the form asked for; false, reported, when its length tells no form.
bool put_in_form(PatchImage& image, patch::HeaderForm form) {
    // By the rule in the message, 32,768 bytes is one bank without a header and 33,280 is one bank
    // with it, while 33,000 is neither. Adding or removing 512 bytes of such a file would be a
    // guess, so it is refused.
    if (!image.form) {
        print_error("cannot tell whether '" + image.path.string() + "' has a copier header: it holds " +
                    with_thousands(image.bytes.size()) +
                    " bytes, neither a whole number of 32 KiB banks nor 512 "
                    "bytes more");
        return false;
    }
    // The image gives up its buffer and receives the converted one. The current form is passed
    // along because the conversion depends on both where it starts and where it should end.
    image.bytes = patch::in_header_form(std::move(image.bytes), *image.form, form);
    image.form = form;
    return true;
}

// Nothing means that no form was asked for and the files are used as they are. Headerless is
// tested first and would win if both switches were set.
std::optional<patch::HeaderForm> form_asked(const CommandLine& line) {
    if (line.has(kHeaderless)) return patch::HeaderForm::headerless;
    if (line.has(kHeadered)) return patch::HeaderForm::headered;
    return std::nullopt;
}

int run_patch_make(const CommandLine& line) {
    const std::filesystem::path out(line.operands[2]);
    // A value of bps becomes the name \".bps\", so the option and OUT's own extension go through
    // the same lookup. The option takes precedence when given.
    const auto format_name = line.value(kFormat);
    const auto format = format_name ? patch::format_for_file_name("." + std::string(*format_name))
                                    : patch::format_for_file_name(out.filename().string());
    // Checked before any file is read, so a naming mistake is reported without touching the
    // images.
    if (!format) {
        return usage_error(kCommand, "cannot tell the format from '" + out.filename().string() +
                                         "': name it .bps or .ips, or give --format");
    }

    int status = kDone;
    // The original is read first and a failure returns at once, so one bad file is reported per
    // run.
    auto original = read_patch_image(std::filesystem::path(line.operands[0]), status);
    if (!original) return status;
    auto edited = read_patch_image(std::filesystem::path(line.operands[1]), status);
    if (!edited) return status;

    const auto form = form_asked(line);
    if (form) {
        // The short circuit means that if the original cannot be converted, the edited image is
        // not tried and one error is printed.
        if (!put_in_form(*original, *form) || !put_in_form(*edited, *form)) return kDataRefused;
    } else if (original->form && edited->form && *original->form != *edited->form) {
        // A patch between them would hold a 512-byte shift of the whole image.
        return usage_error(kCommand, form_text(*original) + " and " + form_text(*edited) +
                                         ": add --headerless to make the patch between the images without the "
                                         "copier header (as patches are usually shared), or --headered to make it "
                                         "with one");
    }

    // Compares the images after conversion, so the patch fits the form chosen above and not
    // necessarily the files on disk.
    const auto made = patch::make_patch(*format, original->bytes, edited->bytes);
    if (!made) {
        print_error(made.error().message);
        return kDataRefused;
    }
    const std::vector<std::uint8_t>& bytes = *made;
    if (!write_output(out, bytes)) return kUsageOrFile;
    // Names the form in the report only when an option chose it; otherwise the text is empty and
    // the sentence reads on without it.
    const std::string between = form ? std::string(" between the ") + patch::header_form_name(*form) + " images" : "";
    // Both figures describe the converted images, so the total may differ by 512 from the size of
    // the edited file.
    std::fprintf(report_stream(out), "Wrote a %s-byte %s patch%s; it changes %s of the image's %s bytes\n",
                 with_thousands(bytes.size()).c_str(), patch::format_name(*format), between.c_str(),
                 with_thousands(patch::changed_byte_count(original->bytes, edited->bytes)).c_str(),
                 with_thousands(edited->bytes.size()).c_str());
    return kDone;
}

}  // namespace

const Command kPatchMakeCommand = {
    .name = kCommand,
    .operands = "ORIGINAL EDITED OUT",
    .count = OperandCount::exactly(3),
    .summary = "make a patch that turns one image into another",
    .description = kDescription,
    .options = kOptions,
    .notes = kNotes,
    .run = run_patch_make,
    .subcommands = {},
};

}  // namespace tessaloon::cli
