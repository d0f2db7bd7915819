/*
 * Builds a whole image in memory from a seed and records beside the bytes what a loader should
 * decode from them. The builder packs the palettes against the end of their area, lays out the
 * property bank, then encodes and stores two streams per tileset, filling in the matching pointer
 * table as it goes. One random generator feeds these steps, so their order is part of what a seed
 * means. Damage to table entries comes last, over finished data, and leaves the recorded
 * expectations as they were.
 */
#include "support/synthetic_rom.hpp"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <random>
#include <span>

#include "rom/encoder.hpp"
#include "rom/rom_image.hpp"
#include "support/generated_bytes.hpp"

namespace tessaloon::testing {

namespace {

using workspace::kArrangementsPerTileset;
using workspace::kEntriesPerArrangement;
using workspace::kGraphicsStreamLength;
using workspace::kPaletteBytes;
using workspace::kPropertyBlockSize;
using workspace::kTilesetCount;
using workspace::PropertyBlock;

// The original streams lie between the header and the property bank.
constexpr rom::FileOffset kStreamAreaStart{0x010200};
constexpr int kDistinctPropertyBlocks = 48;
constexpr std::uint32_t kPropertyListBytes = kArrangementsPerTileset * 2;
constexpr std::uint8_t kUnusedGroupTableByte = 0xA5;
constexpr std::uint32_t kArrangementBytes = kEntriesPerArrangement * 2;

// The first 20 groups go to the tileset of the same number and the later ones are spread in steps
// of three: group 21 goes to (21 - 20) * 3 % 20 = 3, so tileset 3 owns groups 3 and 21.
constexpr int tileset_of_group(int g) { return g < kTilesetCount ? g : (g - kTilesetCount) * 3 % kTilesetCount; }

// Ordinary groups hold one to four palettes: group 5 gives 1 + 35 % 4 = 4. The special groups are
// tested first, so the formula does not apply to them.
constexpr int palettes_in_group(int g) {
    if (g == kEmptyPaletteGroup || g == 12) return 0;
    if (g == kRaggedPaletteGroup) return 2;
    return 1 + (g * 7) % 4;
}

// The extra 16 bytes of the ragged group count towards its size but not its palettes, so the next
// group starts after them.
constexpr std::uint32_t bytes_of_group(int g) {
    const std::uint32_t palettes = std::uint32_t(palettes_in_group(g)) * kPaletteBytes;
    return g == kRaggedPaletteGroup ? palettes + 16 : palettes;
}

class ImageBuilder {
public:
    // Sizes the image and clears it to zero, so bytes that no later step writes are known. A
    // relocated tileset needs the larger image, hence the assertion.
    ImageBuilder(const SyntheticRomOptions& options, SyntheticRom& rom)
        : options_(options), rom_(rom), rng_(options.seed) {
        const bool three = options.size == ImageSize::three_megabytes;
        assert(!(three && options.relocated_tileset));
        rom_.bytes.assign(three ? rom::kThreeMegabyteImageSize : rom::kRomImageSize, 0);
        if (!three) fill_expansion_pattern();
    }

    // Reordering the placing steps would change the random draws and so the contents for a given
    // seed. Damage must follow them, or they would write sound pointers over it.
    void build() {
        place_palette_groups();
        place_property_bank();
        for (int t = 0; t < kTilesetCount; ++t) place_tileset(t);
        plant_damage();
    }

private:
    std::uint8_t random_byte() { return static_cast<std::uint8_t>(rng_() & 0xFF); }

    // Uses at(), so an offset past the image throws instead of writing outside the vector.
    void put_byte(rom::FileOffset at, std::uint8_t value) { rom_.bytes.at(at.value) = value; }
    // Low byte first: 0x0C0B is stored as 0B 0C.
    void put_word(rom::FileOffset at, std::uint16_t value) {
        put_byte(at, static_cast<std::uint8_t>(value & 0xFF));
        put_byte(at + 1, static_cast<std::uint8_t>(value >> 8));
    }
    // Writes four bytes, low word first, so 0x00123456 is stored as 56 34 12 00.
    void put_pointer(rom::FileOffset table, int index, std::uint32_t value) {
        const rom::FileOffset at = table + std::uint32_t(index * rom::kPointerSize);
        put_word(at, static_cast<std::uint16_t>(value & 0xFFFF));
        put_word(at + 2, static_cast<std::uint16_t>(value >> 16));
    }
    void put_bytes(rom::FileOffset at, std::span<const std::uint8_t> data) {
        assert(at.value + data.size() <= rom_.bytes.size());
        std::ranges::copy(data, rom_.bytes.begin() + at.value);
    }

