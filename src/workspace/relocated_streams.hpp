#pragma once

#include <array>
#include <cstdint>

#include "rom/encoder.hpp"
#include "rom/game_tables.hpp"
#include "rom/rom_image.hpp"
#include "workspace/encoding_pool.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::workspace {

// The longest stream a save can produce: a full arrangement slot that compresses not at all.
inline constexpr std::uint32_t kLongestSavedStream =
    static_cast<std::uint32_t>(rom::max_encoded_size(kArrangementStreamLimit));

// Each tileset's graphics and arrangements.
inline constexpr std::size_t kMaxSavedStreams = 2 * kTilesetCount;

using ArrangementCounts = std::array<int, kTilesetCount>;

using StreamRoom = std::array<std::uint8_t, kLongestSavedStream>;

// The pool that encodes a save's streams side by side, each into a room of its own before they
// are laid out: its greedy form, and its smallest where the save needs that.
struct StreamEncoders {
    EncodingPool pool;
    std::array<EncodingJob, kMaxSavedStreams> jobs{};
    // Written before they are read.
    std::array<StreamRoom, kMaxSavedStreams> greedy_rooms;
    std::array<StreamRoom, kMaxSavedStreams> smallest_rooms;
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

// What the flagged streams took as they were laid out.
struct StreamSizes {
    int streams = 0;
    // Every stream in its greedy form; 0 when the smallest were asked for.
    std::uint32_t greedy_bytes = 0;
    // The streams as laid out when some are in their smallest form, else 0.
    std::uint32_t smallest_bytes = 0;
    int smallest_streams = 0;
};

// Encodes the flagged streams and lays them out. Asked for the smallest, every stream is in its
// smallest form. Otherwise each is in its greedy form, unless those do not fit the relocation
// area: then the longest greedy streams, longest first, are put in their smallest form one by
// one until the streams fit (or all of them are, and still do not). Which streams those are
// depends on the data alone, never on how many threads encode them.
StreamSizes encode_flagged_streams(const Workspace& workspace, const ArrangementCounts& counts,
                                   StreamCompression compression, StreamEncoders& encoders, RelocatedStreams& streams);

// Copies streams that fit into the relocation area and points the flagged tilesets at them.
void write_relocated_streams(const Workspace& workspace, const RelocatedStreams& streams, rom::RomImage& image);

}  // namespace tessaloon::workspace
