#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include <QPointF>
#include <QWidget>

class QKeyEvent;
class QPainter;

#include "views/view_geometry.hpp"
#include "views/zoom.hpp"

namespace tessaloon::shell {

// One picture view's client area. Each paint runs the view's render into its pixel buffer and
// draws the buffer at the origin, each pixel a zoom × zoom square, then the overlay over it.
// Presses, left-button drags and the pointer's whereabouts go to the callbacks, with positions
// mapped back to the buffer's own pixels.
class PictureView : public QWidget {
public:
    using Render = std::function<void()>;
    using Press = std::function<void(Qt::MouseButton, views::ClientPoint, Qt::KeyboardModifiers)>;
    // A move with the left button held, wherever the stroke began: the global position, for
    // the main window to hand to the view under the pointer.
    using LeftDrag = std::function<void(QPointF)>;
    // Marks and lines drawn over the magnified picture.
    using Overlay = std::function<void(QPainter&, views::ZoomFactor)>;
    // The point under the pointer, or none once it has left the view.
    using Hover = std::function<void(std::optional<views::ClientPoint>)>;

    // `pixels` is the view's buffer, `buffer_width` pixels to a row; the client area shows
    // its top-left `shown` part.
    PictureView(std::span<std::uint32_t> pixels, int buffer_width, views::ClientSize shown, Render render,
                QWidget* parent = nullptr);

    void on_press(Press press) { press_ = std::move(press); }
    // Any button pressed on the view, before the press itself is handled.
    void on_click(std::function<void()> clicked) { clicked_ = std::move(clicked); }
    void on_left_drag(LeftDrag drag) { left_drag_ = std::move(drag); }
    void on_hover(Hover hover) { hover_ = std::move(hover); }
    void set_overlay(Overlay overlay) { overlay_ = std::move(overlay); }
    // Key presses while the view has the key focus, which a click gives it; a key the
    // callback does not take goes on as usual.
    using Key = std::function<bool(const QKeyEvent&)>;
    void on_key(Key key);
    // Whether a dotted frame shows that the view has the key focus.
    void show_focus(bool show);

    views::ClientSize shown_size() const { return shown_; }

    // Magnifies the picture; the widget's size follows.
    void set_zoom(views::ZoomFactor zoom);
    // The buffer pixel under a position in the widget.
    views::ClientPoint picture_point(QPointF position) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::span<std::uint32_t> pixels_;
    int buffer_width_;
    views::ClientSize shown_;
    views::ZoomFactor zoom_ = views::kActualSize;
    Render render_;
    Press press_;
    std::function<void()> clicked_;
    LeftDrag left_drag_;
    Hover hover_;
    Overlay overlay_;
    Key key_;
    bool shows_focus_ = false;
};

// A point of a mouse event in client pixels. Positions are whole pixels; a fractional part
// from a scaled screen is dropped, as integer division would.
views::ClientPoint client_point(QPointF position);

}  // namespace tessaloon::shell
