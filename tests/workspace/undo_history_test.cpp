/*
 * Drives an UndoHistory directly with made-up records, so no tileset is edited here. Records go in
 * through begin_action, push and end_action; undo and redo pass them back to a callback, and the
 * tests compare the item numbers that come out. Undoing moves an action to the redo list, which
 * the next recorded edit clears. One derived fixture pushes records whose old bytes are kept in
 * the arena, another plays scripts of steps and asks whether the data differs from the last save.
 * Limits on actions, records and bytes are exceeded on purpose to see what gets dropped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "workspace/undo_history.hpp"

namespace tessaloon::workspace {
namespace {

// The number travels in `item`, a signed 16-bit field, so it has to stay below 32768 to read back
// unchanged; the highest used here is 19999.
UndoRecord numbered_record(int n) {
    return UndoRecord{.tileset = 1, .item = static_cast<std::int16_t>(n), .kind = UndoKind::pixel};
}

// The history is megabytes of fixed storage: tests keep it on the heap.
class UndoHistoryTest : public ::testing::Test {
protected:
    std::unique_ptr<UndoHistory> history = std::make_unique<UndoHistory>();

    // Pushes `records` records numbered from `first` as one action of `kind`.
    void push_action(ActionKind kind, int first, int records, bool changes_data = true) {
        // With `records` at 0 the action is opened and closed without a push, which is how the
        // tests make an action that records nothing.
        history->begin_action(kind);
        for (int n = first; n < first + records; ++n) history->push(kind, numbered_record(n), changes_data);
        history->end_action();
    }

    // The items of the records Undo hands over for the newest action, in the order it hands them.
    std::vector<int> undo_items() {
        std::vector<int> items;
        // The call also moves the action to the redo list, so some tests use this helper just to
        // step back and ignore the result.
        history->undo_action([&](UndoRecord& record) { items.push_back(record.item); });
        return items;
    }
    std::vector<int> redo_items() {
        std::vector<int> items;
        history->redo_action([&](UndoRecord& record) { items.push_back(record.item); });
        return items;
    }
};

TEST_F(UndoHistoryTest, HandsAnActionsRecordsNewestFirstToUndoAndOldestFirstToRedo) {
    push_action(ActionKind::paint, 10, 3);
    EXPECT_EQ(history->size(), 1);
    EXPECT_EQ(history->record_count(), 3);
    EXPECT_EQ(history->newest(), numbered_record(12));
    // Newest first matters when one action changes the same place twice: the oldest value has to
    // be written last to win.
    EXPECT_EQ(undo_items(), (std::vector<int>{12, 11, 10}));
    EXPECT_TRUE(history->empty());
    EXPECT_EQ(history->newest().kind, UndoKind::empty);
    EXPECT_EQ(history->next_redo(), ActionKind::paint);
    EXPECT_EQ(redo_items(), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(history->redo_size(), 0);
    EXPECT_EQ(history->next_undo(), ActionKind::paint);
    EXPECT_TRUE(redo_items().empty()) << "redid past the newest action";
}

// Four pushes give four actions: the place_tile record closes the paint action, so the paint
// record after it cannot rejoin it and stands alone. No end_action is needed, since the change of
// kind has already left nothing open.
TEST_F(UndoHistoryTest, ARecordOfAnotherKindThanTheOpenActionIsAnActionOfItsOwn) {
    history->begin_action(ActionKind::paint);
    history->push(ActionKind::paint, numbered_record(1), true);
    history->push(ActionKind::place_tile, numbered_record(2), true);  // ends the stroke
    history->push(ActionKind::paint, numbered_record(3), true);
    history->push(ActionKind::colour, numbered_record(4), true);
    EXPECT_FALSE(history->open_action().has_value());
    EXPECT_EQ(history->size(), 4);
    EXPECT_EQ(history->next_undo(), ActionKind::colour);
}

TEST_F(UndoHistoryTest, AnActionKeepsTheNameItWasBegunWithThroughUndoAndRedo) {
    history->begin_action(ActionKind::import, "Import tileset-06/tiles.png");
    history->push(ActionKind::import, numbered_record(1), true);
    history->end_action();
    push_action(ActionKind::import, 2, 1);  // unnamed: the kind's name
    EXPECT_EQ(history->next_undo_name(), "Import");
    // Moves the unnamed import to the redo list, so the named one becomes next to undo and both
    // names can be read at once.
    undo_items();
    EXPECT_EQ(history->next_undo_name(), "Import tileset-06/tiles.png");
    EXPECT_EQ(history->next_redo_name(), "Import");
    undo_items();
    EXPECT_EQ(history->next_undo_name(), std::nullopt);
    EXPECT_EQ(history->next_redo_name(), "Import tileset-06/tiles.png");

    // A name longer than an action keeps is cut, not spilled.
    const std::string long_name(kLongestActionName + 10, 'x');
    history->begin_action(ActionKind::import, long_name);
    history->push(ActionKind::import, numbered_record(3), true);
    history->end_action();
    EXPECT_EQ(history->next_undo_name(), long_name.substr(0, kLongestActionName));
}

// Opening and closing an action must not count as an edit; otherwise a stroke that changes nothing
// would cost the user the colour action waiting to be redone.
TEST_F(UndoHistoryTest, AnActionThatRecordsNothingLeavesTheHistoryAndTheRedoListAlone) {
    push_action(ActionKind::paint, 1, 2);
    push_action(ActionKind::colour, 3, 1);
    undo_items();
    push_action(ActionKind::paint, 0, 0);
    EXPECT_EQ(history->size(), 1);
    EXPECT_EQ(history->next_redo(), ActionKind::colour);
}

// The redo list goes at the first push, not at begin_action. Of three actions two are undone,
// leaving records 1 and 2; the new action then makes the size 2, and undoing gives 9 first, then 2
// and 1.
TEST_F(UndoHistoryTest, TheFirstRecordOfANewActionClearsTheRedoList) {
    push_action(ActionKind::paint, 1, 2);
    push_action(ActionKind::colour, 3, 1);
    push_action(ActionKind::properties, 4, 1);
    undo_items();
    undo_items();
    ASSERT_EQ(history->redo_size(), 2);
    history->begin_action(ActionKind::paint);
    EXPECT_EQ(history->redo_size(), 2) << "opening an action is no edit yet";
    history->push(ActionKind::paint, numbered_record(9), true);
    EXPECT_EQ(history->redo_size(), 0);
    EXPECT_EQ(history->size(), 2);
    history->end_action();
    EXPECT_EQ(undo_items(), (std::vector<int>{9}));
    EXPECT_EQ(undo_items(), (std::vector<int>{2, 1}));
}

TEST_F(UndoHistoryTest, KeepsTheNewestHundredActionsWholeWhateverTheirSize) {
    // Actions hold one to four records in turn, and numbering them from 10 * n keeps their items
    // apart. Action 249 has 249 % 4 + 1 = 2 records, 2490 and 2491, so undo must yield 2491, 2490.
    // Actions 0 to 149 are gone.
    for (int n = 0; n < 250; ++n) push_action(ActionKind::paint, 10 * n, 1 + n % 4);
    EXPECT_EQ(history->size(), kUndoCapacity);
    for (int n = 249; n >= 150; --n) {
        std::vector<int> expected;
        for (int r = n % 4; r >= 0; --r) expected.push_back(10 * n + r);
        ASSERT_EQ(undo_items(), expected) << n;
    }
    EXPECT_TRUE(history->empty());
    EXPECT_EQ(history->redo_size(), kUndoCapacity);
}

TEST_F(UndoHistoryTest, RunningOutOfRecordsDropsTheOldestActions) {
    constexpr int kRecordsPerAction = 1000;
    for (int n = 0; n < 20; ++n) push_action(ActionKind::paint, kRecordsPerAction * n, kRecordsPerAction);
    // The division rounds down because an action is dropped whole, never trimmed to fit. The check
    // relies on the record capacity running out before the twenty actions pushed here and before
    // the limit on actions does.
    EXPECT_EQ(history->size(), kUndoRecordCapacity / kRecordsPerAction);
    EXPECT_LE(history->record_count(), kUndoRecordCapacity);
    EXPECT_EQ(undo_items().front(), 20 * kRecordsPerAction - 1);
}

// Bytes records keep their old bytes in the arena; each action here keeps a quarter of it.
class UndoHistoryBytesTest : public UndoHistoryTest {
protected:
    static constexpr std::size_t kQuarter = kUndoArenaSize / 4;

    // Without an open action each call becomes an action of its own; between begin_action and
    // end_action it joins the open paste. The result is false when the history could not keep the
    // record. The length is left out here because the history fills it in.
    bool push_bytes(int item, std::size_t length, std::uint8_t fill) {
        const std::vector<std::uint8_t> old(length, fill);
        return history->push_bytes(ActionKind::paste,
                                   {.item = static_cast<std::int16_t>(item), .kind = UndoKind::bytes}, old);
    }

    std::vector<std::uint8_t> kept_bytes(const UndoRecord& record) {
        // Bytes that run past the arena's end come back as two runs, to be joined in this order;
        // otherwise the second run is empty.
        const auto [first_run, second_run] = history->kept_bytes(record);
        std::vector<std::uint8_t> bytes(first_run.begin(), first_run.end());
        bytes.insert(bytes.end(), second_run.begin(), second_run.end());
        return bytes;
    }
};

TEST_F(UndoHistoryBytesTest, KeepsTheOldBytesOfEachRecordAcrossTheArenasWrap) {
    // One byte over a quarter makes four records too big for the arena, so three stay. With the
    // arena size divisible by four and records laid end to end from offset 0, record 3 starts at 3
    // * kQuarter + 3 and has its last four bytes at the arena's start. The distinct fill values
    // would expose bytes overwritten by a neighbour.
    for (int n = 0; n < 6; ++n) ASSERT_TRUE(push_bytes(n, kQuarter + 1, static_cast<std::uint8_t>(n + 1)));
    // Three quarters and a bit fit at a time: the oldest go as the arena wraps, and the bytes
    // of the oldest one kept, number 3, run across the arena's end.
    EXPECT_EQ(history->size(), 3);
    for (int n = 5; n >= 3; --n) {
        // With nothing to undo the callback would not run and its checks would pass unseen; the
        // flag turns that into a failure.
        bool seen = false;
        history->undo_action([&](UndoRecord& record) {
            seen = true;
            EXPECT_EQ(record.item, n);
            EXPECT_EQ(record.length, kQuarter + 1);
            EXPECT_EQ(kept_bytes(record), std::vector<std::uint8_t>(kQuarter + 1, static_cast<std::uint8_t>(n + 1)));
            EXPECT_EQ(history->kept_bytes(record)[1].empty(), n != 3);
        });
        ASSERT_TRUE(seen);
    }
}

TEST_F(UndoHistoryBytesTest, BytesTooManyForTheArenaEmptyTheHistoryAndTheRestOfTheirAction) {
    ASSERT_TRUE(push_bytes(1, 16, 0xAA));
    history->begin_action(ActionKind::paste);
    // One byte more than the whole arena cannot fit even after dropping everything, so record 1 is
    // lost as well.
    EXPECT_FALSE(push_bytes(2, kUndoArenaSize + 1, 0xBB));
    EXPECT_TRUE(history->empty());
    // These 16 bytes would fit, but the action has already lost a record, so the rest of it is
    // refused until end_action.
    EXPECT_FALSE(push_bytes(3, 16, 0xCC)) << "half an action must not be undoable";
    history->end_action();
    EXPECT_TRUE(history->empty());
    // An empty history does not mean unchanged data: the edits that could not be kept still
    // happened and can no longer be undone.
    EXPECT_TRUE(history->differs_from_saved());
    EXPECT_TRUE(push_bytes(4, 16, 0xDD));
    EXPECT_EQ(history->size(), 1);
}

// Where the data stands against the last save, after a script of history steps.
struct SavedPointCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    // 'c' an action that changes data, 'n' one that changes nothing, 'u' undo, 'r' redo,
    // 's' save.
    std::string steps;
    bool differs;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of SavedPointCase.
void PrintTo(const SavedPointCase& test, std::ostream* out) { *out << test.name; }

class SavedPointTest : public UndoHistoryTest, public ::testing::WithParamInterface<SavedPointCase> {};

TEST_P(SavedPointTest, TheDataDiffersFromTheSavedStateOnlyWhenAChangeLiesBetween) {
    int item = 0;
    for (const char step : GetParam().steps) {
        switch (step) {
        case 'c': push_action(ActionKind::paint, ++item, 1, true); break;
        case 'n': push_action(ActionKind::place_tile, ++item, 1, false); break;
        case 'u': undo_items(); break;
        case 'r': redo_items(); break;
        case 's': history->mark_saved(); break;
        // FAIL returns from the test body, so a mistyped step cannot reach the final comparison
        // and pass by chance.
        default: FAIL() << "unknown step " << step;
        }
    }
    EXPECT_EQ(history->differs_from_saved(), GetParam().differs);
}

// The 100 has to match kUndoCapacity: these actions fill the history exactly, so one recorded
// before them is pushed out.
std::string hundred_and(const std::string& steps) { return std::string(100, 'n') + steps; }

// In "ccsuur" two undos and one redo end one change short of the save, so the data differs. In
// "csuc" the new change discards the redo list that led back to the save. "nsun" discards one too,
// but it held no data change, so nothing differs. In the last case the change made after the save
// is pushed out by a hundred others, and undoing all of those still cannot reach the saved state.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SavedPointTest,
    ::testing::Values(SavedPointCase{"fresh", "", false}, SavedPointCase{"one_change", "c", true},
                      SavedPointCase{"a_change_undone", "cu", false}, SavedPointCase{"undone_and_redone", "cur", true},
                      SavedPointCase{"an_action_that_changed_nothing", "n", false},
                      SavedPointCase{"undoing_what_changed_nothing", "cnsu", false},
                      SavedPointCase{"saved_then_undone", "csu", true},
                      SavedPointCase{"saved_undone_redone", "csur", false},
                      SavedPointCase{"back_to_the_save_through_redo", "ccsuur", true},
                      SavedPointCase{"redo_list_dropped_over_the_save", "csuc", true},
                      SavedPointCase{"redo_list_without_change_dropped", "nsun", false},
                      SavedPointCase{"redo_list_without_change_dropped_then_change", "nsunc", true},
                      SavedPointCase{"saved_state_dropped_with_the_oldest", "sc" + hundred_and(""), true},
                      SavedPointCase{"unchanged_oldest_dropped", "s" + hundred_and("n"), false},
                      SavedPointCase{"dropped_then_all_undone", "sc" + hundred_and(std::string(100, 'u')), true}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace tessaloon::workspace
