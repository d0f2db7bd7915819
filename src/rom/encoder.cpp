#include "rom/encoder.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "rom/bit_reverse.hpp"
#include "rom/decoder.hpp"
#include "rom/stream_format.hpp"

namespace tessaloon::rom {

namespace {

// Shorter fills and copies are written as literals: they would not save a byte.
constexpr std::uint32_t kMinByteFill = 3;
constexpr std::uint32_t kMinWordFillPairs = 3;
constexpr std::uint32_t kMinIncreasingFill = 4;
constexpr std::uint32_t kMinCopy = 5;
constexpr std::uint32_t kMaxLength = kMaxCommandLength;

// A copy qualifies exactly when its first kMinCopy bytes match, so the earliest source of
// every copy is the earliest earlier occurrence of one kMinCopy-byte sequence.
constexpr std::uint32_t kSequenceLength = kMinCopy;
using Sequence = std::uint64_t;  // kSequenceLength bytes, the first in the low byte

constexpr Sequence kSequenceMask = (Sequence{1} << (8 * kSequenceLength)) - 1;

// The eight bytes from start, the first in the low byte, read as one word where the input
// has them; near its end, the bytes that remain.
std::uint64_t word_at(std::span<const std::uint8_t> input, std::uint32_t start) {
    std::uint64_t word = 0;
    if (input.size() - start >= sizeof word) {
        std::memcpy(&word, input.data() + start, sizeof word);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        return word;
    }
    for (std::uint32_t k = 0; start + k < input.size(); ++k) word |= std::uint64_t{input[start + k]} << (8 * k);
    return word;
}

Sequence sequence_at(std::span<const std::uint8_t> input, std::uint32_t start) {
    return word_at(input, start) & kSequenceMask;
}

// The sequence at start with its bytes in reverse order: what a backward copy reads.
Sequence reversed_sequence_at(std::span<const std::uint8_t> input, std::uint32_t start) {
    return __builtin_bswap64(sequence_at(input, start)) >> (64 - 8 * kSequenceLength);
}

// The sequence at start with the bits of each byte reversed: what a bit-reversed copy reads.
Sequence bit_reversed_sequence_at(std::span<const std::uint8_t> input, std::uint32_t start) {
    std::uint64_t word = sequence_at(input, start);
    word = (word & 0x0F0F0F0F0F0F0F0Fu) << 4 | (word >> 4 & 0x0F0F0F0F0F0F0F0Fu);
    word = (word & 0x3333333333333333u) << 2 | (word >> 2 & 0x3333333333333333u);
    word = (word & 0x5555555555555555u) << 1 | (word >> 1 & 0x5555555555555555u);
    return word;
}

// First occurrences of kSequenceLength-byte sequences in one input: an open-addressed
// table of start positions, sized to the input and at most a quarter full, so that it
// stays in the cache and a new call clears only what it will use, and only once it is
// used: fills alone never need it. A slot holds only the start; the input itself tells
// which sequence it is.
class FirstOccurrences {
public:
    void start_new_call(std::span<const std::uint8_t> input) {
        input_ = input;
        slot_bits_ = kMinSlotBits;
        while ((std::size_t{1} << slot_bits_) < kSlotsPerStart * input.size()) ++slot_bits_;
        cleared_ = false;
    }

    // Keeps the earliest start: starts are recorded in increasing order.
    void record(Sequence sequence, std::uint32_t start) {
        std::uint16_t& slot = slot_for(sequence);
        if (slot == kFree) slot = static_cast<std::uint16_t>(start);
    }

    std::optional<std::uint32_t> first_start(Sequence sequence) {
        const std::uint16_t slot = slot_for(sequence);
        if (slot == kFree) return std::nullopt;
        return slot;
    }

private:
    static constexpr unsigned kMinSlotBits = 6;
    static constexpr std::size_t kSlotsPerStart = 4;
    static constexpr std::size_t kMaxSlots = kSlotsPerStart * kMaxEncoderInput;
    // No sequence starts in the last kSequenceLength − 1 bytes, so every start fits 16 bits
    // and the greatest 16-bit value is free to mark an empty slot.
    static constexpr std::uint16_t kFree = 0xFFFF;
    static_assert(kMaxEncoderInput - kSequenceLength < kFree);

    std::size_t home_slot(Sequence sequence) const {
        return static_cast<std::size_t>((sequence * 0x9E3779B97F4A7C15u) >> (64 - slot_bits_));
    }

