#pragma once
// Running a piece of a test in a child process whose address space is capped, to see that a
// reader refuses what it cannot hold instead of dying of an allocation failure. AddressSanitizer
// reserves terabytes of shadow memory and ignores such a cap, so the tests skip there.

#include <cstddef>
#include <functional>
#include <string>

namespace hw::test {

// False in sanitizer builds, where a cap on the address space cannot be used.
bool memoryCapsWork();

// Forks; the child caps its address space at what it uses already plus `headroom` bytes and
// runs `body`, whose answer becomes its exit status (true: 0). Returns how the child ended:
// "ok", "failed", "threw std::bad_alloc" (which would have ended the program), "threw" or
// "killed by signal N".
std::string runWithMemoryCap(std::size_t headroom, const std::function<bool()>& body);

}  // namespace hw::test
