#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "rom/encoder.hpp"
#include "rom/game_tables.hpp"
#include "rom/rom_image.hpp"
#include "rom/smallest_encoder.hpp"
#include "workspace/encoding_pool.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::workspace {

// The longest stream a save can produce: a full arrangement slot that compresses not at all.
inline constexpr std::uint32_t kLongestSavedStream =
    static_cast<std::uint32_t>(rom::max_encoded_size(kArrangementStreamLimit));

// Each tileset's graphics and arrangements.
inline constexpr std::size_t kMaxSavedStreams = 2 * kTilesetCount;

using ArrangementCounts = std::array<int, kTilesetCount>;

// How a save compresses the streams it stores: greedy is fast and writes the streams saves have
// always written; smallest writes the shortest stream for each and takes some milliseconds a
// stream.
enum class StreamCompression { greedy, smallest };

// Both encoders and the pool that encodes a save's greedy streams side by side, each into a
// room of its own before they are laid out. The smallest encoder's tables take some tens of
// megabytes, so it is made only when a save first asks for it.
struct StreamEncoders {
    rom::StreamEncoder greedy;
    std::unique_ptr<rom::SmallestStreamEncoder> smallest;
    EncodingPool pool;
    std::array<EncodingJob, kMaxSavedStreams> jobs{};
    // Written before they are read.
    std::array<std::array<std::uint8_t, kLongestSavedStream>, kMaxSavedStreams> rooms;

    std::size_t encode(StreamCompression compression, std::span<const std::uint8_t> input,
                       std::span<std::uint8_t> output);
};

// The flagged tilesets' streams as the next save lays them into the relocation area: for each
// tileset in order, its graphics stream when its graphics are flagged, then its arrangement
// stream when its arrangements are, back to back from the area's start.
struct RelocatedStreams {
    // Room behind the area for one more stream, so that a save that does not fit can still
    // encode every stream and say by how much it overflows.
    // Written before they are read.
    std::array<std::uint8_t, rom::kRelocationAreaSize + kLongestSavedStream> bytes;
    // Every stream's bytes, also those beyond the area.
    std::uint32_t length = 0;
    // Where each flagged stream starts, counted from the area's start.
    std::array<std::uint32_t, kTilesetCount> graphics_start{};
    std::array<std::uint32_t, kTilesetCount> arrangements_start{};

    bool fit() const { return length <= rom::kRelocationAreaSize; }
};

void encode_flagged_streams(const Workspace& workspace, const ArrangementCounts& counts, StreamCompression compression,
                            StreamEncoders& encoders, RelocatedStreams& streams);

// Copies streams that fit into the relocation area and points the flagged tilesets at them.
void write_relocated_streams(const Workspace& workspace, const RelocatedStreams& streams, rom::RomImage& image);

}  // namespace tessaloon::workspace
