#include "rom/encoder.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "rom/bit_reverse.hpp"
#include "rom/byte_words.hpp"
#include "rom/stream_format.hpp"
#include "rom/stream_writer.hpp"
#include "rom/table_bits.hpp"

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

// Zero bytes after the input, so that any position's word, and a comparison a word at a
// time that runs up to the input's end, reads inside the buffer. Counts stop at the end of
// the input, so the padding is never counted.
constexpr std::size_t kPadding = 16;

// The eight bytes from start, the first in the low byte; past the input's end, zeros.
std::uint64_t word_at(std::span<const std::uint8_t> padded, std::uint32_t start) {
    return little_word(padded.data() + start);
}

Sequence sequence_at(std::span<const std::uint8_t> padded, std::uint32_t start) {
    return word_at(padded, start) & kSequenceMask;
}

// The sequence with its bytes in reverse order: what a backward copy reads.
Sequence reversed(Sequence sequence) { return __builtin_bswap64(sequence) >> (64 - 8 * kSequenceLength); }

// One call's input, or its bit-reversed form, copied with its padding.
class PaddedInput {
public:
    std::span<const std::uint8_t> copy(std::span<const std::uint8_t> input) {
        // An empty input may have no data pointer at all, which memcpy must not be given.
        if (!input.empty()) std::memcpy(bytes_.data(), input.data(), input.size());
        return padded(input.size());
    }

    // The input with the bits of each byte reversed, so that the bit-reversed form of every
    // sequence is one read away.
    std::span<const std::uint8_t> mirror(std::span<const std::uint8_t> input) {
        const std::size_t whole_words = input.size() / sizeof(std::uint64_t) * sizeof(std::uint64_t);
        for (std::size_t k = 0; k < whole_words; k += sizeof(std::uint64_t)) {
            // Each byte on its own, so the order in which a word holds them does not matter.
            std::uint64_t word;
            std::memcpy(&word, input.data() + k, sizeof word);
            word = bit_reversed_bytes(word);
            std::memcpy(bytes_.data() + k, &word, sizeof word);
        }
        for (std::size_t k = whole_words; k < input.size(); ++k) bytes_[k] = bit_reversed(input[k]);
        return padded(input.size());
    }

private:
    std::span<const std::uint8_t> padded(std::size_t size) {
        std::memset(bytes_.data() + size, 0, kPadding);
        return std::span<const std::uint8_t>(bytes_).first(size);
    }

    std::array<std::uint8_t, kMaxEncoderInput + kPadding> bytes_{};
};

// A sequence, its reversed and bit-reversed forms and both at once make one family, named
// here by its least member. Whatever a copy to some position reads at its source belongs
// to the family of the sequence at that position.
Sequence family_of(Sequence sequence, Sequence bit_reversed) {
    return std::min({sequence, reversed(sequence), bit_reversed, reversed(bit_reversed)});
}

std::uint64_t hash_of(Sequence sequence) { return sequence * 0x9E3779B97F4A7C15u; }

// Which families the input has shown so far: a filter that sets two bits of one word for
// each family. A family with either bit clear has not been seen, so no copy can start where
// it comes next. Small enough to stay in a near cache, so that on input with few repeats one
// word settles most positions; two bits let fewer unseen families pass than one would.
class SeenFamilies {
public:
    void start_new_call(std::size_t input_size) {
        const unsigned bits = bits_for(kBitsPerSequence * input_size, kMinBits);
        word_shift_ = 64 - (bits - kBitsPerWordIndex);
        std::fill_n(words_.begin(), (std::size_t{1} << bits) / 64, 0);
    }

    // Whether the family may have been seen before, which it certainly has afterwards.
    bool check_and_add(Sequence family) {
        const std::uint64_t hash = hash_of(family);
        std::uint64_t& word = words_[hash >> word_shift_];
        // Bits from the middle of the product, which every bit of the family reaches.
        const std::uint64_t mask = std::uint64_t{1} << (hash >> 20 & 63) | std::uint64_t{1} << (hash >> 26 & 63);
        const bool seen = (word & mask) == mask;
        word |= mask;
        return seen;
    }

private:
    static constexpr std::size_t kBitsPerSequence = 16;
    static constexpr unsigned kBitsPerWordIndex = 6;  // 64 bits to a word
    static constexpr unsigned kMinBits = 7;
    static constexpr std::size_t kMaxWords = kBitsPerSequence * kMaxEncoderInput / 64;

    std::array<std::uint64_t, kMaxWords> words_{};
    unsigned word_shift_ = 64 - (kMinBits - kBitsPerWordIndex);
};

