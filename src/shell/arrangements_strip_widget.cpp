#include "shell/arrangements_strip_widget.hpp"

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
      scroll_bar_(new RequestScrollBar(workspace::kLastArrangementScroll, this)) {
    const views::ClientSize shown = views::kArrangementsStripSize;
    setFixedSize(shown.width, shown.height + kScrollBarHeight);
    scroll_bar_->setGeometry(0, shown.height, shown.width, kScrollBarHeight);
    scroll_bar_->on_request([this, apply_update](views::ScrollRequest request, int thumb) {
        apply_update(views::strip_scroll(state_, request, thumb));
    });
}

void ArrangementsStripWidget::show_scroll_position() {
    scroll_bar_->show_position(state_.selection.arrangement_scroll);
    picture_->update();
}

}  // namespace tessaloon::shell
