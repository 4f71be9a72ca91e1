#pragma once
// One edit of the drawing. A command or a tool opens an edit, adds, changes and removes shapes
// through it, and commits it; the commit brings everything kept about the shapes up to date, in
// one fixed order (TEditStep), so that no command has to remember the steps, and none can
// forget one.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace hw {

class TEditor;
class THW_Path;

// The steps of a commit, in the order they run.
enum class TEditStep {
    Intersections,  // the changed and added shapes' intersections go back in
    PickIndex,      // picking measures them afresh
    GroupBoxes,     // the boxes of their groups are dropped
    MandalaCopies,  // the other members of a changed mandala member follow it
    Selection,      // the selection's bounds and readouts
    UndoStep,       // one undo step (none when the document is as it was)
    Repaint,
};

class TEdit {
public:
    // An edit opened while another is open is part of it: its commit brings the bookkeeping up
    // to date at once, so that the rest of the outer edit sees the shapes as they are, and the
    // outer edit takes the one undo step.
    explicit TEdit(TEditor& editor);
    // An edit not committed yet is committed here.
    ~TEdit();
    TEdit(const TEdit&) = delete;
    TEdit& operator=(const TEdit&) = delete;

    // Appends the shape to the layer (the active one when none is given); one without an id (a
    // negative one) gets the next.
    THW_Path* add(std::unique_ptr<THW_Path> shape, std::optional<int> layer = {});
    // The same for a shape that is to have no intersections ("Skip Intersection Calculation").
    THW_Path* addWithoutIntersections(std::unique_ptr<THW_Path> shape);
    // Inserts the shape just before `at` in the document order, on its own layer; one without an
    // id gets the next.
    THW_Path* insertBefore(const THW_Path& at, std::unique_ptr<THW_Path> shape);
    // The shape is about to change in place: call before changing it.
    void changing(THW_Path& shape);
    // Nothing of the shape changed, but its intersections are measured afresh at the commit.
    void remeasure(THW_Path& shape);
    // Runs `change` on each shape and tells how many it reports changed; when none, the commit
    // takes no undo step for them.
    int changeEach(const std::vector<THW_Path*>& shapes, const std::function<bool(THW_Path&)>& change);
    // The shape's pen, colour or links changed, not its outline: nothing measured of it is done
    // again, but the commit takes the change into the undo step.
    void restyled(const THW_Path&) { changed_ = true; }
    // Puts `by` in the shape's place in the document order, with new ids, and takes the shape
    // out; returns the shapes put in.
    std::vector<THW_Path*> replace(THW_Path& shape, std::vector<std::unique_ptr<THW_Path>> by);
    // Takes the shapes out of the document, with their intersections.
    void remove(const std::unordered_set<const THW_Path*>& doomed);
    // Shapes came and went in ways not announced one by one (their intersections are the
    // caller's): picking and the group boxes measure everything afresh.
    void changedWholesale() { wholesale_ = changed_ = true; }
    // The mandala is made whole again from its selected member (or its first) at the commit: its
    // members were added or copied on their own.
    void regenerateMandala(int mandalaId)
    {
        regenerate_.insert(mandalaId);
        changed_ = true;
    }
    // The commit takes no undo step: a gesture under way records its step when it ends.
    void withoutUndoStep() { undoStep_ = false; }
    // The commit's undo step takes the place of the step marked `mark` while that is still the
    // last thing that happened (see TUndoHistory::commitAmending), and `mark` becomes the new
    // step's; 0 starts a new step that later edits may amend.
    void amendUndoStep(std::uint64_t& mark) { amend_ = &mark; }
    // Ends the edit; once. An edit that touched nothing does nothing.
    void commit();

    // For tests of the bookkeeping: while one lives, every commit leaves out that step.
    class LeaveOutForTesting {
    public:
        explicit LeaveOutForTesting(TEditStep step);
        ~LeaveOutForTesting();
        LeaveOutForTesting(const LeaveOutForTesting&) = delete;
        LeaveOutForTesting& operator=(const LeaveOutForTesting&) = delete;
    };

private:
    bool runs(TEditStep step) const;
    // The shapes leave the document: they are no longer the edit's (their addresses may soon be
    // another shape's).
    void forget(const std::unordered_set<const THW_Path*>& gone);
    friend class TEditor;

    // What the edit knows of a shape it touched.
    enum : unsigned {
        kAdded = 1,            // new in the edit: it comes with its mandala, if any
        kNoIntersections = 2,  // added without intersections
        kUnchanged = 4,        // handed to changeEach and left as it was: it leads no mandala copies
    };
    // Takes the shape into the edit with `marks`; false (and the marks left) when it was already.
    bool touch(THW_Path& shape, unsigned marks);
    THW_Path* placed(THW_Path* shape, unsigned marks = 0);
    // Its intersections out until the commit; `changed` makes it (and the edit) changed.
    void open(THW_Path& shape, bool changed);
    bool marked(const THW_Path* shape, unsigned mark) const;

    TEditor& editor_;
    // The edit this one is part of; null for none.
    TEdit* outer_ = nullptr;
    // Added or changed, in the order first met; removed ones are taken out again.
    std::vector<THW_Path*> touched_;
    std::unordered_map<const THW_Path*, unsigned> marks_;
    std::set<int> groups_;
    std::set<int> regenerate_;
    // Something in the document changed: the commit takes an undo step.
    bool changed_ = false;
    bool wholesale_ = false;
    bool undoStep_ = true;
    std::uint64_t* amend_ = nullptr;
    bool committed_ = false;
};

}  // namespace hw
