/*
 * Applies a patch file to an image and writes the patched image to a third path. Both inputs are
 * read whole through read_patch_input, the original is given or stripped of a copier header in
 * memory if an option asks for it, and the result is built completely before the output path is
 * touched. A refusal by the patch code comes back as an error whose header field header_hint turns
 * into advice on which option to add.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/command_files.hpp"
#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/patch_subcommands.hpp"
#include "patch/either_format.hpp"
#include "text/number_text.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kDescription =
    "Applies the BPS or IPS patch PATCH to the file ORIGINAL and writes the result to OUT.\n"
    "Everything is checked before OUT is written: a BPS patch is refused when ORIGINAL is not\n"
    "the image it was made for (the message names both checksums and says when the only\n"
    "difference is a 512-byte copier header), and a damaged or cut-short patch of either\n"
    "format is refused with the place where it goes wrong. OUT is then left as it was.\n";

// Both switches carry this same text, which ties them together as two choices of one thing.
constexpr std::string_view kHeaderForm = "header";
constexpr Option kHeaderless =
    switch_option("--headerless", "leave ORIGINAL's 512-byte copier header out before applying", kHeaderForm);
constexpr Option kHeadered =
    switch_option("--headered", "put a blank 512-byte copier header in front of ORIGINAL first", kHeaderForm);
constexpr std::array kOptions = {kHeaderless, kHeadered};

// Returns null when the header does not explain the mismatch, so the caller must test the result
// before appending it to a message.
const char* header_hint(patch::HeaderDifference header) {
    switch (header) {
    case patch::HeaderDifference::source_has_header: return "Apply it with --headerless to leave the header out.";
    case patch::HeaderDifference::source_lacks_header: return "Apply it with --headered to put a blank one in front.";
    case patch::HeaderDifference::none: break;
    }
    return nullptr;
}

// The operands are indexed without a check here because run_command has already compared their
// number with the count in kPatchApplyCommand.
int run_patch_apply(const CommandLine& line) {
    const bool headerless = line.has(kHeaderless);
    const bool headered = line.has(kHeadered);
    const std::filesystem::path original_path(line.operands[0]);
    const std::filesystem::path patch_path(line.operands[1]);
    const std::filesystem::path out(line.operands[2]);

    int status = kDone;
    // Not const, since the header options below edit these bytes in place.
    auto original = read_patch_input(original_path, status);
    if (!original) return status;
    const auto patch_bytes = read_patch_input(patch_path, status);
    if (!patch_bytes) return status;

    // Exactly 512 bytes passes and leaves an empty image, while 511 is refused, because erasing
    // past the end would be undefined. If both switches were set, this branch would win.
    if (headerless) {
        if (original->size() < patch::kCopierHeaderSize) {
            print_error("'" + original_path.string() + "' is shorter than a copier header");
            return kDataRefused;
        }
        original->erase(original->begin(), original->begin() + std::ptrdiff_t(patch::kCopierHeaderSize));
    } else if (headered) {
        original->insert(original->begin(), patch::kCopierHeaderSize, 0);
    }

    // Works on the adjusted bytes, so the checks and offsets of the patch see the image in the
    // form the options chose.
    const patch::PatchedImage patched = patch::apply_patch(*original, *patch_bytes);
    if (!patched) {
        std::string message = "cannot apply '" + patch_path.string() + "' to '" + original_path.string() +
                              "': " + patched.error().message;
        if (const char* hint = header_hint(patched.error().header)) message += std::string(" ") + hint;
        print_error(message);
        return kDataRefused;
    }
    // Reached only with a finished image, which is why a refused patch leaves OUT alone.
    if (!write_output(out, *patched)) return kUsageOrFile;
    // The change count compares against the adjusted original, so adding or removing a header is
    // not counted as a change. Dereferencing format_of relies on the patch having just been
    // applied, and so having a known format.
    std::fprintf(report_stream(out), "Applied the %s patch: wrote %s bytes, %s of them changed\n",
                 patch::format_name(*patch::format_of(*patch_bytes)), with_thousands(patched->size()).c_str(),
                 with_thousands(patch::changed_byte_count(*original, *patched)).c_str());
    return kDone;
}

}  // namespace

const Command kPatchApplyCommand = {
    .name = "patch apply",
    .operands = "ORIGINAL PATCH OUT",
    .count = OperandCount::exactly(3),
    .summary = "apply a patch to an image",
    .description = kDescription,
    .options = kOptions,
    .notes = {},
    .run = run_patch_apply,
    .subcommands = {},
};

}  // namespace tessaloon::cli
