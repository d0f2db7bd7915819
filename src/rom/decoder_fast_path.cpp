#include "rom/decoder_fast_path.hpp"

#include <array>

#if defined(__x86_64__)
#define TESSALOON_FAST_DECODER 1
#include <smmintrin.h>
#else
#define TESSALOON_FAST_DECODER 0
#endif

#include "rom/stream_format.hpp"

namespace tessaloon::rom {

#if TESSALOON_FAST_DECODER
namespace {

// How the block read for a command becomes the bytes it produces, one byte shuffle for
// each half: a literal or forward copy keeps its bytes, a fill repeats the first one or two,
// a backward copy reverses them.
enum class Shuffle : std::uint8_t { keep, first_byte, first_pair, reverse };

// Which command a header byte starts, as far as the fast path needs to know: the checks,
// the source and the shuffle differ from code to code only in these values, so that no
// command branches on its code. A produced count of zero leaves the command to the exact
// steps.
struct FastCommand {
    std::uint8_t produced = 0;
    std::uint8_t advance = 0;  // the header and the operands
    // A copy's meaningful source runs from its offset up to source_end past it (the bytes
    // produced, or for a backward copy the byte at the offset alone), and its block starts
    // block_below bytes below the offset. Zero for the other commands, which pass the copy
    // checks with an offset of zero.
    std::uint8_t source_end = 0;
    std::uint8_t block_below = 0;
    Shuffle shuffle = Shuffle::keep;
    // Where in the block read each half of the result comes from: a reversed block's
    // halves change places, and a fill takes both from its value at the start.
    std::uint8_t low_half_from = 0;
    std::uint8_t high_half_from = 0;
    bool reverses_bits = false;
};

constexpr std::uint8_t kCopyOperands = 2;
constexpr std::uint8_t kHalfBlock = kFastBlock / 2;

constexpr FastCommand copy_command(std::uint8_t length, std::uint8_t source_end, std::uint8_t block_below) {
    return {.produced = length,
            .advance = 1 + kCopyOperands,
            .source_end = source_end,
            .block_below = block_below,
            .high_half_from = kHalfBlock};
}

constexpr FastCommand fast_command(std::uint8_t first) {
    if (first >= kFirstExtendedHeaderByte) return {};
    const auto length = static_cast<std::uint8_t>((first & 0x1Fu) + 1);
    switch (static_cast<CommandCode>(first >> 5)) {
    case CommandCode::literal:
        return {.produced = length, .advance = static_cast<std::uint8_t>(1 + length), .high_half_from = kHalfBlock};
    case CommandCode::byte_fill: return {.produced = length, .advance = 2, .shuffle = Shuffle::first_byte};
    case CommandCode::word_fill:
        if (2 * length > kFastBlock) return {};
        return {.produced = static_cast<std::uint8_t>(2 * length), .advance = 3, .shuffle = Shuffle::first_pair};
    case CommandCode::forward_copy: return copy_command(length, length, 0);
    case CommandCode::bit_reversed_copy: {
        FastCommand reversed = copy_command(length, length, 0);
        reversed.reverses_bits = true;
        return reversed;
    }
    case CommandCode::backward_copy: {
        FastCommand backward = copy_command(length, 1, kFastBackwardReach);
        backward.shuffle = Shuffle::reverse;
        backward.low_half_from = kHalfBlock;
        backward.high_half_from = 0;
        return backward;
    }
    // So rare in real streams that the exact steps are fast enough for them.
    case CommandCode::increasing_fill:
    case CommandCode::invalid: return {};
    }
    return {};
}

// Small enough to be read into one register.
static_assert(sizeof(FastCommand) == 8);

constexpr bool is_copy(const FastCommand& command) { return command.source_end != 0; }

constexpr std::array<FastCommand, 256> kFastCommands = [] {
    std::array<FastCommand, 256> table{};
    for (unsigned first = 0; first < table.size(); ++first) {
        table[first] = fast_command(static_cast<std::uint8_t>(first));
    }
    return table;
}();

using Half = std::array<std::uint8_t, kHalfBlock>;

// For each shuffle, which byte of the half read each byte of the result takes.
constexpr std::array<Half, 4> kShuffles = [] {
    std::array<Half, 4> shuffles{};
    for (std::uint8_t k = 0; k < kHalfBlock; ++k) {
        shuffles[static_cast<int>(Shuffle::keep)][k] = k;
        shuffles[static_cast<int>(Shuffle::first_byte)][k] = 0;
        shuffles[static_cast<int>(Shuffle::first_pair)][k] = k % 2;
        shuffles[static_cast<int>(Shuffle::reverse)][k] = kHalfBlock - 1 - k;
    }
    return shuffles;
}();

// A block of 0xFF, then a block of zero: the block from kFastBlock − n on marks n bytes.
constexpr std::array<std::uint8_t, 2 * kFastBlock> kLeadingOnes = [] {
    std::array<std::uint8_t, 2 * kFastBlock> ones{};
    for (std::uint32_t k = 0; k < kFastBlock; ++k) ones[k] = 0xFF;
    return ones;
}();

// What a byte shuffle takes to move bytes by a distance d into place: row d (from
// kShiftRows + kShiftRowStart + d on) takes byte k + d of its half into byte k where that
// lies in the half, and zero elsewhere. The bytes of several halves moved so and put
// together make up any sixteen bytes in a row of them.
constexpr std::uint8_t kZeroByte = 0x80;  // a shuffle index with this bit set yields zero
constexpr int kShiftRowStart = 2 * kHalfBlock;
constexpr std::array<std::uint8_t, 6 * kHalfBlock> kShiftRows = [] {
    std::array<std::uint8_t, 6 * kHalfBlock> rows{};
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
        const int index = k - kShiftRowStart;
        rows[k] = index >= 0 && index < kHalfBlock ? static_cast<std::uint8_t>(index) : kZeroByte;
    }
    return rows;
}();

// The bits of each value 0..15 in reverse order.
constexpr std::array<std::uint8_t, kHalfBlock> kNibbleReversed = [] {
    std::array<std::uint8_t, kHalfBlock> table{};
    for (unsigned value = 0; value < kHalfBlock; ++value) {
        table[value] =
            static_cast<std::uint8_t>((value & 1) << 3 | (value & 2) << 1 | (value & 4) >> 1 | (value & 8) >> 3);
    }
    return table;
}();

// One of two pointers, with no branch: which one differs from command to command.
const std::uint8_t* either(bool first, const std::uint8_t* chosen, const std::uint8_t* other) {
    const auto chosen_address = reinterpret_cast<std::uintptr_t>(chosen);
    const auto other_address = reinterpret_cast<std::uintptr_t>(other);
    const std::uintptr_t mask = std::uintptr_t{0} - std::uintptr_t{first};
    return reinterpret_cast<const std::uint8_t*>(other_address ^ ((other_address ^ chosen_address) & mask));
}

// Everything the exact steps would check of a command, folded into one test: given two
// blocks under the limit at the write position and the stream's window readable, a command
// with a table entry can fail no check once its copy source lies in bytes already produced.
// Such a copy also reads nothing that it writes itself.
bool taken_by_fast_path(const FastCommand& command, std::uint32_t source_offset, std::uint32_t produced) {
    return (command.produced != 0) & (source_offset + command.source_end <= produced) &
           (source_offset >= command.block_below);
}

// The byte shuffle and byte-wise blend that make each command one straight sequence are
// SSSE3 and SSE4.1 instructions, which the baseline x86-64 target lacks: these functions
// are built for SSE4.1 and used only where the processor has it.
#define TESSALOON_SSE41 [[gnu::target("sse4.1")]]

TESSALOON_SSE41 __m128i half_at(const std::uint8_t* from) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
}

