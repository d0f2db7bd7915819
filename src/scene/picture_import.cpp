/*
 * Turns a picture, with an optional second one for Layer 2, into tilemap entries and new tiles,
 * first as a plan and then as one undoable change. Planning checks the request, then walks the
 * cells in reading order through a Planner, which settles a subpalette and a tile for each. The
 * planner's maps and slot flags carry each choice on to later cells, so the walking order affects
 * the result. Applying writes what the plan lists without checking it again, so the tileset must
 * still be as it was when the plan was made.
 */
#include "scene/picture_import.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "scene/block_edits.hpp"
#include "scene/tile_states.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::scene {

using workspace::ArrangementNumber;
using workspace::Bgr555;
using workspace::kArrangementSide;
using workspace::kColoursPerSubpalette;
using workspace::kSubpaletteCount;
using workspace::kTileSide;
using workspace::TilemapEntry;

namespace {

// The palette number starts at bit 10, just above the ten bits of the tile number.
constexpr int kPaletteNumberShift = 10;
// Bit 15 lies outside the three 5-bit channels. index_of masks it off the palette's colour only,
// so a picture's colour must come with it clear to be found.
constexpr std::uint16_t kColourBits = 0x7FFF;

// A cell of the picture: its place in the whole picture, in cells, and its block.
struct PictureCell {
    int x = 0;  // 0 .. width / 8 − 1
    int y = 0;
    int block = 0;
    workspace::CellPosition in_block;
};

PictureCell cell_at(const BlockPicture& picture, int x, int y) {
    // With 4 cells to a block side and 3 blocks across, cell x 9, y 5 lies in block 1 · 3 + 2 = 5,
    // at row 1, column 1.
    const int block = (y / kArrangementSide) * picture.blocks_across() + x / kArrangementSide;
    return {x, y, block, {y % kArrangementSide, x % kArrangementSide}};
}

// The lowest index of subpalette s holding the colour, if any holds it.
std::optional<std::uint8_t> index_of(const PaletteColours& palette, int s, Bgr555 colour) {
    // When a subpalette holds a colour twice the lower index wins, so cells that look the same get
    // the same indices and can share a tile.
    for (int i = 0; i < kColoursPerSubpalette; ++i) {
        if ((palette[std::size_t(s * kColoursPerSubpalette + i)].value & kColourBits) == colour.value)
            return static_cast<std::uint8_t>(i);
    }
    return std::nullopt;
}

// The distinct opaque colours of the cell in both pictures, in the order they first come.
std::vector<Bgr555> cell_colours(const PictureImportRequest& request, const PictureCell& cell) {
    std::vector<Bgr555> colours;
    // Both pictures are gathered into one list because an entry has a single palette number: one
    // subpalette must serve both halves.
    for (const BlockPicture* picture : {request.picture, request.layer2}) {
        if (picture == nullptr) continue;
        for (int row = 0; row < kTileSide; ++row) {
            for (int column = 0; column < kTileSide; ++column) {
                const PicturePixel& pixel = picture->at(cell.x * kTileSide + column, cell.y * kTileSide + row);
                if (!pixel.transparent && std::ranges::find(colours, pixel.colour) == colours.end())
                    colours.push_back(pixel.colour);
            }
        }
    }
    return colours;
}

// The colours are distinct, so a count equal to the list's size means that subpalette s can draw
// the whole cell.
int colours_held(const PaletteColours& palette, int s, const std::vector<Bgr555>& colours) {
    return int(std::ranges::count_if(colours, [&](Bgr555 c) { return index_of(palette, s, c).has_value(); }));
}

// A null picture gives a blank half. The fallback index 0 is not reached from place, which passes
// only subpalettes that hold all the cell's colours.
TilePixels half_in(const PictureImportRequest& request, const BlockPicture* picture, const PictureCell& cell, int s) {
    TilePixels pixels{};
    if (picture == nullptr) return pixels;
    for (int row = 0; row < kTileSide; ++row) {
        for (int column = 0; column < kTileSide; ++column) {
            const PicturePixel& pixel = picture->at(cell.x * kTileSide + column, cell.y * kTileSide + row);
            pixels[std::size_t(row * kTileSide + column)] =
                pixel.transparent ? 0 : index_of(request.palette, s, pixel.colour).value_or(0);
        }
    }
    return pixels;
}

UnitPixels cell_in(const PictureImportRequest& request, const PictureCell& cell, int s) {
    return {half_in(request, request.picture, cell, s), half_in(request, request.layer2, cell, s)};
}

std::string colour_text(Bgr555 colour) {
    // Room for "#", six hexadecimal digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", unsigned(workspace::to_display(colour).value));
    return text;
}

std::string missing_colours_refusal(const PictureImportRequest& request, const PictureCell& cell,
                                    const std::vector<Bgr555>& colours) {
    // The strict comparison keeps the lowest subpalette on a tie: if 0 holds one of the colours
    // and both 1 and 3 hold two, 1 is named. The caller has found no subpalette that holds them
    // all, so the list of missing colours is not empty.
    int closest = 0;
    for (int s = 1; s < kSubpaletteCount; ++s) {
        if (colours_held(request.palette, s, colours) > colours_held(request.palette, closest, colours)) closest = s;
    }
    std::string missing;
    for (const Bgr555 colour : colours) {
        if (index_of(request.palette, closest, colour)) continue;
        missing += (missing.empty() ? "" : ", ") + colour_text(colour);
    }
    return "block " + std::to_string(cell.block) + " (arrangement " + std::to_string(request.first.value + cell.block) +
           "), cell row " + std::to_string(cell.in_block.row) + ", column " + std::to_string(cell.in_block.column) +
           ", at x " + std::to_string(cell.x * kTileSide) + ", y " + std::to_string(cell.y * kTileSide) +
           ": no subpalette holds all its colours; the closest, subpalette " + std::to_string(closest) + ", lacks " +
           missing;
}

// Palette number 3, tile 5 and a horizontal flip give 0x0C00 | 0x0005 | 0x4000 = 0x4C05. Bit 13 is
// left clear.
TilemapEntry entry_for(TileUnit unit, Flip flip, int s) {
    const auto palette_number = unsigned(s + workspace::kFirstDrawnPaletteNumber);
    return with_flip(
        TilemapEntry{static_cast<std::uint16_t>((palette_number << kPaletteNumberShift) | unsigned(unit.value))}, flip);
}

struct Match {
    TileUnit unit;
    Flip flip = Flip::none;
    int subpalette = 0;
};

// Works through the cells, keeping what the slots hold as the import goes.
class Planner {
public:
    Planner(const workspace::Tileset& tileset, const TileUsage& usage, const PictureImportRequest& request)
        : request_(request) {
        // Units are added in rising order, so each list in existing_ is sorted, which
        // existing_match relies on. Units 384 to 511 are entered with a blank second half, so a
        // cell with Layer 2 pixels cannot match them.
        for (int u = 0; u < kUnitCount; ++u) {
            const TileUnit unit{u};
            existing_[unit_pixels(tileset, unit)].push_back(unit);
            free_[std::size_t(u)] = free_slot(usage, tileset, request.tileset, unit);
        }
        // Arrangements between the stored ones and the first block become stored with zero
        // entries, which name tile 0: it must keep showing what it shows now.
        if (request.first.value > usage.stored_arrangements(request.tileset)) free_[0] = false;
    }

