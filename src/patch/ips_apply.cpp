/*
 * Builds the patched image in a copy of source. The patch is read into records first and the size
 * they need is worked out; then the records are written in order and the result is cut if the
 * patch asks for it. The writes check no bounds of their own and rely on that size.
 */
#include "patch/ips_apply.hpp"

#include <algorithm>

#include "patch/fault_text.hpp"
#include "patch/ips_layout.hpp"
#include "patch/ips_records.hpp"

namespace tessaloon::patch {

namespace {

std::size_t patched_size(std::span<const std::uint8_t> source, const IpsPatch& patch) {
    std::size_t size = source.size();
    for (const IpsRecord& record : patch.records) size = std::max(size, record.end());
    return size;
}

}  // namespace

PatchedImage apply_ips_patch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch) {
    auto read = read_ips_patch(patch);
    if (!read) return Failure{read.error()};
    const IpsPatch& records = *read;

    // Only source needs this limit: a record ends at 0xFFFFFF + 0xFFFF = 0x100FFFE at most, below
    // 0x2000000.
    if (source.size() > kLargestPatchedFile) {
        return fault(FaultKind::too_large,
                     formatted("An image of %s bytes is larger than the %s bytes "
                               "this editor patches.",
                               with_thousands(source.size()).c_str(), with_thousands(kLargestPatchedFile).c_str()));
    }
    const std::size_t size = patched_size(source, records);
    if (records.truncated_size && *records.truncated_size > size) {
        return fault(FaultKind::malformed,
                     formatted("The patch cuts the image to %s bytes, past the end of the %s bytes it "
                               "makes.",
                               with_thousands(*records.truncated_size).c_str(), with_thousands(size).c_str()),
                     patch.size() - kIpsTruncationSize);
    }

    std::vector<std::uint8_t> patched(source.begin(), source.end());
    // A 100-byte source with a 10-byte record at 200 grows to 210 here, and bytes 100 to 199 stay
    // zero unless another record writes them.
    patched.resize(size);
    // Where records overlap the later one wins, so their order has to be kept.
    for (const IpsRecord& record : records.records) {
        const auto at = patched.begin() + std::ptrdiff_t(record.offset);
        if (record.is_run()) {
            std::fill_n(at, record.run_length, record.run_value);
        } else {
            std::copy(record.bytes.begin(), record.bytes.end(), at);
        }
    }
    if (records.truncated_size) patched.resize(*records.truncated_size);
    return patched;
}

}  // namespace tessaloon::patch
