#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "views/view_geometry.hpp"
#include "workspace/colour.hpp"

namespace tessaloon::views {

// A writable window onto a pixel buffer, so one drawing routine serves buffers of every size.
// Blocks are clipped to the surface: nothing is ever written outside it.
class PixelSurface {
public:
    PixelSurface(std::span<std::uint32_t> pixels, ClientSize size) : pixels_(pixels), size_(size) {}

    ClientSize size() const { return size_; }
    void fill(workspace::DisplayColour colour);
    // The side × side square whose top-left corner is `top_left`.
    void fill_block(ClientPoint top_left, int side, workspace::DisplayColour colour);

    // True when the rectangle of `extent` from `top_left` lies wholly inside the surface.
    bool holds(ClientPoint top_left, ClientSize extent) const;
    // The pixels of one line from `start` to the line's end; `start` must lie inside.
    std::span<std::uint32_t> line_from(ClientPoint start) {
        return pixels_.subspan(std::size_t(start.y) * std::size_t(size_.width) + std::size_t(start.x),
                               std::size_t(size_.width - start.x));
    }

private:
    std::span<std::uint32_t> pixels_;
    ClientSize size_;
};

// A view's picture: Width × Height display colours (0x00RRGGBB), row-major from the top row
// down, laid out as a 32-bit top-down bitmap with no padding between rows. The shell keeps one
// of each kind for the whole run; every render fills the whole buffer.
template <int Width, int Height>
struct PixelBuffer {
    static constexpr int kWidth = Width;
    static constexpr int kHeight = Height;
    static constexpr ClientSize kSize{Width, Height};

    std::array<std::uint32_t, std::size_t{Width} * Height> pixels{};

    std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * Width + std::size_t(x)]; }
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * Width + std::size_t(x)]; }

    PixelSurface surface() { return PixelSurface(pixels, kSize); }
};

using TileSheetBuffer = PixelBuffer<kTileSheetSize.width, kTileSheetSize.height>;
using TileEditorBuffer = PixelBuffer<kTileEditorSize.width, kTileEditorSize.height>;
using PaletteStripBuffer = PixelBuffer<kPaletteStripSize.width, kPaletteStripSize.height>;
using ArrangementsStripBuffer = PixelBuffer<kArrangementsStripBufferSize.width, kArrangementsStripBufferSize.height>;
using ArrangeEditorBuffer = PixelBuffer<kArrangeEditorSize.width, kArrangeEditorSize.height>;

}  // namespace tessaloon::views
