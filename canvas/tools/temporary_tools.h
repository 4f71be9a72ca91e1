#pragma once
// Tools pushed over the active one for a short mode, each taking the canvas's input until it is
// done or Escape (or a change of tool) pops it: moving the mandala centre, mirroring about a
// line, linking holes in the order they are clicked, and pasted shapes following the mouse.
// Only one is pushed at a time.

#include <memory>
#include <vector>

#include "canvas/tools/canvas_tool.h"
#include "canvas/tools/select_tool.h"

namespace hw {

class TToolContext;

// What the temporary tools share: they stand in for the tool beneath them (its id, its rules of
// a click), and a replaced document drops them without their mode's ending.
class TTemporaryTool : public TCanvasTool {
public:
    TTemporaryTool(TToolContext& ctx, const TCanvasTool& beneath) : ctx_(ctx), beneath_(beneath) {}

    TToolId id() const override { return beneath_.id(); }
    TClickSelection clickSelection() const override { return beneath_.clickSelection(); }
    // Escape pops it.
    bool stepBack() override;
    void documentReplaced() override { forgotten_ = true; }
    // What the paint shows of the tool beneath stays.
    void paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const override
    {
        beneath_.paintOverlay(canvas, scene);
    }
    const std::vector<TPointF>& clickedPoints() const override { return beneath_.clickedPoints(); }

protected:
    TToolContext& ctx_;
    const TCanvasTool& beneath_;
    // The document it worked on is gone: leaving touches nothing of it.
    bool forgotten_ = false;
};

// "Set New Center": the centre follows the mouse until the button is released; Escape puts it
// back where it was.
class TMandalaCentreTool final : public TTemporaryTool {
public:
    using TTemporaryTool::TTemporaryTool;

    void enter() override;
    void leave() override;
    bool mouseMove(const TMouseEvent& e) override;
    void mouseUp(const TMouseEvent& e) override;
    bool stepBack() override;

private:
    TPointF start_;
};

// A temporary tool whose clicks and drags are the select tool's, with the click's picked shapes
// offered to it first.
class TSelectingTemporaryTool : public TTemporaryTool {
public:
    TSelectingTemporaryTool(TToolContext& ctx, const TCanvasTool& beneath);

    void leave() override { gestures_.leave(); }
    void documentReplaced() override
    {
        TTemporaryTool::documentReplaced();
        gestures_.documentReplaced();
    }
    void mouseDown(const TMouseEvent& e) override { gestures_.mouseDown(e); }
    bool mouseMove(const TMouseEvent& e) override { return gestures_.mouseMove(e); }
    void mouseUp(const TMouseEvent& e) override { gestures_.mouseUp(e); }
    void doubleClick(const TMouseEvent& e) override { gestures_.doubleClick(e); }
    bool keyDown(const TKeyEvent& e) override { return gestures_.keyDown(e); }
    const THW_Path* previewOf(const THW_Path& shape) const override { return gestures_.previewOf(shape); }

protected:
    TSelectTool gestures_;
};

// "Line Symmetry": the shapes selected when it started are mirrored about the line clicked next;
// leaving it otherwise selects them again.
class TLineSymmetryTool final : public TSelectingTemporaryTool {
public:
    using TSelectingTemporaryTool::TSelectingTemporaryTool;

    // The line may be inside a template on another layer.
    TClickSelection clickSelection() const override;
    void enter() override;
    void leave() override;
    bool takeClick(const std::vector<THW_Path*>& hits) override;

private:
    bool mirrored_ = false;
};

// "Select Next Stitching Hole": each clicked hole is linked after the one before.
class TNextHoleTool final : public TSelectingTemporaryTool {
public:
    using TSelectingTemporaryTool::TSelectingTemporaryTool;

    void enter() override;
    void leave() override;
    bool takeClick(const std::vector<THW_Path*>& hits) override;
};

// A paste: the pasted shapes (selected) follow the mouse until a click or Escape drops them.
class TFollowingPasteTool final : public TSelectingTemporaryTool {
public:
    using TSelectingTemporaryTool::TSelectingTemporaryTool;

    void enter() override;
    void mouseDown(const TMouseEvent& e) override;
    void mouseUp(const TMouseEvent& e) override;
    bool keyDown(const TKeyEvent& e) override;

private:
    // Popped once the shapes are dropped.
    void popWhenDropped();
};

// The tool of the mode, to be pushed over `beneath`.
std::unique_ptr<TCanvasTool> makeTemporaryTool(TTemporaryMode mode, TToolContext& ctx, const TCanvasTool& beneath);

}  // namespace hw
