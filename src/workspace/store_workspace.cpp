#include "workspace/store_workspace.hpp"

#include "rom/game_tables.hpp"
#include "workspace/arrangement_count.hpp"

namespace tessaloon::workspace {

StorePlan plan_store(EditorState& state) {
    StoreScratch& scratch = state.store_scratch;
    for (int t = 0; t < kTilesetCount; ++t) {
        scratch.counts[std::size_t(t)] = arrangement_count(state.workspace.tilesets[std::size_t(t)]);
    }
    encode_flagged_streams(state.workspace, scratch.counts, scratch.encoder, scratch.streams);
    lay_out_property_bank(state.workspace, scratch.counts, scratch.bank);

    StorePlan plan{.relocation_bytes = scratch.streams.length,
                   .property_bank_bytes = scratch.bank.bytes(),
                   .distinct_property_blocks = scratch.bank.block_count};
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
    write_relocated_streams(state.workspace, state.store_scratch.streams, state.image);
    write_property_bank(state.workspace, state.store_scratch.bank, state.image);
}

StorePlan store_workspace(EditorState& state) {
    const StorePlan plan = plan_store(state);
    if (plan.outcome == StoreOutcome::fits) apply_store(state);
    return plan;
}

}  // namespace tessaloon::workspace
