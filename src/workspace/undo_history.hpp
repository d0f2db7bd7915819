#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "workspace/action_kind.hpp"

namespace tessaloon::workspace {

// The history holds the newest 100 actions, those Undo can take back and those Redo can
// replay together.
inline constexpr int kUndoCapacity = 100;
// Room for the records of those actions; a stroke across both tile editors makes 128.
inline constexpr int kUndoRecordCapacity = 16384;
// Room for the old bytes of bytes records: two actions that each replace the whole image.
inline constexpr std::size_t kUndoArenaSize = std::size_t{8} << 20;
// The longest name an action may carry instead of its kind's; a longer one is cut.
inline constexpr std::size_t kLongestActionName = 63;

enum class UndoKind : std::int8_t { empty = 0, pixel = 1, arrangement_entry = 2, bytes = 3 };

// The storage a bytes record restores.
enum class ByteStore : std::uint8_t { graphics, arrangements, properties, rom_image };

// One undoable change: a pixel of a tile, an entry of an arrangement, or a run of bytes, with
// what it held. Records of actions that were undone hold what the change wrote instead, so
// that applying a record again redoes it.
struct UndoRecord {
    std::int16_t tileset = 0;
    std::int16_t item = 0;        // tile number (pixel) or arrangement number (entry)
    std::uint16_t old_value = 0;  // colour index (pixel) or tilemap entry (entry)
    UndoKind kind = UndoKind::empty;
    std::int8_t column = 0;
    std::int8_t row = 0;
    // The modified flag of the tileset's graphics (pixel, graphics bytes) or arrangements
    // (entry, arrangement bytes) before the change.
    std::uint8_t saved_flag = 0;
    // Bytes records: which bytes, at what offset into the store, and where in the history's
    // arena their old contents are kept.
    ByteStore store = ByteStore::graphics;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint64_t kept_at = 0;
    friend constexpr bool operator==(const UndoRecord&, const UndoRecord&) = default;
};

// The actions Undo can take back, and those it took back for Redo, in fixed storage.
//
// An edit made of several changes makes itself one action: call begin_action(kind), push
// its records with that kind (replace_bytes in edit_operations.hpp does so for runs of
// bytes), then end_action(). A record pushed with any other kind than the open action's, or
// with no action open, is an action of its own. The first record of a new action clears the
// redo list; an action that recorded nothing leaves the history as it was. When storage runs
// out the oldest actions go.
class UndoHistory {
public:
    // Ends any open action and opens one of `kind`.
    void begin_action(ActionKind kind);
    // The same, for an action that the Undo and Redo items name otherwise than its kind:
    // "Import tileset-06/tiles.png".
    void begin_action(ActionKind kind, std::string_view name);
    // Keeps the open action when it is of `kind`, else opens one: a stroke that enters an
    // editor from another view, or typing that goes on after a refresh, stays one action.
    void continue_action(ActionKind kind);
    void end_action();
    // Ends the open action when it is of `kind`; an action of another kind stays open.
    void end_action(ActionKind kind);
    std::optional<ActionKind> open_action() const { return open_kind_; }

    // `changes_data`: whether the change made the data differ; a change that wrote what was
    // there already is still undoable, but is no unsaved change.
    void push(ActionKind kind, const UndoRecord& record, bool changes_data);
    // A bytes record whose old bytes are `old_bytes`. False when even an empty history has no
    // room for them: the history is then emptied, and so is the rest of the open action.
    bool push_bytes(ActionKind kind, const UndoRecord& record, std::span<const std::uint8_t> old_bytes);

    // Actions Undo can take back; the open action counts once it holds a record.
    int size() const { return static_cast<int>(cursor_ - first_action_); }
    bool empty() const { return size() == 0; }
    int redo_size() const { return static_cast<int>(actions_end_ - cursor_); }
    // Records in the actions Undo can take back.
    int record_count() const;
    // The newest record of the newest action; kind empty when there is nothing to undo.
    const UndoRecord& newest() const;
    std::optional<ActionKind> next_undo() const;
    std::optional<ActionKind> next_redo() const;
    // What the Undo and Redo items call the next action: its own name, or its kind's.
    std::optional<std::string_view> next_undo_name() const;
    std::optional<std::string_view> next_redo_name() const;

