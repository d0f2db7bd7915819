/*
 * Inserts commas from the right, so positions still to come stay valid; "123" gets no leading
 * comma.
 */
#include "text/number_text.hpp"

namespace tessaloon {

std::string with_thousands(std::uint64_t number) {
    std::string digits = std::to_string(number);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), ",");
    return digits;
}

}  // namespace tessaloon
