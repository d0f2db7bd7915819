#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/read_result.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/ids.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::exchange {

// The arrangements a save writes, 0 .. count − 1, as an arrangements file holds them. Every
// entry from the count on is zero, as it must be for the save to write just these.
struct ArrangementTable {
    int count = 0;
    std::array<std::uint8_t, workspace::kArrangementsSlotSize> entries{};
    std::vector<workspace::PropertyBlock> properties;  // one block per arrangement listed
};

// One object per arrangement the save would write: its number, its 16 entries in row order
// (`tile` 0..1023 with bit 9, `palette` the 3-bit palette number 0..7 that the editor shows as
// subpalette palette − 2, `priority`, `flip_x`, `flip_y`) and its 16 property bytes as 32
// hexadecimal digits. One arrangement per line, so that a change shows as a changed line.
std::string write_arrangements_json(const workspace::Tileset& tileset, workspace::TilesetNumber t);

// Refuses anything the writer would not write: a missing or mistyped member, a field out of its
// range, arrangements out of order or more than 1,024. Version 1 files, whose entries named the
// palette number "subpalette", are read too. The table's count is that of the
// entries read, so a last arrangement emptied by hand simply is not written by the next save.
Result<ArrangementTable> read_arrangements_json(std::string_view text);

// What an import changed, in arrangements: the count a save writes before and after, and how
// many arrangements below both counts got other entries, and how many other property bytes.
struct ArrangementChanges {
    int count_before = 0;
    int count_after = 0;
    int entries = 0;
    int properties = 0;

    bool any() const { return count_before != count_after || entries > 0 || properties > 0; }
};

// Puts the table into tileset t as edits of the open import action (or actions of their own):
// changed entries set the arrangements-modified flag, changed property bytes do not (the save
// rebuilds the property bank whole). Property blocks of arrangements beyond the table keep
// their bytes, which no save stores.
ArrangementChanges apply_arrangements(workspace::EditorState& state, workspace::TilesetNumber t,
                                      const ArrangementTable& table);

}  // namespace tessaloon::exchange
