/*
 * Fills an image and the workspace from fixed designs and hashed numbers, with no outside data, so
 * repeated runs agree. For each tileset, the design's letters choose 32 blocks that are drawn into
 * tiles; arrangements then refer to those tiles by number, and both are encoded as streams laid
 * end to end. A single offset runs through the loop, and each stream's pointer is set from it just
 * before the stream is written. The property bank comes last because its layout takes the
 * arrangement counts of all the tilesets. Palettes stand apart from this chain and are laid out so
 * that they end exactly where the palette data area ends.
 */
#include "demo/demo_image.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <string_view>

#include "demo/blocks.hpp"
#include "demo/hash.hpp"
#include "demo/palettes.hpp"
#include "rom/game_tables.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/property_bank.hpp"
#include "workspace/stream_inputs.hpp"
#include "workspace/tile.hpp"

namespace tessaloon::demo {

using workspace::ArrangementNumber;
using workspace::Bgr555;
using workspace::CellPosition;
using workspace::EditorState;
using workspace::kArrangementSide;
using workspace::kEntriesPerArrangement;
using workspace::kFirstDrawnPaletteNumber;
using workspace::kPaletteBytes;
using workspace::kSheetTileCount;
using workspace::kStoredTileCount;
using workspace::kTilesetCount;
using workspace::kTileSide;
using workspace::MutableTileBytes;
using workspace::PropertyBlock;
using workspace::StoreScratch;
using workspace::TilemapEntry;
using workspace::TileNumber;
using workspace::Tileset;
using workspace::write_pixel;

namespace {

// The tile sheet holds 8 × 4 blocks of 4 × 4 tiles: block b's tiles form its picture there.
constexpr int kBlocksPerTileset = 32;
constexpr int kBlockColumns = 8;
constexpr int kSheetColumns = kBlockColumns * kArrangementSide;
// Four rows of blocks, four tiles high, on a sheet 32 tiles wide: 4 × 4 × 32 = 512 tiles. Changing
// the block grid without the sheet stops the build here.
static_assert(kBlocksPerTileset / kBlockColumns * kArrangementSide * kSheetColumns == kSheetTileCount);
// Tiles 512..895 (Layer 2) hold a second drawing of the block whose tiles lie 512 before; the
// stream stores no more.

// Where the original streams lie: after the header and the first bank, before the property bank.
constexpr rom::FileOffset kStreamAreaStart{0x010200};
constexpr int kPalettesPerGroup = 2;
// The space for two palettes in each group. write_palettes counts back by this amount to find its
// start, so it must match what its loops write.
constexpr std::uint32_t kPaletteDataBytes = rom::kPaletteGroupCount * kPalettesPerGroup * kPaletteBytes;

// One row of kDesigns, indexed by tileset number. The string needs a letter for each of the 32
// blocks, as block_of reads it by block number without checking its length.
struct TilesetDesign {
    DemoTheme theme;
    // One letter per block (DemoBlock's values), row by row as the tile sheet shows them.
    std::string_view blocks;
    // Arrangements in use; the rest stay empty.
    int arrangements;
};

// clang-format off
constexpr std::array<TilesetDesign, kTilesetCount> kDesigns = {{
    {{{24, 10, 28}, {110, 80, 96}, {132, 64, 44}, {112, 92, 128}, {236, 80, 24}, {252, 208, 72}},
     "oollyyoollppuuccbbyyoolprrccuuoo", 448},  // Underworld: ash, embers, crystal
    {{{24, 32, 24}, {88, 168, 64}, {176, 104, 64}, {150, 150, 160}, {220, 60, 80}, {248, 220, 80}},
     "ggffppccbbbbrrrrhhhhttzzkkwwccgg", 512},  // Brimholt: a town
    {{{20, 36, 20}, {100, 184, 72}, {170, 120, 70}, {140, 150, 140}, {232, 96, 160}, {250, 236, 120}},
     "ggggffffppkkhhhhttttzzzzwwssrrii", 480},  // Kestrey: a village
    {{{20, 20, 32}, {80, 150, 70}, {150, 80, 60}, {160, 160, 176}, {200, 40, 48}, {232, 200, 64}},
     "bbbbccccxxxxmmmmggffwwttrrrrhhzz", 512},  // Vollmark: a castle
    {{{10, 28, 16}, {56, 136, 60}, {120, 84, 52}, {120, 130, 120}, {200, 90, 220}, {240, 240, 140}},
     "ggggttttiiiiffffppuuwwoottiiggzz", 448},  // Harrowdene: a forest
    {{{16, 32, 48}, {96, 176, 96}, {196, 160, 104}, {88, 150, 210}, {240, 120, 120}, {252, 240, 160}},
     "wwwwwwssssggffttppuuwwhhkkccrrii", 416},  // Lumivell: a lake
    {{{24, 40, 24}, {92, 172, 64}, {180, 130, 80}, {96, 140, 200}, {236, 72, 72}, {252, 232, 96}},
     "ggffwwppttiissuuzzhhccooggwwffpp", 512},  // Outdoors
    {{{32, 40, 56}, {120, 190, 80}, {220, 190, 120}, {64, 160, 220}, {250, 130, 60}, {255, 240, 150}},
     "sssswwwwggffttpphhrrbbccuuwwsskk", 448},  // Solrane: a coast
    {{{48, 32, 20}, {200, 168, 96}, {220, 176, 110}, {170, 130, 100}, {110, 170, 80}, {240, 110, 60}},
     "ssssppppoouubbccwwssiirrhhkkllss", 384},  // Desert
    {{{28, 28, 36}, {110, 150, 80}, {150, 130, 100}, {150, 150, 130}, {180, 90, 200}, {120, 220, 200}},
     "cccbbbooggffuuttxxxyyypprrwwkkzz", 448},  // Quorath: ruins
    {{{28, 20, 16}, {170, 140, 100}, {176, 112, 64}, {190, 180, 160}, {180, 40, 48}, {230, 190, 80}},
     "kkkkxxxxmmmmbbbbeeeerrrrcckkxxmm", 352},  // Indoors 1
    {{{20, 20, 28}, {150, 150, 120}, {150, 100, 70}, {160, 170, 190}, {60, 90, 180}, {230, 210, 120}},
     "kkmmxxbbeeeekkkkmmmmccccbbbbrrxx", 352},  // Indoors 2
    {{{30, 22, 16}, {160, 150, 110}, {168, 116, 72}, {180, 170, 150}, {220, 70, 60}, {90, 180, 90}},
     "eeeeeeeekkkkxxxxmmbbbbcceeeerrkk", 320},  // Stores 1
    {{{8, 8, 12}, {100, 96, 90}, {110, 84, 64}, {120, 116, 112}, {80, 200, 220}, {230, 200, 90}},
     "ooooooooppppuuuuwwwwyyyyccccoopp", 416},  // Caves 1
    {{{24, 16, 24}, {160, 130, 150}, {140, 90, 80}, {200, 190, 200}, {140, 40, 120}, {230, 200, 110}},
     "xxxxkkkkbbbbeeeemmmmccccrrrrkkxx", 352},  // Indoors 3
    {{{24, 24, 16}, {170, 160, 100}, {180, 130, 70}, {170, 180, 170}, {230, 120, 40}, {110, 150, 230}},
     "eeeekkkkeeeexxxxbbbbmmmmcccceeee", 320},  // Stores 2
    {{{16, 24, 24}, {130, 160, 150}, {130, 96, 72}, {180, 200, 200}, {40, 130, 120}, {240, 220, 150}},
     "mmmmkkkkxxxxbbbbeeeecccckkkkrrrr", 352},  // Indoors 4
    {{{20, 28, 48}, {210, 224, 240}, {140, 110, 90}, {140, 180, 220}, {200, 60, 80}, {250, 250, 255}},
     "nnnniiiinnwwwwcchhhhoouunnppzzrr", 448},  // Frostel: snow
    {{{16, 8, 32}, {120, 90, 180}, {150, 100, 160}, {130, 120, 220}, {240, 80, 200}, {100, 240, 240}},
     "yyyyxxxxccccllllffffwwoobbbbrryy", 416},  // Zerith: crystal
    {{{10, 6, 4}, {120, 100, 80}, {120, 80, 50}, {140, 110, 90}, {240, 110, 30}, {250, 220, 100}},
     "oooollllppppyyyyuuuuwwwwccoooopp", 416},  // Caves 2
}};
// clang-format on

DemoBlock block_of(const TilesetDesign& design, int b) { return static_cast<DemoBlock>(design.blocks[std::size_t(b)]); }

// The tile number of one cell of block b on the sheet, counted along the sheet's rows of 32 tiles.
// Block 9 is the second block of the second block row, so its cell in row 2, column 3 is tile (1 ×
// 4 + 2) × 32 + 1 × 4 + 3 = 199.
TileNumber tile_of(int b, CellPosition cell) {
    return TileNumber{((b / kBlockColumns) * kArrangementSide + cell.row) * kSheetColumns +
                      (b % kBlockColumns) * kArrangementSide + cell.column};
}

// Draws the 4 × 4 tiles of one block, at their sheet place moved on by tile_offset: 0 for the
// first drawing, 512 for the second.
void draw_block(Tileset& tileset, int b, DemoBlock block, std::uint32_t seed, int tile_offset) {
    for (int row = 0; row < kArrangementSide; ++row) {
        for (int column = 0; column < kArrangementSide; ++column) {
            const TileNumber n{tile_of(b, {row, column}).value + tile_offset};
            // The second drawing runs past the stored tiles in the sheet's last block row. Block
            // 24 starts at tile 384, and 384 + 512 = 896 is the first number not stored, so blocks
            // 24..31 have just one drawing.
            if (n.value >= kStoredTileCount) continue;
            MutableTileBytes tile = tileset.tile(n);
            for (int py = 0; py < kTileSide; ++py) {
                for (int px = 0; px < kTileSide; ++px) {
                    // The pixel is asked for at its place in the whole block, not in the tile, so
                    // that one picture runs on across the tile borders.
                    write_pixel(tile, {py, px},
                                demo_block_pixel(block, seed, column * kTileSide + px, row * kTileSide + py));
                }
            }
        }
    }
}

void draw_tiles(int t, Tileset& tileset) {
    const TilesetDesign& design = kDesigns[std::size_t(t)];
    for (int b = 0; b < kBlocksPerTileset; ++b) {
        // The last argument separates this use of the hash from the one in plan_arrangement, which
        // passes 2: block 5 and arrangement 5 of a tileset do not share their numbers.
        const std::uint32_t seed = hash(std::uint32_t(t), std::uint32_t(b), 1);
        draw_block(tileset, b, block_of(design, b), seed, 0);
        // The same kind of block with the next seed, so that the second drawing can differ in
        // detail while showing the same thing.
        draw_block(tileset, b, block_of(design, b), seed + 1, kSheetTileCount);
    }
}

// What one arrangement cell shows: a cell of some block, placed as it is or mirrored.
struct CellSource {
    // A block number 0..31, from which tile_of and block_of find the tile and the kind of block.
    int block = 0;
    CellPosition cell;
    bool horizontal_flip = false;
    bool vertical_flip = false;
};

// The 16 cells in row order, with one subpalette 0..5 shared by them all.
struct ArrangementPlan {
    std::array<CellSource, kEntriesPerArrangement> cells;
    int subpalette = 0;
};

// Mostly daylight, now and then dry, warm or cool stone, rarely dusk or night.
int subpalette_for(std::uint32_t h) {
    // Repeats serve as weights: of 13 places, five give 0, two each give 1, 2 and 3, and one each
    // gives 4 and 5. For h = 200 the place is 200 % 13 = 5, which holds subpalette 1.
    constexpr std::array kChoices = {0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 5};
    return kChoices[h % kChoices.size()];
}

// Finds a block that is not an object, starting at h % 32 and going on in steps of 7. As 7 and 32
// have no common factor, 32 tries visit each block once; from 30 the search goes to 5, then 12.
int ground_block(const TilesetDesign& design, std::uint32_t h) {
    for (int tries = 0; tries < kBlocksPerTileset; ++tries) {
        const int b = int((h + std::uint32_t(tries) * 7) % kBlocksPerTileset);
        if (!is_demo_object(block_of(design, b))) return b;
    }
    // Reached when a design consists of objects alone: block 0 then serves as ground.
    return 0;
}

// The first 32 arrangements show the blocks as drawn; the others mirror them, or lay a patch
// or a strip of one ground into another.
ArrangementPlan plan_arrangement(const TilesetDesign& design, int t, int a) {
    ArrangementPlan plan;
    // One hash supplies all the choices below, each from its own shift of the bits. Another shift
    // or modulus changes the finished image.
    const std::uint32_t h = hash(std::uint32_t(t), std::uint32_t(a), 2);
    // Mirroring takes two steps: the cells change places, and each tile is flipped as well. With
    // mirror set, column 0 shows the block's column 3 with its pixels reversed; doing just one of
    // the two would break the picture at the tile borders.
    const auto whole_block = [&plan](int b, bool mirror, bool flip) {
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                plan.cells[std::size_t(row * 4 + column)] = {
                    b, {flip ? 3 - row : row, mirror ? 3 - column : column}, mirror, flip};
            }
        }
    };
    // Arrangement a shows block a, in subpalette 0, which the plan starts with.
    if (a < kBlocksPerTileset) {
        whole_block(a, false, false);
        return plan;
    }
    plan.subpalette = subpalette_for(h >> 24);
    // Ten equally weighted shapes: 0..3 show a whole block, 4..7 a round patch, 8 and 9 a strip.
    const int shape = int(h % 10);
    if (shape < 4) {
        const int b = int((h >> 8) % kBlocksPerTileset);
        // Objects may be mirrored left to right but are never turned upside down; ground may be
        // both.
        whole_block(b, (h >> 16) & 1, !is_demo_object(block_of(design, b)) && ((h >> 17) & 1));
        return plan;
    }
    // The two searches can end at the same block, and the arrangement is then one unbroken ground.
    const int inner = ground_block(design, h >> 8);
    const int outer = ground_block(design, h >> 14);
    const int cx = int((h >> 20) % 4);
    const int cy = int((h >> 22) % 4);
    // Compared with the squared distance from the centre, so 1..4 reach one to two cells out. A
    // centre in the corner (0, 0) with radius 2 covers the four cells of rows 0 and 1, columns 0
    // and 1.
    const int radius = 1 + int((h >> 4) % 4);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The strip is the lower half, rows 2 and 3, in the inner ground.
            const bool patch = shape < 8 ? (row - cy) * (row - cy) + (column - cx) * (column - cx) <= radius : row >= 2;
            // Each cell keeps its own row and column in the source block, so both grounds stay
            // aligned with their own pictures.
            plan.cells[std::size_t(row * 4 + column)] = {patch ? inner : outer, {row, column}, false, false};
        }
    }
    return plan;
}

