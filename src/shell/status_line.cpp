#include "shell/status_line.hpp"

#include <QCoreApplication>
#include <QEvent>

#include "shell/zoomed_font.hpp"

namespace tessaloon::shell {

namespace {

constexpr int kReportMilliseconds = 10'000;

QString text_of(const views::StatusText& text) {
    return QString::fromUtf8(text.view().data(), static_cast<qsizetype>(text.view().size()));
}

}  // namespace

StatusLine::StatusLine(QStatusBar& bar)
    : bar_(bar),
      actual_size_font_(bar.font()),
      pointer_(new QLabel(&bar)),
      selection_(new QLabel(&bar)),
      tile_usage_(new QLabel(&bar)) {
    pointer_->setObjectName("pointerStatus");
    selection_->setObjectName("selectionStatus");
    tile_usage_->setObjectName("tileUsageStatus");
    bar.addWidget(pointer_, 1);
    bar.addPermanentWidget(selection_);
    bar.addPermanentWidget(tile_usage_);
    bar.setSizeGripEnabled(false);
}

void StatusLine::show_pointer(const views::StatusText& text) { pointer_->setText(text_of(text)); }

void StatusLine::show_selection(const views::StatusText& text) { selection_->setText(text_of(text)); }

void StatusLine::show_tile_usage(const QString& text) { tile_usage_->setText(text); }

void StatusLine::show_report(const QString& text) { bar_.showMessage(text, kReportMilliseconds); }

// The bar works out its height again only when asked to lay out, which would otherwise wait
// for the event loop: the window's size at the new zoom needs it now.
void StatusLine::set_zoom(views::ZoomFactor zoom) {
    bar_.setFont(zoomed_font(actual_size_font_, zoom));
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(&bar_, &relayout);
}

}  // namespace tessaloon::shell
