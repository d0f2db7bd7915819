#include "workspace/editor_state.hpp"

#include <new>

#include "io/zeroed_pages.hpp"

namespace tessaloon::workspace {

// Out of line and user-provided, so that `new EditorState()` runs only the members' own
// initialisers instead of first clearing the whole object.
EditorState::EditorState() {}

EditorState::~EditorState() = default;

void* EditorState::operator new(std::size_t size) {
    void* storage = io::map_zeroed_pages(size);
    if (storage == nullptr) throw std::bad_alloc();
    return storage;
}

void EditorState::operator delete(void* storage, std::size_t size) noexcept { io::unmap_zeroed_pages(storage, size); }

}  // namespace tessaloon::workspace
