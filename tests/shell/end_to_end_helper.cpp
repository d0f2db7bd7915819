// The end-to-end run's other half. It writes the fixture image, prints the input plan that the
// script plays into the real editor, and afterwards replays the same plan on the logic alone:
// the editor's saved file and its screen must equal what the logic gives.
//
//   shell_end_to_end_helper fixture <image>
//   shell_end_to_end_helper plan <image>
//   shell_end_to_end_helper check-file <image> <saved>
//   shell_end_to_end_helper check-screen <image> <view geometry> <screenshot.xwd> [<events>]
//
// check-screen compares the screen with the logic after the plan's first <events> events (a
// press, a move or an undo each), or after the whole plan. The script waits on it after each
// event, so that the editor has handled one pointer move before the next is sent; plan refuses
// to print a plan with a move that the comparison would not see.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/synthetic_rom.hpp"
#include "support/temporary_directory.hpp"
#include "views/palette_strip.hpp"
#include "views/tile_editor.hpp"
#include "views/tile_sheet.hpp"
#include "views/zoom.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/save_rom_image.hpp"
#include "workspace/selection_operations.hpp"
#include "workspace/tile.hpp"
#include "xwd_image.hpp"

namespace {

using tessaloon::views::ClientPoint;
namespace views = tessaloon::views;
namespace workspace = tessaloon::workspace;

// One pointer position over a view, in that view's client coordinates.
struct Position {
    std::string view;  // the view's class name
    ClientPoint point;
};

// A stroke: a press at the first position, moves with the left button held through the
// others, and a release at the last. Or, with no positions, Undo (Ctrl+Z), Redo (Ctrl+Y) or
// Zoom In (Ctrl+=).
struct Step {
    enum class Kind { stroke, undo, redo, zoom_in };
    std::vector<Position> positions;
    Kind kind = Kind::stroke;
    bool is_stroke() const { return kind == Kind::stroke; }
};

const Step kUndo{{}, Step::Kind::undo};
const Step kRedo{{}, Step::Kind::redo};
const Step kZoomIn{{}, Step::Kind::zoom_in};

// The colour of the last stroke, a fast drag across Layer 1's diagonal.
constexpr int kDiagonalColour = 3;

// A stroke in Layer 1 along pixel row `row` from column 0 to column `last_column`.
Step row_stroke(int row, int last_column) {
    Step stroke;
    for (int column = 0; column <= last_column; ++column) {
        stroke.positions.push_back({"edit1", {8 * column + 4, 8 * row + 4}});
    }
    return stroke;
}

// Choose a colour, choose a tile, paint a stroke that starts in Tiles and runs into Layer 1,
// undo the whole stroke and redo it; paint a stroke and undo it whole, so that a pixel of it
// left behind would show; paint again; zoom in and paint at twice the size; choose another
// colour and drag fast across the diagonal, one move from corner to corner, which must paint
// the whole line. Each move paints a pixel that does not have the colour yet, so that the
// screen shows every one.
std::vector<Step> input_plan() {
    std::vector<Step> plan;
    plan.push_back({{{"pal", {20, 20}}}});     // colour 9
    Step first_stroke{{{"tiles", {40, 20}}}};  // tile 34
    for (int x = 4; x < 64; x += 8) {
        first_stroke.positions.push_back({"edit1", {x, 12}});
    }
    for (int y = 20; y < 64; y += 8) {
        first_stroke.positions.push_back({"edit1", {60, y}});
    }
    plan.push_back(first_stroke);
    plan.insert(plan.end(), {kUndo, kRedo, row_stroke(3, 6), kUndo, row_stroke(6, 6), kZoomIn, row_stroke(4, 6)});
    plan.push_back({{{"pal", {16 * kDiagonalColour + 4, 4}}}});
    plan.push_back({{{"edit1", {4, 4}}, {"edit1", {60, 60}}}});
    return plan;
}

void print_plan() {
    for (const Step& step : input_plan()) {
        if (!step.is_stroke()) {
            std::printf(step.kind == Step::Kind::undo   ? "undo\n"
                        : step.kind == Step::Kind::redo ? "redo\n"
                                                        : "zoom-in\n");
            continue;
        }
        std::printf("stroke");
        for (const Position& p : step.positions) {
            std::printf(" %s %d %d", p.view.c_str(), p.point.x, p.point.y);
        }
        std::printf("\n");
    }
}

views::ViewUpdate press(workspace::EditorState& state, const Position& p) {
    if (p.view == "tiles") return views::tile_sheet_press(state, p.point);
    if (p.view == "pal") return views::palette_strip_press(state, p.point);
    if (p.view == "edit1") return views::tile_editor_press(state, views::Layer::one, p.point);
    return views::ViewUpdate::nothing;
}

// Only the tile editors act on moves.
void move(workspace::EditorState& state, const Position& p) {
    if (p.view == "edit1") views::tile_editor_pointer(state, views::Layer::one, p.point, true);
}

// A press, a move or a key: what the script sends at once and then waits on.
int event_count(const std::vector<Step>& plan) {
    int events = 0;
    for (const Step& step : plan) {
        events += step.is_stroke() ? static_cast<int>(step.positions.size()) : 1;
    }
    return events;
}

// The zoom factor after the plan's first `events` events.
views::ZoomFactor zoom_after(const std::vector<Step>& plan, int events) {
    views::ZoomFactor zoom = views::kActualSize;
    for (const Step& step : plan) {
        if (events <= 0) break;
        if (step.kind == Step::Kind::zoom_in) zoom = views::zoomed_in(zoom);
        events -= step.is_stroke() ? static_cast<int>(step.positions.size()) : 1;
    }
    return zoom;
}

// Plays the plan's first `events` events on the logic, as the views' mappings get them.
void play(workspace::EditorState& state, const std::vector<Step>& plan, int events) {
    for (const Step& step : plan) {
        views::tile_editor_release(state);
        if (events-- <= 0) return;
        if (step.kind == Step::Kind::undo) {
            workspace::undo(state);
            continue;
        }
        if (step.kind == Step::Kind::redo) {
            workspace::redo(state);
            continue;
        }
        if (step.kind == Step::Kind::zoom_in) continue;  // the screen's business, not the logic's
        press(state, step.positions.front());
        for (std::size_t i = 1; i < step.positions.size(); ++i) {
            if (events-- <= 0) return;
            move(state, step.positions[i]);
        }
    }
    views::tile_editor_release(state);
}

// Opens the image as the editor's Open does and plays the plan's first `events` events on the
// logic.
std::unique_ptr<workspace::EditorState> replay(const char* image, int events) {
    auto state = std::make_unique<workspace::EditorState>();
    if (workspace::open_rom_image(*state, image).outcome != workspace::OpenOutcome::loaded) {
        std::fprintf(stderr, "the fixture image %s does not open\n", image);
        return nullptr;
    }
    workspace::select_tileset(*state, state->selection.tileset);
    play(*state, input_plan(), events);
    return state;
}

std::unique_ptr<workspace::EditorState> replay(const char* image) { return replay(image, event_count(input_plan())); }

std::vector<char> file_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int check_file(const char* image, const char* saved) {
    const auto state = replay(image);
    if (!state) return 1;
    // A plan that painted nothing would make the comparison prove nothing.
    if (state->undo_history.record_count() < 10) {
        std::fprintf(stderr, "the plan left only %d undo records\n", state->undo_history.record_count());
        return 1;
    }
    // The diagonal drag reported two positions; the stroke between them has no gaps.
    const workspace::TileBytes tile =
        state->workspace.tileset(state->selection.tileset).tile(views::edited_tile(*state, views::Layer::one));
    for (int i = 0; i < workspace::kTileSide; ++i) {
        if (workspace::read_pixel(tile, {i, i}) != kDiagonalColour) {
            std::fprintf(stderr, "the fast diagonal drag left pixel (%d, %d) unpainted\n", i, i);
            return 1;
        }
    }
    tessaloon::testing::TemporaryDirectory folder;
    const auto expected_path = folder / "expected.smc";
    if (workspace::save_rom_image(*state, expected_path).outcome != workspace::SaveOutcome::saved) {
        std::fprintf(stderr, "the logic could not save the replayed edits\n");
        return 1;
    }
    const std::vector<char> expected = file_bytes(expected_path);
    const std::vector<char> actual = file_bytes(saved);
    if (actual != expected) {
        std::fprintf(stderr, "the editor's saved file (%zu bytes) differs from the logic's (%zu bytes)\n",
                     actual.size(), expected.size());
        return 1;
    }
    return 0;
}

std::map<std::string, views::ClientRect> read_geometry(const char* path) {
    std::map<std::string, views::ClientRect> rects;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string name;
        views::ClientRect rect;
        if (fields >> name >> rect.top_left.x >> rect.top_left.y >> rect.size.width >> rect.size.height) {
            rects[name] = rect;
        }
    }
    return rects;
}