TESSALOON_SSE41 __m128i bits_reversed(__m128i half) {
    const __m128i low_nibbles = _mm_set1_epi8(0x0F);
    const __m128i reversed = half_at(kNibbleReversed.data());
    // Reversed nibbles are below 16, so shifting them into the high nibble carries nothing over.
    const __m128i reversed_high = _mm_slli_epi16(reversed, 4);
    return _mm_or_si128(_mm_shuffle_epi8(reversed_high, _mm_and_si128(half, low_nibbles)),
                        _mm_shuffle_epi8(reversed, _mm_and_si128(_mm_srli_epi16(half, 4), low_nibbles)));
}

TESSALOON_SSE41 void store_half(std::uint8_t* to, __m128i half) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), half);
}

// What the output holds from the write position on, one block of it, kept in registers:
// the bytes after a command must keep what they held (a later copy may read them), and
// reading them back from the output just after the last command wrote them would wait
// for that write to finish.
struct Ahead {
    __m128i low;
    __m128i high;
};

TESSALOON_SSE41 Ahead ahead_at(const std::uint8_t* from) { return {half_at(from), half_at(from + kHalfBlock)}; }

TESSALOON_SSE41 __m128i shifted(__m128i half, int distance) {
    return _mm_shuffle_epi8(half, half_at(kShiftRows.data() + kShiftRowStart + distance));
}

