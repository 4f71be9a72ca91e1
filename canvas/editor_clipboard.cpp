/*
 * TClipboard keeps its own buffer of unselected shape copies, filled by copy and, on paste,
 * replaced by newer shapes from another window when the system clipboard has them. Paste,
 * move-or-copy and line symmetry all build their new shapes through addCopies inside one TEdit, so
 * each is a single undo step. Cut and delete widen the selection to whole mandalas with
 * selectedWithMandalas before deleteShapes removes them. Line symmetry needs markSymmetryTargets
 * first; then either mirrorTargetsAbout or selectSymmetryTargetsAgain consumes and clears the
 * FIsSymmetryTarget flags.
 */
#include "canvas/editor_clipboard.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "canvas/shape_edits.h"
#include "canvas/shape_transforms.h"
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
    // Maps each source FID to its copy's new FID; it is filled in the first pass and read when the
    // sewing links are rewritten.
    std::map<int, int> ids;
    std::map<int, int> groups;
    std::map<int, int> mandalas;
    std::vector<std::unique_ptr<THW_Path>> copies;
    for (const THW_Path* source : sources) {
        auto copy = source->createCopy();
        copy->updateId(doc.newId());
        ids[source->FID] = copy->FID;
        // An id of 0 stays 0. The first time an old id is seen it gets one new id, and later
        // sources reuse it, so three sources in group 7 all land in the same new group.
        const auto fresh = [&doc](std::map<int, int>& map, int old) {
            if (old == 0)
                return 0;
            // try_emplace reserves the slot so that doc.newId() is called only once for each old
            // id.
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
    // A link to a shape outside the copied set becomes -1.
    const auto relink = [&ids](int old) {
        const auto it = ids.find(old);
        return it == ids.end() ? -1 : it->second;
    };
    std::vector<THW_Path*> added;
    // A second pass is needed because a link can point to a source later in the list, whose copy
    // id is not known until the first loop ends.
    for (size_t i = 0; i < copies.size(); ++i) {
        THW_Path* copy = copies[i].get();
        copy->FPrevStitchID = relink(copy->FPrevStitchID);
        copy->FNextStitchID = relink(copy->FNextStitchID);
        // Index i pairs each copy with its source because the copies were built in the order of
        // `sources`.
        added.push_back(edit.add(std::move(copies[i]), layerOf(*sources[i])));
    }
    // Runs once for each new mandala id, after all its members are in the edit.
    for (const auto& [old, id] : mandalas)
        edit.regenerateMandala(id);
    return added;
}

// Gives non-owning pointers, valid only while `shapes` is left unchanged.
std::vector<const THW_Path*> viewOf(const std::vector<std::unique_ptr<THW_Path>>& shapes)
{
    std::vector<const THW_Path*> out;
    for (const auto& s : shapes)
        out.push_back(s.get());
    return out;
}

}  // namespace

TClipboard::TClipboard(TEditor& editor) : editor_(editor) {}

TClipboard::~TClipboard() = default;

void TClipboard::registerCommands()
{
    // The shared enabling test for the commands that need a selection.
    const auto some = [this] { return editor_.anySelected(); };
    editor_.commands.add("actCopyToClipboard", "Ctrl+C", [this] { copy(); }, some);
    editor_.commands.add("actCutToClipboard", "Ctrl+X", [this] { cut(); }, some);
    // Another window may have put shapes on the system clipboard: pasting is always offered
    // when it can look there.
    editor_.commands.add("actPasteFromClipboard", "Ctrl+V", [this] { paste(); },
        [this] { return !buffer_.empty() || static_cast<bool>(takeForeignClipboard); });
    editor_.commands.add("actDeleteSelectedShapes", nullptr, [this] { deleteSelection(); }, some);
    editor_.commands.add("actDeleteDuplicates", nullptr, [this] { deleteDuplicates(); }, {});
    editor_.commands.add("actMoveOrCopyWithSetDistance", "Ctrl+Shift+C", [this] { moveOrCopyBySetDistance(); },
                 some);
    editor_.commands.add("actLineSymmetry", "Ctrl+L", [this] { startLineSymmetry(); },
        [this] { return editor_.anySelected() && editor_.PathList().Count() > 1; });
    // The middle click deletes the same way as actDeleteSelectedShapes, on the active layer only.
    editor_.onCanvasMiddleClick = [this] { deleteSelection(); };
}

