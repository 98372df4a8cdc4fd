/*
 * Lowers the soft and hard address space limits together, unless the hard one is already lower.
 */
#include "platform/MemoryLimit.hpp"

#include <sys/resource.h>

namespace engine {

bool LimitAddressSpace(std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    (void)bytes;
    return false;
#else
    rlimit now{};
    if (::getrlimit(RLIMIT_AS, &now) != 0) return false;
    const rlim_t wanted = static_cast<rlim_t>(bytes);
    if (now.rlim_max != RLIM_INFINITY && now.rlim_max < wanted) return true;  // a tighter one is already there
    // An unprivileged process cannot raise the hard limit again.
    rlimit limit{wanted, wanted};
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}

}  // namespace engine
