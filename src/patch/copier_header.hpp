#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tessaloon::patch {

// How a file holds a cartridge image: behind a 512-byte copier header, or as it is.
enum class HeaderForm { headered, headerless };

// Cartridge images are whole 32 KiB banks.
inline constexpr std::size_t kCartridgeBankSize = 0x8000;

// The form a file's length tells: whole banks have no header, whole banks and 512 bytes have
// one. Any other length tells neither.
std::optional<HeaderForm> header_form(std::size_t file_size);

// "headered" or "headerless".
const char* header_form_name(HeaderForm form);

// The image in form `to`, from the form `from` that header_form() told for it: its header left
// out, or a blank one put in front; unchanged when the two are the same.
std::vector<std::uint8_t> in_header_form(std::vector<std::uint8_t> image, HeaderForm from, HeaderForm to);

}  // namespace tessaloon::patch
