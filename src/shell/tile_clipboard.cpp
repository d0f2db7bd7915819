/*
 * Converts between blocks of indexed tiles and images, and passes those images through the system
 * clipboard. Copying draws the block, hands the image over and remembers it; pasting compares the
 * clipboard's image with that memory to choose between the copied tiles and a conversion of the
 * image. The conversion checks the size first, then matches one tile after another against the
 * subpalette and gives up at the first that fails.
 */
#include "shell/tile_clipboard.hpp"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>

#include "shell/messages.hpp"

namespace tessaloon::shell {

namespace {

// The alpha bits of a QRgb: set in the colour table, cleared when a pixel becomes a DisplayColour.
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr QImage::Format kComparedFormat = QImage::Format_ARGB32;
constexpr int kSide = workspace::kTileSide;

// Zero needs its own test because 0 % 8 is 0 and would pass as a multiple. An image of 16 × 12
// fails, as 12 % 8 is 4.
bool holds_whole_tiles(const QImage& image) {
    return image.width() > 0 && image.height() > 0 && image.width() % kSide == 0 && image.height() % kSide == 0 &&
           image.width() <= kSide * workspace::kSheetColumns && image.height() <= kSide * workspace::kSheetRows;
}

// The 8 × 8 picture of the tile in block row `row`, column `column` of an RGB image.
workspace::TilePicture picture_at(const QImage& rgb, int row, int column) {
    workspace::TilePicture picture{};
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            // For row 1, column 2, r 3 and c 5, entry 29 takes the pixel at x 21, y 11.
            picture[static_cast<std::size_t>(r * kSide + c)] =
                workspace::DisplayColour{rgb.pixel(column * kSide + c, row * kSide + r) & ~kOpaque};
        }
    }
    return picture;
}

}  // namespace

QImage tiles_image(const workspace::TileBlockCopy& tiles, views::SubpaletteColours colours) {
    QImage image(tiles.columns * kSide, tiles.rows * kSide, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const workspace::DisplayColour colour : colours) table.append(colour.value | kOpaque);
    // The table must be in place before the loop: setPixel refuses an index that lies outside an
    // indexed image's colour table.
    image.setColorTable(table);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const workspace::TileBytes tile = tiles.tile(y / kSide, x / kSide);
            image.setPixel(x, y, static_cast<uint>(workspace::read_pixel(tile, {y % kSide, x % kSide})));
        }
    }
    return image;
}

Result<workspace::TileBlockCopy, Message> tiles_of_image(const QImage& image, views::SubpaletteColours colours,
                                                         int subpalette) {
    if (!holds_whole_tiles(image)) return Failure{paste_refused_size(image.width(), image.height())};
    // A format without alpha, so that pixels are matched by red, green and blue alone.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    workspace::TileBlockCopy tiles;
    tiles.columns = image.width() / kSide;
    tiles.rows = image.height() / kSide;
    for (int row = 0; row < tiles.rows; ++row) {
        for (int column = 0; column < tiles.columns; ++column) {
            const workspace::TileFromPicture found =
                workspace::tile_from_picture(picture_at(rgb, row, column), colours);
            if (!found.tile) {
                // The unmatched pixel is counted from its tile's corner, so the tile's own place
                // is added: pixel row 3 in tile row 2 is reported as row 19.
                return Failure{paste_refused_colour(
                    {row * kSide + found.unmatched.row, column * kSide + found.unmatched.column}, subpalette)};
            }
            std::ranges::copy(*found.tile, tiles.tile(row, column).begin());
        }
    }
    return tiles;
}

void TileClipboard::put(const workspace::TileBlockCopy& tiles, views::SubpaletteColours colours) {
    const QImage image = tiles_image(tiles, colours);
    QGuiApplication::clipboard()->setImage(image);
    last_put_ = image.convertToFormat(kComparedFormat);
}

Result<workspace::TileBlockCopy, Message> TileClipboard::take(const workspace::EditClipboard& copied,
                                                              views::SubpaletteColours colours, int subpalette) const {
    const QImage image = QGuiApplication::clipboard()->image();
    // The clipboard may hand the image back in another format than it was given.
    if (image.isNull() || (copied.tiles && image.convertToFormat(kComparedFormat) == last_put_)) {
        // Also reached when the clipboard holds no image, so tiles copied in the editor can still
        // be pasted then. Without copied tiles even an image equal to the last one put there is
        // converted like any other.
        if (copied.tiles) return *copied.tiles;
        return Failure{nothing_to_paste()};
    }
    return tiles_of_image(image, colours, subpalette);
}

}  // namespace tessaloon::shell