// Where the sequences of one input start, indexed for the whole input before encoding so
// that encoding only looks up: for each hash value of a sequence, a chain of the starts of
// the sequences with that hash in ascending order. A chain holds starts only; the input
// tells which sequence each one is.
class SourceIndex {
public:
    void build(std::span<const std::uint8_t> input) {
        input_ = input;
        slot_bits_ = bits_for(kSlotsPerStart * input.size(), kMinSlotBits);
        std::fill_n(first_start_.begin(), std::size_t{1} << slot_bits_, kNone);
        if (input.size() < kSequenceLength) return;
        // From the back, so that each chain runs in ascending order.
        for (std::uint32_t start = static_cast<std::uint32_t>(input.size() - kSequenceLength) + 1; start-- > 0;) {
            std::uint16_t& first = first_start_[slot(sequence_at(input, start))];
            next_start_[start] = first;
            first = static_cast<std::uint16_t>(start);
        }
    }

    // The earliest start of sequence, if it is at or before latest.
    std::optional<std::uint32_t> first_start(Sequence sequence, std::uint32_t latest) const {
        for (std::uint32_t start = first_start_[slot(sequence)]; start <= latest; start = next_start_[start]) {
            if (sequence_at(input_, start) == sequence) return start;
        }
        return std::nullopt;
    }

private:
    static constexpr unsigned kMinSlotBits = 6;
    static constexpr std::size_t kSlotsPerStart = 1;
    static constexpr std::size_t kMaxSlots = kSlotsPerStart * kMaxEncoderInput;
    // No sequence starts in the last kSequenceLength − 1 bytes, so every start fits 16 bits
    // and the greatest 16-bit value, past every start, ends a chain.
    static constexpr std::uint16_t kNone = 0xFFFF;
    static_assert(kMaxEncoderInput - kSequenceLength < kNone);

    std::size_t slot(Sequence sequence) const {
        return static_cast<std::size_t>(hash_of(sequence) >> (64 - slot_bits_));
    }

    std::array<std::uint16_t, kMaxSlots> first_start_{};
    std::array<std::uint16_t, kMaxEncoderInput> next_start_{};
    std::span<const std::uint8_t> input_;
    unsigned slot_bits_ = kMinSlotBits;
};

// Starts inside a command's cover whose families already started earlier: begin..end − 1.
struct RepeatedStarts {
    std::uint32_t begin;
    std::uint32_t end;
};

struct Command {
    CommandCode code;
    std::uint32_t length;   // as the header carries it: pairs for a word fill
    std::uint32_t covered;  // input bytes the command stands for
    std::array<std::uint8_t, 2> operands;
    std::uint8_t operand_count;
};

Command copy_command(CommandCode code, std::uint32_t length, std::uint32_t source) {
    return {
        code, length, length, {static_cast<std::uint8_t>(source >> 8), static_cast<std::uint8_t>(source & 0xFF)}, 2};
}

// One call's encoding: greedy and first-fit. At each position the byte fill, word fill,
// increasing fill, forward or backward copy from the earliest source, and bit-reversed
// copy are tried in that order, and the first that qualifies is written.
class Encoding {
public:
    Encoding(std::span<const std::uint8_t> input, std::span<const std::uint8_t> mirrored,
             std::span<std::uint8_t> output, SeenFamilies& families, const SourceIndex& sources)
        : input_(input),
          mirrored_(mirrored),
          size_(static_cast<std::uint32_t>(input.size())),
          output_(output),
          families_(families),
          sources_(sources) {}

    std::size_t run() {
        std::uint32_t pos = 0;
        while (pos < size_) {
            pos = pass_plain_positions(pos);
            if (const auto command = command_at(pos)) {
                flush_literals(pos);
                emit(*command);
                skip_repeated_starts(repeated_starts(pos, *command));
                pos += command->covered;
                literal_start_ = pos;
            } else if (++pos - literal_start_ == kMaxLength) {
                flush_literals(pos);
                literal_start_ = pos;
            }
        }
        flush_literals(size_);
        return output_.finish();
    }

private:
    // Passes over the positions from pos on where nothing qualifies because no fill shows in
    // their first bytes and the family of their sequence was not seen before: most positions
    // of varied input, which get this short test alone. Stops at the first other position,
    // and before the one whose passing fills the pending literal run, both left to
    // command_at; where a word no longer fits before the input's end, passes nothing.
    std::uint32_t pass_plain_positions(std::uint32_t pos) {
        add_families_before(pos);
        if (size_ < sizeof(std::uint64_t)) return pos;
        const std::uint32_t end =
            std::min(literal_start_ + (kMaxLength - 1), size_ - static_cast<std::uint32_t>(sizeof(std::uint64_t)) + 1);
        for (; pos < end; ++pos) {
            const std::uint64_t ahead = word_at(input_, pos);
            if (may_start_fill(ahead)) break;
            // A family seen before is seen again when command_at tests it, so testing it here
            // changes nothing.
            const Sequence sequence = ahead & kSequenceMask;
            if (families_.check_and_add(family_of(sequence, sequence_at(mirrored_, pos)))) break;
        }
        families_added_ = pos;
        return pos;
    }

