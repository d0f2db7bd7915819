#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/colour.hpp"

namespace tessaloon::exchange {

// What the two text palette formats share: lines, and colours as three 8-bit numbers.

// The file's lines without their line ends (LF or CR LF).
std::vector<std::string_view> text_lines(std::string_view text);

// "R G B" at the start of a line, each 0..255, reduced to the game's 5 bits; anything after
// the third number (a colour name) is ignored. Nothing when the line does not start so.
std::optional<workspace::Bgr555> colour_from_line(std::string_view line);

// A colour as the editor displays it, as three 8-bit numbers: " 248 160   0" in columns,
// or "248 160 0" with single spaces.
enum class Spacing { columns, single };
std::string colour_line(workspace::Bgr555 colour, Spacing spacing);

std::string line_problem(std::size_t line_index, std::string_view what);

}  // namespace tessaloon::exchange
