// The iron library is read at start-up and written whenever the user edits an iron. Any file
// must give a usable library, and a library written out must read back the same.

#include <cstdio>

#include "fuzz/fuzz_support.h"
#include "stitching/pricking_iron_library.h"

using namespace hw;

namespace {

void putFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        fuzz::fail("cannot write " + file.string());
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written)
        fuzz::fail("cannot write " + file.string());
}

void checkUsable(const TPrickingIronGroups& groups)
{
    fuzz::check(!groups.empty(), "an empty library");
    for (const auto& group : groups) {
        fuzz::check(group && group->FPrickingIron, "a group without an iron");
        fuzz::check(!group->FAvailableBlades.empty(), "a group without blade counts");
        for (const int count : group->FAvailableBlades)
            fuzz::check(count >= 1, "a blade count below 1");
    }
}

bool sameGroup(const TPrickingIronGroup& a, const TPrickingIronGroup& b)
{
    const TPrickingIron& x = *a.FPrickingIron;
    const TPrickingIron& y = *b.FPrickingIron;
    return x.FName == y.FName && x.FBladeType == y.FBladeType && x.FPitch == y.FPitch && x.FWidth == y.FWidth &&
           x.FHeight == y.FHeight && x.FAngle == y.FAngle && a.FAvailableBlades == b.FAvailableBlades &&
           a.FIsSystemGroup == b.FIsSystemGroup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = fuzz::scratch() / "prickingirons.hwcp";
    static const std::filesystem::path saved = fuzz::scratch() / "saved.hwcp";
    putFile(file, fuzz::asText(data, size));

    TPrickingIronGroups groups;
    loadPrickingIrons(groups, file, "en");
    checkUsable(groups);

    const Status written = savePrickingIrons(groups, saved);
    fuzz::check(written.ok(), "cannot save the library: " + written.error());
    TPrickingIronGroups reread;
    loadPrickingIrons(reread, saved, "en");
    fuzz::check(reread.size() == groups.size(), "a saved library reads back with " + std::to_string(reread.size()) +
                                                     " groups instead of " + std::to_string(groups.size()));
    for (std::size_t i = 0; i < groups.size(); ++i)
        fuzz::check(sameGroup(*groups[i], *reread[i]), "group " + std::to_string(i) + " changed in a save");

    for (const auto& group : groups) {
        const TPrickingIron& iron = *group->FPrickingIron;
        resolveHoleIron(groups, iron.FBladeType, iron.FPitch, THoleIronSource::ProjectFile);
        resolveHoleIron(groups, iron.FBladeType, iron.FPitch, THoleIronSource::RepositoryPart);
    }
    return 0;
}
