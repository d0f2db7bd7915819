/*
 * Measures the next save by running the same planning step a save begins with and copying its
 * figures, without applying the plan.
 */
#include "workspace/save_usage.hpp"

#include "workspace/store_workspace.hpp"

namespace tessaloon::workspace {

SaveUsage measure_save(EditorState& state) {
    const StorePlan plan = plan_store(state);
    return {.relocation_bytes = plan.relocation_bytes,
            .property_bank_bytes = plan.property_bank_bytes,
            .distinct_property_blocks = plan.distinct_property_blocks};
}

}  // namespace tessaloon::workspace
