#pragma once

#include <array>

namespace tessaloon::views {

// A point in a view's client area, in pixels from its top-left corner. The binding passes
// whatever the toolkit reports; the mappings drop points outside the view.
struct ClientPoint {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(ClientPoint, ClientPoint) = default;
};

struct ClientSize {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(ClientSize, ClientSize) = default;

    constexpr bool contains(ClientPoint p) const { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }
};

struct ClientRect {
    ClientPoint top_left;
    ClientSize size;
};

// Client areas of the eight views, exactly as the main window lays them out.
inline constexpr ClientSize kTileSheetSize{512, 256};
inline constexpr ClientSize kTileEditorSize{64, 64};
inline constexpr ClientSize kPaletteStripSize{128, 32};
inline constexpr ClientSize kColourEditorSize{129, 48};
// The strip's buffer has room for a sixteenth column that the window never shows.
inline constexpr ClientSize kArrangementsStripBufferSize{527, 131};
inline constexpr ClientSize kArrangementsStripSize{494, 131};
inline constexpr ClientSize kArrangeEditorSize{67, 67};
inline constexpr ClientSize kPropertyGridSize{80, 80};

// Cell pitches: a point belongs to cell (x / pitch, y / pitch), so a one-pixel gap line
// belongs to the cell left of or above it.
inline constexpr int kTileSheetPitch = 16;          // one tile at scale 2
inline constexpr int kTileEditorPitch = 8;          // one pixel at scale 8
inline constexpr int kPaletteStripPitch = 16;       // one swatch
inline constexpr int kArrangementsStripPitch = 33;  // a 32-pixel arrangement and a gap line
inline constexpr int kArrangeEditorPitch = 17;      // a 16-pixel entry and a gap line
inline constexpr int kPropertyBoxPitch = 20;        // one property box

inline constexpr int kTileSheetScale = 2;
inline constexpr int kTileEditorScale = 8;
inline constexpr int kArrangementsStripScale = 1;
inline constexpr int kArrangeEditorScale = 2;

inline constexpr int kTileSheetColumns = 32;
inline constexpr int kTileSheetRows = 16;
inline constexpr int kPaletteStripColumns = 8;
inline constexpr int kPaletteStripRows = 2;
inline constexpr int kArrangementsStripColumns = 15;
inline constexpr int kArrangementsStripRows = 4;

// The colour editor: three sliders stacked from the top, each with its label to the right.
inline constexpr ClientSize kSliderSize{100, 16};
inline constexpr ClientPoint kRedSliderPosition{0, 0};
inline constexpr ClientPoint kGreenSliderPosition{0, 16};
inline constexpr ClientPoint kBlueSliderPosition{0, 32};
inline constexpr int kSliderLabelX = 100;
inline constexpr int kSliderMaximum = 31;

// The property grid: 16 boxes laid out like the arrangement's 4 × 4 cells, box i showing
// the byte of cell (i / 4, i % 4). Box i has control id kFirstPropertyBoxId + i.
inline constexpr int kPropertyBoxCount = 16;
inline constexpr int kPropertyGridColumns = 4;
inline constexpr int kFirstPropertyBoxId = 8;
inline constexpr ClientSize kPropertyBoxSize{20, 20};

constexpr ClientRect property_box_rect(int box) {
    return {{kPropertyBoxPitch * (box % kPropertyGridColumns), kPropertyBoxPitch * (box / kPropertyGridColumns)},
            kPropertyBoxSize};
}

}  // namespace tessaloon::views