    // What an image expanded by an earlier open and saved since looks like past its third megabyte.
    void fill_expansion_pattern() {
        // Starting at 0xFF and stepping by 0x100 sets the last byte of each 256-byte block and
        // leaves the other 255 at zero.
        for (std::uint32_t at = rom::kExpansionAreaStart.value + 0xFF; at < rom::kRomImageSize; at += 0x100) {
            rom_.bytes[at] = 0x02;
        }
    }

    void place_palette_groups() {
        // The groups are packed without gaps and must end exactly at the end of the palette data,
        // so their total size is needed before the first one can be placed. Adding 0u - total
        // wraps around and so moves back by total; the assertion after the loop checks the result.
        std::uint32_t total = 0;
        for (int g = 0; g < rom::kPaletteGroupCount; ++g) total += bytes_of_group(g);
        rom::FileOffset at = rom::to_file_offset(rom::kEndOfPaletteData) + (0u - total);
        for (int g = 0; g < rom::kPaletteGroupCount; ++g) {
            const int t = tileset_of_group(g);
            put_byte(rom::kPaletteGroupTable + std::uint32_t(g * rom::kPaletteGroupEntrySize), std::uint8_t(t));
            // A reader that took the entry as one 16-bit word would see 0xA501 for group 1 instead
            // of tileset 1.
            put_byte(rom::kPaletteGroupTable + std::uint32_t(g * rom::kPaletteGroupEntrySize + 1),
                     kUnusedGroupTableByte);
            // An empty group does not advance the offset, so it shares its pointer with the next
            // one: group 4 points where group 5 starts.
            put_pointer(rom::kPalettePointerTable, g, rom::to_hirom_address(at).value);
            for (std::uint32_t i = 0; i < bytes_of_group(g); i += 2) {
                // The mask keeps 15 bits, so the top bit of a colour word is always clear.
                put_word(at + i, static_cast<std::uint16_t>(rng_() & 0x7FFF));
            }
            rom_.palette_groups[std::size_t(g)] = {
                .tileset = t, .palettes = palettes_in_group(g), .first = at, .bytes = bytes_of_group(g)};
            at = at + bytes_of_group(g);
        }
        assert(at == rom::to_file_offset(rom::kEndOfPaletteData));
    }

    void place_property_bank() {
        std::array<PropertyBlock, kDistinctPropertyBlocks> blocks{};
        // Starts at 1, so block 0 stays all zero.
        for (std::size_t j = 1; j < blocks.size(); ++j)
            std::ranges::generate(blocks[j], [this] { return random_byte(); });
        for (std::size_t j = 0; j < blocks.size(); ++j) {
            put_bytes(rom::kPropertyBankStart + std::uint32_t(j * kPropertyBlockSize), blocks[j]);
        }
        rom_.distinct_property_blocks = kDistinctPropertyBlocks;

        // The lists follow the blocks directly, one after another by tileset, with two bytes for
        // each of 1,024 arrangements, 2,048 bytes a list.
        const rom::FileOffset lists = rom::kPropertyBankStart + std::uint32_t(blocks.size() * kPropertyBlockSize);
        for (int t = 0; t < kTilesetCount; ++t) {
            SyntheticTileset& tileset = rom_.tilesets[std::size_t(t)];
            const rom::FileOffset list = lists + std::uint32_t(t) * kPropertyListBytes;
            tileset.property_list_pointer = rom::to_hirom_address(list).value;
            put_pointer(rom::kPropertyListPointerTable, t, tileset.property_list_pointer);
            tileset.properties.resize(kArrangementsPerTileset);
            // About a quarter of the words draw from all 48 blocks. The rest change every eight
            // arrangements and stay within the first six blocks: for tileset 2, arrangement 16
            // gets (16 / 8 + 2) % 6 = 4.
            for (int n = 0; n < kArrangementsPerTileset; ++n) {
                // Runs of one block and a few blocks that recur everywhere, as real banks have.
                const int j = (rng_() % 4 == 0) ? int(rng_() % kDistinctPropertyBlocks) : (n / 8 + t) % 6;
                // A list word is the block's byte offset from the start of the property bank, not
                // its index.
                put_word(list + std::uint32_t(n * 2), static_cast<std::uint16_t>(j * kPropertyBlockSize));
                tileset.properties[std::size_t(n)] = blocks[std::size_t(j)];
            }
        }
    }

    // The option is tested before the empty tileset and so overrides it. Only the last case draws
    // a random number, so the option also changes the later draws of the same seed.
    int arrangement_count_of(int t) {
        if (t == kFullArrangementsTileset || options_.every_arrangement_used) return kArrangementsPerTileset;
        if (t == kNoArrangementsTileset) return 0;
        return 1 + int(rng_() % kArrangementsPerTileset);
    }

