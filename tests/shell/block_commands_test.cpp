// The block tools in the window: a picture imported into arrangements after its summary, the
// duplicate merge after its summary, and Next Use of Tile, each one undoable action.
#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSettings>
#include <QTest>

#include <memory>

#include "exchange/block_picture_png.hpp"
#include "exchange/exchange_files.hpp"
#include "exchange/png_picture.hpp"
#include "scene/block_render.hpp"
#include "scene/duplicate_merge.hpp"
#include "scene/picture_import.hpp"
#include "scene/tile_usage.hpp"
#include "shell/block_commands.hpp"
#include "shell/menu_bar.hpp"
#include "shell_fixture.hpp"
#include "views/tile_sheet.hpp"
#include "workspace/edit_operations.hpp"
#include "workspace/tile.hpp"

using tessaloon::shell::CommandId;
using tessaloon::testing::EditorWindow;
namespace exchange = tessaloon::exchange;
namespace scene = tessaloon::scene;
namespace workspace = tessaloon::workspace;

namespace {

// Copies the bytes into a vector of its own, so a result taken before a command can be compared
// with one taken after it. The tileset is looked up through the selection on each call, so the
// selected tileset must not change between the two.
std::vector<std::uint8_t> arrangement_bytes(EditorWindow& editor) {
    const auto& bytes = editor.state().workspace.tileset(editor.state().selection.tileset).arrangements;
    return {bytes.begin(), bytes.end()};
}

// Writes arrangements 0 and 1 of the current tileset as a picture of blocks, one per layer.
std::array<std::filesystem::path, 2> write_first_blocks(EditorWindow& editor) {
    const auto& state = editor.state();
    const scene::BlockRange range{workspace::ArrangementNumber{0}, 2, 2};
    const auto size = scene::block_picture_size(range);
    // Index 0 is layer 1 and index 1 is layer 2. The choice of path in the loop and the order in
    // which callers read the files both rest on this.
    std::array<std::filesystem::path, 2> paths = {editor.folder / "blocks.png", editor.folder / "blocks-layer2.png"};
    for (const auto layer : {scene::PictureLayer::layer1, scene::PictureLayer::layer2}) {
        const auto pixels =
            scene::render_blocks(state.workspace.tileset(state.selection.tileset), state.working_palette, range, layer);
        const auto png = exchange::encode_rgb_png({size.width, size.height}, pixels);
        // A failed write gives back two empty paths, so a caller never gets one good path next to
        // a missing picture.
        if (!exchange::write_exchange_file(paths[layer == scene::PictureLayer::layer1 ? 0 : 1], png)) return {};
    }
    return paths;
}

// What the core plans for the same request, with usage counted afresh.
std::string planned_summary(EditorWindow& editor, const std::array<std::filesystem::path, 2>& files) {
    auto usage = std::make_unique<scene::TileUsage>();
    usage->count(editor.state().workspace);
    // The request below takes pointers into these two results, so both must outlive the planning
    // call.
    const auto layer1 = exchange::read_block_picture(files[0]);
    const auto layer2 = exchange::read_block_picture(files[1]);
    const auto& state = editor.state();
    const scene::PictureImportRequest request{state.selection.tileset, state.selection.arrangement, &layer1.value(),
                                              &layer2.value(), scene::palette_colours(state.working_palette)};
    const tessaloon::Result<scene::PictureImportPlan> plan = scene::plan_picture_import(state, *usage, request);
    // When planning fails, the error text is returned in place of the summary, and the caller's
    // check on how the summary starts is what catches it.
    return plan ? scene::import_summary(*plan) : plan.error().message;
}

// The action's text carries the ampersand that marks its mnemonic, so the strings compared with it
// begin with "&Undo".
QString undo_text(EditorWindow& editor) {
    return tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::undo).text();
}

}  // namespace

