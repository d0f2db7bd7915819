/*
 * Times undo and redo of one large action, and the recording of new actions once the history is
 * full. The edits go through the workspace's own operations on a fresh editor state, and the setup
 * edits are made before timing. The undo benchmarks always pair an undo with a redo, so each
 * iteration ends where it began and the next has the same action to undo.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>

#include "workspace/edit_operations.hpp"
#include "workspace/editor_state.hpp"

namespace {

using namespace tessaloon;
using workspace::ActionKind;
using workspace::TileNumber;

// No image is opened: only the flag is set, and the benchmarks edit whatever a new EditorState
// holds.
std::unique_ptr<workspace::EditorState> loaded_state() {
    auto state = std::make_unique<workspace::EditorState>();
    state->workspace.rom_loaded = true;
    return state;
}

// The longest stroke there is: every pixel of both tile editors, one action of 128 records.
void paint_both_editors(workspace::EditorState& state, int colour) {
    // paint_pixel takes no colour argument, so the selection must be set before the first pixel.
    state.selection.colour = colour;
    // Everything painted between begin_action and end_action forms one action: 2 tiles of 8×8
    // pixels make the 128 records.
    state.undo_history.begin_action(ActionKind::paint);
    for (const int tile : {0, workspace::kSheetTileCount}) {
        for (int row = 0; row < workspace::kTileSide; ++row) {
            for (int column = 0; column < workspace::kTileSide; ++column) {
                workspace::paint_pixel(state, TileNumber{tile}, {row, column});
            }
        }
    }
    state.undo_history.end_action();
}

void BM_UndoAndRedoTheLongestStroke(benchmark::State& run) {
    const auto state = loaded_state();
    paint_both_editors(*state, 7);
    for (auto _ : run) {
        workspace::undo(*state);
        workspace::redo(*state);
        benchmark::DoNotOptimize(state->workspace.tilesets[0].graphics[0]);
    }
    run.counters["records"] = state->undo_history.record_count();
}
BENCHMARK(BM_UndoAndRedoTheLongestStroke)->Unit(benchmark::kMicrosecond);

// An import's kind of action: a whole tileset's graphics replaced as one record.
void BM_UndoAndRedoAWholeTilesetsGraphics(benchmark::State& run) {
    const auto state = loaded_state();
    std::array<std::uint8_t, workspace::kGraphicsSlotSize> replacement{};
    replacement.fill(0x5A);
    // Applied once, outside the loop; the timed part only moves back and forth over this record.
    workspace::replace_bytes(*state, ActionKind::paste,
                             {.store = workspace::ByteStore::graphics,
                              .tileset = workspace::TilesetNumber{2},
                              .offset = 0,
                              .length = workspace::kGraphicsSlotSize},
                             replacement);
    for (auto _ : run) {
        workspace::undo(*state);
        workspace::redo(*state);
        benchmark::DoNotOptimize(state->workspace.tilesets[2].graphics[0]);
    }
    // Counted twice because undo and redo each write the whole slot.
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations()) * 2 * workspace::kGraphicsSlotSize);
}
BENCHMARK(BM_UndoAndRedoAWholeTilesetsGraphics)->Unit(benchmark::kMicrosecond);

// A stroke into a full history: the oldest action goes each time.
void BM_StrokeIntoAFullHistory(benchmark::State& run) {
    const auto state = loaded_state();
    int colour = 1;
    // The colour cycles through 1 to 15, with 14 going to 15 and 15 back to 1. Neighbouring
    // strokes therefore differ, and each one changes the pixels that the last one painted.
    for (int n = 0; n < workspace::kUndoCapacity; ++n) paint_both_editors(*state, colour = colour % 15 + 1);
    for (auto _ : run) paint_both_editors(*state, colour = colour % 15 + 1);
    run.counters["actions"] = state->undo_history.size();
}
BENCHMARK(BM_StrokeIntoAFullHistory)->Unit(benchmark::kMicrosecond);

}  // namespace