    // Of eight shapes, 0 leaves the arrangement blank, 1 to 4 copy an earlier one and 5 to 7 make
    // a new one. The first has nothing to copy, so shapes 1 to 4 make a new one there; the last
    // may not be skipped, so shape 0 copies or makes one instead. A count of zero gives an empty
    // vector.
    std::vector<std::uint8_t> make_arrangements(int count) {
        std::vector<std::uint8_t> bytes(std::size_t(count) * kArrangementBytes, 0);
        for (int a = 0; a < count; ++a) {
            auto arrangement = std::span(bytes).subspan(std::size_t(a) * kArrangementBytes, kArrangementBytes);
            // Maps reuse their arrangements a lot, with a few palettes and rare flips.
            const auto shape = rng_() % 8;
            if (shape == 0 && a + 1 < count) continue;  // an empty arrangement among used ones
            if (shape <= 4 && a > 0) {
                const auto from = std::size_t(rng_() % std::uint32_t(a)) * kArrangementBytes;
                std::copy_n(bytes.begin() + std::ptrdiff_t(from), kArrangementBytes, arrangement.begin());
            } else {
                // The base is at most 119 * 4 = 476 and the 16 entries add up to 15, so the sum
                // stays below 1,024 and never reaches the palette bits, which start at bit 10.
                const std::uint16_t base = static_cast<std::uint16_t>((rng_() % 120) * 4);
                const std::uint16_t palette = static_cast<std::uint16_t>((2 + rng_() % 3) << 10);
                for (std::size_t e = 0; e < std::size_t(kEntriesPerArrangement); ++e) {
                    const std::uint16_t flips = (rng_() % 12 == 0) ? static_cast<std::uint16_t>((rng_() % 4) << 14) : 0;
                    // Base 8, entry 3 and palette 3 without flips give 11 | 0x0C00 = 0x0C0B.
                    const auto entry = static_cast<std::uint16_t>((base + e) | palette | flips);
                    arrangement[2 * e] = static_cast<std::uint8_t>(entry & 0xFF);
                    arrangement[2 * e + 1] = static_cast<std::uint8_t>(entry >> 8);
                }
            }
            // The count must end exactly at the last arrangement.
            if (a + 1 == count && std::ranges::all_of(arrangement, [](std::uint8_t b) { return b == 0; })) {
                // The last arrangement can be a copy of a blank one. Its first entry then becomes
                // 0x0001, so the last non-zero entry still marks the count.
                arrangement[0] = 1;
            }
        }
        return bytes;
    }

    // The buffer is made for the largest possible stream, then cut to the length the encoder
    // returns.
    std::vector<std::uint8_t> encode(std::span<const std::uint8_t> input) {
        std::vector<std::uint8_t> stream(rom::max_encoded_size(input.size()));
        stream.resize(encoder_.encode(input, stream));
        return stream;
    }

    // Stores a stream in the original area, or at the relocation area for a relocated tileset.
    std::uint32_t place_stream(std::span<const std::uint8_t> stream, bool relocated) {
        // A reference, so advancing it below moves the member and the next stream starts where
        // this one ends.
        rom::FileOffset& at = relocated ? relocation_position_ : stream_position_;
        const rom::FileOffset start = at;
        put_bytes(start, stream);
        at = at + std::uint32_t(stream.size());
        // Streams in the original area must not run into the property bank, which is already
        // written by now.
        assert(relocated || at <= rom::kPropertyBankStart);
        return rom::to_hirom_address(start).value;
    }

    void place_tileset(int t) {
        SyntheticTileset& tileset = rom_.tilesets[std::size_t(t)];
        // An empty option equals no tileset number, so by default nothing is relocated.
        const bool relocated = options_.relocated_tileset == t;
        const bool short_graphics =
            options_.damage == RomDamage::graphics_stream_one_byte_short && t == kDamagedTileset;

        // Drawn tiles, then the blank ones a tileset leaves unused at its end.
        const std::size_t drawn_tiles = 448 + rng_() % 320;
        // Draws 448 to 767 tiles. The seeds of the tilesets are consecutive, such as 1005 for
        // tileset 5 of seed 1, so two tilesets do not share a seed.
        tileset.graphics =
            tile_like_bytes(drawn_tiles * workspace::kTileBytes, options_.seed * 1000 + std::uint32_t(t));
        tileset.graphics.resize(kGraphicsStreamLength, 0);
        // Only the encoded input loses its last byte; the recorded graphics keep their full
        // length.
        const auto graphics_input =
            std::span<const std::uint8_t>(tileset.graphics).first(kGraphicsStreamLength - (short_graphics ? 1 : 0));
        tileset.graphics_pointer = place_stream(encode(graphics_input), relocated);
        put_pointer(rom::kGraphicsPointerTable, t, tileset.graphics_pointer);

        tileset.arrangement_count = arrangement_count_of(t);
        tileset.arrangements = make_arrangements(tileset.arrangement_count);
        tileset.arrangement_pointer = place_stream(encode(tileset.arrangements), relocated);
        put_pointer(rom::kArrangementPointerTable, t, tileset.arrangement_pointer);
    }

