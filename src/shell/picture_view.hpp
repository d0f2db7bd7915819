#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include <QPointF>
#include <QWidget>

#include "views/view_geometry.hpp"

namespace tessaloon::shell {

// One picture view's client area. Each paint runs the view's render into its pixel buffer and
// draws the buffer 1:1 at the origin; presses and left-button drags go to the callbacks.
class PictureView : public QWidget {
public:
    using Render = std::function<void()>;
    using Press = std::function<void(Qt::MouseButton, views::ClientPoint, Qt::KeyboardModifiers)>;
    // A move with the left button held, wherever the stroke began: the global position, for
    // the main window to hand to the view under the pointer.
    using LeftDrag = std::function<void(QPointF)>;

    // `pixels` is the view's buffer, `buffer_width` pixels to a row; the client area shows
    // its top-left `shown` part.
    PictureView(std::span<std::uint32_t> pixels, int buffer_width, views::ClientSize shown, Render render,
                QWidget* parent = nullptr);

    void on_press(Press press) { press_ = std::move(press); }
    // Any button pressed on the view, before the press itself is handled.
    void on_click(std::function<void()> clicked) { clicked_ = std::move(clicked); }
    void on_left_drag(LeftDrag drag) { left_drag_ = std::move(drag); }

    views::ClientSize shown_size() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::span<std::uint32_t> pixels_;
    int buffer_width_;
    views::ClientSize shown_;
    Render render_;
    Press press_;
    std::function<void()> clicked_;
    LeftDrag left_drag_;
};

// A point of a mouse event in client pixels. Positions are whole pixels; a fractional part
// from a scaled screen is dropped, as integer division would.
views::ClientPoint client_point(QPointF position);

}  // namespace tessaloon::shell
