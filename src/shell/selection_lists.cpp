/*
 * Builds three combo boxes and their labels at fixed places and records each widget in placed_
 * with its place and font at zoom 1. set_zoom works from those records rather than from the
 * widgets' current state, so repeated zooming does not add up. A user's choice goes from
 * currentIndexChanged to chosen_; code that fills or sets a list blocks that list's signals first,
 * so its own changes are not reported.
 */
#include "shell/selection_lists.hpp"

#include <QLabel>
#include <QSignalBlocker>

#include "shell/zoomed_font.hpp"
#include "workspace/selection.hpp"
#include "workspace/selection_operations.hpp"
#include "workspace/tileset_names.hpp"

namespace tessaloon::shell {

namespace {

constexpr int kListHeight = 24;
// About 150 pixels of list when it drops down.
constexpr int kVisibleListItems = 8;

}  // namespace

void SelectionLists::add_label(QWidget& client_area, const char* text, int x, int y) {
    auto* label = new QLabel(text, &client_area);
    label->setMargin(0);
    label->setIndent(0);
    label->adjustSize();
    label->move(x, y);
    // No size is recorded, which tells set_zoom to fit the label to its text instead of scaling a
    // fixed box.
    placed_.push_back({label, {x, y}, std::nullopt, label->font()});
}

void SelectionLists::set_zoom(views::ZoomFactor zoom) {
    for (const Placed& placed : placed_) {
        // The font goes first, because adjustSize below measures the text with it.
        placed.widget->setFont(zoomed_font(placed.font, zoom));
        const views::ClientPoint place = views::zoomed(placed.at, zoom);
        if (placed.size) {
            const views::ClientSize size = views::zoomed(*placed.size, zoom);
            placed.widget->setGeometry(place.x, place.y, size.width, size.height);
        } else {
            placed.widget->adjustSize();
            placed.widget->move(place.x, place.y);
        }
    }
}

// Members are initialised in the order they are declared, so placed_ already exists when add_list
// appends to it for the three lists.
SelectionLists::SelectionLists(QWidget& client_area, std::function<void(ListId, int)> chosen)
    : chosen_(std::move(chosen)),
      tileset_list_(add_list(client_area, ListId::tileset_list, 520, 20, 132)),
      palette_list_(add_list(client_area, ListId::palette_list, 597, 50, 55)),
      subpalette_list_(add_list(client_area, ListId::subpalette_list, 597, 80, 55)) {
    add_label(client_area, "Tileset", 520, 3);
    add_label(client_area, "Palette", 520, 50);
    add_label(client_area, "Subpalette", 520, 80);

    // Qt selects the first item added to an empty box, which would otherwise call chosen_ from
    // inside this constructor.
    const QSignalBlocker tilesets(tileset_list_);
    for (std::string_view name : workspace::kTilesetNames) {
        tileset_list_->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    tileset_list_->setCurrentIndex(0);

    const QSignalBlocker subpalettes(subpalette_list_);
    for (int s = 0; s < workspace::kSubpaletteCount; ++s) {
        subpalette_list_->addItem(QString::number(s));
    }
    subpalette_list_->setCurrentIndex(0);
}

QComboBox* SelectionLists::add_list(QWidget& client_area, ListId id, int x, int y, int width) {
    auto* list = new QComboBox(&client_area);
    list->setProperty(kControlIdProperty, static_cast<int>(id));
    list->setEditable(false);
    list->setMaxVisibleItems(kVisibleListItems);
    // A list that drops down below the box, rather than one laid over it.
    list->setStyleSheet("QComboBox { combobox-popup: 0; }");
    list->setGeometry(x, y, width, kListHeight);
    placed_.push_back({list, {x, y}, views::ClientSize{width, kListHeight}, list->font()});
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [this, id](int position) {
        // A list that is cleared or has nothing selected reports -1, which is no item to choose.
        if (position >= 0) {
            chosen_(id, position);
        }
    });
    return list;
}

void SelectionLists::fill_palette_list(const workspace::Workspace& workspace, workspace::TilesetNumber tileset) {
    const QSignalBlocker quiet(palette_list_);
    palette_list_->clear();
    const int count = workspace.tileset(tileset).catalogue.count;
    for (int k = 0; k < count; ++k) {
        palette_list_->addItem(QString::fromStdString(workspace::palette_entry_text(workspace, tileset, k)));
    }
    // With an empty catalogue there is no item 0, so nothing is selected.
    palette_list_->setCurrentIndex(count > 0 ? 0 : -1);
}

void SelectionLists::show_place(const workspace::Workspace& workspace, workspace::SelectionPlace place) {
    // The refill has to come first: it selects entry 0 and would undo the palette entry set below.
    fill_palette_list(workspace, place.tileset);
    const QSignalBlocker quiet_tilesets(tileset_list_);
    const QSignalBlocker quiet_palettes(palette_list_);
    const QSignalBlocker quiet_subpalettes(subpalette_list_);
    tileset_list_->setCurrentIndex(place.tileset.value);
    palette_list_->setCurrentIndex(place.palette_entry);
    subpalette_list_->setCurrentIndex(place.subpalette);
}

}  // namespace tessaloon::shell
