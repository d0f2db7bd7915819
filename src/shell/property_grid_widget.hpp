#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QLineEdit>
#include <QWidget>

#include "views/property_grid.hpp"
#include "views/zoom.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::shell {

// "Properties": 16 boxes showing the current arrangement's property bytes in hexadecimal.
// What the user types is stored at once, one action for each box edited; Ctrl+Z and the Redo
// keys in a box are the editor's Undo and Redo, not the box's.
// A box whose text is not one or two hex digits shows so while it is edited (the text is still
// read as typed), and the byte it stores goes to the status bar.
// Tab and Shift+Tab go round the 16 boxes in reading order and select the text they reach, so
// a whole block can be typed in one go.
class PropertyGridWidget : public QWidget {
public:
    explicit PropertyGridWidget(workspace::EditorState& state, QWidget* parent = nullptr);

    // Refresh views' part: all 16 texts are rewritten before anything can be read back.
    void show_properties();

    QLineEdit& box(int index) const { return *boxes_[static_cast<std::size_t>(index)]; }

    // The box under the pointer, or none once it has left them.
    using Hover = std::function<void(std::optional<int>)>;
    void on_hover(Hover hover) { hover_ = std::move(hover); }

    // While a box is edited: what its text will store, for the status bar.
    using Stored = std::function<void(const QString&)>;
    void on_stored(Stored stored) { stored_ = std::move(stored); }

    // The boxes move and grow with the magnified layout.
    void set_zoom(views::ZoomFactor zoom);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void read_back();
    // A box whose text is not one or two hex digits turns red with the tip that says what to type.
    void mark_box(int index);
    // Tab or Shift+Tab in box `from`: the next or previous box, round from the last to the first.
    void move_focus(int from, bool forward);
    std::optional<int> index_of(const QObject* box) const;

    workspace::EditorState& state_;
    std::array<QLineEdit*, views::kPropertyBoxCount> boxes_{};
    bool rewriting_ = false;
    Hover hover_;
    Stored stored_;
};

}  // namespace tessaloon::shell
