#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text/result.hpp"

namespace tessaloon::patch {

enum class FaultKind {
    not_a_patch,   // neither format's magic
    malformed,     // the patch's own structure is broken; `place` says where
    damaged,       // the structure holds but a checksum of the patch or its result does not
    wrong_source,  // the image is not the one the patch was made for
    too_large      // a size beyond what a patch for this game's images can hold or express
};

// How a refused source image differs from the one a patch was made for, when the difference
// is only a 512-byte copier header.
enum class HeaderDifference {
    none,
    source_has_header,   // the image has a header the patch's source lacks
    source_lacks_header  // the patch's source is this image behind a blank header
};

// Why a patch was not made or not applied, with the sentence to show the user.
struct PatchFault {
    FaultKind kind = FaultKind::malformed;
    std::string message;
    std::size_t place = 0;  // the byte of the patch where a malformed patch goes wrong
    HeaderDifference header = HeaderDifference::none;
};

// What the patch library gives: the value, or why there is none.
template <typename T>
using PatchResult = Result<T, PatchFault>;

// A patched image, or why there is none.
using PatchedImage = PatchResult<std::vector<std::uint8_t>>;

// The largest file a patch may make or be applied to: eight times this game's largest image,
// and past all that IPS's 24-bit offsets and 16-bit lengths can reach.
inline constexpr std::size_t kLargestPatchedFile = std::size_t{1} << 25;

// The size of the copier header some images carry in front of the cartridge data.
inline constexpr std::size_t kCopierHeaderSize = 0x200;

}  // namespace tessaloon::patch
