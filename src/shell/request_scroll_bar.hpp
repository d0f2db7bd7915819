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
    // A button went down on the bar, before any request it makes; the left button went up,
    // after the request that ends the scroll.
    void on_press(std::function<void()> pressed) { pressed_ = std::move(pressed); }
    void on_release(std::function<void()> released) { released_ = std::move(released); }
    // Moves the bar without reporting a request.
    void show_position(int position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void report(views::ScrollRequest request, int thumb);

    Handler handler_;
    std::function<void()> pressed_;
    std::function<void()> released_;
};

// Qt's slider actions as scroll requests: steps, pages and tracking, anything else is `other`.
views::ScrollRequest scroll_request_for(QAbstractSlider::SliderAction action);

}  // namespace tessaloon::shell
