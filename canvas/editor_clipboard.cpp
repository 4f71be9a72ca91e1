// The clipboard (copy, cut, paste, through the system clipboard too), deleting, removing
// duplicates, moving or copying by a set distance, and line symmetry.

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "canvas/shape_edits.h"
#include "canvas/shape_transforms.h"
#include "canvas/tools/select_tool.h"
#include "common/dialogs.h"
#include "model/duplicate_shapes.h"
#include "model/hw_path.h"
#include "stitching/project_file.h"

namespace hw {

namespace {

constexpr float kPasteStep = 5;  // mm right and down per paste without the mouse

// Adds copies of `sources` in the edit, each placed by `place`, selected, on `layerOf` its source. The
// copies get fresh ids, group ids and mandala ids (members of one group stay one group), and
// keep the sewing links among themselves only: a copied row must not run into the original one.
std::vector<THW_Path*> addCopies(TEditor& e, TEdit& edit, const std::vector<const THW_Path*>& sources,
                                 const std::function<void(THW_Path&)>& place,
                                 const std::function<int(const THW_Path&)>& layerOf)
{
    TDocumentController& doc = e.FDocument;
    std::map<int, int> ids;
    std::map<int, int> groups;
    std::map<int, int> mandalas;
    std::vector<std::unique_ptr<THW_Path>> copies;
    for (const THW_Path* source : sources) {
        auto copy = source->createCopy();
        copy->updateId(doc.newId());
        ids[source->FID] = copy->FID;
        const auto fresh = [&doc](std::map<int, int>& map, int old) {
            if (old == 0)
                return 0;
            const auto [it, added] = map.try_emplace(old, 0);
            if (added)
                it->second = doc.newId();
            return it->second;
        };
        copy->FGroupID = fresh(groups, source->FGroupID);
        copy->FMandalaID = fresh(mandalas, source->FMandalaID);
        copy->FSelected = true;
        place(*copy);
        copies.push_back(std::move(copy));
    }
    const auto relink = [&ids](int old) {
        const auto it = ids.find(old);
        return it == ids.end() ? -1 : it->second;
    };
    std::vector<THW_Path*> added;
    for (size_t i = 0; i < copies.size(); ++i) {
        THW_Path* copy = copies[i].get();
        copy->FPrevStitchID = relink(copy->FPrevStitchID);
        copy->FNextStitchID = relink(copy->FNextStitchID);
        added.push_back(edit.add(std::move(copies[i]), layerOf(*sources[i])));
    }
    for (const auto& [old, id] : mandalas)
        edit.regenerateMandala(id);
    return added;
}

std::vector<const THW_Path*> viewOf(const std::vector<std::unique_ptr<THW_Path>>& shapes)
{
    std::vector<const THW_Path*> out;
    for (const auto& s : shapes)
        out.push_back(s.get());
    return out;
}

}  // namespace

void TEditor::registerClipboardCommands()
{
    const auto some = [this] { return anySelected(); };
    commands.add("actCopyToClipboard", "Ctrl+C", [this] { actCopyToClipboardExecute(); }, some);
    commands.add("actCutToClipboard", "Ctrl+X", [this] { actCutToClipboardExecute(); }, some);
    // Another window may have put shapes on the system clipboard: pasting is always offered
    // when it can look there.
    commands.add("actPasteFromClipboard", "Ctrl+V", [this] { actPasteFromClipboardExecute(); },
        [this] { return !FCopyBuffer.empty() || static_cast<bool>(takeForeignClipboard); });
    commands.add("actDeleteSelectedShapes", nullptr, [this] { actDeleteSelectedShapesExecute(); }, some);
    commands.add("actDeleteDuplicates", nullptr, [this] { actDeleteDuplicatesExecute(); }, {});
    commands.add("actMoveOrCopyWithSetDistance", "Ctrl+Shift+C", [this] { actMoveOrCopyWithSetDistanceExecute(); },
                 some);
    commands.add("actLineSymmetry", "Ctrl+L", [this] { actLineSymmetryExecute(); },
        [this] { return anySelected() && PathList().Count() > 1; });
    onCanvasMiddleClick = [this] { actDeleteSelectedShapesExecute(); };
}

void TEditor::actCopyToClipboardExecute()
{
    const std::vector<THW_Path*> selected = selectedShapes();
    if (selected.empty())
        return;
    FCopyBuffer.clear();
    for (const THW_Path* s : selected) {
        auto copy = s->createCopy();
        copy->FSelected = false;
        FCopyBuffer.push_back(std::move(copy));
    }
    FPasteCount = 1;
    if (onCopyBufferChanged)
        onCopyBufferChanged(FCopyBuffer);
    refreshSelectionState();
}

namespace {

// Deletes the shapes as one undo step; true when any went.
bool deleteShapes(TEditor& e, const std::unordered_set<const THW_Path*>& doomed)
{
    if (doomed.empty())
        return false;
    if (e.renderFlags.tools.FEditingText) {
        e.renderFlags.tools.FEditingText.reset();
        e.editedTextGone();
    }
    e.FSelection.FFirstSelection = -1;
    TEdit edit(e);
    edit.remove(doomed);
    edit.commit();
    return true;
}

// The selected shapes with the other members of their mandalas; `layer` limits both to one
// layer when given.
std::unordered_set<const THW_Path*> selectedWithMandalas(const TShapeList& shapes, std::optional<int> layer)
{
    std::set<int> mandalas;
    std::unordered_set<const THW_Path*> picked;
    for (const auto& s : shapes) {
        if (!s->FSelected || (layer && s->FLayerID != *layer))
            continue;
        picked.insert(s.get());
        if (s->FMandalaID != 0)
            mandalas.insert(s->FMandalaID);
    }
    for (const auto& s : shapes)
        if (s->FMandalaID != 0 && mandalas.count(s->FMandalaID) != 0 && (!layer || s->FLayerID == *layer))
            picked.insert(s.get());
    return picked;
}

}  // namespace

void TEditor::removeShapes(const std::unordered_set<const THW_Path*>& doomed)
{
    for (TEdit* edit = openEdit_; edit; edit = edit->outer_)
        edit->forget(doomed);
    for (const THW_Path* s : doomed) {
        FDocument.FIntersections.removeIntersectionsOf(s);
        if (FSelection.FFirstSelection == s->FID)
            FSelection.FFirstSelection = -1;
    }
    // The stitching tools' scratch may point at a shape about to go.
    PathList().clearTempParams();
    PathList().removeWhere([&doomed](const THW_Path& s) { return doomed.count(&s) != 0; });
    FDocument.FGroupBoundary.clear();
}

void TEditor::actCutToClipboardExecute()
{
    if (!anySelected())
        return;
    actCopyToClipboardExecute();
    deleteShapes(*this, selectedWithMandalas(PathList(), std::nullopt));
}

void TEditor::actDeleteSelectedShapesExecute()
{
    // Only what lies on the active layer goes: a shape selected on another one stays.
    deleteShapes(*this, selectedWithMandalas(PathList(), FDocument.FActiveLayer));
}

void TEditor::actPasteFromClipboardExecute()
{
    if (takeForeignClipboard) {
        if (auto foreign = takeForeignClipboard()) {
            FCopyBuffer = std::move(*foreign);
            FPasteCount = 1;
        }
    }
    if (FCopyBuffer.empty())
        return;
    deselectAll();
    chooseTool(TToolId::Select);
    const std::vector<const THW_Path*> sources = viewOf(FCopyBuffer);
    TPointF offset(kPasteStep * static_cast<float>(FPasteCount), kPasteStep * static_cast<float>(FPasteCount));
    if (FUseMousePasteMode) {
        std::vector<THW_Path*> buffer;
        for (const auto& s : FCopyBuffer)
            buffer.push_back(s.get());
        if (const auto b = shapesBounds(buffer))
            offset = screenToWorld(*this, FView.FLastMousePos, true) - b->center();
    }
    const int layer = FDocument.FActiveLayer;
    TEdit edit(*this);
    // A pasted mandala is a mandala of its own about a centre moved with it.
    addCopies(*this, edit, sources,
              [offset](THW_Path& s) {
                  moveShapeBy(s, offset);
                  s.FMandalaCenter += offset;
              },
              [layer](const THW_Path&) { return layer; });
    ++FPasteCount;
    FPasteUndoMark = 0;
    edit.amendUndoStep(FPasteUndoMark);
    edit.commit();
    // The pasted shapes follow the mouse until a click drops them.
    static_cast<TSelectTool&>(tool(TToolId::Select)).followPastedShapes();
}

void TEditor::actDeleteDuplicatesExecute()
{
    const TDuplicatesDeleted deleted = deleteDuplicatesAfterLoad(FDocument);
    if (deleted.count > 0) {
        FSelection.FFirstSelection = -1;
        updateSelectionBounds();
        refreshSelectionState();
    }
    dialogs().showMessage(deleted.count > 0 ? deleted.report : translate("duplicates_deleted") + " 0");
}

void TEditor::actMoveOrCopyWithSetDistanceExecute()
{
    const std::vector<THW_Path*> selected = selectedShapes();
    if (selected.empty() || !onShowMoveOrCopy)
        return;
    TfrmMoveOrCopy form = FMoveOrCopy;
    if (!onShowMoveOrCopy(form))
        return;
    FMoveOrCopy = form;
    const TPointF by = form.offset();
    if (!form.chkCopy && by == TPointF())
        return;
    TEdit edit(*this);
    if (form.chkCopy) {
        // The copies take the place of the originals in the selection.
        const std::vector<const THW_Path*> sources(selected.begin(), selected.end());
        deselectAll();
        addCopies(*this, edit, sources,
                  [by](THW_Path& s) {
                      moveShapeBy(s, by);
                      s.FMandalaCenter += by;
                  },
                  [](const THW_Path& source) { return source.FLayerID; });
    } else {
        edit.changeEach(selected, [by](THW_Path& s) {
            moveShapeBy(s, by);
            return true;
        });
    }
    edit.commit();
}

// --- line symmetry ---

void TEditor::actLineSymmetryExecute()
{
    if (anySelected())
        pushTool(TTemporaryMode::LineSymmetry);
}

void TEditor::markSymmetryTargets()
{
    for (const auto& s : PathList())
        if (s->FSelected)
            s->FIsSymmetryTarget = true;
    deselectAll();
}

bool TEditor::mirrorTargetsAbout(const std::vector<THW_Path*>& hits)
{
    const auto line = std::find_if(hits.begin(), hits.end(),
                                   [](const THW_Path* s) { return s->FShapeType == TShapeKind::Line; });
    if (line == hits.end())
        return false;
    const TPointF a = (*line)->FStartPt;
    const TPointF b = (*line)->FEndPt;
    std::vector<const THW_Path*> targets;
    for (const auto& s : PathList()) {
        if (s->FIsSymmetryTarget)
            targets.push_back(s.get());
        s->FIsSymmetryTarget = false;
    }
    deselectAll();
    TEdit edit(*this);
    if (!(a == b))
        addCopies(*this, edit, targets, [a, b](THW_Path& s) { mirrorShape(s, a, b); },
                  [](const THW_Path& source) { return source.FLayerID; });
    edit.commit();
    return true;
}

void TEditor::selectSymmetryTargetsAgain()
{
    bool editingEnded = false;
    for (const auto& s : PathList()) {
        s->FSelected = s->FIsSymmetryTarget;
        s->FIsSymmetryTarget = false;
        if (!s->FSelected && renderFlags.tools.FEditingText == s->FID) {
            renderFlags.tools.FEditingText.reset();
            editingEnded = true;
        }
    }
    if (editingEnded)
        editedTextGone();
    updateSelectionBounds();
    refreshSelectionState();
    requestRepaint();
}

}  // namespace hw
