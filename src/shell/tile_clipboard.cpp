#include "shell/tile_clipboard.hpp"

#include <QClipboard>
#include <QGuiApplication>

#include "shell/messages.hpp"

namespace tessaloon::shell {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr QImage::Format kComparedFormat = QImage::Format_ARGB32;

}  // namespace

QImage tile_image(workspace::TileBytes tile, views::SubpaletteColours colours) {
    QImage image(workspace::kTileSide, workspace::kTileSide, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const workspace::DisplayColour colour : colours) table.append(colour.value | kOpaque);
    image.setColorTable(table);
    for (int row = 0; row < workspace::kTileSide; ++row) {
        for (int column = 0; column < workspace::kTileSide; ++column) {
            image.setPixel(column, row, static_cast<uint>(workspace::read_pixel(tile, {row, column})));
        }
    }
    return image;
}

std::variant<workspace::TileCopy, Message> tile_of_image(const QImage& image, views::SubpaletteColours colours,
                                                         int subpalette) {
    if (image.width() != workspace::kTileSide || image.height() != workspace::kTileSide) {
        return paste_refused_size(image.width(), image.height());
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    workspace::TilePicture picture{};
    for (int row = 0; row < workspace::kTileSide; ++row) {
        for (int column = 0; column < workspace::kTileSide; ++column) {
            picture[static_cast<std::size_t>(row * workspace::kTileSide + column)] =
                workspace::DisplayColour{rgb.pixel(column, row) & ~kOpaque};
        }
    }
    const workspace::TileFromPicture found = workspace::tile_from_picture(picture, colours);
    if (!found.tile) return paste_refused_colour(found.unmatched, subpalette);
    return *found.tile;
}

void TileClipboard::put(workspace::TileBytes tile, views::SubpaletteColours colours) {
    const QImage image = tile_image(tile, colours);
    QGuiApplication::clipboard()->setImage(image);
    last_put_ = image.convertToFormat(kComparedFormat);
}

std::variant<workspace::TileCopy, Message> TileClipboard::take(const workspace::EditClipboard& copied,
                                                               views::SubpaletteColours colours, int subpalette) const {
    const QImage image = QGuiApplication::clipboard()->image();
    // The clipboard may hand the image back in another format than it was given.
    if (image.isNull() || (copied.tile && image.convertToFormat(kComparedFormat) == last_put_)) {
        if (copied.tile) return *copied.tile;
        return nothing_to_paste();
    }
    return tile_of_image(image, colours, subpalette);
}

}  // namespace tessaloon::shell
