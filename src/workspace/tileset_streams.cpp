#include "workspace/tileset_streams.hpp"

#include <span>
#include <string>

#include "rom/decoder.hpp"
#include "rom/game_tables.hpp"

namespace tessaloon::workspace {

namespace {

struct StreamTable {
    rom::FileOffset table;
    const char* name;
};

constexpr StreamTable kGraphicsPointers{rom::kGraphicsPointerTable, "graphics"};
constexpr StreamTable kArrangementPointers{rom::kArrangementPointerTable, "arrangement"};

std::string points_outside(const StreamTable& pointers, TilesetNumber t) {
    return std::string(pointers.name) + " pointer " + std::to_string(t.value) + " points outside the image";
}

}  // namespace

LoadFault load_tileset_streams(const rom::RomImage& image, TilesetNumber t, Tileset& tileset) {
    // Each stream runs from where its pointer leads to the end of the image, which the decoder
    // never reads past.
    const rom::HiromAddress graphics_pointer = image.pointer(kGraphicsPointers.table, t.value);
    const auto graphics = image.from(graphics_pointer);
    if (graphics.empty()) return damaged_table(points_outside(kGraphicsPointers, t));
    if (rom::decode_stream(graphics, tileset.graphics, kGraphicsStreamLength) !=
        static_cast<std::int32_t>(kGraphicsStreamLength)) {
        return bad_stream();
    }

    const rom::HiromAddress arrangement_pointer = image.pointer(kArrangementPointers.table, t.value);
    const auto arrangements = image.from(arrangement_pointer);
    if (arrangements.empty()) return damaged_table(points_outside(kArrangementPointers, t));
    if (rom::decode_stream(arrangements, tileset.arrangements, kArrangementStreamLimit) == rom::kStreamRejected) {
        return bad_stream();
    }

    tileset.graphics_modified = rom::points_into_expansion_area(graphics_pointer);
    tileset.arrangements_modified = rom::points_into_expansion_area(arrangement_pointer);
    return {};
}

}  // namespace tessaloon::workspace
