/*
 * Checks how a file's length alone decides whether it starts with a 512-byte copier header, and
 * how an image is converted between the two forms.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "patch/copier_header.hpp"

namespace tessaloon::patch {
namespace {

TEST(CopierHeaderTest, AFilesLengthTellsWhetherItHasACopierHeader) {
    struct Case {
        std::size_t size;
        std::optional<HeaderForm> form;
    };
    // The last three are refused for what is left over 0x8000-byte blocks: 0x8100 leaves 256
    // bytes, 0x400201 leaves 513 and 200000 leaves 3392, neither 0 nor 512.
    const Case cases[] = {
        {0x400000, HeaderForm::headerless},
        {0x400200, HeaderForm::headered},
        {0x300200, HeaderForm::headered},
        {0x8000, HeaderForm::headerless},
        {0x8100, std::nullopt},
        {0x400201, std::nullopt},
        {200000, std::nullopt},
    };
    for (const Case& test : cases) EXPECT_EQ(header_form(test.size), test.form) << test.size;
}

TEST(CopierHeaderTest, AnImageIsPutInEitherFormAndBack) {
    const std::vector<std::uint8_t> bare = {1, 2, 3};
    // A bare image says nothing about a header's contents, so the one put on is all zeros.
    std::vector<std::uint8_t> headered(512, 0);
    headered.insert(headered.end(), bare.begin(), bare.end());
    EXPECT_EQ(in_header_form(bare, HeaderForm::headerless, HeaderForm::headered), headered);
    EXPECT_EQ(in_header_form(headered, HeaderForm::headered, HeaderForm::headerless), bare);
    EXPECT_EQ(in_header_form(bare, HeaderForm::headerless, HeaderForm::headerless), bare);
}

}  // namespace
}  // namespace tessaloon::patch
