/*
 * Opens a project file and then asks, through TDialogs, about what the load found. A failed load
 * is shown translated and its message returned. Otherwise the missing-irons report is shown when
 * there is one, and the duplicates question comes last.
 */
#include "app/project_loading.h"

#include <utility>

#include "common/dialogs.h"
#include "common/multi_lang.h"
#include "model/document_controller.h"

namespace hw {

TDuplicateCheck checkDuplicatesAfterLoad(TDocumentController& doc, TDialogs& dialogs)
{
    TDuplicateCheck result;
    const std::optional<TDuplicatesFound> found = findDuplicatesAfterLoad(doc);
    if (!found)
        return result;
    // `found` stays 0 when there are no duplicates, and `deleted` stays 0 unless the answer is
    // Yes.
    result.found = found->count;
    if (dialogs.askYesNo(found->question) != TDialogResult::Yes)
        return result;
    const TDuplicatesDeleted deleted = deleteDuplicatesAfterLoad(doc);
    result.deleted = deleted.count;
    dialogs.showMessage(deleted.report);
    return result;
}

Result<TOpenedProject> openProjectFile(TDocumentController& doc, const std::filesystem::path& file,
                                       const TProjectLoadOptions& options, TDialogs& dialogs)
{
    auto loaded = loadDocument(doc, file, options);
    if (!loaded) {
        dialogs.showMessage(
            translatedFailure([&doc](std::string_view key) { return doc.translate(key); }, loaded.error()));
        return Failure{loaded.error()};
    }
    TOpenedProject opened;
    // The loaded part is moved into the base of the result; `duplicates` keeps its default until
    // the check below.
    static_cast<TLoadedProject&>(opened) = std::move(*loaded);
    if (const std::optional<std::string> missing = missingIronsReport(doc, opened.missingIrons))
        dialogs.showMessage(*missing);
    opened.duplicates = checkDuplicatesAfterLoad(doc, dialogs);
    return opened;
}

}  // namespace hw
