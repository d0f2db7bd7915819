#pragma once

#include <cstdio>
#include <string>
#include <utility>

#include "patch/patch_fault.hpp"
#include "text/number_text.hpp"

namespace tessaloon::patch {

// printf-style text for a fault's message; byte counts go in as with_thousands() text.
template <typename... Values>
std::string formatted(const char* format, Values... values) {
    char text[512];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The refusal a patch function returns.
inline Failure<PatchFault> fault(FaultKind kind, std::string message, std::size_t place = 0) {
    return {PatchFault{.kind = kind, .message = std::move(message), .place = place}};
}

// "At byte 0x1F3 of the patch, WHAT"
inline Failure<PatchFault> malformed_at(std::size_t place, const std::string& what) {
    return fault(FaultKind::malformed, formatted("At byte 0x%zX of the patch, %s.", place, what.c_str()), place);
}

inline Failure<PatchFault> neither_format() {
    return fault(FaultKind::not_a_patch,
                 "This is neither a BPS nor an IPS patch: it starts with neither BPS1 nor PATCH.");
}

}  // namespace tessaloon::patch
