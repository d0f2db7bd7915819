#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

namespace tessaloon::shell {

// A view's window inside the main window: a border, a caption bar showing the title, and the
// client area holding the view. Dragging the caption moves the frame; nothing else moves it.
class ViewFrame : public QWidget {
public:
    // class_name becomes the objectName, title the caption. The client's size fixes the frame's.
    ViewFrame(const QString& class_name, const QString& title, QWidget* client, QWidget* parent);

    QWidget* client() const { return client_; }
    // The client area in the frame's parent's coordinates.
    QRect client_geometry() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect caption_rect() const;

    QWidget* client_;
    bool dragging_ = false;
    QPoint grab_offset_;
};

}  // namespace tessaloon::shell
