/*
 * Turns slider notifications into colour changes and the current colour back into slider
 * positions. A notification passes through clamping, one scroll step, a write of the colour and a
 * reload of the working palette. The sliders' positions come in as an argument and are not stored
 * here; after the write, slider_positions derives them again from the state.
 */
#include "views/colour_editor.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "views/view_geometry.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/selection_operations.hpp"

namespace tessaloon::views {

using workspace::ColourComponents;

namespace {

// Returns a reference into the caller's components, so that assigning to it moves that one slider
// and leaves the other two alone.
int& position_of(ColourComponents& sliders, ColourSlider slider) {
    switch (slider) {
    case ColourSlider::red: return sliders.red;
    case ColourSlider::green: return sliders.green;
    case ColourSlider::blue: break;
    }
    return sliders.blue;
}

ColourComponents clamped(ColourComponents sliders) {
    return {std::clamp(sliders.red, 0, kSliderMaximum), std::clamp(sliders.green, 0, kSliderMaximum),
            std::clamp(sliders.blue, 0, kSliderMaximum)};
}

}  // namespace

int slider_step(int position, ScrollRequest request, int thumb) {
    return scroll_step(position, kSliderMaximum, request, thumb);
}

ViewUpdate slider_moved(workspace::EditorState& state, ColourComponents sliders, ColourSlider slider,
                        ScrollRequest request, int thumb) {
    // All three are brought into 0..31 first, because the two sliders that did not move are
    // written into the colour as well.
    ColourComponents moved = clamped(sliders);
    int& position = position_of(moved, slider);
    position = slider_step(position, request, thumb);
    workspace::set_colour(state, moved);
    // The reload has to follow set_colour: the working palette is taken from the image, and
    // reloading first would leave the old colour on screen.
    workspace::reload_working_palette(state);
    return ViewUpdate::sync_sliders_and_refresh_views;
}

// The begin and end calls name the same action kind and have to be paired, one press to one
// release.
void slider_press(workspace::EditorState& state) { state.undo_history.begin_action(workspace::ActionKind::colour); }

void slider_release(workspace::EditorState& state) { state.undo_history.end_action(workspace::ActionKind::colour); }

ColourComponents slider_positions(const workspace::EditorState& state) {
    return workspace::components_of(workspace::current_display_colour(state));
}

ViewText slider_label(ColourSlider slider, int position) {
    // Each label is the slider's letter and its position left-aligned in three characters.
    std::array<char, ViewText::kCapacity + 1> text{};
    const char letter = slider == ColourSlider::red ? 'R' : slider == ColourSlider::green ? 'G' : 'B';
    const int length = std::snprintf(text.data(), text.size(), "%c%-3d", letter, position);
    // snprintf returns the length it wanted, which may exceed the buffer, or a negative value on
    // failure; the clamp keeps the view inside the array.
    return ViewText(std::string_view(text.data(), std::size_t(std::clamp(length, 0, int(ViewText::kCapacity)))));
}

}  // namespace tessaloon::views
