/*
 * Follows a tileset's pointer to its list of block offsets, then copies the block behind each
 * offset into the tileset. Both range checks come before the first copy, so a fault leaves the
 * tileset as it was.
 */
#include "workspace/property_lists.hpp"

#include <algorithm>
#include <string>

#include "rom/game_tables.hpp"
#include "workspace/property_bank.hpp"

namespace tessaloon::workspace {

namespace {

constexpr std::uint32_t kListBytes = kArrangementsPerTileset * kPropertyListWordBytes;

// A block offset is a 16-bit word, so no block can lie outside the image.
static_assert(rom::RomImage::contains(rom::kPropertyBankStart, 0xFFFF + kPropertyBlockSize));

}  // namespace

LoadFault load_property_list(const rom::RomImage& image, TilesetNumber t, Tileset& tileset) {
    const rom::FileOffset list = rom::to_file_offset(image.pointer(rom::kPropertyListPointerTable, t.value));
    // One byte is tested first, so that a pointer outside the image is reported apart from a list
    // that starts inside and runs over the end.
    if (!rom::RomImage::contains(list, 1)) {
        return damaged_table("property list pointer " + std::to_string(t.value) + " points outside the image");
    }
    if (!rom::RomImage::contains(list, kListBytes)) {
        return damaged_table("property list " + std::to_string(t.value) + " runs past the end of the image");
    }
    const auto bank = image.from(rom::kPropertyBankStart);
    for (int n = 0; n < kArrangementsPerTileset; ++n) {
        const std::uint16_t block_offset = image.word(list + std::uint32_t(n * kPropertyListWordBytes));
        // Arrangements that share a block in the bank each get a copy of their own.
        std::copy_n(bank.begin() + block_offset, kPropertyBlockSize, tileset.properties[std::size_t(n)].begin());
    }
    return {};
}

}  // namespace tessaloon::workspace
