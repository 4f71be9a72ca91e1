// Project files are what users keep and exchange. A damaged one is a message; a sound one opens,
// and what a save then writes opens again as the same document, through the careful reader and
// through the quick one alike.
//
// Every input goes through the careful reader, which names every problem. The quick reader is
// made for the well-formed files the program writes, and it sets up windows of a megabyte and a
// second thread for every file, many times what the careful reader costs on an input, so it
// reads saved files only, and only one save in four (chosen by its bytes, so that an input always
// takes the same way). A save is checked once, not again for the inputs that save the same bytes.

#include <algorithm>
#include <functional>

#include "fuzz/fuzz_support.h"
#include "model/document_controller.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/pricking_iron_library.h"
#include "stitching/project_file.h"

using namespace hw;

namespace {

const TPrickingIronGroups& irons()
{
    static const TPrickingIronGroups groups = [] {
        TPrickingIronGroups g;
        createDefaultPrickingIrons(g, "en");
        return g;
    }();
    return groups;
}

TProjectReadOptions readOptions(bool quick)
{
    TProjectReadOptions options;
    options.irons = &irons();
    options.quickReader = quick;
    return options;
}

// Opens the content as the editor would and returns what a save would write.
std::string openAndSave(TProjectContent content)
{
    TDocumentController doc;
    const std::vector<Json> backdrops = content.backdrops;
    installProject(doc, std::move(content));

    int highest = 0;
    for (const auto& shape : *doc.PathList)
        highest = std::max(highest, shape->FID);
    fuzz::check(doc.FLastID >= highest, "the id counter lies below a shape's id");
    fuzz::check(!doc.PathList->FLayers.empty(), "a document without a layer");
    return toJsonFileBytes(projectToJson(*doc.PathList, backdrops));
}

// What a save wrote opens again, with the careful reader and where asked the quick one, and
// saves as the same bytes.
void checkSaved(const std::string& saved, bool withQuickReader)
{
    for (const bool quick : {false, true}) {
        if (quick && !withQuickReader)
            break;
        const char* reader = quick ? "the quick reader" : "the careful reader";
        auto reread = readProject(saved, readOptions(quick));
        fuzz::check(reread.ok(), [&] {
            return std::string("a saved project does not open again with ") + reader + ": " + reread.error() + "\n" +
                   fuzz::shown(saved);
        });
        const std::string savedAgain = openAndSave(std::move(reread).value());
        fuzz::check(savedAgain == saved, [&] {
            return std::string("a saved project changes when opened with ") + reader + " and saved again; " +
                   fuzz::difference(saved, savedAgain);
        });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto content = readProject(fuzz::asText(data, size), readOptions(false));
    if (!content) {
        fuzz::check(!content.error().empty(), "refused without a reason");
        return 0;
    }
    const std::string saved = openAndSave(std::move(content).value());

    static fuzz::SeenHashes checked;
    const std::uint64_t hash = std::hash<std::string_view>{}(saved);
    if (!checked.insert(hash))
        checkSaved(saved, (hash >> 32) % 4 == 0);
    return 0;
}
