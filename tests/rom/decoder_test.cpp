/*
 * Runs the stream decoder on short hand-built streams and compares the whole output buffer with
 * the expected bytes, prefilled with kStale so that a stray write shows. Accepted, refused and
 * cut-short streams share one parameterized test that takes both decode paths; a second one checks
 * the fault and the offset reported for a refusal. The plain tests at the end cover overlapping
 * copies, the limit, streams inside a ROM image and the stream length. A short header holds the
 * command code in its top three bits and the length minus one in the low five, so 0x42 is code 2
 * with length 3.
 */
#include "rom/decoder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rom/rom_image.hpp"

namespace tessaloon::rom {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What the output held before the call, so that untouched bytes can be told apart.
constexpr std::uint8_t kStale = 0xEE;

// Joins the parts in the order given, so that a case can put a run such as Bytes(1024, a) between
// header bytes without spelling it out.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Pads the expected bytes to the buffer's size: stale_after({a, b, c}, 5) gives a, b, c, 0xEE,
// 0xEE. The size must be at least the number of produced bytes, since resize would otherwise cut
// them off.
Bytes stale_after(Bytes produced, std::size_t size) {
    produced.resize(size, kStale);
    return produced;
}

// One stream and what decoding it must leave behind. The result is the number of bytes produced,
// or kStreamRejected; output must hold exactly limit bytes, because the test compares it with a
// buffer of that size.
struct DecodeCase {
    std::string name;
    Bytes stream;
    std::uint32_t limit;
    std::int32_t result;
    Bytes output;  // the whole output buffer afterwards, limit bytes
};

// GoogleTest finds this overload through the namespace of DecodeCase, so it has to stay beside the
// type. Failures then show the case's name.
void PrintTo(const DecodeCase& decode, std::ostream* out) { *out << decode.name; }

// The instantiated suites are called Accepted/DecodeStream and so on, so they don't clash with the
// plain tests below that also use the suite name DecodeStream.
class DecodeStream : public ::testing::TestWithParam<DecodeCase> {};

// A refusal doesn't undo the commands before it: their bytes stay in the output, and only the
// refused command must write nothing. That is why refused cases expect stale_after({a, b, c}, 5)
// and not a wholly stale buffer.
TEST_P(DecodeStream, ProducesTheCommandsBytesOrRefusesBeforeWriting) {
    const DecodeCase& c = GetParam();
    for (const DecodePath path : {DecodePath::fastest, DecodePath::plain_steps}) {
        SCOPED_TRACE(path == DecodePath::fastest ? "fastest path" : "plain steps");
        // A fresh buffer for each path, so that bytes written by the first can't make the second
        // pass.
        Bytes output(c.limit, kStale);
        EXPECT_EQ(decode_stream_with_length(c.stream, output, c.limit, path).produced, c.result);
        EXPECT_THAT(output, ::testing::ElementsAreArray(c.output));
    }
}

// Operand values that differ from each other and from kStale, so a swapped, missing or untouched
// byte shows in the output.
const std::uint8_t a = 0x31, b = 0x9C, c = 0x5A, v = 0x47;

// Extended headers carry the length minus one in ten bits: 0xE3 0xFF is code 0 with 0x3FF, a
// literal of 1,024 bytes. Copy offsets follow high byte first. The two copies into themselves
// differ on purpose: the forward copy 0x83 from offset 0 takes a, b and two stale bytes as they
// stood, while the bit-reversed copy 0xA3 reads its own output, turning 0x01 into 0x80 and back.
// In the 0xFF case the lengths 1, 2 and 256 add up to 259.
INSTANTIATE_TEST_SUITE_P(
    Accepted, DecodeStream,
    ::testing::ValuesIn(std::vector<DecodeCase>{
        {"EndMarkerAloneProducesNothing", {0xFF}, 8, 0, Bytes(8, kStale)},
        {"ShortLiteral", {0x02, a, b, c, 0xFF}, 8, 3, stale_after({a, b, c}, 8)},
        {"ExtendedLiteralOfOneByte", {0xE0, 0x00, a, 0xFF}, 4, 1, stale_after({a}, 4)},
        {"ExtendedLiteralOf1024", concat({{0xE3, 0xFF}, Bytes(1024, a), {0xFF}}), 1024, 1024, Bytes(1024, a)},
        {"ExtendedByteFillOf1024", {0xE7, 0xFF, v, 0xFF}, 1024, 1024, Bytes(1024, v)},
        {"WordFillCountsPairs", {0x42, a, b, 0xFF}, 8, 6, stale_after({a, b, a, b, a, b}, 8)},
        {"IncreasingFillWrapsAfter0xFF", {0x63, 0xFE, 0xFF}, 4, 4, {0xFE, 0xFF, 0x00, 0x01}},
        {"ForwardCopyIntoItselfCopiesTheSourceAsItStood",
         {0x01, a, b, 0x83, 0x00, 0x00, 0xFF},
         8,
         6,
         stale_after({a, b, a, b, kStale, kStale}, 8)},
        {"BitReversedCopyIntoItselfReadsWhatItWrote",
         {0x00, 0x01, 0xA3, 0x00, 0x00, 0xFF},
         6,
         5,
         stale_after({0x01, 0x80, 0x01, 0x80, 0x01}, 6)},
        {"BitReversedCopyReversesEveryBit",
         {0x03, 0x01, 0x12, 0xF0, 0xA5, 0xA3, 0x00, 0x00, 0xFF},
         8,
         8,
         {0x01, 0x12, 0xF0, 0xA5, 0x80, 0x48, 0x0F, 0xA5}},
        {"BackwardCopyReadsDownToOffsetZero", {0x02, a, b, c, 0xC2, 0x00, 0x02, 0xFF}, 6, 6, {a, b, c, c, b, a}},
        {"BackwardCopyMayStartPastTheWritePosition",
         {0x01, a, b, 0xC2, 0x00, 0x03, 0xFF},
         6,
         5,
         {a, b, kStale, kStale, b, kStale}},
        {"ForwardCopyAheadOfTheWritePositionCopiesStaleBytes", {0x81, 0x00, 0x04, 0xFF}, 6, 2, Bytes(6, kStale)},
        {"ForwardCopyFromTheLastByteUnderTheLimit", {0x02, a, b, c, 0x80, 0x00, 0x03, 0xFF}, 4, 4, {a, b, c, kStale}},
        {"0xFFAsLiteralFillValueAndSecondHeaderByteIsData", concat({{0x00, 0xFF, 0x21, 0xFF, 0xE4, 0xFF, 0xFF, 0xFF}}),
         259, 259, Bytes(259, 0xFF)},
        {"StreamThatFillsTheLimitExactly", {0x02, a, b, c, 0x22, v, 0xFF}, 6, 6, {a, b, c, v, v, v}},
    }),
    [](const auto& test) { return test.param.name; });

// In the copy cases the destination fits under the limit, so only the source can cause the
// refusal: 0x82 at write position 3 fills 3 to 5 under limit 6, but reads 4 to 6. The backward
// copy 0xC3 from offset 2 would need four bytes where only offsets 2, 1 and 0 exist. Headers 0xFC
// to 0xFE are code 7; 0xFF would be too, but as a header it is the end marker.
INSTANTIATE_TEST_SUITE_P(
    Refused, DecodeStream,
    ::testing::ValuesIn(std::vector<DecodeCase>{
        {"FillThatCrossesTheLimit", {0x02, a, b, c, 0x22, v, 0xFF}, 5, kStreamRejected, stale_after({a, b, c}, 5)},
        {"LiteralThatCrossesTheLimit", {0x01, a, b, 0x01, c, c, 0xFF}, 3, kStreamRejected, stale_after({a, b}, 3)},
        {"WordFillWhosePairsCrossTheLimit", {0x42, a, b, 0xFF}, 5, kStreamRejected, Bytes(5, kStale)},
        {"ForwardCopyFromTheLimit", {0x00, a, 0x80, 0x00, 0x04, 0xFF}, 4, kStreamRejected, stale_after({a}, 4)},
        {"ForwardCopyWhoseSourceEndsPastTheLimit",
         {0x02, a, b, c, 0x82, 0x00, 0x04, 0xFF},
         6,
         kStreamRejected,
         stale_after({a, b, c}, 6)},
        {"BitReversedCopyWhoseSourceEndsPastTheLimit",
         {0x02, a, b, c, 0xA2, 0x00, 0x04, 0xFF},
         6,
         kStreamRejected,
         stale_after({a, b, c}, 6)},
        {"BackwardCopyBelowOffsetZero",
         {0x02, a, b, c, 0xC3, 0x00, 0x02, 0xFF},
         8,
         kStreamRejected,
         stale_after({a, b, c}, 8)},
        {"BackwardCopyFromTheLimit",
         {0x02, a, b, c, 0xC0, 0x00, 0x04, 0xFF},
         4,
         kStreamRejected,
         stale_after({a, b, c}, 4)},
        {"CommandCode7_0xFC", {0xFC, 0x00, 0x00, 0x00, 0xFF}, 1024, kStreamRejected, Bytes(1024, kStale)},
        {"CommandCode7_0xFD", {0xFD, 0x00, 0x00, 0x00, 0xFF}, 1024, kStreamRejected, Bytes(1024, kStale)},
        {"CommandCode7_0xFE", {0xFE, 0x00, 0x00, 0x00, 0xFF}, 1024, kStreamRejected, Bytes(1024, kStale)},
    }),
    [](const auto& test) { return test.param.name; });

// Streams cut short: the stream's readable end comes before its end marker, in a header,
// or in a command's operands. Nothing past the end is read, and the cut command writes nothing.
INSTANTIATE_TEST_SUITE_P(
    RunningOffTheirEnd, DecodeStream,
    ::testing::ValuesIn(std::vector<DecodeCase>{
        {"EmptyStream", {}, 4, kStreamRejected, Bytes(4, kStale)},
        {"NoEndMarker", {0x02, a, b, c}, 4, kStreamRejected, stale_after({a, b, c}, 4)},
        {"ExtendedHeaderWithoutItsSecondByte", {0x00, a, 0xE0}, 4, kStreamRejected, stale_after({a}, 4)},
        {"LiteralWithoutAllItsBytes", {0x02, a, b}, 4, kStreamRejected, Bytes(4, kStale)},
        {"ByteFillWithoutItsValue", {0x22}, 4, kStreamRejected, Bytes(4, kStale)},
        {"IncreasingFillWithoutItsValue", {0x63}, 4, kStreamRejected, Bytes(4, kStale)},
        {"WordFillWithoutItsSecondByte", {0x42, a}, 8, kStreamRejected, Bytes(8, kStale)},
        {"CopyWithoutItsOffsetLowByte", {0x00, a, 0x80, 0x00}, 4, kStreamRejected, stale_after({a}, 4)},
    }),
    [](const auto& test) { return test.param.name; });

// A refused stream with the reason expected for it. The offset counts stream bytes, not output
// bytes, and points at the command's header.
struct FaultCase {
    std::string name;
    Bytes stream;
    std::uint32_t limit;
    StreamFault fault;
    std::uint32_t offset;  // of the refused command in the stream
};

void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

class RefusedStream : public ::testing::TestWithParam<FaultCase> {};

TEST_P(RefusedStream, SaysWhyAndAtWhichCommand) {
    const FaultCase& refused = GetParam();
    Bytes output(refused.limit, kStale);
    const DecodedStream decoded = decode_stream_with_length(refused.stream, output, refused.limit);
    EXPECT_EQ(decoded.produced, kStreamRejected);
    EXPECT_EQ(decoded.fault, refused.fault);
    EXPECT_EQ(decoded.fault_offset, refused.offset);
}

// The offset stays at the header even when the trouble lies further on: in
// LiteralWithoutAllItsBytes the header at 2 asks for three bytes and two follow, so 2 is reported,
// not the end at 5. With no end marker, the missing header's place is reported, which is the
// stream's length, 4.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedStream,
    ::testing::ValuesIn(std::vector<FaultCase>{
        {"CommandCode7", {0x00, a, 0xFD, 0x00, 0x00, 0x00, 0xFF}, 1024, StreamFault::unknown_command, 2},
        {"FillThatCrossesTheLimit", {0x02, a, b, c, 0x22, v, 0xFF}, 5, StreamFault::limit_exceeded, 4},
        {"WordFillWhosePairsCrossTheLimit", {0x42, a, b, 0xFF}, 5, StreamFault::limit_exceeded, 0},
        {"ForwardCopyFromTheLimit", {0x00, a, 0x80, 0x00, 0x04, 0xFF}, 4, StreamFault::copy_source_out_of_range, 2},
        {"BackwardCopyBelowOffsetZero",
         {0x02, a, b, c, 0xC3, 0x00, 0x02, 0xFF},
         8,
         StreamFault::copy_source_out_of_range,
         4},
        {"LiteralWithoutAllItsBytes", {0x00, a, 0x02, a, b}, 8, StreamFault::end_of_input, 2},
        {"NoEndMarker", {0x02, a, b, c}, 4, StreamFault::end_of_input, 4},
        {"EmptyStream", {}, 4, StreamFault::end_of_input, 0},
    }),
    [](const auto& test) { return test.param.name; });