    // The cell's entry, or the refusal naming it.
    Result<TilemapEntry> place(const PictureCell& cell, PictureImportPlan& plan) {
        // Refusal comes before any count or slot changes. After that each cell adds to exactly one
        // of reused, repeated and new_tiles, so the three sum to the number of cells once the plan
        // is made.
        const std::vector<Bgr555> colours = cell_colours(request_, cell);
        std::vector<int> candidates;
        for (int s = 0; s < kSubpaletteCount; ++s) {
            // A wholly transparent cell has no colours, 0 == 0 holds, and every subpalette is a
            // candidate.
            if (colours_held(request_.palette, s, colours) == int(colours.size())) candidates.push_back(s);
        }
        if (candidates.empty()) return fail(missing_colours_refusal(request_, cell, colours));
        // Runs parallel to candidates: pictures[k] is the cell drawn with candidates[k]. The
        // indices can differ between subpalettes, so each one may match a different tile.
        std::vector<UnitPixels> pictures;
        for (const int s : candidates) pictures.push_back(cell_in(request_, cell, s));

        if (const auto match = existing_match(candidates, pictures)) {
            ++plan.tally.reused;
            if (match->flip != Flip::none) ++plan.tally.reused_flipped;
            // The match may be a blank slot that was still free. It has to be withdrawn, or a
            // later new tile could be written there and change what this entry shows.
            free_[std::size_t(match->unit.value)] = false;
            return entry_for(match->unit, match->flip, match->subpalette);
        }
        // New tiles are made only in the lowest candidate subpalette, and repeats are sought with
        // those same indices. The earlier cell may have used another subpalette: equal indices are
        // enough, since each entry carries its own palette number.
        const int s = candidates.front();
        for (const Flip flip : kFlipsInOrder) {
            // A flip undoes itself, so if the flipped cell equals a stored unit, that unit under
            // the same flip shows the cell.
            const auto made = made_here_.find(flipped(pictures.front(), flip));
            if (made == made_here_.end()) continue;
            ++plan.tally.repeated;
            return entry_for(made->second, flip, s);
        }
        // Counted before the slot is sought, so that the refusal can give the full number of tiles
        // needed, including those that found no slot.
        ++plan.tally.new_tiles;
        const TileUnit slot = take_slot(!blank(pictures.front().second));
        // Recorded even when no slot was left, so that later copies of the cell count as repeats
        // and not as further new tiles.
        made_here_.emplace(pictures.front(), slot);
        plan.new_units.push_back({slot, pictures.front()});
        return entry_for(slot, Flip::none, s);
    }

