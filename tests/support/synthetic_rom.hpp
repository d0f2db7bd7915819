#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "rom/address.hpp"
#include "rom/game_tables.hpp"
#include "workspace/ids.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::testing {

// Synthetic ROM images with the game's tables and areas filled from generated data (no game
// data): compressed tile-like graphics and arrangement streams for all 20 tilesets, palette
// groups of several sizes and a property bank whose blocks the lists share. Each image comes
// with what loading it must give, so tests compare against that.

enum class ImageSize { three_megabytes, four_megabytes };

// One fault planted in an otherwise sound image.
enum class RomDamage {
    none,
    graphics_pointer_outside,        // graphics pointer of kDamagedTileset leads outside the image
    graphics_stream_one_byte_short,  // kDamagedTileset's graphics decode to 28,672 bytes
    stream_without_end_marker,       // kDamagedTileset's arrangement stream runs to the image's end
    property_list_runs_off_end,      // kDamagedTileset's list starts 100 bytes before the image's end
    palette_group_names_tileset_20,  // entry kDamagedPaletteGroup of the palette-group table
    too_many_palettes                // group 31 grows to 61 palettes, all for one tileset
};

inline constexpr int kDamagedTileset = 5;
inline constexpr int kDamagedPaletteGroup = 9;

struct SyntheticRomOptions {
    ImageSize size = ImageSize::four_megabytes;
    std::uint32_t seed = 1;
    // A tileset whose two streams an earlier save moved to the relocation area's start
    // (four-megabyte images only).
    std::optional<int> relocated_tileset = std::nullopt;
    RomDamage damage = RomDamage::none;
    // Every tileset uses all 1,024 arrangements, as the fullest save stores them.
    bool every_arrangement_used = false;
};

// What the image holds for one tileset, decoded.
struct SyntheticTileset {
    std::vector<std::uint8_t> graphics;      // the kGraphicsStreamLength bytes its stream holds
    std::vector<std::uint8_t> arrangements;  // 32 × arrangement_count bytes of tilemap entries
    int arrangement_count = 0;               // the last arrangement in use has a non-zero entry
    // The block each of its 1,024 list words names.
    std::vector<workspace::PropertyBlock> properties;
    std::uint32_t graphics_pointer = 0;
    std::uint32_t arrangement_pointer = 0;
    std::uint32_t property_list_pointer = 0;
};

struct SyntheticPaletteGroup {
    int tileset = 0;
    int palettes = 0;
    rom::FileOffset first;    // of the group's first palette
    std::uint32_t bytes = 0;  // a ragged group has bytes left over after its last palette
};

struct SyntheticRom {
    std::vector<std::uint8_t> bytes;  // the whole file
    std::array<SyntheticTileset, workspace::kTilesetCount> tilesets;
    std::array<SyntheticPaletteGroup, rom::kPaletteGroupCount> palette_groups;
    // The distinct property blocks at the bank's start, which the lists share.
    int distinct_property_blocks = 0;

    // The catalogue entries loading must list for tileset t, in order.
    std::vector<workspace::PaletteCatalogueEntry> catalogue_of(workspace::TilesetNumber t) const;

    // Writes the file whole; false when that failed.
    bool write_to(const std::filesystem::path& path) const;
};

// Groups 4 and 12 are empty, group 7 holds two palettes and 16 bytes more, group 31 ends where
// the palette data ends. Tileset 0 uses all 1,024 arrangements, tileset 3 none (unless every
// arrangement is used).
inline constexpr int kEmptyPaletteGroup = 4;
inline constexpr int kRaggedPaletteGroup = 7;
inline constexpr int kFullArrangementsTileset = 0;
inline constexpr int kNoArrangementsTileset = 3;

SyntheticRom build_synthetic_rom(const SyntheticRomOptions& options = {});

}  // namespace tessaloon::testing
