#include "rom/encoder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rom/decoder.hpp"
#include "support/generated_bytes.hpp"

namespace tessaloon::rom {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes encoded(StreamEncoder& encoder, const Bytes& input) {
    Bytes stream(max_encoded_size(input.size()));
    const std::int32_t size = encoder.encode(input, stream);
    EXPECT_GT(size, 0);
    stream.resize(static_cast<std::size_t>(std::max(size, 0)));
    return stream;
}

Bytes repeated(std::size_t count, std::uint8_t value) { return Bytes(count, value); }

struct ExactCase {
    std::string name;
    Bytes input;
    Bytes stream;
};

class EncoderExactBytes : public ::testing::TestWithParam<ExactCase> {};

TEST_P(EncoderExactBytes, writes_the_stream_the_greedy_steps_give) {
    StreamEncoder encoder;
    EXPECT_THAT(encoded(encoder, GetParam().input), ::testing::ElementsAreArray(GetParam().stream));
}

std::vector<ExactCase> exact_cases() {
    const std::uint8_t a = 0x31, b = 0x9C, v = 0x5A;
    std::vector<ExactCase> cases = {
        {"empty_input_is_the_end_marker_alone", {}, {0xFF}},
        {"one_byte_is_a_literal", {v}, {0x00, v, 0xFF}},
        {"two_bytes_are_a_literal", {a, b}, {0x01, a, b, 0xFF}},
        {"three_equal_bytes_are_a_byte_fill", {v, v, v}, {0x22, v, 0xFF}},
        {"a_thousand_and_twenty_four_equal_bytes_take_one_extended_fill", repeated(1024, v), {0xE7, 0xFF, v, 0xFF}},
        {"the_byte_after_a_full_fill_is_a_literal", repeated(1025, v), {0xE7, 0xFF, v, 0x00, v, 0xFF}},
        {"three_pairs_are_a_word_fill", {a, b, a, b, a, b}, {0x42, a, b, 0xFF}},
        {"a_word_fill_is_tried_before_an_increasing_fill", {0x10, 0x11, 0x10, 0x11, 0x10, 0x11}, {0x42, 0x10, 0x11, 0xFF}},
        {"an_incomplete_third_pair_is_no_word_fill", {a, b, a, b, a}, {0x04, a, b, a, b, a, 0xFF}},
        {"an_increasing_fill_stops_after_0xff", {0xFE, 0xFF, 0x00, 0x01}, {0x03, 0xFE, 0xFF, 0x00, 0x01, 0xFF}},
        {"four_increasing_bytes_are_an_increasing_fill", {0x20, 0x21, 0x22, 0x23}, {0x63, 0x20, 0xFF}},
        {"five_bytes_then_the_same_reversed_are_a_backward_copy",
         {0x11, 0x42, 0x83, 0x24, 0x65, 0x65, 0x24, 0x83, 0x42, 0x11},
         {0x04, 0x11, 0x42, 0x83, 0x24, 0x65, 0xC4, 0x00, 0x04, 0xFF}},
        {"five_bytes_then_the_same_bit_reversed_are_a_bit_reversed_copy",
         {0x01, 0x03, 0x07, 0x0F, 0x1F, 0x80, 0xC0, 0xE0, 0xF0, 0xF8},
         {0x04, 0x01, 0x03, 0x07, 0x0F, 0x1F, 0xA4, 0x00, 0x00, 0xFF}},
        {"five_bytes_repeated_are_a_forward_copy",
         {0x11, 0x42, 0x83, 0x24, 0x65, 0x11, 0x42, 0x83, 0x24, 0x65},
         {0x04, 0x11, 0x42, 0x83, 0x24, 0x65, 0x84, 0x00, 0x00, 0xFF}},
    };

    // 28,673 zero bytes, the graphics stream of a blank tileset.
    Bytes blank_graphics;
    for (int k = 0; k < 28; ++k) blank_graphics.insert(blank_graphics.end(), {0xE7, 0xFF, 0x00});
    blank_graphics.insert(blank_graphics.end(), {0x00, 0x00, 0xFF});
    cases.push_back({"blank_graphics_take_twenty_eight_full_fills_and_a_literal", repeated(28673, 0), blank_graphics});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, EncoderExactBytes, ::testing::ValuesIn(exact_cases()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace tessaloon::rom
