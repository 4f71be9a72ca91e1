#pragma once
// The text tool: a click starts a text whose outline follows the text tab's boxes; a click on a
// text edits it.
//
// The edited text is rebuilt whenever a box changes. A new text enters the document with its
// first character. All changes of one editing are one undo step, so that typing a word is
// undone at once rather than letter by letter.

#include <cstdint>
#include <optional>

#include "canvas/tools/drawing_tool.h"

namespace hw {

class TTextTool final : public TDrawingTool {
public:
    enum class Step {
        Idle,
        // A click started a text that has no character yet, so no shape.
        NewText,
        // The boxes show the edited text and changing them rebuilds it.
        Editing,
    };

    explicit TTextTool(TToolContext& ctx);

    TToolId id() const override { return TToolId::Text; }
    bool showsIntersections() const override { return false; }
    bool offInMandalaMode() const override { return true; }
    void leave() override;
    bool keyDown(const TKeyEvent& e) override;
    void textClicked(THW_Path& text) override { startEditing(text); }
    void editedTextGone() override { endEditing(true); }
    // Marks where a text without characters will start, as the edited text's start is marked.
    void paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const override;

    Step step() const;
    // The window enables the text box while a text is being edited.
    bool editing() const { return session_.has_value(); }
    // "Cancel" (and Escape): the boxes show the edited text as it is, and the editing ends.
    void btnCancelTextEditingClick();
    // "Edit Available Font List": the font list window; OK replaces the list and chooses its
    // first family.
    void actEditFontListExecute();

protected:
    bool click(TPointF p, const TMouseEvent& e) override;
    bool collectsPoints() const override { return false; }

private:
    struct Session {
        // The text's shape; none until its first character.
        std::optional<int> id;
        TPointF at;
        // The undo step this editing keeps amending; 0 before its first change.
        std::uint64_t undoMark = 0;
    };

    // The text box takes typing only while a text is written or edited.
    void enableTextBox(bool enabled);
    void startNewText(TPointF at);
    // A click selected a text.
    void startEditing(const THW_Path& text);
    // The edited text was deselected, the tool left or the document restored: the text box is
    // emptied, the rotation box set to 0 and, unless the tool is being left, the Home tab shown.
    void endEditing(bool showHome);
    // A box changed.
    void rebuild();
    void showBoxes(const THW_Path& text);
    void showTextTab();
    THW_Path* editedShape() const;

    std::optional<Session> session_;
    // The tool writes the boxes itself: no rebuild.
    bool writingBoxes_ = false;
};

}  // namespace hw
