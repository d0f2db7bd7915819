// What one press of a view groups into one undo action, decided by the views' input mappings
// alone: each case plays a gesture on them, then as many Undo calls as it should have made
// actions must bring every byte back, and one more finds nothing to undo.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string_view>
#include <vector>

#include "view_fixture.hpp"
#include "views/arrange_editor.hpp"
#include "views/colour_editor.hpp"
#include "views/property_grid.hpp"
#include "views/tile_editor.hpp"
#include "workspace/edit_operations.hpp"

namespace tessaloon::views {
namespace {

using workspace::ActionKind;
using workspace::EditorState;

// SetUp's catalogue entry and snapshot() must both use this range; if they parted, a colour change
// would go unseen by the comparison.
constexpr rom::FileOffset kPalette{0x12340};
constexpr std::size_t kPaletteBytes = 192;

using Gesture = std::function<void(EditorState&)>;

// One event of a gesture, as the binding forwards it.
Gesture press(Layer layer, ClientPoint point) {
    // Captures by value, because the event is played long after this function's arguments are
    // gone.
    return [=](EditorState& s) { tile_editor_press(s, layer, point); };
}
Gesture drag(Layer layer, ClientPoint point) {
    // Differs from hover only in the last argument, which says that the button is held.
    return [=](EditorState& s) { tile_editor_pointer(s, layer, point, true); };
}
Gesture hover(Layer layer, ClientPoint point) {
    return [=](EditorState& s) { tile_editor_pointer(s, layer, point, false); };
}
Gesture release() {
    return [](EditorState& s) { tile_editor_release(s); };
}
Gesture choose(workspace::DrawingTool tool) {
    // Sets the tool directly in the state. This must not count as an action:
    // rectangle_after_a_stroke chooses a tool between its two gestures and still expects two.
    return [=](EditorState& s) { s.drawing.tool = tool; };
}
// The slides between this and slider_up count as one action. Without the pair each slide stands
// alone, as slider_stepped_by_keys expects.
Gesture slider_down() {
    return [](EditorState& s) { slider_press(s); };
}
Gesture slider_up() {
    return [](EditorState& s) { slider_release(s); };
}
// The red slider standing at `red`: its thumb dragged to `thumb`, or one step right by a key.
Gesture slide(int red, int thumb) {
    // The event carries the colour as it was before the move, so a case must chain its slides:
    // slide(0, 4) is followed by slide(4, 9).
    return [=](EditorState& s) { slider_moved(s, {red, 0, 0}, ColourSlider::red, ScrollRequest::thumb_track, thumb); };
}
Gesture step_right(int red) {
    // A line step does not come with a thumb position, so 0 is passed for it. The cases raise red
    // by one from step to step.
    return [=](EditorState& s) { slider_moved(s, {red, 0, 0}, ColourSlider::red, ScrollRequest::line_right, 0); };
}
// The grid as it reads after the first box was typed into.
Gesture type_first_box(std::string_view text) {
    // The text is held as a view, so it must outlive the gesture; the string literals in the cases
    // do. The array of texts lives only for the call.
    return [=](EditorState& s) {
        std::array<std::string_view, kPropertyBoxCount> texts;
        texts.fill("00");
        texts[0] = text;
        read_back_properties(s, texts);
    };
}
// Ends a run of typing: what is typed into the same box afterwards starts a new action, as
// typing_into_a_box_twice checks.
Gesture box_left() {
    return [](EditorState& s) { property_edit_finished(s); };
}
// Has no matching release, as each press is expected to be an action of its own.
Gesture arrange(PointerButton button, ClientPoint point) {
    return [=](EditorState& s) { arrange_editor_press(s, button, point, false); };
}

// One row of the table: the events in playing order, the number of undo steps they must leave and
// the kind of the latest one. The name becomes part of the test's name, so it must be unique and
// use only letters, digits and underscores.
struct GroupingCase {
    std::string_view name;
    std::vector<Gesture> gesture;
    int actions;
    ActionKind newest;
};

// GoogleTest finds this by argument lookup and prints the name; otherwise a failure would show the
// case as raw bytes.
void PrintTo(const GroupingCase& c, std::ostream* out) { *out << c.name; }

class ActionGrouping : public ViewTest, public ::testing::WithParamInterface<GroupingCase> {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        state->workspace.rom_loaded = true;
        // Gives the colour edits a palette to write to, placed where snapshot() looks for changes.
        tileset().catalogue.entries[0] = {.group = 4, .index = 0, .offset = kPalette};
        tileset().catalogue.count = 1;
        state->selection.colour = 5;
        state->selection.tile = workspace::TileNumber{9};
    }

