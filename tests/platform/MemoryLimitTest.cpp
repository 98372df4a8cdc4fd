// The address-space bound a checker puts on itself.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <new>

#include "platform/MemoryLimit.hpp"

namespace {

char* volatile sink;  // so that the allocation is not left out

// In a child: 0 when `bytes` could be had, 3 when not.
int Allocate(std::size_t limit, std::size_t bytes) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (limit && !engine::LimitAddressSpace(limit)) ::_exit(2);
        try {
            sink = new char[bytes];
            sink[bytes - 1] = 1;
            ::_exit(0);
        } catch (const std::bad_alloc&) {
            ::_exit(3);
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(MemoryLimit, AnAllocationPastTheBoundFailsAndOneWithinItDoesNot) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory needs an unbounded address space";
#endif
    constexpr std::size_t kMiB = 1u << 20;
    EXPECT_EQ(Allocate(0, 1024 * kMiB), 0);           // no bound: a gibibyte of addresses is there
    EXPECT_EQ(Allocate(256 * kMiB, 1024 * kMiB), 3);  // bound: refused, as bad_alloc
    EXPECT_EQ(Allocate(256 * kMiB, 16 * kMiB), 0);    // and what fits goes on
}