// QtTest finds the private slots through the meta-object and runs each as a test, which is why the
// helpers stay outside the class. Each slot builds its own EditorWindow, so no edit or selection
// passes from one test to the next. Expected results come from the scene and workspace functions
// and are compared with what the window did.
class BlockCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void APictureImportShowsItsSummaryAndImportsAsOneAction() {
        EditorWindow editor;
        editor.open_synthetic_image();
        // Arrangement 300 receives the import while the pictures come from 0 and 1, so the source
        // blocks are still there to compare with. It has to be set before the summary is planned,
        // because the request reads the selected arrangement.
        editor.state().selection.arrangement = workspace::ArrangementNumber{300};
        const auto files = write_first_blocks(editor);
        const std::vector<std::uint8_t> before = arrangement_bytes(editor);
        const std::string summary = planned_summary(editor, files);
        // Two blocks make 32 cells, 16 to a block with both layers counted. All 32 can reuse tiles
        // because the pictures were rendered from tiles this tileset already holds.
        QVERIFY(summary.starts_with("2 blocks; 32 cells: 32 reuse existing tiles"));

        // Cancel at the summary changes nothing.
        editor.dialogs.exchange_files = {{files[0], 0}, {files[1], 0}};
        editor.dialogs.answers = {std::nullopt};
        editor.window().run_command(CommandId::import_picture);
        // The expected text was planned outside the window from the same files and selection, so
        // equal text shows that the command plans as the core does.
        QCOMPARE(editor.dialogs.questions.back().text, QString::fromStdString(summary));
        QCOMPARE(editor.dialogs.questions.back().answers, QStringList({"Import"}));
        QVERIFY(arrangement_bytes(editor) == before);

