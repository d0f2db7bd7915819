/*
 * Makes room for a save by putting some streams back over their old ones. place_streams_in_place
 * measures the old streams, picks the planned ones that may go back, and takes them out of the
 * relocated layout one at a time until the rest fits. It changes only the plan, the layout and the
 * list of writes; write_streams_in_place later copies the listed streams into the image. That step
 * needs the encoders as they were when the list was made, because it finds each stream by its
 * planned number.
 */
#include "workspace/in_place_streams.hpp"

#include <algorithm>
#include <span>

#include "rom/decoder.hpp"
#include "rom/game_tables.hpp"

namespace tessaloon::workspace {

namespace {

// Bytes of the image, from `start` up to `end`.
struct Extent {
    std::uint32_t start = 0;
    std::uint32_t end = 0;

    // Ends are exclusive, so 10 to 20 and 20 to 30 do not overlap. The default extent, 0 to 0,
    // overlaps nothing, as no start is below 0.
    bool overlaps(const Extent& other) const { return start < other.end && other.start < end; }
};

// What decoding the stream a pointer names consumes; empty when it lies in the expansion area
// or does not decode. Decoding needs room for its output, which is thrown away.
Extent old_stream_extent(const rom::RomImage& image, rom::HiromAddress pointer, bool graphics,
                         std::span<std::uint8_t> output) {
    if (rom::points_into_expansion_area(pointer)) return {};
    const std::uint32_t limit = graphics ? kGraphicsStreamLength : kArrangementStreamLimit;
    const rom::DecodedStream decoded = rom::decode_stream_with_length(image.from(pointer), output, limit);
    if (decoded.produced == rom::kStreamRejected) return {};
    const std::uint32_t start = rom::to_file_offset(pointer).value;
    // The length is what decoding consumed from the image, not what it produced.
    return {start, start + decoded.stream_length};
}

rom::FileOffset pointer_table(bool graphics) {
    return graphics ? rom::kGraphicsPointerTable : rom::kArrangementPointerTable;
}

// Every graphics and arrangement stream's old extent, graphics pointer t at 2t, arrangement
// pointer t at 2t + 1.
using OldExtents = std::array<Extent, 2 * kTilesetCount>;

// Tileset 3 has its graphics at 6 and its arrangements at 7.
std::size_t extent_index(TilesetNumber t, bool graphics) { return 2 * std::size_t(t.value) + (graphics ? 0 : 1); }

// The one output buffer serves all the decodes in turn, since only the lengths are kept.
OldExtents old_extents(const rom::RomImage& image, std::span<std::uint8_t> output) {
    OldExtents extents{};
    for (int t = 0; t < kTilesetCount; ++t) {
        for (const bool graphics : {true, false}) {
            extents[extent_index(TilesetNumber{t}, graphics)] =
                old_stream_extent(image, image.pointer(pointer_table(graphics), t), graphics, output);
        }
    }
    return extents;
}

// What the save rewrites whatever it stores.
constexpr std::array kRewrittenAreas = {
    Extent{rom::kPropertyBankStart.value, rom::kPropertyBankStart.value + rom::kPropertyBankSize},
    Extent{rom::kGraphicsPointerTable.value, rom::kGraphicsPointerTable.value + rom::kPointerSize* kTilesetCount},
    Extent{rom::kArrangementPointerTable.value, rom::kArrangementPointerTable.value + rom::kPointerSize* kTilesetCount},
    Extent{rom::kPropertyListPointerTable.value,
           rom::kPropertyListPointerTable.value + rom::kPointerSize* kTilesetCount},
};

// Decides whether the old bytes belong to this stream alone and are enough for it. The check runs
// over the old extents of all tilesets, not only those being saved: a stream left out of this save
// still has to decode afterwards.
bool may_write_in_place(const PlannedStream& stream, const OldExtents& extents) {
    const std::size_t own = extent_index(stream.tileset, stream.graphics);
    const Extent& extent = extents[own];
    // An empty extent means there is no usable old stream. A new stream of exactly the old length
    // is still allowed.
    if (extent.end == extent.start || stream.smallest_length > extent.end - extent.start) return false;
    for (std::size_t other = 0; other < extents.size(); ++other) {
        // Two pointers to the same stream rule each other out here, as writing one would change
        // what the other reads.
        if (other != own && extents[other].overlaps(extent)) return false;
    }
    return std::ranges::none_of(kRewrittenAreas, [&](const Extent& area) { return area.overlaps(extent); });
}

// The index k is kept so that the writer can find the encoded bytes, and the room so that it is
// known how much the old stream took.
void record_in_place(const PlannedStream& stream, std::size_t k, const Extent& extent, InPlaceWrites& in_place) {
    in_place.writes[std::size_t(in_place.count++)] = {
        .tileset = stream.tileset,
        .graphics = stream.graphics,
        .at = rom::to_hirom_address(rom::FileOffset{extent.start}),
        .length = stream.smallest_length,
        .room = extent.end - extent.start,
        .stream = k,
    };
}

}  // namespace

StreamSizes place_streams_in_place(const rom::RomImage& image, StreamEncoders& encoders, PlannedStreams& planned,
                                   RelocatedStreams& streams, InPlaceScratch& scratch, InPlaceWrites& in_place) {
    in_place.count = 0;
    // Every planned stream's smallest form is known: the relocated streams did not fit even
    // with all of them at their smallest.
    const OldExtents extents = old_extents(image, scratch.decoded);
    std::array<std::size_t, kMaxSavedStreams> order{};
    std::size_t count = 0;
    for (std::size_t k = 0; k < planned.count; ++k) {
        // The length is compared only when the smallest form is known; a stream without one stays
        // among the relocated.
        if (planned.streams[k].smallest_known && may_write_in_place(planned.streams[k], extents)) order[count++] = k;
    }
    const auto candidates = std::span(order).first(count);
    // Largest first, so that few streams need to leave the relocation area. Equal lengths go by
    // planned number, which makes the order the same on every run; the sort alone does not promise
    // that.
    std::ranges::sort(candidates, [&](std::size_t a, std::size_t b) {
        const std::uint32_t length_a = planned.streams[a].smallest_length;
        const std::uint32_t length_b = planned.streams[b].smallest_length;
        return length_a != length_b ? length_a > length_b : a < b;
    });
    StreamSizes sizes;
    // Each round adds one stream to those already in place and lays out the rest again. With
    // candidates of 900, 600 and 300 bytes and 1,200 too many, the first round frees 900 at most,
    // so the 600 joins it, and the 300 is normally left alone.
    for (const std::size_t k : candidates) {
        PlannedStream& stream = planned.streams[k];
        stream.in_place = true;
        record_in_place(stream, k, extents[extent_index(stream.tileset, stream.graphics)], in_place);
        sizes = lay_out_relocated_streams(encoders, planned, streams);
        if (streams.fit()) return sizes;
    }
    // Not even all candidates together were enough. The flags and the count are taken back before
    // the last layout, so that it covers every stream and the returned sizes describe the full
    // overflow.
    for (PlannedStream& stream : planned.all()) stream.in_place = false;
    in_place.count = 0;
    return lay_out_relocated_streams(encoders, planned, streams);
}

void write_streams_in_place(const StreamEncoders& encoders, const InPlaceWrites& in_place, rom::RomImage& image) {
    for (int n = 0; n < in_place.count; ++n) {
        const InPlaceWrite& write = in_place.writes[std::size_t(n)];
        const auto stream = std::span(encoders.smallest_rooms[write.stream]).first(write.length);
        // Copies only the new stream's length, which may_write_in_place has found to be no more
        // than the old one's.
        std::ranges::copy(stream, image.from(rom::to_file_offset(write.at)).begin());
    }
}

}  // namespace tessaloon::workspace
