/*
 * Describes a patch on standard output without needing the image it belongs to. The patch is read
 * and summarized in one step, the lines common to both formats are printed, and the variant in the
 * summary then decides between the BPS and IPS printers. A BPS checksum mismatch is not a parse
 * error: the description is printed in full and the command fails afterwards.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/diagnostics.hpp"
#include "cli/exit_codes.hpp"
#include "cli/patch_subcommands.hpp"
#include "patch/patch_info.hpp"
#include "text/number_text.hpp"

namespace tessaloon::cli {

namespace {

constexpr std::string_view kDescription =
    "Prints a BPS or IPS patch's format and size; for BPS the sizes and checksums of the image\n"
    "it is made for and of the one it makes, its own checksum, its metadata and how many of\n"
    "each action it holds; for IPS its records, the bytes they write and the size it cuts the\n"
    "image to. A malformed patch is refused with the place where it goes wrong, and a BPS\n"
    "patch whose checksum does not match is described and then refused (exit status 1).\n";

// Prints the BPS summary and returns whether the patch's checksum matches.
bool print_bps(const patch::BpsSummary& bps) {
    // The strings from with_thousands are temporaries that live until the end of the full
    // expression, so their c_str pointers stay valid for the whole printf call.
    std::printf("Source:        %s bytes, CRC32 %08X\n", with_thousands(bps.source_size).c_str(), bps.source_crc);
    std::printf("Target:        %s bytes, CRC32 %08X\n", with_thousands(bps.target_size).c_str(), bps.target_crc);
    // Compares the checksum stored in the patch with the one computed from its bytes. The result
    // changes one line here and is returned, so that the caller decides the exit status.
    const bool sound = bps.patch_crc == bps.computed_patch_crc;
    if (sound) {
        std::printf("Patch CRC32:   %08X, matches\n", bps.patch_crc);
    } else {
        std::printf("Patch CRC32:   %08X recorded, but the patch's bytes have %08X\n", bps.patch_crc,
                    bps.computed_patch_crc);
    }
    std::printf("Metadata:      %s\n", bps.metadata.empty() ? "(none)" : bps.metadata.c_str());
    // The labels depend on the order of the actions array: index 0 is SourceRead, 1 TargetRead, 2
    // SourceCopy and 3 TargetCopy.
    std::printf("Actions:       %s SourceRead, %s TargetRead, %s SourceCopy, %s TargetCopy\n",
                with_thousands(bps.actions[0]).c_str(), with_thousands(bps.actions[1]).c_str(),
                with_thousands(bps.actions[2]).c_str(), with_thousands(bps.actions[3]).c_str());
    return sound;
}

void print_ips(const patch::IpsSummary& ips) {
    std::printf("Records:       %s, %s of them runs\n", with_thousands(ips.records).c_str(),
                with_thousands(ips.run_records).c_str());
    // With no records there is no range to show, and subtracting one from an end offset of zero
    // would wrap to a huge number.
    if (ips.records != 0) {
        // The end offset is one past the last byte written. A single 16-byte record at 0x100 ends
        // at 0x110 and is shown as 0x100 to 0x10F.
        std::printf("Writes:        %s bytes between 0x%zX and 0x%zX\n", with_thousands(ips.bytes_written).c_str(),
                    ips.first_offset, ips.end_offset - 1);
    }
    // Tests whether a size is present, not its value, so a cut to zero bytes would still be
    // printed as a cut.
    if (ips.truncated_size) {
        std::printf("Cuts image to: %s bytes\n", with_thousands(*ips.truncated_size).c_str());
    } else {
        std::printf("Cuts image to: (no truncation)\n");
    }
}

int run_patch_info(const CommandLine& line) {
    const std::filesystem::path path(line.operands[0]);

    int status = kDone;
    const auto bytes = read_patch_input(path, status);
    if (!bytes) return status;
    // A malformed patch stops here, before anything has been printed to standard output.
    const auto summary = patch::summarize_patch(*bytes);
    if (!summary) {
        print_error("'" + path.string() + "': " + summary.error().message);
        return kDataRefused;
    }
    const patch::PatchSummary& read = *summary;
    std::printf("Format:        %s\n", patch::format_name(read.format));
    std::printf("Patch:         %s bytes\n", with_thousands(read.patch_size).c_str());
    // The details are a variant, and the else branch takes whatever is not BPS to be IPS. With a
    // third alternative std::get would throw, so a new format needs a branch of its own.
    if (const auto* bps = std::get_if<patch::BpsSummary>(&read.details)) {
        // The error follows the description, so the user can still see which images a damaged
        // patch names.
        if (!print_bps(*bps)) {
            print_error("'" + path.string() + "' is damaged: its checksum does not match");
            return kDataRefused;
        }
    } else {
        print_ips(std::get<patch::IpsSummary>(read.details));
    }
    return kDone;
}

}  // namespace

const Command kPatchInfoCommand = {
    .name = "patch info",
    .operands = "PATCH",
    .count = OperandCount::exactly(1),
    .summary = "describe a patch: its format, sizes, checksums and records",
    .description = kDescription,
    .options = {},
    .notes = {},
    .run = run_patch_info,
    .subcommands = {},
};

}  // namespace tessaloon::cli
