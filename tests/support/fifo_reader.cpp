#include "support/fifo_reader.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace tessaloon::testing {

namespace {

// Until a writer has come and gone: before the first writer, poll waits rather than reporting
// a hang-up, and a read that gives nothing is only EAGAIN.
std::vector<std::uint8_t> read_until_the_writer_closes(int descriptor) {
    std::vector<std::uint8_t> bytes;
    if (descriptor < 0) return bytes;
    std::uint8_t chunk[1 << 16];
    for (;;) {
        pollfd wanted{.fd = descriptor, .events = POLLIN, .revents = 0};
        if (::poll(&wanted, 1, -1) < 0 && errno != EINTR) break;
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got > 0) bytes.insert(bytes.end(), chunk, chunk + got);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) break;
    }
    return bytes;
}

}  // namespace

FifoReader::FifoReader(const std::filesystem::path& fifo)
    : fifo_(fifo), descriptor_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    const int descriptor = descriptor_;
    received_ = std::async(std::launch::async, [descriptor] { return read_until_the_writer_closes(descriptor); });
}

FifoReader::~FifoReader() {
    if (received_.valid()) {
        const int writer = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) ::close(writer);
        received_.wait();
    }
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::vector<std::uint8_t> FifoReader::bytes() { return received_.get(); }

}  // namespace tessaloon::testing
