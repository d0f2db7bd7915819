#include <gtest/gtest.h>

#include "io/file_read.hpp"
#include "io_fixture.hpp"

namespace tessaloon::io {
namespace {

struct RefusedCase {
    const char* name;
    bool not_regular_file;
    int error;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedReadTest : public IoTest, public ::testing::WithParamInterface<RefusedCase> {
protected:
    // Each case's name in the folder is what it names: a FIFO without a writer (which would
    // hold an open that waits), a link to it, a socket and a folder.
    fs::path make_target() {
        const std::string name = GetParam().name;
        if (name == "fifo") return make_fifo(name);
        if (name == "link_to_a_fifo") {
            make_fifo("fifo");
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

    const ReadResult bounded = read_bounded(target, into);
    const FileContents whole = read_file(target, 100);

    for (const ReadResult& result : {bounded, whole.result}) {
        EXPECT_FALSE(result.read());
        EXPECT_EQ(result.not_regular_file, GetParam().not_regular_file);
        EXPECT_EQ(result.system_error, GetParam().error);
        EXPECT_EQ(result.bytes_read, 0u);
    }
    EXPECT_EQ(into, std::vector<std::uint8_t>(16, 0xEE));
    EXPECT_TRUE(whole.bytes.empty());
    EXPECT_EQ(read_failure_reason(bounded), GetParam().not_regular_file ? "not a regular file" : "Is a directory");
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

TEST_P(BoundedReadTest, ReadsNoMoreThanAskedAndTellsWhetherMoreFollows) {
    const auto [file_size, most] = GetParam();
    const auto bytes = patterned_bytes(file_size);
    fs::create_symlink("file", folder / "link");
    write_file("file", bytes);
    const std::size_t kept = std::min(file_size, most);
    const std::vector<std::uint8_t> expected(bytes.begin(), bytes.begin() + std::ptrdiff_t(kept));

    std::vector<std::uint8_t> into(most, 0xEE);
    const ReadResult bounded = read_bounded(folder / "link", into);
    const FileContents whole = read_file(folder / "link", most);

    for (const ReadResult& result : {bounded, whole.result}) {
        ASSERT_TRUE(result.read()) << read_failure_reason(result);
        EXPECT_EQ(result.bytes_read, kept);
        EXPECT_EQ(result.longer, file_size > most);
    }
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), into.begin()));
    EXPECT_TRUE(std::all_of(into.begin() + std::ptrdiff_t(kept), into.end(), [](auto b) { return b == 0xEE; }));
    EXPECT_EQ(whole.bytes, expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoundedReadTest,
                         ::testing::Values(BoundCase{0, 10}, BoundCase{9, 10}, BoundCase{10, 10}, BoundCase{11, 10},
                                           BoundCase{65536, 65536}, BoundCase{65537, 65536}, BoundCase{300000, 65536},
                                           BoundCase{300000, 1000000}, BoundCase{5, 0}),
                         [](const auto& test_case) {
                             return std::to_string(test_case.param.file_size) + "_of_" +
                                    std::to_string(test_case.param.most);
                         });

TEST_F(IoTest, AMissingFileGivesTheSystemsReason) {
    std::vector<std::uint8_t> into(4);
    const ReadResult result = read_bounded(folder / "missing", into);
    EXPECT_FALSE(result.read());
    EXPECT_EQ(result.system_error, ENOENT);
    EXPECT_EQ(read_failure_reason(result), "No such file or directory");
}

}  // namespace
}  // namespace tessaloon::io