// Turns each plan into 16 tilemap entries and 16 property bytes. Arrangements from the design's
// number on are not touched, so they must have been emptied before.
void build_arrangements(int t, Tileset& tileset) {
    const TilesetDesign& design = kDesigns[std::size_t(t)];
    for (int a = 0; a < design.arrangements; ++a) {
        const ArrangementPlan plan = plan_arrangement(design, t, a);
        for (int i = 0; i < kEntriesPerArrangement; ++i) {
            const CellSource& source = plan.cells[std::size_t(i)];
            const int palette = kFirstDrawnPaletteNumber + plan.subpalette;
            // The tile number stays below 512 and so cannot reach the palette number at bit 10;
            // the flips take bits 14 and 15. Tile 199 with palette number 3, flipped left to
            // right, becomes 0x00C7 | 0x0C00 | 0x4000 = 0x4CC7.
            const auto entry =
                static_cast<std::uint16_t>(tile_of(source.block, source.cell).value | palette << 10 |
                                           (source.horizontal_flip ? 0x4000 : 0) | (source.vertical_flip ? 0x8000 : 0));
            tileset.set_entry(ArrangementNumber{a}, {i / 4, i % 4}, TilemapEntry{entry});
            // The property is looked up at the source cell, not at cell i, so that it moves with
            // the picture when a block is mirrored.
            tileset.properties[std::size_t(a)][std::size_t(i)] =
                demo_block_property(block_of(design, source.block), source.cell.row, source.cell.column);
        }
    }
}

