#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "cli/command_line.hpp"
#include "exchange/tile_sheet.hpp"

namespace tessaloon::cli {

// What "--columns" takes in every command that writes or reads tile sheets: how many tiles a
// sheet row holds. Each command says in its own words what it does without the option.
inline constexpr std::array<std::string_view, 2> kSheetColumnChoices = {"32", "16"};

inline constexpr Option sheet_columns_option(std::string_view help) {
    return choice_option("--columns", "C", kSheetColumnChoices, help);
}

// The layout the option names, when it was given.
std::optional<exchange::SheetColumns> sheet_columns_given(const CommandLine& line, const Option& option);

}  // namespace tessaloon::cli
