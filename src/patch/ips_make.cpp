#include "patch/ips_make.hpp"

#include <algorithm>

#include "patch/fault_text.hpp"
#include "patch/ips_layout.hpp"

namespace tessaloon::patch {

namespace {

// A record's offset and size cost five bytes, so an unchanged gap shorter than that is cheaper
// carried inside the record around it.
constexpr std::size_t kRecordHeaderSize = kIpsOffsetSize + kIpsSizeSize;
// A run record costs eight bytes; one that splits a record also costs the second part's header.
constexpr std::size_t kRunRecordSize = kRecordHeaderSize + kIpsRunSize;
constexpr std::size_t kShortestRunAtAnEdge = kRunRecordSize + 1;
constexpr std::size_t kShortestRunInside = kRunRecordSize + kRecordHeaderSize + 1;

void append_big_endian(std::vector<std::uint8_t>& out, std::size_t value, std::size_t size) {
    for (std::size_t i = size; i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

class IpsWriter {
public:
    IpsWriter(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target)
        : source_(source), target_(target) {}

    std::vector<std::uint8_t> write() {
        patch_.assign(kIpsMagic.begin(), kIpsMagic.end());
        std::size_t place = 0;
        while (place < target_.size()) {
            if (!changed(place)) {
                ++place;
                continue;
            }
            const std::size_t end = stretch_end(place);
            write_stretch(place, end);
            place = end;
        }
        patch_.insert(patch_.end(), kIpsEndMarker.begin(), kIpsEndMarker.end());
        if (target_.size() < source_.size()) append_big_endian(patch_, target_.size(), kIpsTruncationSize);
        return std::move(patch_);
    }

private:
    // Every byte past the source's end is written, so that the result has the target's size.
    bool changed(std::size_t place) const { return place >= source_.size() || source_[place] != target_[place]; }

    // The end of the stretch of changes from `start`, across unchanged gaps too short to pay
    // for a record of their own.
    std::size_t stretch_end(std::size_t start) const {
        std::size_t end = start;
        while (end < target_.size()) {
            if (changed(end)) {
                ++end;
                continue;
            }
            std::size_t gap = 0;
            while (end + gap < target_.size() && !changed(end + gap) && gap < kRecordHeaderSize) ++gap;
            if (gap >= kRecordHeaderSize || end + gap == target_.size()) break;
            end += gap;
        }
        return end;
    }

    std::size_t run_length(std::size_t start, std::size_t end) const {
        std::size_t length = 1;
        while (start + length < end && target_[start + length] == target_[start]) ++length;
        return length;
    }

    // Records for target bytes [start, end): runs long enough to pay for themselves as run
    // records, the rest as plain ones.
    void write_stretch(std::size_t start, std::size_t end) {
        std::size_t plain_start = start;
        std::size_t place = start;
        while (place < end) {
            const std::size_t length = run_length(place, end);
            const bool at_an_edge = place == plain_start || place + length == end;
            if (length >= (at_an_edge ? kShortestRunAtAnEdge : kShortestRunInside)) {
                write_plain(plain_start, place);
                write_run(place, place + length);
                plain_start = place + length;
            }
            place += length;
        }
        write_plain(plain_start, end);
    }

    void write_header(std::size_t offset, std::size_t size) {
        append_big_endian(patch_, offset, kIpsOffsetSize);
        append_big_endian(patch_, size, kIpsSizeSize);
    }

    // No record may start at the offset that reads as "EOF": one starting there starts a byte
    // earlier instead, writing that byte's own target value again.
    void write_plain(std::size_t start, std::size_t end) {
        while (start < end) {
            if (start == kIpsEndMarkerOffset) --start;
            const std::size_t size = std::min(end - start, kIpsLargestRecord);
            write_header(start, size);
            patch_.insert(patch_.end(), target_.begin() + std::ptrdiff_t(start),
                          target_.begin() + std::ptrdiff_t(start + size));
            start += size;
        }
    }

    void write_run(std::size_t start, std::size_t end) {
        while (start < end) {
            if (start == kIpsEndMarkerOffset) {
                write_plain(start, start + 1);
                ++start;
                continue;
            }
            const std::size_t size = std::min(end - start, kIpsLargestRecord);
            write_header(start, 0);
            append_big_endian(patch_, size, kIpsSizeSize);
            patch_.push_back(target_[start]);
            start += size;
        }
    }

    std::span<const std::uint8_t> source_;
    std::span<const std::uint8_t> target_;
    std::vector<std::uint8_t> patch_;
};

}  // namespace

PatchResult<std::vector<std::uint8_t>> make_ips_patch(std::span<const std::uint8_t> source,
                                                      std::span<const std::uint8_t> target) {
    if (target.size() > kIpsLargestOffset) {
        return fault(FaultKind::too_large,
                     formatted("An image of %s bytes is larger than IPS patches can reach (%s bytes); make a BPS "
                               "patch instead.",
                               with_thousands(target.size()).c_str(), with_thousands(kIpsLargestOffset).c_str()));
    }
    IpsWriter writer(source, target);
    return writer.write();
}

}  // namespace tessaloon::patch