    void plant_damage() {
        const auto end = rom::FileOffset{std::uint32_t(rom_.bytes.size())};
        switch (options_.damage) {
        case RomDamage::none:
        // The short stream needs no work here, because place_tileset already encoded it that way.
        case RomDamage::graphics_stream_one_byte_short: break;
        case RomDamage::graphics_pointer_outside:
            put_pointer(rom::kGraphicsPointerTable, kDamagedTileset, 0x00123456);
            break;
        case RomDamage::stream_without_end_marker: {
            // One-byte fills of 0x11 up to the last byte: it decodes, and it never ends.
            constexpr std::uint32_t kLength = 256;
            const rom::FileOffset start{end.value - kLength};
            // Writes 128 commands of two bytes each, filling the last 256 bytes exactly, so no
            // command is cut off at the end.
            for (std::uint32_t i = 0; i < kLength; i += 2) {
                put_byte(start + i, 0x20);
                put_byte(start + i + 1, 0x11);
            }
            put_pointer(rom::kArrangementPointerTable, kDamagedTileset, rom::to_hirom_address(start).value);
            break;
        }
        case RomDamage::property_list_runs_off_end:
            // Of the list's 1,024 words, only the first 50 fit in the 100 bytes left of a
            // four-megabyte image.
            put_pointer(rom::kPropertyListPointerTable, kDamagedTileset,
                        rom::to_hirom_address(rom::FileOffset{rom::kRomImageSize - 100}).value);
            break;
        case RomDamage::palette_group_names_tileset_20:
            // Tilesets are numbered 0 to 19, so 20 is the first number out of range.
            put_byte(rom::kPaletteGroupTable + std::uint32_t(kDamagedPaletteGroup * rom::kPaletteGroupEntrySize),
                     std::uint8_t(kTilesetCount));
            break;
        case RomDamage::too_many_palettes:
            // The last group runs to the end of the palette data, so moving its start back is
            // enough to enlarge it. It then overlaps the groups before it, whose own bytes stay
            // unchanged. The end is already an address and needs no conversion.
            put_pointer(rom::kPalettePointerTable, rom::kPaletteGroupCount - 1,
                        rom::kEndOfPaletteData.value - 61 * kPaletteBytes);
            break;
        }
    }

    // Both references must outlive the builder; the results go straight into the caller's object.
    const SyntheticRomOptions& options_;
    SyntheticRom& rom_;
    std::mt19937 rng_;
    rom::StreamEncoder encoder_;
    rom::FileOffset stream_position_ = kStreamAreaStart;
    rom::FileOffset relocation_position_ = rom::kRelocationAreaStart;
};

}  // namespace

// Goes through the groups in ascending order and through the palettes within each. Tileset 3 gets
// two entries from group 3, then four from group 21. Empty groups add none, and the ragged group's
// leftover bytes are not listed.
std::vector<workspace::PaletteCatalogueEntry> SyntheticRom::catalogue_of(workspace::TilesetNumber t) const {
    std::vector<workspace::PaletteCatalogueEntry> entries;
    for (int g = 0; g < rom::kPaletteGroupCount; ++g) {
        const SyntheticPaletteGroup& group = palette_groups[std::size_t(g)];
        if (group.tileset != t.value) continue;
        for (int k = 0; k < group.palettes; ++k) {
            entries.push_back({.group = static_cast<std::int8_t>(g),
                               .index = static_cast<std::int8_t>(k),
                               .offset = group.first + std::uint32_t(k) * kPaletteBytes});
        }
    }
    return entries;
}

bool SyntheticRom::write_to(const std::filesystem::path& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so the check below also catches a failure at that
    // point. A file that could not be opened fails the check too.
    file.close();
    return !file.fail();
}

SyntheticRom build_synthetic_rom(const SyntheticRomOptions& options) {
    SyntheticRom rom;
    ImageBuilder(options, rom).build();
    return rom;
}

}  // namespace tessaloon::testing
