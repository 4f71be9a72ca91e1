// The layer commands that need an answer first: the document says what to ask, the editor asks
// and hands the answer back.

#include "canvas/editor.h"
#include "common/dialogs.h"

namespace hw {

void TEditor::actLayer_DeleteLayerExecute()
{
    const TDocumentController::TLayerDeletion deletion = FDocument.layerDeletion();
    if (!deletion.possible)
        return;
    if (!deletion.question.empty() && dialogs_.askYesNo(deletion.question) != TDialogResult::Yes)
        return;
    FDocument.deleteActiveLayer();
}

void TEditor::actLayer_ChangeNameExecute()
{
    const TDocumentController::TLayerRename rename = FDocument.layerRename();
    FDocument.renameActiveLayer(dialogs_.inputBox(rename.caption, rename.prompt, rename.currentName));
}

}  // namespace hw
