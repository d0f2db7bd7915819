/*
 * Scales a font in the unit it was set in, since pixelSize() is -1 for a font sized in points.
 */
#include "shell/zoomed_font.hpp"

namespace tessaloon::shell {

QFont zoomed_font(QFont actual_size, views::ZoomFactor zoom) {
    if (actual_size.pixelSize() > 0) {
        actual_size.setPixelSize(views::zoomed(actual_size.pixelSize(), zoom));
    } else {
        actual_size.setPointSizeF(actual_size.pointSizeF() * zoom.value);
    }
    return actual_size;
}

}  // namespace tessaloon::shell
