#pragma once

#include <optional>
#include <string>

#include "exchange/arrangements_json.hpp"
#include "exchange/sheet_reading.hpp"

namespace tessaloon::exchange {

// What reading one tile sheet into a tileset did.
struct SheetImport {
    SheetReading reading = SheetReading::by_index;
    int tiles_changed = 0;
};

// What an import did to one tileset: each part is there when its file was read.
struct TilesetChanges {
    std::optional<SheetImport> tiles;
    std::optional<ArrangementChanges> arrangements;
    int palettes = 0;  // palette entries whose colours changed

    bool any() const {
        return (tiles && tiles->tiles_changed > 0) || (arrangements && arrangements->any()) || palettes > 0;
    }
};

// The words both the window and the companion report an import with.

// "read by colour, 12 tiles changed"
std::string sheet_import_text(const SheetImport& sheet);
// "448 arrangements → 0", "entries of 3 arrangements changed, properties of 1 arrangement
// changed", or "no arrangement changed".
std::string arrangement_changes_text(const ArrangementChanges& changes);
// The parts that were read, in the order tiles, arrangements, palettes:
// "read by index, 0 tiles changed; 448 arrangements → 0; 1 palette changed". Empty when no
// sheet was read and nothing changed.
std::string tileset_changes_text(const TilesetChanges& changes);

}  // namespace tessaloon::exchange
