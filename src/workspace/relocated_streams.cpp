#include "workspace/relocated_streams.hpp"

#include <algorithm>
#include <cassert>
#include <span>

#include "workspace/stream_inputs.hpp"

namespace tessaloon::workspace {

namespace {

// Where a stream starts, counted from the area's start, and how long it is. Once the area is
// full, further streams are kept in the room behind it only to be measured.
std::uint32_t append_stream(std::span<const std::uint8_t> stream, RelocatedStreams& streams) {
    const std::uint32_t start = streams.length;
    const std::uint32_t written_at = std::min(start, rom::kRelocationAreaSize);
    std::copy(stream.begin(), stream.end(), std::span<std::uint8_t>(streams.bytes).subspan(written_at).begin());
    streams.length += static_cast<std::uint32_t>(stream.size());
    return start;
}

std::uint32_t encode_and_append(std::span<const std::uint8_t> input, StreamCompression compression,
                                StreamEncoders& encoders, RelocatedStreams& streams) {
    const std::uint32_t start = streams.length;
    const std::uint32_t written_at = std::min(start, rom::kRelocationAreaSize);
    const std::size_t written =
        encoders.encode(compression, input, std::span<std::uint8_t>(streams.bytes).subspan(written_at));
    streams.length += static_cast<std::uint32_t>(written);
    return start;
}

// Calls visit(input, start) for each flagged stream in the order the area holds them: for
// each tileset its graphics, then its arrangements; start is where its place is recorded.
template <typename Visit>
void for_each_flagged_stream(const Workspace& workspace, const ArrangementCounts& counts, RelocatedStreams& streams,
                             Visit visit) {
    for (int t = 0; t < kTilesetCount; ++t) {
        const Tileset& tileset = workspace.tilesets[std::size_t(t)];
        if (tileset.graphics_modified) {
            visit(graphics_stream_input(tileset), streams.graphics_start[std::size_t(t)]);
        }
        if (tileset.arrangements_modified) {
            visit(arrangement_stream_input(tileset, counts[std::size_t(t)]),
                  streams.arrangements_start[std::size_t(t)]);
        }
    }
}

// The greedy streams are encoded side by side into rooms of their own, then laid out in order.
void encode_greedy_streams(const Workspace& workspace, const ArrangementCounts& counts, StreamEncoders& encoders,
                           RelocatedStreams& streams) {
    std::size_t count = 0;
    for_each_flagged_stream(workspace, counts, streams, [&](std::span<const std::uint8_t> input, std::uint32_t&) {
        encoders.jobs[count] = {input, encoders.rooms[count]};
        ++count;
    });
    encoders.pool.run(std::span(encoders.jobs).first(count));
    std::size_t next = 0;
    for_each_flagged_stream(workspace, counts, streams, [&](std::span<const std::uint8_t>, std::uint32_t& start) {
        const EncodingJob& job = encoders.jobs[next++];
        start = append_stream(job.output.first(job.written), streams);
    });
}

rom::HiromAddress to_address(std::uint32_t start_in_area) {
    return rom::to_hirom_address(rom::kRelocationAreaStart + start_in_area);
}

}  // namespace

std::size_t StreamEncoders::encode(StreamCompression compression, std::span<const std::uint8_t> input,
                                   std::span<std::uint8_t> output) {
    switch (compression) {
    case StreamCompression::greedy: return greedy.encode(input, output);
    case StreamCompression::smallest: return smallest.encode(input, output);
    }
    return greedy.encode(input, output);
}

void encode_flagged_streams(const Workspace& workspace, const ArrangementCounts& counts, StreamCompression compression,
                            StreamEncoders& encoders, RelocatedStreams& streams) {
    streams.length = 0;
    if (compression == StreamCompression::greedy) {
        encode_greedy_streams(workspace, counts, encoders, streams);
        return;
    }
    for_each_flagged_stream(workspace, counts, streams, [&](std::span<const std::uint8_t> input, std::uint32_t& start) {
        start = encode_and_append(input, compression, encoders, streams);
    });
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
