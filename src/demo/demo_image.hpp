#pragma once

#include "workspace/editor_state.hpp"

namespace tessaloon::demo {

// A complete 4 MiB image with its 512-byte header, made by this program alone: all 20
// tilesets drawn as scenery of their own (grass, water, brick, roofs, trees, ...), with
// arrangements built from their tiles, mirrored and mixed, palette groups for every tileset
// and property bytes for every arrangement. The same bytes on every run.
//
// Builds it in state.image, drawing in state.workspace and encoding with state.store_scratch
// first; open the image afterwards to edit it.
void build_demo_image(workspace::EditorState& state);

}  // namespace tessaloon::demo