    // The slot that holds sequence's start, or the free slot where it belongs.
    std::uint16_t& slot_for(Sequence sequence) {
        const std::size_t mask = (std::size_t{1} << slot_bits_) - 1;
        if (!cleared_) {
            std::fill_n(starts_.begin(), mask + 1, kFree);
            cleared_ = true;
        }
        std::size_t index = home_slot(sequence);
        while (starts_[index] != kFree && sequence_at(input_, starts_[index]) != sequence) {
            index = (index + 1) & mask;
        }
        return starts_[index];
    }

    std::array<std::uint16_t, kMaxSlots> starts_{};
    std::span<const std::uint8_t> input_;
    unsigned slot_bits_ = kMinSlotBits;
    bool cleared_ = false;
};

struct Command {
    CommandCode code;
    std::uint32_t length;   // as the header carries it: pairs for a word fill
    std::uint32_t covered;  // input bytes the command stands for
    std::array<std::uint8_t, 2> operands;
    std::uint8_t operand_count;
};

Command copy_command(CommandCode code, std::uint32_t length, std::uint32_t source) {
    return {code, length, length,
            {static_cast<std::uint8_t>(source >> 8), static_cast<std::uint8_t>(source & 0xFF)}, 2};
}

// One call's encoding: greedy and first-fit. At each position the byte fill, word fill,
// increasing fill, forward or backward copy from the earliest source, and bit-reversed
// copy are tried in that order, and the first that qualifies is written.
class Encoding {
public:
    Encoding(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
             FirstOccurrences& sources)
        : input_(input), size_(static_cast<std::uint32_t>(input.size())), output_(output), sources_(sources) {}

    std::int32_t run() {
        std::uint32_t pos = 0;
        while (pos < size_) {
            if (const auto command = command_at(pos)) {
                flush_literals(pos);
                emit(*command);
                pos += command->covered;
                literal_start_ = pos;
            } else if (++pos - literal_start_ == kMaxLength) {
                flush_literals(pos);
                literal_start_ = pos;
            }
        }
        flush_literals(size_);
        output_[written_++] = kEndMarker;
        return static_cast<std::int32_t>(written_);
    }

private:
    std::optional<Command> command_at(std::uint32_t pos) {
        if (auto fill = byte_fill_at(pos)) return fill;
        if (auto fill = word_fill_at(pos)) return fill;
        if (auto fill = increasing_fill_at(pos)) return fill;
        return copy_at(pos);
    }

    std::uint32_t left_from(std::uint32_t pos) const { return size_ - pos; }

    std::optional<Command> byte_fill_at(std::uint32_t pos) const {
        const std::uint32_t cap = std::min(left_from(pos), kMaxLength);
        std::uint32_t run = 1;
        while (run < cap && input_[pos + run] == input_[pos]) ++run;
        if (run < kMinByteFill) return std::nullopt;
        return Command{CommandCode::byte_fill, run, run, {input_[pos], 0}, 1};
    }

    std::optional<Command> word_fill_at(std::uint32_t pos) const {
        const std::uint32_t cap = std::min(left_from(pos) / 2, kMaxLength);
        std::uint32_t pairs = cap == 0 ? 0 : 1;
        while (pairs < cap && input_[pos + 2 * pairs] == input_[pos] &&
               input_[pos + 2 * pairs + 1] == input_[pos + 1]) {
            ++pairs;
        }
        if (pairs < kMinWordFillPairs) return std::nullopt;
        return Command{CommandCode::word_fill, pairs, 2 * pairs, {input_[pos], input_[pos + 1]}, 2};
    }

    // The sequence ends at 0xFF: it never wraps round to 0x00.
    std::optional<Command> increasing_fill_at(std::uint32_t pos) const {
        const std::uint32_t cap = std::min(left_from(pos), kMaxLength);
        std::uint32_t run = 1;
        while (run < cap && std::uint32_t{input_[pos + run]} == input_[pos] + run) ++run;
        if (run < kMinIncreasingFill) return std::nullopt;
        return Command{CommandCode::increasing_fill, run, run, {input_[pos], 0}, 1};
    }

