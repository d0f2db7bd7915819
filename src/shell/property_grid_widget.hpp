#pragma once

#include <array>

#include <QLineEdit>
#include <QWidget>

#include "views/property_grid.hpp"
#include "workspace/editor_state.hpp"

namespace tessaloon::shell {

// "Properties": 16 boxes showing the current arrangement's property bytes in hexadecimal.
// What the user types is stored at once, one action for each box edited; Ctrl+Z and the Redo
// keys in a box are the editor's Undo and Redo, not the box's.
class PropertyGridWidget : public QWidget {
public:
    explicit PropertyGridWidget(workspace::EditorState& state, QWidget* parent = nullptr);

    // Refresh views' part: all 16 texts are rewritten before anything can be read back.
    void show_properties();

    QLineEdit& box(int index) const { return *boxes_[static_cast<std::size_t>(index)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void read_back();
    void end_box_edit();

    workspace::EditorState& state_;
    std::array<QLineEdit*, views::kPropertyBoxCount> boxes_{};
    bool rewriting_ = false;
};

}  // namespace tessaloon::shell
