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

    // What the streams took with each encoder that ran, 0 for one that did not: the greedy one
    // unless the smallest streams were asked for, the smallest when asked for or when the greedy
    // streams did not fit.
    std::uint32_t greedy_stream_bytes = 0;
    std::uint32_t smallest_stream_bytes = 0;
    // The planned streams are the smallest because the greedy ones did not fit.
    bool fell_back_to_smallest = false;

    // After the last stored stream: the relocation area's start when nothing is stored.
    rom::FileOffset store_end() const { return rom::kRelocationAreaStart + relocation_bytes; }
};

// Whether greedy streams that do not fit are compressed again to their smallest, as a save does,
// or the plan just does not fit, for a caller that has a cheaper way out than the slow encoder.
enum class SmallestFallback { when_greedy_does_not_fit, never };

// Encodes the flagged streams and lays out the property bank into the scratch storage. Streams
// compressed as asked that do not fit the relocation area are compressed again to their
// smallest unless told otherwise. The ROM image, the workspace and the flags are left as they are.
StorePlan plan_store(EditorState& state, StreamCompression compression = StreamCompression::greedy,
                     SmallestFallback fallback = SmallestFallback::when_greedy_does_not_fit);

// Writes the plan that plan_store just made, which must have fit, into the ROM image: the streams
// into the relocation area, their pointers, the property bank and the property-list pointers.
// Streams of the image that now lie unreached past the new ones go back to the expansion pattern.
// The workspace must not have changed in between.
void apply_store(EditorState& state);

// Both steps: the ROM image is changed only when the plan fits.
StorePlan store_workspace(EditorState& state, StreamCompression compression = StreamCompression::greedy,
                          SmallestFallback fallback = SmallestFallback::when_greedy_does_not_fit);

}  // namespace tessaloon::workspace