    std::optional<Command> copy_at(std::uint32_t pos) {
        if (left_from(pos) < kSequenceLength) return std::nullopt;
        record_sources_before(pos);

        // A backward copy from c reads input[c], input[c - 1], ..., so its first bytes are
        // the sequence starting at c - 4 in reverse order; at one source the forward copy
        // is tried first.
        const auto forward = sources_.first_start(sequence_at(input_, pos));
        const auto backward_start = sources_.first_start(reversed_sequence_at(input_, pos));
        if (forward && (!backward_start || *forward <= *backward_start + (kSequenceLength - 1))) {
            const std::uint32_t cap = std::min({pos - *forward, left_from(pos), kMaxLength});
            return copy_command(CommandCode::forward_copy, matching(*forward, pos, cap), *forward);
        }
        if (backward_start) {
            const std::uint32_t source = *backward_start + (kSequenceLength - 1);
            const std::uint32_t cap = std::min({source + 1, left_from(pos), kMaxLength});
            return copy_command(CommandCode::backward_copy, matching_backward(source, pos, cap), source);
        }
        if (const auto source = sources_.first_start(bit_reversed_sequence_at(input_, pos))) {
            const std::uint32_t cap = std::min({pos - *source, left_from(pos), kMaxLength});
            return copy_command(CommandCode::bit_reversed_copy, matching_bit_reversed(*source, pos, cap),
                                *source);
        }
        return std::nullopt;
    }

    // A forward source must end at or before pos, so sequences starting up to
    // pos − kSequenceLength are the ones a copy to pos may use.
    void record_sources_before(std::uint32_t pos) {
        for (; next_source_ + kSequenceLength <= pos; ++next_source_) {
            sources_.record(sequence_at(input_, next_source_), next_source_);
        }
    }

    std::uint32_t matching(std::uint32_t source, std::uint32_t pos, std::uint32_t cap) const {
        std::uint32_t length = 0;
        while (length < cap && input_[source + length] == input_[pos + length]) ++length;
        return length;
    }

    std::uint32_t matching_backward(std::uint32_t source, std::uint32_t pos, std::uint32_t cap) const {
        std::uint32_t length = 0;
        while (length < cap && input_[source - length] == input_[pos + length]) ++length;
        return length;
    }

    std::uint32_t matching_bit_reversed(std::uint32_t source, std::uint32_t pos, std::uint32_t cap) const {
        std::uint32_t length = 0;
        while (length < cap && input_[source + length] == bit_reversed(input_[pos + length])) ++length;
        return length;
    }

    void emit_header(std::uint32_t length, CommandCode code) {
        const auto code_bits = static_cast<std::uint32_t>(code);
        const std::uint32_t stored = length - 1;
        if (length <= kMaxShortHeaderLength) {
            output_[written_++] = static_cast<std::uint8_t>(code_bits << 5 | stored);
        } else {
            output_[written_++] = static_cast<std::uint8_t>(kFirstExtendedHeaderByte | code_bits << 2 | stored >> 8);
            output_[written_++] = static_cast<std::uint8_t>(stored & 0xFF);
        }
    }

    void emit(const Command& command) {
        emit_header(command.length, command.code);
        for (std::uint8_t k = 0; k < command.operand_count; ++k) output_[written_++] = command.operands[k];
    }

    // Writes the pending literal run input[literal_start_, end), if any.
    void flush_literals(std::uint32_t end) {
        if (end <= literal_start_) return;
        emit_header(end - literal_start_, CommandCode::literal);
        std::copy(input_.begin() + literal_start_, input_.begin() + end, output_.begin() + written_);
        written_ += end - literal_start_;
    }

    std::span<const std::uint8_t> input_;
    std::uint32_t size_;
    std::span<std::uint8_t> output_;
    FirstOccurrences& sources_;
    std::uint32_t written_ = 0;
    std::uint32_t literal_start_ = 0;
    std::uint32_t next_source_ = 0;  // the first sequence start not yet recorded
};

}  // namespace

struct StreamEncoder::Tables {
    FirstOccurrences sources;
};

StreamEncoder::StreamEncoder() : tables_(std::make_unique<Tables>()) {}

StreamEncoder::~StreamEncoder() = default;

std::int32_t StreamEncoder::encode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    // Refused rather than written out of bounds: no stream can describe more input, and the
    // output must have room for the longest stream the input could give.
    if (input.size() > kMaxEncoderInput || output.size() < max_encoded_size(input.size())) {
        return kStreamRejected;
    }
    tables_->sources.start_new_call(input);
    return Encoding(input, output, tables_->sources).run();
}

}  // namespace tessaloon::rom
