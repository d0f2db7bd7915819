#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>

#include "workspace/ids.hpp"
#include "workspace/tile.hpp"
#include "workspace/tilemap_entry.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::scene {

// Layer 2 shows tile t + 512 with tile t, and the map engine may draw the two together, so the
// block tools treat them as one unit: tile t's unit holds both halves.
inline constexpr int kPartnerDistance = 512;
// Tiles 384..511 have no stored partner: t + 512 lies past the stored graphics, blank after an
// open, and the unit's second half counts as blank whatever that slot holds.
inline constexpr int kPairedTileCount = 384;
inline constexpr int kUnitCount = workspace::kSheetTileCount;
static_assert((kPairedTileCount + kPartnerDistance) * workspace::kTileBytes <= int(workspace::kGraphicsStreamLength),
              "every stored partner lies inside the stored graphics");

inline constexpr int kTilePixels = workspace::kTileSide * workspace::kTileSide;

// One of the 512 tiles an arrangement cell can name, with its partner.
struct TileUnit {
    int value = 0;
    constexpr TileUnit() = default;
    constexpr explicit TileUnit(int v) : value(v) {}
    friend constexpr auto operator<=>(TileUnit, TileUnit) = default;

    constexpr workspace::TileNumber first_half() const { return workspace::TileNumber{value}; }
    constexpr bool has_partner() const { return value < kPairedTileCount; }
    constexpr std::optional<workspace::TileNumber> second_half() const {
        if (!has_partner()) return std::nullopt;
        return workspace::TileNumber{value + kPartnerDistance};
    }
    static constexpr TileUnit named_by(workspace::TilemapEntry entry) { return TileUnit{entry.tile().value}; }
};

// The flips of a tilemap entry, bits 14 and 15 as one number, in the order the block tools try
// them. Two flips in a row make the flip of their exclusive or.
enum class Flip : std::uint8_t { none = 0, horizontal = 1, vertical = 2, both = 3 };
inline constexpr std::array<Flip, 4> kFlipsInOrder = {Flip::none, Flip::horizontal, Flip::vertical, Flip::both};
inline constexpr int kFlipShift = 14;

constexpr Flip combined(Flip a, Flip b) { return Flip(std::uint8_t(a) ^ std::uint8_t(b)); }
constexpr Flip flip_of(workspace::TilemapEntry entry) { return Flip(entry.value >> kFlipShift); }
constexpr workspace::TilemapEntry with_flip(workspace::TilemapEntry entry, Flip flip) {
    return workspace::TilemapEntry{
        static_cast<std::uint16_t>((entry.value & ((1u << kFlipShift) - 1)) | (unsigned(flip) << kFlipShift))};
}

// The colour indices of one tile, row by row.
using TilePixels = std::array<std::uint8_t, kTilePixels>;

// Both halves of a unit: what Layer 1 shows, then what Layer 2 shows.
struct UnitPixels {
    TilePixels first{};
    TilePixels second{};
    friend bool operator==(const UnitPixels&, const UnitPixels&) = default;
};

// For looking units up by their pixels.
struct UnitPixelsHash {
    std::size_t operator()(const UnitPixels& pixels) const;
};

TilePixels tile_pixels(workspace::TileBytes tile);
// The 32 planar bytes that hold the pixels.
std::array<std::uint8_t, workspace::kTileBytes> tile_bytes(const TilePixels& pixels);

// A unit as the tileset holds it; the second half of an unpaired unit is blank.
UnitPixels unit_pixels(const workspace::Tileset& tileset, TileUnit unit);

// The tile as an entry with that flip shows it.
TilePixels flipped(const TilePixels& pixels, Flip flip);
UnitPixels flipped(const UnitPixels& pixels, Flip flip);

bool blank(const TilePixels& pixels);
bool blank(const UnitPixels& pixels);
// Both halves hold colour 0 only.
bool blank_unit(const workspace::Tileset& tileset, TileUnit unit);

}  // namespace tessaloon::scene
