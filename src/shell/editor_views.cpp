/*
 * Builds the editor's views over one EditorState, sets them in frames on the client area and joins
 * them to the mouse and keyboard. A press, key or drag goes to a mapping function in views, which
 * works on the state and returns a ViewUpdate, and that is handed to apply_update_ to act on.
 * Painting goes the other way: each picture renders the state into its own buffer, and an overlay
 * adds the grid and marks on top. Two flags, marking_block_ and picking_colour_, are set by a
 * press, steer drag_over while the button is held and are cleared by left_released. Pointer
 * movement takes a separate path that ends in a status text.
 */
#include "shell/editor_views.hpp"

#include <QGuiApplication>
#include <QKeyEvent>

#include "shell/frame_metrics.hpp"
#include "shell/key_table.hpp"
#include "shell/view_overlays.hpp"
#include "shell/window_texts.hpp"
#include "views/all_subpalettes_strip.hpp"
#include "views/arrange_editor.hpp"
#include "views/arrangements_strip.hpp"
#include "views/key_navigation.hpp"
#include "views/palette_strip.hpp"
#include "views/tile_editor.hpp"
#include "views/tile_sheet.hpp"
#include "views/view_grid.hpp"

namespace tessaloon::shell {

namespace {

// What a frame adds to its view's client size. A position beyond two frames side by side therefore
// contains 2 * W, and one below three stacked frames 3 * H.
constexpr int W = kFrameExtraWidth;
constexpr int H = kFrameExtraHeight;

// Outer top-left corners of the frames in the main window's client area. Layer 1 starts at the
// right edge of Tiles and Layer 2 at that of Layer 1; Palette, Palette Edit and then Properties
// and Arrange stack below Layer 1; Arrangements lies below Tiles. Arrange starts two pixels
// left of Layer 2 and so reaches one pixel past the client area's right edge.
constexpr views::ClientPoint kTileSheetAt{0, 0};
constexpr views::ClientPoint kArrangementsStripAt{0, H + 256};
constexpr views::ClientPoint kLayerOneAt{W + 512, 105};
constexpr views::ClientPoint kLayerTwoAt{2 * W + 576, 105};
constexpr views::ClientPoint kPaletteStripAt{W + 512, H + 169};
constexpr views::ClientPoint kColourEditorAt{W + 512, 2 * H + 201};
constexpr views::ClientPoint kArrangeEditorAt{2 * W + 574, 3 * H + 249};
constexpr views::ClientPoint kPropertyGridAt{W + 494, 3 * H + 249};

// The colour text box's width, in the right part of Palette Edit's caption.
constexpr int kColourTextWidth = 60;

// One past a frame's right and bottom edges, from its corner and its client size.
constexpr int right_of(views::ClientPoint at, views::ClientSize client) { return at.x + W + client.width; }
constexpr int bottom_of(views::ClientPoint at, views::ClientSize client) { return at.y + H + client.height; }

// The corners above are written out by hand, and these checks stop the build when a view's size
// changes without them. Layer 1 starts at W + 512 and Tiles at 0, so the sheet must be 512 wide;
// Layer 2 at 2 * W + 576 then leaves 64 for the width of a tile editor.
static_assert(kLayerOneAt.x == right_of(kTileSheetAt, views::kTileSheetSize));
static_assert(kLayerTwoAt.x == right_of(kLayerOneAt, views::kTileEditorSize));
static_assert(kPaletteStripAt.y == bottom_of(kLayerOneAt, views::kTileEditorSize));
static_assert(kColourEditorAt.y == bottom_of(kPaletteStripAt, views::kPaletteStripSize));
static_assert(kPropertyGridAt.y == bottom_of(kColourEditorAt, views::kColourEditorSize));
static_assert(kArrangeEditorAt.y == kPropertyGridAt.y);
static_assert(kArrangementsStripAt.y == bottom_of(kTileSheetAt, views::kTileSheetSize));
static_assert(kPropertyGridAt.x == right_of(kArrangementsStripAt, views::kArrangementsStripSize));
static_assert(kArrangeEditorAt.x == right_of(kPropertyGridAt, views::kPropertyGridSize));
static_assert(kArrangeEditorAt.x == kLayerTwoAt.x - 2);

ViewFrame* frame_view(QWidget& client_area, const ViewName& name, views::ClientPoint at, QWidget* view) {
    return new ViewFrame(name.class_name, name.title, view, at, &client_area);
}

// A picture view showing the whole of `buffer`.
template <typename Buffer>
PictureView* picture_of(Buffer& buffer, PictureView::Render render, const PictureView::LeftDrag& left_drag) {
    auto* view = new PictureView(buffer.pixels, Buffer::kWidth, Buffer::kSize, std::move(render));
    view->on_left_drag(left_drag);
    return view;
}

// Left presses on `view` go to `mapping`, the view's input mapping, and what it asks for next
// to `apply_update`.
void map_left_presses(PictureView& view, const EditorViews::ApplyUpdate& apply_update,
                      std::function<views::ViewUpdate(views::ClientPoint)> mapping) {
    // apply_update is captured by reference, so it must outlive the view; the constructor passes
    // its member rather than its parameter.
    view.on_press([&apply_update, mapping = std::move(mapping)](Qt::MouseButton button, views::ClientPoint point,
                                                                Qt::KeyboardModifiers) {
        if (button == Qt::LeftButton) {
            apply_update(mapping(point));
        }
    });
}

}  // namespace

EditorViews::EditorViews(workspace::EditorState& state, QWidget& client_area, const ApplyUpdate& apply_update,
                         const PictureView::LeftDrag& left_drag)
    : state_(state), apply_update_(apply_update), buffers_(std::make_unique<views::ViewBuffers>()) {
    // The render functions below keep references into these buffers, so they must exist before the
    // first view and stay in place as long as a view can paint. Since b is itself a reference,
    // capturing it binds to the buffers and not to something local to the constructor.
    views::ViewBuffers& b = *buffers_;

    tile_sheet_ = picture_of(
        b.tile_sheet, [&state, &b] { views::render_tile_sheet(state, b.tile_sheet); }, left_drag);
    // A Shift+press starts marking a block, which the drag then spans.
    tile_sheet_->on_press([this](Qt::MouseButton button, views::ClientPoint point, Qt::KeyboardModifiers modifiers) {
        if (button != Qt::LeftButton) return;
        // Set afresh by every left press on the sheet, so a plain press also ends marking. It is
        // set before apply_update_ runs, and other buttons leave it as it was.
        marking_block_ = modifiers.testFlag(Qt::ShiftModifier);
        apply_update_(views::tile_sheet_press(state_, point));
    });

    arrangements_strip_ = new ArrangementsStripWidget(state, b.arrangements_strip, apply_update);
    arrangements_strip_->picture().on_left_drag(left_drag);
    map_left_presses(arrangements_strip_->picture(), apply_update_,
                     [this](views::ClientPoint point) { return views::strip_press(state_, point); });

    layer_one_ = tile_editor(views::Layer::one, b.layer_one, left_drag);
    layer_two_ = tile_editor(views::Layer::two, b.layer_two, left_drag);

    palette_strip_ = picture_of(
        b.palette_strip,
        [this, &b] {
            // Read at each paint rather than fixed here. The press, key, status and overlay
            // functions of this strip test the same flag, and they have to agree with the picture,
            // or a click would choose a different swatch from the one under the pointer.
            if (all_subpalettes_) {
                views::render_all_subpalettes(state_, b.palette_strip);
            } else {
                views::render_palette_strip(state_, b.palette_strip);
            }
        },
        left_drag);
    map_left_presses(*palette_strip_, apply_update_, [this](views::ClientPoint point) {
        return all_subpalettes_ ? views::all_subpalettes_press(state_, point)
                                : views::palette_strip_press(state_, point);
    });

    colour_editor_ = new ColourEditorWidget(state, apply_update);

    arrange_editor_ = picture_of(
        b.arrange_editor, [&state, &b] { views::render_arrange_editor(state, b.arrange_editor); }, left_drag);
    arrange_editor_->on_press(
        [this](Qt::MouseButton button, views::ClientPoint point, Qt::KeyboardModifiers modifiers) {
            const bool shift = modifiers.testFlag(Qt::ShiftModifier);
            // While an arrange painter is set it takes the left presses in place of the usual
            // mapping; right presses keep their usual meaning. The true marks the start of a
            // stroke, and drag_over passes false for the rest of it.
            if (button == Qt::LeftButton && arrange_painter_) {
                apply_update_(arrange_painter_(point, true, shift));
            } else if (button == Qt::LeftButton) {
                apply_update_(views::arrange_editor_press(state_, views::PointerButton::left, point, shift));
            } else if (button == Qt::RightButton) {
                apply_update_(views::arrange_editor_press(state_, views::PointerButton::right, point, shift));
            }
        });

    property_grid_ = new PropertyGridWidget(state);
    // This and the two calls further down attach handlers to the views, so the views they use must
    // have been created first.
    add_navigation_keys();

    // Decides what the clipboard and tile commands refer to after a click. Tiles counts as Layer
    // 1. The palette, the colour sliders and the property grid are not listed, so clicking them
    // leaves the subject as it was: a tile can be clicked, then a colour, and the command still
    // means the tile.
    for (const auto& [view, subject] : {std::pair{tile_sheet_, ClipboardSubject::layer_one_tile},
                                        std::pair{layer_one_, ClipboardSubject::layer_one_tile},
                                        std::pair{layer_two_, ClipboardSubject::layer_two_tile},
                                        std::pair{&arrangements_strip_->picture(), ClipboardSubject::arrangement},
                                        std::pair{arrange_editor_, ClipboardSubject::arrangement}}) {
        // The subject is copied into each handler, because the loop's variables are gone by the
        // time a click comes.
        view->on_click([this, clicked = subject] { clipboard_subject_ = clicked; });
    }
    add_pointer_status();
    add_overlays();

    frames_ = {
        frame_view(client_area, kTileSheetName, kTileSheetAt, tile_sheet_),
        frame_view(client_area, kArrangementsStripName, kArrangementsStripAt, arrangements_strip_),
        frame_view(client_area, kLayerOneName, kLayerOneAt, layer_one_),
        frame_view(client_area, kLayerTwoName, kLayerTwoAt, layer_two_),
        frame_view(client_area, kPaletteStripName, kPaletteStripAt, palette_strip_),
        frame_view(client_area, kColourEditorName, kColourEditorAt, colour_editor_),
        frame_view(client_area, kArrangeEditorName, kArrangeEditorAt, arrange_editor_),
        frame_view(client_area, kPropertyGridName, kPropertyGridAt, property_grid_),
    };
    // Above the sliders, in Palette Edit's caption bar: the layout has no other room beside them.
    colour_text_ = new ColourTextBox(state, apply_update);
    // Relies on Palette Edit being the sixth entry of the list above. Reordering the frames means
    // changing this index too.
    frames_[5]->set_caption_widget(colour_text_, kColourTextWidth);
}

// Left presses paint; a right press, or a left press with Alt, picks the pixel's colour.
PictureView* EditorViews::tile_editor(views::Layer layer, views::TileEditorBuffer& buffer,
                                      const PictureView::LeftDrag& left_drag) {
    PictureView* view = picture_of(
        buffer, [this, layer, &buffer] { views::render_tile_editor(state_, layer, buffer); }, left_drag);
    view->on_press([this, layer](Qt::MouseButton button, views::ClientPoint point, Qt::KeyboardModifiers modifiers) {
        const bool alt = modifiers.testFlag(Qt::AltModifier);
        if (button == Qt::RightButton || (button == Qt::LeftButton && alt)) {
            // Remembered for the left button alone, since a left drag follows: without it, moving
            // the mouse after an Alt+press would reach drag_over and paint over the picture. A
            // right press sets it to false.
            picking_colour_ = button == Qt::LeftButton;
            apply_update_(views::tile_editor_pick_colour(state_, layer, point));
        } else if (button == Qt::LeftButton) {
            apply_update_(views::tile_editor_press(state_, layer, point));
        }
    });
    return view;
}

void EditorViews::add_navigation_keys() {
    const auto keys = [](PictureView& view, std::function<views::ViewUpdate(views::NavigationKey)> move,
                         const ApplyUpdate& apply) {
        // Answers false, with nothing applied, for a key that is not a navigation key, and true
        // for one that is, even when the move had no effect. As with the presses, apply is held by
        // reference and must be the member.
        view.on_key([move = std::move(move), &apply](const QKeyEvent& event) {
            const std::optional<views::NavigationKey> key = navigation_key(event);
            if (!key) return false;
            apply(move(*key));
            return true;
        });
    };
    keys(
        *tile_sheet_, [this](views::NavigationKey key) { return views::tile_sheet_key(state_, key); }, apply_update_);
    keys(
        *palette_strip_,
        [this](views::NavigationKey key) {
            return all_subpalettes_ ? views::all_subpalettes_key(state_, key) : views::palette_strip_key(state_, key);
        },
        apply_update_);
    keys(
        arrangements_strip_->picture(),
        [this](views::NavigationKey key) {
            const views::ViewUpdate update = views::arrangements_strip_key(state_, key);
            // A key that moved nothing leaves the scroll position alone. One that did has it shown
            // before the update goes on to apply_update_.
            if (update != views::ViewUpdate::nothing) arrangements_strip_->show_scroll_position();
            return update;
        },
        apply_update_);
}

// Has to be called at the end of every left drag, wherever the pointer is by then. If
// marking_block_ stayed set, a later drag in a tile editor would be taken for block marking and
// paint nothing.
void EditorViews::left_released() {
    picking_colour_ = false;
    marking_block_ = false;
    apply_update_(views::tile_editor_release(state_));
}

// Keeps the point together with the function that describes it, not the finished text.
// refresh_pointer_status can then work the text out again when the state has changed under a
// pointer that did not move.
void EditorViews::report_pointer(std::optional<views::ClientPoint> point, const StatusAt& status) {
    hovered_point_ = point;
    hovered_status_ = point ? status : StatusAt{};
    refresh_pointer_status();
}

void EditorViews::refresh_pointer_status() const {
    if (pointer_status_) {
        // An empty point means the pointer has left the view. The stored function is empty then
        // too, and this test keeps it from being called.
        pointer_status_(hovered_point_ ? hovered_status_(*hovered_point_) : views::StatusText{});
    }
}

void EditorViews::add_pointer_status() {
    const auto hover = [this](PictureView& view, StatusAt status) {
        view.on_hover([this, status = std::move(status)](std::optional<views::ClientPoint> point) {
            report_pointer(point, status);
        });
    };
    hover(*tile_sheet_, [this](views::ClientPoint point) {
        const views::StatusText text = views::tile_sheet_status(point);
        const std::optional<workspace::TileNumber> tile = views::tile_sheet_tile_at(point);
        // The usage is added when the point lies on a tile and someone has supplied a usage text;
        // otherwise the plain status stands.
        if (!tile || !tile_usage_text_) return text;
        const std::string usage = tile_usage_text_(*tile);
        // The precision argument limits how much of the view is read, as a string view need not
        // end in a zero.
        return views::StatusText::formatted("%.*s, %s", int(text.view().size()), text.view().data(), usage.c_str());
    });
    hover(*layer_one_,
          [this](views::ClientPoint point) { return views::tile_editor_status(state_, views::Layer::one, point); });
    hover(*layer_two_,
          [this](views::ClientPoint point) { return views::tile_editor_status(state_, views::Layer::two, point); });
    hover(*palette_strip_, [this](views::ClientPoint point) {
        return all_subpalettes_ ? views::all_subpalettes_status(state_, point)
                                : views::palette_strip_status(state_, point);
    });
    hover(arrangements_strip_->picture(),
          [this](views::ClientPoint point) { return views::arrangements_strip_status(state_, point); });
    hover(*arrange_editor_, [this](views::ClientPoint point) { return views::arrange_editor_status(state_, point); });
    // The grid reports a box number where the other views report a point. The box's top left
    // corner stands in for it, so the same path serves both, and the status function turns that
    // corner back into the box.
    property_grid_->on_hover([this](std::optional<int> box) {
        const auto status = [](views::ClientPoint point) {
            return views::property_grid_status(views::property_box_at(point).value_or(0));
        };
        report_pointer(box ? std::optional(views::property_box_rect(*box).top_left) : std::nullopt, status);
    });
}

void EditorViews::add_overlays() {
    // The overlays look at marks_ when they paint, so show_marks needs nothing more than a
    // repaint. What is drawn later lies on top: hatching first, then the grid, then the selection
    // mark, which stays visible over both.
    tile_sheet_->set_overlay([this](QPainter& painter, views::ZoomFactor zoom) {
        if (marks_.unused && unused_tile_) {
            for (int n = 0; n < workspace::kSheetTileCount; ++n) {
                const workspace::TileNumber tile{n};
                if (unused_tile_(tile)) draw_hatching(painter, views::tile_sheet_cell(tile), zoom);
            }
        }
        if (marks_.grid) draw_grid(painter, views::kTileSheetGrid, views::kTileSheetGrid, views::kTileSheetSize, zoom);
        if (marks_.selection) draw_selection_mark(painter, views::tile_sheet_block_rect(state_), zoom);
    });
    for (PictureView* editor : {layer_one_, layer_two_}) {
        editor->set_overlay([this](QPainter& painter, views::ZoomFactor zoom) {
            if (marks_.grid)
                draw_grid(painter, views::kTileEditorGrid, views::kTileEditorGrid, views::kTileEditorSize, zoom);
        });
    }
    palette_strip_->set_overlay([this](QPainter& painter, views::ZoomFactor zoom) {
        if (!marks_.selection) return;
        // With one subpalette shown the colour alone gives the swatch; with all of them shown the
        // subpalette is needed as well, since each has a swatch for that colour.
        draw_selection_mark(painter,
                            all_subpalettes_
                                ? views::all_subpalettes_swatch({state_.selection.subpalette, state_.selection.colour})
                                : views::palette_strip_swatch(state_.selection.colour),
                            zoom);
    });
    arrangements_strip_->picture().set_overlay([this](QPainter& painter, views::ZoomFactor zoom) {
        // Across, each cell holds four tiles and its gap line; down, the same.
        if (marks_.grid)
            draw_grid(painter, views::kArrangementsStripGrid, views::kArrangementsStripGrid,
                      views::kArrangementsStripSize, zoom);
        if (!marks_.selection) return;
        // The selected arrangement may have no cell in the strip at the moment, and then no mark
        // is drawn.
        if (const std::optional<views::ClientRect> cell = views::strip_cell(state_, state_.selection.arrangement)) {
            draw_selection_mark(painter, *cell, zoom);
        }
    });
    arrange_editor_->set_overlay([this](QPainter& painter, views::ZoomFactor zoom) {
        if (marks_.grid)
            draw_grid(painter, views::kArrangeEditorGrid, views::kArrangeEditorGrid, views::kArrangeEditorSize, zoom);
    });
}

void EditorViews::show_marks(Marks marks) {
    marks_ = marks;
    // Which view has the key focus is shown with the other marks of what is current.
    for (PictureView* view : {tile_sheet_, palette_strip_, &arrangements_strip_->picture()}) {
        view->show_focus(marks.selection);
    }
    repaint_pictures();
}

void EditorViews::show_all_subpalettes(bool all) {
    all_subpalettes_ = all;
    // Repainting is enough, because the strip's handlers test the flag on each event.
    palette_strip_->update();
}

void EditorViews::set_zoom(views::ZoomFactor zoom) {
    for (PictureView* view : {tile_sheet_, layer_one_, layer_two_, palette_strip_, arrange_editor_}) {
        view->set_zoom(zoom);
    }
    // The strip's picture is missing from the loop above because it is zoomed through the widget
    // that holds it.
    arrangements_strip_->set_zoom(zoom);
    colour_editor_->set_zoom(zoom);
    property_grid_->set_zoom(zoom);
    for (ViewFrame* frame : frames_) {
        frame->set_zoom(zoom);
    }
}

void EditorViews::return_frames_home() {
    for (ViewFrame* frame : frames_) {
        frame->return_home();
    }
}

void EditorViews::repaint_pictures() {
    // The colour sliders and the property grid are not picture views and are not repainted here.
    // update schedules a paint, so several calls in a row lead to one.
    for (PictureView* view :
         {tile_sheet_, layer_one_, layer_two_, palette_strip_, &arrangements_strip_->picture(), arrange_editor_}) {
        view->update();
    }
}

// Works from the global position because Qt keeps sending a drag's moves to the view where the
// button went down. The view now under the pointer is looked up here, so a stroke begun in one
// layer editor can go on in the other. The order of the checks matters: picking and marking come
// first, so neither of them ever paints.
void EditorViews::drag_over(QWidget& client_area, QPointF global) {
    if (picking_colour_) {
        return;
    }
    const views::ClientPoint local = client_point(client_area.mapFromGlobal(global));
    // The view on top at that point: a frame dragged over an editor hides that part of it.
    const QWidget* under = client_area.childAt(local.x, local.y);
    if (marking_block_) {
        // Off the sheet the block keeps the extent it last had, and the drag is still used up.
        if (under == tile_sheet_) {
            apply_update_(
                views::tile_sheet_mark_block(state_, tile_sheet_->picture_point(tile_sheet_->mapFromGlobal(global))));
        }
        return;
    }
    if (under == arrange_editor_ && arrange_painter_) {
        // The drag brings a position and no modifiers, so Shift is asked for as it is now; it can
        // change in the middle of a stroke.
        const bool shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
        apply_update_(
            arrange_painter_(arrange_editor_->picture_point(arrange_editor_->mapFromGlobal(global)), false, shift));
        return;
    }
    for (const auto& [view, layer] :
         {std::pair{layer_one_, views::Layer::one}, std::pair{layer_two_, views::Layer::two}}) {
        if (under == view) {
            // The position is translated for the view under the pointer, not for the one the drag
            // started in.
            apply_update_(
                views::tile_editor_pointer(state_, layer, view->picture_point(view->mapFromGlobal(global)), true));
            return;
        }
    }
    // Reached when the pointer is over neither layer editor nor an arrange editor being painted,
    // including outside the client area, where childAt gives null. The stroke has left the editors
    // here but is not over; that comes with left_released.
    views::tile_editor_stroke_left(state_);
}

}  // namespace tessaloon::shell
