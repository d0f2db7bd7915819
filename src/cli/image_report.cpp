#include "cli/image_report.hpp"

#include <span>

#include "rom/address.hpp"
#include "rom/decoder.hpp"
#include "rom/game_tables.hpp"
#include "workspace/arrangement_count.hpp"
#include "workspace/selection_operations.hpp"
#include "workspace/tileset_names.hpp"

namespace tessaloon::cli {

namespace {

std::optional<std::uint32_t> stream_bytes(const rom::RomImage& image, rom::HiromAddress pointer,
                                          std::span<std::uint8_t> scratch, std::uint32_t limit) {
    const auto stream = image.from(pointer);
    const rom::DecodedStream decoded = rom::decode_stream_with_length(stream, scratch, limit);
    if (decoded.produced == rom::kStreamRejected) return std::nullopt;
    return decoded.stream_length;
}

TilesetReport describe_tileset(const workspace::EditorState& state, int number, std::span<std::uint8_t> scratch) {
    const workspace::TilesetNumber t{number};
    const workspace::Tileset& tileset = state.workspace.tileset(t);
    TilesetReport report;
    report.number = number;
    report.name = workspace::kTilesetNames[static_cast<std::size_t>(number)];
    report.graphics_pointer = state.image.pointer(rom::kGraphicsPointerTable, number);
    report.arrangement_pointer = state.image.pointer(rom::kArrangementPointerTable, number);
    report.graphics_stream_bytes =
        stream_bytes(state.image, report.graphics_pointer, scratch, workspace::kGraphicsStreamLength);
    report.arrangement_stream_bytes =
        stream_bytes(state.image, report.arrangement_pointer, scratch, workspace::kArrangementStreamLimit);
    report.arrangement_count = workspace::arrangement_count(tileset);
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
    std::vector<std::uint8_t> scratch(workspace::kArrangementStreamLimit);
    for (int number = 0; number < workspace::kTilesetCount; ++number)
        report.tilesets[static_cast<std::size_t>(number)] = describe_tileset(state, number, scratch);
    report.form = state.image_form;
    report.save_usage = workspace::measure_save(state);
    return report;
}

}  // namespace tessaloon::cli
