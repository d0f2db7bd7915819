#pragma once

#include <array>
#include <cstdint>

#include "rom/address.hpp"
#include "rom/rom_image.hpp"
#include "workspace/ids.hpp"
#include "workspace/relocated_streams.hpp"

namespace tessaloon::workspace {

// A stream a save writes back where its pointer points, in the game's own place for it.
struct InPlaceWrite {
    TilesetNumber tileset;
    bool graphics = true;  // else the arrangements
    rom::HiromAddress at;
    std::uint32_t length = 0;  // of the new stream, in its smallest form
    std::uint32_t room = 0;    // what the old stream there took
    std::size_t stream = 0;    // its number among the planned streams
};

struct InPlaceWrites {
    std::array<InPlaceWrite, kMaxSavedStreams> writes{};
    int count = 0;
};

// Where the old streams are decoded to find how long they are; written before it is read.
struct InPlaceScratch {
    std::array<std::uint8_t, kArrangementStreamLimit> decoded;
};

// The last way to make room, used only when the relocated streams do not fit even where the
// fallback has put every one of them in its smallest form: a flagged stream whose pointer lies
// outside the expansion area, whose smallest form is no longer than the old stream there (what
// decoding it consumes), and whose old stream's bytes no other graphics or arrangement stream's
// bytes, the property bank or the pointer tables share, is written back over the old one,
// keeping its pointer. Such streams are taken from the largest down until the rest fits, and
// the rest is laid out as a save of only those streams would lay them out, so that a second
// save with no edits writes the same bytes. When even that does not fit, nothing is in place
// and the layout is that of all the streams.
StreamSizes place_streams_in_place(const rom::RomImage& image, StreamEncoders& encoders, PlannedStreams& planned,
                                   RelocatedStreams& streams, InPlaceScratch& scratch, InPlaceWrites& in_place);

// Writes the planned in-place streams over the old ones; the bytes of the old stream past the
// new one stay as they were.
void write_streams_in_place(const StreamEncoders& encoders, const InPlaceWrites& in_place, rom::RomImage& image);

}  // namespace tessaloon::workspace
