#pragma once

#include <optional>
#include <variant>

#include <QImage>

#include "shell/dialogs.hpp"
#include "views/tile_drawing.hpp"
#include "workspace/clipboard.hpp"

namespace tessaloon::shell {

// The system clipboard's side of copying and pasting a tile: a copied tile goes there as an
// 8 × 8 image with its subpalette as colour table, and an image found there pastes as a tile
// when all its colours belong to the current subpalette.
class TileClipboard {
public:
    void put(workspace::TileBytes tile, views::SubpaletteColours colours);

    // The tile to paste, or the message that says why there is none. An image this editor put
    // there unchanged gives back the copied tile itself, so that a subpalette with a colour
    // twice in it cannot change the indices.
    std::variant<workspace::TileCopy, Message> take(const workspace::EditClipboard& copied,
                                                    views::SubpaletteColours colours, int subpalette) const;

private:
    QImage last_put_;
};

// The tile drawn as an 8 × 8 image with one colour-table entry per subpalette colour.
QImage tile_image(workspace::TileBytes tile, views::SubpaletteColours colours);

// The tile an image stands for in `colours`, or the message that refuses it.
std::variant<workspace::TileCopy, Message> tile_of_image(const QImage& image, views::SubpaletteColours colours,
                                                         int subpalette);

}  // namespace tessaloon::shell
