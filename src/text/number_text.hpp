#pragma once

#include <cstdint>
#include <string>

namespace tessaloon {

// 393216 as "393,216", as messages show byte counts.
std::string with_thousands(std::uint64_t number);

}  // namespace tessaloon
