// The editor's view handlers: wheel, panning with the mouse and the arrow keys, View All, the
// grid, background and measuring-ruler commands, the rulers' paint and the status line.

#include <optional>
#include <vector>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "canvas/editor_templates.h"
#include "canvas/tools/canvas_tool.h"
#include "canvas/grid_and_rulers.h"
#include "canvas/status_readouts.h"
#include "canvas/view.h"
#include "model/hw_path.h"

namespace hw {

namespace {

// Arrow keys move the view by this many pixels.
constexpr float kArrowPanPixels = 50.0f;
// Alt+wheel line thickness: the step and the range it stays in.
constexpr float kThicknessStep = 0.5f;
constexpr float kMaxWheelThickness = 20.0f;
constexpr float kMinWheelThickness = 1.0f;

bool isPanButton(TMouseButton b)
{
    return b == TMouseButton::Right || b == TMouseButton::Middle;
}

// A press and release this close (pixels) are a click, not a drag.
bool isClick(TPointF a, TPointF b)
{
    return (a - b).length() < 1.0f;
}

}  // namespace

TPointF screenToWorld(const TEditor& editor, TPointF p, bool snap)
{
    if (!snap)
        return screenToWorld(editor.FView, p);
    return screenToWorld(editor.FView, p, editor.snapSearch ? editor.snapSearch : stickySnapSearch(editor.FView));
}

void TEditor::registerViewCommands()
{
    auto add = [this](const char* name, const char* keys, std::function<void()> handler,
                      std::function<bool()> checked = {}) {
        TShortcut s;
        if (keys)
            s = parseShortcut(keys).value_or(TShortcut{});
        commands.add(TCommand{name, name, s, std::move(handler), {}, std::move(checked)});
    };
    add("actResetView", "Ctrl+R", [this] { actResetViewExecute(); });
    // G and S are the key handler's (S means something else in the dimension-line tool), so
    // these carry no shortcut of their own.
    add("actShowHideGrid", nullptr, [this] { actShowHideGridExecute(); });
    add("actShowHideScale", nullptr, [this] { actShowHideScaleExecute(); });
    add("actSetGridBackgroundBlack", nullptr, [this] { actSetGridBackgroundBlackExecute(); },
        [this] { return FView.FIsBlackBackgroundMode; });
    add("actSetGridBackgroundWhite", nullptr, [this] { actSetGridBackgroundWhiteExecute(); },
        [this] { return !FView.FIsBlackBackgroundMode; });

    // Every start is in black mode, whatever the last session used.
    applyBackgroundMode(FView, FPalette, true, FOptions.FWhiteBGColor);
}

// --- commands ---

void TEditor::actResetViewExecute()
{
    std::vector<THW_Path*> all;
    all.reserve(static_cast<size_t>(PathList().Count()));
    for (const auto& shape : PathList())
        all.push_back(shape.get());
    viewAll(FView, shapesBounds(all));
    requestRepaint();
    if (onRefreshSelectionState)
        onRefreshSelectionState();
}

void TEditor::actShowHideGridExecute()
{
    FView.FShowGrid = !FView.FShowGrid;
    requestRepaint();
}

void TEditor::setBackgroundMode(bool black)
{
    applyBackgroundMode(FView, FPalette, black, FOptions.FWhiteBGColor);
    requestRepaint();
}

void TEditor::actSetGridBackgroundBlackExecute()
{
    setBackgroundMode(true);
}

void TEditor::actSetGridBackgroundWhiteExecute()
{
    setBackgroundMode(false);
}

void TEditor::actShowHideScaleExecute()
{
    if (FView.FShowRuler) {
        FView.FShowRuler = false;
    } else {
        FView.FRulerRealSt = FView.FStickyExists ? FView.FStickyPoint : screenToWorld(*this, FView.FLastMousePos, true);
        FView.FShowRuler = true;
    }
    requestRepaint();
}

void TEditor::commit()
{
    if (FDocument.onCommit)
        FDocument.onCommit();
}

bool TEditor::flushPendingWheelSteps()
{
    if (FView.FRequireSnapshotRotate == 0 && FView.FRequireSnapshotScale == 0)
        return false;
    FView.FRequireSnapshotRotate = 0;
    FView.FRequireSnapshotScale = 0;
    commit();
    // The status line loses its pending text.
    requestRepaint(true);
    return true;
}

// --- canvas ---

void TEditor::setCanvasSize(float width, float height)
{
    FView.canvasWidth = width;
    FView.canvasHeight = height;
    requestRepaint();
}

std::string TEditor::statusLine() const
{
    return FStatusMessage.empty() ? statusLineText(FView, [this](std::string_view key) { return translate(key); })
                                  : FStatusMessage;
}

void TEditor::pbRulerXPaint(TCanvas2D& canvas)
{
    drawEdgeRuler(canvas, FView, TRulerAxis::X, tool_->clickedPoints());
}

void TEditor::pbRulerYPaint(TCanvas2D& canvas)
{
    drawEdgeRuler(canvas, FView, TRulerAxis::Y, tool_->clickedPoints());
}

void TEditor::pboxMouseWheel(const TWheelEvent& e)
{
    int d = FOptions.FReverseMouseWheelZoomDirection ? -e.delta : e.delta;
    // A wheel event without vertical movement (a sideways tilt) must not turn or shrink shapes.
    if (d == 0)
        return;
    const TShiftState& m = e.shift;
    FView.FLastShiftState = m;
    FView.FLastMousePos = e.pos;

    // The tool first, with the direction the user chose for the wheel.
    if (inputTool().wheel({e.pos, d, m})) {
        requestRepaint();
        return;
    }
    if (m.ctrl && m.shift) {
        if (onWheelScaleSelection)
            onWheelScaleSelection(d > 0 ? 1.01f : 0.99f);
        FView.FRequireSnapshotScale += d > 0 ? 1 : -1;
    } else if (m.ctrl) {
        // Up turns counter-clockwise; clockwise counts as +1.
        if (onWheelRotateSelection)
            onWheelRotateSelection(d > 0 ? -1.0f : 1.0f);
        FView.FRequireSnapshotRotate += d > 0 ? -1 : 1;
    } else if (m.shift && m.alt) {
        FView.FOffset.y += static_cast<float>(-d / 2);
    } else if (m.shift) {
        FView.FOffset.x += static_cast<float>(d / 2);
    } else if (m.alt) {
        TEdit(*this).changeEach(selectedShapes(true, true), [d](THW_Path& shape) {
            if (d > 0 && shape.FThickness < kMaxWheelThickness)
                shape.FThickness += kThicknessStep;
            else if (d < 0 && shape.FThickness > kMinWheelThickness)
                shape.FThickness -= kThicknessStep;
            else
                return false;
            return true;
        });
    } else {
        zoomAboutMouse(FView, d);
    }
    requestRepaint();
}

void TEditor::pboxMouseDown(const TMouseEvent& e)
{
    FView.FLastShiftState = e.shift;
    if (isPanButton(e.button)) {
        FView.FIsScreenDragging = true;
        FView.FFirstMousePos = e.pos;
        FView.FOriginalOffset = FView.FOffset;
        return;
    }
    FView.FIsMouseDown = true;
    FView.FFirstMousePos = e.pos;
    FView.FLastMousePos = e.pos;
    FSelection.FDoubleClicked = false;
    inputTool().mouseDown(e);
    requestRepaint();
}

void TEditor::pboxDblClick(const TMouseEvent& e)
{
    FView.FLastShiftState = e.shift;
    FView.FLastMousePos = e.pos;
    if (e.button != TMouseButton::Left)
        return;
    // The mouse counts as released: the release that follows is not a click of its own.
    FView.FIsMouseDown = false;
    inputTool().doubleClick(e);
    updateSelectionBounds();
    requestRepaint();
}

void TEditor::pboxMouseMove(const TMouseEvent& e)
{
    FView.FLastShiftState = e.shift;
    FView.FLastMousePos = e.pos;
    FStatusMessage.clear();
    bool canvasChanged = false;
    if (FView.FIsScreenDragging) {
        FView.FOffset = FView.FOriginalOffset + (e.pos - FView.FFirstMousePos);
        canvasChanged = true;
    }
    if (snapSearch) {
        const std::optional<TPointF> target = snapSearch(e.pos, kSnapRadiusPixels);
        const bool wasSticky = FView.FStickyExists;
        const TPointF oldPoint = FView.FStickyPoint;
        FView.FStickyExists = target.has_value();
        if (target)
            FView.FStickyPoint = *target;
        canvasChanged |= wasSticky != FView.FStickyExists || (target && !(oldPoint == *target));
    }
    canvasChanged |= inputTool().mouseMove(e);
    canvasChanged |= FView.FShowRuler;
    // Otherwise only the rulers' markers move.
    requestRepaint(!canvasChanged);
}

void TEditor::pboxMouseUp(const TMouseEvent& e)
{
    FView.FLastShiftState = e.shift;
    if (FView.FIsScreenDragging) {
        FView.FIsScreenDragging = false;
        if (isClick(e.pos, FView.FFirstMousePos)) {
            FView.FOffset = FView.FOriginalOffset;
            if (e.button == TMouseButton::Right)
                rightClick(e.pos);
            else if (e.button == TMouseButton::Middle && onCanvasMiddleClick)
                onCanvasMiddleClick();
        }
        requestRepaint();
    }
    if (e.button == TMouseButton::Left && FView.FIsMouseDown) {
        // The release ends the gesture with the button still counted down: a dragged control
        // point snaps at the drop as it did on the way.
        inputTool().mouseUp(e);
        FView.FIsMouseDown = false;
        renderFlags.tools.FIsRangeSelecting = false;
        updateSelectionBounds();
        requestRepaint();
    }
    requestRepaint(true);
}

// --- keys ---

void TEditor::FormKeyDown(const TKeyEvent& e)
{
    // The template keys take Shift too; F9 first forgets a Shift seen before.
    if (templateFKeyDown(*this, e))
        return;
    // Command shortcuts first; of two commands sharing one, the first enabled runs.
    const TShortcut pressed{e.key, e.shift};
    for (const TCommand& c : commands.all()) {
        if (!c.shortcut.empty() && c.shortcut == pressed && commands.isEnabled(c)) {
            c.handler();
            return;
        }
    }
    if (inputTool().keyDown(e))
        return;
    viewKeyDown(e);
}

bool TEditor::viewKeyDown(const TKeyEvent& e)
{
    const TShiftState& m = e.shift;
    if (e.key == vkEscape) {
        escapeKeyDown();
        return true;
    }
    if (e.key == vkDelete || e.key == vkBack) {
        clipboard.deleteSelection();
        return true;
    }
    if (e.key == vkShift) {
        FView.FLastShiftState = m;
        requestRepaint();
        return true;
    }
    if (e.key == vkLeft || e.key == vkRight || e.key == vkUp || e.key == vkDown) {
        const float dx = e.key == vkRight ? 1.0f : e.key == vkLeft ? -1.0f : 0.0f;
        const float dy = e.key == vkDown ? 1.0f : e.key == vkUp ? -1.0f : 0.0f;
        if (m.ctrl) {
            const float step = m.shift ? 0.1f : m.alt ? 0.01f : 1.0f;
            nudgeSelection({dx * step, dy * step});
            return true;
        }
        const float g = FOptions.FReverseCursorKeyGridAreaMove ? -kArrowPanPixels : kArrowPanPixels;
        const TPointF by{dx * g, dy * g};
        FView.FOffset += by;
        FView.FLastMousePos += by;
        requestRepaint();
        return true;
    }
    if (transformKeyDown(e))
        return true;
    if (e.key == vkReturn && !m.ctrl && !m.alt)
        return editSizeByEnter();
    if (m.ctrl || m.alt)
        return false;
    switch (e.key) {
    case 'G':
        actShowHideGridExecute();
        return true;
    case 'S':
        actShowHideScaleExecute();
        return true;
    case 'J':
        return offsetSupportKeyDown(*this, e);
    case 'F':
        if (FView.FShowRuler)
            FView.FRulerRealSt =
                FView.FStickyExists ? FView.FStickyPoint : screenToWorld(*this, FView.FLastMousePos, true);
        requestRepaint();
        return true;
    default:
        return toolKeyDown(e);
    }
}

void TEditor::FormKeyUp(const TKeyEvent& e)
{
    flushPendingWheelSteps();
    if (e.key == vkShift && FView.FLastShiftState.shift) {
        FView.FLastShiftState = {};
        requestRepaint();
    }
}

}  // namespace hw
