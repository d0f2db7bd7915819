#include "shell/exchange_commands.hpp"

#include <string>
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
constexpr Filter kArrangementsFilter{"Arrangements (*.json)", "json"};
// In the order of exchange::PaletteFormat for export; an import recognises the format itself.
constexpr Filter kPaletteFilters[] = {
    {"GIMP Palette (*.gpl)", "gpl"}, {"Raw BGR555 Palette (*.pal)", "pal"}, {"JASC Palette (*.pal)", "pal"}};
constexpr exchange::PaletteFormat kPaletteFormats[] = {exchange::PaletteFormat::gimp, exchange::PaletteFormat::raw,
                                                       exchange::PaletteFormat::jasc};
constexpr Filter kAnyPaletteFilter{"Palettes (*.gpl *.pal)", "pal"};

std::vector<Filter> filters_of(Subject subject, bool saving) {
    switch (subject) {
    case Subject::tile_sheet: return {kTileSheetFilter};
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

std::optional<ExchangeFileChoice> choose_file(Dialogs& dialogs, QWidget* owner, Subject subject, bool saving) {
    ExchangeDialog dialog{.title = title_of(subject, saving), .filters = {}, .saving = saving};
    const std::vector<Filter> filters = filters_of(subject, saving);
    for (const Filter& filter : filters) dialog.filters << filter.text;
    auto choice = dialogs.choose_exchange_file(owner, dialog);
    if (!choice) return choice;
    choice->filter = std::clamp(choice->filter, 0, static_cast<int>(filters.size()) - 1);
    // A name typed without a suffix gets the chosen filter's.
    if (saving && !choice->path.has_extension())
        choice->path += std::string(".") + filters[std::size_t(choice->filter)].suffix;
    return choice;
}

void show_problem(Dialogs& dialogs, QWidget* owner, const std::filesystem::path& path, const std::string& problem) {
    dialogs.show_message(owner, {QString(), QString::fromStdString(path.filename().string() + ": " + problem)});
}

exchange::ReadResult<Bytes> exported(const workspace::EditorState& state, Subject subject, int filter) {
    switch (subject) {
    case Subject::tile_sheet: return exchange::export_current_tile_sheet(state);
    case Subject::palette: return exchange::export_current_palette(state, kPaletteFormats[filter]);
    case Subject::arrangements: return {exchange::export_current_arrangements(state), {}};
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

std::string imported(workspace::EditorState& state, Subject subject, std::span<const std::uint8_t> file) {
    switch (subject) {
    case Subject::tile_sheet: return exchange::import_current_tile_sheet(state, file);
    case Subject::palette: return exchange::import_current_palette(state, file);
    case Subject::arrangements: return exchange::import_current_arrangements(state, file);
    }
    return {};
}

void export_file(const workspace::EditorState& state, Dialogs& dialogs, QWidget* owner, Subject subject) {
    const auto choice = choose_file(dialogs, owner, subject, true);
    if (!choice) return;
    const auto bytes = exported(state, subject, choice->filter);
    if (!bytes.read()) return show_problem(dialogs, owner, choice->path, bytes.problem);
    if (const std::string problem = exchange::write_exchange_file(choice->path, bytes.value); !problem.empty())
        show_problem(dialogs, owner, choice->path, problem);
}

bool import_file(workspace::EditorState& state, Dialogs& dialogs, QWidget* owner, Subject subject) {
    const auto choice = choose_file(dialogs, owner, subject, false);
    if (!choice) return false;
    const exchange::FileRead file = exchange::read_exchange_file(choice->path, file_kind(subject));
    if (file.state != exchange::FileState::read) {
        show_problem(dialogs, owner, choice->path,
                     file.state == exchange::FileState::missing ? "cannot be read: it does not exist" : file.problem);
        return false;
    }
    if (const std::string problem = imported(state, subject, file.bytes); !problem.empty()) {
        show_problem(dialogs, owner, choice->path, problem);
        return false;
    }
    return true;
}

}  // namespace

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

bool run_exchange_command(workspace::EditorState& state, Dialogs& dialogs, QWidget* owner, CommandId id) {
    switch (id) {
    case CommandId::export_tile_sheet: export_file(state, dialogs, owner, Subject::tile_sheet); return false;
    case CommandId::export_palette: export_file(state, dialogs, owner, Subject::palette); return false;
    case CommandId::export_arrangements: export_file(state, dialogs, owner, Subject::arrangements); return false;
    case CommandId::import_tile_sheet: return import_file(state, dialogs, owner, Subject::tile_sheet);
    case CommandId::import_palette: return import_file(state, dialogs, owner, Subject::palette);
    case CommandId::import_arrangements: return import_file(state, dialogs, owner, Subject::arrangements);
    default: return false;
    }
}

}  // namespace tessaloon::shell
