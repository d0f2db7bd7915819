/*
 * Carries out the import and export commands, each a direction joined to a Subject that the
 * helpers switch on. An export asks for a file, encodes the data, writes it and then remembers the
 * folder; an import asks, reads the file, applies it to the editor state and returns a report
 * line. The filter index from the dialog decides a sheet's layout or a palette's format on export,
 * so the filter tables must keep the order of the layout and format tables. A cancelled dialog
 * ends a command silently, and a failure is shown at once with the file's name.
 */
#include "shell/exchange_commands.hpp"

#include <string>
#include <system_error>
#include <vector>

#include "exchange/current_exchange.hpp"
#include "exchange/exchange_files.hpp"

namespace tessaloon::shell {

namespace {

using Bytes = std::vector<std::uint8_t>;

enum class Subject { tile_sheet, palette, arrangements };

struct Filter {
    const char* text;
    const char* suffix;
};

constexpr Filter kTileSheetFilter{"PNG Tile Sheet (*.png)", "png"};
// In the order of kSheetLayouts: the layout of the Tiles view first.
constexpr Filter kTileSheetExportFilters[] = {{"PNG Tile Sheet, 32 Tiles Across (*.png)", "png"},
                                              {"PNG Tile Sheet, 16 Tiles Across (*.png)", "png"}};
constexpr exchange::SheetColumns kSheetLayouts[] = {exchange::SheetColumns::thirty_two,
                                                    exchange::SheetColumns::sixteen};
constexpr Filter kArrangementsFilter{"Arrangements (*.json)", "json"};
// In the order of exchange::PaletteFormat for export; an import recognises the format itself.
constexpr Filter kPaletteFilters[] = {
    {"GIMP Palette (*.gpl)", "gpl"}, {"Raw BGR555 Palette (*.pal)", "pal"}, {"JASC Palette (*.pal)", "pal"}};
// Two formats share the suffix pal, so only the index tells them apart: 1 is raw and 2 is JASC.
constexpr exchange::PaletteFormat kPaletteFormats[] = {exchange::PaletteFormat::gimp, exchange::PaletteFormat::raw,
                                                       exchange::PaletteFormat::jasc};
constexpr Filter kAnyPaletteFilter{"Palettes (*.gpl *.pal)", "pal"};

// When saving, tile sheets and palettes get one filter for each layout or format, since the choice
// decides what is written. The list is never empty for a named subject, which the clamp in
// choose_file relies on.
std::vector<Filter> filters_of(Subject subject, bool saving) {
    switch (subject) {
    case Subject::tile_sheet:
        if (saving) return {std::begin(kTileSheetExportFilters), std::end(kTileSheetExportFilters)};
        return {kTileSheetFilter};
    case Subject::arrangements: return {kArrangementsFilter};
    case Subject::palette:
        if (saving) return {std::begin(kPaletteFilters), std::end(kPaletteFilters)};
        return {kAnyPaletteFilter, {"All Files (*)", ""}};
    }
    return {};
}

const char* title_of(Subject subject, bool saving) {
    switch (subject) {
    case Subject::tile_sheet: return saving ? "Export Tile Sheet" : "Import Tile Sheet";
    case Subject::palette: return saving ? "Export Palette" : "Import Palette";
    case Subject::arrangements: return saving ? "Export Arrangements" : "Import Arrangements";
    }
    return "";
}

// The name an export starts with, for the first of its filters.
std::string suggested_name(const workspace::EditorState& state, Subject subject) {
    switch (subject) {
    case Subject::tile_sheet: return exchange::current_tile_sheet_name(state);
    case Subject::palette: return exchange::current_palette_name(state, kPaletteFilters[0].suffix);
    case Subject::arrangements: return exchange::current_arrangements_name(state);
    }
    return {};
}

std::optional<ExchangeFileChoice> choose_file(const ExchangeContext& context, Subject subject, bool saving) {
    ExchangeDialog dialog{.title = title_of(subject, saving),
                          .filters = {},
                          .suffixes = {},
                          .saving = saving,
                          .folder = context.settings.exchange_folder(),
                          .name = saving ? suggested_name(context.state, subject) : std::string()};
    const std::vector<Filter> filters = filters_of(subject, saving);
    for (const Filter& filter : filters) {
        dialog.filters << filter.text;
        dialog.suffixes << filter.suffix;
    }
    auto choice = context.dialogs.choose_exchange_file(context.owner, dialog);
    if (!choice) return choice;
    // The index goes on to subscript the filters here and the layout and format tables in
    // exported, so it must be in range: with the three palette filters, -1 becomes 0 and 5 becomes
    // 2. The suffix is looked up after that, so "forest" saved with filter 1 becomes "forest.pal".
    choice->filter = std::clamp(choice->filter, 0, static_cast<int>(filters.size()) - 1);
    // A name typed without a suffix gets the chosen filter's.
    if (saving && !choice->path.has_extension())
        choice->path += std::string(".") + filters[std::size_t(choice->filter)].suffix;
    return choice;
}

void show_problem(Dialogs& dialogs, QWidget* owner, const std::filesystem::path& path, const std::string& problem) {
    dialogs.show_message(owner, {QString(), QString::fromStdString(path.filename().string() + ": " + problem)});
}

// The filter must be in range for the subject, as choose_file leaves it. It alone sets the layout
// or format, whatever suffix the path has: index 1 gives a sheet 16 tiles across or a raw palette.
// Arrangements ignore it.
Result<Bytes> exported(const workspace::EditorState& state, Subject subject, int filter) {
    switch (subject) {
    case Subject::tile_sheet: return exchange::export_current_tile_sheet(state, kSheetLayouts[filter]);
    case Subject::palette: return exchange::export_current_palette(state, kPaletteFormats[filter]);
    case Subject::arrangements: return exchange::export_current_arrangements(state);
    }
    return {};
}

exchange::ExchangeFile file_kind(Subject subject) {
    switch (subject) {
    case Subject::tile_sheet: return exchange::ExchangeFile::tile_sheet;
    case Subject::palette: return exchange::ExchangeFile::palette;
    case Subject::arrangements: return exchange::ExchangeFile::arrangements;
    }
    return exchange::ExchangeFile::tile_sheet;
}

// On success the result holds the text for the report. No filter is passed on, so the format has
// to be told from the bytes.
Result<std::string> imported(workspace::EditorState& state, Subject subject, std::span<const std::uint8_t> file) {
    switch (subject) {
    case Subject::tile_sheet: return exchange::import_current_tile_sheet(state, file);
    case Subject::palette: return exchange::import_current_palette(state, file);
    case Subject::arrangements: return exchange::import_current_arrangements(state, file);
    }
    return {};
}

void export_file(const ExchangeContext& context, Subject subject) {
    const auto choice = choose_file(context, subject, true);
    if (!choice) return;
    // The bytes are complete before the file is touched, so data that can't be exported leaves an
    // existing file as it was.
    const auto bytes = exported(context.state, subject, choice->filter);
    if (!bytes) return show_problem(context.dialogs, context.owner, choice->path, bytes.error().message);
    if (const Status<> written = exchange::write_exchange_file(choice->path, *bytes); !written)
        return show_problem(context.dialogs, context.owner, choice->path, written.error().message);
    std::error_code error;
    // A relative path is made absolute, so the stored folder doesn't depend on the working
    // directory: out/forest.gpl chosen in /work stores /work/out. If that fails the setting stays
    // as it was, and the export still stands.
    const std::filesystem::path written = std::filesystem::absolute(choice->path, error);
    if (!error) context.settings.set_exchange_folder(written.parent_path());
}

// The outcome is empty when the dialog is cancelled or the import fails; a failure has been shown
// by then, so the caller needn't report it again.
ExchangeOutcome import_file(const ExchangeContext& context, Subject subject) {
    const auto choice = choose_file(context, subject, false);
    if (!choice) return {};
    const Result<std::vector<std::uint8_t>> file = exchange::read_exchange_file(choice->path, file_kind(subject));
    if (!file) {
        show_problem(context.dialogs, context.owner, choice->path,
                     exchange::is_missing(file.error()) ? "cannot be read: it does not exist" : file.error().message);
        return {};
    }
    const auto report = imported(context.state, subject, *file);
    if (!report) {
        show_problem(context.dialogs, context.owner, choice->path, report.error().message);
        return {};
    }
    return {true, QString::fromStdString("Imported " + choice->path.filename().string() + ": " + *report)};
}

}  // namespace

// Names the same ids as the cases of run_exchange_command, so the two lists have to change
// together.
bool is_exchange_command(CommandId id) {
    switch (id) {
    case CommandId::export_tile_sheet:
    case CommandId::export_palette:
    case CommandId::export_arrangements:
    case CommandId::import_tile_sheet:
    case CommandId::import_palette:
    case CommandId::import_arrangements: return true;
    default: return false;
    }
}

// An export returns an empty outcome even when it succeeds, since it leaves the editor state alone
// and has shown its own problems. Only a successful import has something to report, and an id of
// another kind does nothing.
ExchangeOutcome run_exchange_command(const ExchangeContext& context, CommandId id) {
    switch (id) {
    case CommandId::export_tile_sheet: export_file(context, Subject::tile_sheet); return {};
    case CommandId::export_palette: export_file(context, Subject::palette); return {};
    case CommandId::export_arrangements: export_file(context, Subject::arrangements); return {};
    case CommandId::import_tile_sheet: return import_file(context, Subject::tile_sheet);
    case CommandId::import_palette: return import_file(context, Subject::palette);
    case CommandId::import_arrangements: return import_file(context, Subject::arrangements);
    default: return {};
    }
}

}  // namespace tessaloon::shell
