// Damaged ROM images: whatever the tables and streams say, opening must stay inside the image,
// and it is all or nothing. A refused file leaves the editor state byte for byte as it was; an
// accepted one leaves a workspace the editor can rely on.
//
// Each input is a list of patches applied to one sound synthetic image:
//   write:   [place] [position: 3 bytes] [count] [count bytes]  writes bytes into a place;
//   aim:     [aim] [table] [entry] [place] [position: 3 bytes]   points a table entry there;
//   length:  [length] [length: 3 bytes]                          cuts or lengthens the file.
// The first byte of a patch picks its kind modulo the number of kinds; a patch cut short by
// the end of the input is dropped.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "rom/game_tables.hpp"
#include "rom/rom_image.hpp"
#include "support/synthetic_rom.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/selection_operations.hpp"

namespace {

using namespace tessaloon;
using workspace::EditorState;

// A tileset whose streams an earlier save moved to the relocation area, so that both the
// original banks and the fourth megabyte hold streams.
constexpr int kRelocatedTileset = 7;
// How far into a stream or past the end of a place a patch or an aimed pointer reaches.
constexpr std::uint32_t kStreamWindow = 0x4000;
constexpr std::uint32_t kAimOvershoot = 0x200;
constexpr std::uint32_t kImageEndWindow = 0x1000;
// A file may also be longer than the image; the excess must be ignored.
constexpr std::uint32_t kLongFileSlack = 0x100;
constexpr std::uint32_t kPropertyListBytes = workspace::kArrangementsPerTileset * 2;

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "open_fuzz: %s\n", what);
    std::abort();
}

enum class Place : std::uint8_t {
    palette_group_table,
    graphics_pointers,
    arrangement_pointers,
    palette_pointers,
    property_list_pointers,
    graphics_stream,     // of one tileset, chosen by the position
    arrangement_stream,  // of one tileset
    property_list,       // of one tileset
    property_bank,
    palette_data,
    image_end,
    anywhere,
    count
};
constexpr int kPlaceCount = static_cast<int>(Place::count);

enum class PatchKind : std::uint8_t { aim = kPlaceCount, length, count };
constexpr int kPatchKindCount = static_cast<int>(PatchKind::count);

struct Area {
    rom::FileOffset start;
    std::uint32_t size = 0;
};

struct PointerTable {
    rom::FileOffset table;
    int entries = 0;
};

constexpr std::array<PointerTable, 4> kPointerTables{{
    {rom::kGraphicsPointerTable, workspace::kTilesetCount},
    {rom::kArrangementPointerTable, workspace::kTilesetCount},
    {rom::kPalettePointerTable, rom::kPaletteGroupCount},
    {rom::kPropertyListPointerTable, workspace::kTilesetCount},
}};

// The parts of the editor state a user sees. Open must leave them exactly as they were when
// it refuses a file, so they are compared byte for byte.
struct VisibleState {
    rom::RomImage image;
    workspace::Workspace workspace;
    workspace::Selection selection;
    workspace::WorkingPalette working_palette;
    workspace::UndoHistory undo_history;
    bool unsaved_changes = false;
};

template <typename T>
void copy_bytes(T& to, const T& from) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(&to, &from, sizeof(T));
}

