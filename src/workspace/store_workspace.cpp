/*
 * Turns the workspace into bytes of the ROM image in two steps. Planning counts the arrangements,
 * encodes the flagged streams and lays out the property bank, all in the scratch storage of the
 * editor state; applying reads those same scratch results and writes the image. The two therefore
 * belong back to back, and a second plan in between would replace what the first one left for
 * writing.
 */
#include "workspace/store_workspace.hpp"

#include "rom/game_tables.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/foreign_bytes.hpp"

namespace tessaloon::workspace {

namespace {

void encode_streams(EditorState& state, StreamCompression compression, SmallestFallback fallback, StorePlan& plan) {
    StoreScratch& scratch = state.store_scratch;
    StreamSizes sizes = encode_flagged_streams(state.workspace, scratch.counts, compression, fallback, scratch.encoders,
                                               scratch.planned, scratch.streams);
    // The scratch storage outlives a store, so without this reset the in-place writes of an
    // earlier plan would be applied again.
    scratch.in_place.count = 0;
    if (!scratch.streams.fit() && fallback == SmallestFallback::when_greedy_does_not_fit) {
        sizes = place_streams_in_place(state.image, scratch.encoders, scratch.planned, scratch.streams,
                                       scratch.in_place_scratch, scratch.in_place);
    }
    plan.in_place = scratch.in_place;
    plan.greedy_stream_bytes = sizes.greedy_bytes;
    plan.smallest_stream_bytes = sizes.smallest_bytes;
    plan.streams = sizes.streams;
    plan.smallest_streams = sizes.smallest_streams;
    plan.fell_back_to_smallest =
        compression == StreamCompression::greedy && sizes.smallest_streams > 0 && scratch.streams.fit();
}

}  // namespace

StorePlan plan_store(EditorState& state, StreamCompression compression, SmallestFallback fallback) {
    StoreScratch& scratch = state.store_scratch;
    for (int t = 0; t < kTilesetCount; ++t) {
        scratch.counts[std::size_t(t)] = arrangement_count(state.workspace.tilesets[std::size_t(t)]);
    }
    StorePlan plan;
    encode_streams(state, compression, fallback, plan);
    // The layout reads the same counts as the stream encoding, so both agree on how many
    // arrangements each tileset has.
    lay_out_property_bank(state.workspace, scratch.counts, scratch.bank);

    plan.relocation_bytes = scratch.streams.length;
    plan.property_bank_bytes = scratch.bank.bytes();
    plan.distinct_property_blocks = scratch.bank.block_count;
    // The streams are tested first: when both parts are too large, the outcome and the overflow
    // speak of the streams alone.
    if (!scratch.streams.fit()) {
        plan.outcome = StoreOutcome::streams_do_not_fit;
        plan.overflow_bytes = plan.relocation_bytes - rom::kRelocationAreaSize;
    } else if (!scratch.bank.fit()) {
        plan.outcome = StoreOutcome::properties_do_not_fit;
        plan.overflow_bytes = plan.property_bank_bytes - rom::kPropertyBankSize;
    }
    return plan;
}

void apply_store(EditorState& state) {
    // Noted before the writes below, which replace streams and pointers that tell where the image
    // kept its earlier ones.
    const OwnStreams before = own_streams(state.image);
    write_streams_in_place(state.store_scratch.encoders, state.store_scratch.in_place, state.image);
    write_relocated_streams(state.store_scratch.streams, state.image);
    reset_leftover_streams(state.image, before, rom::kRelocationAreaStart + state.store_scratch.streams.length);
    write_property_bank(state.workspace, state.store_scratch.bank, state.image);
}

StorePlan store_workspace(EditorState& state, StreamCompression compression, SmallestFallback fallback) {
    const StorePlan plan = plan_store(state, compression, fallback);
    if (plan.outcome == StoreOutcome::fits) apply_store(state);
    return plan;
}

}  // namespace tessaloon::workspace