        editor.dialogs.exchange_files = {{files[0], 0}, {files[1], 0}};
        // Answer 0 is the position of "Import" in the list of answers checked above.
        editor.dialogs.answers = {0};
        editor.window().run_command(CommandId::import_picture);
        // The blocks show what the pictures show, on both layers, though they may name lower
        // tiles equal to the ones drawn.
        const auto& state = editor.state();
        const auto& tileset = state.workspace.tileset(state.selection.tileset);
        for (const auto layer : {scene::PictureLayer::layer1, scene::PictureLayer::layer2}) {
            QVERIFY(scene::render_blocks(tileset, state.working_palette, {workspace::ArrangementNumber{300}, 2, 2},
                                         layer) == scene::render_blocks(tileset, state.working_palette,
                                                                        {workspace::ArrangementNumber{0}, 2, 2},
                                                                        layer));
        }
        QCOMPARE(undo_text(editor), QString("&Undo Import Picture"));
        // A single Undo must bring back every arrangement byte, which shows that both blocks and
        // both layers went in as one action.
        editor.window().run_command(CommandId::undo);
        QVERIFY(arrangement_bytes(editor) == before);
    }

    void AMergeShowsItsSummaryAndMergesAsOneAction() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto usage = std::make_unique<scene::TileUsage>();
        usage->count(editor.state().workspace);
        const auto t = editor.state().selection.tileset;
        // The plan must be made before the command runs, since it describes the tileset with its
        // duplicates still in place.
        const scene::MergePlan plan = scene::plan_duplicate_merge(editor.state().workspace.tileset(t), *usage, t);
        // With nothing to merge, the rest of the test would prove nothing, so the synthetic image
        // has to hold duplicates.
        QVERIFY(plan.merged > 0);

        editor.dialogs.answers = {0};
        editor.window().run_command(CommandId::merge_duplicates);
        QCOMPARE(editor.dialogs.questions.back().text, QString::fromStdString(scene::merge_summary(plan)));
        QCOMPARE(undo_text(editor), QString("&Undo Merge Duplicate Tiles"));
        // The first count describes the arrangements as they were before the merge, so usage is
        // counted again before planning. A second plan that merges 0 tiles shows that one run
        // leaves nothing more to merge.
        usage->count(editor.state().workspace);
        const scene::MergePlan again = scene::plan_duplicate_merge(editor.state().workspace.tileset(t), *usage, t);
        QCOMPARE(again.merged, 0);
    }

    void NextUseOfTileGoesToTheNextArrangementUsingTheCurrentTile() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& state = editor.state();
        auto usage = std::make_unique<scene::TileUsage>();
        usage->count(state.workspace);
        // The unit comes from an entry of arrangement 0 itself, so arrangement 0 is certain to use
        // it. That is what lets the backward search further down end there.
        const scene::TileUnit unit = scene::TileUnit::named_by(
            state.workspace.tileset(state.selection.tileset).entry(workspace::ArrangementNumber{0}, {0, 0}));
        state.selection.tile = unit.first_half();
        state.selection.arrangement = workspace::ArrangementNumber{0};
        // The expected answer is worked out before the key press, because the key changes the
        // arrangement the search starts from.
        const auto next = usage->next_use(state.selection.tileset, unit, workspace::ArrangementNumber{0},
                                          scene::SearchDirection::forward);
        QVERIFY(next.has_value());

        QTest::keyClick(&editor.window(), Qt::Key_F3);
        QCOMPARE(state.selection.arrangement.value, next->value);
        QVERIFY(
            editor.window().status_line().tile_usage_text().startsWith(QString("tile %1: used by ").arg(unit.value)));
        // Searching back from the next use finds arrangement 0 again, as no arrangement between
        // the two uses the tile.
        QTest::keyClick(&editor.window(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(state.selection.arrangement.value, 0);

        // Over Tiles the pointer's part says the same of the tile under it.
        QWidget& tiles = editor.view("tiles");
        const auto cell = tessaloon::views::tile_sheet_cell(unit.first_half());
        // Two pixels in from the corner keeps the pointer inside the cell and off its edge.
        const QPoint at(cell.top_left.x + 2, cell.top_left.y + 2);
        // No button is held, so the view gets a hover and not a drag. sendEvent delivers the move
        // before it returns, so the status line can be read straight after.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(tiles.mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&tiles, &move);
        // Drops everything up to the first ": ", so "tile 5: used by ..." becomes "used by ...".
        // The pointer's text must end with this same phrase.
        const QString used_by = editor.window().status_line().tile_usage_text().section(": ", 1);
        QVERIFY2(editor.window().status_line().pointer_text().endsWith(", " + used_by),
                 qPrintable(editor.window().status_line().pointer_text()));
    }

    void ShowUnusedTilesHatchesTheUnusedTilesOnlyAndIsKeptInTheSettings() {
        EditorWindow editor;
        editor.open_synthetic_image();
        // Marks drawn over the sheet would get into the pixel comparisons below.
        editor.hide_marks();
        auto& state = editor.state();
        auto usage = std::make_unique<scene::TileUsage>();
        usage->count(state.workspace);
        std::optional<int> used;
        std::optional<int> unused;
        for (int n = 0; n < workspace::kSheetTileCount; ++n) {
            // The reference picks which of the two results this tile may fill, and only an empty
            // one is filled. If tiles 0 to 4 are used and 5 is not, used ends as 0 and unused as
            // 5.
            auto& found = usage->used(state.selection.tileset, scene::TileUnit{n}) ? used : unused;
            if (!found) found = n;
        }
        QVERIFY(used && unused);
        QWidget& tiles = editor.view("tiles");
        const std::vector<std::uint32_t> before = tessaloon::testing::shown_pixels(tiles);

        editor.window().run_command(CommandId::show_unused_tiles);
        QVERIFY(tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::show_unused_tiles).isChecked());
        const std::vector<std::uint32_t> after = tessaloon::testing::shown_pixels(tiles);
        // Pixels are stored row by row at the widget's width, so the index is y times the width
        // plus x, counted from the tile's top-left corner. The mask drops the top byte and leaves
        // the colour alone to be compared.
        const auto pixel = [&](const std::vector<std::uint32_t>& shown, int tile, int x, int y) {
            const auto cell = tessaloon::views::tile_sheet_cell(workspace::TileNumber{tile});
            return shown[std::size_t((cell.top_left.y + y) * tiles.width() + cell.top_left.x + x)] & 0xFFFFFFu;
        };
        // The hatch is checked on three neighbours in the top row: black, white, then a pixel that
        // still shows the tile.
        QCOMPARE(pixel(after, *unused, 0, 0), 0x000000u);
        QCOMPARE(pixel(after, *unused, 1, 0), 0xFFFFFFu);
        QCOMPARE(pixel(after, *unused, 2, 0), pixel(before, *unused, 2, 0));
        // A tile covers 16 by 16 pixels on the sheet, so this goes over all 256 pixels of the used
        // tile.
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) QCOMPARE(pixel(after, *used, x, y), pixel(before, *used, x, y));
        }
        // Reads the editor's own settings file, so the check is on the stored key. Renaming that
        // key would lose the choice users have saved.
        QSettings file(QString::fromStdString(editor.settings_file().string()), QSettings::IniFormat);
        QCOMPARE(file.value("view/show_unused").toBool(), true);
    }

    void PaintInArrangePaintsTheBlockThroughItsEntriesAsOneStroke() {
        EditorWindow editor;
        editor.open_synthetic_image();
        auto& state = editor.state();
        editor.window().run_command(CommandId::paint_in_arrange);
        QVERIFY(tessaloon::shell::menu_action(*editor.window().menuBar(), CommandId::paint_in_arrange).isChecked());
        auto& tileset = state.workspace.tileset(state.selection.tileset);
        const workspace::TilemapEntry entry = tileset.entry(state.selection.arrangement, {0, 0});
        const workspace::TileNumber tile = entry.tile();
        // The block's top-left pixel is the tile's corner its flips bring there.
        const workspace::CellPosition corner{entry.vertical_flip() ? 7 : 0, entry.horizontal_flip() ? 7 : 0};
        // With a horizontal flip alone the corner is row 0, column 7, so the pixel read here is
        // the tile's top-right one.
        const int old = workspace::read_pixel(tileset.tile(tile), corner);
        // The next colour, wrapped at 16, differs from the old one whatever that is: 3 gives 4 and
        // 15 gives 0. The stroke is therefore sure to change the pixel.
        state.selection.colour = (old + 1) % 16;
        const std::vector<std::uint8_t> arrangements = arrangement_bytes(editor);

        QWidget& arrange = editor.view("aedit");
        tessaloon::testing::press(arrange, {0, 0});
        tessaloon::testing::release(arrange, {0, 0});
        QCOMPARE(workspace::read_pixel(tileset.tile(tile), corner), (old + 1) % 16);
        QVERIFY(arrangement_bytes(editor) == arrangements);  // no tile placed
        QCOMPARE(undo_text(editor), QString("&Undo Paint"));
        auto usage = std::make_unique<scene::TileUsage>();
        usage->count(state.workspace);
        // Counting after the stroke gives the same number as before it, because painting changed
        // pixels and no arrangement entry, as just checked.
        const int sharing = usage->arrangements_using(state.selection.tileset, scene::TileUnit{tile.value});
        // The generated arrangements share their tiles.
        QVERIFY(sharing > 1);
        QCOMPARE(editor.window().status_line().report_text(),
                 QString("tile %1 is shared by %2 arrangements").arg(tile.value).arg(sharing));
        editor.window().run_command(CommandId::undo);
        QCOMPARE(workspace::read_pixel(tileset.tile(tile), corner), old);

        QSettings file(QString::fromStdString(editor.settings_file().string()), QSettings::IniFormat);
        QCOMPARE(file.value("view/paint_in_arrange").toBool(), true);
    }
};

// QTEST_MAIN supplies main with a QApplication. The .moc include after it is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(BlockCommandsTest)
#include "block_commands_test.moc"
