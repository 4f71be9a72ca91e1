#pragma once
// Reading a user's file must never end the program. A damaged or hostile file (a path of a
// hundred million letters, a string of a gigabyte) can make a reader ask for more memory than
// there is, and the allocation that fails throws std::bad_alloc. Every reader of user files
// runs through guardedRead, which turns that into a refusal of the file that names it: what the
// reader had built is freed on the way out, and the open document stays as it was.

#include <filesystem>
#include <new>
#include <string>
#include <utility>

#include "common/multi_lang.h"
#include "common/result.h"

namespace hw {

// "Not enough memory to read "FILE"." by the key "NotEnoughMemoryToRead", in `translate`'s
// language (the built-in English without it).
std::string notEnoughMemoryToRead(const std::filesystem::path& file, const TTranslate& translate = {});

// read() returns a Result or a Status; an allocation failure inside it becomes that failure.
template <class Read>
auto guardedRead(const std::filesystem::path& file, const TTranslate& translate, Read&& read) -> decltype(read())
{
    try {
        return std::forward<Read>(read)();
    } catch (const std::bad_alloc&) {
        return Failure{notEnoughMemoryToRead(file, translate)};
    }
}

template <class Read>
auto guardedRead(const std::filesystem::path& file, Read&& read) -> decltype(read())
{
    return guardedRead(file, TTranslate(), std::forward<Read>(read));
}

}  // namespace hw
