// Arbitrary tile sheets, palette files and arrangements files: the readers must refuse what
// they cannot read with a reason, and what they accept must come back unchanged through the
// matching writer. The first byte picks the reader.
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
#include "workspace/tile.hpp"

namespace {

using namespace tessaloon;

void require(bool holds) {
    if (!holds) std::abort();
}

void check_tile_sheet(std::span<const std::uint8_t> file, std::optional<int> tile_count) {
    const exchange::SheetColours colours = exchange::grey_ramp();
    const auto tiles = exchange::decode_tile_sheet(file, colours, tile_count);
    if (!tiles.read()) return require(!tiles.problem.empty());
    require(tiles.value.size() % workspace::kTileBytes == 0);
    if (tile_count) require(tiles.value.size() == std::size_t(*tile_count) * workspace::kTileBytes);
    const auto again =
        exchange::decode_tile_sheet(exchange::encode_tile_sheet(tiles.value, colours), colours, tile_count);
    require(again.read() && again.value == tiles.value);
}

void check_palette(std::span<const std::uint8_t> file) {
    const auto colours = exchange::read_palette_file(file);
    if (!colours.read()) return require(!colours.problem.empty());
    require(!colours.value.empty() && colours.value.size() <= exchange::kMostPaletteFileColours);
    const exchange::PaletteFormat format = exchange::recognise_palette_file(file);
    const std::vector<std::uint8_t> written = exchange::write_palette_file(colours.value, format, "fuzz");
    // Raw words may spell a text format's first line; such a file is read as text, by design.
    if (exchange::recognise_palette_file(written) != format) return;
    const auto again = exchange::read_palette_file(written);
    require(again.read() && again.value == colours.value);
}

void check_arrangements(std::span<const std::uint8_t> file) {
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    const auto table = exchange::read_arrangements_json(text);
    if (!table.read()) return require(!table.problem.empty());
    require(table.value.count <= workspace::kArrangementsPerTileset);
    require(table.value.properties.size() == std::size_t(table.value.count));

    auto state = std::make_unique<workspace::EditorState>();
    exchange::apply_arrangements(*state, workspace::TilesetNumber{0}, table.value);
    const auto again = exchange::read_arrangements_json(exchange::write_arrangements_json(
        state->workspace.tileset(workspace::TilesetNumber{0}), workspace::TilesetNumber{0}));
    require(again.read() && again.value.entries == table.value.entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: check_tile_sheet(file, exchange::kStoredTileCount); break;
    case 1: check_tile_sheet(file, std::nullopt); break;
    case 2: check_palette(file); break;
    case 3: check_arrangements(file); break;
    }
    return 0;
}
