/*
 * Turns a source image and a patch into the patched image, or into the first fault found. The
 * header is read, the actions are walked once with ActionChecker, and the patch's and the source's
 * checksums are compared; after that the target is allocated and a second walk fills it through
 * TargetMaker. The result's own checksum decides whether it is returned, so a caller gets either a
 * matching image or a fault.
 */
#include "patch/bps_apply.hpp"

#include <algorithm>
#include <array>

#include "patch/bps_actions.hpp"
#include "patch/bps_header.hpp"
#include "patch/checksum.hpp"
#include "patch/fault_text.hpp"

namespace tessaloon::patch {

namespace {

// Checks the actions without making anything.
struct ActionChecker {
    // walk_bps_actions makes the checks itself; these empty bodies just give it a sink to call.
    void source_read(std::size_t, std::size_t) {}
    void target_read(std::size_t, std::span<const std::uint8_t>) {}
    void source_copy(std::size_t, std::size_t, std::size_t) {}
    void target_copy(std::size_t, std::size_t, std::size_t) {}
};

// Makes the target into storage of the target's size; the walk has checked every range.
struct TargetMaker {
    // Both are views: the storage behind them must outlive the walk and keep its size.
    std::span<const std::uint8_t> source;
    std::span<std::uint8_t> target;

    void source_read(std::size_t output, std::size_t length) {
        std::copy_n(source.begin() + std::ptrdiff_t(output), length, target.begin() + std::ptrdiff_t(output));
    }
    void target_read(std::size_t output, std::span<const std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), target.begin() + std::ptrdiff_t(output));
    }
    void source_copy(std::size_t from, std::size_t output, std::size_t length) {
        std::copy_n(source.begin() + std::ptrdiff_t(from), length, target.begin() + std::ptrdiff_t(output));
    }
    // Byte by byte: a copy may overlap what it makes, which repeats the bytes before it.
    void target_copy(std::size_t from, std::size_t output, std::size_t length) {
        // With the bytes A B made, from 0, output 2 and length 4 give A B A B A B: the third byte
        // copied is one this loop wrote. A block copy could read bytes not yet made.
        for (std::size_t i = 0; i < length; ++i) target[output + i] = target[from + i];
    }
};

HeaderDifference header_difference(std::span<const std::uint8_t> source, const BpsHeader& header) {
    // The size test comes first: it shows that the header's bytes are there to skip, and spares
    // the CRC when the lengths do not fit.
    if (source.size() == header.source_size + kCopierHeaderSize &&
        crc32_of(source.subspan(kCopierHeaderSize)) == header.source_crc) {
        return HeaderDifference::source_has_header;
    }
    static constexpr std::array<std::uint8_t, kCopierHeaderSize> kBlankHeader{};
    // Carries the CRC of a zero-filled header on over the source, as if the two were joined,
    // without building the joined image.
    if (source.size() + kCopierHeaderSize == header.source_size &&
        crc32_continued(crc32_of(kBlankHeader), source) == header.source_crc) {
        return HeaderDifference::source_lacks_header;
    }
    return HeaderDifference::none;
}

Failure<PatchFault> wrong_source(std::span<const std::uint8_t> source, std::uint32_t source_crc,
                                 const BpsHeader& header) {
    Failure<PatchFault> refused =
        fault(FaultKind::wrong_source,
              formatted("This is not the image the patch was made for: the patch expects %s bytes with CRC32 %08X, "
                        "this image has %s bytes with CRC32 %08X.",
                        with_thousands(header.source_size).c_str(), header.source_crc,
                        with_thousands(source.size()).c_str(), source_crc));
    refused.error.header = header_difference(source, header);
    switch (refused.error.header) {
    case HeaderDifference::source_has_header:
        refused.error.message +=
            " The only difference is a 512-byte copier header: this image has one, the patch's "
            "source does not.";
        break;
    case HeaderDifference::source_lacks_header:
        refused.error.message +=
            " The only difference is a 512-byte copier header: the patch's source has a blank one, "
            "this image does not.";
        break;
    case HeaderDifference::none: break;
    }
    return refused;
}

}  // namespace

PatchedImage apply_bps_patch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch) {
    auto read = read_bps_header(patch);
    if (!read) return Failure{read.error()};
    const BpsHeader& header = *read;

    ActionChecker checker;
    // A malformed patch is reported here with the place of its fault, before the checksum below
    // could report it as damage without a place.
    if (auto checked = walk_bps_actions(patch, header, checker); !checked) return Failure{checked.error()};

    // The recorded CRC cannot cover itself, so its own bytes at the end are left out;
    // read_bps_header has made sure they exist.
    const std::uint32_t patch_crc = crc32_of(patch.first(patch.size() - kBpsChecksumSize));
    if (patch_crc != header.patch_crc) {
        return fault(FaultKind::damaged,
                     formatted("The patch is damaged: its bytes have CRC32 %08X, but it records %08X.", patch_crc,
                               header.patch_crc));
    }
    const std::uint32_t source_crc = crc32_of(source);
    if (source.size() != header.source_size || source_crc != header.source_crc) {
        return wrong_source(source, source_crc, header);
    }

    // read_bps_header refused a target_size above kLargestPatchedFile, which bounds this
    // allocation.
    std::vector<std::uint8_t> patched(header.target_size);
    TargetMaker maker{.source = source, .target = patched};
    // The actions were checked above, so making the target cannot fail.
    static_cast<void>(walk_bps_actions(patch, header, maker));
    if (const std::uint32_t target_crc = crc32_of(patched); target_crc != header.target_crc) {
        return fault(FaultKind::damaged,
                     formatted("The patch is damaged: the image it makes has CRC32 %08X, but it records "
                               "%08X.",
                               target_crc, header.target_crc));
    }
    return patched;
}

}  // namespace tessaloon::patch
