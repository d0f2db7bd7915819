#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace tessaloon::io {

// The system's write(), or a stand-in for tests.
using WriteCall = ssize_t (*)(int descriptor, const void* bytes, std::size_t count);

// Writes every byte, again after an interrupted or short write. A write that takes no byte
// of a non-empty request is an error (EIO), not progress, so a target that stops taking bytes
// cannot keep the writer waiting for ever. False with errno set on failure.
bool write_fully(int descriptor, std::span<const std::uint8_t> bytes, WriteCall write = ::write);

}  // namespace tessaloon::io
