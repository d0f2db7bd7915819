#pragma once

namespace tessaloon::shell {

inline constexpr const char* kMainWindowClass = "main";
inline constexpr const char* kMainWindowTitle = "Tessaloon Tile Editor";

// Each view's window: its class name (the widget's objectName) and the title in its caption.
struct ViewName {
    const char* class_name;
    const char* title;
};

inline constexpr ViewName kTileSheetName{"tiles", "Tiles"};
inline constexpr ViewName kLayerOneName{"edit1", "Layer 1"};
inline constexpr ViewName kLayerTwoName{"edit2", "Layer 2"};
inline constexpr ViewName kPaletteStripName{"pal", "Palette"};
inline constexpr ViewName kColourEditorName{"pedit", "Palette Edit"};
inline constexpr ViewName kArrangementsStripName{"arrange", "Arrangements"};
inline constexpr ViewName kArrangeEditorName{"aedit", "Arrange"};
inline constexpr ViewName kPropertyGridName{"cedit", "Properties"};

}  // namespace tessaloon::shell
