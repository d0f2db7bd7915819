#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QPointF>
#include <QWidget>

#include "shell/arrangements_strip_widget.hpp"
#include "shell/colour_editor_widget.hpp"
#include "shell/colour_text_box.hpp"
#include "shell/picture_view.hpp"
#include "shell/property_grid_widget.hpp"
#include "shell/view_frame.hpp"
#include "views/pointer_status.hpp"
#include "views/tile_editor.hpp"
#include "views/view_buffers.hpp"
#include "views/view_update.hpp"
#include "views/zoom.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::shell {

// The eight views in their frames, placed in the main window's client area at fixed positions,
// and wired to the logic. Input goes to the views' mappings; what those ask for next goes to
// apply_update. Left-button drags are handed to left_drag with their global position. The
// binding magnifies the whole layout by the zoom factor and draws the marks and grid over the
// pictures; what lies under the pointer goes to the pointer status.
class EditorViews {
public:
    // What Copy and Paste act on: the tile or the arrangement of the view clicked last.
    enum class ClipboardSubject { layer_one_tile, layer_two_tile, arrangement };

    static constexpr std::size_t kViewCount = 8;

    using ApplyUpdate = std::function<void(views::ViewUpdate)>;
    // What lies under the pointer; an empty text once it is over no view's cell.
    using PointerStatus = std::function<void(const views::StatusText&)>;

    // What the binding draws over the pictures.
    struct Marks {
        bool selection = true;  // the current tile, colour and arrangement outlined
        bool grid = false;      // tile boundaries, and pixel boundaries in the tile editors
        bool unused = false;    // tiles no stored arrangement uses, hatched in Tiles
    };
    // Whether a tile of the sheet is unused, for its hatching.
    using UnusedTile = std::function<bool(workspace::TileNumber)>;

    EditorViews(workspace::EditorState& state, QWidget& client_area, const ApplyUpdate& apply_update,
                const PictureView::LeftDrag& left_drag);

    // Asks the six picture views for a repaint; Qt paints them together later.
    void repaint_pictures();

    // Paints with the left button held at a global position, when a tile editor lies under it.
    void drag_over(QWidget& client_area, QPointF global);
    // The left button went up anywhere: the stroke is done.
    void left_released();

    ClipboardSubject clipboard_subject() const { return clipboard_subject_; }

    void on_pointer_status(PointerStatus report) { pointer_status_ = std::move(report); }
    // Says again what lies under the pointer, after a change to what the views show there.
    void refresh_pointer_status() const;
    void show_marks(Marks marks);
    // Palette shows the 96 colours of every subpalette rather than the current one's 16.
    void show_all_subpalettes(bool all);
    void on_unused_tile(UnusedTile unused) { unused_tile_ = std::move(unused); }
    // With a painter set, a left press or drag in Arrange paints the block's pixels through it
    // instead of placing or picking tiles; `pressed` tells a press from a drag.
    using ArrangePainter = std::function<views::ViewUpdate(views::ClientPoint, bool pressed, bool shift)>;
    void paint_in_arrange(ArrangePainter painter) { arrange_painter_ = std::move(painter); }
    // What uses a tile of the sheet ("used by 3 arrangements (12, 40, 41)"), which the pointer
    // status adds over Tiles.
    using TileUsageText = std::function<std::string(workspace::TileNumber)>;
    void on_tile_usage_text(TileUsageText text) { tile_usage_text_ = std::move(text); }
    Marks marks() const { return marks_; }
    // Magnifies every view and frame and puts the frames at their places at that factor.
    void set_zoom(views::ZoomFactor zoom);
    // Puts every frame back where the layout places it.
    void return_frames_home();

    ColourEditorWidget& colour_editor() const { return *colour_editor_; }
    ColourTextBox& colour_text() const { return *colour_text_; }
    PropertyGridWidget& property_grid() const { return *property_grid_; }
    ArrangementsStripWidget& arrangements_strip() const { return *arrangements_strip_; }

    // In creation order: Tiles, Arrangements, Layer 1, Layer 2, Palette, Palette Edit, Arrange,
    // Properties.
    const std::array<ViewFrame*, kViewCount>& frames() const { return frames_; }

private:
    PictureView* tile_editor(views::Layer layer, views::TileEditorBuffer& buffer,
                             const PictureView::LeftDrag& left_drag);
    using StatusAt = std::function<views::StatusText(views::ClientPoint)>;
    void report_pointer(std::optional<views::ClientPoint> point, const StatusAt& status);
    void add_pointer_status();
    void add_overlays();
    // The arrow, page and Home and End keys in Tiles, Palette and Arrangements.
    void add_navigation_keys();

    workspace::EditorState& state_;
    ApplyUpdate apply_update_;
    PointerStatus pointer_status_;
    // The picture view under the pointer and where, while there is one.
    std::optional<views::ClientPoint> hovered_point_;
    StatusAt hovered_status_;
    Marks marks_;
    UnusedTile unused_tile_;
    ArrangePainter arrange_painter_;
    TileUsageText tile_usage_text_;
    std::unique_ptr<views::ViewBuffers> buffers_;
    PictureView* tile_sheet_ = nullptr;
    PictureView* layer_one_ = nullptr;
    PictureView* layer_two_ = nullptr;
    PictureView* palette_strip_ = nullptr;
    PictureView* arrange_editor_ = nullptr;
    ArrangementsStripWidget* arrangements_strip_ = nullptr;
    ColourEditorWidget* colour_editor_ = nullptr;
    ColourTextBox* colour_text_ = nullptr;
    PropertyGridWidget* property_grid_ = nullptr;
    std::array<ViewFrame*, kViewCount> frames_{};
    ClipboardSubject clipboard_subject_ = ClipboardSubject::layer_one_tile;
    // An eyedropper press with the left button: its drag picks, it does not paint.
    bool picking_colour_ = false;
    // A Shift+press in Tiles: its drag marks a block of tiles and paints nothing.
    bool marking_block_ = false;
    bool all_subpalettes_ = false;
};

}  // namespace tessaloon::shell
