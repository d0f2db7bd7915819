/*
 * Paints the selection rings, the hatching and the grid onto a painter whose picture is already
 * magnified. Callers pass client pixels and views::zoomed converts them, so rings and stripes
 * thicken with the zoom while grid lines stay one screen pixel thick. No state is kept between
 * calls.
 */
#include "shell/view_overlays.hpp"

#include <QImage>
#include <QRect>

namespace tessaloon::shell {

namespace {

void draw_ring(QPainter& painter, const QRect& outer, int thickness, const QColor& colour) {
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), thickness), colour);
    // QRect::bottom() and right() name the last pixel inside, so the far bars start at that edge
    // minus the thickness plus one.
    painter.fillRect(QRect(outer.left(), outer.bottom() - thickness + 1, outer.width(), thickness), colour);
    painter.fillRect(QRect(outer.left(), outer.top(), thickness, outer.height()), colour);
    painter.fillRect(QRect(outer.right() - thickness + 1, outer.top(), thickness, outer.height()), colour);
}

// A line of `length` pixels along x (or, transposed, along y), black and white by turns.
QImage dashes(int length, bool across) {
    QImage line(across ? length : 1, across ? 1 : length, QImage::Format_RGB32);
    for (int i = 0; i < length; ++i) {
        line.setPixel(across ? i : 0, across ? 0 : i, i % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu);
    }
    return line;
}

}  // namespace

void draw_selection_mark(QPainter& painter, views::ClientRect cell, views::ZoomFactor zoom) {
    const views::ClientRect shown = views::zoomed(cell, zoom);
    const QRect outer(shown.top_left.x, shown.top_left.y, shown.size.width, shown.size.height);
    const int thickness = zoom.value;
    draw_ring(painter, outer, thickness, Qt::white);
    // The inset of one thickness per side puts this ring directly against the white one: at zoom 3
    // it fills pixels 3 to 5 from the edge.
    draw_ring(painter, outer.adjusted(thickness, thickness, -thickness, -thickness), thickness, Qt::black);
}

void draw_hatching(QPainter& painter, views::ClientRect cell, views::ZoomFactor zoom) {
    constexpr int kStripeSpacing = 4;
    const views::ClientRect shown = views::zoomed(cell, zoom);
    QImage stripes(shown.size.width, shown.size.height, QImage::Format_ARGB32);
    stripes.fill(Qt::transparent);
    for (int y = 0; y < shown.size.height; ++y) {
        for (int x = 0; x < shown.size.width; ++x) {
            // Dividing by the zoom first gives client pixels: at zoom 2 the top row has 0 and 1
            // black, 2 and 3 white, 4 to 7 transparent.
            const int stripe = (x / zoom.value + y / zoom.value) % kStripeSpacing;
            if (stripe <= 1) stripes.setPixel(x, y, stripe == 0 ? 0xFF000000u : 0xFFFFFFFFu);
        }
    }
    painter.drawImage(QPoint(shown.top_left.x, shown.top_left.y), stripes);
}

void draw_grid(QPainter& painter, views::GridSpacing across, views::GridSpacing down, views::ClientSize shown,
               views::ZoomFactor zoom) {
    const views::ClientSize extent = views::zoomed(shown, zoom);
    const QImage vertical = dashes(extent.height, false);
    const QImage horizontal = dashes(extent.width, true);
    // The dash images are built once and reused. Lines are spaced in client pixels, and a position
    // is scaled only when it is drawn.
    views::for_each_grid_line(across, shown.width,
                              [&](int x) { painter.drawImage(QPoint(views::zoomed(x, zoom), 0), vertical); });
    views::for_each_grid_line(down, shown.height,
                              [&](int y) { painter.drawImage(QPoint(0, views::zoomed(y, zoom)), horizontal); });
}

}  // namespace tessaloon::shell
