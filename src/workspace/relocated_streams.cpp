#include "workspace/relocated_streams.hpp"

#include <algorithm>
#include <cassert>
#include <span>

namespace tessaloon::workspace {

namespace {

// Appends one stream. Once the area is full, further streams are encoded over the room behind
// it only to be measured.
std::uint32_t append_stream(std::span<const std::uint8_t> input, StreamCompression compression,
                            StreamEncoders& encoders, RelocatedStreams& streams) {
    const std::uint32_t start = streams.length;
    const std::uint32_t written_at = std::min(start, rom::kRelocationAreaSize);
    const std::size_t written =
        encoders.encode(compression, input, std::span<std::uint8_t>(streams.bytes).subspan(written_at));
    streams.length += static_cast<std::uint32_t>(written);
    return start;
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
    for (int t = 0; t < kTilesetCount; ++t) {
        const Tileset& tileset = workspace.tilesets[std::size_t(t)];
        if (tileset.graphics_modified) {
            const auto graphics = std::span<const std::uint8_t>(tileset.graphics).first(kGraphicsStreamLength);
            streams.graphics_start[std::size_t(t)] = append_stream(graphics, compression, encoders, streams);
        }
        if (tileset.arrangements_modified) {
            const auto used_bytes = std::size_t(counts[std::size_t(t)]) * kEntriesPerArrangement * kTilemapEntryBytes;
            const auto arrangements = std::span<const std::uint8_t>(tileset.arrangements).first(used_bytes);
            streams.arrangements_start[std::size_t(t)] = append_stream(arrangements, compression, encoders, streams);
        }
    }
}

void write_relocated_streams(const Workspace& workspace, const RelocatedStreams& streams, rom::RomImage& image) {
    assert(streams.fit());
    std::ranges::copy(std::span<const std::uint8_t>(streams.bytes).first(streams.length),
                      image.from(rom::kRelocationAreaStart).begin());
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