void TClipboard::copy()
{
    const std::vector<THW_Path*> selected = editor_.selectedShapes();
    // With nothing selected, the previous buffer survives.
    if (selected.empty())
        return;
    buffer_.clear();
    for (const THW_Path* s : selected) {
        auto copy = s->createCopy();
        copy->FSelected = false;
        buffer_.push_back(std::move(copy));
    }
    // Restarting at 1 makes the next paste without the mouse land 5 mm right and down from the
    // originals.
    pasteCount_ = 1;
    if (onCopyBufferChanged)
        onCopyBufferChanged(buffer_);
    editor_.refreshSelectionState();
}

namespace {

// Deletes the shapes as one undo step; true when any went.
bool deleteShapes(TEditor& e, const std::unordered_set<const THW_Path*>& doomed)
{
    // An empty set returns before any text edit or selection state is touched.
    if (doomed.empty())
        return false;
    // Any text being edited is ended before the removal, whether or not its shape is among those
    // deleted.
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
    // The first pass collects the selected shapes and their mandala ids. The second adds every
    // shape sharing one of those ids, so selecting one of six members of mandala 4 picks all six,
    // except members on other layers when `layer` is given.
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

void TClipboard::cut()
{
    if (!editor_.anySelected())
        return;
    // The buffer gets only the selected shapes, while the deletion takes their whole mandalas on
    // every layer.
    copy();
    deleteShapes(editor_, selectedWithMandalas(editor_.PathList(), std::nullopt));
}

void TClipboard::deleteSelection()
{
    // Only what lies on the active layer goes: a shape selected on another one stays.
    deleteShapes(editor_, selectedWithMandalas(editor_.PathList(), editor_.FDocument.FActiveLayer));
}

void TClipboard::paste()
{
    if (takeForeignClipboard) {
        // An empty optional keeps our buffer. Foreign shapes replace it and restart the paste
        // count.
        if (auto foreign = takeForeignClipboard()) {
            buffer_ = std::move(*foreign);
            pasteCount_ = 1;
        }
    }
    if (buffer_.empty())
        return;
    // A paste still following the mouse is dropped first, while its shapes are selected.
    editor_.chooseTool(TToolId::Select);
    // Only the new copies end up selected, since addCopies selects each one.
    editor_.deselectAll();
    const std::vector<const THW_Path*> sources = viewOf(buffer_);
    // With pasteCount_ at 1 the offset is (5, 5); the next paste uses (10, 10), and so on until a
    // copy resets it.
    TPointF offset(kPasteStep * static_cast<float>(pasteCount_), kPasteStep * static_cast<float>(pasteCount_));
    if (FUseMousePasteMode) {
        std::vector<THW_Path*> buffer;
        for (const auto& s : buffer_)
            buffer.push_back(s.get());
        // The offset moves the buffer's bounds centre onto the mouse. A centre at (20, 30) with
        // the mouse at (50, 40) in world units gives (30, 10). With no bounds, the step offset
        // stays.
        if (const auto b = shapesBounds(buffer))
            offset = screenToWorld(editor_, editor_.FView.FLastMousePos, true) - b->center();
    }
    // Every copy goes to the active layer, whatever layer its source was on.
    const int layer = editor_.FDocument.FActiveLayer;
    TEdit edit(editor_);
    // A pasted mandala is a mandala of its own about a centre moved with it.
    addCopies(editor_, edit, sources,
              [offset](THW_Path& s) {
                  moveShapeBy(s, offset);
                  s.FMandalaCenter += offset;
              },
              [layer](const THW_Path&) { return layer; });
    // The count rises in mouse mode too.
    ++pasteCount_;
    pasteUndoMark_ = 0;
    edit.amendUndoStep(pasteUndoMark_);
    edit.commit();
    // The pasted shapes follow the mouse until a click drops them.
    editor_.pushTool(TTemporaryMode::FollowingPaste);
}

void TClipboard::deleteDuplicates()
{
    // The selection state is refreshed only when something was removed. The message shows the
    // report, or the translated text followed by " 0".
    const TDuplicatesDeleted deleted = deleteDuplicatesAfterLoad(editor_.FDocument);
    if (deleted.count > 0) {
        editor_.FSelection.FFirstSelection = -1;
        editor_.updateSelectionBounds();
        editor_.refreshSelectionState();
    }
    editor_.dialogs().showMessage(deleted.count > 0 ? deleted.report : editor_.translate("duplicates_deleted") + " 0");
}

void TClipboard::moveOrCopyBySetDistance()
{
    const std::vector<THW_Path*> selected = editor_.selectedShapes();
    if (selected.empty() || !onShowMoveOrCopy)
        return;
    // The dialog edits a copy, so a cancel leaves the stored values untouched.
    TfrmMoveOrCopy form = moveOrCopy_;
    if (!onShowMoveOrCopy(form))
        return;
    moveOrCopy_ = form;
    const TPointF by = form.offset();
    // A pure move by (0, 0) is skipped, but a copy at zero offset is still made.
    if (!form.chkCopy && by == TPointF())
        return;
    TEdit edit(editor_);
    if (form.chkCopy) {
        // The copies take the place of the originals in the selection.
        const std::vector<const THW_Path*> sources(selected.begin(), selected.end());
        editor_.deselectAll();
        addCopies(editor_, edit, sources,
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

void TClipboard::startLineSymmetry()
{
    // The mode is entered only with something selected to mirror.
    if (editor_.anySelected())
        editor_.pushTool(TTemporaryMode::LineSymmetry);
}

void TClipboard::markSymmetryTargets()
{
    for (const auto& s : editor_.PathList())
        if (s->FSelected)
            s->FIsSymmetryTarget = true;
    // The targets are deselected so the next click can hit the mirror line.
    editor_.deselectAll();
}

bool TClipboard::mirrorTargetsAbout(const std::vector<THW_Path*>& hits)
{
    const auto line = std::find_if(hits.begin(), hits.end(),
                                   [](const THW_Path* s) { return s->FShapeType == TShapeKind::Line; });
    // When no line was hit, the flags stay set and nothing changes.
    if (line == hits.end())
        return false;
    const TPointF a = (*line)->FStartPt;
    const TPointF b = (*line)->FEndPt;
    std::vector<const THW_Path*> targets;
    // Every flag is cleared here, so the targets are consumed whether or not copies are made.
    for (const auto& s : editor_.PathList()) {
        if (s->FIsSymmetryTarget)
            targets.push_back(s.get());
        s->FIsSymmetryTarget = false;
    }
    editor_.deselectAll();
    TEdit edit(editor_);
    // A line with equal endpoints gives no mirror axis: no copies are made, yet the flags are
    // cleared and true is returned.
    if (!(a == b))
        addCopies(editor_, edit, targets, [a, b](THW_Path& s) { mirrorShape(s, a, b); },
                  [](const THW_Path& source) { return source.FLayerID; });
    edit.commit();
    return true;
}

void TClipboard::selectSymmetryTargetsAgain()
{
    bool editingEnded = false;
    // The flags become the selection again and are cleared. A text edit whose shape is not
    // re-selected is ended, and editedTextGone runs once after the loop.
    for (const auto& s : editor_.PathList()) {
        s->FSelected = s->FIsSymmetryTarget;
        s->FIsSymmetryTarget = false;
        if (!s->FSelected && editor_.renderFlags.tools.FEditingText == s->FID) {
            editor_.renderFlags.tools.FEditingText.reset();
            editingEnded = true;
        }
    }
    if (editingEnded)
        editor_.editedTextGone();
    editor_.updateSelectionBounds();
    editor_.refreshSelectionState();
    editor_.requestRepaint();
}

}  // namespace hw
