#pragma once

#include "views/view_geometry.hpp"

namespace tessaloon::shell {

// What a view's frame adds around its client area. The editor draws its own frames, so these
// are fixed here rather than read from the desktop; every position in the main window is a
// formula in them, which keeps each client area at its exact size.
inline constexpr int kFrameBorder = 3;
inline constexpr int kCaptionHeight = 18;
// W and H: a frame's extra width and height over its client area.
inline constexpr int kFrameExtraWidth = 2 * kFrameBorder;
inline constexpr int kFrameExtraHeight = 2 * kFrameBorder + kCaptionHeight;
// S: the height of the Arrangements strip's own scroll bar, and the sliders' thickness.
inline constexpr int kScrollBarHeight = 16;

// The main window's client area at zoom 1 when the window is not maximised: across, the frames
// around Tiles, Layer 1 and Layer 2; down, those around Tiles and Arrangements with its scroll
// bar. It ends at the right edge of Layer 2 and at the bottom edge of Arrangements.
inline constexpr views::ClientSize kNormalClientSize{3 * kFrameExtraWidth + 640,
                                                     2 * kFrameExtraHeight + kScrollBarHeight + 387};

}  // namespace tessaloon::shell