    bool out_of_slots() const { return short_; }
    bool short_of_paired_slots() const { return short_of_paired_; }

private:
    // The lowest unit that equals a candidate's picture under the first flip that finds one;
    // among those the lowest tile, then the lowest subpalette. Slots this import filled hold
    // their new units, not what the index remembers of them.
    std::optional<Match> existing_match(const std::vector<int>& candidates, const std::vector<UnitPixels>& pictures) {
        // The flip is the outer loop, so it outranks the tile number: a cell equal to unit 7 as it
        // stands and to unit 3 when mirrored takes unit 7.
        for (const Flip flip : kFlipsInOrder) {
            std::optional<Match> best;
            for (std::size_t k = 0; k < candidates.size(); ++k) {
                const auto found = existing_.find(flipped(pictures[k], flip));
                if (found == existing_.end()) continue;
                for (const TileUnit unit : found->second) {
                    if (filled_[std::size_t(unit.value)]) continue;
                    // The strict comparison keeps the earlier, lower subpalette when two
                    // candidates lead to the same unit. The list is sorted, so its first unfilled
                    // unit is the lowest and the search can stop there.
                    if (!best || unit < best->unit) best = Match{unit, flip, candidates[k]};
                    break;
                }
            }
            if (best) return best;
        }
        return std::nullopt;
    }

    // The lowest free slot; a unit with a Layer 2 half needs one whose partner is stored. When
    // none is left the import is refused, but the cells are still counted.
    TileUnit take_slot(bool needs_partner) {
        // A unit without Layer 2 pixels may take a paired slot as well; one with them finds
        // nothing from 384 up.
        for (int u = 0; u < kUnitCount; ++u) {
            const TileUnit unit{u};
            if (!free_[std::size_t(u)] || (needs_partner && !unit.has_partner())) continue;
            free_[std::size_t(u)] = false;
            filled_[std::size_t(u)] = true;
            return unit;
        }
        short_ = true;
        if (needs_partner) short_of_paired_ = true;
        // Unit 0 is only a placeholder here: its flags are left alone, and plan_picture_import
        // drops the whole plan once short_ is set.
        return TileUnit{0};
    }

