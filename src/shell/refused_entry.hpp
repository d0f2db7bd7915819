#pragma once

#include <QLineEdit>
#include <QString>

namespace tessaloon::shell {

// A text box whose text is not what it takes turns red and shows `tip`; back to normal when
// `refused` is false.
void mark_refused_entry(QLineEdit& box, bool refused, const QString& tip);

}  // namespace tessaloon::shell
