#pragma once

#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "text/result.hpp"

namespace tessaloon::exchange {

// Why a file is refused when memory ran out while it was read or checked.
inline constexpr std::string_view kNotEnoughMemory = "not enough memory to read it";

// Runs a reader, which returns a Result: the value read from a file, or what is wrong with the
// file and where ("pixel (37, 201) has colour #F8A000, ..."), to which the reader's caller adds
// the file's name. Memory that runs out while it reads refuses the file, and nothing else is
// lost. Once the reader's allocations are unwound, the few bytes of the refusal's text are
// there again.
template <typename Read>
auto refused_when_out_of_memory(Read&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        return fail(std::string(kNotEnoughMemory));
    }
}

// A file refused by an import, named as the user sees it.
struct Refusal {
    std::string file;
    std::string problem;

    std::string message() const { return file + ": " + problem; }
};

}  // namespace tessaloon::exchange
