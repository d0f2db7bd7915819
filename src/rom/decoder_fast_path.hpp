#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tessaloon::rom {

// How far one stream's decoding has come: the next stream byte to read and the bytes
// produced so far (never more than the limit).
struct DecodeCursor {
    std::size_t read = 0;
    std::uint32_t produced = 0;
};

// The bytes the fast path reads and writes for one command: a whole block wherever the
// command produces fewer, so that no command needs a branch on its length.
inline constexpr std::uint32_t kFastBlock = 32;
// The block written and the block after it, which is read to keep what it holds.
inline constexpr std::uint32_t kFastOutputReach = 2 * kFastBlock;
// The header byte and one block after it: what the fast path reads of the stream.
inline constexpr std::size_t kFastStreamWindow = 1 + kFastBlock;
// A backward copy's block ends at its offset, so the offset must leave a block below it.
inline constexpr std::uint32_t kFastBackwardReach = kFastBlock - 1;

// Whether this processor has what the fast path is built for; where it has not, every
// command takes the exact steps.
bool fast_path_available();

// Carries out commands from the cursor on, for as long as each one is common and small: a
// one-byte header, at most one block produced, two blocks under the limit at the write position,
// the stream's window readable and, for a copy, a source wholly in bytes already produced.
// Such a command can be refused by no check and reads nothing it writes, so it is carried
// out the same way whatever its code. Stops at the first command that is not such a one,
// which the exact steps then take; the cursor returned tells where. Only where fast_path_available().
DecodeCursor decode_fast_commands(std::span<const std::uint8_t> stream, std::uint8_t* output, std::uint32_t limit,
                                  DecodeCursor at);

}  // namespace tessaloon::rom
