#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "rom/address.hpp"
#include "rom/rom_image.hpp"
#include "workspace/relocated_streams.hpp"

namespace tessaloon::workspace {

// Bytes of the image from `start`, `length` of them.
struct ByteExtent {
    rom::FileOffset start;
    std::uint32_t length = 0;

    rom::FileOffset end() const { return start + length; }
};

// The streams the image's graphics and arrangement pointers reach in the relocation area, each
// as far as decoding it read, ordered by where they start: what the editor knows is there.
struct OwnStreams {
    std::array<ByteExtent, kMaxSavedStreams> extents{};
    int count = 0;
    // The end of the furthest of them; the area's start when there are none.
    rom::FileOffset furthest_end;
};

OwnStreams own_streams(const rom::RomImage& image);

// Bytes in the relocation area that a save would overwrite although nothing of the image's own
// lies there: neither one of its streams nor fill (0x00, 0xFF and the expansion's page mark).
// They hold another tool's data, a patch's, or a stream nothing points to any longer.
struct ForeignBytes {
    std::uint32_t count = 0;
    rom::FileOffset first;
    rom::FileOffset last;

    bool found() const { return count != 0; }
};

// The foreign bytes from the relocation area's start up to `end`, where a save's streams end.
ForeignBytes find_foreign_bytes(const rom::RomImage& image, const OwnStreams& own, rom::FileOffset end);

// Puts the expansion pattern back where streams the image reached before a save lay past the
// end of what the save stored and nothing reaches now, so that the editor's own leftovers never
// look foreign. Bytes between those streams are left as they are: nothing of the editor's lies
// there. Runs once the save's streams and pointers are in the image.
void reset_leftover_streams(rom::RomImage& image, const OwnStreams& before, rom::FileOffset store_end);

// "4,096 bytes at 3B0000–3B0FFF", or "1 byte at 3B0000".
std::string foreign_bytes_place(const ForeignBytes& foreign);

// The question before a save that would overwrite them: "The save would overwrite ... Save
// anyway?"
std::string foreign_bytes_question(const ForeignBytes& foreign);

}  // namespace tessaloon::workspace
