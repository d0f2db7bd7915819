#pragma once

#include "views/view_text.hpp"
#include "views/view_update.hpp"
#include "workspace/colour.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::views {

// "Palette Edit": red, green and blue sliders, 0..31 each. Their positions are the only place
// the three components are kept between notifications; the shell's slider controls hold them.
enum class ColourSlider { red, green, blue };

// The position of a slider after one request.
int slider_step(int position, ScrollRequest request, int thumb);

// One notification from `slider`: moves it by the request, then writes the colour that the
// three sliders show into the current palette colour of the ROM image (also when the request
// moved nothing, which rewrites the word without bit 15) and reloads the working palette.
// `sliders` holds the positions before the notification. The shell then syncs the sliders.
ViewUpdate slider_moved(workspace::EditorState& state, workspace::ColourComponents sliders, ColourSlider slider,
                        ScrollRequest request, int thumb);

// A press on a slider (its thumb, its groove or an arrow) opens a colour action, and its
// release closes it: a drag or the repeats of a held arrow are one colour change. A
// notification without a press, from the keyboard or the wheel, is an action of its own.
void slider_press(workspace::EditorState& state);
void slider_release(workspace::EditorState& state);

// Where the three sliders stand for the current colour: what Sync sliders sets them to.
workspace::ColourComponents slider_positions(const workspace::EditorState& state);

// The label right of a slider: its letter and the position left-aligned in three characters,
// "R5  ", "G31 ".
ViewText slider_label(ColourSlider slider, int position);

}  // namespace tessaloon::views
