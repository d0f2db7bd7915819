#pragma once

#include <string_view>

#include "exchange/arrangements_json.hpp"

namespace tessaloon::testing {

// The arrangements file read the plain way: its whole document parsed, then each member
// looked up and checked. The program's reader checks the events as they come and must say
// the same of every text, down to the byte.
Result<exchange::ArrangementTable> read_arrangements_document(std::string_view text);

}  // namespace tessaloon::testing
