/*
 * Tries out a save on a second editor state and reports what it would give. image_as_saved
 * allocates that state, store_into_copy fills it and runs the store on it, and a search for
 * foreign bytes follows only when the plan fits. When it does not, image_as_saved_refusal turns
 * the plan into the message.
 */
#include "workspace/image_as_saved.hpp"

#include <cinttypes>
#include <cstdio>

#include "rom/game_tables.hpp"

namespace tessaloon::workspace {

StorePlan store_into_copy(const EditorState& state, EditorState& copy, SmallestFallback fallback) {
    // Only these three members are carried over; the rest of the copy, such as its undo history,
    // is left as it was.
    copy.image = state.image;
    copy.workspace = state.workspace;
    copy.image_form = state.image_form;
    return store_workspace(copy, StreamCompression::greedy, fallback);
}

ImageAsSaved image_as_saved(const EditorState& state) {
    auto copy = std::make_unique<EditorState>();
    ImageAsSaved saved;
    saved.plan = store_into_copy(state, *copy);
    if (saved.plan.outcome != StoreOutcome::fits) return saved;
    saved.copy = std::move(copy);
    saved.foreign = foreign_bytes_overwritten(state, saved.plan);
    return saved;
}

ForeignBytes foreign_bytes_overwritten(const EditorState& state, const StorePlan& plan) {
    // Looks at the state's own image, since in the copy the store has already written over those
    // bytes.
    return find_foreign_bytes(state.image, own_streams(state.image), plan.store_end());
}

std::string image_as_saved_refusal(const StorePlan& plan) {
    char text[256];
    if (plan.outcome == StoreOutcome::streams_do_not_fit) {
        std::snprintf(text, sizeof text,
                      "The current edits do not fit a save: the changed tilesets need %" PRIu32
                      " bytes more than the relocation area's %" PRIu32 ".",
                      plan.overflow_bytes, rom::kRelocationAreaSize);
    } else {
        std::snprintf(text, sizeof text,
                      "The current edits do not fit a save: the property blocks and lists need %" PRIu32
                      " bytes more than the property bank's %" PRIu32 ".",
                      plan.overflow_bytes, rom::kPropertyBankSize);
    }
    return text;
}

}  // namespace tessaloon::workspace
