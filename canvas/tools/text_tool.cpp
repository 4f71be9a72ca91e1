#include "canvas/tools/text_tool.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "canvas/font_list_dialog.h"
#include "canvas/render_scene.h"
#include "canvas/tools/tool_buttons.h"
#include "canvas/view.h"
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

bool isTextBox(const std::string& name)
{
    for (std::string_view box : kTextBoxes)
        if (name == box)
            return true;
    return false;
}

void buildText(THW_Path& s, TPointF at, const TControls& c, const TextLayout* layout)
{
    static const TNoGlyphs noGlyphs;
    s.drawTextPath(layout ? *layout : noGlyphs, c.text("edText"), at, static_cast<float>(c.number("nbFontSize")),
                   static_cast<float>(c.number("nbTextRotation")), c.text("cmbFontNames"),
                   static_cast<float>(c.number("nbTextRadius")), static_cast<float>(c.number("nbTextTracking")));
    s.FStartPt = at;
}

// Sets the flag for as long as it lives.
class Flagged {
public:
    explicit Flagged(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
    ~Flagged() { flag_ = was_; }
    Flagged(const Flagged&) = delete;
    Flagged& operator=(const Flagged&) = delete;

private:
    bool& flag_;
    bool was_;
};

}  // namespace

TTextTool::TTextTool(TEditor& editor) : TDrawingTool(editor)
{
    TControls& c = editor.controls;
    const TextLayout* layout = editor.textLayout();
    std::vector<std::string> fonts = fontListOf(layout ? layout->fontFamilies() : std::vector<std::string>{});
    std::string font = preferredFontOf(fonts);
    c.declareText("edText", "");
    // The box takes text only while a text is being written or edited.
    c.setEnabled("edText", false);
    c.declareText("cmbFontNames", font.empty() ? kFallbackFont : std::move(font), std::move(fonts));
    c.declareNumber("nbFontSize", 10, 0.1, 1000);
    c.declareNumber("nbTextRotation", 0, -360, 360);
    c.declareNumber("nbTextTracking", 1, 0.1, 10);
    c.declareNumber("nbTextRadius", 0, 0, 10000);
    c.addListener([this](const std::string& name) {
        if (session_ && !writingBoxes_ && isTextBox(name))
            rebuild();
    });

    editor.onStartTextEditing = [this](THW_Path& text) { startEditing(text); };
    editor.onEndTextEditing = [this] { endEditing(true); };
    // The restored shapes are copies, and an undo may take the edited text away.
    editor.FUndo.onBeforeRestore = [this, before = std::move(editor.FUndo.onBeforeRestore)] {
        if (before)
            before();
        endEditing(true);
    };
    editor.commands.add(TCommand{"btnCancelTextEditing", "btnCancelTextEditing", {},
                                 [this] { btnCancelTextEditingClick(); }, [this] { return editing(); }, {}});
    editor.commands.add(
        TCommand{"actEditFontList", "actEditFontList", {}, [this] { actEditFontListExecute(); }, {}, {}});
}

void TTextTool::actEditFontListExecute()
{
    if (!editor_.onShowFontList)
        return;
    TControls& c = editor_.controls;
    const TextLayout* layout = editor_.textLayout();
    TfrmFontList dialog(c.find("cmbFontNames")->items, layout ? layout->fontFamilies() : std::vector<std::string>{},
                        editor_.FLangID);
    if (!editor_.onShowFontList(dialog))
        return;
    std::vector<std::string> fonts = dialog.fontList();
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
    return session_->id ? Step::Editing : Step::NewText;
}

void TTextTool::leave()
{
    TDrawingTool::leave();
    endEditing(false);
}

bool TTextTool::keyDown(const TKeyEvent& e)
{
    if (e.key == vkEscape && session_) {
        btnCancelTextEditingClick();
        return true;
    }
    return TDrawingTool::keyDown(e);
}

