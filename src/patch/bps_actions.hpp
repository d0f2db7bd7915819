/*
 * Decodes the action stream between the header and the checksums in one forward walk. For each
 * action it reads the command number, checks the length against the room left in the target,
 * resolves where a copy reads from, calls the sink and advances the output place. The sink hears
 * of an action as soon as that action passes, so a fault may follow earlier calls; apply_bps_patch
 * therefore walks once with a sink that does nothing before it walks to write.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "patch/bps_header.hpp"
#include "patch/bps_layout.hpp"
#include "patch/bps_number.hpp"
#include "patch/fault_text.hpp"

namespace tessaloon::patch {

// Reads a BPS patch's actions one by one and checks each against the sizes the header gives
// before handing it to the sink: every length stays inside the target, the source and the
// patch, and a target copy reads only bytes already made. The sink gets the place of each copy
// already resolved:
//   source_read(output, length), target_read(output, bytes),
//   source_copy(from, output, length), target_copy(from, output, length).
// Returns the first fault; the actions must make exactly the target's size.
template <typename Sink>
Status<PatchFault> walk_bps_actions(std::span<const std::uint8_t> patch, const BpsHeader& header, Sink& sink) {
    // The header must come from read_bps_header for this same patch, which keeps actions_start at
    // or below actions_end and actions_end inside the patch. Cutting the span here keeps numbers
    // from being read out of the checksums.
    const auto actions = patch.first(header.actions_end);
    std::size_t position = header.actions_start;
    std::size_t output = 0;
    std::size_t source_relative = 0;
    std::size_t target_relative = 0;

    // Moves a copy's relative position by the signed offset that follows in the patch.
    const auto relative_move = [&](std::size_t& relative, std::size_t limit, const char* what,
                                   std::size_t start) -> Status<PatchFault> {
        const auto offset = read_bps_number(actions, position);
        if (!offset) return malformed_at(start, formatted("the %s's offset runs into the checksums", what));
        // An offset of 7 means three bytes backwards: 7 >> 1 is 3 and the low bit is set. From a
        // relative place of 10 the copy then starts at 7.
        const std::uint64_t distance = *offset >> 1;
        const bool backwards = (*offset & 1) != 0;
        // Compared before moving, so neither the subtraction nor the addition below can wrap.
        // relative stays between 0 and limit, the end included, so limit - relative cannot wrap
        // either.
        if (backwards ? distance > relative : distance > limit - relative) {
            return malformed_at(start,
                                formatted("a %s moves %s%s bytes from 0x%zX, outside the %s bytes it copies from", what,
                                          backwards ? "-" : "+", with_thousands(distance).c_str(), relative,
                                          with_thousands(limit).c_str()));
        }
        relative = backwards ? relative - distance : relative + distance;
        return {};
    };

    while (position < actions.size()) {
        const std::size_t start = position;
        const auto command = read_bps_number(actions, position);
        if (!command) return malformed_at(start, "an action runs into the checksums");
        // Command 29 is a target read of 8 bytes: 29 & 3 is 1, and (29 >> 2) + 1 is 8. With one
        // added, an empty action cannot be expressed, and each turn of the loop makes at least one
        // byte.
        const auto kind = static_cast<BpsAction>(*command & ((1u << kBpsActionBits) - 1));
        const std::uint64_t length = (*command >> kBpsActionBits) + 1;
        if (length > header.target_size - output) {
            return malformed_at(
                start, formatted("an action of %s bytes at target byte 0x%zX runs past the target's "
                                 "%s bytes",
                                 with_thousands(length).c_str(), output, with_thousands(header.target_size).c_str()));
        }
        const auto count = static_cast<std::size_t>(length);
        switch (kind) {
        case BpsAction::source_read:
            // The target may be longer than the source, so output can lie past the source's end.
            // Testing count first keeps the subtraction from wrapping.
            if (count > header.source_size || output > header.source_size - count) {
                return malformed_at(start, formatted("a source read of %s bytes at 0x%zX runs past the source's %s "
                                                     "bytes",
                                                     with_thousands(count).c_str(), output,
                                                     with_thousands(header.source_size).c_str()));
            }
            sink.source_read(output, count);
            break;
        case BpsAction::target_read:
            if (count > actions.size() - position) {
                return malformed_at(start, formatted("a target read of %s bytes runs into the checksums",
                                                     with_thousands(count).c_str()));
            }
            sink.target_read(output, actions.subspan(position, count));
            position += count;
            break;
        case BpsAction::source_copy:
            if (auto moved = relative_move(source_relative, header.source_size, "source copy", start); !moved)
                return moved;
            if (count > header.source_size - source_relative) {
                return malformed_at(start, formatted("a source copy of %s bytes from 0x%zX runs past the source's %s "
                                                     "bytes",
                                                     with_thousands(count).c_str(), source_relative,
                                                     with_thousands(header.source_size).c_str()));
            }
            sink.source_copy(source_relative, output, count);
            source_relative += count;
            break;
        case BpsAction::target_copy:
            if (auto moved = relative_move(target_relative, output, "target copy", start); !moved) return moved;
            // A move may land exactly on output, where no byte exists yet. The start is enough to
            // check: a copy of 5 bytes from 9 with output at 10 is valid and reads bytes it has
            // just made.
            if (target_relative >= output) {
                return malformed_at(
                    start, formatted("a target copy reads target byte 0x%zX before it is made", target_relative));
            }
            sink.target_copy(target_relative, output, count);
            target_relative += count;
            break;
        }
        output += count;
    }
    // Lengths were capped on the way, so a mismatch here means the actions stopped short.
    if (output != header.target_size) {
        return malformed_at(actions.size(),
                            formatted("the actions end after %s of the target's %s bytes",
                                      with_thousands(output).c_str(), with_thousands(header.target_size).c_str()));
    }
    return {};
}

}  // namespace tessaloon::patch
