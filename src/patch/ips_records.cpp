/*
 * Reads an IPS patch into a list of records without applying them. The bytes that remain are
 * checked before each read, so the position never passes the patch's end and the subtractions from
 * its size cannot wrap. The loop ends at the EOF marker or at the first fault, which is returned
 * in place of the records read so far.
 */
#include "patch/ips_records.hpp"

#include <algorithm>

#include "patch/fault_text.hpp"
#include "patch/ips_layout.hpp"

namespace tessaloon::patch {

namespace {

// The caller makes sure the bytes are there; 0x01 0xF4 gives 1 << 8 | 0xF4 = 500.
std::size_t read_big_endian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
    std::size_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = value << 8 | bytes[at + i];
    return value;
}

bool is_end_marker(std::span<const std::uint8_t> patch, std::size_t at) {
    return patch.size() - at >= kIpsEndMarker.size() &&
           std::equal(kIpsEndMarker.begin(), kIpsEndMarker.end(), patch.begin() + std::ptrdiff_t(at));
}

}  // namespace

PatchResult<IpsPatch> read_ips_patch(std::span<const std::uint8_t> patch) {
    if (!is_ips_patch(patch))
        return fault(FaultKind::not_a_patch, "This is not an IPS patch: it does not start with PATCH.");
    IpsPatch read;
    std::size_t position = kIpsMagic.size();
    for (;;) {
        // Faults inside a record report where the record begins, not the field that failed.
        const std::size_t start = position;
        // Tested before the record's header, since the marker's three bytes would otherwise be
        // taken for an offset.
        if (is_end_marker(patch, position)) break;
        if (patch.size() - position < kIpsOffsetSize + kIpsSizeSize) {
            return malformed_at(start, "the patch ends without its EOF marker: it is cut short");
        }
        IpsRecord record;
        record.offset = read_big_endian(patch, position, kIpsOffsetSize);
        const std::size_t size = read_big_endian(patch, position + kIpsOffsetSize, kIpsSizeSize);
        position += kIpsOffsetSize + kIpsSizeSize;
        if (size == 0) {
            if (patch.size() - position < kIpsRunSize) return malformed_at(start, "a run record is cut short");
            record.run_length = read_big_endian(patch, position, kIpsSizeSize);
            record.run_value = patch[position + kIpsSizeSize];
            // With a count of zero is_run() would be false, and the record would pass for an empty
            // plain one.
            if (record.run_length == 0) return malformed_at(start, "a run record repeats its byte no times");
            position += kIpsRunSize;
        } else {
            if (patch.size() - position < size) {
                return malformed_at(
                    start, formatted("a record of %s bytes is cut short after %s", with_thousands(size).c_str(),
                                     with_thousands(patch.size() - position).c_str()));
            }
            // This is a view into the patch, not a copy, so the patch's bytes must outlive the
            // records.
            record.bytes = patch.subspan(position, size);
            position += size;
        }
        read.records.push_back(record);
    }
    position += kIpsEndMarker.size();
    const std::size_t trailing = patch.size() - position;
    if (trailing == kIpsTruncationSize) {
        read.truncated_size = read_big_endian(patch, position, kIpsTruncationSize);
    } else if (trailing != 0) {
        return malformed_at(position, formatted("%s bytes follow the EOF marker, where only a 3-byte size to cut "
                                                "the image to may stand",
                                                with_thousands(trailing).c_str()));
    }
    return read;
}

}  // namespace tessaloon::patch
