/*
 * Checks the two bounded readers side by side on the same target: read_bounded fills a buffer of
 * the caller's, read_file returns its own bytes. One group of tests covers targets that must be
 * refused, another the sizes around the limit, and the last a missing file. Buffers start out
 * filled with 0xEE, so a write where none belongs shows up.
 */
#include <gtest/gtest.h>

#include "io/file_read.hpp"
#include "io_fixture.hpp"

namespace tessaloon::io {
namespace {

// The flag picks the expected message. The error is 0 where the type of the file is the reason,
// and a system error number for the folder.
struct RefusedCase {
    const char* name;
    bool not_regular_file;
    int error;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// The case's name serves as file name and as test name suffix, so it may hold only letters, digits
// and underscores.
class RefusedReadTest : public IoTest, public ::testing::WithParamInterface<RefusedCase> {
protected:
    // Each case's name in the folder is what it names: a FIFO without a writer (which would
    // hold an open that waits), a link to it, a socket and a folder.
    fs::path make_target() {
        const std::string name = GetParam().name;
        if (name == "fifo") return make_fifo(name);
        if (name == "link_to_a_fifo") {
            make_fifo("fifo");
            // The link's target is relative and is resolved from the folder that holds the link,
            // not from the working directory.
            fs::create_symlink("fifo", folder / name);
            return folder / name;
        }
        if (name == "socket") return make_socket(name);
        fs::create_directory(folder / name);
        return folder / name;
    }
};

TEST_P(RefusedReadTest, RefusesWhatIsNotARegularFileWithoutWaitingOrReading) {
    const fs::path target = make_target();
    std::vector<std::uint8_t> into(16, 0xEE);

    const Result<BytesRead> bounded = read_bounded(target, into);
    const Result<FileContents> whole = read_file(target, 100);

    ASSERT_FALSE(bounded.has_value());
    ASSERT_FALSE(whole.has_value());
    for (const Error& error : {bounded.error(), whole.error()}) {
        EXPECT_EQ(error.message, GetParam().not_regular_file ? "not a regular file" : "Is a directory");
        EXPECT_EQ(error.system_error, GetParam().error);
    }
    // A refusal must leave the caller's buffer as it was.
    EXPECT_EQ(into, std::vector<std::uint8_t>(16, 0xEE));
}

INSTANTIATE_TEST_SUITE_P(Targets, RefusedReadTest,
                         ::testing::Values(RefusedCase{"fifo", true, 0}, RefusedCase{"link_to_a_fifo", true, 0},
                                           RefusedCase{"socket", true, 0}, RefusedCase{"folder", false, EISDIR}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

struct BoundCase {
    std::size_t file_size;
    std::size_t most;
};

void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.file_size << "_of_" << c.most; }

class BoundedReadTest : public IoTest, public ::testing::WithParamInterface<BoundCase> {};

// Reading goes through a link, which must be followed when it leads to a regular file. With a
// limit of 10, a file of 10 bytes is complete, while one of 11 gives 10 bytes and sets longer.
TEST_P(BoundedReadTest, ReadsNoMoreThanAskedAndTellsWhetherMoreFollows) {
    const auto [file_size, most] = GetParam();
    const auto bytes = patterned_bytes(file_size);
    // The link may be made before its target exists; it dangles until the next line writes the
    // file.
    fs::create_symlink("file", folder / "link");
    write_file("file", bytes);
    const std::size_t kept = std::min(file_size, most);
    const std::vector<std::uint8_t> expected(bytes.begin(), bytes.begin() + std::ptrdiff_t(kept));

    std::vector<std::uint8_t> into(most, 0xEE);
    const Result<BytesRead> bounded = read_bounded(folder / "link", into);
    const Result<FileContents> whole = read_file(folder / "link", most);

    ASSERT_TRUE(bounded.has_value()) << bounded.error().message;
    ASSERT_TRUE(whole.has_value()) << whole.error().message;
    EXPECT_EQ(bounded->count, kept);
    EXPECT_EQ(bounded->longer, file_size > most);
    EXPECT_EQ(whole->bytes.size(), kept);
    EXPECT_EQ(whole->longer, file_size > most);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), into.begin()));
    // The buffer behind the bytes read must be untouched: 9 bytes into a buffer of 10 leave the
    // last one at 0xEE.
    EXPECT_TRUE(std::all_of(into.begin() + std::ptrdiff_t(kept), into.end(), [](auto b) { return b == 0xEE; }));
    EXPECT_EQ(whole->bytes, expected);
}

// The sizes lie just below, at and above a limit. A limit of 0 reads nothing but must still report
// that more follows.
INSTANTIATE_TEST_SUITE_P(Sizes, BoundedReadTest,
                         ::testing::Values(BoundCase{0, 10}, BoundCase{9, 10}, BoundCase{10, 10}, BoundCase{11, 10},
                                           BoundCase{65536, 65536}, BoundCase{65537, 65536}, BoundCase{300000, 65536},
                                           BoundCase{300000, 1000000}, BoundCase{5, 0}),
                         [](const auto& test_case) {
                             return std::to_string(test_case.param.file_size) + "_of_" +
                                    std::to_string(test_case.param.most);
                         });

// A failed open must pass on both the system's number and its text.
TEST_F(IoTest, AMissingFileGivesTheSystemsReason) {
    std::vector<std::uint8_t> into(4);
    const Result<BytesRead> result = read_bounded(folder / "missing", into);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().system_error, ENOENT);
    EXPECT_EQ(result.error().message, "No such file or directory");
}

}  // namespace
}  // namespace tessaloon::io
