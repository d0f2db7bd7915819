#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QComboBox>
#include <QFont>
#include <QWidget>

#include "shell/command_ids.hpp"
#include "views/view_geometry.hpp"
#include "views/zoom.hpp"
#include "workspace/ids.hpp"
#include "workspace/selection_place.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::shell {

// The tileset, palette and subpalette lists of the main window with their labels. Only a
// selection the user changes is reported; the editor's own selections raise nothing.
class SelectionLists {
public:
    // chosen receives the list's id and the position of the newly selected item.
    SelectionLists(QWidget& client_area, std::function<void(ListId, int)> chosen);

    // The current tileset's palette catalogue as "group/index" items, the first selected.
    void fill_palette_list(const workspace::Workspace& workspace, workspace::TilesetNumber tileset);
    // Each list shows its part of the place, the palette list refilled for its tileset.
    void show_place(const workspace::Workspace& workspace, workspace::SelectionPlace place);

    QComboBox& tileset_list() const { return *tileset_list_; }
    QComboBox& palette_list() const { return *palette_list_; }
    QComboBox& subpalette_list() const { return *subpalette_list_; }

    // Moves the lists and labels to their places in the magnified layout and magnifies them,
    // text and all, as the views are.
    void set_zoom(views::ZoomFactor zoom);

private:
    QComboBox* add_list(QWidget& client_area, ListId id, int x, int y, int width);
    void add_label(QWidget& client_area, const char* text, int x, int y);

    // A list or label with its place in the layout and its font at zoom 1. A label's size
    // follows its text; a list's is fixed.
    struct Placed {
        QWidget* widget;
        views::ClientPoint at;
        std::optional<views::ClientSize> size;
        QFont font;
    };

    std::function<void(ListId, int)> chosen_;
    std::vector<Placed> placed_;
    QComboBox* tileset_list_;
    QComboBox* palette_list_;
    QComboBox* subpalette_list_;
};

}  // namespace tessaloon::shell
