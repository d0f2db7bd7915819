/*
 * Turns Qt's slider signals into scroll requests while the bar's value stays where it was.
 * actionTriggered and sliderReleased lead to report, which puts the thumb back and passes the
 * request to the handler, and the bar then moves only through show_position. The mouse overrides
 * call the press callback before Qt's own handling and, once Qt has handled a left release, send a
 * closing `other` request followed by the release callback.
 */
#include "shell/request_scroll_bar.hpp"

#include <QMouseEvent>

namespace tessaloon::shell {

views::ScrollRequest scroll_request_for(QAbstractSlider::SliderAction action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return views::ScrollRequest::line_left;
    case QAbstractSlider::SliderSingleStepAdd: return views::ScrollRequest::line_right;
    case QAbstractSlider::SliderPageStepSub: return views::ScrollRequest::page_left;
    case QAbstractSlider::SliderPageStepAdd: return views::ScrollRequest::page_right;
    case QAbstractSlider::SliderMove: return views::ScrollRequest::thumb_track;
    default: return views::ScrollRequest::other;
    }
}

RequestScrollBar::RequestScrollBar(int maximum, QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    setRange(0, maximum);
    setSingleStep(1);
    setPageStep(1);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // The thumb's position is read here, before report puts it back: a step from 3 to 4 passes
        // 4 to the handler while the bar returns to 3.
        report(scroll_request_for(static_cast<QAbstractSlider::SliderAction>(action)), sliderPosition());
    });
    connect(this, &QAbstractSlider::sliderReleased, this,
            [this] { report(views::ScrollRequest::thumb_position, sliderPosition()); });
}

void RequestScrollBar::show_position(int position) { setValue(position); }

void RequestScrollBar::report(views::ScrollRequest request, int thumb) {
    // Qt has already moved the thumb for a step; put it back, so that only the handler's
    // show_position decides where the bar stands.
    setSliderPosition(value());
    if (handler_) {
        handler_(request, thumb);
    }
}

void RequestScrollBar::mousePressEvent(QMouseEvent* event) {
    if (pressed_) {
        pressed_();
    }
    QScrollBar::mousePressEvent(event);
}

void RequestScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    QScrollBar::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        report(views::ScrollRequest::other, sliderPosition());  // the end of the scroll
        if (released_) {
            released_();
        }
    }
}

}  // namespace tessaloon::shell
