#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rom/encoder.hpp"
#include "rom/game_tables.hpp"
#include "rom/rom_image.hpp"
#include "workspace/encoding_pool.hpp"
#include "workspace/ids.hpp"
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

// One flagged stream of the save being planned; its forms lie in the encoders' rooms of the
// same number.
struct PlannedStream {
    TilesetNumber tileset;
    bool graphics = true;  // else the arrangements
    std::span<const std::uint8_t> input;
    std::uint32_t greedy_length = 0;
    std::uint32_t smallest_length = 0;  // once smallest_known
    bool smallest_known = false;
    bool in_smallest_form = false;
    // Written back where its pointer points, not into the relocation area.
    bool in_place = false;

    std::uint32_t length() const { return in_smallest_form ? smallest_length : greedy_length; }
};

// The flagged streams in the order the relocation area holds them: for each tileset in order,
// its graphics stream when its graphics are flagged, then its arrangement stream when its
// arrangements are.
// Whether greedy streams that do not fit are compressed again to their smallest (and, failing
// that, written back in place), as a save does, or the plan just does not fit, for a caller that
// has a cheaper way out than the slow encoder.
enum class SmallestFallback { when_greedy_does_not_fit, never };

struct PlannedStreams {
    std::array<PlannedStream, kMaxSavedStreams> streams{};
    std::size_t count = 0;
    StreamCompression compression = StreamCompression::greedy;
    SmallestFallback fallback = SmallestFallback::when_greedy_does_not_fit;

    std::span<PlannedStream> all() { return std::span(streams).first(count); }
    std::span<const PlannedStream> all() const { return std::span(streams).first(count); }
};

// The planned streams not written in place, back to back from the area's start.
struct RelocatedStreams {
    // Room behind the area for one more stream, so that a save that does not fit can still
    // encode every stream and say by how much it overflows.
    // Written before they are read.
    std::array<std::uint8_t, rom::kRelocationAreaSize + kLongestSavedStream> bytes;
    // Every stream's bytes, also those beyond the area.
    std::uint32_t length = 0;
    // Where each relocated stream starts, counted from the area's start.
    std::array<std::uint32_t, kTilesetCount> graphics_start{};
    std::array<std::uint32_t, kTilesetCount> arrangements_start{};
    std::array<bool, kTilesetCount> graphics_relocated{};
    std::array<bool, kTilesetCount> arrangements_relocated{};

    bool fit() const { return length <= rom::kRelocationAreaSize; }
};

// What the relocated streams took as they were laid out.
struct StreamSizes {
    int streams = 0;
    // Every stream in its greedy form; 0 when the smallest were asked for.
    std::uint32_t greedy_bytes = 0;
    // The streams as laid out when some are in their smallest form, else 0.
    std::uint32_t smallest_bytes = 0;
    int smallest_streams = 0;
};

// Lists the flagged streams, encodes them and lays them out (lay_out_relocated_streams).
StreamSizes encode_flagged_streams(const Workspace& workspace, const ArrangementCounts& counts,
                                   StreamCompression compression, SmallestFallback fallback, StreamEncoders& encoders,
                                   PlannedStreams& planned, RelocatedStreams& streams);

// Lays out the planned streams that are not in place, as a save of only those streams would.
// Asked for the smallest, every stream is in its smallest form. Otherwise each is in its greedy
// form, unless those do not fit the relocation area: then the longest greedy streams, longest
// first, are put in their smallest form one by one until the streams fit (or all of them are,
// and still do not), unless the plan's fallback is `never`. Which streams those are depends on the data alone, never on
// how many threads encode them. Smallest forms not yet known are encoded.
StreamSizes lay_out_relocated_streams(StreamEncoders& encoders, PlannedStreams& planned, RelocatedStreams& streams);

// Copies streams that fit into the relocation area and points their tilesets at them.
void write_relocated_streams(const RelocatedStreams& streams, rom::RomImage& image);

}  // namespace tessaloon::workspace
