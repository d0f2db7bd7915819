#pragma once

#include <array>
#include <string>
#include <vector>

#include "scene/block_picture.hpp"
#include "scene/tile_usage.hpp"
#include "text/result.hpp"
#include "workspace/colour.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/selection.hpp"

namespace tessaloon::scene {

// The six subpalettes of one palette entry, as the ROM image holds them.
using PaletteColours = std::array<workspace::Bgr555, workspace::kWorkingPaletteSize>;
PaletteColours palette_colours(const workspace::WorkingPalette& palette);

struct PictureImportRequest {
    workspace::TilesetNumber tileset;
    // Block k of the picture, counted row by row, goes into arrangement first + k.
    workspace::ArrangementNumber first;
    const BlockPicture* picture = nullptr;
    // What Layer 2 shows for the same cells; blank when there is none.
    const BlockPicture* layer2 = nullptr;
    PaletteColours palette{};
};

struct ImportTally {
    int blocks = 0;
    int cells = 0;
    int reused = 0;
    int reused_flipped = 0;
    int new_tiles = 0;
    int repeated = 0;
    int free_before = 0;
    int free_after = 0;
};

// A unit the import writes into a free slot.
struct NewUnit {
    TileUnit slot;
    UnitPixels pixels;
};

// What an import would do, worked out without changing anything.
struct PictureImportPlan {
    workspace::TilesetNumber tileset;
    workspace::ArrangementNumber first;
    // 16 per block, cell by cell.
    std::vector<workspace::TilemapEntry> entries;
    std::vector<NewUnit> new_units;
    ImportTally tally;
};

// Each 8 × 8 cell, in reading order, takes an existing unit it equals under a flip (both halves),
// else a new unit in the lowest free slot, else a new unit an earlier cell made. An import that
// cannot be made is refused with why, naming the cell or the shortfall.
Result<PictureImportPlan> plan_picture_import(const workspace::EditorState& state, const TileUsage& usage,
                                              const PictureImportRequest& request);

// "12 blocks; 192 cells: 140 reuse existing tiles (31 flipped), 38 new tiles, 14 repeat new
// tiles; 210 free slots before, 172 after; arrangements 40–51"
std::string import_summary(const PictureImportPlan& plan);

// Makes the plan one undoable action.
void apply_picture_import(workspace::EditorState& state, const PictureImportPlan& plan);

}  // namespace tessaloon::scene
