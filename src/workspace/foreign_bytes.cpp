/*
 * Tells the image's own streams in the relocation area from bytes that no table points to.
 * own_streams decodes what the pointer tables reach and returns sorted extents; the search for
 * foreign bytes and the clearing of leftovers both walk the gaps between them. The clearing needs
 * the extents taken before a store and an image already holding the new streams. The last two
 * functions word the finding for the user.
 */
#include "workspace/foreign_bytes.hpp"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <span>

#include "rom/decoder.hpp"
#include "rom/game_tables.hpp"
#include "text/number_text.hpp"

namespace tessaloon::workspace {

namespace {

constexpr std::uint8_t kErasedByte = 0xFF;

struct StreamTable {
    rom::FileOffset table;
    std::uint32_t limit;
};
constexpr StreamTable kStreamTables[] = {{rom::kGraphicsPointerTable, kGraphicsStreamLength},
                                         {rom::kArrangementPointerTable, kArrangementStreamLimit}};
// One output buffer of the larger limit serves both tables in own_streams.
static_assert(kArrangementStreamLimit >= kGraphicsStreamLength);

// Extents are half-open: a stream that ends exactly at the area's start does not reach it, while
// one that starts earlier and runs into it does.
bool reaches_relocation_area(const ByteExtent& extent) {
    return extent.end() > rom::kRelocationAreaStart && extent.start < rom::kRelocationAreaEnd;
}

bool is_fill(rom::FileOffset offset, std::uint8_t byte) {
    return byte == 0 || byte == kErasedByte || byte == rom::expansion_pattern_byte(offset);
}

// Calls visit(offset) for each offset in [from, to) that none of the streams covers.
template <typename Visit>
void for_each_uncovered(const OwnStreams& own, rom::FileOffset from, rom::FileOffset to, Visit visit) {
    // Needs the extents sorted by start. With [10, 20) and [15, 30) and a range of 5 to 40, it
    // visits 5 to 9 and then 30 to 39.
    rom::FileOffset at = from;
    for (int i = 0; i < own.count && at < to; ++i) {
        const ByteExtent& extent = own.extents[std::size_t(i)];
        for (; at < std::min(extent.start, to); at = at + 1) visit(at);
        // The maximum keeps the position from moving back when a stream lies inside an earlier one
        // or two pointers share a stream.
        at = std::max(at, extent.end());
    }
    for (; at < to; at = at + 1) visit(at);
}

std::string six_digits(rom::FileOffset offset) {
    char text[16];
    std::snprintf(text, sizeof text, "%06" PRIX32, offset.value);
    return text;
}

}  // namespace

OwnStreams own_streams(const rom::RomImage& image) {
    OwnStreams own;
    // On the stack: the save looks for its own streams before and after it stores the
    // workspace, and nothing between the store's first change and the written file may fail
    // for want of memory.
    std::array<std::uint8_t, kArrangementStreamLimit> output;
    for (const StreamTable& streams : kStreamTables) {
        for (int t = 0; t < kTilesetCount; ++t) {
            const rom::FileOffset start = rom::to_file_offset(image.pointer(streams.table, t));
            const auto bytes = image.from(start);
            if (bytes.empty()) continue;
            const rom::DecodedStream decoded = rom::decode_stream_with_length(bytes, output, streams.limit);
            const ByteExtent extent{start, decoded.stream_length};
            // A stream that fails to decode has no extent to rely on, so its bytes stay uncovered
            // and can count as foreign.
            if (decoded.produced == rom::kStreamRejected || !reaches_relocation_area(extent)) continue;
            own.extents[std::size_t(own.count++)] = extent;
        }
    }
    const auto used = std::span(own.extents).first(std::size_t(own.count));
    std::ranges::sort(used, {}, &ByteExtent::start);
    // Starting from the area's start gives a usable end even when no stream reaches the area.
    own.furthest_end = rom::kRelocationAreaStart;
    for (const ByteExtent& extent : used) own.furthest_end = std::max(own.furthest_end, extent.end());
    return own;
}

ForeignBytes find_foreign_bytes(const rom::RomImage& image, const OwnStreams& own, rom::FileOffset end) {
    ForeignBytes foreign;
    for_each_uncovered(own, rom::kRelocationAreaStart, std::min(end, rom::kRelocationAreaEnd),
                       [&](rom::FileOffset offset) {
                           if (is_fill(offset, image.byte(offset))) return;
                           // Fill bytes between foreign ones are not counted, so the count can be
                           // smaller than the distance from first to last suggests.
                           if (foreign.count++ == 0) foreign.first = offset;
                           foreign.last = offset;
                       });
    return foreign;
}

void reset_leftover_streams(rom::RomImage& image, const OwnStreams& before, rom::FileOffset store_end) {
    // Read from the image as it is now, so this has to run after the store has written its streams
    // and pointers.
    const OwnStreams after = own_streams(image);
    for (int i = 0; i < before.count; ++i) {
        const ByteExtent& extent = before.extents[std::size_t(i)];
        // Bytes below store_end belong to the new store and are left alone. With store_end 200, an
        // old stream [150, 260) and a current one [240, 300), offsets 200 to 239 get the pattern
        // back.
        const rom::FileOffset from = std::max({extent.start, store_end, rom::kRelocationAreaStart});
        for_each_uncovered(after, from, std::min(extent.end(), rom::kRelocationAreaEnd),
                           [&](rom::FileOffset at) { image.set_byte(at, rom::expansion_pattern_byte(at)); });
    }
}

std::string foreign_bytes_place(const ForeignBytes& foreign) {
    if (foreign.count == 1) return "1 byte at " + six_digits(foreign.first);
    return with_thousands(foreign.count) + " bytes at " + six_digits(foreign.first) + "\u2013" +
           six_digits(foreign.last);
}

std::string foreign_bytes_question(const ForeignBytes& foreign) {
    return "The save would overwrite " + foreign_bytes_place(foreign) +
           " that no table of this image points to (another tool's data, or streams of an older save?). Save anyway?";
}

}  // namespace tessaloon::workspace
