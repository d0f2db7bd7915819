/*
 * Checks the ROM image's range test, its views from an offset or address to the end, its
 * little-endian accessors and the expansion of a 3 MiB image, then the mapping between HiROM
 * addresses and file offsets. Several expectations are written as plain numbers, so that a wrong
 * constant or a mistake shared by a reader and its writer still shows.
 */
#include "rom/rom_image.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "rom/game_tables.hpp"

namespace tessaloon::rom {
namespace {

struct ContainsCase {
    std::uint32_t start;
    std::uint32_t length;
    bool inside;
};

// An empty range may start right at the image's end but not beyond it. For the wrapping cases,
// 0xFFFFFFFF + 2 and 2 + 0xFFFFFFFF both come to 1 in 32 bits, so a check that simply compared
// start + length with the image size would accept them.
TEST(RomImage, ContainsOnlyRangesWhollyInsideTheImage) {
    const ContainsCase cases[] = {
        {0, kRomImageSize, true},
        {0, kRomImageSize + 1, false},
        {kRomImageSize - 1, 1, true},
        {kRomImageSize - 1, 2, false},
        {kRomImageSize, 0, true},
        {kRomImageSize, 1, false},
        {kRomImageSize + 1, 0, false},
        // Ranges whose end would wrap round a 32-bit offset.
        {0xFFFFFFFF, 2, false},
        {2, 0xFFFFFFFF, false},
        // An address below bank 0xC0 maps far outside the image.
        {to_file_offset(HiromAddress{0x7E0000}).value, 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RomImage::contains(FileOffset{c.start}, c.length), c.inside)
            << "start " << c.start << ", length " << c.length;
    }
}

TEST(RomImage, FromGivesTheBytesUpToTheEndOfTheImage) {
    auto image = std::make_unique<RomImage>();
    image->set_byte(FileOffset{kRomImageSize - 3}, 0x41);
    // as_const selects the read-only access; the calls below go through the non-const image, so
    // both are covered.
    const auto tail = std::as_const(*image).from(FileOffset{kRomImageSize - 3});
    ASSERT_EQ(tail.size(), 3u);
    EXPECT_EQ(tail[0], 0x41);
    EXPECT_EQ(image->from(FileOffset{0}).size(), kRomImageSize);
    EXPECT_TRUE(image->from(FileOffset{kRomImageSize}).empty());
    EXPECT_TRUE(image->from(FileOffset{0xFFFFFFFF}).empty());
}

TEST(RomImage, FromAnAddressGivesItsBytesOrNoneOutsideTheImage) {
    auto image = std::make_unique<RomImage>();
    image->set_byte(FileOffset{kRomImageSize - 3}, 0x41);
    const RomImage& read_only = *image;
    // 0xFFFFFD lies 0x3FFFFD above 0xC00000; with the 0x200 bytes of the copier header that is
    // offset 0x4001FD, three bytes before the end.
    const auto tail = read_only.from(HiromAddress{0xFFFFFD});
    ASSERT_EQ(tail.size(), 3u);
    EXPECT_EQ(tail[0], 0x41);
    EXPECT_EQ(read_only.from(HiromAddress{0xC00000}).size(), kRomImageSize - kCopierHeaderSize);
    // One past the last bank, one before the copier header, far below bank 0xC0, and a top
    // byte a damaged table may hold.
    for (const std::uint32_t outside : {0x1000000u, 0xBFFDFFu, 0x7E0000u, 0x80C01234u}) {
        EXPECT_TRUE(read_only.from(HiromAddress{outside}).empty()) << std::hex << outside;
    }
}

TEST(RomImage, StoresWordsAndPointersLittleEndian) {
    auto image = std::make_unique<RomImage>();
    image->set_word(FileOffset{0x1000}, 0xBEEF);
    EXPECT_EQ(image->byte(FileOffset{0x1000}), 0xEF);
    EXPECT_EQ(image->byte(FileOffset{0x1001}), 0xBE);
    EXPECT_EQ(image->word(FileOffset{0x1000}), 0xBEEF);

    image->set_pointer(kGraphicsPointerTable, 19, HiromAddress{0x00FA1234});
    // The entry's place is worked out here and its bytes are read one at a time. Reading back
    // through pointer() alone would miss a wrong stride or byte order that set_pointer() shares.
    const FileOffset entry = kGraphicsPointerTable + 19 * kPointerSize;
    EXPECT_EQ(image->byte(entry), 0x34);
    EXPECT_EQ(image->byte(entry + 1), 0x12);
    EXPECT_EQ(image->byte(entry + 2), 0xFA);
    EXPECT_EQ(image->byte(entry + 3), 0x00);
    EXPECT_EQ(image->pointer(kGraphicsPointerTable, 19).value, 0x00FA1234u);
    // Neighbouring entries are untouched.
    EXPECT_EQ(image->pointer(kGraphicsPointerTable, 18).value, 0u);

    // All 32 bits come back, including a top byte a damaged table may hold.
    image->set_pointer(kGraphicsPointerTable, 0, HiromAddress{0x80C01234});
    EXPECT_EQ(image->pointer(kGraphicsPointerTable, 0).value, 0x80C01234u);

    image->clear();
    EXPECT_EQ(image->pointer(kGraphicsPointerTable, 19).value, 0u);
}

TEST(RomImage, ExpansionAddsAZeroMegabyteMarkedAtEveryPageEnd) {
    auto image = std::make_unique<RomImage>();
    // A 3 MiB image read over the remains of an earlier, larger one.
    std::ranges::fill(image->bytes(), 0xAA);
    for (std::uint32_t k = 0; k < kThreeMegabyteImageSize; ++k) {
        // The k / 256 term makes each page differ from the next. k * 7 alone repeats every 256
        // bytes, so data shifted by a whole page would go unnoticed.
        image->bytes()[k] = static_cast<std::uint8_t>(k * 7 + k / 256);
    }
    image->expand_three_megabyte_image();

    const auto bytes = std::as_const(*image).bytes();
    for (std::uint32_t k = 0; k < kThreeMegabyteImageSize; ++k) {
        ASSERT_EQ(bytes[k], static_cast<std::uint8_t>(k * 7 + k / 256)) << "offset " << k;
    }
    // Counted separately because the loop takes its bounds and its pattern from constants: a
    // megabyte has 4,096 pages of 256 bytes, with the first mark at 0x3002FF and the last at
    // 0x4001FF.
    std::uint32_t marks = 0;
    for (std::uint32_t k = kExpansionAreaStart.value; k < kRomImageSize; ++k) {
        const std::uint8_t expected = (k & 0xFF) == 0xFF ? 0x02 : 0x00;
        ASSERT_EQ(bytes[k], expected) << "offset " << k;
        marks += bytes[k] == 0x02;
    }
    EXPECT_EQ(marks, 4096u);
    EXPECT_EQ(bytes[0x3002FF], 0x02);
    EXPECT_EQ(bytes[0x4001FF], 0x02);
}

struct MappingCase {
    std::uint32_t address;
    std::uint32_t offset;
};

// The offset is the address minus 0xC00000 plus 0x200: 0xEF101B gives 0x2F101B, then 0x2F121B. The
// way back must return the same address, bank included.
TEST(AddressMapping, MapsHiromAddressesToFileOffsetsAndBack) {
    const MappingCase cases[] = {
        {0xC00000, 0x000200}, {0xD80000, 0x180200}, {0xFA0000, 0x3A0200},
        {0xF00000, 0x300200}, {0xFFFFFF, 0x4001FF}, {0xEF101B, 0x2F121B},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_file_offset(HiromAddress{c.address}), FileOffset{c.offset}) << std::hex << c.address;
        EXPECT_EQ(to_hirom_address(FileOffset{c.offset}), HiromAddress{c.address}) << std::hex << c.offset;
    }
}

// Everything from 0xF00000 up to the largest positive value counts as relocated. There is no upper
// bound at the image's end, as 0x7FFFFFFF shows, so a true answer doesn't mean that the pointer
// lies inside the image.
TEST(AddressMapping, TellsRelocatedPointersByTheirSignedValue) {
    const std::pair<std::uint32_t, bool> cases[] = {
        {0xEFFFFF, false}, {0xF00000, true},   {0xFA0000, true},
        {0xC00000, false}, {0x7FFFFFFF, true}, {0x80FA0000, false},  // negative when read as signed
    };
    for (const auto& [pointer, relocated] : cases) {
        EXPECT_EQ(points_into_expansion_area(HiromAddress{pointer}), relocated) << std::hex << pointer;
    }
}

}  // namespace
}  // namespace tessaloon::rom
