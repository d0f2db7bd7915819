/*
 * Draws the tile being edited and turns presses, drags and releases in it into pixel edits. The
 * gesture in progress lies in the shared state.drawing.stroke: a press clears it, pointer moves
 * extend it, and a release copies it and clears it again. The pencil and the fill change the tile
 * at once, whereas a line or rectangle is held as two end pixels, shown as a preview over the
 * stored tile and painted on release. The eyedropper works without the stroke and sets the
 * selected colour.
 */
#include "views/tile_editor.hpp"

#include "views/tile_drawing.hpp"
#include "workspace/drawing_edits.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::views {

using workspace::CellPosition;
using workspace::DrawingTool;
using workspace::PixelMask;
using workspace::TileNumber;

// The two layers edit tiles kSheetTileCount apart, so their numbers differ for the same selection.
// The stroke code relies on this to tell from the tile number alone which editor a stroke belongs
// to.
TileNumber edited_tile(const workspace::EditorState& state, Layer layer) {
    const int tile = state.selection.tile.value;
    return TileNumber{layer == Layer::one ? tile : tile + workspace::kSheetTileCount};
}

std::optional<CellPosition> tile_editor_pixel_at(ClientPoint point) {
    if (!kTileEditorSize.contains(point)) return std::nullopt;
    return CellPosition{point.y / kTileEditorPitch, point.x / kTileEditorPitch};
}

namespace {

// These tools wait for the release before they paint; the others act on the press or the drag.
bool draws_a_shape(DrawingTool tool) {
    return tool == DrawingTool::line || tool == DrawingTool::rectangle || tool == DrawingTool::filled_rectangle;
}

workspace::ActionKind shape_action(DrawingTool tool) {
    return tool == DrawingTool::line ? workspace::ActionKind::line : workspace::ActionKind::rectangle;
}

// The preview and the release both get their pixels here, so what is shown during the drag is what
// gets painted. A tool without a shape gives an empty mask.
PixelMask shape_pixels(DrawingTool tool, CellPosition from, CellPosition to) {
    switch (tool) {
    case DrawingTool::line: return workspace::line_pixels(from, to);
    case DrawingTool::rectangle: return workspace::rectangle_pixels(from, to, workspace::RectangleFill::outline);
    case DrawingTool::filled_rectangle: return workspace::rectangle_pixels(from, to, workspace::RectangleFill::filled);
    default: return {};
    }
}

ViewUpdate refresh_if(bool changed) { return changed ? ViewUpdate::refresh_views : ViewUpdate::nothing; }

// The pencil paints the line from the stroke's newest pixel in this editor to the pixel under
// the pointer, so a fast drag leaves no gaps; the first position in an editor paints alone.
ViewUpdate pencil_to(workspace::EditorState& state, TileNumber tile, CellPosition pixel) {
    workspace::Stroke& stroke = state.drawing.stroke;
    // Both conditions matter: a drag into the other layer's editor changes the tile, and leaving
    // an editor resets the last pixel. In either case a joining line would cross pixels the
    // pointer did not pass over.
    const bool joined = stroke.tile == tile && stroke.last.has_value();
    const PixelMask pixels = joined ? workspace::line_pixels(*stroke.last, pixel) : PixelMask::of(pixel);
    if (!joined) stroke.anchor = pixel;
    stroke.tile = tile;
    stroke.last = pixel;
    return refresh_if(workspace::paint_pixels(state, workspace::ActionKind::paint, tile, pixels));
}

}  // namespace

PixelMask stroke_preview(const workspace::EditorState& state, Layer layer) {
    const workspace::Stroke& stroke = state.drawing.stroke;
    // An empty stroke tile compares unequal to a real one, so no shape is shown before a press.
    // The comparison also hides the preview in the other layer, and when the selected tile changes
    // during a drag.
    if (!draws_a_shape(state.drawing.tool) || stroke.tile != edited_tile(state, layer) || !stroke.last) return {};
    return shape_pixels(state.drawing.tool, stroke.anchor, *stroke.last);
}

void render_tile_editor(const workspace::EditorState& state, Layer layer, TileEditorBuffer& buffer) {
    const SubpaletteColours colours = subpalette_colours(state.working_palette, state.selection.subpalette);
    // The stored tile is drawn first and the preview on top; the tile itself stays unchanged until
    // the release.
    draw_tile(buffer.surface(), state.workspace.tileset(state.selection.tileset).tile(edited_tile(state, layer)),
              colours, {.top_left = {0, 0}, .scale = kTileEditorScale});
    const PixelMask preview = stroke_preview(state, layer);
    if (preview.empty()) return;
    const workspace::DisplayColour paint = colours[static_cast<std::size_t>(state.selection.colour)];
    PixelSurface surface = buffer.surface();
    for (int row = 0; row < workspace::kTileSide; ++row) {
        for (int column = 0; column < workspace::kTileSide; ++column) {
            if (preview.contains({row, column})) {
                // The tile is drawn with kTileEditorScale and the preview with kTileEditorPitch,
                // so the blocks cover the right pixels only while the two are equal.
                surface.fill_block({kTileEditorPitch * column, kTileEditorPitch * row}, kTileEditorPitch, paint);
            }
        }
    }
}

