/*
 * A greedy encoder written plainly: at each position it tries the commands in a fixed order and
 * takes the first that is long enough, even when a later one would cover more. Bytes that no
 * command covers gather as literals from literal_start and are written just before the next
 * command, at 1024 bytes or at the end of the input. try_position finds a match, take writes it,
 * and run moves literal_start past it. Changing the order of the trials or a minimum length
 * changes the stream.
 */
#include "support/reference_encoder.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace tessaloon::testing {

namespace {

// The most a long header can hold: (count - 1) / 256 must stay within 0..3.
constexpr int kMaxLength = 1024;

struct Reference {
    const std::uint8_t* input;
    int n;
    std::vector<std::uint8_t> output;
    // The first input byte not yet written to the output.
    int literal_start = 0;
    std::array<std::uint8_t, 256> reverse{};

    void build_reverse_table() {
        for (int v = 0; v < 256; ++v) {
            int r = 0;
            for (int bit = 0; bit < 8; ++bit) {
                if (v & (1 << bit)) r |= 1 << (7 - bit);
            }
            reverse[v] = static_cast<std::uint8_t>(r);
        }
    }

    // Up to 32 the count fits the short header. A count of 300 with code 1 gives 0xE0 + 4 + 1 =
    // 0xE5, then 299 % 256 = 43.
    void emit_header(int count, int code) {
        if (count <= 32) {
            output.push_back(static_cast<std::uint8_t>(code * 32 + count - 1));
        } else {
            output.push_back(static_cast<std::uint8_t>(0xE0 + code * 4 + (count - 1) / 256));
            output.push_back(static_cast<std::uint8_t>((count - 1) % 256));
        }
    }

    void flush_literals(int count) {
        // The count is 0 when a command directly follows another; no header may be written then.
        if (count <= 0) return;
        emit_header(count, 0);
        output.insert(output.end(), input + literal_start, input + literal_start + count);
    }

    // The next position c ≥ from and < pos holding value, found by a forward byte search.
    const std::uint8_t* next_candidate(int from, int pos, std::uint8_t value) const {
        // Without this a negative pos - from would become a huge size for memchr.
        if (from >= pos) return nullptr;
        return static_cast<const std::uint8_t*>(std::memchr(input + from, value, static_cast<std::size_t>(pos - from)));
    }

    // Step 3 at pos: writes what qualifies and returns the bytes it covers, or 0.
    int try_position(int pos) {
        const int left = n - pos;

        int r = 1;
        while (r < std::min(left, kMaxLength) && input[pos + r] == input[pos]) ++r;
        if (r >= 3) return take(pos, 1, r, r, {input[pos]});

        // p counts pairs, so one command may cover 2048 bytes; hence take gets p for the header
        // and 2 * p as the bytes covered.
        int p = 0;
        while (p < kMaxLength && pos + 2 * p + 1 < n && input[pos + 2 * p] == input[pos] &&
               input[pos + 2 * p + 1] == input[pos + 1]) {
            ++p;
        }
        if (p >= 3) return take(pos, 2, p, 2 * p, {input[pos], input[pos + 1]});

        // The sum is an int and does not wrap: after 0xFE, 0xFF the next value sought is 256,
        // which no byte equals, so a run ends at 0xFF.
        r = 1;
        while (r < std::min(left, kMaxLength) && input[pos + r] == input[pos] + r) ++r;
        if (r >= 4) return take(pos, 3, r, r, {input[pos]});

        // Sources are tried from the lowest position up, forwards and then backwards at each, and
        // the first match of five bytes wins.
        for (const std::uint8_t* at = next_candidate(0, pos, input[pos]); at != nullptr;
             at = next_candidate(static_cast<int>(at - input) + 1, pos, input[pos])) {
            const int c = static_cast<int>(at - input);
            // A forward source must end before pos: with c = 7 and pos = 10 the cap is 3, too
            // short to qualify.
            const int f_cap = std::min({pos - c, left, kMaxLength});
            int f = 0;
            while (f < f_cap && input[c + f] == input[pos + f]) ++f;
            if (f >= 5)
                return take(pos, 4, f, f, {static_cast<std::uint8_t>(c / 256), static_cast<std::uint8_t>(c % 256)});
            // Going backwards from c, only c + 1 bytes exist down to position 0.
            const int g_cap = std::min({c + 1, left, kMaxLength});
            int g = 0;
            while (g < g_cap && input[c - g] == input[pos + g]) ++g;
            if (g >= 5)
                return take(pos, 6, g, g, {static_cast<std::uint8_t>(c / 256), static_cast<std::uint8_t>(c % 256)});
        }

        // Reversing bits twice gives the byte back, so a source byte that equals the reversed
        // input byte decodes to the input byte. This search runs only when no plain copy was found
        // from any source.
        const std::uint8_t reversed = reverse[input[pos]];
        for (const std::uint8_t* at = next_candidate(0, pos, reversed); at != nullptr;
             at = next_candidate(static_cast<int>(at - input) + 1, pos, reversed)) {
            const int c = static_cast<int>(at - input);
            const int h_cap = std::min({pos - c, left, kMaxLength});
            int h = 0;
            while (h < h_cap && input[c + h] == reverse[input[pos + h]]) ++h;
            if (h >= 5)
                return take(pos, 5, h, h, {static_cast<std::uint8_t>(c / 256), static_cast<std::uint8_t>(c % 256)});
        }
        return 0;
    }

    // Step 4: flush the pending literals, then write the command.
    int take(int pos, int code, int count, int covered, std::initializer_list<std::uint8_t> operands) {
        // literal_start still marks the old start here; run moves it only after try_position
        // returns.
        flush_literals(pos - literal_start);
        emit_header(count, code);
        output.insert(output.end(), operands);
        return covered;
    }

    // Each outer turn moves literal_start forward by at least one byte, so the loop ends. Empty
    // input gives the end byte alone.
    void run() {
        build_reverse_table();
        while (literal_start != n) {
            int pos = literal_start;
            while (true) {
                if (const int covered = try_position(pos); covered > 0) {
                    literal_start = pos + covered;
                    break;
                }
                ++pos;
                // At 1024 literals the header is full, so they are written and a new run starts at
                // pos.
                if (pos == n || pos - literal_start == kMaxLength) {
                    flush_literals(pos - literal_start);
                    literal_start = pos;
                    break;
                }
            }
        }
        output.push_back(0xFF);
    }
};

}  // namespace

std::vector<std::uint8_t> reference_encode(std::span<const std::uint8_t> input) {
    // Only a pointer to the input is kept; the caller's bytes must last until run returns.
    Reference reference{input.data(), static_cast<int>(input.size()), {}};
    reference.run();
    return reference.output;
}

}  // namespace tessaloon::testing
