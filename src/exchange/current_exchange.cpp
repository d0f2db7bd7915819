/*
 * Connects the editor's current selection to the readers and writers of tile sheets, palettes and
 * arrangements. Exports look up what is selected, turn it into bytes and leave the state alone.
 * Imports first decode and check the whole file, and only then open an undo action and write to
 * the workspace. That order matters: a refused file returns before the state is touched, so it
 * leaves no undo step behind.
 */
#include "exchange/current_exchange.hpp"

#include <algorithm>

#include "exchange/arrangements_json.hpp"
#include "exchange/folder_layout.hpp"
#include "exchange/image_palettes.hpp"
#include "exchange/import_report.hpp"
#include "exchange/stored_tiles.hpp"
#include "exchange/tile_sheet.hpp"
#include "workspace/selection_operations.hpp"

namespace tessaloon::exchange {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The reference points into the state's workspace, so it is good only as long as that tileset
// stays in place.
const workspace::Tileset& current_tileset(const workspace::EditorState& state) {
    return state.workspace.tileset(state.selection.tileset);
}

std::string no_palette_text(const workspace::EditorState& state) {
    return "tileset " + std::to_string(state.selection.tileset.value) + " has no palette here";
}

// Empty when the selection gives no colours; the tile sheet export and import both turn that into
// a failure.
std::optional<SheetColours> current_sheet_colours(const workspace::EditorState& state) {
    return sheet_colours(state, state.selection.tileset, state.selection.palette_entry, state.selection.subpalette);
}

using Report = Result<std::string>;

// Runs `apply` as one Import action, so that one Undo takes it back; gives its report.
template <typename Apply>
Report as_one_action(workspace::EditorState& state, Apply&& apply) {
    state.undo_history.begin_action(workspace::ActionKind::import);
    std::string report = apply();
    state.undo_history.end_action();
    return report;
}

}  // namespace

Result<Bytes> export_current_tile_sheet(const workspace::EditorState& state, SheetColumns columns) {
    const auto colours = current_sheet_colours(state);
    if (!colours) return fail(no_palette_text(state));
    Bytes png = encode_tile_sheet(stored_tiles(current_tileset(state)), *colours, columns);
    // An empty result is the encoder's sign of failure, so it must not be passed on as a file.
    if (png.empty()) return fail("the tile sheet could not be encoded");
    return png;
}

Result<Bytes> export_current_palette(const workspace::EditorState& state, PaletteFormat format) {
    const auto colours = palette_entry_colours(state, state.selection.tileset, state.selection.palette_entry);
    if (!colours) return fail(no_palette_text(state));
    const std::string name = "palette " + workspace::palette_entry_text(state.workspace, state.selection.tileset,
                                                                        state.selection.palette_entry);
    return write_palette_file(*colours, format, name);
}

Bytes export_current_arrangements(const workspace::EditorState& state) {
    const std::string text = write_arrangements_json(current_tileset(state), state.selection.tileset);
    // Copies the text byte for byte, with no terminating null.
    return {text.begin(), text.end()};
}

Report import_current_tile_sheet(workspace::EditorState& state, std::span<const std::uint8_t> file) {
    const auto colours = current_sheet_colours(state);
    if (!colours) return fail(no_palette_text(state));
    // Decoding also receives the tiles now stored, and it finishes before the action begins, so
    // the edit below works from a complete sheet.
    const auto sheet = refused_when_out_of_memory([&] {
        return decode_tile_sheet(file, *colours, {.tile_count = kStoredTileCount, .columns = std::nullopt},
                                 stored_tiles(current_tileset(state)));
    });
    if (!sheet) return Failure{sheet.error()};
    return as_one_action(state, [&] {
        const int changed =
            apply_stored_tiles(state, state.selection.tileset, std::span(sheet->tiles).first<kStoredTileBytes>());
        return sheet_import_text({sheet->reading, changed});
    });
}

Report import_current_palette(workspace::EditorState& state, std::span<const std::uint8_t> file) {
    // Only the presence of the palette entry matters here; its present colours are not used.
    // Checking first means a missing palette is reported ahead of any problem in the file.
    if (!palette_entry_colours(state, state.selection.tileset, state.selection.palette_entry))
        return fail(no_palette_text(state));
    const auto colours = read_palette_file(file);
    if (!colours) return Failure{colours.error()};
    PaletteEntryColours entry;
    // The copy below writes into a fixed-size array without checking bounds, so the count must
    // match exactly: 16 colours are refused, not taken as a single subpalette.
    if (colours->size() != entry.size())
        return fail("holds " + std::to_string(colours->size()) +
                    " colours; a palette entry has 96 (6 subpalettes of 16)");
    std::ranges::copy(*colours, entry.begin());
    return as_one_action(state, [&] {
        // The action is opened even when the entry already holds these colours; the returned flag
        // only chooses the report.
        const bool changed = write_palette_entry(state, state.selection.tileset, state.selection.palette_entry, entry);
        return std::string(changed ? "colours changed" : "no colour changed");
    });
}

Report import_current_arrangements(workspace::EditorState& state, std::span<const std::uint8_t> file) {
    const auto table = refused_when_out_of_memory([file] {
        // Views the caller's bytes as text without copying them, so `file` has to outlive the
        // parse.
        return read_arrangements_json({reinterpret_cast<const char*>(file.data()), file.size()});
    });
    if (!table) return Failure{table.error()};
    return as_one_action(
        state, [&] { return arrangement_changes_text(apply_arrangements(state, state.selection.tileset, *table)); });
}

std::string current_tile_sheet_name(const workspace::EditorState& state) {
    return tileset_folder_name(state.selection.tileset) + ".png";
}

std::string current_palette_name(const workspace::EditorState& state, std::string_view suffix) {
    const workspace::PaletteCatalogue& catalogue = current_tileset(state).catalogue;
    const int position = state.selection.palette_entry;
    // A position outside the catalogue would index past its entries, so the name falls back to the
    // tileset's, such as "tileset-06.gpl".
    if (position < 0 || position >= catalogue.count)
        return tileset_folder_name(state.selection.tileset) + "." + std::string(suffix);
    return palette_file_stem(catalogue.entries[std::size_t(position)]) + "." + std::string(suffix);
}

std::string current_arrangements_name(const workspace::EditorState& state) {
    return tileset_folder_name(state.selection.tileset) + "-arrangements.json";
}

}  // namespace tessaloon::exchange
