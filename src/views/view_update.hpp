#pragma once

#include "views/scroll_request.hpp"

namespace tessaloon::views {

// What the shell must do after an input mapping has run. The mappings have already changed
// the selection, the workspace and the working palette; the shell only repaints.
enum class ViewUpdate {
    nothing,
    // Repaint the six picture views and rewrite the 16 property boxes.
    refresh_views,
    // Set the three sliders from slider_positions(), then refresh views.
    sync_sliders_and_refresh_views,
    // Show the current subpalette in its list, then sync sliders and refresh views.
    show_subpalette_and_sync_sliders,
    // Set the strip's scroll bar to the arrangement scroll position and repaint the strip alone.
    repaint_strip,
};

}  // namespace tessaloon::views
