#include "workspace/open_rom_image.hpp"

#include <algorithm>

#include "rom/image_file.hpp"
#include "workspace/palette_catalogue.hpp"
#include "workspace/property_lists.hpp"
#include "workspace/tileset_streams.hpp"

namespace tessaloon::workspace {

namespace {

// In place: a whole Workspace is too large for the stack.
void clear_tileset(Tileset& tileset) {
    tileset.graphics.fill(0);
    tileset.arrangements.fill(0);
    std::ranges::fill(tileset.properties, PropertyBlock{});
    tileset.graphics_modified = false;
    tileset.arrangements_modified = false;
    tileset.catalogue.entries.fill(PaletteCatalogueEntry{});
    tileset.catalogue.count = 0;
}

OpenResult cannot_open(int system_error) {
    OpenResult result;
    result.outcome = OpenOutcome::cannot_open;
    result.system_error = system_error;
    return result;
}

LoadFault load_workspace(const rom::RomImage& image, Workspace& workspace) {
    for (int t = 0; t < kTilesetCount; ++t) {
        Tileset& tileset = workspace.tilesets[std::size_t(t)];
        clear_tileset(tileset);
        if (auto fault = load_tileset_streams(image, TilesetNumber{t}, tileset)) return fault;
        if (auto fault = load_property_list(image, TilesetNumber{t}, tileset)) return fault;
    }
    return build_palette_catalogues(image, workspace);
}

// Decodes the image read into image_being_opened and, when all of it loads, takes it over.
OpenResult load_opened_image(EditorState& state) {
    if (auto fault = load_workspace(state.image_being_opened, state.workspace_being_opened)) return *fault;

    state.image = state.image_being_opened;
    state.workspace = state.workspace_being_opened;
    state.workspace.rom_loaded = true;
    state.undo_history.clear();
    state.unsaved_changes = false;
    return {};
}

}  // namespace

OpenResult open_rom_image(EditorState& state, const std::filesystem::path& path) {
    const rom::ImageReadResult read = rom::read_image_file(path, state.image_being_opened);
    if (!read.read) return cannot_open(read.system_error);
    return load_opened_image(state);
}

OpenResult open_rom_image_bytes(EditorState& state, std::span<const std::uint8_t> file) {
    rom::fill_image_from_bytes(file, state.image_being_opened);
    return load_opened_image(state);
}

std::string open_failure_message(const OpenResult& result) {
    switch (result.outcome) {
    case OpenOutcome::loaded: return {};
    case OpenOutcome::cannot_open: return "rb";
    case OpenOutcome::bad_stream: return "Bad compressed data";
    case OpenOutcome::damaged_table: return "The ROM image is damaged: " + result.damage + ".";
    }
    return {};
}

}  // namespace tessaloon::workspace
