#pragma once

#include <memory>

#include <QString>

#include "scene/tile_usage.hpp"
#include "shell/dialogs.hpp"
#include "views/view_geometry.hpp"
#include "workspace/editor_state.hpp"

class QWidget;

namespace tessaloon::shell {

// The block tools of the current tileset: File → Import → Picture into Arrangements…, Edit →
// Merge Duplicate Tiles, Next Use and Previous Use of Tile, and the tile usage they rely on,
// which follows every change to the arrangements from the start.
class BlockCommands {
public:
    BlockCommands(workspace::EditorState& state, Dialogs& dialogs);

    // Each returns whether the data changed, so that the window repaints. A summary comes
    // first, and the change is made only when the user answers it with Import or Merge.
    bool import_picture(QWidget* owner);
    bool merge_duplicates(QWidget* owner);
    // Whether another arrangement became current; when none uses the tile, nothing changes.
    bool go_to_use(scene::SearchDirection direction);

    bool unused(workspace::TileNumber tile) const;

    // A press (or a drag) in Arrange that paints the block's pixels; Shift asks for a private
    // copy of a shared tile first. What the status bar should say ("tile 37 is shared by 4
    // arrangements") goes to `report`.
    struct ArrangePaint {
        bool changed = false;
        QString report;
    };
    ArrangePaint paint_in_arrange(views::ClientPoint point, bool pressed, bool shift);

    // "used by 3 arrangements (12, 40, 41)", "unused" or "free".
    std::string tile_usage(workspace::TileNumber tile) const;
    // "tile 37: used by 3 arrangements (12, 40, 41)", "tile 37: unused" or "tile 37: free".
    QString current_tile_usage() const;

    const scene::TileUsage& usage() const { return *usage_; }

private:
    workspace::EditorState& state_;
    Dialogs& dialogs_;
    std::unique_ptr<scene::TileUsage> usage_ = std::make_unique<scene::TileUsage>();
};

inline constexpr const char* kImportPictureTitle = "Import Picture into Arrangements";
inline constexpr const char* kLayer2PictureTitle = "Layer 2 Picture (Cancel for None)";
inline constexpr const char* kMergeDuplicatesTitle = "Merge Duplicate Tiles";

}  // namespace tessaloon::shell
