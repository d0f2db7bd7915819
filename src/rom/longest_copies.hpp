#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rom/encoder.hpp"
#include "rom/stream_format.hpp"

namespace tessaloon::rom {

// The longest copy of any kind that can write the input from one position on.
struct LongestCopy {
    CommandCode code = CommandCode::forward_copy;
    std::uint16_t source = 0;
    std::uint32_t length = 0;  // 0 when no copy starts here
};

// Copies shorter than this cost as many stream bytes as the literal they stand for, or more.
inline constexpr std::uint32_t kMinUsefulCopy = 3;

// Finds, for each position of one input in turn, the longest forward, backward or bit-reversed
// copy that reads only bytes the stream has already produced there: a forward copy's source
// ends at or before the position, a backward copy's starts before it, and a bit-reversed copy,
// which the decoder writes byte by byte, may read the bytes it has just written itself.
// The search is exact: every earlier position that shares a copy's first bytes is a candidate.
class LongestCopies {
public:
    LongestCopies();

    // Starts on a new input of at most kMaxEncoderInput bytes.
    void start(std::span<const std::uint8_t> input);

    // The longest copy at pos, where the previous call was for pos − 1 (or pos is 0). The
    // previous position's copy, one byte shorter, is one of the candidates, so that
    // pos + length never decreases from one position to the next. Copies of up to
    // covered_otherwise bytes, which cheaper commands cover too, need not be found.
    LongestCopy at(std::uint32_t pos, std::uint32_t covered_otherwise);

private:
    // Candidates come from chains of the earlier positions of one key: bytes that a copy longer
    // than the one to beat must share with the sought bytes. Longer keys give shorter chains,
    // and the last bytes such a copy needs, rather than its first, pass over the sources that
    // only repeat a run: so each search anchors the longest key that fits at the end.
    static constexpr std::array<std::uint32_t, 6> kKeyLengths = {3, 4, 6, 8, 16, 32};
    static constexpr std::size_t kKeyCount = kKeyLengths.size();
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;
    // Bytes past the input that a word-wide comparison or key may touch; they are zero and
    // never counted.
    static constexpr std::size_t kPadding = 32;
    static constexpr std::size_t kMaxSlots = 2 * kMaxEncoderInput;

    using Text = std::array<std::uint8_t, kMaxEncoderInput + kPadding>;
    using Positions = std::array<std::uint32_t, kMaxEncoderInput>;
    using Slots = std::array<std::uint32_t, kMaxSlots>;

    struct Chains {
        // Forward keys, input[o..o + k): the first position of each slot, then ascending.
        Slots first;
        Positions next;
        // Backward keys, input[o], input[o − 1], ..., input[o − k + 1], for the positions
        // before the one being searched: the latest of each slot, then descending.
        Slots latest;
        Positions previous;
    };

    struct Search {
        std::uint32_t pos;
        std::uint32_t cap;     // the longest copy that can start at pos
        std::uint32_t beaten;  // only a longer copy counts
    };
    struct Anchor {
        std::size_t key;
        std::uint32_t lead;  // where the key's bytes start in the sought bytes
    };

    std::size_t slot(const std::uint8_t* bytes, std::size_t key) const;
    static Anchor anchor_for(std::uint32_t beaten);
    void add_backward_source(std::uint32_t source);
    void search_forward(Search& search, LongestCopy& best);
    void search_backward(Search& search, LongestCopy& best);
    void search_bit_reversed(Search& search, LongestCopy& best);

    Text input_{};
    Text reversed_{};      // reversed_[x] = input[n − 1 − x]: what backward copies read, in order
    Text bit_reversed_{};  // each input byte with its bits reversed
    std::array<Chains, kKeyCount> chains_{};
    std::uint32_t size_ = 0;
    unsigned slot_bits_ = 0;
    LongestCopy previous_;
};

}  // namespace tessaloon::rom
