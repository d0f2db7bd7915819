#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "scene/tile_unit.hpp"
#include "scene/tile_usage.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::scene {

inline constexpr workspace::TilesetNumber kTileset{6};

// A fresh editor state with an open image's flag set and tile usage following it.
class SceneTest : public ::testing::Test {
protected:
    std::unique_ptr<workspace::EditorState> state = std::make_unique<workspace::EditorState>();
    std::unique_ptr<TileUsage> usage = std::make_unique<TileUsage>();

    SceneTest() {
        state->workspace.rom_loaded = true;
        state->selection.tileset = kTileset;
        usage->attach(*state);
    }

    workspace::Tileset& tileset() { return state->workspace.tileset(kTileset); }

    // Writes the tile straight into the graphics, as an open would have left it.
    void set_tile(workspace::TileNumber n, const TilePixels& pixels) {
        const auto bytes = tile_bytes(pixels);
        std::copy(bytes.begin(), bytes.end(), tileset().tile(n).begin());
    }
    void set_unit(TileUnit unit, const UnitPixels& pixels) {
        set_tile(unit.first_half(), pixels.first);
        if (const auto second = unit.second_half()) set_tile(*second, pixels.second);
    }
    // Writes the entry straight into the arrangements and counts afresh, as after an open.
    void set_entry(int a, workspace::CellPosition cell, std::uint16_t entry) {
        tileset().set_entry(workspace::ArrangementNumber{a}, cell, workspace::TilemapEntry{entry});
        usage->count(state->workspace);
    }
};

// A tile of colours 1..15 scattered by the seed, so that no flip maps it onto itself and no two
// seeds give the same tile under any flip.
inline TilePixels asymmetric_tile(int seed) {
    TilePixels pixels{};
    std::uint32_t x = std::uint32_t(seed) * 0x9E3779B1u + 0x7F4A7C15u;
    for (auto& pixel : pixels) {
        x ^= x >> 15;
        x *= 0x2C1B3C6Du;
        x ^= x >> 12;
        pixel = static_cast<std::uint8_t>(x % 15 + 1);
    }
    return pixels;
}

}  // namespace tessaloon::scene
