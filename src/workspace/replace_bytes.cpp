/*
 * Puts new bytes over one region of the workspace or ROM image as a single undoable edit, and
 * reports whether anything changed and whether it can be undone.
 */
#include <algorithm>

#include "workspace/edit_operations.hpp"

namespace tessaloon::workspace {

ReplaceResult replace_bytes(EditorState& state, ActionKind kind, const ByteRegion& region,
                            std::span<const std::uint8_t> bytes) {
    const std::span<std::uint8_t> target = region_bytes(state, region);
    if (target.size() != region.length || bytes.size() != region.length) return ReplaceResult::outside_store;
    // Identical bytes return before the undo record, the flag and the change notice, so a no-op
    // edit leaves no trace.
    if (std::ranges::equal(target, bytes)) return ReplaceResult::unchanged;

    bool* flag = modified_flag(state, region.store, region.tileset);
    const UndoRecord record{
        .tileset = static_cast<std::int16_t>(region.tileset.value),
        .kind = UndoKind::bytes,
        .saved_flag = static_cast<std::uint8_t>(flag != nullptr && *flag),
        .store = region.store,
        .offset = region.offset,
    };
    // Must run before the copy, while target still holds the old bytes. A false result does not
    // stop the edit; it only turns the answer into not_undoable.
    const bool kept = state.undo_history.push_bytes(kind, record, target);
    {
        // Lives for this block alone: constructed over the old bytes, destroyed once the new ones
        // are in place and before the flag is set.
        const ArrangementChange change = arrangement_change(state, region);
        std::copy(bytes.begin(), bytes.end(), target.begin());
    }
    if (flag != nullptr) *flag = true;
    state.note_changes();
    return kept ? ReplaceResult::replaced : ReplaceResult::not_undoable;
}

}  // namespace tessaloon::workspace
