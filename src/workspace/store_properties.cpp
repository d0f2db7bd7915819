#include <cstdint>

#include "workspace/edit_operations.hpp"

namespace tessaloon::workspace {

// Every save rebuilds the property bank from all tilesets: nothing to flag.
void store_properties(EditorState& state, const PropertyBlock& block) {
    const auto offset = static_cast<std::uint32_t>(state.selection.arrangement.value) * kPropertyBlockSize;
    replace_bytes(state, ActionKind::properties,
                  {.store = ByteStore::properties,
                   .tileset = state.selection.tileset,
                   .offset = offset,
                   .length = kPropertyBlockSize},
                  block);
}

}  // namespace tessaloon::workspace
