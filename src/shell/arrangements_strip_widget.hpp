#pragma once

#include <functional>

#include <QWidget>

#include "shell/picture_view.hpp"
#include "shell/request_scroll_bar.hpp"
#include "views/pixel_buffer.hpp"
#include "views/view_update.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::shell {

// "Arrangements": the strip's picture with its own scroll bar of height S below it. The scroll
// bar's requests, and the mouse wheel over the picture, move the arrangement scroll position;
// only the strip repaints for them.
class ArrangementsStripWidget : public QWidget {
public:
    using ApplyUpdate = std::function<void(views::ViewUpdate)>;

    ArrangementsStripWidget(workspace::EditorState& state, views::ArrangementsStripBuffer& buffer,
                            ApplyUpdate apply_update, QWidget* parent = nullptr);

    PictureView& picture() const { return *picture_; }
    RequestScrollBar& scroll_bar() const { return *scroll_bar_; }

    // Sets the scroll bar to the arrangement scroll position and repaints the strip.
    void show_scroll_position();

    void set_zoom(views::ZoomFactor zoom);

protected:
    // Takes the picture's wheel turns.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void turn_wheel(QWheelEvent& wheel);

    workspace::EditorState& state_;
    PictureView* picture_;
    RequestScrollBar* scroll_bar_;
    ApplyUpdate apply_update_;
    // Wheel turns not yet worth a whole column, as fine-grained wheels report them.
    int wheel_remainder_ = 0;
};

}  // namespace tessaloon::shell