    std::optional<Command> command_at(std::uint32_t pos) {
        const std::uint64_t ahead = word_at(input_, pos);
        if (may_start_fill(ahead)) {
            if (auto fill = byte_fill_at(pos)) return fill;
            if (auto fill = word_fill_at(pos)) return fill;
            if (auto fill = increasing_fill_at(pos)) return fill;
        }
        return copy_at(pos, ahead & kSequenceMask);
    }

    // Every fill shows in its first four bytes: a repeated byte, a repeated pair or a byte
    // one greater than the first. Ruling all three out at once spares varied input the
    // three counts. Past the end of the input the word reads zeros, which can only let a
    // count run that then finds nothing.
    static bool may_start_fill(std::uint64_t ahead) {
        // The second byte less the first, modulo 256: 0 or 1 for a repeated or increasing
        // byte. 0xFF followed by 0x00 passes too and is then counted as no fill.
        const auto step = static_cast<std::uint8_t>((ahead >> 8) - ahead);
        const bool repeated_pair = ((ahead ^ (ahead >> 16)) & 0xFFFF) == 0;
        return (step <= 1) | repeated_pair;
    }

    std::uint32_t left_from(std::uint32_t pos) const { return size_ - pos; }

    // A byte fill repeats with a period of one byte, a word fill with one of two, so each
    // runs as far as the input agrees with itself shifted by its period.
    std::uint32_t periodic_length(std::uint32_t pos, std::uint32_t period, std::uint32_t cap) const {
        return common_length(input_.data() + pos, input_.data() + pos + period, cap);
    }

    std::optional<Command> byte_fill_at(std::uint32_t pos) const {
        const std::uint32_t cap = std::min(left_from(pos), kMaxLength);
        const std::uint32_t run = 1 + periodic_length(pos, 1, cap - 1);
        if (run < kMinByteFill) return std::nullopt;
        return Command{CommandCode::byte_fill, run, run, {input_[pos], 0}, 1};
    }

