#pragma once

#include <cstdint>

#include "rom/address.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::workspace {

enum class StoreOutcome { fits, streams_do_not_fit, properties_do_not_fit };

// The next store, worked out in the state's scratch storage.
struct StorePlan {
    StoreOutcome outcome = StoreOutcome::fits;
    std::uint32_t relocation_bytes = 0;     // every flagged stream, also beyond the area
    std::uint32_t property_bank_bytes = 0;  // blocks and lists
    int distinct_property_blocks = 0;
    std::uint32_t overflow_bytes = 0;  // how far the part that does not fit runs over

    // After the last stored stream: the relocation area's start when nothing is stored.
    rom::FileOffset store_end() const { return rom::kRelocationAreaStart + relocation_bytes; }
};

// Encodes the flagged streams and lays out the property bank into the scratch storage. The ROM
// image, the workspace and the flags are left as they are.
StorePlan plan_store(EditorState& state);

// Writes the plan that plan_store just made, which must have fit, into the ROM image: the streams
// into the relocation area, their pointers, the property bank and the property-list pointers.
// The workspace must not have changed in between.
void apply_store(EditorState& state);

// Both steps: the ROM image is changed only when the plan fits.
StorePlan store_workspace(EditorState& state);

}  // namespace tessaloon::workspace
