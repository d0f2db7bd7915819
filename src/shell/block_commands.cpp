/*
 * Runs the block tools in three steps: plan, ask, apply. A plan is worked out from the editor
 * state and the tile usage, the user sees its summary, and only the answer Import or Merge lets
 * the plan change the state. Painting and going to a use act at once, without a question. The
 * planning, the painting and the usage texts all read one usage index, which the constructor
 * attaches to the state before a command can run.
 */
#include "shell/block_commands.hpp"

#include <optional>

#include "exchange/block_picture_png.hpp"
#include "scene/arrange_painting.hpp"
#include "scene/duplicate_merge.hpp"
#include "scene/next_use.hpp"
#include "scene/picture_import.hpp"
#include "scene/tile_states.hpp"

namespace tessaloon::shell {

namespace {

const QStringList kPictureFilters = {"PNG Picture (*.png)", "All Files (*)"};

// The suffixes pair with kPictureFilters by position: "png" belongs to the first filter and the
// empty one to All Files.
ExchangeDialog picture_dialog(const QString& title) {
    return {
        .title = title, .filters = kPictureFilters, .suffixes = {"png", ""}, .saving = false, .folder = {}, .name = {}};
}

// The caption stays empty, which QtDialogs replaces with the main window's title. The text names
// the file without its folder.
Message refusal(const std::filesystem::path& path, const std::string& problem) {
    return {{}, QString::fromStdString(path.filename().string() + ": " + problem)};
}

}  // namespace

BlockCommands::BlockCommands(workspace::EditorState& state, Dialogs& dialogs) : state_(state), dialogs_(dialogs) {
    usage_->attach(state_);
}

bool BlockCommands::import_picture(QWidget* owner) {
    const auto chosen = dialogs_.choose_exchange_file(owner, picture_dialog(kImportPictureTitle));
    if (!chosen) return false;
    const auto picture = exchange::read_block_picture(chosen->path);
    if (!picture) {
        dialogs_.show_message(owner, refusal(chosen->path, picture.error().message));
        return false;
    }
    // An empty optional means the second dialog was cancelled, and the import goes on without
    // Layer 2. An optional that holds an error means a picture was chosen but could not be read,
    // and that ends the whole import.
    std::optional<Result<scene::BlockPicture>> layer2;
    if (const auto second = dialogs_.choose_exchange_file(owner, picture_dialog(kLayer2PictureTitle))) {
        layer2 = exchange::read_block_picture(second->path);
        if (!layer2->has_value()) {
            dialogs_.show_message(owner, refusal(second->path, layer2->error().message));
            return false;
        }
    }
    // The request points into picture and layer2, so both locals have to stay alive until the plan
    // is made.
    const scene::PictureImportRequest request{state_.selection.tileset, state_.selection.arrangement, &*picture,
                                              layer2 ? &layer2->value() : nullptr,
                                              scene::palette_colours(state_.working_palette)};
    const Result<scene::PictureImportPlan> plan = scene::plan_picture_import(state_, *usage_, request);
    if (!plan) {
        dialogs_.show_message(owner, refusal(chosen->path, plan.error().message + "; nothing was imported."));
        return false;
    }
    const Question question{kImportPictureTitle, QString::fromStdString(scene::import_summary(*plan)), {"Import"}};
    // The answer is a position in the question's list, so 0 is Import. Cancel gives nullopt, which
    // also differs from 0.
    if (dialogs_.ask(owner, question) != 0) return false;
    scene::apply_picture_import(state_, *plan);
    return true;
}

bool BlockCommands::merge_duplicates(QWidget* owner) {
    const workspace::TilesetNumber t = state_.selection.tileset;
    const scene::MergePlan plan = scene::plan_duplicate_merge(state_.workspace.tileset(t), *usage_, t);
    const QString summary = QString::fromStdString(scene::merge_summary(plan));
    // With nothing to merge the summary is only shown, since a question would have no change to
    // confirm.
    if (plan.merged == 0) {
        dialogs_.show_message(owner, {kMergeDuplicatesTitle, summary});
        return false;
    }
    if (dialogs_.ask(owner, {kMergeDuplicatesTitle, summary, {"Merge"}}) != 0) return false;
    scene::apply_duplicate_merge(state_, plan);
    return true;
}

bool BlockCommands::go_to_use(scene::SearchDirection direction) {
    // The number is kept before the call because the search moves the selection. A search that
    // comes back to the same arrangement counts as no change.
    const workspace::ArrangementNumber before = state_.selection.arrangement;
    const auto next = scene::go_to_next_use(state_, *usage_, direction);
    return next && *next != before;
}

BlockCommands::ArrangePaint BlockCommands::paint_in_arrange(views::ClientPoint point, bool pressed, bool shift) {
    const scene::CopyFirst copy = shift ? scene::CopyFirst::when_shared : scene::CopyFirst::no;
    const auto result = pressed ? scene::arrange_paint_press(state_, *usage_, point, copy)
                                : scene::arrange_paint_drag(state_, *usage_, point, copy);
    // A point that paints nothing gives the defaults: not changed, and an empty report.
    if (!result) return {};
    return {result->changed, QString::fromStdString(scene::arrange_paint_text(*result))};
}

bool BlockCommands::unused(workspace::TileNumber tile) const {
    // The tile number is used as the unit number as it is, which fits Layer 1 numbers, those below
    // kSheetTileCount.
    return !usage_->used(state_.selection.tileset, scene::TileUnit{tile.value});
}

std::string BlockCommands::tile_usage(workspace::TileNumber tile) const {
    const workspace::TilesetNumber t = state_.selection.tileset;
    return scene::usage_text(*usage_, state_.workspace.tileset(t), t, scene::TileUnit{tile.value});
}

QString BlockCommands::current_tile_usage() const {
    return QString("tile %1: ").arg(state_.selection.tile.value) +
           QString::fromStdString(tile_usage(state_.selection.tile));
}

}  // namespace tessaloon::shell
