// Archives arrive from other people: a damaged one is an error, and extracting one never writes
// anywhere but below the folder it was given, whatever its entry names say.

#include <sys/stat.h>

#include <map>
#include <system_error>

#include "common/zip_archive.h"
#include "fuzz/fuzz_support.h"

using namespace hw;
namespace fs = std::filesystem;

namespace {

// The extraction folder sits a few levels down, so that names climbing out of it land inside
// the scratch folder where the walk below sees them.
constexpr int kDepth = 6;

std::string readBack(const fs::path& file)
{
    std::string out;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        out.append(buffer, n);
    std::fclose(f);
    return out;
}

// Where a name would land if it were taken literally, for names that leave the folder.
fs::path literalTarget(const fs::path& folder, const std::string& name)
{
    return (folder / fs::path(name)).lexically_normal();
}

bool isBelow(const fs::path& path, const fs::path& folder)
{
    const fs::path rel = path.lexically_normal().lexically_relative(folder);
    return !rel.empty() && *rel.begin() != "..";
}

struct Stamp {
    bool exists = false;
    timespec modified{};
};

Stamp stampOf(const fs::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return {};
    return {true, st.st_mtim};
}

bool sameStamp(const Stamp& a, const Stamp& b)
{
    return a.exists == b.exists &&
           (!a.exists || (a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto archive = ZipArchive::fromBytes(std::string(fuzz::asText(data, size)));
    if (!archive) {
        fuzz::check(!archive.error().empty(), "refused without a reason");
        return 0;
    }

    for (const std::string& name : archive->entryNames()) {
        const auto content = archive->read(name);
        if (content)
            fuzz::check(content->size() <= kMaxZipEntrySize, "an entry beyond the size limit was read");
        else
            fuzz::check(!content.error().empty(), "an entry refused without a reason");
    }
    fuzz::check(!archive->read("\x01no such entry\x02"), "an entry that is not there was read");

    const fs::path root = fuzz::scratch() / "extract";
    std::error_code ec;
    fs::remove_all(root, ec);
    if (!fs::create_directory(root, ec))
        fuzz::fail("cannot create " + root.string() + ": " + ec.message());
    fs::path folder = root;
    for (int i = 0; i < kDepth; ++i)
        folder /= "d" + std::to_string(i);
    folder /= "target";

    // Names that point outside: what is there now must be there unchanged afterwards.
    std::map<fs::path, Stamp> outside;
    for (const std::string& name : archive->entryNames()) {
        if (name.empty())
            continue;
        const fs::path target = literalTarget(folder, name);
        if (!isBelow(target, root) && target.has_parent_path())
            outside.emplace(target, stampOf(target));
    }

    const Status extracted = archive->extractTo(folder);
    if (!extracted)
        fuzz::check(!extracted.error().empty(), "extraction failed without a reason");

    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        const bool inside = p == folder || isBelow(p, folder);
        const bool onTheWay = !inside && folder.string().starts_with(p.string() + "/");
        fuzz::check(inside || onTheWay, [&] { return "extraction wrote " + p.string() + ", outside " + folder.string(); });
        fuzz::check(!it->is_symlink(), [&] { return "extraction made a symbolic link " + p.string(); });
    }
    fuzz::check(!ec, [&] { return "cannot walk the extraction folder: " + ec.message(); });
    for (const auto& [path, stamp] : outside)
        fuzz::check(sameStamp(stamp, stampOf(path)), [&, &path = path] { return "extraction touched " + path.string(); });

    if (extracted) {
        std::map<fs::path, int> writesTo;
        for (const std::string& name : archive->entryNames())
            ++writesTo[literalTarget(folder, name)];
        for (const std::string& name : archive->entryNames()) {
            if (name.back() == '/')
                continue;
            const fs::path target = literalTarget(folder, name);
            if (target == folder)
                continue;  // "." and the like name the folder itself
            fuzz::check(fs::is_regular_file(target),
                        [&] { return "extraction reported success but left out " + fuzz::shown(name); });
            // Of two entries for one file the last one written wins; read() finds the first.
            if (writesTo[target] == 1) {
                if (const auto content = archive->read(name))
                    fuzz::check(readBack(target) == *content,
                                [&] { return "extracted " + fuzz::shown(name) + " differs from the entry"; });
            }
        }
    }
    fs::remove_all(root, ec);
    return 0;
}
