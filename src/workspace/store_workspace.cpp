#include "workspace/store_workspace.hpp"

#include "rom/game_tables.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/foreign_bytes.hpp"

namespace tessaloon::workspace {

namespace {

std::uint32_t& stream_bytes_of(StorePlan& plan, StreamCompression compression) {
    return compression == StreamCompression::greedy ? plan.greedy_stream_bytes : plan.smallest_stream_bytes;
}

void encode_streams(EditorState& state, StreamCompression compression, StorePlan& plan) {
    StoreScratch& scratch = state.store_scratch;
    encode_flagged_streams(state.workspace, scratch.counts, compression, scratch.encoders, scratch.streams);
    stream_bytes_of(plan, compression) = scratch.streams.length;
}

}  // namespace

StorePlan plan_store(EditorState& state, StreamCompression compression, SmallestFallback fallback) {
    StoreScratch& scratch = state.store_scratch;
    for (int t = 0; t < kTilesetCount; ++t) {
        scratch.counts[std::size_t(t)] = arrangement_count(state.workspace.tilesets[std::size_t(t)]);
    }
    StorePlan plan;
    encode_streams(state, compression, plan);
    if (!scratch.streams.fit() && compression == StreamCompression::greedy &&
        fallback == SmallestFallback::when_greedy_does_not_fit) {
        encode_streams(state, StreamCompression::smallest, plan);
        plan.fell_back_to_smallest = scratch.streams.fit();
    }
    lay_out_property_bank(state.workspace, scratch.counts, scratch.bank);

    plan.relocation_bytes = scratch.streams.length;
    plan.property_bank_bytes = scratch.bank.bytes();
    plan.distinct_property_blocks = scratch.bank.block_count;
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
    const OwnStreams before = own_streams(state.image);
    write_relocated_streams(state.workspace, state.store_scratch.streams, state.image);
    reset_leftover_streams(state.image, before, rom::kRelocationAreaStart + state.store_scratch.streams.length);
    write_property_bank(state.workspace, state.store_scratch.bank, state.image);
}

StorePlan store_workspace(EditorState& state, StreamCompression compression, SmallestFallback fallback) {
    const StorePlan plan = plan_store(state, compression, fallback);
    if (plan.outcome == StoreOutcome::fits) apply_store(state);
    return plan;
}

}  // namespace tessaloon::workspace
