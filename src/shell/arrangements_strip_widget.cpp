/*
 * Shows the strip's picture above a scroll bar and turns bar requests and wheel turns into
 * scrolling. Both ways go through views::strip_scroll on the shared editor state and then hand a
 * ViewUpdate to the owner's callback. The picture's paint callback refers to the state and the
 * pixel buffer, so both must outlive the widget.
 */
#include "shell/arrangements_strip_widget.hpp"

#include <cstdlib>

#include <QWheelEvent>

#include "shell/frame_metrics.hpp"
#include "views/arrangements_strip.hpp"
#include "workspace/selection.hpp"

namespace tessaloon::shell {

ArrangementsStripWidget::ArrangementsStripWidget(workspace::EditorState& state, views::ArrangementsStripBuffer& buffer,
                                                 ApplyUpdate apply_update, QWidget* parent)
    : QWidget(parent),
      state_(state),
      picture_(new PictureView(
          buffer.pixels, buffer.kWidth, views::kArrangementsStripSize,
          [&state, &buffer] { views::render_arrangements_strip(state, buffer); }, this)),
      scroll_bar_(new RequestScrollBar(workspace::kLastArrangementScroll, this)),
      apply_update_(std::move(apply_update)) {
    set_zoom(views::kActualSize);
    // Wheel events go to the picture, the child under the pointer, so a filter on it catches them.
    picture_->installEventFilter(this);
    scroll_bar_->on_request([this](views::ScrollRequest request, int thumb) {
        apply_update_(views::strip_scroll(state_, request, thumb));
    });
}

void ArrangementsStripWidget::set_zoom(views::ZoomFactor zoom) {
    picture_->set_zoom(zoom);
    const views::ClientSize shown = views::zoomed(views::kArrangementsStripSize, zoom);
    const int bar_height = views::zoomed(kScrollBarHeight, zoom);
    setFixedSize(shown.width, shown.height + bar_height);
    scroll_bar_->setGeometry(0, shown.height, shown.width, bar_height);
}

// One notch of the wheel moves one column, as a step of the scroll bar does: turning it away
// from the user moves towards the first arrangements.
bool ArrangementsStripWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picture_ && event->type() == QEvent::Wheel) {
        turn_wheel(*static_cast<QWheelEvent*>(event));
        // True ends the event here, so the picture does not handle the turn as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ArrangementsStripWidget::turn_wheel(QWheelEvent& wheel) {
    constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
    const QPoint turn = wheel.angleDelta();
    // A sideways turn counts only when there is no vertical one.
    wheel_remainder_ += turn.y() != 0 ? turn.y() : turn.x();
    // Division truncates towards zero and the rest keeps its sign: with a notch of 120, three
    // turns of 50 give 0, 0 and 1 column with 30 left over, and a turn of -150 from zero gives -1
    // column with -30 left.
    const int columns = wheel_remainder_ / kNotch;
    wheel_remainder_ -= columns * kNotch;
    const views::ScrollRequest step = columns > 0 ? views::ScrollRequest::line_left : views::ScrollRequest::line_right;
    for (int i = 0; i < std::abs(columns); ++i) {
        views::strip_scroll(state_, step, 0);
    }
    // One update serves all the columns of a turn, and a turn too small for a column asks for
    // none.
    if (columns != 0) {
        apply_update_(views::ViewUpdate::repaint_strip);
    }
    wheel.accept();
}

void ArrangementsStripWidget::show_scroll_position() {
    scroll_bar_->show_position(state_.selection.arrangement_scroll);
    picture_->update();
}

}  // namespace tessaloon::shell
