#pragma once

#include <QFont>

#include "views/zoom.hpp"

namespace tessaloon::shell {

// The font of a control at the zoom: the factor times its size at actual size, as every
// picture is magnified.
QFont zoomed_font(QFont actual_size, views::ZoomFactor zoom);

}  // namespace tessaloon::shell
