#pragma once

#include <cstddef>

namespace tessaloon::io {

// Storage for one large object that starts all zero, taken straight from the system: its
// pages come zeroed and are backed by memory only once touched, so the parts of the object
// a run never uses cost nothing, neither to clear nor to give back at exit. Null when the
// system has no room. Safe to call from any thread.
void* map_zeroed_pages(std::size_t size);
// Gives back what map_zeroed_pages(size) returned.
void unmap_zeroed_pages(void* storage, std::size_t size);

}  // namespace tessaloon::io
