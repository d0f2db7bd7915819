// Arbitrary tile sheets, palette files and arrangements files: the readers must refuse what
// they cannot read with a reason, and what they accept must come back unchanged through the
// matching writer; the arrangements reader must say what reading the file's document says. The first byte picks the
// reader. Sheets are read against the grey ramp, or against a subpalette that holds one colour twice with the tiles as
// they are now, whose indices a sheet read by colour keeps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "exchange/arrangements_json.hpp"
#include "exchange/palette_file.hpp"
#include "exchange/tile_sheet.hpp"
#include "support/generated_bytes.hpp"
#include "support/reference_arrangements_reader.hpp"
#include "workspace/tile.hpp"

namespace {

using namespace tessaloon;

void require(bool holds) {
    if (!holds) std::abort();
}

void check_tile_sheet(std::span<const std::uint8_t> file, const exchange::SheetShape& shape,
                      const exchange::SheetColours& colours, std::span<const std::uint8_t> current) {
    const auto sheet = exchange::decode_tile_sheet(file, colours, shape, current);
    if (!sheet.has_value()) return require(!sheet.error().message.empty());
    const std::vector<std::uint8_t>& tiles = sheet.value().tiles;
    require(tiles.size() % workspace::kTileBytes == 0);
    if (shape.tile_count) require(tiles.size() == std::size_t(*shape.tile_count) * workspace::kTileBytes);
    // Written out as the export writes it, the sheet reads back by index to the same tiles.
    const auto again = exchange::decode_tile_sheet(exchange::encode_tile_sheet(tiles, colours, sheet.value().columns),
                                                   colours, shape, current);
    require(again.has_value() && again.value().tiles == tiles &&
            again.value().reading == exchange::SheetReading::by_index &&
            again.value().columns == sheet.value().columns);
}

// The grey ramp with colour 9 made colour 4, and tiles that use every index.
exchange::SheetColours colours_with_twins() {
    exchange::SheetColours colours = exchange::grey_ramp();
    colours.colours[9] = colours.colours[4];
    return colours;
}

const std::vector<std::uint8_t>& current_tiles() {
    static const std::vector<std::uint8_t> tiles = testing::tile_like_bytes(exchange::kStoredTileCount * 32, 1);
    return tiles;
}

void check_palette(std::span<const std::uint8_t> file) {
    const auto colours = exchange::read_palette_file(file);
    if (!colours.has_value()) return require(!colours.error().message.empty());
    require(!colours.value().empty() && colours.value().size() <= exchange::kMostPaletteFileColours);
    const exchange::PaletteFormat format = exchange::recognise_palette_file(file);
    const std::vector<std::uint8_t> written = exchange::write_palette_file(colours.value(), format, "fuzz");
    // Raw words may spell a text format's first line; such a file is read as text, by design.
    if (exchange::recognise_palette_file(written) != format) return;
    const auto again = exchange::read_palette_file(written);
    require(again.has_value() && again.value() == colours.value());
}

void check_arrangements(std::span<const std::uint8_t> file) {
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    const auto table = exchange::read_arrangements_json(text);
    // The reader checks the parser's events as they come; reading the whole document says the
    // same, to the byte.
    const auto document = testing::read_arrangements_document(text);
    require(table.has_value() == document.has_value());
    if (!table.has_value())
        return require(table.error().message == document.error().message && !table.error().message.empty());
    require(table->count == document->count && table->entries == document->entries &&
            table->properties == document->properties);
    require(table->count <= workspace::kArrangementsPerTileset);
    require(table->properties.size() == std::size_t(table->count));

    auto state = std::make_unique<workspace::EditorState>();
    exchange::apply_arrangements(*state, workspace::TilesetNumber{0}, table.value());
    const auto again = exchange::read_arrangements_json(exchange::write_arrangements_json(
        state->workspace.tileset(workspace::TilesetNumber{0}), workspace::TilesetNumber{0}));
    require(again.has_value() && again.value().entries == table.value().entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    const exchange::SheetShape tileset_sheet{.tile_count = exchange::kStoredTileCount, .columns = std::nullopt};
    switch (data[0] % 5) {
    case 0: check_tile_sheet(file, tileset_sheet, exchange::grey_ramp(), {}); break;
    case 1: check_tile_sheet(file, {}, exchange::grey_ramp(), {}); break;
    case 2: check_palette(file); break;
    case 3: check_arrangements(file); break;
    case 4: check_tile_sheet(file, tileset_sheet, colours_with_twins(), current_tiles()); break;
    }
    return 0;
}
