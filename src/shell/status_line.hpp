#pragma once

#include <QLabel>
#include <QStatusBar>

#include "views/pointer_status.hpp"
#include "views/zoom.hpp"

namespace tessaloon::shell {

// The main window's status bar: on the left what lies under the pointer, on the right what is
// current. Menu hints may cover the left part for a while, never the right.
class StatusLine {
public:
    explicit StatusLine(QStatusBar& bar);

    void show_pointer(const views::StatusText& text);
    void show_selection(const views::StatusText& text);
    // What uses the current tile, beside what is current.
    void show_tile_usage(const QString& text);
    // A report that needs no answer, such as a save's, over the pointer's part for a while.
    void show_report(const QString& text);
    // The bar's text grows with the zoom like the views.
    void set_zoom(views::ZoomFactor zoom);

    QString report_text() const { return bar_.currentMessage(); }

    QString pointer_text() const { return pointer_->text(); }
    QString selection_text() const { return selection_->text(); }
    QString tile_usage_text() const { return tile_usage_->text(); }

private:
    QStatusBar& bar_;
    QFont actual_size_font_;
    QLabel* pointer_;
    QLabel* selection_;
    QLabel* tile_usage_;
};

}  // namespace tessaloon::shell
