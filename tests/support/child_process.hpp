#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace tessaloon::testing {

// Runs `work` in a child process after `prepare` has succeeded there, and returns the bytes
// work gave, through a pipe; nothing when the child could not be started, prepare failed or
// the child did not finish normally, as when work let an exception out.
std::optional<std::vector<std::byte>> run_in_child(const std::function<bool()>& prepare,
                                                   const std::function<std::vector<std::byte>()>& work);

}  // namespace tessaloon::testing
