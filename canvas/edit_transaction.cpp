/*
 * Runs the edit that commands open around changes to the drawing. Opening an edit makes it the
 * editor's innermost edit and remembers the edit it was opened inside. Shapes that are added,
 * changed or remeasured are recorded with mark bits, and their intersections come out when each is
 * first opened. commit runs once, whether it is called directly or from the destructor. It puts
 * the outer edit back as the innermost one, so edits must end in the reverse order of opening. It
 * then clears its shapes from the outer edit's records and runs the TEditStep steps in their
 * declared order. Only the outermost edit takes the undo step.
 */
#include "canvas/edit_transaction.h"

#include <optional>

#include "canvas/editor.h"
#include "model/hw_path.h"
#include "model/shape_list.h"

namespace hw {

namespace {

// Picking measures a few changed shapes afresh at every query until the next undo step; many
// are cheaper measured once in a new index.
constexpr std::size_t kMarkedShapesLimit = 64;

// One step shared by every commit; a second LeaveOutForTesting overwrites the first, and either
// destructor clears it.
std::optional<TEditStep> leftOut;

}  // namespace

TEdit::LeaveOutForTesting::LeaveOutForTesting(TEditStep step)
{
    leftOut = step;
}

TEdit::LeaveOutForTesting::~LeaveOutForTesting()
{
    leftOut.reset();
}

TEdit::TEdit(TEditor& editor) : editor_(editor), outer_(editor.openEdit_)
{
    editor_.openEdit_ = this;
}

TEdit::~TEdit()
{
    // A second commit returns at once, so calling commit before destruction is harmless.
    commit();
}

bool TEdit::runs(TEditStep step) const
{
    // With no step left out, the empty optional compares unequal to every step, so all steps run.
    return leftOut != step;
}

bool TEdit::touch(THW_Path& shape, unsigned marks)
{
    // try_emplace keeps the first marks; touching a shape again returns false and leaves it listed
    // once in touched_.
    if (!marks_.try_emplace(&shape, marks).second)
        return false;
    touched_.push_back(&shape);
    // Group id 0 means no group.
    if (shape.FGroupID != 0)
        groups_.insert(shape.FGroupID);
    return true;
}

THW_Path* TEdit::placed(THW_Path* shape, unsigned marks)
{
    // kAdded keeps an added shape from leading mandala copies at the commit.
    touch(*shape, kAdded | marks);
    changed_ = true;
    return shape;
}

THW_Path* TEdit::add(std::unique_ptr<THW_Path> shape, std::optional<int> layer)
{
    return placed(editor_.FDocument.appendShape(std::move(shape), layer));
}

THW_Path* TEdit::addWithoutIntersections(std::unique_ptr<THW_Path> shape)
{
    return placed(editor_.FDocument.appendShape(std::move(shape)), kNoIntersections);
}

THW_Path* TEdit::insertBefore(const THW_Path& at, std::unique_ptr<THW_Path> shape)
{
    // A negative id means none.
    if (shape->FID < 0)
        shape->updateId(editor_.FDocument.newId());
    THW_Path* inserted = shape.get();
    TShapeList& list = editor_.PathList();
    // The new shape takes the index of `at`, which moves one place back.
    list.insert(list.indexOf(&at), std::move(shape));
    return placed(inserted);
}

void TEdit::open(THW_Path& shape, bool changed)
{
    // Only the first opening takes the intersections out, since the commit puts them back once.
    // Opening an already touched shape as changed clears kUnchanged, so remeasure followed by
    // changing leaves a changed shape.
    if (touch(shape, changed ? 0u : unsigned{kUnchanged}))
        editor_.FIntersections().removeIntersectionsOf(&shape);
    else if (changed)
        marks_[&shape] &= ~kUnchanged;
    changed_ = changed_ || changed;
}

void TEdit::changing(THW_Path& shape)
{
    open(shape, true);
}

void TEdit::remeasure(THW_Path& shape)
{
    open(shape, false);
}

int TEdit::changeEach(const std::vector<THW_Path*>& shapes, const std::function<bool(THW_Path&)>& change)
{
    int changed = 0;
    for (THW_Path* s : shapes) {
        // Out before the change, as the intersections ask; back in at the commit either way.
        remeasure(*s);
        // A shape whose change returns false stays marked kUnchanged: it is still remeasured at
        // the commit but leads no mandala copies, and on its own it causes no undo step.
        if (change(*s)) {
            changing(*s);
            ++changed;
        }
    }
    return changed;
}

std::vector<THW_Path*> TEdit::replace(THW_Path& shape, std::vector<std::unique_ptr<THW_Path>> by)
{
    std::vector<THW_Path*> put;
    for (auto& piece : by) {
        // Every piece gets a fresh id, whatever it held, and the pieces keep their order where the
        // shape stood.
        piece->updateId(editor_.FDocument.newId());
        put.push_back(insertBefore(shape, std::move(piece)));
    }
    // Removal comes last because each insertBefore needs the shape's position in the list.
    remove({&shape});
    return put;
}

void TEdit::remove(const std::unordered_set<const THW_Path*>& doomed)
{
    if (doomed.empty())
        return;
    changed_ = true;
    // removeShapes calls forget on this edit and every outer one, so no edit keeps pointers to the
    // removed shapes.
    editor_.removeShapes(doomed);
}

void TEdit::forget(const std::unordered_set<const THW_Path*>& gone)
{
    std::erase_if(touched_, [&gone](const THW_Path* s) { return gone.count(s) != 0; });
    for (const THW_Path* s : gone)
        marks_.erase(s);
}

bool TEdit::marked(const THW_Path* shape, unsigned mark) const
{
    const auto it = marks_.find(shape);
    return it != marks_.end() && (it->second & mark) != 0;
}

void TEdit::commit()
{
    if (committed_)
        return;
    committed_ = true;
    editor_.openEdit_ = outer_;
    if (outer_) {
        // An inner change is passed on so that the outermost edit takes the undo step.
        outer_->changed_ = outer_->changed_ || changed_;
        // Brought up to date here: the outer edit must announce a further change again.
        std::erase_if(outer_->touched_, [this](const THW_Path* s) { return marks_.count(s) != 0; });
        // The marks go as well, so the outer edit's next touch of the shape counts as new and
        // takes its intersections out again.
        for (const THW_Path* s : touched_)
            outer_->marks_.erase(s);
    }
    // An inner edit that touched shapes still runs the steps below at once; only the undo step
    // waits for the outermost edit.
    if (touched_.empty() && !changed_)
        return;
    TDocumentController& doc = editor_.FDocument;
    if (runs(TEditStep::Intersections) && !touched_.empty()) {
        std::vector<THW_Path*> measured = touched_;
        // Shapes added without intersections skip only this step.
        std::erase_if(measured, [this](const THW_Path* s) { return marked(s, kNoIntersections); });
        doc.FIntersections.addIntersectionsOf(measured, editor_.PathList());
    }
    if (runs(TEditStep::PickIndex)) {
        // With more than 64 shapes (65, say) or after changedWholesale, the pick index is rebuilt
        // whole; with 64 or fewer, each shape is marked.
        if (wholesale_ || touched_.size() > kMarkedShapesLimit)
            editor_.pickIndex().invalidate();
        else
            for (const THW_Path* s : touched_)
                editor_.pickIndex().markChanging(s);
    }
    if (runs(TEditStep::GroupBoxes)) {
        if (wholesale_)
            doc.FGroupBoundary.clear();
        for (const THW_Path* s : touched_)
            groups_.insert(s->FGroupID);
        for (int group : groups_)
            doc.invalidateGroup(group);
    }
    if (runs(TEditStep::MandalaCopies)) {
        // The first changed member of each mandala leads its copies; added shapes come with
        // theirs, and a shape the change left as it was leads nothing.
        std::set<int> mandalas;
        for (const THW_Path* s : touched_)
            if (s->FMandalaID != 0 && !marked(s, kAdded | kUnchanged) && mandalas.insert(s->FMandalaID).second)
                editor_.mandala.updateCopies(*s);
        if (doc.onRegenerateMandala)
            for (int id : regenerate_)
                doc.onRegenerateMandala(id);
    }
    if (runs(TEditStep::Selection)) {
        editor_.updateSelectionBounds();
        editor_.refreshSelectionState();
    }
    // No undo step is taken for an inner edit, after withoutUndoStep or when nothing changed. When
    // amending, the mark is replaced by what commitAmending returns.
    if (runs(TEditStep::UndoStep) && undoStep_ && changed_ && !outer_) {
        if (amend_)
            *amend_ = editor_.FUndo.commitAmending(*amend_);
        else
            editor_.commit();
    }
    if (runs(TEditStep::Repaint))
        editor_.requestRepaint();
}

}  // namespace hw
