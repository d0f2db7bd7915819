#include "io/zeroed_pages.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace tessaloon::io {

namespace {

// The size of the system's large pages: one fault clears and maps this much at once, where
// small pages would take one fault for every 4 KiB a run touches.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

std::size_t rounded_up(std::size_t size) { return (size + kLargePage - 1) / kLargePage * kLargePage; }

}  // namespace

// Mapped a large page longer than asked and trimmed to start on a large page's boundary, so
// that the system can back the whole object with large pages. Where it has none, or large
// pages are turned off, small ones serve.
void* map_zeroed_pages(std::size_t size) {
    const std::size_t mapped = rounded_up(size) + kLargePage;
    void* storage = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (storage == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(storage);
    const std::uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
    if (aligned != start) ::munmap(storage, aligned - start);
    const std::uintptr_t end = start + mapped;
    const std::uintptr_t kept_end = aligned + rounded_up(size);
    if (end != kept_end) ::munmap(reinterpret_cast<void*>(kept_end), end - kept_end);
    ::madvise(reinterpret_cast<void*>(aligned), rounded_up(size), MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void unmap_zeroed_pages(void* storage, std::size_t size) {
    if (storage != nullptr) ::munmap(storage, rounded_up(size));
}

}  // namespace tessaloon::io
