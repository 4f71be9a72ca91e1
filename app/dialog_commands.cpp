#include "app/dialog_commands.h"

#include <memory>
#include <utility>

#include "app/app_session.h"
#include "app/export_command.h"
#include "app/svg_import_command.h"
#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "canvas/editor_hole_commands.h"
#include "model/hw_path.h"
#include "stitching/hole_builders.h"

namespace hw {

namespace {

bool isHole(const THW_Path& shape)
{
    return shape.FShapeType == TShapeKind::Hole;
}

bool selectionHasHole(TEditor& editor)
{
    for (const THW_Path* shape : editor.FDocument.selectedShapes())
        if (isHole(*shape))
            return true;
    return false;
}

void openOptions(TAppSession& session, const TDialogHooks& hooks)
{
    if (!hooks.showOptions)
        return;
    TEditor& editor = session.editor();
    OptionsDialog dialog(editor.FOptions);
    const bool accepted = hooks.showOptions(dialog);
    if (!accepted)
        return;
    OptionsWindowSettings& window = session.windowSettings();
    dialog.close(true, editor.FOptions, window);
    // The stitch tool's radio buttons, once the tool has declared them.
    TControls& controls = editor.controls;
    if (controls.has("rbFixedPitch"))
        controls.setChecked("rbFixedPitch", window.fixedPitch);
    if (controls.has("rbAutoPitchAdjust"))
        controls.setChecked("rbAutoPitchAdjust", !window.fixedPitch);
}

void editPalette(TAppSession& session, const TDialogHooks& hooks)
{
    if (!hooks.showPaletteEditor)
        return;
    TEditor& editor = session.editor();
    PaletteEditor palette(editor.FPalette);
    const TPaletteEditorResult result = hooks.showPaletteEditor(palette);
    palette.close(result, editor.FPalette);
    // The palette is no part of the document: no undo step, only the new look.
    if (result != TPaletteEditorResult::Cancel)
        editor.requestRepaint();
}

void changeStitchingHoleShape(TAppSession& session, const TDialogHooks& hooks)
{
    if (!hooks.showPrickingIronToolbox)
        return;
    TEditor& editor = session.editor();
    TfrmChangeStitchingHoleType toolbox(session.irons(), session.dialogs());
    toolbox.setMultiLang(editor.FMultiLang, editor.FLangID);
    toolbox.fillList();
    const bool ok = hooks.showPrickingIronToolbox(toolbox);

    // One undo step for the rebuilt holes, so undo and redo can reach the new shapes.
    TEdit edit(editor);
    if (ok) {
        const std::shared_ptr<TPrickingIronGroup> chosen = toolbox.getSelectedGroup();
        for (THW_Path* shape : editor.FDocument.selectedShapes()) {
            if (!isHole(*shape))
                continue;
            const std::shared_ptr<TPrickingIron> iron = chosen ? chosen->FPrickingIron : shape->FPrickingIron;
            if (!iron)
                continue;
            edit.changing(*shape);
            createStitchPath(*shape, shape->FCenter, toolbox.reverseBlade(), iron, shape->FRotation, 0);
        }
    }
    // Library edits stay even when the toolbox was cancelled, so the tree and every hole made
    // with an edited iron follow them in either case.
    const bool updated = toolbox.IsUpdated();
    if (updated) {
        session.rebuildIronTree();
        regenerateAllHoles(editor.PathList());
    }
    edit.commit();
    if (updated)
        editor.requestRepaint();
    if (updated)
        session.stateChanged();
}

}  // namespace

void installDialogCommands(TAppSession& session, TDialogHooks hooks)
{
    // The hooks are shared by the three handlers and live as long as the command table.
    auto shared = std::make_shared<const TDialogHooks>(std::move(hooks));
    TCommandTable& commands = session.editor().commands;
    TAppSession* s = &session;

    TShapeExportCommand::TShowOptionsDialog showExportOptions = shared->showSvgExportOptions;
    if (!showExportOptions)
        showExportOptions = [](TfrmSVGExportOptions&) { return false; };
    installShapeExport(session.editor(), std::move(showExportOptions))->projectFileName = [s] {
        return s->projectFile().string();
    };

    installSvgImport(session);

    // The text tool owns the font list and its command; the editor the transform windows.
    session.editor().onShowFontList = shared->showFontList;
    session.editor().onShowShapeSize = shared->showShapeSize;
    session.editor().clipboard.onShowMoveOrCopy = shared->showMoveOrCopy;
    commands.add(TCommand{"actExtractAsBoxStitchLine", "actExtractAsBoxStitchLine", {},
                          [s, shared] {
                              if (!shared->showLengthAdjust)
                                  return;
                              TfrmLengthAdjustDialog dialog;
                              if (shared->showLengthAdjust(dialog))
                                  extractAsBoxStitchLine(s->editor(), dialog);
                          },
                          {}, {}});
    commands.add(TCommand{"actOpenOptions", "actOpenOptions", {}, [s, shared] { openOptions(*s, *shared); }, {}, {}});
    commands.add(TCommand{"btnEditPalette", "btnEditPalette", {}, [s, shared] { editPalette(*s, *shared); }, {}, {}});
    commands.add(TCommand{"actChangeStitchingHoleShape",
                          "actChangeStitchingHoleShape",
                          parseShortcut("Ctrl+H").value_or(TShortcut{}),
                          [s, shared] { changeStitchingHoleShape(*s, *shared); },
                          [s, shared] {
                              return !shared->prickingIronTabShown || shared->prickingIronTabShown() ||
                                     selectionHasHole(s->editor());
                          },
                          {}});
}

}  // namespace hw