TEST(DecodeStream, BackwardCopyReadsEachByteJustBeforeWritingIt) {
    // The source runs from offset 3 down across the destination, which starts at 2.
    const Bytes stream = {0x01, a, b, 0xC2, 0x00, 0x03, 0xFF};
    // Each byte holds its own offset, so the result shows where it was read from. The copy writes
    // offsets 2 to 4: offset 2 gets the 3 from offset 3, offset 3 gets that same 3 back from
    // offset 2, and offset 4 gets b from offset 1. Copying the source as it stood would give 3, 2,
    // b.
    Bytes output = {0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(decode_stream(stream, output, 8), 5);
    EXPECT_THAT(output, ::testing::ElementsAre(a, b, 3, 3, b, 5, 6, 7));
}

// The stream would produce a single byte, which fits. The refusal comes from the limit of 4
// against an output of 3 alone, and comes before the literal is written.
TEST(DecodeStream, RefusesALimitLargerThanTheOutput) {
    const Bytes stream = {0x00, a, 0xFF};
    Bytes output(3, kStale);
    EXPECT_EQ(decode_stream(stream, output, 4), kStreamRejected);
    EXPECT_THAT(output, ::testing::Each(kStale));
}

TEST(DecodeStream, RefusesAStreamThatRunsOffTheImage) {
    auto image = std::make_unique<RomImage>();
    // A literal of 1,024 bytes whose header sits four bytes before the end of the image.
    const FileOffset start{kRomImageSize - 4};
    image->set_byte(start, 0xE3);
    image->set_byte(start + 1, 0xFF);
    Bytes output(1024, kStale);
    // The stream handed over is the image's last four bytes: the two header bytes and only two of
    // the 1,024 operands. The limit equals the literal's length, so it can't be what refuses the
    // stream.
    EXPECT_EQ(decode_stream(image->from(start), output, 1024), kStreamRejected);
    EXPECT_THAT(output, ::testing::Each(kStale));

    // An image that ends in zeros, each a one-byte literal, never meets an end marker.
    EXPECT_EQ(decode_stream(image->from(FileOffset{kRomImageSize - 1000}), output, 1024), kStreamRejected);
}

// The literal reads 3 bytes and produces 2, the extended fill reads 3 and produces 1, the copy
// 0x84 reads 3 and produces 5. With the end marker that makes 10 read and 8 produced.
TEST(DecodeStream, ReportsHowManyStreamBytesItRead) {
    // Bytes after the end marker are not part of the stream.
    const Bytes stream = {0x01, a, b, 0xE4, 0x00, v, 0x84, 0x00, 0x00, 0xFF, 0x12, 0x34};
    Bytes output(16, kStale);
    const DecodedStream decoded = decode_stream_with_length(stream, output, 16);
    EXPECT_EQ(decoded.produced, 8);
    EXPECT_EQ(decoded.stream_length, 10u);

    // At limit 7 the copy would end at 8 and is refused. The stream length is then 0, not the 6
    // bytes of the commands already carried out.
    const DecodedStream refused = decode_stream_with_length(stream, output, 7);
    EXPECT_EQ(refused.produced, kStreamRejected);
    EXPECT_EQ(refused.stream_length, 0u);
    EXPECT_EQ(decoded.fault, StreamFault::none);
}

}  // namespace
}  // namespace tessaloon::rom
