/*
 * Turns the text given for a column option into a sheet layout, or into nothing when the option is
 * absent.
 */
#include "cli/sheet_columns_option.hpp"

#include <charconv>

namespace tessaloon::cli {

std::optional<exchange::SheetColumns> sheet_columns_given(const CommandLine& line, const Option& option) {
    const auto text = line.value(option);
    if (!text) return std::nullopt;
    int across = 0;
    std::from_chars(text->data(), text->data() + text->size(), across);
    return exchange::sheet_columns(across);
}

}  // namespace tessaloon::cli
