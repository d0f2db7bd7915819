#pragma once

#include <compare>
#include <cstdint>

namespace tessaloon::workspace {

// A palette colour as the game stores it: red in bits 0..4, green 5..9, blue 10..14.
struct Bgr555 {
    std::uint16_t value = 0;
    constexpr Bgr555() = default;
    constexpr explicit Bgr555(std::uint16_t v) : value(v) {}
    friend constexpr auto operator<=>(Bgr555, Bgr555) = default;
};

// A colour as the views' pixel buffers hold it: 0x00RRGGBB.
struct DisplayColour {
    std::uint32_t value = 0;
    constexpr DisplayColour() = default;
    constexpr explicit DisplayColour(std::uint32_t v) : value(v) {}
    friend constexpr auto operator<=>(DisplayColour, DisplayColour) = default;
};

// 5-bit red, green and blue components, 0..31 each.
struct ColourComponents {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend constexpr bool operator==(ColourComponents, ColourComponents) = default;
};

inline constexpr int kComponentMax = 31;

// Each 5-bit component moves up by 3 into its byte; bit 15 is dropped.
constexpr DisplayColour to_display(Bgr555 colour) {
    const std::uint32_t w = colour.value;
    return DisplayColour{((w & 0x1F) << 19) | ((w & 0x3E0) << 6) | ((w & 0x7C00) >> 7)};
}

constexpr ColourComponents components_of(DisplayColour colour) {
    const std::uint32_t d = colour.value;
    return {static_cast<int>(((d >> 16) & 0xFF) >> 3), static_cast<int>(((d >> 8) & 0xFF) >> 3),
            static_cast<int>((d & 0xFF) >> 3)};
}

constexpr Bgr555 to_bgr555(ColourComponents c) {
    return Bgr555{static_cast<std::uint16_t>(c.blue * 1024 + c.green * 32 + c.red)};
}

}  // namespace tessaloon::workspace