// Where a view's client area lies on the screen at `zoom`, from where it lay at zoom 1: every
// place in the main window's client area, whose origin stays, is multiplied by the factor.
views::ClientRect magnified(views::ClientRect at_actual_size, ClientPoint area_origin, views::ZoomFactor zoom) {
    const ClientPoint offset{at_actual_size.top_left.x - area_origin.x, at_actual_size.top_left.y - area_origin.y};
    const ClientPoint moved = views::zoomed(offset, zoom);
    return {{area_origin.x + moved.x, area_origin.y + moved.y}, views::zoomed(at_actual_size.size, zoom)};
}

// Compares the screen under a view's client area with the view's render, each render pixel
// shown as a zoom × zoom square.
template <typename Buffer>
bool screen_shows(const tessaloon::testing::XwdImage& screen, const views::ClientRect& rect, const Buffer& buffer,
                  views::ZoomFactor zoom, const char* name) {
    if (rect.size != views::zoomed(Buffer::kSize, zoom) || rect.top_left.x < 0 || rect.top_left.y < 0 ||
        rect.top_left.x + rect.size.width > screen.width || rect.top_left.y + rect.size.height > screen.height) {
        std::fprintf(stderr, "%s: its client area does not lie on the screen at its size\n", name);
        return false;
    }
    int differing = 0;
    for (int y = 0; y < rect.size.height; ++y) {
        for (int x = 0; x < rect.size.width; ++x) {
            differing += screen.at(rect.top_left.x + x, rect.top_left.y + y) !=
                         (buffer.at(views::unzoomed(x, zoom), views::unzoomed(y, zoom)) & 0x00FFFFFF);
        }
    }
    if (differing != 0) {
        std::fprintf(stderr, "%s: %d pixels differ from its render\n", name, differing);
    }
    return differing == 0;
}

