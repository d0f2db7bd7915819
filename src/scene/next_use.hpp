#pragma once

#include <optional>

#include "scene/tile_usage.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::scene {

// Edit → Next Use of Tile: the next arrangement after the current one (or the one before it)
// that uses the current tile becomes current, and the Arrangements strip scrolls as little as
// shows it. Nothing changes when no arrangement uses the tile; the result is then none.
std::optional<workspace::ArrangementNumber> go_to_next_use(workspace::EditorState& state, const TileUsage& usage,
                                                           SearchDirection direction);

}  // namespace tessaloon::scene
