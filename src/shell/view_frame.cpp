/*
 * Frames a client widget with a border and caption, and lets the caption drag it. The frame's
 * place is kept in layout pixels, and place() turns it into widget geometry whenever the zoom, the
 * home position or the caption's control changes. It takes the client's size as it finds it, so
 * the client must be resized before the frame is zoomed. A drag goes the other way: the press
 * notes where the caption was grabbed, and each move shifts the widget and converts its new
 * position back to layout pixels.
 */
#include "shell/view_frame.hpp"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "shell/frame_metrics.hpp"

namespace tessaloon::shell {

namespace {

constexpr int kCaptionTextIndent = 4;

}  // namespace

ViewFrame::ViewFrame(const QString& class_name, const QString& title, QWidget* client, views::ClientPoint home,
                     QWidget* parent)
    : QWidget(parent), client_(client), home_(home), position_(home) {
    setObjectName(class_name);
    setWindowTitle(title);
    // As the client's Qt parent the frame also deletes it, and the move in place() counts from the
    // frame's corner.
    client_->setParent(this);
    place();
}

QRect ViewFrame::client_geometry() const { return client_->geometry().translated(pos()); }

void ViewFrame::set_zoom(views::ZoomFactor zoom) {
    zoom_ = zoom;
    // The parent's font is the base because the frame's own already carries the last factor, and
    // repeated zooms would multiply up.
    QFont caption_font = parentWidget() != nullptr ? parentWidget()->font() : font();
    // A font sized in pixels reports a point size of -1, so its pixel size is scaled instead.
    if (caption_font.pointSizeF() > 0) {
        caption_font.setPointSizeF(caption_font.pointSizeF() * zoom.value);
    } else {
        caption_font.setPixelSize(caption_font.pixelSize() * zoom.value);
    }
    setFont(caption_font);
    place();
    update();
}

void ViewFrame::return_home() {
    position_ = home_;
    place();
}

void ViewFrame::place() {
    const int border = views::zoomed(kFrameBorder, zoom_);
    client_->move(border, border + views::zoomed(kCaptionHeight, zoom_));
    setFixedSize(client_->width() + views::zoomed(kFrameExtraWidth, zoom_),
                 client_->height() + views::zoomed(kFrameExtraHeight, zoom_));
    const views::ClientPoint at = views::zoomed(position_, zoom_);
    move(at.x, at.y);
    if (caption_widget_ != nullptr) {
        // caption_rect() reads the frame's width, so this has to follow setFixedSize.
        const QRect caption = caption_rect();
        const int width = views::zoomed(caption_widget_width_, zoom_);
        caption_widget_->setFont(font());
        // QRect::right() is left + width - 1, hence the + 1. With right() at 202 and a control 50
        // wide, the control starts at 153 and ends at 202, flush with the caption.
        caption_widget_->setGeometry(caption.right() + 1 - width, caption.top(), width, caption.height());
    }
}

void ViewFrame::set_caption_widget(QWidget* widget, int width) {
    caption_widget_ = widget;
    caption_widget_width_ = width;
    widget->setParent(this);
    place();
}

QRect ViewFrame::caption_rect() const {
    const int border = views::zoomed(kFrameBorder, zoom_);
    // Taking off the extra width that place() added leaves the client's width.
    return {border, border, width() - views::zoomed(kFrameExtraWidth, zoom_), views::zoomed(kCaptionHeight, zoom_)};
}

void ViewFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.window());
    painter.setPen(colours.color(QPalette::Dark));
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // hence the -1. The light outline then lies just inside the dark one.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(colours.color(QPalette::Light));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));

    const QRect caption = caption_rect();
    painter.fillRect(caption, colours.highlight());
    painter.setPen(colours.color(QPalette::HighlightedText));
    painter.drawText(caption.adjusted(kCaptionTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
}

void ViewFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !caption_rect().contains(event->position().toPoint())) {
        return;
    }
    raise();
    dragging_ = true;
    grab_offset_ = event->position().toPoint();
}

void ViewFrame::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || parentWidget() == nullptr) {
        event->ignore();  // on to the main window, which hands left drags to the editors
        return;
    }
    // The pointer stays inside the main window, so the caption can always be grabbed again.
    const QRect area = parentWidget()->rect();
    // Taken from the global position, since the frame itself moves under the pointer during the
    // drag.
    QPoint pointer = parentWidget()->mapFromGlobal(event->globalPosition().toPoint());
    pointer.setX(std::clamp(pointer.x(), area.left(), area.right()));
    pointer.setY(std::clamp(pointer.y(), area.top(), area.bottom()));
    // A pointer at 100, 80 that grabbed the frame at 10, 5 puts its corner at 90, 75.
    move(pointer - grab_offset_);
    // Without this the next place() would put the frame back where it stood before the drag.
    position_ = views::unzoomed(views::ClientPoint{x(), y()}, zoom_);
}

void ViewFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
    }
}

}  // namespace tessaloon::shell