// Each tileset has its own group of two palettes; groups 20..31 give tilesets 0..11 two more,
// later in the year.
int tileset_of_group(int g) { return g < kTilesetCount ? g : g - kTilesetCount; }
// write_palettes adds 0 or 1 to this: group 3 holds seasons 0 and 1 of tileset 3, and group 23
// holds its seasons 2 and 3.
int first_season_of_group(int g) { return g < kTilesetCount ? 0 : kPalettesPerGroup; }

void write_palettes(rom::RomImage& image) {
    // The offset takes unsigned additions, so the size is subtracted by adding its negative, which
    // wraps around in 32 bits.
    rom::FileOffset at = rom::to_file_offset(rom::kEndOfPaletteData) + (0u - kPaletteDataBytes);
    for (int g = 0; g < rom::kPaletteGroupCount; ++g) {
        const int t = tileset_of_group(g);
        image.set_byte(rom::kPaletteGroupTable + std::uint32_t(g * rom::kPaletteGroupEntrySize), std::uint8_t(t));
        // The pointer names the first of the group's two palettes; the second follows directly.
        image.set_pointer(rom::kPalettePointerTable, g, rom::to_hirom_address(at));
        for (int p = 0; p < kPalettesPerGroup; ++p) {
            for (const Bgr555 colour : demo_palette(kDesigns[std::size_t(t)].theme, first_season_of_group(g) + p)) {
                image.set_word(at, colour.value);
                at = at + 2;
            }
        }
    }
    // Holds when the loops wrote exactly kPaletteDataBytes, two bytes per colour.
    assert(at == rom::to_file_offset(rom::kEndOfPaletteData));
}