// Writes the first count bytes of low and high at to, the rest of the block as it was; then
// what is ahead of to + count, from the block as it was and the block after it, which no
// command has written yet.
TESSALOON_SSE41 Ahead write_first(std::uint8_t* to, const Ahead& ahead, __m128i low, __m128i high,
                                  std::uint32_t count) {
    const Ahead after = ahead_at(to + kFastBlock);
    const std::uint8_t* const marked = kLeadingOnes.data() + kFastBlock - count;
    store_half(to, _mm_blendv_epi8(ahead.low, low, half_at(marked)));
    store_half(to + kHalfBlock, _mm_blendv_epi8(ahead.high, high, half_at(marked + kHalfBlock)));
    const int moved = static_cast<int>(count);
    return {_mm_or_si128(_mm_or_si128(shifted(ahead.low, moved), shifted(ahead.high, moved - kHalfBlock)),
                         shifted(after.low, moved - 2 * kHalfBlock)),
            _mm_or_si128(_mm_or_si128(shifted(ahead.high, moved), shifted(after.low, moved - kHalfBlock)),
                         shifted(after.high, moved - 2 * kHalfBlock))};
}

TESSALOON_SSE41 DecodeCursor decode_with_shuffles(std::span<const std::uint8_t> stream, std::uint8_t* output,
                                                  std::uint32_t limit, DecodeCursor at) {
    if (limit < kFastOutputReach || stream.size() < kFastStreamWindow) return at;
    const std::uint32_t last_block_start = limit - kFastOutputReach;
    // A pointer rather than an index: the next header's address is the one value each
    // command must wait for, so it is kept one addition away.
    const std::uint8_t* window = stream.data() + at.read;
    const std::uint8_t* const last_window = stream.data() + (stream.size() - kFastStreamWindow);
    std::uint32_t produced = at.produced;
    if (window > last_window || produced > last_block_start) return at;
    Ahead ahead = ahead_at(output + produced);
    while (window <= last_window && produced <= last_block_start) {
        const FastCommand command = kFastCommands[window[0]];
        const std::uint32_t source_offset =
            (std::uint32_t{window[1]} << 8 | window[2]) & (std::uint32_t{0} - std::uint32_t{is_copy(command)});
        if (!taken_by_fast_path(command, source_offset, produced)) break;

        // Literals and fills read their operands.
        const std::uint8_t* const from =
            either(is_copy(command), output + (source_offset - command.block_below), window + 1);
        const __m128i shuffle = half_at(kShuffles[static_cast<int>(command.shuffle)].data());
        __m128i low = _mm_shuffle_epi8(half_at(from + command.low_half_from), shuffle);
        __m128i high = _mm_shuffle_epi8(half_at(from + command.high_half_from), shuffle);
        if (command.reverses_bits) {
            low = bits_reversed(low);
            high = bits_reversed(high);
        }
        ahead = write_first(output + produced, ahead, low, high, command.produced);

        window += command.advance;
        produced += command.produced;
    }
    return {static_cast<std::size_t>(window - stream.data()), produced};
}

}  // namespace

bool fast_path_available() { return __builtin_cpu_supports("sse4.1"); }

DecodeCursor decode_fast_commands(std::span<const std::uint8_t> stream, std::uint8_t* output, std::uint32_t limit,
                                  DecodeCursor at) {
    return decode_with_shuffles(stream, output, limit, at);
}
#else
bool fast_path_available() { return false; }

DecodeCursor decode_fast_commands(std::span<const std::uint8_t>, std::uint8_t*, std::uint32_t, DecodeCursor at) {
    return at;
}
#endif

}  // namespace tessaloon::rom
