#pragma once
// Opening a project file as the project commands do: the file layer says what went wrong and
// what to ask; here the message is shown and the question asked, in the order the user and
// scripts have always met them.

#include <filesystem>

#include "common/result.h"
#include "stitching/project_file.h"

namespace hw {

class TDialogs;
class TDocumentController;

struct TDuplicateCheck {
    int found = 0;
    int deleted = 0;
};

// Offers to delete the shapes duplicated on the same layer, when there are any, and on Yes
// deletes them (one undo step) and reports how many went.
TDuplicateCheck checkDuplicatesAfterLoad(TDocumentController& doc, TDialogs& dialogs);

struct TOpenedProject : TLoadedProject {
    TDuplicateCheck duplicates;
};

// loadDocument, then the list of the irons its holes refer to that the library lacks, then the
// duplicates question. A file that cannot be opened is reported through `dialogs` and its message
// returned; the open document is then left as it was.
Result<TOpenedProject> openProjectFile(TDocumentController& doc, const std::filesystem::path& file,
                                       const TProjectLoadOptions& options, TDialogs& dialogs);

}  // namespace hw
