#include <cstddef>

#include "workspace/edit_operations.hpp"

namespace tessaloon::workspace {

// Every save rebuilds the property bank from all tilesets: nothing to flag or undo.
void store_properties(EditorState& state, const PropertyBlock& block) {
    PropertyBlock& stored = state.workspace.tileset(state.selection.tileset)
                                .properties[static_cast<std::size_t>(state.selection.arrangement.value)];
    if (stored == block) return;
    stored = block;
    state.unsaved_changes = true;
}

}  // namespace tessaloon::workspace
