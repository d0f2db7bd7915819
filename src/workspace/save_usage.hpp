#pragma once

#include <cstdint>

#include "workspace/editor_state.hpp"

namespace tessaloon::workspace {

// How much room the next save would take, worked out without changing the ROM image,
// the workspace or the flags.
struct SaveUsage {
    std::uint32_t relocation_bytes = 0;     // of kRelocationAreaSize
    std::uint32_t property_bank_bytes = 0;  // blocks and lists, of kPropertyBankSize
    int distinct_property_blocks = 0;
};

SaveUsage measure_save(EditorState& state);

}  // namespace tessaloon::workspace
