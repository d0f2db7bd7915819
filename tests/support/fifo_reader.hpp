#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <vector>

namespace tessaloon::testing {

// A program reading a FIFO: its read end is open from construction on, so that a writer which
// refuses a FIFO no program reads finds a reader, and everything written is gathered in the
// background until the last writer closes the FIFO. A writer that never comes is let go when
// the reader ends, so that a failing test does not hang.
class FifoReader {
public:
    explicit FifoReader(const std::filesystem::path& fifo);
    ~FifoReader();
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // Waits for the writer to close the FIFO; once only.
    std::vector<std::uint8_t> bytes();

private:
    std::filesystem::path fifo_;
    int descriptor_ = -1;
    std::future<std::vector<std::uint8_t>> received_;
};

}  // namespace tessaloon::testing
