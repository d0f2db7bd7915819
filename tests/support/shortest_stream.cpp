#include "support/shortest_stream.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "rom/bit_reverse.hpp"

namespace tessaloon::testing {

namespace {

constexpr std::size_t kMaxLength = 1024;
constexpr std::size_t kUnreached = std::numeric_limits<std::size_t>::max();

enum Code { literal, byte_fill, word_fill, increasing_fill, forward_copy, bit_reversed_copy, backward_copy };

std::size_t header_size(std::size_t length) { return length <= 32 ? 1 : 2; }

struct Search {
    std::span<const std::uint8_t> input;
    std::vector<std::size_t> cheapest;  // cheapest[i]: fewest stream bytes that produce input[0..i)
    // The output buffer while commands at some position are tried: the bytes before it as the
    // stream produced them, the ones after it unknown until a command writes them.
    std::vector<std::optional<std::uint8_t>> buffer;

    void reach(std::size_t end, std::size_t cost) { cheapest[end] = std::min(cheapest[end], cost); }

    // Literals of every length: the operands are the bytes themselves.
    void try_literals(std::size_t pos) {
        for (std::size_t n = 1; n <= kMaxLength && pos + n <= input.size(); ++n) {
            reach(pos + n, cheapest[pos] + header_size(n) + n);
        }
    }

    // A fill's operands can only be the first bytes it must produce; a fill that fails to
    // produce the input at some length fails at every longer one.
    void try_fills(std::size_t pos) {
        const std::size_t left = input.size() - pos;
        bool equal = true, increasing = true;
        for (std::size_t n = 1; n <= kMaxLength && n <= left && (equal || increasing); ++n) {
            equal = equal && input[pos + n - 1] == input[pos];
            increasing = increasing && input[pos + n - 1] == static_cast<std::uint8_t>(input[pos] + n - 1);
            if (equal || increasing) reach(pos + n, cheapest[pos] + header_size(n) + 1);
        }
        for (std::size_t pairs = 1; pairs <= kMaxLength && 2 * pairs <= left; ++pairs) {
            const std::size_t k = 2 * (pairs - 1);
            if (input[pos + k] != input[pos] || input[pos + k + 1] != input[pos + 1]) break;
            reach(pos + 2 * pairs, cheapest[pos] + header_size(pairs) + 2);
        }
    }

    // A copy from offset, run one byte at a time as the decoder runs it. A forward copy moves
    // its source as it stood before the command, so it may read only bytes produced before pos.
    void try_copy(std::size_t pos, Code code, std::size_t offset) {
        const std::size_t size = input.size();
        std::size_t n = 1;
        for (; n <= kMaxLength && pos + n <= size; ++n) {
            const std::size_t k = n - 1;
            std::optional<std::uint8_t> read;
            if (code == forward_copy && offset + k < pos) read = buffer[offset + k];
            if (code == bit_reversed_copy && offset + k < size) read = buffer[offset + k];
            if (code == backward_copy && k <= offset) read = buffer[offset - k];
            if (!read) break;
            const std::uint8_t written = code == bit_reversed_copy ? rom::bit_reversed(*read) : *read;
            if (written != input[pos + k]) break;
            buffer[pos + k] = written;
            // The decoder's own tests of the command, with the input's length as the limit.
            const bool accepted = offset < size && (code == backward_copy ? n <= offset + 1 : offset + n <= size);
            if (accepted) reach(pos + n, cheapest[pos] + header_size(n) + 2);
        }
        for (std::size_t k = 0; k + 1 < n; ++k) buffer[pos + k].reset();
    }

    std::size_t run() {
        cheapest.assign(input.size() + 1, kUnreached);
        buffer.assign(input.size(), std::nullopt);
        cheapest[0] = 0;
        for (std::size_t pos = 0; pos < input.size(); ++pos) {
            if (pos > 0) buffer[pos - 1] = input[pos - 1];
            try_literals(pos);
            try_fills(pos);
            for (const Code code : {forward_copy, bit_reversed_copy, backward_copy}) {
                for (std::size_t offset = 0; offset < input.size(); ++offset) try_copy(pos, code, offset);
            }
        }
        return cheapest[input.size()] + 1;  // the end marker
    }
};

}  // namespace

std::size_t shortest_stream_length(std::span<const std::uint8_t> input) { return Search{input, {}, {}}.run(); }

}  // namespace tessaloon::testing
