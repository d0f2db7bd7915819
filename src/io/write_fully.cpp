/*
 * Offers the rest of the span again and again, moving on by what each call took.
 */
#include "io/write_fully.hpp"

#include <unistd.h>

#include <cerrno>

namespace tessaloon::io {

bool write_fully(int descriptor, std::span<const std::uint8_t> bytes, WriteCall write) {
    // An empty span makes no call at all and counts as written.
    std::size_t total = 0;
    while (total < bytes.size()) {
        const ssize_t put = write(descriptor, bytes.data() + total, bytes.size() - total);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return false;
        if (put == 0) {
            errno = EIO;
            return false;
        }
        total += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace tessaloon::io
