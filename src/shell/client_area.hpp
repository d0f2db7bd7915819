#pragma once

#include <QWidget>

#include "shell/picture_view.hpp"

namespace tessaloon::shell {

// The main window's client area. The views and controls sit at fixed positions in it, which
// resizing leaves alone; a left-button drag that starts on its background still paints when
// it reaches a tile editor.
class ClientArea : public QWidget {
public:
    explicit ClientArea(QWidget* parent = nullptr) : QWidget(parent) {}

    void on_left_drag(PictureView::LeftDrag drag) { left_drag_ = std::move(drag); }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    PictureView::LeftDrag left_drag_;
};

}  // namespace tessaloon::shell
