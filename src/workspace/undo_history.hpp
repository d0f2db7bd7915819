#pragma once

#include <array>
#include <cstdint>

namespace tessaloon::workspace {

inline constexpr int kUndoCapacity = 100;

enum class UndoKind : std::int8_t { empty = 0, pixel = 1, arrangement_entry = 2 };

// One undoable change: a pixel of a tile or an entry of an arrangement, with what it held.
struct UndoRecord {
    std::int16_t tileset = 0;
    std::int16_t item = 0;        // tile number (pixel) or arrangement number (entry)
    std::uint16_t old_value = 0;  // colour index (pixel) or tilemap entry (entry)
    UndoKind kind = UndoKind::empty;
    std::int8_t column = 0;
    std::int8_t row = 0;
    std::uint8_t saved_flag = 0;  // the tileset's modified flag before the change
    friend constexpr bool operator==(const UndoRecord&, const UndoRecord&) = default;
};

// The newest 100 undoable changes; pushing the 101st drops the oldest.
class UndoHistory {
public:
    void push(const UndoRecord& record);
    // The newest record; kind empty when the history is empty.
    const UndoRecord& newest() const;
    void pop();
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear();

private:
    std::array<UndoRecord, kUndoCapacity> ring_{};
    int newest_slot_ = 0;
    int size_ = 0;
};

}  // namespace tessaloon::workspace
