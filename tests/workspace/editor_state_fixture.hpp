#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "rom/address.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::workspace {

// A fresh, all-zero editor state, as at start-up, with helpers to give it palettes.
class EditorStateTest : public ::testing::Test {
protected:
    std::unique_ptr<EditorState> state = std::make_unique<EditorState>();

    Tileset& tileset(int t) { return state->workspace.tileset(TilesetNumber{t}); }
    Tileset& current_tileset() { return state->workspace.tileset(state->selection.tileset); }

    // Appends a catalogue entry for a palette at offset to tileset t.
    void add_palette(int t, rom::FileOffset offset, std::int8_t group = 0, std::int8_t index = 0) {
        PaletteCatalogue& catalogue = tileset(t).catalogue;
        catalogue.entries[static_cast<std::size_t>(catalogue.count)] = {group, index, offset};
        ++catalogue.count;
    }

    // Fills the 96 colour words at offset with distinct values, word k := 0x0421 * k mod 0x8000
    // with bit 15 set on odd k, so each colour and the dropping of bit 15 can be told apart.
    void fill_palette(rom::FileOffset offset) {
        for (std::uint32_t k = 0; k < 96; ++k) state->image.set_word(offset + 2 * k, palette_word(k));
    }

    static std::uint16_t palette_word(std::uint32_t k) {
        return static_cast<std::uint16_t>(((0x0421 * k) & 0x7FFF) | ((k & 1) << 15));
    }
};

}  // namespace tessaloon::workspace
