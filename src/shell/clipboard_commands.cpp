/*
 * Carries out Copy, Cut and Paste on what clipboard_subject names: tiles of one layer, or an
 * arrangement. Tiles are first stored in the editor's own clipboard and then handed to
 * tile_clipboard_ with the current subpalette's colours; Paste asks tile_clipboard_ for them
 * again.
 */
#include "shell/clipboard_commands.hpp"

#include "shell/messages.hpp"
#include "workspace/clipboard.hpp"
#include "workspace/selection_operations.hpp"

namespace tessaloon::shell {

void ClipboardCommands::copy() {
    switch (views_.clipboard_subject()) {
    case EditorViews::ClipboardSubject::layer_one_tile:
    case EditorViews::ClipboardSubject::layer_two_tile:
        // This has to come first, because the next line dereferences the clipboard entry that it
        // fills.
        workspace::copy_tiles(state_, block());
        tile_clipboard_.put(*state_.clipboard.tiles, current_subpalette());
        break;
    case EditorViews::ClipboardSubject::arrangement: workspace::copy_arrangement(state_); break;
    }
}

bool ClipboardCommands::cut() {
    if (views_.clipboard_subject() == EditorViews::ClipboardSubject::arrangement) return false;
    const workspace::TileBlock cut_block = block();
    // A cut that changes no tile sends no report, but its tiles still reach the clipboard below.
    if (workspace::cut_tiles(state_, cut_block)) reports_.tiles_changed(cut_block, {});
    tile_clipboard_.put(*state_.clipboard.tiles, current_subpalette());
    return true;
}

bool ClipboardCommands::paste(QWidget* owner) {
    if (views_.clipboard_subject() == EditorViews::ClipboardSubject::arrangement) {
        if (!state_.clipboard.arrangement) {
            dialogs_.show_message(owner, no_arrangement_to_paste());
            return false;
        }
        workspace::paste_arrangement(state_, *state_.clipboard.arrangement);
        return true;
    }
    const auto taken = tile_clipboard_.take(state_.clipboard, current_subpalette(), state_.selection.subpalette);
    if (!taken) {
        dialogs_.show_message(owner, taken.error());
        return false;
    }
    const workspace::TileBlockCopy& tiles = *taken;
    const workspace::TileNumber at = views::edited_tile(state_, layer());
    const workspace::PasteTilesResult pasted = workspace::paste_tiles(state_, at, tiles);
    // When tiles changed, the note about clipping travels with that report. A clipped paste that
    // changed nothing still sends the note by itself.
    const QString clipped = pasted.clipped ? paste_clipped_status() : QString();
    if (pasted.changed) {
        reports_.tiles_changed(workspace::clipped_block(at, tiles.columns, tiles.rows), clipped);
    } else if (pasted.clipped) {
        reports_.report(clipped);
    }
    return true;
}

// An arrangement also gives Layer 1 here, so callers deal with that subject before they ask for
// the layer or the block.
views::Layer ClipboardCommands::layer() const {
    const bool layer_two = views_.clipboard_subject() == EditorViews::ClipboardSubject::layer_two_tile;
    return layer_two ? views::Layer::two : views::Layer::one;
}

workspace::TileBlock ClipboardCommands::block() const {
    const workspace::TileBlock current = workspace::current_block(state_.selection);
    // Layer 2's numbers follow the whole Layer 1 sheet of 512 tiles, so a block at tile 5 becomes
    // one at tile 517.
    return layer() == views::Layer::two ? current.moved_by(workspace::kSheetTileCount) : current;
}

views::SubpaletteColours ClipboardCommands::current_subpalette() const {
    return views::subpalette_colours(state_.working_palette, state_.selection.subpalette);
}

}  // namespace tessaloon::shell
