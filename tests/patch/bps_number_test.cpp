/*
 * Checks the variable-length numbers of a BPS patch in both directions against one table of values
 * and their bytes. Each row is appended, measured and read back, so writer, size function and
 * reader must agree on one spelling. A separate test feeds the reader bytes that spell no 64-bit
 * number and expects an empty result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "patch/bps_number.hpp"

namespace tessaloon::patch {
namespace {

struct NumberCase {
    // Doubles as the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::uint64_t value;
    std::vector<std::uint8_t> encoded;
};

void PrintTo(const NumberCase& test, std::ostream* out) { *out << test.name; }

class BpsNumberTest : public ::testing::TestWithParam<NumberCase> {};

// The spellings follow from the definition: seven bits a byte, the last byte flagged, and each
// continuation counting one more.
INSTANTIATE_TEST_SUITE_P(
    Spellings, BpsNumberTest,
    ::testing::Values(NumberCase{"zero", 0, {0x80}}, NumberCase{"largest_in_one_byte", 127, {0xFF}},
                      NumberCase{"smallest_in_two_bytes", 128, {0x00, 0x80}}, NumberCase{"one_more", 129, {0x01, 0x80}},
                      NumberCase{"largest_in_two_bytes", 16511, {0x7F, 0xFF}},
                      NumberCase{"smallest_in_three_bytes", 16512, {0x00, 0x00, 0x80}},
                      NumberCase{"a_four_megabyte_image_and_header", 0x400200, {0x00, 0x03, 0x7F, 0x80}},
                      NumberCase{
                          "largest_64_bit", UINT64_MAX, {0x7F, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x80}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_P(BpsNumberTest, IsWrittenAndReadBackAsDefined) {
    const NumberCase& test = GetParam();
    std::vector<std::uint8_t> written;
    append_bps_number(written, test.value);
    EXPECT_EQ(written, test.encoded);
    EXPECT_EQ(bps_number_size(test.value), test.encoded.size());

    // The extra byte proves that the reader stops at the flagged byte and moves position just past
    // it: for 128, spelled 00 80, position ends at 2 although three bytes are there.
    std::vector<std::uint8_t> followed = test.encoded;
    followed.push_back(0x55);
    std::size_t position = 0;
    EXPECT_EQ(read_bps_number(followed, position), test.value);
    EXPECT_EQ(position, test.encoded.size());
}

TEST(BpsNumberReading, RefusesANumberThatIsCutShortOrTooLarge) {
    const std::vector<std::vector<std::uint8_t>> refused = {
        {},
        {0x00, 0x7F},                                                        // no last byte
        {0x7F, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x81},        // one past 64 bits
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80},  // eleven bytes
    };
    // Position starts at 0 again for each row, so one refusal can't affect the next.
    for (const auto& bytes : refused) {
        std::size_t position = 0;
        EXPECT_FALSE(read_bps_number(bytes, position).has_value()) << ::testing::PrintToString(bytes);
    }
}

}  // namespace
}  // namespace tessaloon::patch
