/*
 * Tells from a file's length whether a copier header stands in front, and adds or removes that
 * header.
 */
#include "patch/copier_header.hpp"

#include "patch/patch_fault.hpp"

namespace tessaloon::patch {

std::optional<HeaderForm> header_form(std::size_t file_size) {
    // 0x8200 leaves 0x200, so headered; 0x8000 leaves 0, as does an empty file, which counts as
    // headerless.
    switch (file_size % kCartridgeBankSize) {
    case 0: return HeaderForm::headerless;
    case kCopierHeaderSize: return HeaderForm::headered;
    default: return std::nullopt;
    }
}

const char* header_form_name(HeaderForm form) { return form == HeaderForm::headered ? "headered" : "headerless"; }

std::vector<std::uint8_t> in_header_form(std::vector<std::uint8_t> image, HeaderForm from, HeaderForm to) {
    if (from == to) return image;
    if (to == HeaderForm::headerless) {
        // A length that told headered is at least 512 bytes, so this range stays inside the image.
        image.erase(image.begin(), image.begin() + std::ptrdiff_t(kCopierHeaderSize));
    } else {
        image.insert(image.begin(), kCopierHeaderSize, 0);
    }
    return image;
}

}  // namespace tessaloon::patch
