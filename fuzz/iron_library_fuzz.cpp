// The iron library is read at start-up and written whenever the user edits an iron. Any file
// must give a usable library, a failure must name the file, and a library written out must read
// back the same, without a failure.

#include "fuzz/fuzz_support.h"
#include "stitching/pricking_iron_library.h"

using namespace hw;

namespace {

const std::filesystem::path kFile = "prickingirons.hwcp";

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

bool sameLibrary(const TPrickingIronGroups& a, const TPrickingIronGroups& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameGroup(*a[i], *b[i]))
            return false;
    return true;
}

// What a save writes reads back as the same library, without a failure.
void checkRoundTrip(const TPrickingIronGroups& groups)
{
    const std::string saved = prickingIronsFileBytes(groups);
    TPrickingIronGroups reread;
    const Status read = readPrickingIrons(reread, saved, kFile, "en");
    fuzz::check(read.ok(), [&] { return "a saved library reads back with a failure: " + read.error(); });
    fuzz::check(reread.size() == groups.size(), [&] {
        return "a saved library reads back with " + std::to_string(reread.size()) + " groups instead of " +
               std::to_string(groups.size());
    });
    for (std::size_t i = 0; i < groups.size(); ++i)
        fuzz::check(sameGroup(*groups[i], *reread[i]), [&] { return "group " + std::to_string(i) + " changed in a save"; });
}

// The set a damaged file gives: its round trip is checked once, not for every damaged input.
const TPrickingIronGroups& builtInSet()
{
    static const TPrickingIronGroups groups = [] {
        TPrickingIronGroups g;
        createDefaultPrickingIrons(g, "en");
        checkUsable(g);
        checkRoundTrip(g);
        return g;
    }();
    return groups;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TPrickingIronGroups groups;
    const Status read = readPrickingIrons(groups, fuzz::asText(data, size), kFile, "en");
    checkUsable(groups);
    if (!read)
        fuzz::check(read.error().find(kFile.string()) != std::string::npos,
                    [&] { return "a failure that does not name the file: " + read.error(); });

    if (!sameLibrary(groups, builtInSet()))
        checkRoundTrip(groups);

    for (const auto& group : groups) {
        const TPrickingIron& iron = *group->FPrickingIron;
        resolveHoleIron(groups, iron.FBladeType, iron.FPitch, THoleIronSource::ProjectFile);
        resolveHoleIron(groups, iron.FBladeType, iron.FPitch, THoleIronSource::RepositoryPart);
    }
    return 0;
}
