// Project files are what users keep and exchange. A damaged one is a message; a sound one opens,
// and what a save then writes opens again as the same document.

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TProjectReadOptions options;
    options.irons = &irons();

    auto content = readProject(fuzz::asText(data, size), options);
    if (!content) {
        fuzz::check(!content.error().empty(), "refused without a reason");
        return 0;
    }
    const std::string saved = openAndSave(std::move(content).value());

    auto reread = readProject(saved, options);
    fuzz::check(reread.ok(), "a saved project does not open again: " + reread.error() + "\n" + fuzz::shown(saved));
    const std::string savedAgain = openAndSave(std::move(reread).value());
    fuzz::check(savedAgain == saved,
                "a saved project changes when opened and saved again; " + fuzz::difference(saved, savedAgain));
    return 0;
}
