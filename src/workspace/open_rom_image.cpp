/*
 * Opens a ROM image in two stages, so that a refused file leaves the open one alone. The bytes are
 * read into image_being_opened and decoded into workspace_being_opened, and the first fault ends
 * the load. Only when everything has loaded does take_image_read copy both into the live state,
 * tell the observer and drop the undo history. The message functions at the end turn a failed
 * result into text for the user.
 */
#include "workspace/open_rom_image.hpp"

#include <algorithm>

#include "text/number_text.hpp"
#include "workspace/image_file.hpp"
#include "workspace/palette_catalogue.hpp"
#include "workspace/property_lists.hpp"
#include "workspace/tileset_streams.hpp"

namespace tessaloon::workspace {

namespace {

// In place: a whole Workspace is too large for the stack.
void clear_tileset(Tileset& tileset) {
    // The storage is reused from one open to the next and may hold a load that stopped halfway.
    // The catalogue count in particular must be 0, because building the catalogues appends to it.
    tileset.graphics.fill(0);
    tileset.arrangements.fill(0);
    std::ranges::fill(tileset.properties, PropertyBlock{});
    tileset.graphics_modified = false;
    tileset.arrangements_modified = false;
    tileset.catalogue.entries.fill(PaletteCatalogueEntry{});
    tileset.catalogue.count = 0;
}

OpenResult cannot_open(const Error& failure) {
    OpenResult result;
    result.outcome = OpenOutcome::cannot_open;
    result.read_failure = failure;
    return result;
}

LoadFault load_workspace(const rom::RomImage& image, Workspace& workspace) {
    for (int t = 0; t < kTilesetCount; ++t) {
        Tileset& tileset = workspace.tilesets[std::size_t(t)];
        clear_tileset(tileset);
        if (auto fault = load_tileset_streams(image, TilesetNumber{t}, tileset)) return fault;
        if (auto fault = load_property_list(image, TilesetNumber{t}, tileset)) return fault;
    }
    // Waits until every tileset has been cleared: a palette group can name any of them, and a
    // later clear would wipe its entries.
    return build_palette_catalogues(image, workspace);
}

// The image read into image_being_opened is decoded and, when all of it loads, taken over.
OpenResult take_image_read(EditorState& state, const Result<ImageRead>& read) {
    if (!read) return cannot_open(read.error());
    OpenResult result;
    // A fault replaces the whole result, so the fields taken from the read are filled in after it,
    // for failures as well as for success.
    if (auto fault = load_workspace(state.image_being_opened, state.workspace_being_opened)) result = *fault;
    result.bytes_read = read->bytes_read;
    result.file_longer = read->longer;
    result.form = read->form;
    if (result.outcome != OpenOutcome::loaded) return result;

    state.image = state.image_being_opened;
    state.image_form = read->form;
    state.workspace = state.workspace_being_opened;
    // Set after the copy, which overwrites the whole workspace including this flag.
    state.workspace.rom_loaded = true;
    // The observer is called once the new workspace is in place and marked as loaded, so that is
    // what it sees.
    if (state.arrangement_observer != nullptr) state.arrangement_observer->workspace_replaced(state.workspace);
    // The old records hold tile numbers and pixel values of the workspace just replaced; undoing
    // one would write them into the new one.
    state.undo_history.clear();
    state.note_changes();
    return result;
}

}  // namespace

OpenResult open_rom_image(EditorState& state, const std::filesystem::path& path) {
    return take_image_read(state, read_image_file(path, state.image_being_opened));
}

OpenResult open_rom_image(EditorState& state, std::span<const std::uint8_t> file) {
    return take_image_read(state, read_image_bytes(file, state.image_being_opened));
}

namespace {

// Most refusals of a file that is no image at all come down to its length.
std::string length_line(const OpenResult& result) {
    // Adds nothing when the length is one an image can have, since the fault then lies in the
    // content.
    if (is_image_length(result.bytes_read, result.file_longer)) return {};
    // For a longer file the count stops at the capacity, so it is only a lower bound.
    const std::string holds =
        result.file_longer ? "more than " + with_thousands(result.bytes_read) : with_thousands(result.bytes_read);
    return "\nThe file holds " + holds + " bytes; a Tessaloon image holds " +
           with_thousands(rom::kThreeMegabyteImageSize) + " or " + with_thousands(rom::kRomImageSize) + " bytes (" +
           with_thousands(rom::kHeaderlessThreeMegabyteImageSize) + " or " + with_thousands(rom::kHeaderlessImageSize) +
           " without its header).";
}

}  // namespace

std::string open_failure_message(const OpenResult& result) {
    switch (result.outcome) {
    case OpenOutcome::loaded: return {};
    case OpenOutcome::cannot_open: return "rb";
    case OpenOutcome::bad_stream: return "Bad compressed data" + length_line(result);
    case OpenOutcome::damaged_table: return "The ROM image is damaged: " + result.damage + "." + length_line(result);
    }
    return {};
}

std::string open_failure_reason(const OpenResult& result) { return result.read_failure.message; }

}  // namespace tessaloon::workspace
