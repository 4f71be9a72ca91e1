/*
 * Implements the temporary tools that are pushed over the active tool. Three of them raise a
 * preview flag on entry, clear it on leave and repaint; each one hands control back by popping
 * itself from the tool context. The mandala centre tool writes the centre straight into the
 * previews as the mouse moves and restores the saved start on Escape. The selecting tools forward
 * their input to an embedded select tool and act on the shapes it offers them through takeClick.
 * makeTemporaryTool builds the tool for a mode.
 */
#include "canvas/tools/temporary_tools.h"

#include "canvas/render_flags.h"
#include "canvas/tools/tool_context.h"
#include "canvas/view.h"
#include "canvas/view_state.h"

namespace hw {

// Escape pops the tool; true means the step back was taken.
bool TTemporaryTool::stepBack()
{
    ctx_.popTool();
    return true;
}

void TMandalaCentreTool::enter()
{
    // Saved on entry so that Escape can put the centre back.
    start_ = ctx_.previews().mandala.FLastMandalaCenter;
    ctx_.previews().mandala.FIsMandalaCenterChangeMode = true;
    ctx_.requestRepaint();
}

void TMandalaCentreTool::leave()
{
    ctx_.previews().mandala.FIsMandalaCenterChangeMode = false;
    ctx_.requestRepaint();
}

bool TMandalaCentreTool::mouseMove(const TMouseEvent&)
{
    const TViewState& view = ctx_.view();
    // A sticky snap point wins over the raw mouse position, which is converted from screen pixels
    // to world coordinates.
    ctx_.previews().mandala.FLastMandalaCenter =
        view.FStickyExists ? view.FStickyPoint : screenToWorld(view, view.FLastMousePos);
    return true;
}

void TMandalaCentreTool::mouseUp(const TMouseEvent&)
{
    // Releasing the button keeps the centre where the last move put it.
    ctx_.popTool();
}

bool TMandalaCentreTool::stepBack()
{
    // Restore the centre saved on entry, then pop as any temporary tool does.
    ctx_.previews().mandala.FLastMandalaCenter = start_;
    return TTemporaryTool::stepBack();
}

TSelectingTemporaryTool::TSelectingTemporaryTool(TToolContext& ctx, const TCanvasTool& beneath)
    : TTemporaryTool(ctx, beneath), gestures_(ctx)
{
}

TCanvasTool::TClickSelection TLineSymmetryTool::clickSelection() const
{
    TClickSelection rules = TSelectingTemporaryTool::clickSelection();
    // Widen the inherited rules so that a mirror line can be picked inside shapes on any layer.
    rules.insidesOnAllLayers = true;
    return rules;
}

void TLineSymmetryTool::enter()
{
    // The current selection is marked as the shapes to mirror before the mode is shown.
    ctx_.markSymmetryTargets();
    ctx_.previews().FInLineSymmetryMode = true;
    ctx_.requestRepaint();
}

void TLineSymmetryTool::leave()
{
    TSelectingTemporaryTool::leave();
    ctx_.previews().FInLineSymmetryMode = false;
    // Without a mirror the marked shapes are selected again; this is skipped after a document
    // replacement, since those shapes belong to the old document.
    if (!mirrored_ && !forgotten_)
        ctx_.selectSymmetryTargetsAgain();
    ctx_.requestRepaint();
}

bool TLineSymmetryTool::takeClick(const std::vector<THW_Path*>& hits)
{
    // When the hits give nothing to mirror about, false says the click was not taken and the tool
    // stays pushed.
    if (!ctx_.mirrorSymmetryTargetsAbout(hits))
        return false;
    // Set before popping, because leave checks it to decide whether to reselect the targets.
    mirrored_ = true;
    ctx_.popTool();
    return true;
}

void TNextHoleTool::enter()
{
    ctx_.previews().FSelectNextStitchingHoleMode = true;
    ctx_.requestRepaint();
}

void TNextHoleTool::leave()
{
    TSelectingTemporaryTool::leave();
    ctx_.previews().FSelectNextStitchingHoleMode = false;
    ctx_.requestRepaint();
}

bool TNextHoleTool::takeClick(const std::vector<THW_Path*>& hits)
{
    // Every click is taken and the tool stays pushed, so holes can be linked one after another
    // until Escape.
    ctx_.linkNextStitchingHole(hits);
    return true;
}

void TFollowingPasteTool::enter()
{
    // Puts the embedded select tool into its following-paste step.
    gestures_.followPastedShapes();
}

void TFollowingPasteTool::mouseDown(const TMouseEvent& e)
{
    gestures_.mouseDown(e);
    popWhenDropped();
}

void TFollowingPasteTool::mouseUp(const TMouseEvent& e)
{
    gestures_.mouseUp(e);
    popWhenDropped();
}

bool TFollowingPasteTool::keyDown(const TKeyEvent& e)
{
    const bool used = gestures_.keyDown(e);
    popWhenDropped();
    return used;
}

void TFollowingPasteTool::popWhenDropped()
{
    // Checked after every forwarded event: once the gestures leave the following-paste step, the
    // shapes were dropped and the tool pops itself.
    if (gestures_.step() != TSelectTool::Step::FollowingPaste)
        ctx_.popTool();
}

std::unique_ptr<TCanvasTool> makeTemporaryTool(TTemporaryMode mode, TToolContext& ctx, const TCanvasTool& beneath)
{
    switch (mode) {
    case TTemporaryMode::MandalaCentre:
        return std::make_unique<TMandalaCentreTool>(ctx, beneath);
    case TTemporaryMode::LineSymmetry:
        return std::make_unique<TLineSymmetryTool>(ctx, beneath);
    case TTemporaryMode::NextHole:
        return std::make_unique<TNextHoleTool>(ctx, beneath);
    case TTemporaryMode::FollowingPaste:
        return std::make_unique<TFollowingPasteTool>(ctx, beneath);
    }
    // Reached only for a mode value outside the enumerators.
    return nullptr;
}

}  // namespace hw
