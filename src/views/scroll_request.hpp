#pragma once

namespace tessaloon::views {

// Requests from a horizontal scroll bar or a slider, in the order of the classic scroll-bar
// request codes. Line and page steps both move by one; tracking the thumb sets its position;
// releasing the thumb and every other request leave the position as it is.
enum class ScrollRequest {
    line_left = 0,
    line_right = 1,
    page_left = 2,
    page_right = 3,
    thumb_position = 4,  // the thumb was released
    thumb_track = 5,     // the thumb is being dragged
    other = 6,           // to top, to bottom, end of scroll and anything else
};

// The position after one request on a scroll range 0..maximum. A thumb position (or a
// starting position) outside the range is clamped into it.
int scroll_step(int position, int maximum, ScrollRequest request, int thumb);

}  // namespace tessaloon::views
