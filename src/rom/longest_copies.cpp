#include "rom/longest_copies.hpp"

#include <algorithm>

#include "rom/bit_reverse.hpp"
#include "rom/byte_words.hpp"
#include "rom/table_bits.hpp"

namespace tessaloon::rom {

namespace {

constexpr unsigned kMinSlotBits = 6;

}  // namespace

LongestCopies::LongestCopies() = default;

void LongestCopies::start(std::span<const std::uint8_t> input) {
    size_ = static_cast<std::uint32_t>(input.size());
    slot_bits_ = bits_for(2 * input.size(), kMinSlotBits);
    previous_ = {};
    for (std::uint32_t k = 0; k < size_; ++k) {
        input_[k] = input[k];
        reversed_[k] = input[size_ - 1 - k];
        bit_reversed_[k] = bit_reversed(input[k]);
    }
    const std::size_t slots = std::size_t{1} << slot_bits_;
    for (std::size_t key = 0; key < kKeyCount; ++key) {
        Chains& chains = chains_[key];
        std::fill_n(chains.first.begin(), slots, kNone);
        std::fill_n(chains.latest.begin(), slots, kNone);
        // From the back, so that each slot's chain runs in ascending order.
        const std::uint32_t length = kKeyLengths[key];
        for (std::uint32_t o = size_; o-- > 0;) {
            if (o + length > size_) continue;
            std::uint32_t& first = chains.first[slot(&input_[o], key)];
            chains.next[o] = first;
            first = o;
        }
    }
}

LongestCopy LongestCopies::at(std::uint32_t pos, std::uint32_t covered_otherwise) {
    if (pos > 0) add_backward_source(pos - 1);

    // The previous position's copy, one byte further on, still writes the input.
    LongestCopy best;
    if (previous_.length > 1) {
        const auto shifted = previous_.code == CommandCode::backward_copy ? previous_.source - 1 : previous_.source + 1;
        best = {previous_.code, static_cast<std::uint16_t>(shifted), previous_.length - 1};
    }
    const std::uint32_t cap = std::min<std::uint32_t>(kMaxCommandLength, size_ - pos);
    Search search{pos, cap, std::max({best.length, covered_otherwise, kMinUsefulCopy - 1})};
    if (search.beaten < cap) search_forward(search, best);
    if (search.beaten < cap) search_backward(search, best);
    if (search.beaten < cap) search_bit_reversed(search, best);
    previous_ = best;
    return best;
}

std::size_t LongestCopies::slot(const std::uint8_t* bytes, std::size_t key) const {
    const std::uint32_t length = kKeyLengths[key];
    std::uint64_t hash = 0;
    for (std::uint32_t done = 0; done < length; done += 8) {
        std::uint64_t word = little_word(bytes + done);
        if (length - done < 8) word &= (std::uint64_t{1} << (8 * (length - done))) - 1;
        hash = (hash ^ word) * 0x9E3779B97F4A7C15u;
        hash ^= hash >> 29;
    }
    return static_cast<std::size_t>(hash >> (64 - slot_bits_));
}

LongestCopies::Anchor LongestCopies::anchor_for(std::uint32_t beaten) {
    const std::uint32_t needed = beaten + 1;
    std::uint32_t key = 0;
    while (key + 1 < kKeyCount && kKeyLengths[key + 1] <= needed) ++key;
    return {key, needed - kKeyLengths[key]};
}

void LongestCopies::add_backward_source(std::uint32_t source) {
    const std::uint8_t* read_backward = &reversed_[size_ - 1 - source];
    for (std::size_t key = 0; key < kKeyCount; ++key) {
        if (source + 1 < kKeyLengths[key]) break;
        Chains& chains = chains_[key];
        std::uint32_t& latest = chains.latest[slot(read_backward, key)];
        chains.previous[source] = latest;
        latest = source;
    }
}

// Sources in ascending order, the earliest leaving the most room before pos: a source longer
// than `beaten` must end at or before pos.
void LongestCopies::search_forward(Search& search, LongestCopy& best) {
    const std::uint32_t pos = search.pos;
    for (bool improved = true; improved;) {
        improved = false;
        const auto [key, lead] = anchor_for(search.beaten);
        for (std::uint32_t at = chains_[key].first[slot(&input_[pos + lead], key)]; at != kNone;
             at = chains_[key].next[at]) {
            if (at < lead) continue;
            const std::uint32_t o = at - lead;
            if (o + search.beaten >= pos) break;
            const std::uint32_t length = std::min(common_length(&input_[o], &input_[pos], search.cap), pos - o);
            if (length <= search.beaten) continue;
            best = {CommandCode::forward_copy, static_cast<std::uint16_t>(o), length};
            search.beaten = length;
            improved = length < search.cap;
            break;
        }
    }
}

// Sources in descending order: a backward copy from o reads o + 1 bytes at most, and the
// latest sources before pos leave the most room.
void LongestCopies::search_backward(Search& search, LongestCopy& best) {
    const std::uint32_t pos = search.pos;
    for (bool improved = true; improved;) {
        improved = false;
        const auto [key, lead] = anchor_for(search.beaten);
        // The anchor's bytes lie `lead` bytes further down from the source.
        for (std::uint32_t at = chains_[key].latest[slot(&input_[pos + lead], key)]; at != kNone;
             at = chains_[key].previous[at]) {
            const std::uint32_t o = at + lead;
            if (o >= pos) continue;
            if (o < search.beaten) break;
            const std::uint32_t length =
                common_length(&reversed_[size_ - 1 - o], &input_[pos], std::min(search.cap, o + 1));
            if (length <= search.beaten) continue;
            best = {CommandCode::backward_copy, static_cast<std::uint16_t>(o), length};
            search.beaten = length;
            improved = length < search.cap;
            break;
        }
    }
}

// The decoder writes a bit-reversed copy byte by byte, so a source that runs into the copy's
// own output reads the bytes just written: input bytes, as long as the copy matches.
void LongestCopies::search_bit_reversed(Search& search, LongestCopy& best) {
    const std::uint32_t pos = search.pos;
    for (bool improved = true; improved;) {
        improved = false;
        const auto [key, lead] = anchor_for(search.beaten);
        for (std::uint32_t at = chains_[key].first[slot(&bit_reversed_[pos + lead], key)]; at != kNone;
             at = chains_[key].next[at]) {
            if (at < lead) continue;
            const std::uint32_t o = at - lead;
            if (o >= pos) break;
            const std::uint32_t length = common_length(&input_[o], &bit_reversed_[pos], search.cap);
            if (length <= search.beaten) continue;
            best = {CommandCode::bit_reversed_copy, static_cast<std::uint16_t>(o), length};
            search.beaten = length;
            improved = length < search.cap;
            break;
        }
    }
}

}  // namespace tessaloon::rom
