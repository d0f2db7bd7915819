#include "shell/status_line.hpp"

namespace tessaloon::shell {

namespace {

constexpr int kReportMilliseconds = 10'000;

QString text_of(const views::StatusText& text) {
    return QString::fromLatin1(text.view().data(), static_cast<qsizetype>(text.view().size()));
}

}  // namespace

StatusLine::StatusLine(QStatusBar& bar) : bar_(bar), pointer_(new QLabel(&bar)), selection_(new QLabel(&bar)) {
    pointer_->setObjectName("pointerStatus");
    selection_->setObjectName("selectionStatus");
    bar.addWidget(pointer_, 1);
    bar.addPermanentWidget(selection_);
    bar.setSizeGripEnabled(false);
}

void StatusLine::show_pointer(const views::StatusText& text) { pointer_->setText(text_of(text)); }

void StatusLine::show_selection(const views::StatusText& text) { selection_->setText(text_of(text)); }

void StatusLine::show_report(const QString& text) { bar_.showMessage(text, kReportMilliseconds); }

}  // namespace tessaloon::shell
