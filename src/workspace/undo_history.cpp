#include "workspace/undo_history.hpp"

namespace tessaloon::workspace {

// The records sit in the ring from newest_slot_ onwards, newest first, wrapping at the end.
// Every slot that holds no record is kept empty, so the newest slot of an empty history
// reads as an empty record.

void UndoHistory::push(const UndoRecord& record) {
    newest_slot_ = (newest_slot_ + kUndoCapacity - 1) % kUndoCapacity;
    ring_[static_cast<std::size_t>(newest_slot_)] = record;  // a full history drops its oldest here
    if (size_ < kUndoCapacity) ++size_;
}

const UndoRecord& UndoHistory::newest() const { return ring_[static_cast<std::size_t>(newest_slot_)]; }

void UndoHistory::pop() {
    if (size_ == 0) return;
    ring_[static_cast<std::size_t>(newest_slot_)] = UndoRecord{};
    newest_slot_ = (newest_slot_ + 1) % kUndoCapacity;
    --size_;
}

void UndoHistory::clear() {
    ring_.fill(UndoRecord{});
    newest_slot_ = 0;
    size_ = 0;
}

}  // namespace tessaloon::workspace
