#pragma once

#include <array>
#include <cstdint>

#include "rom/encoder.hpp"

namespace tessaloon::rom {

// The least value over a window of positions whose two ends only move forward: positions
// enter at the back in ascending order and leave at the front. Of equal values the later
// position is kept. Each position enters once per call, so the storage never wraps.
class SlidingMinimum {
public:
    void clear() { head_ = tail_ = 0; }

    void push(std::uint32_t position, std::int32_t value) {
        while (tail_ > head_ && values_[tail_ - 1] >= value) --tail_;
        positions_[tail_] = position;
        values_[tail_] = value;
        ++tail_;
    }

    void drop_before(std::uint32_t first) {
        while (head_ < tail_ && positions_[head_] < first) ++head_;
    }

    bool empty() const { return head_ == tail_; }
    std::uint32_t position() const { return positions_[head_]; }
    std::int32_t value() const { return values_[head_]; }

private:
    static constexpr std::size_t kCapacity = kMaxEncoderInput + 1;
    std::array<std::uint32_t, kCapacity> positions_{};
    std::array<std::int32_t, kCapacity> values_{};
    std::uint32_t head_ = 0;
    std::uint32_t tail_ = 0;
};

}  // namespace tessaloon::rom
