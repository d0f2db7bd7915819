/*
 * Builds a BPS patch in one greedy pass over the target. At each place BpsWriter weighs a run at
 * the same place of the source, a source match and a match in the target's earlier bytes by the
 * patch bytes they save; what no copy pays for gathers into a target read. Source places enter
 * their match chains beforehand, target places as the pass goes by them, so a target copy starts
 * at a byte already made.
 */
#include "patch/bps_make.hpp"

#include <algorithm>

#include "patch/bps_layout.hpp"
#include "patch/bps_number.hpp"
#include "patch/checksum.hpp"
#include "patch/fault_text.hpp"
#include "patch/match_chains.hpp"

namespace tessaloon::patch {

namespace {

// A run of the source at the same place this long is taken without looking for better.
constexpr std::size_t kTakenOnSight = 64;
// Breaking a run of target reads costs the next one's action number.
constexpr std::size_t kLiteralRestartCost = 1;

struct Choice {
    BpsAction action = BpsAction::target_read;
    std::size_t from = 0;
    std::size_t length = 0;
    std::size_t cost = 0;  // bytes of patch it takes

    // Bytes saved over holding them as target reads.
    std::ptrdiff_t gain() const { return std::ptrdiff_t(length) - std::ptrdiff_t(cost); }
};

// length must be at least 1, or the subtraction wraps. A target read of 8 bytes is 7 << 2 | 1 =
// 29.
std::uint64_t action_number(BpsAction action, std::size_t length) {
    return (std::uint64_t(length) - 1) << kBpsActionBits | static_cast<std::uint8_t>(action);
}

void append_le32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Serves a single write(): output_ and the relative places are not reset, and patch_ is moved out
// at the end.
class BpsWriter {
public:
    BpsWriter(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target)
        : source_(source), target_(target), source_chains_(source), target_chains_(target) {
        source_chains_.add_all();
    }

    std::vector<std::uint8_t> write(std::string_view metadata) {
        patch_.assign(kBpsMagic.begin(), kBpsMagic.end());
        append_bps_number(patch_, source_.size());
        append_bps_number(patch_, target_.size());
        append_bps_number(patch_, metadata.size());
        patch_.insert(patch_.end(), metadata.begin(), metadata.end());
        write_actions();
        append_le32(patch_, crc32_of(source_));
        append_le32(patch_, crc32_of(target_));
        // The CRC is worked out before append_le32 adds to patch_, so it covers every byte so far,
        // the two checksums above included.
        append_le32(patch_, crc32_of(patch_));
        return std::move(patch_);
    }

private:
    void write_actions() {
        std::size_t literal_start = 0;
        while (output_ < target_.size()) {
            const Choice choice = best_choice();
            // A run of 2 source bytes under a one-byte action number gains 1 and stays literal; a
            // run of 3 gains 2 and is taken. A literal moves the pass on by one byte while
            // literal_start stays behind.
            if (choice.gain() <= std::ptrdiff_t(kLiteralRestartCost)) {
                enter_target_places(output_ + 1);
                continue;
            }
            // Pending literals go first, since the reader fills the target in the order of the
            // actions.
            write_target_read(literal_start);
            write_action(choice);
            enter_target_places(output_ + choice.length);
            literal_start = output_;
        }
        write_target_read(literal_start);
    }

    Choice best_choice() const {
        Choice best = same_place_run();
        if (best.length >= kTakenOnSight) return best;
        for (const Choice& copy :
             {copy_choice(BpsAction::source_copy, source_chains_.longest(target_, output_), source_relative_),
              copy_choice(BpsAction::target_copy, target_chains_.longest(target_, output_), target_relative_)}) {
            // Strictly greater, so on a tie the same-place run stays ahead of a source copy, and a
            // source copy ahead of a target copy.
            if (copy.gain() > best.gain()) best = copy;
        }
        return best;
    }

    Choice same_place_run() const {
        const std::size_t length = output_ < source_.size() ? common_length(source_, output_, target_, output_) : 0;
        if (length == 0) return {};
        return {.action = BpsAction::source_read,
                .from = output_,
                .length = length,
                .cost = bps_number_size(action_number(BpsAction::source_read, length))};
    }

    static Choice copy_choice(BpsAction action, Match match, std::size_t relative) {
        if (match.length == 0) return {};
        // If the last copy of this kind ended at 120 and the match is at 100, the distance is -20,
        // stored as 20 << 1 | 1 = 41.
        const auto distance = std::int64_t(match.from) - std::int64_t(relative);
        return {.action = action,
                .from = match.from,
                .length = match.length,
                .cost = bps_number_size(action_number(action, match.length)) +
                        bps_number_size(bps_relative_offset(distance))};
    }

    void write_action(const Choice& choice) {
        append_bps_number(patch_, action_number(choice.action, choice.length));
        std::size_t* relative = choice.action == BpsAction::source_copy   ? &source_relative_
                                : choice.action == BpsAction::target_copy ? &target_relative_
                                                                          : nullptr;
        // walk_bps_actions moves its relative place on in the same way; if the two differed, later
        // offsets of that kind would point elsewhere.
        if (relative) {
            append_bps_number(patch_, bps_relative_offset(std::int64_t(choice.from) - std::int64_t(*relative)));
            *relative = choice.from + choice.length;
        }
    }

    // The target's bytes from literal_start up to the present place, held in the patch.
    void write_target_read(std::size_t literal_start) {
        if (literal_start == output_) return;
        append_bps_number(patch_, action_number(BpsAction::target_read, output_ - literal_start));
        patch_.insert(patch_.end(), target_.begin() + std::ptrdiff_t(literal_start),
                      target_.begin() + std::ptrdiff_t(output_));
    }

    // Moves the present place to `end`, entering the places passed so that later target
    // copies can find them.
    void enter_target_places(std::size_t end) {
        // A place is entered only if a whole key fits from there on. Were the key 4 bytes, a
        // target of 10 would enter places 0 to 6.
        const std::size_t last_key = target_.size() < kMatchKeySize ? 0 : target_.size() - kMatchKeySize + 1;
        for (std::size_t place = output_; place < std::min(end, last_key); ++place) target_chains_.add(place);
        output_ = end;
    }

    std::span<const std::uint8_t> source_;
    std::span<const std::uint8_t> target_;
    MatchChains source_chains_;
    MatchChains target_chains_;
    std::vector<std::uint8_t> patch_;
    std::size_t output_ = 0;
    std::size_t source_relative_ = 0;
    std::size_t target_relative_ = 0;
};

}  // namespace

PatchResult<std::vector<std::uint8_t>> make_bps_patch(std::span<const std::uint8_t> source,
                                                      std::span<const std::uint8_t> target, std::string_view metadata) {
    // The same limit that read_size applies to these sizes when a patch is read back.
    for (const std::size_t size : {source.size(), target.size()}) {
        if (size > kLargestPatchedFile) {
            return fault(FaultKind::too_large,
                         formatted("A file of %s bytes is larger than the %s bytes this editor "
                                   "patches.",
                                   with_thousands(size).c_str(), with_thousands(kLargestPatchedFile).c_str()));
        }
    }
    BpsWriter writer(source, target);
    return writer.write(metadata);
}

}  // namespace tessaloon::patch
