#pragma once

#include <functional>

#include <QLineEdit>

#include "views/view_update.hpp"
#include "workspace/colour.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::shell {

// Palette Edit's text box: the current colour as "#RRGGBB". Return applies what was typed, as
// #RRGGBB or a BGR555 word ($7FFF, 0x7FFF), as one colour change; a malformed entry is refused,
// and the box turns red with a tip naming the two forms until it is typed into again.
class ColourTextBox : public QLineEdit {
public:
    using ApplyUpdate = std::function<void(views::ViewUpdate)>;

    ColourTextBox(workspace::EditorState& state, ApplyUpdate apply_update, QWidget* parent = nullptr);

    // Sync sliders' part: the box shows the colour the sliders show.
    void show_colour(workspace::ColourComponents colour);

private:
    void enter();
    void mark_refused(bool refused);

    workspace::EditorState& state_;
    ApplyUpdate apply_update_;
};

}  // namespace tessaloon::shell
