#pragma once
// Undo and redo by whole-document snapshots, and the document's change mark.
//
// Every commit records the complete document, but a snapshot shares the frozen copy of every
// shape that is unchanged since the previous snapshot, so a small edit costs one pointer per
// shape plus copies of the shapes it touched. Undo and redo keep each live shape that equals
// its frozen copy and replace the others by fresh copies: the live shapes stay private to the
// document, and a step costs a comparison per shape plus copies of the shapes it changed.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/intersections.h"
#include "model/shape_list.h"

namespace hw {

class TDocumentController;
class THW_Path;

using TClock = std::function<TDateTime()>;
TDateTime systemNow();

// Sets the change mark; a change also stamps FLastChangeTime.
void markChanged(TShapeList& shapes, bool changed, TDateTime now);

// One recorded state of the document.
struct TUndoSnapshot {
    // Document order. Shared with neighbouring snapshots while unchanged; never modified.
    std::vector<std::shared_ptr<const THW_Path>> shapes;
    std::vector<int> FLayers;
    std::map<int, std::string> FLayerDict;
    std::map<int, bool> FLayerVisible;
    std::map<int, bool> FIsIndependentLayer;
    bool FIsChanged = true;
    // Records with FPathID1/FPathID2 set; their shape pointers are null. Shared while unchanged.
    std::shared_ptr<const std::vector<TIntersection>> intersections;
    // Bytes held by this snapshot alone (its tables), for the memory budget.
    std::size_t ownBytes = 0;
};

// Bytes a frozen shape copy occupies, strings and outline included.
std::size_t shapeFootprint(const THW_Path& shape);

// True when `a` and `b` agree in every field a project file holds, coordinates bit for bit;
// the selection and the clicked point are not compared.
bool sameSavedFields(const THW_Path& a, const THW_Path& b);

// True when a copy of `a` would be indistinguishable from a copy of `b`. Coordinates compare
// bit for bit: a move too small for TPointF's tolerant == is still an edit.
bool sameRecordedState(const THW_Path& a, const THW_Path& b);

class TUndoHistory {
public:
    // Long enough for hundreds of small edits on a 50,000-shape document, or a handful of
    // edits that rewrite all of it.
    static constexpr std::size_t kDefaultMemoryBudget = std::size_t{256} << 20;

    // Drives `document.onCommit` until destroyed; the document must outlive it. `clock`
    // defaults to the system clock.
    explicit TUndoHistory(TDocumentController& document, TClock clock = {});
    ~TUndoHistory();
    TUndoHistory(const TUndoHistory&) = delete;
    TUndoHistory& operator=(const TUndoHistory&) = delete;

    // Records the document as it is now. A document identical to the last snapshot records
    // nothing, keeps the redo list and stays as marked: a command that changed nothing left
    // nothing to undo.
    void commit();
    // A step that grows while one edit goes on (typing into a text): records the document as
    // commit() does, in place of the step marked `mark` when that step is still the last thing
    // that happened (nothing recorded, undone or redone since). Returns the mark of the step
    // recorded, 0 when the document equals the step before and nothing was recorded; pass 0 to
    // start a new step.
    std::uint64_t commitAmending(std::uint64_t mark);
    void markChanged(bool changed);
    TDateTime now() const;

    // Start-up, new document and load: the only snapshot is the current document, which is
    // marked unchanged and never changed or saved.
    void takeStartingSnapshot();
    void clearUndo();
    void clearRedo();

    // False when there was nothing to undo or redo.
    bool undo();
    bool redo();
    bool canUndo() const { return FUndoList.size() > 1; }
    bool canRedo() const { return !FRedoList.empty(); }

    // Undo keeps at least the starting snapshot and the current one; beyond the budget the
    // oldest steps after the starting one are dropped, so undo can still reach the document
    // as it was opened.
    void setMemoryBudget(std::size_t bytes);
    std::size_t memoryBudget() const { return memoryBudget_; }
    std::size_t memoryUsed() const { return memoryUsed_; }

    int undoCount() const { return static_cast<int>(FUndoList.size()); }
    int redoCount() const { return static_cast<int>(FRedoList.size()); }
    const TUndoSnapshot& undoSnapshot(int i) const { return *FUndoList.at(static_cast<size_t>(i)); }

    // The editor's part of a restore: before it, end text editing, reset a stitch row in
    // progress, clear the clicked points and show the busy cursor; after it, forget the
    // first-selected shape and show the normal cursor.
    std::function<void()> onBeforeRestore;
    std::function<void()> onAfterRestore;
    // Undo/redo availability or the status readouts may have changed.
    std::function<void()> onStateChanged;
    // Counts the documents this history has seen: a new step, an undo or redo, a fresh start.
    // What is cached about the shapes is stale once it moves on.
    std::uint64_t revision() const { return revision_; }
    // Runs first thing in an undo: edits still waiting for their commit (the mouse wheel's
    // rotation and scaling steps, collected until a key is released) are committed, so the
    // undo takes them back rather than the step before them.
    std::function<void()> onFlushPendingSteps;

private:
    std::unique_ptr<TUndoSnapshot> buildSnapshot(std::size_t& newBytes);
    // False when the document equals the last snapshot and nothing was recorded.
    bool record();
    void restore(const TUndoSnapshot& snapshot, bool keepSelection);
    void finishRestore();
    // Gives back what only this snapshot held.
    void release(std::unique_ptr<TUndoSnapshot> snapshot);
    void enforceBudget();
    void notify();

    TDocumentController& document_;
    TClock clock_;
    // Oldest first; the last one equals the current document.
    std::vector<std::unique_ptr<TUndoSnapshot>> FUndoList;
    // Most recently undone last.
    std::vector<std::unique_ptr<TUndoSnapshot>> FRedoList;
    std::size_t memoryBudget_ = kDefaultMemoryBudget;
    std::size_t memoryUsed_ = 0;
    std::uint64_t revision_ = 0;
};

}  // namespace hw
