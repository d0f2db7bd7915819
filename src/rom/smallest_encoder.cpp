#include "rom/smallest_encoder.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "rom/longest_copies.hpp"
#include "rom/sliding_minimum.hpp"
#include "rom/stream_format.hpp"
#include "rom/stream_writer.hpp"

namespace tessaloon::rom {

namespace {

// Commands that cost the same for the same length are one kind here: a byte fill and an
// increasing fill both take one operand, and the three copies take an offset each.
enum class Kind : std::uint8_t { literal, one_operand_fill, copy, word_fill };

// How the cheapest stream for the first bytes of the input ends: its last command.
struct LastCommand {
    Kind kind = Kind::literal;
    std::uint32_t start = 0;
};

// One kind of command with the lengths of one header form. A command of this kind that
// starts at j and ends at i costs fixed_cost, plus its length for a literal.
struct CommandForm {
    Kind kind;
    std::uint32_t shortest;  // input bytes covered
    std::uint32_t longest;
    std::int32_t fixed_cost;
    std::uint32_t stride;  // 2 for word fills, which cover whole pairs
};

constexpr auto kLongest = static_cast<std::uint32_t>(kMaxCommandLength);
constexpr auto kShortHeader = static_cast<std::uint32_t>(kMaxShortHeaderLength);

constexpr std::array kForms = {
    CommandForm{Kind::literal, 1, kShortHeader, 1, 1},
    CommandForm{Kind::literal, kShortHeader + 1, kLongest, 2, 1},
    CommandForm{Kind::one_operand_fill, 1, kShortHeader, 2, 1},
    CommandForm{Kind::one_operand_fill, kShortHeader + 1, kLongest, 3, 1},
    CommandForm{Kind::copy, 1, kShortHeader, 3, 1},
    CommandForm{Kind::copy, kShortHeader + 1, kLongest, 4, 1},
    CommandForm{Kind::word_fill, 2, 2 * kShortHeader, 3, 2},
    CommandForm{Kind::word_fill, 2 * kShortHeader + 2, 2 * kLongest, 4, 2},
};
constexpr std::size_t kFormCount = kForms.size();

using Positions = std::array<std::uint32_t, kMaxEncoderInput + 1>;

// Everything one call works out, held from one call to the next so that none allocates.
//
// The cheapest stream for the first i input bytes ends with some command from j to i, after
// the cheapest stream for the first j. Which commands can run from j to i depends only on the
// input, because every byte a command reads has been produced as the input holds it. For each
// kind, the commands at j reach at most reach[j], and reach[j] never decreases with j (a
// command at j, one byte shorter, works from j + 1). So the starts j from which a kind reaches
// i form one range, and the cheapest of them is a sliding minimum: the whole search is linear.
struct ParseTables {
    LongestCopies copies;
    std::array<LongestCopy, kMaxEncoderInput> copy_at{};
    // Per start: how far its longest one-operand fill, copy and word fill reach.
    std::array<Positions, 3> reach{};
    std::array<std::int32_t, kMaxEncoderInput + 1> cost{};
    std::array<LastCommand, kMaxEncoderInput + 1> last{};
    // Each form's window; word fills keep one per parity of the start.
    std::array<std::array<SlidingMinimum, 2>, kFormCount> windows{};
    std::array<std::array<std::uint32_t, 2>, kFormCount> first_reaching{};
    Positions command_starts{};
};

constexpr std::size_t reach_index(Kind kind) {
    switch (kind) {
    case Kind::one_operand_fill: return 0;
    case Kind::copy: return 1;
    default: return 2;
    }
}

// Fills are counted from the back: a run at j is one longer than the run at j + 1.
void find_fills(std::span<const std::uint8_t> input, ParseTables& tables) {
    const auto n = static_cast<std::uint32_t>(input.size());
    auto& fill_reach = tables.reach[reach_index(Kind::one_operand_fill)];
    auto& word_reach = tables.reach[reach_index(Kind::word_fill)];
    std::uint32_t equal_run = 0;
    std::uint32_t increasing_run = 0;
    for (std::uint32_t j = n; j-- > 0;) {
        const bool continues = j + 1 < n;
        equal_run = continues && input[j + 1] == input[j] ? std::min(equal_run + 1, kLongest) : 1;
        // Modulo 256, as the decoder counts: 0xFF is followed by 0x00.
        increasing_run = continues && input[j + 1] == static_cast<std::uint8_t>(input[j] + 1)
                             ? std::min(increasing_run + 1, kLongest)
                             : 1;
        fill_reach[j] = j + std::max(equal_run, increasing_run);

        std::uint32_t pairs = 0;
        if (j + 1 < n) {
            const bool pair_repeats = j + 3 < n && input[j + 2] == input[j] && input[j + 3] == input[j + 1];
            pairs = pair_repeats ? std::min((word_reach[j + 2] - (j + 2)) / 2 + 1, kLongest) : 1;
        }
        word_reach[j] = j + 2 * pairs;
    }
}

void find_copies(std::span<const std::uint8_t> input, ParseTables& tables) {
    const auto n = static_cast<std::uint32_t>(input.size());
    auto& copy_reach = tables.reach[reach_index(Kind::copy)];
    const auto& fill_reach = tables.reach[reach_index(Kind::one_operand_fill)];
    tables.copies.start(input);
    for (std::uint32_t j = 0; j < n; ++j) {
        // A fill from j costs less than a copy of the same length.
        tables.copy_at[j] = tables.copies.at(j, fill_reach[j] - j);
        copy_reach[j] = j + tables.copy_at[j].length;
    }
}

void find_cheapest_streams(std::uint32_t n, ParseTables& tables) {
    for (std::size_t f = 0; f < kFormCount; ++f) {
        for (std::uint32_t lane = 0; lane < 2; ++lane) {
            tables.windows[f][lane].clear();
            tables.first_reaching[f][lane] = lane;
        }
    }
    tables.cost[0] = 0;
    for (std::uint32_t i = 1; i <= n; ++i) {
        std::int32_t best = INT32_MAX;
        for (std::size_t f = 0; f < kFormCount; ++f) {
            const CommandForm& form = kForms[f];
            const bool per_byte = form.kind == Kind::literal;
            const std::uint32_t lane = form.stride == 2 ? i % 2 : 0;
            SlidingMinimum& window = tables.windows[f][lane];
            if (i >= form.shortest) {
                const std::uint32_t j = i - form.shortest;
                window.push(j, tables.cost[j] - (per_byte ? std::int32_t(j) : 0));
            }
            std::uint32_t first = i > form.longest ? i - form.longest : 0;
            if (!per_byte) {
                const auto& reach = tables.reach[reach_index(form.kind)];
                std::uint32_t& reaching = tables.first_reaching[f][lane];
                while (reaching < i && reach[reaching] < i) reaching += form.stride;
                first = std::max(first, reaching);
            }
            window.drop_before(first);
            if (window.empty()) continue;
            const std::int32_t cost = window.value() + form.fixed_cost + (per_byte ? std::int32_t(i) : 0);
            if (cost < best) {
                best = cost;
                tables.last[i] = {form.kind, window.position()};
            }
        }
        tables.cost[i] = best;
    }
}

void write_command(std::span<const std::uint8_t> input, const ParseTables& tables, Kind kind, std::uint32_t start,
                   std::uint32_t end, StreamWriter& writer) {
    const std::uint32_t length = end - start;
    switch (kind) {
    case Kind::literal: writer.literal(input.subspan(start, length)); return;
    case Kind::one_operand_fill: {
        const auto covered = input.subspan(start, length);
        const bool equal = std::ranges::all_of(covered, [&](std::uint8_t b) { return b == input[start]; });
        writer.header(length, equal ? CommandCode::byte_fill : CommandCode::increasing_fill);
        writer.byte(input[start]);
        return;
    }
    case Kind::copy:
        writer.header(length, tables.copy_at[start].code);
        writer.offset(tables.copy_at[start].source);
        return;
    case Kind::word_fill:
        writer.header(length / 2, CommandCode::word_fill);
        writer.byte(input[start]);
        writer.byte(input[start + 1]);
        return;
    }
}

// Follows the cheapest stream back from its end, then writes its commands in order.
std::size_t write_cheapest_stream(std::span<const std::uint8_t> input, ParseTables& tables,
                                  std::span<std::uint8_t> output) {
    std::size_t count = 0;
    for (auto end = static_cast<std::uint32_t>(input.size()); end > 0; end = tables.last[end].start) {
        tables.command_starts[count++] = end;
    }
    StreamWriter writer(output);
    std::uint32_t start = 0;
    while (count > 0) {
        const std::uint32_t end = tables.command_starts[--count];
        write_command(input, tables, tables.last[end].kind, start, end, writer);
        start = end;
    }
    return writer.finish();
}

}  // namespace

struct SmallestStreamEncoder::Tables : ParseTables {};

SmallestStreamEncoder::SmallestStreamEncoder() : tables_(std::make_unique<Tables>()) {}

SmallestStreamEncoder::~SmallestStreamEncoder() = default;

std::size_t SmallestStreamEncoder::encode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    if (!encodable(input.size(), output.size())) std::abort();
    find_fills(input, *tables_);
    find_copies(input, *tables_);
    find_cheapest_streams(static_cast<std::uint32_t>(input.size()), *tables_);
    return write_cheapest_stream(input, *tables_, output);
}

}  // namespace tessaloon::rom
