#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "exchange/read_result.hpp"

namespace tessaloon::exchange {

// Keeps the members in the order they were written, so files read in the documented order.
using Json = nlohmann::ordered_json;

// Parses a whole JSON text; the problem names the line and column of a syntax error.
ReadResult<Json> parse_json(std::string_view text);

// "\"tile\" of arrangement 12, cell 5": how messages name a member.
std::string member_text(std::string_view member, std::string_view owner);

}  // namespace tessaloon::exchange
