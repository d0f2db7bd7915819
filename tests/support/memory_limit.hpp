#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tessaloon::testing {

// Whether a limit on the address space binds allocations here: not under AddressSanitizer or
// ThreadSanitizer, which reserve terabytes of address space for their shadow memory.
bool address_space_limits_bind();

// Runs `work` in a child process whose address space may grow by at most `headroom` bytes
// beyond its size when it starts, and returns the text work gave; nothing when the child did
// not finish normally, as when a std::bad_alloc escaped and ended it.
std::optional<std::string> run_with_memory_headroom(std::size_t headroom, const std::function<std::string()>& work);

}  // namespace tessaloon::testing