// Encodes input at the given offset and returns the offset just after it, where the next stream
// goes. A stream may end right at the property bank's start but not beyond it.
rom::FileOffset write_stream(rom::StreamEncoder& encoder, std::span<const std::uint8_t> input, rom::RomImage& image,
                             rom::FileOffset at) {
    const std::int32_t written = encoder.encode(input, image.from(at));
    assert(at + std::uint32_t(written) <= rom::kPropertyBankStart);
    return at + std::uint32_t(written);
}

// The look of an image that was once expanded from 3 MiB: the page marks in the fourth megabyte.
void mark_expansion_area(rom::RomImage& image) {
    // The first mark lies 0xFF after the area's start, then one follows every 256 bytes up to the
    // image's end.
    for (std::uint32_t at = rom::kExpansionAreaStart.value + 0xFF; at < rom::kRomImageSize; at += 0x100) {
        image.set_byte(rom::FileOffset{at}, 0x02);
    }
}

}  // namespace

void build_demo_image(EditorState& state) {
    rom::RomImage& image = state.image;
    // Comes before everything else that writes to the image, so that nothing from an earlier image
    // is mixed in.
    image.clear();
    mark_expansion_area(image);
    write_palettes(image);

    StoreScratch& scratch = state.store_scratch;
    rom::FileOffset at = kStreamAreaStart;
    for (int t = 0; t < kTilesetCount; ++t) {
        Tileset& tileset = state.workspace.tilesets[std::size_t(t)];
        // The workspace may hold another image's tilesets. Arrangements left over beyond the
        // design's number would be counted and written along with the new ones.
        tileset.graphics.fill(0);
        tileset.arrangements.fill(0);
        tileset.properties.fill(PropertyBlock{});
        draw_tiles(t, tileset);
        build_arrangements(t, tileset);
        // Counted once the entries stand; the arrangement stream below and the property bank after
        // the loop both use this number.
        scratch.counts[std::size_t(t)] = arrangement_count(tileset);

        image.set_pointer(rom::kGraphicsPointerTable, t, rom::to_hirom_address(at));
        at = write_stream(scratch.encoders.greedy, graphics_stream_input(tileset), image, at);
        image.set_pointer(rom::kArrangementPointerTable, t, rom::to_hirom_address(at));
        at = write_stream(scratch.encoders.greedy, arrangement_stream_input(tileset, scratch.counts[std::size_t(t)]),
                          image, at);
    }

    // The layout must be made before write_property_bank, which takes it from scratch.bank.
    lay_out_property_bank(state.workspace, scratch.counts, scratch.bank);
    assert(scratch.bank.fit());
    write_property_bank(state.workspace, scratch.bank, image);
}

}  // namespace tessaloon::demo
