#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/read_result.hpp"

namespace tessaloon::exchange {

// Keeps the members in the order they were written, so files read in the documented order.
using Json = nlohmann::ordered_json;

// Far deeper, wider and larger than any file this program reads: its files nest 5 levels,
// their objects have at most 8 members, and a full tileset's arrangements are 103,000 values.
// A document takes some 50 bytes a value, and freeing one takes memory in proportion to its
// largest list, so the number of values bounds the memory one needs; the library adds each
// member after comparing its name with every one before it, so an object of many members
// takes time in their square.
inline constexpr int kDeepestJson = 16;
inline constexpr int kMostJsonMembers = 64;
inline constexpr std::size_t kMostJsonValues = std::size_t{1} << 18;

// Parses a whole JSON text; the problem names the line and column of a syntax error. A text
// beyond the limits above, or one there is not enough memory for, is refused.
Result<Json> parse_json(std::string_view text);

// "\"tile\" of arrangement 12, cell 5": how messages name a member.
std::string member_text(std::string_view member, std::string_view owner);

}  // namespace tessaloon::exchange
