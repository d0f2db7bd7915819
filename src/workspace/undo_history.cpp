/*
 * Keeps the actions that can be undone and redone, their records and the old bytes of those
 * records, each within a fixed capacity. Positions are running counters: actions from
 * first_action_ up to cursor_ can be undone, those from cursor_ up to actions_end_ redone, and
 * saved_at_ is the cursor position that matches the saved state. Opening an action only notes its
 * kind and name; it enters the list with its first record, which drops the redo list and, when
 * room is short, the oldest actions.
 */
#include "workspace/undo_history.hpp"

#include <algorithm>

namespace tessaloon::workspace {

namespace {

// Lives as long as the program, so that newest() can return a reference to it when there is
// nothing to undo.
constexpr UndoRecord kNoRecord{};

}  // namespace

UndoHistory::ActionName UndoHistory::ActionName::of(std::string_view name) {
    ActionName kept;
    // A longer name is cut to kLongestActionName bytes, so it fits the fixed text.
    kept.length = static_cast<std::uint8_t>(std::min(name.size(), kLongestActionName));
    std::copy_n(name.begin(), kept.length, kept.text.begin());
    return kept;
}

void UndoHistory::begin_action(ActionKind kind) {
    // Whatever is open ends here. The new action takes no place in the list yet, so one that never
    // gets a record leaves the redo list alone.
    end_action();
    open_kind_ = kind;
}

void UndoHistory::begin_action(ActionKind kind, std::string_view name) {
    begin_action(kind);
    // Set after begin_action, which clears the name while ending the previous action.
    open_name_ = ActionName::of(name);
}

void UndoHistory::end_action() {
    open_kind_.reset();
    open_name_ = {};
    open_action_started_ = false;
    open_action_lost_ = false;
}

void UndoHistory::continue_action(ActionKind kind) {
    if (open_kind_ != kind) begin_action(kind);
}

void UndoHistory::end_action(ActionKind kind) {
    if (open_kind_ == kind) end_action();
}

// A record joins the open action when the kinds match. One of another kind ends the open action
// and becomes an action of its own, closed at once.
void UndoHistory::push(ActionKind kind, const UndoRecord& record, bool changes_data) {
    const bool own_action = open_kind_ != kind;
    if (own_action) begin_action(kind);
    add_to_open_action(record, {}, changes_data);
    if (own_action) end_action();
}

bool UndoHistory::push_bytes(ActionKind kind, const UndoRecord& record, std::span<const std::uint8_t> old_bytes) {
    const bool own_action = open_kind_ != kind;
    if (own_action) begin_action(kind);
    const bool kept = add_to_open_action(record, old_bytes, true);
    if (own_action) end_action();
    return kept;
}

// Adds a record and a copy of its old bytes to the open action, entering the action in the list
// first if need be. False means that the record was not kept, because the action by itself outgrew
// the capacity, at this record or an earlier one.
bool UndoHistory::add_to_open_action(const UndoRecord& added, std::span<const std::uint8_t> old_bytes,
                                     bool changes_data) {
    if (open_action_lost_) return false;
    if (!open_action_started_) start_open_action();
    if (!make_room(old_bytes.size())) {
        forget_all_actions();
        return false;
    }
    UndoRecord& kept = record(records_end_++);
    kept = added;
    // Place and length have to be set before kept_bytes can work out where the old bytes go.
    kept.kept_at = kept_end_;
    kept.length = static_cast<std::uint32_t>(old_bytes.size());
    const auto [first_run, second_run] = kept_bytes(kept);
    std::copy_n(old_bytes.begin(), first_run.size(), first_run.begin());
    std::copy(old_bytes.begin() + std::ptrdiff_t(first_run.size()), old_bytes.end(), second_run.begin());
    kept_end_ += old_bytes.size();

    Action& open = action(cursor_ - 1);
    ++open.record_count;
    open.byte_count += old_bytes.size();
    open.changes_data = open.changes_data || changes_data;
    return true;
}

void UndoHistory::start_open_action() {
    // Has to come first: it takes records_end_ and kept_end_ back to where the new action's
    // records and bytes begin.
    drop_redo_list();
    if (size() == kUndoCapacity) drop_oldest_action();
    action(actions_end_++) = Action{.kind = *open_kind_, .name = open_name_, .first_record = records_end_};
    cursor_ = actions_end_;
    open_action_started_ = true;
}

// A new action replaces what Redo could have replayed. When the saved state lay among those
// actions, it stays reachable only if none of them changed the data.
void UndoHistory::drop_redo_list() {
    // Goes from the newest back, so that saved_at_ can step along: with cursor_ 3, saved_at_ 5 and
    // no data changed by actions 3 and 4, it moves to 4 and then to 3.
    for (std::int64_t n = actions_end_ - 1; n >= cursor_; --n) {
        const Action& dropped = action(n);
        if (!saved_state_lost_ && n < saved_at_) {
            if (dropped.changes_data)
                saved_state_lost_ = true;
            else
                saved_at_ = n;
        }
        records_end_ -= dropped.record_count;
        kept_end_ -= dropped.byte_count;
    }
    actions_end_ = cursor_;
}

void UndoHistory::drop_oldest_action() {
    const Action& dropped = action(first_action_);
    // Here the saved state lies just before the oldest action, so only undoing that action could
    // reach it. If the action changed no data, the state after it serves as well.
    if (!saved_state_lost_ && saved_at_ == first_action_) {
        if (dropped.changes_data)
            saved_state_lost_ = true;
        else
            saved_at_ = first_action_ + 1;
    }
    first_record_ += dropped.record_count;
    first_kept_ += dropped.byte_count;
    ++first_action_;
}

// Makes room for one more record and `bytes` kept bytes by dropping the oldest actions, but
// never the open one.
bool UndoHistory::make_room(std::uint64_t bytes) {
    const auto full = [&] {
        // Records come one at a time, so equality is enough for them; bytes come in any number, so
        // the sum is compared.
        return records_end_ - first_record_ == kUndoRecordCapacity || kept_end_ - first_kept_ + bytes > kUndoArenaSize;
    };
    while (full()) {
        // The open action is the one at cursor_ - 1. When it is also the oldest, nothing else is
        // left to drop.
        if (first_action_ == cursor_ - 1) return false;
        drop_oldest_action();
    }
    return true;
}

// What can no longer be undone leaves the saved state out of reach. The open action stays
// open, so that the rest of its records are not taken for actions of their own.
void UndoHistory::forget_all_actions() {
    const std::optional<ActionKind> open = open_kind_;
    // Ends the open action and resets the saved state too, so the kind is put back and the marks
    // are set only afterwards. The lost mark makes add_to_open_action refuse further records until
    // the action ends.
    clear();
    open_kind_ = open;
    open_action_lost_ = true;
    saved_state_lost_ = true;
}

std::array<std::span<std::uint8_t>, 2> UndoHistory::kept_bytes(const UndoRecord& kept) {
    // In an arena of 100 bytes, say, 30 bytes kept at 290 start at 90: 10 of them lie at 90..99
    // and the other 20 at 0..19.
    const auto start = static_cast<std::size_t>(kept.kept_at % kUndoArenaSize);
    const std::size_t first_length = std::min<std::size_t>(kept.length, kUndoArenaSize - start);
    return {std::span(arena_).subspan(start, first_length), std::span(arena_).first(kept.length - first_length)};
}

// Counts the records up to the cursor; those of actions waiting for redo are left out.
int UndoHistory::record_count() const {
    if (empty()) return 0;
    const Action& newest_action = action(cursor_ - 1);
    return static_cast<int>(newest_action.first_record + newest_action.record_count - first_record_);
}

const UndoRecord& UndoHistory::newest() const {
    if (empty()) return kNoRecord;
    const Action& newest_action = action(cursor_ - 1);
    return record(newest_action.first_record + newest_action.record_count - 1);
}

std::optional<ActionKind> UndoHistory::next_undo() const {
    if (empty()) return std::nullopt;
    return action(cursor_ - 1).kind;
}

std::optional<ActionKind> UndoHistory::next_redo() const {
    if (redo_size() == 0) return std::nullopt;
    return action(cursor_).kind;
}

std::string_view UndoHistory::name_of(const Action& named) const {
    return named.name.length > 0 ? named.name.view() : action_name(named.kind);
}

std::optional<std::string_view> UndoHistory::next_undo_name() const {
    if (empty()) return std::nullopt;
    return name_of(action(cursor_ - 1));
}

std::optional<std::string_view> UndoHistory::next_redo_name() const {
    if (redo_size() == 0) return std::nullopt;
    return name_of(action(cursor_));
}

void UndoHistory::mark_saved() {
    // Ending the open action makes the next edit start a new one after the saved position, instead
    // of joining one that lies before it.
    end_action();
    saved_at_ = cursor_;
    saved_state_lost_ = false;
}

void UndoHistory::mark_in_no_file() {
    end_action();
    // From here on the data differs from the saved state wherever the cursor goes, until
    // mark_saved or clear resets this.
    saved_state_lost_ = true;
}

bool UndoHistory::differs_from_saved() const {
    if (saved_state_lost_) return true;
    // Looks at the actions between the two positions, whichever comes first: with cursor_ 5 and
    // saved_at_ 3, actions 3 and 4 decide.
    for (std::int64_t n = std::min(cursor_, saved_at_); n < std::max(cursor_, saved_at_); ++n) {
        if (action(n).changes_data) return true;
    }
    return false;
}

void UndoHistory::clear() {
    end_action();
    first_action_ = cursor_ = actions_end_ = 0;
    first_record_ = records_end_ = 0;
    first_kept_ = kept_end_ = 0;
    // The data as it stands now counts as the saved state; forget_all_actions overrides this after
    // its call.
    saved_at_ = 0;
    saved_state_lost_ = false;
}

}  // namespace tessaloon::workspace
