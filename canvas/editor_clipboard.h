#pragma once
// The editor's clipboard: copy, cut and paste (through the system clipboard too, so that shapes
// travel between windows), deleting, removing duplicates, moving or copying by a set distance,
// and line symmetry.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "canvas/move_or_copy_dialog.h"

namespace hw {

class TEditor;
class THW_Path;

class TClipboard {
public:
    using TShapes = std::vector<std::unique_ptr<THW_Path>>;

    explicit TClipboard(TEditor& editor);
    ~TClipboard();
    TClipboard(const TClipboard&) = delete;
    TClipboard& operator=(const TClipboard&) = delete;

    // Its commands, and the middle click that deletes the selection.
    void registerCommands();

    void copy();
    void cut();
    // The copies land at the mouse (or 5 mm on from the last paste) and follow the mouse until a
    // click drops them; one undo takes the whole paste back.
    void paste();
    // Only what lies on the active layer goes, with the other members of its mandalas.
    void deleteSelection();
    void deleteDuplicates();
    void moveOrCopyBySetDistance();

    // Line symmetry: the selected shapes become the targets and are deselected; a click on a line
    // mirrors copies of them about it (false when no line was hit); ended otherwise, the targets
    // are selected again.
    void startLineSymmetry();
    void markSymmetryTargets();
    bool mirrorTargetsAbout(const std::vector<THW_Path*>& hits);
    void selectSymmetryTargetsAgain();

    // The undo step that the paste following the mouse amends when it is dropped.
    std::uint64_t& pasteUndoMark() { return pasteUndoMark_; }

    // A paste lands at the mouse rather than 5 mm on from the last.
    bool FUseMousePasteMode = true;
    // Shows "Move or Copy" modally; true: OK. Empty: the command does nothing.
    std::function<bool(TfrmMoveOrCopy&)> onShowMoveOrCopy;
    // The system clipboard: a copy hands the buffer out, a paste first asks for shapes another
    // window put there (none: none newer than ours).
    std::function<void(const TShapes& buffer)> onCopyBufferChanged;
    std::function<std::optional<TShapes>()> takeForeignClipboard;

private:
    TEditor& editor_;
    TShapes buffer_;
    // Pastes since the last copy: each lands 5 mm further on when not at the mouse.
    int pasteCount_ = 1;
    std::uint64_t pasteUndoMark_ = 0;
    // The values "Move or Copy" last closed with.
    TfrmMoveOrCopy moveOrCopy_;
};

}  // namespace hw
