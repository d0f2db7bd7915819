#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include "views/view_geometry.hpp"
#include "views/zoom.hpp"

namespace tessaloon::shell {

// A view's window inside the main window: a border, a caption bar showing the title, and the
// client area holding the view. Dragging the caption moves the frame; nothing else moves it.
// A drag that starts anywhere else on the frame is the main window's, like one that starts on
// its background, so a stroke may begin on a border and paint once it reaches an editor.
class ViewFrame : public QWidget {
public:
    // class_name becomes the objectName, title the caption. The client's size fixes the frame's;
    // `home` is where the layout places the frame's outer top-left corner.
    ViewFrame(const QString& class_name, const QString& title, QWidget* client, views::ClientPoint home,
              QWidget* parent);

    QWidget* client() const { return client_; }
    // The client area in the frame's parent's coordinates.
    QRect client_geometry() const;

    // Magnifies the border and caption with the rest of the client area and moves the frame to
    // its place at the new factor; the client has already taken its magnified size.
    void set_zoom(views::ZoomFactor zoom);
    // Back where the layout places it, undoing any drag by the caption.
    void return_home();
    // A control at the right end of the caption bar, `width` layout pixels wide; it grows with
    // the zoom like the rest of the frame.
    void set_caption_widget(QWidget* widget, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect caption_rect() const;
    void place();

    QWidget* client_;
    QWidget* caption_widget_ = nullptr;
    int caption_widget_width_ = 0;
    views::ClientPoint home_;
    // Where the frame stands, in layout pixels: a drag at one factor keeps its place at another.
    views::ClientPoint position_;
    views::ZoomFactor zoom_ = views::kActualSize;
    bool dragging_ = false;
    QPoint grab_offset_;
};

}  // namespace tessaloon::shell
