#pragma once

#include <optional>

#include <QImage>

#include "shell/dialogs.hpp"
#include "text/result.hpp"
#include "views/tile_drawing.hpp"
#include "workspace/clipboard.hpp"

namespace tessaloon::shell {

// The system clipboard's side of copying and pasting tiles: a copied block goes there as an
// image of 8 × 8 tiles with its subpalette as colour table, and an image found there pastes as
// a block when its width and height are multiples of 8, up to the sheet's 256 × 128, and all
// its colours belong to the current subpalette.
class TileClipboard {
public:
    void put(const workspace::TileBlockCopy& tiles, views::SubpaletteColours colours);

    // The tiles to paste, or the message that says why there are none. An image this editor
    // put there unchanged gives back the copied tiles themselves, so that a subpalette with a
    // colour twice in it cannot change the indices.
    Result<workspace::TileBlockCopy, Message> take(const workspace::EditClipboard& copied,
                                                   views::SubpaletteColours colours, int subpalette) const;

private:
    QImage last_put_;
};

// The tiles drawn as one image with one colour-table entry per subpalette colour.
QImage tiles_image(const workspace::TileBlockCopy& tiles, views::SubpaletteColours colours);

// The tiles an image stands for in `colours`, or the message that refuses it.
Result<workspace::TileBlockCopy, Message> tiles_of_image(const QImage& image, views::SubpaletteColours colours,
                                                         int subpalette);

}  // namespace tessaloon::shell
