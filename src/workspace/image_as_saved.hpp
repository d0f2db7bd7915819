#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "workspace/editor_state.hpp"
#include "workspace/foreign_bytes.hpp"
#include "workspace/store_workspace.hpp"

namespace tessaloon::workspace {

// The ROM image exactly as the next save would write it, made on a copy of the image and the
// workspace so that the editor's own state is left untouched: for a patch of the edits.
struct ImageAsSaved {
    StorePlan plan;
    // The copy the store ran on; empty when the plan does not fit.
    std::unique_ptr<EditorState> copy;
    // The bytes of another tool's that these streams overwrite, as a save would: whoever
    // writes this image asks first, as Save does.
    ForeignBytes foreign;

    bool made() const { return copy != nullptr; }
    // The file's bytes, in the form the image came in: with its copier header or without.
    std::span<const std::uint8_t> bytes() const { return copy->image.file_bytes(copy->image_form); }
};

// Allocates one editor state for the copy.
ImageAsSaved image_as_saved(const EditorState& state);

// The same into a copy the caller keeps from one call to the next, which saves allocating and
// clearing an editor state each time; the copy holds the image as saved when the plan fits.
StorePlan store_into_copy(const EditorState& state, EditorState& copy,
                          SmallestFallback fallback = SmallestFallback::when_greedy_does_not_fit);

// The foreign bytes a store by `plan` would overwrite in the state's image.
ForeignBytes foreign_bytes_overwritten(const EditorState& state, const StorePlan& plan);

// Why there is no image as saved: the edits do not fit a save, and by how much.
std::string image_as_saved_refusal(const StorePlan& plan);

}  // namespace tessaloon::workspace
