#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "workspace/image_file.hpp"
#include "workspace/open_save_fixture.hpp"

namespace tessaloon::workspace {
namespace {

std::vector<std::uint8_t> patterned_bytes(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = std::uint8_t((i * 7 + 3) % 251);
    return bytes;
}

// Lengths other than exactly three megabytes and the two headerless sizes are taken as they
// are: a short file leaves zeros after it (also where an earlier image stood), a long one gives
// its first 4 MiB + 512 bytes.
TEST_F(OpenSaveTest, ReadsTheFileIntoTheImageAndZeroesTheRest) {
    const std::size_t lengths[] = {0,
                                   1000,
                                   rom::kThreeMegabyteImageSize - 1,
                                   rom::kThreeMegabyteImageSize + 1,
                                   rom::kHeaderlessThreeMegabyteImageSize + 1,
                                   rom::kHeaderlessImageSize - 1,
                                   rom::kHeaderlessImageSize + 1,
                                   rom::kRomImageSize,
                                   rom::kRomImageSize + 5000};
    auto image = std::make_unique<rom::RomImage>();
    for (const std::size_t length : lengths) {
        SCOPED_TRACE(length);
        const auto bytes = patterned_bytes(length);
        std::ranges::fill(image->bytes(), 0xFF);

        const Result<ImageRead> result = read_image_file(write_file(bytes), *image);

        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->form, rom::ImageForm::with_header);
        const std::size_t kept = std::min<std::size_t>(length, rom::kRomImageSize);
        EXPECT_EQ(result->bytes_read, kept);
        EXPECT_EQ(result->longer, length > rom::kRomImageSize);
        const auto held = image->bytes();
        EXPECT_TRUE(std::equal(held.begin(), held.begin() + std::ptrdiff_t(kept), bytes.begin()));
        EXPECT_TRUE(
            std::all_of(held.begin() + std::ptrdiff_t(kept), held.end(), [](std::uint8_t b) { return b == 0; }));

        // The same bytes already in memory give the same image.
        auto from_memory = std::make_unique<rom::RomImage>();
        std::ranges::fill(from_memory->bytes(), 0xFF);
        const Result<ImageRead> in_memory = read_image_bytes(bytes, *from_memory);
        ASSERT_TRUE(in_memory.has_value());
        EXPECT_EQ(in_memory->bytes_read, kept);
        EXPECT_EQ(in_memory->longer, result->longer);
        EXPECT_TRUE(std::ranges::equal(from_memory->bytes(), held));
    }
}

// File → Open on a FIFO with no writer would wait for one, with the whole window frozen.
TEST_F(OpenSaveTest, RefusesAFifoBeforeReadingFromIt) {
    const auto fifo = folder / "fifo.smc";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    open_sound_rom();

    const OpenResult result = open_rom_image(*state, fifo);

    EXPECT_EQ(result.outcome, OpenOutcome::cannot_open);
    EXPECT_EQ(result.read_failure.system_error, 0);
    EXPECT_EQ(open_failure_message(result), "rb");
    EXPECT_EQ(open_failure_reason(result), "not a regular file");
    EXPECT_TRUE(state->workspace.rom_loaded);
}

TEST_F(OpenSaveTest, ReportsWhyAFileCouldNotBeRead) {
    auto image = std::make_unique<rom::RomImage>();
    const Result<ImageRead> missing = read_image_file(folder / "missing.smc", *image);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().system_error, ENOENT);
    EXPECT_EQ(missing.error().message, "No such file or directory");
}

}  // namespace
}  // namespace tessaloon::workspace