    // Held by reference, so the request and its pictures must outlive the planner.
    const PictureImportRequest& request_;
    // A snapshot of the tileset from the constructor; filled_ marks where it no longer holds.
    std::unordered_map<UnitPixels, std::vector<TileUnit>, UnitPixelsHash> existing_;
    std::unordered_map<UnitPixels, TileUnit, UnitPixelsHash> made_here_;
    std::array<bool, kUnitCount> free_{};
    // Not the opposite of free_: a blank slot matched by a cell is no longer free, yet it is not
    // filled and can be matched again.
    std::array<bool, kUnitCount> filled_{};
    bool short_ = false;
    bool short_of_paired_ = false;
};

// A unit that lost its last cell but still holds pixels is unused, not free, so both conditions
// are needed.
int count_free(const std::array<int, kUnitCount>& cells, const std::array<bool, kUnitCount>& blank_units) {
    int free = 0;
    for (int u = 0; u < kUnitCount; ++u) free += (cells[std::size_t(u)] == 0 && blank_units[std::size_t(u)]) ? 1 : 0;
    return free;
}

// The free slots once the plan is made: the overwritten arrangements give up their cells, the
// blocks' cells take theirs, and the stored arrangements a gap before the blocks brings in name
// tile 0.
int free_after(const workspace::Tileset& tileset, const TileUsage& usage, const PictureImportPlan& plan) {
    std::array<int, kUnitCount> cells{};
    std::array<bool, kUnitCount> blank_units{};
    for (int u = 0; u < kUnitCount; ++u) {
        cells[std::size_t(u)] = usage.cells_using(plan.tileset, TileUnit{u});
        blank_units[std::size_t(u)] = blank_unit(tileset, TileUnit{u});
    }
    for (const NewUnit& unit : plan.new_units) blank_units[std::size_t(unit.slot.value)] = blank(unit.pixels);
    const int stored = usage.stored_arrangements(plan.tileset);
    const int end = plan.first.value + plan.tally.blocks;
    // Only arrangements already stored have cells in the counts. With 43 stored and blocks going
    // to 42–44, only 42 is taken off; taking off more would push counts below zero.
    for (int a = plan.first.value; a < std::min(end, stored); ++a) {
        for (int i = 0; i < kCellsPerBlock; ++i) {
            const workspace::CellPosition cell{i / kArrangementSide, i % kArrangementSide};
            --cells[std::size_t(TileUnit::named_by(tileset.entry(ArrangementNumber{a}, cell)).value)];
        }
    }
    // With 40 stored and the first block at 42, arrangements 40 and 41 add 2 · 16 = 32 cells to
    // tile 0. Without a gap the loop does not run.
    for (int a = stored; a < plan.first.value; ++a) cells[0] += kCellsPerBlock;
    for (const TilemapEntry entry : plan.entries) ++cells[std::size_t(TileUnit::named_by(entry).value)];
    return count_free(cells, blank_units);
}

// The numbers alone may not explain a refusal: 3 new tiles can fail with 20 slots free if those
// slots have no partner. The added clause covers that case.
std::string shortage_refusal(const PictureImportPlan& plan, bool paired) {
    std::string text = "the picture needs " + std::to_string(plan.tally.new_tiles) + " new tiles and " +
                       std::to_string(plan.tally.free_before) + " slots are free";
    if (paired) text += "; a new tile with a Layer 2 half needs a slot from 0 to 383, whose partner is stored";
    return text;
}

// The picture must not be null; it is checked first because the later steps use its size and block
// count. Equal sizes let one pair of cell coordinates serve both pictures.
Status<> request_problem(const PictureImportRequest& request) {
    if (Status<> whole = block_picture_problem(*request.picture); !whole)
        return fail("the picture " + whole.error().message);
    if (request.layer2 != nullptr &&
        (request.layer2->width != request.picture->width || request.layer2->height != request.picture->height))
        return fail("the Layer 2 picture is " + std::to_string(request.layer2->width) + " × " +
                    std::to_string(request.layer2->height) + " pixels, the picture " +
                    std::to_string(request.picture->width) + " × " + std::to_string(request.picture->height) +
                    "; both must be the same size");
    // Block 0 goes into the first arrangement itself, hence the − 1: 12 blocks from 40 end at 51.
    const int last = request.first.value + request.picture->block_count() - 1;
    if (last >= workspace::kArrangementsPerTileset)
        return fail("the picture's " + std::to_string(request.picture->block_count()) +
                    " blocks would need arrangements " + std::to_string(request.first.value) + "–" +
                    std::to_string(last) + ", past the last one, " +
                    std::to_string(workspace::kArrangementsPerTileset - 1));
    return {};
}

}  // namespace

// Brings the working colours to the 15-bit form in which index_of compares them with the
// picture's, keeping their order, so subpalette s starts at s · kColoursPerSubpalette.
PaletteColours palette_colours(const workspace::WorkingPalette& palette) {
    PaletteColours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = workspace::to_bgr555(workspace::components_of(palette.colours[i]));
    }
    return colours;
}

