/*
 * Passes left-button drags on in global coordinates, once a handler has been set.
 */
#include "shell/client_area.hpp"

#include <QMouseEvent>

namespace tessaloon::shell {

void ClientArea::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && left_drag_) {
        left_drag_(event->globalPosition());
    }
}

}  // namespace tessaloon::shell
