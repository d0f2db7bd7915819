#pragma once

#include <cstdint>
#include <filesystem>

#include "rom/rom_image.hpp"

namespace tessaloon::rom {

struct ImageReadResult {
    bool read = false;
    int system_error = 0;  // errno when the file could not be opened or read
    std::uint32_t bytes_read = 0;
};

// Fills image from the file: its first kRomImageSize bytes, zero after the last byte read, and
// the expansion of a file of exactly kThreeMegabyteImageSize bytes. On failure image holds
// whatever part was read, so callers read into storage they can throw away.
ImageReadResult read_image_file(const std::filesystem::path& path, RomImage& image);

// The steps of writing an image file, for the message that names the one that failed.
enum class WriteStep {
    none,
    create,       // the temporary file beside the target could not be created
    write,
    flush,        // the data could not be forced to the disk
    close,
    permissions,  // the target's permissions could not be carried over
    replace       // the temporary file could not be renamed over the target
};

struct ImageWriteResult {
    WriteStep failed_step = WriteStep::none;
    int system_error = 0;
    bool written() const { return failed_step == WriteStep::none; }
};

// A whole image file being written. begin() creates a temporary file in the target's folder;
// commit() writes the image into it, forces it to the disk, closes it and renames it over the
// target, which keeps its permissions. Until commit() succeeds the target is as it was, and a
// temporary file that is not committed is removed. Callers may change the image between the
// two calls, so that a file that cannot be created leaves the image untouched.
class ImageFileWriter {
public:
    ImageFileWriter() = default;
    ~ImageFileWriter();
    ImageFileWriter(const ImageFileWriter&) = delete;
    ImageFileWriter& operator=(const ImageFileWriter&) = delete;

    ImageWriteResult begin(const std::filesystem::path& target);
    ImageWriteResult commit(const RomImage& image);

private:
    ImageWriteResult fail(WriteStep step, int error);
    void discard_temporary();

    static constexpr std::size_t kPathCapacity = 4096 + 64;
    char target_path_[kPathCapacity] = {};
    char temporary_path_[kPathCapacity] = {};
    int descriptor_ = -1;
    bool target_exists_ = false;
    unsigned target_mode_ = 0;
};

}  // namespace tessaloon::rom
