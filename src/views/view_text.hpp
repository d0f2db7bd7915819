#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace tessaloon::views {

// A short text a view hands to the shell for a label or a property box, held without allocation.
class ViewText {
public:
    static constexpr std::size_t kCapacity = 15;

    constexpr ViewText() = default;
    // Keeps at most kCapacity characters of `text`.
    constexpr explicit ViewText(std::string_view text) : length_(std::min(text.size(), kCapacity)) {
        std::copy_n(text.begin(), length_, chars_.begin());
    }

    constexpr std::string_view view() const { return {chars_.data(), length_}; }
    friend constexpr bool operator==(const ViewText& a, const ViewText& b) { return a.view() == b.view(); }

private:
    std::array<char, kCapacity> chars_{};
    std::size_t length_ = 0;
};

}  // namespace tessaloon::views
