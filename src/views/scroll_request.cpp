/*
 * Turns a scroll request into a new position, by a step of one or a jump to the thumb, and cuts it
 * to the range.
 */
#include "views/scroll_request.hpp"

#include <algorithm>

namespace tessaloon::views {

int scroll_step(int position, int maximum, ScrollRequest request, int thumb) {
    int next = position;
    switch (request) {
    case ScrollRequest::line_left:
    case ScrollRequest::page_left: next = position - 1; break;
    case ScrollRequest::line_right:
    case ScrollRequest::page_right: next = position + 1; break;
    case ScrollRequest::thumb_track: next = thumb; break;
    case ScrollRequest::thumb_position:
    case ScrollRequest::other: break;
    }
    // A step left from 0 gives -1 and comes back as 0. The maximum must not be negative, since
    // std::clamp needs ordered bounds.
    return std::clamp(next, 0, maximum);
}

}  // namespace tessaloon::views