template <typename T>
bool same_bytes(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// What a refused open must leave alone, from the editor state into a snapshot or back.
template <typename To, typename From>
void copy_visible_state(To& to, const From& from) {
    copy_bytes(to.image, from.image);
    copy_bytes(to.workspace, from.workspace);
    copy_bytes(to.selection, from.selection);
    copy_bytes(to.working_palette, from.working_palette);
    copy_bytes(to.undo_history, from.undo_history);
    to.unsaved_changes = from.unsaved_changes;
}

void require_unchanged(const EditorState& state, const VisibleState& snapshot) {
    require(same_bytes(state.image, snapshot.image), "a refused open changed the ROM image");
    require(same_bytes(state.workspace, snapshot.workspace), "a refused open changed the workspace");
    require(same_bytes(state.selection, snapshot.selection), "a refused open changed the selection");
    require(same_bytes(state.working_palette, snapshot.working_palette), "a refused open changed the working palette");
    require(same_bytes(state.undo_history, snapshot.undo_history), "a refused open changed the undo history");
    require(state.unsaved_changes == snapshot.unsaved_changes, "a refused open changed the unsaved-changes mark");
}

// Everything built once: the sound image, the places patches aim at, and an editor state
// that holds that image opened, a selection away from the defaults and one undoable edit,
// so that a refused open has something to keep.
class Harness {
public:
    Harness()
        : rom_(testing::build_synthetic_rom({.relocated_tileset = kRelocatedTileset})),
          state_(std::make_unique<EditorState>()),
          before_(std::make_unique<VisibleState>()) {
        require(rom_.bytes.size() == rom::kRomImageSize, "the synthetic image is not 4 MiB");
        patched_.assign(rom::kRomImageSize + kLongFileSlack, 0);
        std::ranges::copy(rom_.bytes, patched_.begin());
        require(workspace::open_rom_image(*state_, std::span<const std::uint8_t>(rom_.bytes)).outcome ==
                    workspace::OpenOutcome::loaded,
                "the sound synthetic image does not open");
        leave_edited();
        copy_visible_state(*before_, *state_);
    }

    void run(std::span<const std::uint8_t> input) {
        std::ranges::copy(rom_.bytes, patched_.begin());
        std::fill(patched_.begin() + rom::kRomImageSize, patched_.end(), 0);
        file_length_ = rom::kRomImageSize;
        apply_patches(input);

        // The file's bytes are opened from memory: writing each input to a file and reading it
        // back would cost more than the open itself.
        const workspace::OpenResult result =
            workspace::open_rom_image(*state_, std::span<const std::uint8_t>(patched_).first(file_length_));
        if (result.outcome == workspace::OpenOutcome::loaded) {
            require_sound_workspace();
            // What the editor does next: the current tileset's first palette is read.
            workspace::select_tileset(*state_, state_->selection.tileset);
            copy_visible_state(*state_, *before_);
            return;
        }
        require(result.outcome != workspace::OpenOutcome::cannot_open, "bytes in memory were reported unreadable");
        require(result.outcome != workspace::OpenOutcome::damaged_table || !result.damage.empty(),
                "a damaged table was refused without saying which");
        require(!workspace::open_failure_message(result).empty(), "a refused open has no message");
        require_unchanged(*state_, *before_);
    }

private:
    void leave_edited() {
        EditorState& state = *state_;
        workspace::select_tileset(state, workspace::TilesetNumber{6});
        state.selection.tile = workspace::TileNumber{17};
        state.selection.arrangement = workspace::ArrangementNumber{33};
        state.selection.arrangement_scroll = 8;
        workspace::select_subpalette(state, 2);
        for (int colour = 1; colour < workspace::kColoursPerSubpalette && state.undo_history.empty(); ++colour) {
            state.selection.colour = colour;
            workspace::paint_pixel(state, state.selection.tile, workspace::CellPosition{.row = 3, .column = 4});
        }
        require(!state.undo_history.empty() && state.unsaved_changes, "painting a pixel left nothing to undo");
    }

    Area area(Place place, std::uint32_t& position) const {
        const auto tileset_part = [&position] {
            const auto t = std::size_t(position % workspace::kTilesetCount);
            position /= workspace::kTilesetCount;
            return t;
        };
        const auto pointed = [](std::uint32_t pointer) { return rom::to_file_offset(rom::HiromAddress{pointer}); };
        switch (place) {
        case Place::palette_group_table:
            return {rom::kPaletteGroupTable, rom::kPaletteGroupCount * rom::kPaletteGroupEntrySize};
        case Place::graphics_pointers:
            return {rom::kGraphicsPointerTable, workspace::kTilesetCount * rom::kPointerSize};
        case Place::arrangement_pointers:
            return {rom::kArrangementPointerTable, workspace::kTilesetCount * rom::kPointerSize};
        case Place::palette_pointers: return {rom::kPalettePointerTable, rom::kPaletteGroupCount * rom::kPointerSize};
        case Place::property_list_pointers:
            return {rom::kPropertyListPointerTable, workspace::kTilesetCount * rom::kPointerSize};
        case Place::graphics_stream: return {pointed(rom_.tilesets[tileset_part()].graphics_pointer), kStreamWindow};
        case Place::arrangement_stream:
            return {pointed(rom_.tilesets[tileset_part()].arrangement_pointer), kStreamWindow};
        case Place::property_list:
            return {pointed(rom_.tilesets[tileset_part()].property_list_pointer), kPropertyListBytes};
        case Place::property_bank: return {rom::kPropertyBankStart, rom::kPropertyBankSize};
        case Place::palette_data: {
            const rom::FileOffset first = rom_.palette_groups[0].first;
            return {first, rom::to_file_offset(rom::kEndOfPaletteData) - first};
        }
        case Place::image_end: return {rom::FileOffset{rom::kRomImageSize - kImageEndWindow}, kImageEndWindow};
        case Place::anywhere:
        case Place::count: break;
        }
        return {rom::FileOffset{0}, rom::kRomImageSize};
    }

    void write_bytes(Place place, std::uint32_t position, std::span<const std::uint8_t> bytes) {
        const Area where = area(place, position);
        std::uint32_t at = where.start.value + position % where.size;
        for (const std::uint8_t byte : bytes) {
            if (at >= rom::kRomImageSize) break;
            patched_[at++] = byte;
        }
    }

    void aim_pointer(std::uint8_t table, std::uint8_t entry, Place place, std::uint32_t position) {
        const PointerTable& pointers = kPointerTables[table % kPointerTables.size()];
        const Area target = area(place, position);
        const rom::FileOffset aimed = target.start + position % (target.size + kAimOvershoot);
        const std::uint32_t pointer = rom::to_hirom_address(aimed).value;
        const std::uint32_t at = pointers.table.value + std::uint32_t(entry % pointers.entries) * rom::kPointerSize;
        for (std::uint32_t i = 0; i < std::uint32_t{rom::kPointerSize}; ++i) {
            patched_[at + i] = static_cast<std::uint8_t>(pointer >> (8 * i));
        }
    }

    void apply_patches(std::span<const std::uint8_t> input) {
        const auto take_position = [&input] {
            const std::uint32_t value = std::uint32_t{input[0]} << 16 | std::uint32_t{input[1]} << 8 | input[2];
            input = input.subspan(3);
            return value;
        };
        while (!input.empty()) {
            const int kind = input[0] % kPatchKindCount;
            input = input.subspan(1);
            if (kind < kPlaceCount) {
                if (input.size() < 4) return;
                const std::uint32_t position = take_position();
                const std::size_t count = std::min<std::size_t>(input[0], input.size() - 1);
                write_bytes(static_cast<Place>(kind), position, input.subspan(1, count));
                input = input.subspan(1 + count);
            } else if (kind == static_cast<int>(PatchKind::aim)) {
                if (input.size() < 6) return;
                const std::uint8_t table = input[0];
                const std::uint8_t entry = input[1];
                const auto place = static_cast<Place>(input[2] % kPlaceCount);
                input = input.subspan(3);
                aim_pointer(table, entry, place, take_position());
            } else {
                if (input.size() < 3) return;
                file_length_ = take_position() % std::uint32_t(patched_.size() + 1);
            }
        }
    }

    void require_sound_workspace() const {
        const EditorState& state = *state_;
        require(state.workspace.rom_loaded, "an opened image is not marked loaded");
        require(state.undo_history.empty(), "an opened image kept the previous image's undo history");
        require(!state.unsaved_changes, "a freshly opened image has unsaved changes");
        require(same_bytes(state.selection, before_->selection), "opening changed the selection");

        // A headerless file stands behind a header of zeros.
        const std::size_t taken = std::min<std::size_t>(file_length_, rom::kRomImageSize);
        const bool headerless = state.image_form == rom::ImageForm::without_header;
        const auto held = state.image.bytes().begin() + (headerless ? rom::kCopierHeaderSize : 0);
        require(std::equal(patched_.begin(), patched_.begin() + std::ptrdiff_t(taken), held),
                "the opened image differs from the file");
        require(!headerless || std::all_of(state.image.bytes().begin(), held, [](std::uint8_t b) { return b == 0; }),
                "a headerless file was given a header that is not zeros");

        for (const workspace::Tileset& tileset : state.workspace.tilesets) {
            const workspace::PaletteCatalogue& catalogue = tileset.catalogue;
            require(catalogue.count >= 0 && catalogue.count <= workspace::kCatalogueCapacity,
                    "a palette catalogue count is out of range");
            for (int k = 0; k < catalogue.count; ++k) {
                const workspace::PaletteCatalogueEntry& entry = catalogue.entries[std::size_t(k)];
                require(entry.group >= 0 && entry.group < rom::kPaletteGroupCount && entry.index >= 0,
                        "a palette catalogue entry names no palette group");
                require(rom::RomImage::contains(entry.offset, workspace::kPaletteBytes),
                        "a catalogued palette lies outside the image");
            }
        }
    }

    testing::SyntheticRom rom_;
    std::unique_ptr<EditorState> state_;
    std::unique_ptr<VisibleState> before_;
    std::vector<std::uint8_t> patched_;
    std::uint32_t file_length_ = rom::kRomImageSize;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    harness.run(std::span<const std::uint8_t>(data, size));
    return 0;
}
