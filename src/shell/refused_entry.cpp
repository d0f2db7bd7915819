/*
 * Recolours a text box and sets its tool tip in one call, taking the normal colour from a default
 * palette, since the box's own may already be red.
 */
#include "shell/refused_entry.hpp"

#include <QPalette>

namespace tessaloon::shell {

namespace {

const QColor kRefusedBase{0xFF, 0xB0, 0xB0};

}  // namespace

void mark_refused_entry(QLineEdit& box, bool refused, const QString& tip) {
    QPalette colours = box.palette();
    colours.setColor(QPalette::Base, refused ? kRefusedBase : QPalette().color(QPalette::Base));
    box.setPalette(colours);
    box.setToolTip(refused ? tip : QString());
}

}  // namespace tessaloon::shell
