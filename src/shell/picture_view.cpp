/*
 * Draws a pixel buffer it does not own as a magnified picture and passes pointer and key events to
 * callbacks. A paint calls the render, completes the buffer's top bytes, wraps it in a QImage and
 * scales the shown part onto the widget. Painting and pointer mapping read the same zoom, so a
 * reported point matches the square drawn there. The render must be set, as paints call it
 * unchecked; the other callbacks may be empty.
 */
#include "shell/picture_view.hpp"

#include <cmath>

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace tessaloon::shell {

namespace {

// The buffers hold 0x00RRGGBB; Qt's RGB32 wants 0xFF in the top byte.
constexpr std::uint32_t kOpaque = 0xFF000000;

void make_opaque(std::span<std::uint32_t> pixels) {
    for (std::uint32_t& pixel : pixels) {
        pixel |= kOpaque;
    }
}

}  // namespace

// Floors before the cast, which alone would round toward zero: 3.7 gives 3 and -0.5 gives -1, so a
// point just outside the left or top edge is not taken for pixel 0.
views::ClientPoint client_point(QPointF position) {
    return {static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y()))};
}

PictureView::PictureView(std::span<std::uint32_t> pixels, int buffer_width, views::ClientSize shown, Render render,
                         QWidget* parent)
    : QWidget(parent), pixels_(pixels), buffer_width_(buffer_width), shown_(shown), render_(std::move(render)) {
    setFixedSize(shown.width, shown.height);
    // Every paint covers the whole client area, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is held, and hover_ would hear nothing
    // of a pointer passing over.
    setMouseTracking(true);
}

void PictureView::set_zoom(views::ZoomFactor zoom) {
    zoom_ = zoom;
    const views::ClientSize size = views::zoomed(shown_, zoom);
    setFixedSize(size.width, size.height);
    update();
}

views::ClientPoint PictureView::picture_point(QPointF position) const {
    return views::unzoomed(client_point(position), zoom_);
}

void PictureView::paintEvent(QPaintEvent*) {
    render_();
    // Has to follow the render, which writes the pixels anew. The change is made in the shared
    // buffer itself: 0x00123456 stays there as 0xFF123456.
    make_opaque(pixels_);
    const int buffer_height = static_cast<int>(pixels_.size()) / buffer_width_;
    // The image borrows the buffer's memory rather than copying it, so the pixels must stay alive
    // until drawImage is done.
    const QImage picture(reinterpret_cast<const uchar*>(pixels_.data()), buffer_width_, buffer_height,
                         buffer_width_ * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_RGB32);
    QPainter painter(this);
    // Zoomed, and on a high-density screen, each buffer pixel becomes a square of device
    // pixels, unsmoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const views::ClientSize target = views::zoomed(shown_, zoom_);
    painter.drawImage(QRect(0, 0, target.width, target.height), picture, QRect(0, 0, shown_.width, shown_.height));
    if (overlay_) {
        overlay_(painter, zoom_);
    }
    if (shows_focus_ && hasFocus()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size;
        // unadjusted, they would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureView::on_key(Key key) {
    key_ = std::move(key);
    // A plain QWidget takes no focus from clicks, so a view without a key callback never gets keys
    // this way.
    setFocusPolicy(Qt::ClickFocus);
}

void PictureView::show_focus(bool show) {
    shows_focus_ = show;
    update();
}

void PictureView::keyPressEvent(QKeyEvent* event) {
    if (key_ && key_(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PictureView::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void PictureView::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    if (clicked_) {
        clicked_();
    }
    if (press_) {
        press_(event->button(), picture_point(event->position()), event->modifiers());
    }
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no single button, so the held set is tested. Qt keeps sending a stroke's
    // moves to the widget where it began, even outside it.
    if ((event->buttons() & Qt::LeftButton) && left_drag_) {
        left_drag_(event->globalPosition());
    }
    // After the drag, so that what the status shows includes the pixel just painted.
    if (hover_) {
        hover_(picture_point(event->position()));
    }
}

void PictureView::leaveEvent(QEvent*) {
    if (hover_) {
        hover_(std::nullopt);
    }
}

}  // namespace tessaloon::shell
