/*
 * Reads one tileset out of the ROM image: it follows two pointers, decodes the graphics and then
 * the arrangements into the tileset's buffers, and returns the first thing that goes wrong as a
 * fault with a readable text. The modified flags are assigned only after both streams have
 * decoded. A fault therefore leaves the flags as they were, while the buffers may already hold
 * newly decoded bytes.
 */
#include "workspace/tileset_streams.hpp"

#include <span>
#include <string>

#include "rom/decoder.hpp"
#include "rom/game_tables.hpp"

namespace tessaloon::workspace {

namespace {

// A pointer table together with the word that fault texts use for its pointers and streams.
struct StreamTable {
    rom::FileOffset table;
    const char* name;
};

constexpr StreamTable kGraphicsPointers{rom::kGraphicsPointerTable, "graphics"};
constexpr StreamTable kArrangementPointers{rom::kArrangementPointerTable, "arrangement"};

std::string points_outside(const StreamTable& pointers, TilesetNumber t) {
    return std::string(pointers.name) + " pointer " + std::to_string(t.value) + " points outside the image";
}

std::string stream_of(const StreamTable& pointers, TilesetNumber t) {
    return std::string(pointers.name) + " stream of tileset " + std::to_string(t.value);
}

std::string refused(const StreamTable& pointers, TilesetNumber t, const rom::DecodedStream& decoded) {
    return stream_of(pointers, t) + ": " + rom::stream_fault_text(decoded.fault) +
           ", in the command at stream offset " + std::to_string(decoded.fault_offset);
}

}  // namespace

LoadFault load_tileset_streams(const rom::RomImage& image, TilesetNumber t, Tileset& tileset) {
    // Each stream runs from where its pointer leads to the end of the image, which the decoder
    // never reads past.
    const rom::HiromAddress graphics_pointer = image.pointer(kGraphicsPointers.table, t.value);
    const auto graphics = image.from(graphics_pointer);
    // No bytes from the pointer onwards means that it leads outside the image, which is reported
    // as damage to the table, not to a stream.
    if (graphics.empty()) return damaged_table(points_outside(kGraphicsPointers, t));
    const auto decoded_graphics = rom::decode_stream_with_length(graphics, tileset.graphics, kGraphicsStreamLength);
    if (decoded_graphics.produced == rom::kStreamRejected)
        return bad_stream(refused(kGraphicsPointers, t, decoded_graphics));
    // A stream can decode without a fault and still have the wrong length, so the length is
    // checked separately. The arrangement stream below gets no such check: it may hold fewer
    // arrangements than a full slot.
    if (decoded_graphics.produced != static_cast<std::int32_t>(kGraphicsStreamLength)) {
        return bad_stream(stream_of(kGraphicsPointers, t) + ": it produces " +
                          std::to_string(decoded_graphics.produced) + " bytes, not " +
                          std::to_string(kGraphicsStreamLength));
    }

    const rom::HiromAddress arrangement_pointer = image.pointer(kArrangementPointers.table, t.value);
    const auto arrangements = image.from(arrangement_pointer);
    if (arrangements.empty()) return damaged_table(points_outside(kArrangementPointers, t));
    const auto decoded_arrangements =
        rom::decode_stream_with_length(arrangements, tileset.arrangements, kArrangementStreamLimit);
    if (decoded_arrangements.produced == rom::kStreamRejected) {
        return bad_stream(refused(kArrangementPointers, t, decoded_arrangements));
    }

    // Assigned either way, so a tileset whose stream lies outside the expansion area comes out of
    // loading unmodified.
    tileset.graphics_modified = rom::points_into_expansion_area(graphics_pointer);
    tileset.arrangements_modified = rom::points_into_expansion_area(arrangement_pointer);
    return {};
}

}  // namespace tessaloon::workspace
