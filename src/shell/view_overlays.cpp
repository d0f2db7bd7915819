#include "shell/view_overlays.hpp"

#include <QBrush>
#include <QRect>

namespace tessaloon::shell {

namespace {

void draw_ring(QPainter& painter, const QRect& outer, int thickness, const QColor& colour) {
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), thickness), colour);
    painter.fillRect(QRect(outer.left(), outer.bottom() - thickness + 1, outer.width(), thickness), colour);
    painter.fillRect(QRect(outer.left(), outer.top(), thickness, outer.height()), colour);
    painter.fillRect(QRect(outer.right() - thickness + 1, outer.top(), thickness, outer.height()), colour);
}

// Black first, then white on every other pixel.
void draw_line(QPainter& painter, const QRect& line) {
    painter.fillRect(line, Qt::black);
    painter.fillRect(line, QBrush(Qt::white, Qt::Dense4Pattern));
}

}  // namespace

void draw_selection_mark(QPainter& painter, views::ClientRect cell, views::ZoomFactor zoom) {
    const views::ClientRect shown = views::zoomed(cell, zoom);
    const QRect outer(shown.top_left.x, shown.top_left.y, shown.size.width, shown.size.height);
    const int thickness = zoom.value;
    draw_ring(painter, outer, thickness, Qt::white);
    draw_ring(painter, outer.adjusted(thickness, thickness, -thickness, -thickness), thickness, Qt::black);
}

void draw_grid(QPainter& painter, views::GridSpacing across, views::GridSpacing down, views::ClientSize shown,
               views::ZoomFactor zoom) {
    const views::ClientSize extent = views::zoomed(shown, zoom);
    views::for_each_grid_line(across, shown.width,
                              [&](int x) { draw_line(painter, QRect(views::zoomed(x, zoom), 0, 1, extent.height)); });
    views::for_each_grid_line(down, shown.height,
                              [&](int y) { draw_line(painter, QRect(0, views::zoomed(y, zoom), extent.width, 1)); });
}

}  // namespace tessaloon::shell
