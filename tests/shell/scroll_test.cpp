// The Arrangements strip's scroll bar and the three colour sliders report what the user asked
// for; the logic decides where they stand.
#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "shell_fixture.hpp"
#include "workspace/selection_operations.hpp"

using tessaloon::shell::RequestScrollBar;
using tessaloon::testing::EditorWindow;
using tessaloon::views::ColourSlider;
namespace workspace = tessaloon::workspace;

namespace {

// The ROM image's word for the current colour of the current palette.
std::uint16_t current_colour_word(EditorWindow& editor) {
    // Reads the image and not the working palette, so the tests see what a slider really stored.
    auto& state = editor.state();
    const auto& entry =
        state.workspace.tileset(state.selection.tileset).catalogue.entries[std::size_t(state.selection.palette_entry)];
    // A colour is a 2-byte word and a subpalette takes 32 bytes, or 16 colours. Colour 5 of
    // subpalette 2 lies 32 * 2 + 2 * 5 = 74 bytes into the palette.
    const tessaloon::rom::FileOffset at =
        entry.offset + std::uint32_t(32 * state.selection.subpalette + 2 * state.selection.colour);
    return state.image.word(at);
}

// Puts the word straight into the image, without a slider request. The working palette and the
// sliders do not notice such a write, so both are brought up to date here; otherwise the next
// slider step would start from old components.
void set_current_colour_word(EditorWindow& editor, std::uint16_t word) {
    auto& state = editor.state();
    const auto& entry =
        state.workspace.tileset(state.selection.tileset).catalogue.entries[std::size_t(state.selection.palette_entry)];
    state.image.set_word(entry.offset + std::uint32_t(32 * state.selection.subpalette + 2 * state.selection.colour),
                         word);
    workspace::reload_working_palette(state);
    editor.window().sync_sliders();
}

// What the thumb does while it is dragged to `position`: Qt reports tracking moves.
void drag_thumb_to(RequestScrollBar& bar, int position) {
    // The slider has to be down first: QAbstractSlider emits sliderMoved only while it is pressed.
    // The thumb stays held until release_thumb().
    bar.setSliderDown(true);
    bar.setSliderPosition(position);
}

void release_thumb(RequestScrollBar& bar) { bar.setSliderDown(false); }

}  // namespace

// Each test drives the real widgets with Qt actions or events and then checks two things: the
// editor's state or image, and the position the widget was given back.
class ScrollTest : public QObject {
    Q_OBJECT

private slots:
    void TheStripScrollBarMovesOneColumnPerStepAndFollowsTheThumb() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& strip = editor.window().views().arrangements_strip();
        RequestScrollBar& bar = strip.scroll_bar();
        auto& state = editor.state();
        QCOMPARE(bar.minimum(), 0);
        // The largest first column, not the number of columns. The steps and the wheel below must
        // both stop at it.
        QCOMPARE(bar.maximum(), 241);

        // Single and page steps both move one column, and a step past either end stays put. The
        // jumps to the minimum and maximum are ignored, so 10 stays 10.
        const struct {
            QAbstractSlider::SliderAction action;
            int from;
            int to;
        } steps[] = {
            {QAbstractSlider::SliderSingleStepSub, 0, 0},     {QAbstractSlider::SliderSingleStepAdd, 0, 1},
            {QAbstractSlider::SliderPageStepAdd, 1, 2},       {QAbstractSlider::SliderPageStepSub, 2, 1},
            {QAbstractSlider::SliderSingleStepAdd, 241, 241}, {QAbstractSlider::SliderToMaximum, 10, 10},
            {QAbstractSlider::SliderToMinimum, 10, 10},
        };
        for (const auto& step : steps) {
            // The state and the bar are set together, as a row does not continue from the one
            // before it.
            state.selection.arrangement_scroll = step.from;
            bar.show_position(step.from);
            bar.triggerAction(step.action);
            QCOMPARE(state.selection.arrangement_scroll, step.to);
            // The bar must agree with the state even where the request was refused, as with a jump
            // that Qt itself would have carried out.
            QCOMPARE(bar.value(), step.to);
        }

        drag_thumb_to(bar, 200);
        // Checked with the thumb still held: the strip follows the drag and does not wait for the
        // release.
        QCOMPARE(state.selection.arrangement_scroll, 200);
        release_thumb(bar);
        // The release must not move the strip once more.
        QCOMPARE(state.selection.arrangement_scroll, 200);
        QCOMPARE(bar.value(), 200);
        QCOMPARE(state.selection.arrangement.value, 0);  // scrolling chooses nothing