// What the screen check compares: the pictures of Tiles and Layer 1.
struct ComparedRenders {
    std::unique_ptr<views::TileSheetBuffer> sheet = std::make_unique<views::TileSheetBuffer>();
    views::TileEditorBuffer layer_one;

    explicit ComparedRenders(const workspace::EditorState& state) {
        views::render_tile_sheet(state, *sheet);
        views::render_tile_editor(state, views::Layer::one, layer_one);
    }

    bool operator==(const ComparedRenders& other) const {
        return sheet->pixels == other.sheet->pixels && layer_one.pixels == other.layer_one.pixels;
    }
};

// The script waits on the screen after each move; a move that changed nothing there would let
// it send the next one before the editor has handled this one.
int check_plan(const char* image) {
    int played = 0;
    for (const Step& step : input_plan()) {
        ++played;  // the undo or the press
        for (std::size_t i = 1; step.is_stroke() && i < step.positions.size(); ++i, ++played) {
            const auto before = replay(image, played);
            const auto after = replay(image, played + 1);
            if (!before || !after) return 1;
            if (ComparedRenders(*before) == ComparedRenders(*after)) {
                std::fprintf(stderr, "event %d of the plan, a move, changes nothing the screen check sees\n",
                             played + 1);
                return 1;
            }
        }
    }
    return 0;
}

int check_screen(const char* image, const char* geometry, const char* screenshot, int events) {
    const auto state = replay(image, events);
    if (!state) return 1;
    std::string error;
    const auto screen = tessaloon::testing::read_xwd(screenshot, error);
    if (!screen) {
        std::fprintf(stderr, "%s: %s\n", screenshot, error.c_str());
        return 1;
    }
    const auto rects = read_geometry(geometry);
    if (!rects.contains("main") || !rects.contains("tiles") || !rects.contains("edit1")) {
        std::fprintf(stderr, "%s does not place the client area, Tiles and Layer 1\n", geometry);
        return 1;
    }
    const views::ZoomFactor zoom = zoom_after(input_plan(), events);
    const ClientPoint area = rects.at("main").top_left;
    const ComparedRenders expected(*state);
    const bool sheet_ok =
        screen_shows(*screen, magnified(rects.at("tiles"), area, zoom), *expected.sheet, zoom, "Tiles");
    const bool layer_ok =
        screen_shows(*screen, magnified(rects.at("edit1"), area, zoom), expected.layer_one, zoom, "Layer 1");
    return sheet_ok && layer_ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "fixture" && argc == 3) {
        return tessaloon::testing::build_synthetic_rom().write_to(argv[2]) ? 0 : 1;
    }
    if (command == "plan" && argc == 3) {
        if (check_plan(argv[2]) != 0) return 1;
        print_plan();
        return 0;
    }
    if (command == "check-file" && argc == 4) {
        return check_file(argv[2], argv[3]);
    }
    if (command == "check-screen" && (argc == 5 || argc == 6)) {
        const int events = argc == 6 ? std::atoi(argv[5]) : event_count(input_plan());
        return check_screen(argv[2], argv[3], argv[4], events);
    }
    std::fprintf(stderr,
                 "usage: %s fixture <image> | plan <image> | check-file <image> <saved> | "
                 "check-screen <image> <geometry> <screenshot.xwd> [<events>]\n",
                 argv[0]);
    return 2;
}
