#pragma once

namespace tessaloon::views {

// What the shell must do after an input mapping has run. The mappings have already changed
// the selection, the workspace and the working palette; the shell only repaints.
enum class ViewUpdate {
    nothing,
    // Repaint the six picture views and rewrite the 16 property boxes.
    refresh_views,
    // Set the three sliders from slider_positions(), then refresh views.
    sync_sliders_and_refresh_views,
    // Set the strip's scroll bar to the arrangement scroll position and repaint the strip alone.
    repaint_strip,
};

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

// The position after one request on a scroll range 0..maximum. A thumb position outside the
// range is clamped into it.
int scroll_step(int position, int maximum, ScrollRequest request, int thumb);

}  // namespace tessaloon::views