        // The strip now starts at column 200: a press in its first cell chooses arrangement 800.
        tessaloon::testing::press(editor.view("arrange"), {1, 1});
        tessaloon::testing::release(editor.view("arrange"), {1, 1});
        // A column holds four arrangements, so column 200 starts at 200 * 4 = 800.
        QCOMPARE(state.selection.arrangement.value, 800);
    }

    void ASliderStepWritesTheColourIntoTheImageAndTheSlidersFollow() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& colours = editor.window().views().colour_editor();
        // Three different components, none at an end of its range, so a mix-up of channels or a
        // lost step would show.
        set_current_colour_word(editor, workspace::to_bgr555({10, 20, 30}).value);
        QCOMPARE(colours.positions(), (workspace::ColourComponents{10, 20, 30}));

        colours.slider(ColourSlider::red).triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(current_colour_word(editor), workspace::to_bgr555({11, 20, 30}).value);
        // A page step also moves by one, from 20 to 19, and leaves red and blue as they were.
        colours.slider(ColourSlider::green).triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(current_colour_word(editor), workspace::to_bgr555({11, 19, 30}).value);
        drag_thumb_to(colours.slider(ColourSlider::blue), 17);
        release_thumb(colours.slider(ColourSlider::blue));
        QCOMPARE(current_colour_word(editor), workspace::to_bgr555({11, 19, 17}).value);
        QCOMPARE(colours.positions(), (workspace::ColourComponents{11, 19, 17}));
        // The working palette, and so every view, shows the new colour at once.
        QCOMPARE(workspace::current_display_colour(editor.state()),
                 workspace::to_display(workspace::to_bgr555({11, 19, 17})));
        // The changes went through the undo history as colour edits, so Undo can take them back.
        QCOMPARE(editor.state().undo_history.next_undo(), workspace::ActionKind::colour);
    }

    void ASliderStaysWithin0To31AndARequestThatMovesNothingStillRewritesTheColour() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& colours = editor.window().views().colour_editor();
        // All 16 bits are set, one more than three 5-bit components use; the sliders show 31 for
        // each.
        set_current_colour_word(editor, 0xFFFF);
        QCOMPARE(colours.positions(), (workspace::ColourComponents{31, 31, 31}));

        colours.slider(ColourSlider::red).triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(colours.positions(), (workspace::ColourComponents{31, 31, 31}));
        // Red cannot go past 31, yet the request still writes the word anew from its components:
        // 31 + 31 * 32 + 31 * 1024 = 0x7FFF. The top bit, which belongs to no component, is
        // cleared by that.
        QCOMPARE(current_colour_word(editor), std::uint16_t{0x7FFF});

        // The lower end: green is already 0 and must not wrap round to 31.
        set_current_colour_word(editor, 0x0000);
        colours.slider(ColourSlider::green).triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(colours.positions(), (workspace::ColourComponents{0, 0, 0}));
    }

    void ChoosingAColourOrAPaletteSyncsTheSlidersWithoutWritingAColour() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& state = editor.state();
        auto& lists = editor.window().lists();
        // The test chooses entry 1, so the synthetic image needs at least two palettes.
        QVERIFY(lists.palette_list().count() >= 2);
        // A copy, since state.image goes on being the live image that a stray write would change.
        const auto image_before = std::vector<std::uint8_t>(state.image.bytes().begin(), state.image.bytes().end());

        lists.palette_list().setCurrentIndex(1);
        QCOMPARE(state.selection.palette_entry, 1);
        QCOMPARE(editor.window().views().colour_editor().positions(),
                 workspace::components_of(workspace::current_display_colour(state)));

        // This point lies in the cell of colour 9 in the palette view.
        tessaloon::testing::press(editor.view("pal"), {20, 20});
        tessaloon::testing::release(editor.view("pal"), {20, 20});
        QCOMPARE(state.selection.colour, 9);
        QCOMPARE(editor.window().views().colour_editor().positions(),
                 workspace::components_of(workspace::current_display_colour(state)));
        // Moving the sliders to a newly chosen colour must not be taken for a request by the user,
        // which would write to the image.
        QVERIFY(std::equal(image_before.begin(), image_before.end(), state.image.bytes().begin()));
    }

    void TheMouseWheelOverTheStripMovesOneColumnANotch() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& state = editor.state();
        QWidget& picture = editor.view("arrange");
        // The delta is passed as the angle, where 120 is one notch of a usual wheel; the pixel
        // delta stays empty. sendEvent() returns after the event is handled, so the result can be
        // checked at once.
        const auto turn = [&](QPoint delta) {
            QWheelEvent wheel(QPointF(40, 40), QPointF(picture.mapToGlobal(QPoint(40, 40))), QPoint(), delta,
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&picture, &wheel);
        };
        // The rows build on one another. From 4, one notch back gives 3, the first half notch
        // changes nothing and the second completes the step to 4. Ten notches back from 5 stop at
        // 0.
        const struct {
            QPoint delta;
            int scroll;
        } turns[] = {
            {{0, -120}, 1}, {{0, -360}, 4}, {{0, 120}, 3}, {{0, -60}, 3}, {{0, -60}, 4},  // half notches add up
            {{-120, 0}, 5},                                                               // a sideways wheel
            {{0, 1200}, 0}, {{0, 120}, 0},                                                // never before the first
        };
        for (const auto& t : turns) {
            turn(t.delta);
            QCOMPARE(state.selection.arrangement_scroll, t.scroll);
            QCOMPARE(editor.window().views().arrangements_strip().scroll_bar().value(), t.scroll);
        }
        // Only the state is set, and the bar still stands at 0. Four notches from 240 stop at 241,
        // while counting from the bar would give 4.
        state.selection.arrangement_scroll = 240;
        turn({0, -480});
        QCOMPARE(state.selection.arrangement_scroll, 241);
        QCOMPARE(state.selection.arrangement.value, 0);  // scrolling chooses nothing
    }
};

QTEST_MAIN(ScrollTest)
#include "scroll_test.moc"
