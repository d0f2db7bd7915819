#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tessaloon::patch {

// Where a run of bytes occurred before, found by a hash of its first kMatchKeySize bytes and a
// chain from each place to the previous one with the same hash.
inline constexpr std::size_t kMatchKeySize = 4;

struct Match {
    std::size_t from = 0;    // the place in the searched bytes
    std::size_t length = 0;  // 0: none found
};

class MatchChains {
public:
    // Chains over `searched`; nothing is entered until add() or add_all().
    explicit MatchChains(std::span<const std::uint8_t> searched);

    // Enters the place, which must leave kMatchKeySize bytes; later places are found first.
    void add(std::size_t place);
    void add_all();

    // The longest run of `wanted`'s bytes from `at` found among the most recent places with
    // the same key; with equal lengths the more recent place. At most kMaxCandidates places are
    // compared, so that long fills of one value stay quick.
    Match longest(std::span<const std::uint8_t> wanted, std::size_t at) const;

private:
    static constexpr int kHashBits = 20;
    static constexpr int kMaxCandidates = 32;
    static constexpr std::uint32_t kNone = UINT32_MAX;

    static std::uint32_t key_hash(std::span<const std::uint8_t> bytes, std::size_t at);

    std::span<const std::uint8_t> searched_;
    std::vector<std::uint32_t> newest_;    // by hash: the last place entered
    std::vector<std::uint32_t> previous_;  // by place: the place entered before it with its hash
};

// How many bytes from `a` and from `b` agree, up to the end of either.
std::size_t common_length(std::span<const std::uint8_t> first, std::size_t a, std::span<const std::uint8_t> second,
                          std::size_t b);

}  // namespace tessaloon::patch
