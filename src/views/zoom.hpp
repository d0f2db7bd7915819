#pragma once

#include <algorithm>

#include "views/view_geometry.hpp"

namespace tessaloon::views {

// How many screen pixels across and down one client pixel of the layout becomes: the whole
// client area, frames and views alike, is drawn magnified by this whole number. The renders
// stay 1:1; only the binding scales what it draws and maps pointer positions back.
struct ZoomFactor {
    int value = 1;
    friend constexpr bool operator==(ZoomFactor, ZoomFactor) = default;
};

inline constexpr ZoomFactor kActualSize{1};
inline constexpr ZoomFactor kLargestZoom{4};

// A stored factor outside 1..4 (a hand-edited settings file) becomes the nearest one allowed.
constexpr ZoomFactor clamped_zoom(int factor) {
    return ZoomFactor{std::clamp(factor, kActualSize.value, kLargestZoom.value)};
}
constexpr ZoomFactor zoomed_in(ZoomFactor zoom) { return clamped_zoom(zoom.value + 1); }
constexpr ZoomFactor zoomed_out(ZoomFactor zoom) { return clamped_zoom(zoom.value - 1); }

// A layout point or size as it lands on the magnified screen.
constexpr int zoomed(int length, ZoomFactor zoom) { return length * zoom.value; }
constexpr ClientPoint zoomed(ClientPoint point, ZoomFactor zoom) {
    return {zoomed(point.x, zoom), zoomed(point.y, zoom)};
}
constexpr ClientSize zoomed(ClientSize size, ZoomFactor zoom) {
    return {zoomed(size.width, zoom), zoomed(size.height, zoom)};
}
constexpr ClientRect zoomed(ClientRect rect, ZoomFactor zoom) {
    return {zoomed(rect.top_left, zoom), zoomed(rect.size, zoom)};
}

// The layout point under a magnified one: the whole k × k square of screen pixels maps to the
// one client pixel it shows. Division rounds towards minus infinity, so a point left of or
// above the view stays outside it instead of folding onto its first row or column.
constexpr int unzoomed(int length, ZoomFactor zoom) {
    const int quotient = length / zoom.value;
    return quotient * zoom.value > length ? quotient - 1 : quotient;
}
constexpr ClientPoint unzoomed(ClientPoint point, ZoomFactor zoom) {
    return {unzoomed(point.x, zoom), unzoomed(point.y, zoom)};
}

}  // namespace tessaloon::views
