#include "workspace/relocated_streams.hpp"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <span>

#include "workspace/stream_inputs.hpp"

namespace tessaloon::workspace {

namespace {

// The flagged streams in the order the area holds them: for each tileset its graphics, then
// its arrangements; start is where its place is recorded.
struct FlaggedStreams {
    std::array<std::span<const std::uint8_t>, kMaxSavedStreams> input;
    std::array<std::uint32_t*, kMaxSavedStreams> start{};
    std::array<std::uint32_t, kMaxSavedStreams> greedy_length{};
    std::array<std::uint32_t, kMaxSavedStreams> smallest_length{};
    std::array<bool, kMaxSavedStreams> in_smallest_form{};
    std::size_t count = 0;
};

void list_flagged_streams(const Workspace& workspace, const ArrangementCounts& counts, RelocatedStreams& streams,
                          FlaggedStreams& flagged) {
    flagged.count = 0;
    const auto add = [&](std::span<const std::uint8_t> input, std::uint32_t& start) {
        flagged.input[flagged.count] = input;
        flagged.start[flagged.count] = &start;
        ++flagged.count;
    };
    for (int t = 0; t < kTilesetCount; ++t) {
        const Tileset& tileset = workspace.tilesets[std::size_t(t)];
        if (tileset.graphics_modified) add(graphics_stream_input(tileset), streams.graphics_start[std::size_t(t)]);
        if (tileset.arrangements_modified) {
            add(arrangement_stream_input(tileset, counts[std::size_t(t)]), streams.arrangements_start[std::size_t(t)]);
        }
    }
}

// Encodes the streams numbered `which` side by side, each into its room for that form.
void encode_on_pool(std::span<const std::size_t> which, StreamCompression compression, StreamEncoders& encoders,
                    FlaggedStreams& flagged) {
    auto& rooms = compression == StreamCompression::greedy ? encoders.greedy_rooms : encoders.smallest_rooms;
    for (std::size_t j = 0; j < which.size(); ++j) encoders.jobs[j] = {flagged.input[which[j]], rooms[which[j]]};
    encoders.pool.run(std::span(encoders.jobs).first(which.size()), compression);
    auto& lengths = compression == StreamCompression::greedy ? flagged.greedy_length : flagged.smallest_length;
    for (std::size_t j = 0; j < which.size(); ++j) lengths[which[j]] = std::uint32_t(encoders.jobs[j].written);
}

void encode_all_on_pool(StreamCompression compression, StreamEncoders& encoders, FlaggedStreams& flagged) {
    std::array<std::size_t, kMaxSavedStreams> all{};
    std::iota(all.begin(), all.end(), std::size_t{0});
    encode_on_pool(std::span(all).first(flagged.count), compression, encoders, flagged);
}

std::uint32_t laid_out_length(const FlaggedStreams& flagged) {
    std::uint32_t length = 0;
    for (std::size_t k = 0; k < flagged.count; ++k) {
        length += flagged.in_smallest_form[k] ? flagged.smallest_length[k] : flagged.greedy_length[k];
    }
    return length;
}

// Puts the longest greedy streams in their smallest form until the streams fit. The smallest
// forms are encoded a pool's width at a time, in that order, and taken one by one, so that a
// save that just misses encodes few of them and the streams taken do not depend on the width.
// Returns how many streams were taken.
int fall_back_to_smallest(StreamEncoders& encoders, FlaggedStreams& flagged) {
    std::uint32_t length = laid_out_length(flagged);
    if (length <= rom::kRelocationAreaSize) return 0;
    std::array<std::size_t, kMaxSavedStreams> order{};
    const auto candidates = std::span(order).first(flagged.count);
    std::iota(candidates.begin(), candidates.end(), std::size_t{0});
    // Of two streams as long, the earlier first; std::sort, unlike std::stable_sort, allocates nothing.
    std::ranges::sort(candidates, [&](std::size_t a, std::size_t b) {
        return flagged.greedy_length[a] != flagged.greedy_length[b] ? flagged.greedy_length[a] > flagged.greedy_length[b]
                                                                    : a < b;
    });
    std::size_t encoded = 0;
    std::size_t taken = 0;
    while (length > rom::kRelocationAreaSize && taken < candidates.size()) {
        const std::size_t width = std::min(encoders.pool.threads(), candidates.size() - encoded);
        encode_on_pool(candidates.subspan(encoded, width), StreamCompression::smallest, encoders, flagged);
        encoded += width;
        for (; taken < encoded && length > rom::kRelocationAreaSize; ++taken) {
            const std::size_t k = candidates[taken];
            flagged.in_smallest_form[k] = true;
            length = length - flagged.greedy_length[k] + flagged.smallest_length[k];
        }
    }
    return int(taken);
}

// Where a stream starts, counted from the area's start. Once the area is full, further streams
// are kept in the room behind it only to be measured.
std::uint32_t append_stream(std::span<const std::uint8_t> stream, RelocatedStreams& streams) {
    const std::uint32_t start = streams.length;
    const std::uint32_t written_at = std::min(start, rom::kRelocationAreaSize);
    std::copy(stream.begin(), stream.end(), std::span<std::uint8_t>(streams.bytes).subspan(written_at).begin());
    streams.length += static_cast<std::uint32_t>(stream.size());
    return start;
}

void lay_out(const StreamEncoders& encoders, const FlaggedStreams& flagged, RelocatedStreams& streams) {
    streams.length = 0;
    for (std::size_t k = 0; k < flagged.count; ++k) {
        const std::span<const std::uint8_t> stream =
            flagged.in_smallest_form[k] ? std::span(encoders.smallest_rooms[k]).first(flagged.smallest_length[k])
                                        : std::span(encoders.greedy_rooms[k]).first(flagged.greedy_length[k]);
        *flagged.start[k] = append_stream(stream, streams);
    }
}

rom::HiromAddress to_address(std::uint32_t start_in_area) {
    return rom::to_hirom_address(rom::kRelocationAreaStart + start_in_area);
}

}  // namespace

StreamSizes encode_flagged_streams(const Workspace& workspace, const ArrangementCounts& counts,
                                   StreamCompression compression, StreamEncoders& encoders, RelocatedStreams& streams) {
    FlaggedStreams flagged;
    list_flagged_streams(workspace, counts, streams, flagged);
    StreamSizes sizes;
    sizes.streams = int(flagged.count);
    if (compression == StreamCompression::smallest) {
        encode_all_on_pool(StreamCompression::smallest, encoders, flagged);
        std::fill_n(flagged.in_smallest_form.begin(), flagged.count, true);
        sizes.smallest_streams = sizes.streams;
    } else {
        encode_all_on_pool(StreamCompression::greedy, encoders, flagged);
        sizes.greedy_bytes = laid_out_length(flagged);
        sizes.smallest_streams = fall_back_to_smallest(encoders, flagged);
    }
    lay_out(encoders, flagged, streams);
    if (sizes.smallest_streams > 0) sizes.smallest_bytes = streams.length;
    return sizes;
}

void write_relocated_streams(const Workspace& workspace, const RelocatedStreams& streams, rom::RomImage& image) {
    assert(streams.fit());
    const auto relocated = std::span<const std::uint8_t>(streams.bytes).first(streams.length);
    std::copy(relocated.begin(), relocated.end(), image.from(rom::kRelocationAreaStart).begin());
    for (int t = 0; t < kTilesetCount; ++t) {
        const Tileset& tileset = workspace.tilesets[std::size_t(t)];
        if (tileset.graphics_modified) {
            image.set_pointer(rom::kGraphicsPointerTable, t, to_address(streams.graphics_start[std::size_t(t)]));
        }
        if (tileset.arrangements_modified) {
            image.set_pointer(rom::kArrangementPointerTable, t, to_address(streams.arrangements_start[std::size_t(t)]));
        }
    }
}

}  // namespace tessaloon::workspace
