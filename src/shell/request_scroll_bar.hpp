#pragma once

#include <functional>

#include <QScrollBar>

#include "views/scroll_request.hpp"

namespace tessaloon::shell {

// A horizontal scroll bar that reports what the user asked for instead of moving itself: the
// handler runs the logic, which decides the new position and sets it with show_position.
class RequestScrollBar : public QScrollBar {
public:
    using Handler = std::function<void(views::ScrollRequest, int thumb)>;

    RequestScrollBar(int maximum, QWidget* parent = nullptr);

    void on_request(Handler handler) { handler_ = std::move(handler); }
    // Moves the bar without reporting a request.
    void show_position(int position);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void report(views::ScrollRequest request, int thumb);

    Handler handler_;
};

// Qt's slider actions as scroll requests: steps, pages and tracking, anything else is `other`.
views::ScrollRequest scroll_request_for(QAbstractSlider::SliderAction action);

}  // namespace tessaloon::shell