    // Hands the records of the newest action, newest first, to apply(UndoRecord&) and moves
    // the action to the redo list. False when there is nothing to undo. Ends any open action.
    template <typename Apply>
    bool undo_action(Apply&& apply);
    // Hands the records of the next action to redo, oldest first, to apply(UndoRecord&) and
    // moves it back. False when there is nothing to redo.
    template <typename Apply>
    bool redo_action(Apply&& apply);

    // The bytes a bytes record keeps, in order, as two runs: the arena wraps round, and the
    // second run is empty unless the record's bytes cross the arena's end.
    std::array<std::span<std::uint8_t>, 2> kept_bytes(const UndoRecord& record);

    // The data as it stands now is what the file holds: open and save mark it.
    void mark_saved();
    // The data as it stands is in no file, as an image opened with a patch applied: whatever is
    // undone or redone, it differs from the saved state until the next mark_saved.
    void mark_in_no_file();
    // Whether undoing and redoing have left the data other than at the last mark_saved.
    bool differs_from_saved() const;

    // Forgets every action; the data as it stands is the saved state.
    void clear();

private:
    // A name kept in the action itself, so that naming one allocates nothing.
    struct ActionName {
        std::array<char, kLongestActionName> text{};
        std::uint8_t length = 0;

        static ActionName of(std::string_view name);
        std::string_view view() const { return {text.data(), length}; }
    };

    struct Action {
        ActionKind kind = ActionKind::paint;
        ActionName name;
        std::int64_t first_record = 0;
        int record_count = 0;
        std::uint64_t byte_count = 0;
        bool changes_data = false;
    };

    Action& action(std::int64_t n) { return actions_[static_cast<std::size_t>(n % kUndoCapacity)]; }
    const Action& action(std::int64_t n) const { return actions_[static_cast<std::size_t>(n % kUndoCapacity)]; }
    UndoRecord& record(std::int64_t n) { return records_[static_cast<std::size_t>(n % kUndoRecordCapacity)]; }
    const UndoRecord& record(std::int64_t n) const {
        return records_[static_cast<std::size_t>(n % kUndoRecordCapacity)];
    }

    std::string_view name_of(const Action& named) const;
    bool add_to_open_action(const UndoRecord& record, std::span<const std::uint8_t> old_bytes, bool changes_data);
    void start_open_action();
    void drop_redo_list();
    void drop_oldest_action();
    bool make_room(std::uint64_t bytes);
    void forget_all_actions();

    std::array<Action, kUndoCapacity> actions_{};
    // No initialisers for the rings, so that a history inside storage that comes zeroed is not
    // cleared again; value-initialise one made on its own (std::make_unique<UndoHistory>()).
    std::array<UndoRecord, kUndoRecordCapacity> records_;
    std::array<std::uint8_t, kUndoArenaSize> arena_;

    // Actions are numbered from the start of the history: [first_action_, cursor_) can be
    // undone, [cursor_, actions_end_) redone. Records and kept bytes are numbered alike and
    // lie in the rings in the order of their actions.
    std::int64_t first_action_ = 0;
    std::int64_t cursor_ = 0;
    std::int64_t actions_end_ = 0;
    std::int64_t first_record_ = 0;
    std::int64_t records_end_ = 0;
    std::uint64_t first_kept_ = 0;
    std::uint64_t kept_end_ = 0;

    std::optional<ActionKind> open_kind_;
    ActionName open_name_;
    // The open action has its place in the history: it holds at least one record.
    bool open_action_started_ = false;
    // The open action could not be kept; its further records are not kept either.
    bool open_action_lost_ = false;

    // The cursor at the last mark_saved, or, when the actions between were dropped,
    // saved_state_lost_ if one of them changed the data.
    std::int64_t saved_at_ = 0;
    bool saved_state_lost_ = false;
};

template <typename Apply>
bool UndoHistory::undo_action(Apply&& apply) {
    end_action();
    if (cursor_ == first_action_) return false;
    const Action& undone = action(cursor_ - 1);
    for (int i = undone.record_count - 1; i >= 0; --i) apply(record(undone.first_record + i));
    --cursor_;
    return true;
}

template <typename Apply>
bool UndoHistory::redo_action(Apply&& apply) {
    end_action();
    if (cursor_ == actions_end_) return false;
    const Action& redone = action(cursor_);
    for (int i = 0; i < redone.record_count; ++i) apply(record(redone.first_record + i));
    ++cursor_;
    return true;
}

}  // namespace tessaloon::workspace