// A press always starts afresh, so that a release the binding never saw cannot join two
// strokes into one action.
ViewUpdate tile_editor_press(workspace::EditorState& state, Layer layer, ClientPoint point) {
    const DrawingTool tool = state.drawing.tool;
    state.drawing.stroke = {};
    if (tool == DrawingTool::pencil) {
        // The action is opened before the point is tested, so a press that misses the pixels still
        // separates this stroke from the one before.
        state.undo_history.begin_action(workspace::ActionKind::paint);
    } else {
        state.undo_history.end_action();
    }
    // Picking a colour only reads the tile, so it is handled ahead of the test for a loaded ROM.
    if (tool == DrawingTool::eyedropper) return tile_editor_pick_colour(state, layer, point);
    const std::optional<CellPosition> pixel = tile_editor_pixel_at(point);
    if (!state.workspace.rom_loaded || !pixel) return ViewUpdate::nothing;
    const TileNumber tile = edited_tile(state, layer);
    switch (tool) {
    case DrawingTool::pencil: return pencil_to(state, tile, *pixel);
    // A fill is finished with the press. The stroke stays empty, so the release has nothing left
    // to paint.
    case DrawingTool::fill: return refresh_if(workspace::fill_area(state, tile, *pixel));
    default:
        // Both ends start on the pressed pixel, so a click without a drag paints that one pixel on
        // release. The views are refreshed although no tile has changed, because the preview has.
        state.drawing.stroke = {.tile = tile, .anchor = *pixel, .last = *pixel, .block_last = {}};
        return ViewUpdate::refresh_views;
    }
}

ViewUpdate tile_editor_pointer(workspace::EditorState& state, Layer layer, ClientPoint point, bool left_button_held) {
    if (!left_button_held) return ViewUpdate::nothing;
    const DrawingTool tool = state.drawing.tool;
    if (tool == DrawingTool::eyedropper) return tile_editor_pick_colour(state, layer, point);
    const std::optional<CellPosition> pixel = tile_editor_pixel_at(point);
    if (!pixel) {
        // Outside the pixels the pencil forgets its last position, so coming back starts a new
        // line. A shape keeps its last pixel, and a release out there paints it as last shown.
        tile_editor_stroke_left(state);
        return ViewUpdate::nothing;
    }
    const TileNumber tile = edited_tile(state, layer);
    workspace::Stroke& stroke = state.drawing.stroke;
    if (tool == DrawingTool::pencil) {
        // A drag can reach this editor without a press here, so the action is continued rather
        // than assumed to be open.
        state.undo_history.continue_action(workspace::ActionKind::paint);
        if (!state.workspace.rom_loaded) return ViewUpdate::nothing;
        return pencil_to(state, tile, *pixel);
    }
    // A line or rectangle follows the pointer only in the editor where it was pressed.
    if (!draws_a_shape(tool) || stroke.tile != tile || stroke.last == pixel) return ViewUpdate::nothing;
    // Only the far end moves; the shape is worked out afresh from the anchor, so dragging back
    // shrinks it without leaving traces.
    stroke.last = *pixel;
    return ViewUpdate::refresh_views;
}

void tile_editor_stroke_left(workspace::EditorState& state) {
    state.drawing.stroke.block_last.reset();
    if (state.drawing.tool == DrawingTool::pencil) state.drawing.stroke.last.reset();
}

ViewUpdate tile_editor_release(workspace::EditorState& state) {
    // Copied first, because the shared stroke is cleared before the shape is painted; a later
    // refresh then finds no preview to draw.
    const workspace::Stroke stroke = state.drawing.stroke;
    state.drawing.stroke = {};
    state.undo_history.end_action(workspace::ActionKind::paint);
    const DrawingTool tool = state.drawing.tool;
    // A pencil stroke has been painted during the drag and needs no more than its action closed. A
    // shape without a tile or last pixel was not started by a press on a pixel.
    if (!draws_a_shape(tool) || !stroke.tile || !stroke.last) return ViewUpdate::nothing;
    // Painted or not, the preview is gone.
    workspace::paint_pixels(state, shape_action(tool), *stroke.tile, shape_pixels(tool, stroke.anchor, *stroke.last));
    return ViewUpdate::refresh_views;
}

ViewUpdate tile_editor_pick_colour(workspace::EditorState& state, Layer layer, ClientPoint point) {
    const std::optional<CellPosition> pixel = tile_editor_pixel_at(point);
    if (!pixel) return ViewUpdate::nothing;
    const workspace::TileBytes tile = state.workspace.tileset(state.selection.tileset).tile(edited_tile(state, layer));
    state.selection.colour = workspace::read_pixel(tile, *pixel);
    // The sliders have to follow because the selected colour, which they show, has changed.
    return ViewUpdate::sync_sliders_and_refresh_views;
}

}  // namespace tessaloon::views
