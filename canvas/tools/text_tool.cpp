/*
 * Text tool: a click on empty canvas starts a new text at that point, and the six text boxes are
 * the live source for it. Every change to one of them rebuilds the text shape from all of them. A
 * session holds the edited shape's id (none until the first character creates the shape), its
 * start point and an undo mark, so typing amends one growing undo step. Flagged raises
 * writingBoxes_ whenever the tool itself writes the boxes, so those writes do not re-enter
 * rebuild. Cancel or Escape ends the session and shows the shape's stored values in the boxes
 * again.
 */
#include "canvas/tools/text_tool.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "canvas/canvas2d.h"
#include "canvas/command_table.h"
#include "canvas/controls.h"
#include "canvas/edit_transaction.h"
#include "canvas/font_list_dialog.h"
#include "canvas/render_flags.h"
#include "canvas/render_scene.h"
#include "canvas/tools/tool_buttons.h"
#include "canvas/tools/tool_context.h"
#include "canvas/view.h"
#include "canvas/view_state.h"
#include "model/draw_palette.h"
#include "model/hw_path.h"
#include "model/text_layout.h"

namespace hw {

namespace {

constexpr const char* kTextTab = "tabTop_Text";
// Half the size of the cross at a text's start, pixels.
constexpr float kStartMark = 10;
// The family of new texts when the platform lists none (the options file's fallback too).
constexpr const char* kFallbackFont = "Arial";

// The boxes a text is built from.
constexpr std::array<std::string_view, 6> kTextBoxes{"edText",         "cmbFontNames",   "nbFontSize",
                                                     "nbTextRotation", "nbTextTracking", "nbTextRadius"};

// A linear search over the six box names.
bool isTextBox(const std::string& name)
{
    for (std::string_view box : kTextBoxes)
        if (name == box)
            return true;
    return false;
}

// Builds the outline of s from the boxes' current values at `at`; without a text layout, the
// shared static TNoGlyphs object is passed in its place.
void buildText(THW_Path& s, TPointF at, const TControls& c, const TextLayout* layout)
{
    static const TNoGlyphs noGlyphs;
    s.drawTextPath(layout ? *layout : noGlyphs, c.text("edText"), at, static_cast<float>(c.number("nbFontSize")),
                   static_cast<float>(c.number("nbTextRotation")), c.text("cmbFontNames"),
                   static_cast<float>(c.number("nbTextRadius")), static_cast<float>(c.number("nbTextTracking")));
    // Stored after drawing; rebuild reads it back as the start point of an edited text, so
    // rebuilding keeps the text in place.
    s.FStartPt = at;
}

// Sets the flag for as long as it lives.
class Flagged {
public:
    // std::exchange raises the flag and keeps its old value, so nested scopes restore correctly:
    // an outer Flagged saves false, an inner one saves true, the inner destructor writes true
    // back, and the outer one writes false.
    explicit Flagged(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
    ~Flagged() { flag_ = was_; }
    Flagged(const Flagged&) = delete;
    Flagged& operator=(const Flagged&) = delete;

private:
    bool& flag_;
    bool was_;
};

}  // namespace

TTextTool::TTextTool(TToolContext& ctx) : TDrawingTool(ctx)
{
    TControls& c = ctx.controls();
    const TextLayout* layout = ctx.textLayout();
    std::vector<std::string> fonts = fontListOf(layout ? layout->fontFamilies() : std::vector<std::string>{});
    std::string font = preferredFontOf(fonts);
    c.declareText("edText", "");
    // The box takes text only while a text is being written or edited.
    c.setEnabled("edText", false);
    // An empty preferred font falls back to the fixed family.
    c.declareText("cmbFontNames", font.empty() ? kFallbackFont : std::move(font), std::move(fonts));
    c.declareNumber("nbFontSize", 10, 0.1, 1000);
    c.declareNumber("nbTextRotation", 0, -360, 360);
    c.declareNumber("nbTextTracking", 1, 0.1, 10);
    c.declareNumber("nbTextRadius", 0, 0, 10000);
    // Only edits made during a session rebuild the text; the tool's own writes are masked by
    // writingBoxes_, and edits to other controls are ignored.
    c.addListener([this](const std::string& name) {
        if (session_ && !writingBoxes_ && isTextBox(name))
            rebuild();
    });
    // The cancel command is enabled only while editing() holds.
    ctx.addCommand(TCommand{"btnCancelTextEditing", "btnCancelTextEditing", {},
                            [this] { btnCancelTextEditingClick(); }, [this] { return editing(); }, {}});
    ctx.addCommand(
        TCommand{"actEditFontList", "actEditFontList", {}, [this] { actEditFontListExecute(); }, {}, {}});
}

void TTextTool::actEditFontListExecute()
{
    TControls& c = ctx_.controls();
    const TextLayout* layout = ctx_.textLayout();
    // The dialog gets the combo box's current list and the families the layout offers.
    TfrmFontList dialog(c.find("cmbFontNames")->items, layout ? layout->fontFamilies() : std::vector<std::string>{},
                        ctx_.languageId());
    if (!ctx_.showFontList(dialog))
        return;
    std::vector<std::string> fonts = dialog.fontList();
    // An empty result leaves the combo box as it was.
    if (fonts.empty())
        return;
    std::string first = fonts.front();
    c.setItems("cmbFontNames", std::move(fonts));
    // An edited text takes the new family as it would from the box.
    c.setText("cmbFontNames", std::move(first));
}

TTextTool::Step TTextTool::step() const
{
    if (!session_)
        return Step::Idle;
    // A new text stays NewText until its first character creates the shape and gives the session
    // an id.
    return session_->id ? Step::Editing : Step::NewText;
}

void TTextTool::leave()
{
    TDrawingTool::leave();
    // Leaving ends any session without switching the options tab.
    endEditing(false);
}

bool TTextTool::keyDown(const TKeyEvent& e)
{
    // Escape is taken only while a session exists; otherwise it goes to the drawing tool.
    if (e.key == vkEscape && session_) {
        btnCancelTextEditingClick();
        return true;
    }
    return TDrawingTool::keyDown(e);
}

void TTextTool::paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const
{
    // The start cross shows only until the first character creates the shape.
    if (step() != Step::NewText)
        return;
    const TPointF at = worldToScreen(scene.view, session_->at);
    const TStroke stroke{scene.pallet.FCurrentColor, scene.pallet.FCurrentThickness, TStrokeDash::Dot, 1.0f};
    canvas.strokeLine(at + TPointF(-kStartMark, -kStartMark), at + TPointF(kStartMark, kStartMark), stroke);
    canvas.strokeLine(at + TPointF(-kStartMark, kStartMark), at + TPointF(kStartMark, -kStartMark), stroke);
}

bool TTextTool::click(TPointF p, const TMouseEvent& e)
{
    // A click on a shape selects it, and a text it selects becomes the edited one.
    const TPointF at = screenToWorld(ctx_.view(), e.pos);
    // Without Shift or Ctrl, only the nearest hit counts in the first test.
    const bool nearestOnly = !e.shift.shift && !e.shift.ctrl;
    // If either hit test finds a shape, false leaves the click unhandled here, so no new text
    // starts over a shape.
    if (!ctx_.hitTest(at, false, false, false, nearestOnly).empty() ||
        !ctx_.hitTest(at, false, false, true, false).empty())
        return false;
    startNewText(p);
    return true;
}

void TTextTool::enableTextBox(bool enabled)
{
    // Only the box's state changes, not the text.
    Flagged writing(writingBoxes_);
    ctx_.controls().setEnabled("edText", enabled);
}

void TTextTool::startNewText(TPointF at)
{
    // Any edited text's highlight is cleared; the new session has no id and an undo mark of 0.
    ctx_.previews().FEditingText.reset();
    session_ = Session{std::nullopt, at, 0};
    enableTextBox(true);
    {
        Flagged writing(writingBoxes_);
        TControls& c = ctx_.controls();
        c.setText("edText", "");
        // Tracking and radius return to their defaults, while family, size and rotation keep their
        // values.
        c.setNumber("nbTextTracking", 1);
        c.setNumber("nbTextRadius", 0);
    }
    showTextTab();
    ctx_.focusControl("edText");
}

void TTextTool::startEditing(const THW_Path& text)
{
    // The session takes the shape's id and start point, with a fresh undo mark, so the first edit
    // starts a new undo step.
    session_ = Session{text.FID, text.FStartPt, 0};
    enableTextBox(true);
    ctx_.previews().FEditingText = text.FID;
    // showBoxes writes under the flag, so filling the boxes does not rebuild the text.
    showBoxes(text);
    showTextTab();
}

void TTextTool::endEditing(bool showHome)
{
    // With nothing to end, it returns before touching the boxes, the tab or the repaint.
    if (!session_ && !ctx_.previews().FEditingText)
        return;
    session_.reset();
    ctx_.previews().FEditingText.reset();
    enableTextBox(false);
    {
        Flagged writing(writingBoxes_);
        ctx_.controls().setText("edText", "");
        // Only the content and rotation are reset; family, size, tracking and radius stay for the
        // next text.
        ctx_.controls().setNumber("nbTextRotation", 0);
    }
    if (showHome && ctx_.optionsTab() != kHomeTab)
        ctx_.showOptionsTab(kHomeTab);
    ctx_.requestRepaint();
}

void TTextTool::btnCancelTextEditingClick()
{
    if (!session_)
        return;
    // The boxes show the shape's stored values again, for example its last text when the box was
    // emptied; a new text that has no shape yet only has its content box cleared.
    if (const THW_Path* text = editedShape()) {
        showBoxes(*text);
    } else {
        Flagged writing(writingBoxes_);
        ctx_.controls().setText("edText", "");
    }
    session_.reset();
    ctx_.previews().FEditingText.reset();
    enableTextBox(false);
    ctx_.requestRepaint();
}

THW_Path* TTextTool::editedShape() const
{
    // Null for a new text without a shape, and for an id whose shape is no longer found.
    return session_ && session_->id ? ctx_.findShapeById(*session_->id) : nullptr;
}

void TTextTool::rebuild()
{
    const TControls& c = ctx_.controls();
    THW_Path* text = editedShape();
    if (session_->id && !text) {
        // Deleted while it was edited.
        endEditing(true);
        return;
    }
    // Without characters the shape would be an invisible outline; it keeps its last text until
    // the box has one again, and Cancel or Escape show that text in the box.
    if (c.text("edText").empty())
        return;
    // Typing into one text is one undo step that grows.
    std::uint64_t mark = session_->undoMark;
    TEdit edit = ctx_.edit();
    edit.amendUndoStep(mark);
    if (!text) {
        // First character: the shape is created selected, and its id becomes the session's, so the
        // step turns from NewText to Editing.
        auto shape = newShape();
        buildText(*shape, session_->at, c, ctx_.textLayout());
        shape->FSelected = true;
        text = edit.add(std::move(shape));
        session_->id = text->FID;
        ctx_.previews().FEditingText = text->FID;
    } else {
        // The existing shape is marked as changing, then rebuilt in place at its stored start
        // point.
        edit.changing(*text);
        buildText(*text, text->FStartPt, c, ctx_.textLayout());
    }
    edit.commit();
    ctx_.reportShape(*text);
    // The window hears of the new step first; the editing may have ended meanwhile.
    if (session_)
        session_->undoMark = mark;
}

void TTextTool::showBoxes(const THW_Path& text)
{
    // All six writes happen under the flag, so the listener does not rebuild from half-filled
    // boxes.
    Flagged writing(writingBoxes_);
    TControls& c = ctx_.controls();
    c.setText("edText", text.FText);
    c.setText("cmbFontNames", text.FFontFamily);
    c.setNumber("nbFontSize", text.FFontSize);
    c.setNumber("nbTextRotation", text.FRotation);
    c.setNumber("nbTextTracking", text.FTextStretch);
    c.setNumber("nbTextRadius", text.FTextRadius);
}

void TTextTool::showTextTab()
{
    ctx_.showOptionsTab(kTextTab);
}

}  // namespace hw
