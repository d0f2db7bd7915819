/*
 * Checks that a newly made editor state is entirely zero, even when its memory may have belonged
 * to a used one. Each round makes a state, checks it, then fills its large arrays with a non-zero
 * byte before it is freed, so the next round may be given dirty memory. The checks have to come
 * before the filling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "workspace/editor_state.hpp"

namespace tessaloon::workspace {
namespace {

bool all_zero(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// Of the catalogue only the count is checked, since entries past the count are not in use.
bool all_zero(const Workspace& workspace) {
    return std::ranges::all_of(workspace.tilesets, [](const Tileset& tileset) {
        // Properties are nested blocks, so they are viewed as one run of plain bytes.
        const auto properties = std::as_bytes(std::span(tileset.properties));
        return all_zero(tileset.graphics) && all_zero(tileset.arrangements) &&
               std::ranges::all_of(properties, [](std::byte b) { return b == std::byte{0}; }) &&
               !tileset.graphics_modified && !tileset.arrangements_modified && tileset.catalogue.count == 0;
    });
}

// The state's large arrays have no initialisers and rely on their storage coming zeroed: a
// state made where a used one lay before must still start all zero.
TEST(FreshEditorState, IsAllZeroEvenWhereAUsedOneWasFreed) {
    // The first round sees memory no earlier round has used; the later two can reuse what the
    // round before left dirty.
    for (int round = 0; round < 3; ++round) {
        auto state = std::make_unique<EditorState>();
        EXPECT_TRUE(all_zero(state->image.bytes())) << "round " << round;
        EXPECT_TRUE(all_zero(state->image_being_opened.bytes())) << "round " << round;
        EXPECT_TRUE(all_zero(state->workspace)) << "round " << round;
        EXPECT_TRUE(all_zero(state->workspace_being_opened)) << "round " << round;
        EXPECT_FALSE(state->workspace.rom_loaded);
        EXPECT_TRUE(state->undo_history.empty());
        EXPECT_FALSE(state->unsaved_changes);

        std::ranges::fill(state->image.bytes(), std::uint8_t{0xA5});
        std::ranges::fill(state->image_being_opened.bytes(), std::uint8_t{0xA5});
        for (Tileset& tileset : state->workspace.tilesets) {
            tileset.graphics.fill(0xA5);
            tileset.arrangements.fill(0xA5);
            tileset.graphics_modified = true;
        }
        // Copies the filled tilesets, so the second workspace is dirty as well when the state is
        // freed.
        state->workspace_being_opened = state->workspace;
    }
}

}  // namespace
}  // namespace tessaloon::workspace
