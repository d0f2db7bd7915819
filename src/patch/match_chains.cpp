/*
 * Finds earlier occurrences of a byte run through two tables of places. One holds the newest place
 * for each hash, the other links a place to the one entered before it, and a search walks that
 * chain backwards, measuring candidates with common_length(). Only entered places can be found, so
 * the caller decides by its add() calls how far a search may look.
 */
#include "patch/match_chains.hpp"

#include <algorithm>
#include <cstring>

namespace tessaloon::patch {

MatchChains::MatchChains(std::span<const std::uint8_t> searched)
    : searched_(searched), newest_(std::size_t{1} << kHashBits, kNone), previous_(searched.size(), kNone) {}

std::uint32_t MatchChains::key_hash(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t key;
    std::memcpy(&key, bytes.data() + at, sizeof key);
    constexpr std::uint32_t kGoldenRatio = 0x9E3779B1u;
    // The product's top 20 bits pick one of the 1 << 20 chain heads; its low bits depend on fewer
    // bits of the key.
    return (key * kGoldenRatio) >> (32 - kHashBits);
}

void MatchChains::add(std::size_t place) {
    const std::uint32_t hash = key_hash(searched_, place);
    // The old head has to be saved before the next line replaces it, or the chain behind it is
    // lost.
    previous_[place] = newest_[hash];
    newest_[hash] = static_cast<std::uint32_t>(place);
}

void MatchChains::add_all() {
    if (searched_.size() < kMatchKeySize) return;
    for (std::size_t place = 0; place + kMatchKeySize <= searched_.size(); ++place) add(place);
}

Match MatchChains::longest(std::span<const std::uint8_t> wanted, std::size_t at) const {
    Match best;
    if (wanted.size() - at < kMatchKeySize) return best;
    std::uint32_t candidate = newest_[key_hash(wanted, at)];
    for (int compared = 0; candidate != kNone && compared < kMaxCandidates; ++compared) {
        const std::size_t length = common_length(searched_, candidate, wanted, at);
        // Different keys can share a hash, so the compared length decides, and it may be below
        // kMatchKeySize. The strict comparison lets the more recent place keep a tie.
        if (length > best.length) {
            best = {.from = candidate, .length = length};
            if (at + length == wanted.size()) break;
        }
        candidate = previous_[candidate];
    }
    return best;
}

std::size_t common_length(std::span<const std::uint8_t> first, std::size_t a, std::span<const std::uint8_t> second,
                          std::size_t b) {
    const std::size_t most = std::min(first.size() - a, second.size() - b);
    const auto* const left = first.data() + a;
    const auto* const right = second.data() + b;
    std::size_t length = 0;
    // Eight bytes at a time while they agree, then byte by byte.
    while (length + 8 <= most) {
        std::uint64_t x, y;
        std::memcpy(&x, left + length, 8);
        std::memcpy(&y, right + length, 8);
        // If the first five of these eight agree, the byte loop below adds those five.
        if (x != y) break;
        length += 8;
    }
    while (length < most && left[length] == right[length]) ++length;
    return length;
}

}  // namespace tessaloon::patch
