/*
 * Encodes the streams of tilesets flagged as modified and lays them end to end for the relocation
 * area. encode_flagged_streams lists and encodes them; lay_out_relocated_streams picks each
 * stream's form and packs those not in place; write_relocated_streams copies the result into the
 * image and redirects the pointers. A stream's number is its position in the plan and also the
 * index of its rooms in the encoders, so the two must stay in step. The lay-out can be run again
 * after in_place flags change, without encoding the greedy forms anew.
 */
#include "workspace/relocated_streams.hpp"

#include <algorithm>
#include <cassert>
#include <numeric>

#include "workspace/stream_inputs.hpp"

namespace tessaloon::workspace {

namespace {

// Streams are numbered tileset by tileset, graphics before arrangements. Each entry keeps a span
// and no copy of its input, so what it views must stay alive and unchanged as long as a lay-out
// may still encode smallest forms from it.
void list_flagged_streams(const Workspace& workspace, const ArrangementCounts& counts, PlannedStreams& planned) {
    planned.count = 0;
    const auto add = [&](int t, bool graphics, std::span<const std::uint8_t> input) {
        planned.streams[planned.count++] = {.tileset = TilesetNumber{t}, .graphics = graphics, .input = input};
    };
    for (int t = 0; t < kTilesetCount; ++t) {
        const Tileset& tileset = workspace.tilesets[std::size_t(t)];
        if (tileset.graphics_modified) add(t, true, graphics_stream_input(tileset));
        if (tileset.arrangements_modified) add(t, false, arrangement_stream_input(tileset, counts[std::size_t(t)]));
    }
}

// Encodes the streams numbered `which` side by side, each into its room for that form.
void encode_on_pool(std::span<const std::size_t> which, StreamCompression compression, StreamEncoders& encoders,
                    PlannedStreams& planned) {
    // Each form has rooms of its own, so encoding a smallest form leaves the greedy bytes usable.
    // Jobs are numbered by place in `which`, rooms by stream: with `which` holding 4 and 7, job 1
    // writes into room 7.
    auto& rooms = compression == StreamCompression::greedy ? encoders.greedy_rooms : encoders.smallest_rooms;
    for (std::size_t j = 0; j < which.size(); ++j)
        encoders.jobs[j] = {planned.streams[which[j]].input, rooms[which[j]]};
    encoders.pool.run(std::span(encoders.jobs).first(which.size()), compression);
    for (std::size_t j = 0; j < which.size(); ++j) {
        PlannedStream& stream = planned.streams[which[j]];
        const auto written = std::uint32_t(encoders.jobs[j].written);
        if (compression == StreamCompression::greedy) {
            stream.greedy_length = written;
        } else {
            stream.smallest_length = written;
            stream.smallest_known = true;
        }
    }
}

// The streams not in place whose smallest form is not yet known, from those numbered `which`.
std::size_t smallest_unknown(std::span<const std::size_t> which, const PlannedStreams& planned,
                             std::span<std::size_t> unknown) {
    std::size_t count = 0;
    for (const std::size_t k : which) {
        if (!planned.streams[k].smallest_known) unknown[count++] = k;
    }
    return count;
}

void encode_smallest_where_unknown(std::span<const std::size_t> which, StreamEncoders& encoders,
                                   PlannedStreams& planned) {
    std::array<std::size_t, kMaxSavedStreams> unknown{};
    const std::size_t count = smallest_unknown(which, planned, unknown);
    // Smallest forms found by an earlier lay-out of the same plan are still in their rooms and are
    // not encoded again.
    encode_on_pool(std::span(unknown).first(count), StreamCompression::smallest, encoders, planned);
}

std::uint32_t relocated_length(const PlannedStreams& planned) {
    std::uint32_t length = 0;
    for (const PlannedStream& stream : planned.all()) {
        if (!stream.in_place) length += stream.length();
    }
    return length;
}

// Puts the longest greedy streams in their smallest form until the streams fit. The smallest
// forms are encoded a pool's width at a time, in that order, and taken one by one, so that a
// save that just misses encodes few of them and the streams taken do not depend on the width.
// Returns how many streams were taken.
int fall_back_to_smallest(StreamEncoders& encoders, PlannedStreams& planned) {
    std::uint32_t length = relocated_length(planned);
    if (length <= rom::kRelocationAreaSize) return 0;
    std::array<std::size_t, kMaxSavedStreams> order{};
    std::size_t count = 0;
    for (std::size_t k = 0; k < planned.count; ++k) {
        if (!planned.streams[k].in_place) order[count++] = k;
    }
    const auto candidates = std::span(order).first(count);
    // Of two streams as long, the earlier first; std::sort, unlike std::stable_sort, allocates nothing.
    std::ranges::sort(candidates, [&](std::size_t a, std::size_t b) {
        const std::uint32_t length_a = planned.streams[a].greedy_length;
        const std::uint32_t length_b = planned.streams[b].greedy_length;
        return length_a != length_b ? length_a > length_b : a < b;
    });
    std::size_t encoded = 0;
    std::size_t taken = 0;
    while (length > rom::kRelocationAreaSize && taken < candidates.size()) {
        // The loop comes back here only when every encoded candidate is taken, so at least one is
        // left to encode. The pool must report at least one thread, or the loop would not advance.
        const std::size_t width = std::min(encoders.pool.threads(), candidates.size() - encoded);
        encode_smallest_where_unknown(candidates.subspan(encoded, width), encoders, planned);
        encoded += width;
        // If the streams are 10 bytes too long, four threads encode four candidates; when the
        // first two save 6 and 5 bytes, only those are taken, and the other two stay greedy.
        for (; taken < encoded && length > rom::kRelocationAreaSize; ++taken) {
            PlannedStream& stream = planned.streams[candidates[taken]];
            stream.in_smallest_form = true;
            length = length - stream.greedy_length + stream.smallest_length;
        }
    }
    // Every candidate may be taken and the streams still be too long; lay_out then records their
    // full length all the same.
    return int(taken);
}

// Where a stream starts, counted from the area's start. Once the area is full, further streams
// are kept in the room behind it only to be measured.
std::uint32_t append_stream(std::span<const std::uint8_t> stream, RelocatedStreams& streams) {
    const std::uint32_t start = streams.length;
    // start goes on counting past the area's end, but the place written to does not. With the
    // length already 100 bytes beyond the area, the next stream is written right at its end, over
    // earlier overflow, so the room behind need hold only one stream.
    const std::uint32_t written_at = std::min(start, rom::kRelocationAreaSize);
    std::copy(stream.begin(), stream.end(), std::span<std::uint8_t>(streams.bytes).subspan(written_at).begin());
    streams.length += static_cast<std::uint32_t>(stream.size());
    return start;
}

void lay_out(const StreamEncoders& encoders, const PlannedStreams& planned, RelocatedStreams& streams) {
    // The start arrays are not cleared, since a start is read only where its relocated flag is
    // set.
    streams.length = 0;
    streams.graphics_relocated = {};
    streams.arrangements_relocated = {};
    for (std::size_t k = 0; k < planned.count; ++k) {
        const PlannedStream& planned_stream = planned.streams[k];
        // Skipping keeps k in step with the rooms and leaves the stream's flag unset, so
        // write_relocated_streams does not touch its pointer.
        if (planned_stream.in_place) continue;
        const auto& room = planned_stream.in_smallest_form ? encoders.smallest_rooms[k] : encoders.greedy_rooms[k];
        const std::uint32_t start = append_stream(std::span(room).first(planned_stream.length()), streams);
        const auto t = std::size_t(planned_stream.tileset.value);
        (planned_stream.graphics ? streams.graphics_start : streams.arrangements_start)[t] = start;
        (planned_stream.graphics ? streams.graphics_relocated : streams.arrangements_relocated)[t] = true;
    }
}

rom::HiromAddress to_address(std::uint32_t start_in_area) {
    return rom::to_hirom_address(rom::kRelocationAreaStart + start_in_area);
}

}  // namespace

StreamSizes encode_flagged_streams(const Workspace& workspace, const ArrangementCounts& counts,
                                   StreamCompression compression, SmallestFallback fallback, StreamEncoders& encoders,
                                   PlannedStreams& planned, RelocatedStreams& streams) {
    list_flagged_streams(workspace, counts, planned);
    planned.compression = compression;
    planned.fallback = fallback;
    std::array<std::size_t, kMaxSavedStreams> all{};
    std::iota(all.begin(), all.end(), std::size_t{0});
    encode_on_pool(std::span(all).first(planned.count), compression, encoders, planned);
    return lay_out_relocated_streams(encoders, planned, streams);
}

StreamSizes lay_out_relocated_streams(StreamEncoders& encoders, PlannedStreams& planned, RelocatedStreams& streams) {
    StreamSizes sizes;
    for (PlannedStream& stream : planned.all()) {
        if (stream.in_place) continue;
        ++sizes.streams;
        // Set afresh for each lay-out: an earlier one may have put streams in their smallest form
        // that now fit as greedy ones.
        stream.in_smallest_form = planned.compression == StreamCompression::smallest;
    }
    if (planned.compression == StreamCompression::smallest) {
        sizes.smallest_streams = sizes.streams;
    } else {
        // Measured before the fallback, so it tells what the greedy forms alone would take.
        sizes.greedy_bytes = relocated_length(planned);
        if (planned.fallback == SmallestFallback::when_greedy_does_not_fit)
            sizes.smallest_streams = fall_back_to_smallest(encoders, planned);
    }
    lay_out(encoders, planned, streams);
    // This is the length of the whole lay-out, including streams that stayed greedy when only some
    // fell back.
    if (sizes.smallest_streams > 0) sizes.smallest_bytes = streams.length;
    return sizes;
}

void write_relocated_streams(const RelocatedStreams& streams, rom::RomImage& image) {
    // Callers have to make sure of the fit themselves, as the assertion is gone in a build with
    // NDEBUG.
    assert(streams.fit());
    const auto relocated = std::span<const std::uint8_t>(streams.bytes).first(streams.length);
    std::copy(relocated.begin(), relocated.end(), image.from(rom::kRelocationAreaStart).begin());
    for (std::size_t t = 0; t < kTilesetCount; ++t) {
        if (streams.graphics_relocated[t]) {
            image.set_pointer(rom::kGraphicsPointerTable, int(t), to_address(streams.graphics_start[t]));
        }
        if (streams.arrangements_relocated[t]) {
            image.set_pointer(rom::kArrangementPointerTable, int(t), to_address(streams.arrangements_start[t]));
        }
    }
}

}  // namespace tessaloon::workspace