    // Everything the gestures can change.
    struct Snapshot {
        // These are copies, not views, so the snapshot taken before a gesture keeps the old bytes
        // while the state is edited.
        std::vector<std::uint8_t> graphics, arrangements, palette;
        std::vector<workspace::PropertyBlock> properties;
        bool operator==(const Snapshot&) const = default;
    };
    // Copies the palette from the image itself and the other data from the tileset. A new kind of
    // edit that writes elsewhere must be added here, or the test would not see whether undo
    // restores it.
    Snapshot snapshot() {
        const std::span<const std::uint8_t> palette = state->image.bytes().subspan(kPalette.value, kPaletteBytes);
        return {{tileset().graphics.begin(), tileset().graphics.end()},
                {tileset().arrangements.begin(), tileset().arrangements.end()},
                {palette.begin(), palette.end()},
                {tileset().properties.begin(), tileset().properties.end()}};
    }
};

// Plays the events on one state, then undoes exactly as many actions as the case names. Too many
// actions in the history fail the size check and too few also make an undo report that nothing was
// left.
TEST_P(ActionGrouping, EachPressMakesOneActionThatOneUndoTakesBackWhole) {
    const GroupingCase& c = GetParam();
    const Snapshot before = snapshot();
    for (const Gesture& event : c.gesture) event(*state);
    // Without this check a gesture that did nothing would pass the comparison after the undo
    // steps, since both snapshots would be equal anyway. It is an assertion because the rest means
    // nothing then.
    ASSERT_NE(snapshot(), before) << "the gesture changed nothing";

    EXPECT_EQ(state->undo_history.size(), c.actions);
    // Has to be read before the loop below, which empties the history.
    EXPECT_EQ(state->undo_history.next_undo(), c.newest);
    for (int i = 0; i < c.actions; ++i) EXPECT_EQ(workspace::undo(*state), workspace::UndoResult::undone);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(workspace::undo(*state), workspace::UndoResult::nothing_to_undo);
}

// The cases pair a gesture with its near miss. A stroke stays one action when it crosses into the
// other layer, and also when its first event is a drag because the press happened elsewhere. A
// second press starts a new action even if the release never came, and moves without the button
// add nothing. Where a case mixes kinds, such as stroke_then_typing, the kind given is that of the
// last action.
INSTANTIATE_TEST_SUITE_P(
    EveryEditingView, ActionGrouping,
    ::testing::Values(
        GroupingCase{"stroke_across_one_editor",
                     {press(Layer::one, {0, 0}), drag(Layer::one, {8, 0}), drag(Layer::one, {16, 8}), release()},
                     1,
                     ActionKind::paint},
        GroupingCase{"stroke_from_layer_one_into_layer_two",
                     {press(Layer::one, {60, 0}), drag(Layer::two, {0, 0}), drag(Layer::two, {8, 0}), release()},
                     1,
                     ActionKind::paint},
        GroupingCase{
            "two_strokes",
            {press(Layer::one, {0, 0}), drag(Layer::one, {8, 0}), release(), press(Layer::one, {0, 8}), release()},
            2,
            ActionKind::paint},
        GroupingCase{"stroke_pressed_on_another_view",
                     {drag(Layer::one, {0, 0}), drag(Layer::one, {8, 0}), release()},
                     1,
                     ActionKind::paint},
        GroupingCase{"press_after_a_release_that_never_came",
                     {press(Layer::one, {0, 0}), drag(Layer::one, {8, 0}), press(Layer::two, {0, 0})},
                     2,
                     ActionKind::paint},
        GroupingCase{"moves_without_the_button_after_the_release",
                     {press(Layer::one, {0, 0}), release(), hover(Layer::one, {8, 0}), hover(Layer::two, {0, 0})},
                     1,
                     ActionKind::paint},
        GroupingCase{"slider_dragged_from_press_to_release",
                     {slider_down(), slide(0, 4), slide(4, 9), slide(9, 20), slider_up()},
                     1,
                     ActionKind::colour},
        GroupingCase{"slider_stepped_by_keys", {step_right(0), step_right(1), step_right(2)}, 3, ActionKind::colour},
        GroupingCase{"slider_pressed_twice",
                     {slider_down(), slide(0, 4), slider_up(), slider_down(), slide(4, 9), slider_up()},
                     2,
                     ActionKind::colour},
        GroupingCase{
            "typing_into_a_box", {type_first_box("1"), type_first_box("1f"), box_left()}, 1, ActionKind::properties},
        GroupingCase{"typing_into_a_box_twice",
                     {type_first_box("1"), type_first_box("1f"), box_left(), type_first_box("2")},
                     2,
                     ActionKind::properties},
        GroupingCase{"stroke_then_typing",
                     {press(Layer::one, {0, 0}), drag(Layer::one, {8, 0}), release(), type_first_box("7")},
                     2,
                     ActionKind::properties},
        GroupingCase{"line_dragged_from_press_to_release",
                     {choose(workspace::DrawingTool::line), press(Layer::one, {0, 0}), drag(Layer::one, {40, 20}),
                      drag(Layer::one, {60, 60}), release()},
                     1,
                     ActionKind::line},
        GroupingCase{"rectangle_after_a_stroke",
                     {press(Layer::one, {0, 0}), drag(Layer::one, {63, 0}), release(),
                      choose(workspace::DrawingTool::filled_rectangle), press(Layer::two, {8, 8}),
                      drag(Layer::two, {30, 30}), release()},
                     2,
                     ActionKind::rectangle},
        GroupingCase{"two_fills",
                     {choose(workspace::DrawingTool::fill), press(Layer::one, {0, 0}), release(),
                      press(Layer::two, {0, 0}), release()},
                     2,
                     ActionKind::fill},
        GroupingCase{"arrange_presses",
                     {arrange(PointerButton::left, {0, 0}), arrange(PointerButton::right, {0, 0}),
                      arrange(PointerButton::left, {20, 20})},
                     3,
                     ActionKind::place_tile}),
    [](const ::testing::TestParamInfo<GroupingCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tessaloon::views
