#pragma once
// Shared by the fuzz targets: the input as text, a failed check that the fuzzer keeps as a
// crash, and a private folder for the readers that take a file.
//
// Targets are meant to run thousands of inputs a second: they parse bytes in memory, build
// fixed tables once, and keep a cache only in storage made once (a cache that allocates with
// every input looks like a leak to the fuzzer, which then runs the input again to find it).

#include <unistd.h>

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace hw::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A broken promise of the code under test: abort, so that libFuzzer saves the input.
[[noreturn]] inline void fail(const std::string& what)
{
    std::fprintf(stderr, "\n==fuzz check failed== %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void check(bool ok, std::string_view what)
{
    if (!ok)
        fail(std::string(what));
}

// The same with a message made only when the check fails: checks run many times an input, and
// building their texts would cost more than the checks.
//     fuzz::check(a == b, [&] { return "a is " + shown(a); });
template <std::invocable Message>
void check(bool ok, Message&& message)
{
    if (!ok)
        fail(message());
}

// Printable for messages: long inputs cut, control bytes escaped.
inline std::string shown(std::string_view text)
{
    std::string out;
    for (const char c : text.substr(0, 200)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    if (text.size() > 200)
        out += "...";
    return '"' + out + '"';
}

// Where two texts that should be equal part, with a little context from each.
inline std::string difference(std::string_view a, std::string_view b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const std::size_t from = at < 60 ? 0 : at - 60;
    return "they part at byte " + std::to_string(at) + ":\n  " + shown(a.substr(std::min(from, a.size()), 160)) +
           "\n  " + shown(b.substr(std::min(from, b.size()), 160));
}

// One folder per fuzzing process, removed when the process ends normally; a crash leaves it
// for a look at what was written.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "hw-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            fail("cannot create a scratch folder in " + std::filesystem::temp_directory_path().string());
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline const ScratchFolder& scratch()
{
    static const ScratchFolder folder;
    return folder;
}

// Hashes of results already checked, in a table made once: a cache that grew with every input
// would look like a leak to the fuzzer, which then runs the input again to find it. When half
// full it forgets everything, which bounds the probes of a long run.
class SeenHashes {
public:
    SeenHashes() : slots_(kSlots, 0) {}

    // True when the hash was there already.
    bool insert(std::uint64_t hash)
    {
        hash |= 1;  // 0 marks a free slot
        std::size_t slot = hash & (kSlots - 1);
        for (; slots_[slot] != 0; slot = (slot + 1) & (kSlots - 1))
            if (slots_[slot] == hash)
                return true;
        if (++count_ > kSlots / 2) {
            std::fill(slots_.begin(), slots_.end(), 0);
            count_ = 1;
            slot = hash & (kSlots - 1);
        }
        slots_[slot] = hash;
        return false;
    }

private:
    static constexpr std::size_t kSlots = std::size_t{1} << 18;
    std::vector<std::uint64_t> slots_;
    std::size_t count_ = 0;
};

}  // namespace hw::fuzz
