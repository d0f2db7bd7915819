#pragma once

#include <cstdint>
#include <span>

#include "workspace/workspace.hpp"

namespace tessaloon::workspace {

// The bytes a tileset's streams are encoded from: its graphics stream holds the first
// kGraphicsStreamLength bytes of its graphics, its arrangement stream the entries of its first
// `arrangement_count` arrangements.
std::span<const std::uint8_t> graphics_stream_input(const Tileset& tileset);
std::span<const std::uint8_t> arrangement_stream_input(const Tileset& tileset, int arrangement_count);

}  // namespace tessaloon::workspace