void TTextTool::paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const
{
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
    const TPointF at = screenToWorld(editor_.FView, e.pos);
    const bool nearestOnly = !e.shift.shift && !e.shift.ctrl;
    if (!editor_.hitTest(at, false, false, false, nearestOnly).empty() ||
        !editor_.hitTest(at, false, false, true, false).empty())
        return false;
    startNewText(p);
    return true;
}

void TTextTool::enableTextBox(bool enabled)
{
    // Only the box's state changes, not the text.
    Flagged writing(writingBoxes_);
    editor_.controls.setEnabled("edText", enabled);
}

void TTextTool::startNewText(TPointF at)
{
    editor_.renderFlags.tools.FEditingText.reset();
    session_ = Session{std::nullopt, at, 0};
    enableTextBox(true);
    {
        Flagged writing(writingBoxes_);
        TControls& c = editor_.controls;
        c.setText("edText", "");
        c.setNumber("nbTextTracking", 1);
        c.setNumber("nbTextRadius", 0);
    }
    showTextTab();
    if (editor_.onFocusControl)
        editor_.onFocusControl("edText");
}

void TTextTool::startEditing(const THW_Path& text)
{
    session_ = Session{text.FID, text.FStartPt, 0};
    enableTextBox(true);
    editor_.renderFlags.tools.FEditingText = text.FID;
    showBoxes(text);
    showTextTab();
}

void TTextTool::endEditing(bool showHome)
{
    if (!session_ && !editor_.renderFlags.tools.FEditingText)
        return;
    session_.reset();
    editor_.renderFlags.tools.FEditingText.reset();
    enableTextBox(false);
    {
        Flagged writing(writingBoxes_);
        editor_.controls.setText("edText", "");
        editor_.controls.setNumber("nbTextRotation", 0);
    }
    if (showHome && editor_.FOptionsTab != kHomeTab) {
        editor_.FOptionsTab = kHomeTab;
        if (editor_.onToolChanged)
            editor_.onToolChanged();
    }
    editor_.requestRepaint();
}

void TTextTool::btnCancelTextEditingClick()
{
    if (!session_)
        return;
    if (const THW_Path* text = editedShape()) {
        showBoxes(*text);
    } else {
        Flagged writing(writingBoxes_);
        editor_.controls.setText("edText", "");
    }
    session_.reset();
    editor_.renderFlags.tools.FEditingText.reset();
    enableTextBox(false);
    editor_.requestRepaint();
}

THW_Path* TTextTool::editedShape() const
{
    return session_ && session_->id ? editor_.findShapeById(*session_->id) : nullptr;
}

void TTextTool::rebuild()
{
    const TControls& c = editor_.controls;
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
    TEdit edit(editor_);
    edit.amendUndoStep(mark);
    if (!text) {
        auto shape = newShape();
        buildText(*shape, session_->at, c, editor_.textLayout());
        shape->FSelected = true;
        text = edit.add(std::move(shape));
        session_->id = text->FID;
        editor_.renderFlags.tools.FEditingText = text->FID;
    } else {
        edit.changing(*text);
        buildText(*text, text->FStartPt, c, editor_.textLayout());
    }
    edit.commit();
    editor_.reportShape(*text);
    // The window hears of the new step first; the editing may have ended meanwhile.
    if (session_)
        session_->undoMark = mark;
}

void TTextTool::showBoxes(const THW_Path& text)
{
    Flagged writing(writingBoxes_);
    TControls& c = editor_.controls;
    c.setText("edText", text.FText);
    c.setText("cmbFontNames", text.FFontFamily);
    c.setNumber("nbFontSize", text.FFontSize);
    c.setNumber("nbTextRotation", text.FRotation);
    c.setNumber("nbTextTracking", text.FTextStretch);
    c.setNumber("nbTextRadius", text.FTextRadius);
}

void TTextTool::showTextTab()
{
    editor_.FOptionsTab = kTextTab;
    if (editor_.onToolChanged)
        editor_.onToolChanged();
}

}  // namespace hw
