#include "shell/view_frame.hpp"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "shell/frame_metrics.hpp"

namespace tessaloon::shell {

namespace {

constexpr int kCaptionTextIndent = 4;

}  // namespace

ViewFrame::ViewFrame(const QString& class_name, const QString& title, QWidget* client, QWidget* parent)
    : QWidget(parent), client_(client) {
    setObjectName(class_name);
    setWindowTitle(title);
    client_->setParent(this);
    client_->move(kFrameBorder, kFrameBorder + kCaptionHeight);
    setFixedSize(client_->width() + kFrameExtraWidth, client_->height() + kFrameExtraHeight);
}

QRect ViewFrame::client_geometry() const { return client_->geometry().translated(pos()); }

QRect ViewFrame::caption_rect() const {
    return {kFrameBorder, kFrameBorder, width() - kFrameExtraWidth, kCaptionHeight};
}

void ViewFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.window());
    painter.setPen(colours.color(QPalette::Dark));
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
        return;
    }
    // The pointer stays inside the main window, so the caption can always be grabbed again.
    const QRect area = parentWidget()->rect();
    QPoint pointer = parentWidget()->mapFromGlobal(event->globalPosition().toPoint());
    pointer.setX(std::clamp(pointer.x(), area.left(), area.right()));
    pointer.setY(std::clamp(pointer.y(), area.top(), area.bottom()));
    move(pointer - grab_offset_);
}

void ViewFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
    }
}

}  // namespace tessaloon::shell
