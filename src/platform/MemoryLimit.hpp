#pragma once
#include <cstddef>

namespace engine {

// Bounds this process's address space (setrlimit RLIMIT_AS), so that input made
// to swell it (a checker fed a hostile recording) fails with std::bad_alloc
// instead of taking the machine's memory. Children made after it inherit it.
// False when it cannot be set, and always under AddressSanitizer, whose shadow
// memory alone reserves terabytes of addresses.
bool LimitAddressSpace(std::size_t bytes);

}  // namespace engine
