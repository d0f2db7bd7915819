/*
 * Gathers what the reports tell about an opened image into plain values. describe_image walks the
 * tilesets in number order, describe_tileset fills one entry, and describe_stream measures one
 * compressed stream by decoding it. Stream addresses and lengths come from the image's bytes,
 * while counts, palettes and modified flags come from the loaded workspace.
 */
#include "cli/image_report.hpp"

#include "cli/file_offsets.hpp"

#include <span>

#include "rom/address.hpp"
#include "rom/decoder.hpp"
#include "rom/game_tables.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/selection_operations.hpp"
#include "workspace/tileset_names.hpp"

namespace tessaloon::cli {

namespace {

StreamReport describe_stream(const workspace::EditorState& state, rom::HiromAddress pointer,
                             std::span<std::uint8_t> scratch, std::uint32_t limit) {
    // The address is reported even when the offset or the length cannot be given; both of those
    // start or stay empty on failure.
    StreamReport report{.address = pointer, .file_offset = file_offset_of(pointer, state.image_form), .bytes = {}};
    const rom::DecodedStream decoded = rom::decode_stream_with_length(state.image.from(pointer), scratch, limit);
    // The decoded bytes themselves are not used: decoding is how the compressed length is found,
    // and a rejected stream has none to report.
    if (decoded.produced != rom::kStreamRejected) report.bytes = decoded.stream_length;
    return report;
}

TilesetReport describe_tileset(const workspace::EditorState& state, int number, std::span<std::uint8_t> scratch) {
    const workspace::TilesetNumber t{number};
    const workspace::Tileset& tileset = state.workspace.tileset(t);
    TilesetReport report;
    report.number = number;
    report.name = workspace::kTilesetNames[static_cast<std::size_t>(number)];
    report.graphics = describe_stream(state, state.image.pointer(rom::kGraphicsPointerTable, number), scratch,
                                      workspace::kGraphicsStreamLength);
    report.arrangements = describe_stream(state, state.image.pointer(rom::kArrangementPointerTable, number), scratch,
                                          workspace::kArrangementStreamLimit);
    report.arrangement_count = workspace::arrangement_count(tileset);
    // Catalogue positions run from 0 to count - 1, so the palettes keep catalogue order and a
    // tileset without entries gets an empty list.
    for (int k = 0; k < tileset.catalogue.count; ++k)
        report.palettes.push_back(workspace::palette_entry_text(state.workspace, t, k));
    report.graphics_modified = tileset.graphics_modified;
    report.arrangements_modified = tileset.arrangements_modified;
    return report;
}

}  // namespace

std::string_view form_name(rom::ImageForm form) {
    return form == rom::ImageForm::with_header ? "headered" : "headerless";
}

ImageReport describe_image(workspace::EditorState& state) {
    ImageReport report;
    // One buffer serves both streams of each tileset in turn. Each decode may overwrite the last,
    // since no report keeps a view into it.
    std::vector<std::uint8_t> scratch(workspace::kArrangementStreamLimit);
    for (int number = 0; number < workspace::kTilesetCount; ++number)
        report.tilesets[static_cast<std::size_t>(number)] = describe_tileset(state, number, scratch);
    report.form = state.image_form;
    report.save_usage = workspace::measure_save(state);
    return report;
}

}  // namespace tessaloon::cli
