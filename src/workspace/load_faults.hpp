#pragma once

#include <optional>
#include <string>

#include "workspace/open_rom_image.hpp"

namespace tessaloon::workspace {

// What stopped a load, if anything: loading steps return one and the first one ends the open.
using LoadFault = std::optional<OpenResult>;

inline OpenResult bad_stream(std::string fault) {
    OpenResult result;
    result.outcome = OpenOutcome::bad_stream;
    result.stream_fault = std::move(fault);
    return result;
}

// damage completes "The ROM image is damaged: ...", e.g. "graphics pointer 3 points outside
// the image".
inline OpenResult damaged_table(std::string damage) {
    OpenResult result;
    result.outcome = OpenOutcome::damaged_table;
    result.damage = std::move(damage);
    return result;
}

}  // namespace tessaloon::workspace