Result<PictureImportPlan> plan_picture_import(const workspace::EditorState& state, const TileUsage& usage,
                                              const PictureImportRequest& request) {
    if (Status<> checked = request_problem(request); !checked) return Failure{checked.error()};
    PictureImportPlan plan;
    plan.tileset = request.tileset;
    plan.first = request.first;

    const workspace::Tileset& tileset = state.workspace.tileset(request.tileset);
    const BlockPicture& picture = *request.picture;
    plan.tally.blocks = picture.block_count();
    plan.tally.cells = plan.tally.blocks * kCellsPerBlock;
    plan.tally.free_before = tally_usage(usage, tileset, request.tileset).free;
    // Sized in advance because the walk crosses the picture row by row while entries are grouped
    // by block, so they are not filled in order.
    plan.entries.resize(std::size_t(plan.tally.cells));

    Planner planner(tileset, usage, request);
    for (int y = 0; y < picture.height / kTileSide; ++y) {
        for (int x = 0; x < picture.width / kTileSide; ++x) {
            const PictureCell cell = cell_at(picture, x, y);
            const Result<TilemapEntry> entry = planner.place(cell, plan);
            if (!entry) return Failure{entry.error()};
            // In a picture 2 blocks across, cell x 5, y 0 is the sixth visited but belongs to
            // block 1 at place 1, so it goes to entry 16 + 1 = 17.
            const int in_block = cell.in_block.row * kArrangementSide + cell.in_block.column;
            plan.entries[std::size_t(cell.block * kCellsPerBlock + in_block)] = *entry;
        }
    }
    // Missing colours stop the walk at the first such cell, but a shortage is reported only after
    // the last one, when the number of tiles needed is known.
    if (planner.out_of_slots()) return fail(shortage_refusal(plan, planner.short_of_paired_slots()));
    plan.tally.free_after = free_after(tileset, usage, plan);
    return plan;
}

std::string import_summary(const PictureImportPlan& plan) {
    const ImportTally& t = plan.tally;
    const auto counted = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    // The last arrangement is included in the range, so 12 blocks from 40 read as 40–51.
    const int last = plan.first.value + t.blocks - 1;
    const std::string arrangements =
        t.blocks == 1 ? "arrangement " + std::to_string(plan.first.value)
                      : "arrangements " + std::to_string(plan.first.value) + "–" + std::to_string(last);
    return counted(t.blocks, "block", "blocks") + "; " + counted(t.cells, "cell", "cells") + ": " +
           std::to_string(t.reused) + " reuse existing tiles (" + std::to_string(t.reused_flipped) + " flipped), " +
           counted(t.new_tiles, "new tile", "new tiles") + ", " +
           counted(t.repeated, "repeat new tile", "repeat new tiles") + "; " +
           counted(t.free_before, "free slot", "free slots") + " before, " + std::to_string(t.free_after) + " after; " +
           arrangements;
}

void apply_picture_import(workspace::EditorState& state, const PictureImportPlan& plan) {
    const auto kind = workspace::ActionKind::import_picture;
    // Everything up to end_action shares this kind and belongs to one action, so a single undo
    // takes back tiles and entries together.
    state.undo_history.begin_action(kind);
    for (const NewUnit& unit : plan.new_units) {
        replace_tile(state, kind, plan.tileset, unit.slot.first_half(), tile_bytes(unit.pixels.first));
        // A slot without a partner has no second half to write; nothing is lost, since take_slot
        // gives such slots only to units whose Layer 2 half is blank.
        if (const auto second = unit.slot.second_half())
            replace_tile(state, kind, plan.tileset, *second, tile_bytes(unit.pixels.second));
    }
    std::vector<std::uint8_t> entries(plan.entries.size() * workspace::kTilemapEntryBytes);
    // The plan's entries already run block after block, so they can be written as one stretch from
    // the first arrangement on.
    for (std::size_t i = 0; i < plan.entries.size(); ++i) put_entry(entries, int(i), plan.entries[i]);
    replace_entries(state, kind, plan.tileset, plan.first, entries);
    state.undo_history.end_action();
}

}  // namespace tessaloon::scene
