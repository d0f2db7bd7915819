#pragma once

#include <array>
#include <functional>

#include <QWidget>

#include "shell/request_scroll_bar.hpp"
#include "views/colour_editor.hpp"
#include "views/zoom.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::shell {

// "Palette Edit": the red, green and blue sliders with their labels. A slider request goes to
// the logic, which writes the colour; the labels always show the sliders' positions.
class ColourEditorWidget : public QWidget {
public:
    using ApplyUpdate = std::function<void(views::ViewUpdate)>;

    ColourEditorWidget(workspace::EditorState& state, ApplyUpdate apply_update, QWidget* parent = nullptr);

    // Sync sliders: moves the three sliders without raising a request.
    void show_positions(workspace::ColourComponents positions);
    workspace::ColourComponents positions() const;

    RequestScrollBar& slider(views::ColourSlider which) const;

    // The sliders and their labels move and grow with the magnified layout.
    void set_zoom(views::ZoomFactor zoom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void slider_request(views::ColourSlider which, views::ScrollRequest request, int thumb);

    workspace::EditorState& state_;
    ApplyUpdate apply_update_;
    std::array<RequestScrollBar*, 3> sliders_{};
    views::ZoomFactor zoom_ = views::kActualSize;
};

}  // namespace tessaloon::shell