    std::optional<Command> word_fill_at(std::uint32_t pos) const {
        const std::uint32_t cap = std::min(left_from(pos) / 2, kMaxLength);
        if (cap < kMinWordFillPairs) return std::nullopt;
        const std::uint32_t pairs = 1 + periodic_length(pos, 2, 2 * (cap - 1)) / 2;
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

    // ahead: the sequence at pos.
    std::optional<Command> copy_at(std::uint32_t pos, Sequence ahead) {
        if (left_from(pos) < kSequenceLength) return std::nullopt;
        add_families_before(pos);
        const Sequence mirrored = sequence_at(mirrored_, pos);
        const bool family_seen = families_.check_and_add(family_of(ahead, mirrored));
        families_added_ = pos + 1;
        if (!family_seen || pos < kSequenceLength) return std::nullopt;

        // A source must end at or before pos (a backward one reads only bytes before it),
        // so sequences starting up to pos − kSequenceLength are the ones it may use.
        const std::uint32_t latest = pos - kSequenceLength;

        // A backward copy from c reads input[c], input[c - 1], ..., so its first bytes are
        // the sequence starting at c - 4 in reverse order; at one source the forward copy
        // is tried first.
        const auto forward = sources_.first_start(ahead, latest);
        const auto backward_start = sources_.first_start(reversed(ahead), latest);
        if (forward && (!backward_start || *forward <= *backward_start + (kSequenceLength - 1))) {
            const std::uint32_t cap = std::min({pos - *forward, left_from(pos), kMaxLength});
            return copy_command(CommandCode::forward_copy, matching(*forward, pos, cap), *forward);
        }
        if (backward_start) {
            const std::uint32_t source = *backward_start + (kSequenceLength - 1);
            const std::uint32_t cap = std::min({source + 1, left_from(pos), kMaxLength});
            return copy_command(CommandCode::backward_copy, matching_backward(source, pos, cap), source);
        }
        if (const auto source = sources_.first_start(mirrored, latest)) {
            const std::uint32_t cap = std::min({pos - *source, left_from(pos), kMaxLength});
            return copy_command(CommandCode::bit_reversed_copy, matching_bit_reversed(*source, pos, cap), *source);
        }
        return std::nullopt;
    }

    // Every sequence that lies wholly inside a command's cover repeats the family of an
    // earlier one: a copy's is in the family of the one its source holds, a byte or word
    // fill's is the fill's first or second. Only an increasing fill has no repeats.
    static RepeatedStarts repeated_starts(std::uint32_t pos, const Command& command) {
        // One past the last start whose sequence lies wholly inside the cover; a cover
        // shorter than a sequence holds none.
        const std::uint32_t end = pos + std::max(command.covered, kSequenceLength - 1) - (kSequenceLength - 1);
        switch (command.code) {
        case CommandCode::forward_copy:
        case CommandCode::backward_copy:
        case CommandCode::bit_reversed_copy: return {pos, end};
        case CommandCode::byte_fill: return {pos + 1, end};
        case CommandCode::word_fill: return {pos + 2, end};
        default: return {pos, pos};
        }
    }

    // A repeat adds no family, so the filter passes over it rather than walk it.
    void skip_repeated_starts(const RepeatedStarts& repeats) {
        if (repeats.end <= repeats.begin) return;
        add_families_before(repeats.begin);
        families_added_ = std::max(families_added_, repeats.end);
    }

    // The families of the sequences that commands covered, which no lookup added.
    void add_families_before(std::uint32_t pos) {
        for (; families_added_ < pos; ++families_added_) {
            families_.check_and_add(
                family_of(sequence_at(input_, families_added_), sequence_at(mirrored_, families_added_)));
        }
    }

    std::uint32_t matching(std::uint32_t source, std::uint32_t pos, std::uint32_t cap) const {
        return common_length(input_.data() + source, input_.data() + pos, cap);
    }

    // Compares a word at a time while a whole word lies below the source, then byte by byte.
    std::uint32_t matching_backward(std::uint32_t source, std::uint32_t pos, std::uint32_t cap) const {
        constexpr std::uint32_t kWord = sizeof(std::uint64_t);
        std::uint32_t length = 0;
        for (; length + kWord <= cap; length += kWord) {
            const std::uint64_t below = __builtin_bswap64(little_word(input_.data() + source - length - (kWord - 1)));
            const std::uint64_t differing = below ^ little_word(input_.data() + pos + length);
            if (differing != 0) return length + static_cast<std::uint32_t>(std::countr_zero(differing)) / 8;
        }
        while (length < cap && input_[source - length] == input_[pos + length]) ++length;
        return length;
    }

    std::uint32_t matching_bit_reversed(std::uint32_t source, std::uint32_t pos, std::uint32_t cap) const {
        return common_length(input_.data() + source, mirrored_.data() + pos, cap);
    }

    void emit(const Command& command) {
        output_.header(command.length, command.code);
        for (std::uint8_t k = 0; k < command.operand_count; ++k) output_.byte(command.operands[k]);
    }

    // Writes the pending literal run input[literal_start_, end), if any.
    void flush_literals(std::uint32_t end) {
        if (end <= literal_start_) return;
        output_.literal(input_.subspan(literal_start_, end - literal_start_));
    }

    std::span<const std::uint8_t> input_;
    std::span<const std::uint8_t> mirrored_;  // input_ with the bits of each byte reversed
    std::uint32_t size_;
    StreamWriter output_;
    SeenFamilies& families_;
    const SourceIndex& sources_;
    std::uint32_t literal_start_ = 0;
    std::uint32_t families_added_ = 0;  // the first start whose family is not yet seen
};

}  // namespace

struct StreamEncoder::Tables {
    PaddedInput input;
    PaddedInput mirrored;
    SeenFamilies families;
    SourceIndex sources;
};

StreamEncoder::StreamEncoder() : tables_(std::make_unique<Tables>()) {}

StreamEncoder::~StreamEncoder() = default;

std::size_t StreamEncoder::encode(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    if (!encodable(input.size(), output.size())) std::abort();
    const auto padded = tables_->input.copy(input);
    tables_->families.start_new_call(input.size());
    tables_->sources.build(padded);
    return Encoding(padded, tables_->mirrored.mirror(input), output, tables_->families, tables_->sources).run();
}

}  // namespace tessaloon::rom
