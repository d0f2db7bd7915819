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

    // What the streams took: all of them greedy, 0 when the smallest were asked for; and as
    // planned when some are in their smallest form (asked for, or the greedy ones did not fit),
    // else 0. When even all of them at their smallest do not fit, that is their length.
    std::uint32_t greedy_stream_bytes = 0;
    std::uint32_t smallest_stream_bytes = 0;
    // Some of the planned streams are their smallest because the greedy ones did not fit.
    bool fell_back_to_smallest = false;
    // The streams relocated, and how many of them are in their smallest form.
    int streams = 0;
    int smallest_streams = 0;
    // The streams written back in place because the relocated ones did not fit otherwise.
    InPlaceWrites in_place;

    // After the last stored stream: the relocation area's start when nothing is stored.
    rom::FileOffset store_end() const { return rom::kRelocationAreaStart + relocation_bytes; }
};

// Encodes the flagged streams and lays out the property bank into the scratch storage. Greedy
// streams that do not fit the relocation area are compressed again to their smallest, the
// longest first, until they fit, and failing that written back where they came from
// (encode_flagged_streams, place_streams_in_place), unless told otherwise. The ROM image, the
// workspace and the flags are left as they are.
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
