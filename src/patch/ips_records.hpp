#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "patch/patch_fault.hpp"

namespace tessaloon::patch {

// One record of an IPS patch: `bytes` written from `offset`, or for a run `run_length` copies
// of `run_value`.
struct IpsRecord {
    std::size_t offset = 0;
    std::span<const std::uint8_t> bytes;
    std::size_t run_length = 0;
    std::uint8_t run_value = 0;

    bool is_run() const { return run_length != 0; }
    std::size_t length() const { return is_run() ? run_length : bytes.size(); }
    std::size_t end() const { return offset + length(); }
};

struct IpsPatch {
    std::vector<IpsRecord> records;
    std::optional<std::size_t> truncated_size;  // the size the result is cut to, when given
};

// The records of an IPS patch, or the fault that stops reading them: a patch must end with
// "EOF", optionally followed by exactly a 3-byte truncation size, and a run must repeat its
// byte at least once.
PatchResult<IpsPatch> read_ips_patch(std::span<const std::uint8_t> patch);

}  // namespace tessaloon::patch
