#pragma once
// One tool of the canvas. The editor forwards the canvas's input to the input tool (a temporary
// tool when one is pushed, else the active tool), which keeps the steps of its gestures as an
// explicit state; what every tool shares (the snap state, the snap points, the grip point, the
// selection) stays in the editor, reached through the tool's context.

#include <string_view>
#include <vector>

#include "canvas/input_events.h"
#include "canvas/tools/tool_buttons.h"

namespace hw {

class TCanvas2D;
class THW_Path;
struct TRenderScene;

// The short modes that go over the active tool as a temporary tool (temporary_tools.h).
enum class TTemporaryMode { MandalaCentre, LineSymmetry, NextHole, FollowingPaste };

class TCanvasTool {
public:
    virtual ~TCanvasTool() = default;

    virtual TToolId id() const = 0;
    // Its button's name ("sbSelect"), as scripts and the window know it.
    std::string_view name() const { return toolButton(id()).name; }

    // What the editor does differently while the tool is active.
    // The drawing's intersections show.
    virtual bool showsIntersections() const { return true; }
    // Mandala mode refuses the tool.
    virtual bool offInMandalaMode() const { return false; }
    // A click on the line palette only chooses the pen; the selection keeps its own.
    virtual bool keepsSelectionForPen() const { return false; }
    // How a click that the tool leaves to the selection selects.
    struct TClickSelection {
        bool keepSelection = false;   // adds to the selection as with Shift
        bool allLayers = false;       // picks on every layer
        bool outlinesOnly = false;    // never a template or a text
        bool missDeselects = false;   // a click on nothing empties the selection, Ctrl or not
        bool insidesOnAllLayers = false;  // a click inside a closed shape picks it on any layer
    };
    virtual TClickSelection clickSelection() const { return {}; }
    // The right-hand panel's page the tool shows ("TabPrickingIrons"); empty for none.
    virtual std::string_view rightTab() const { return {}; }
    // While Shift is held the keys are the tool's (they only repaint its preview).
    virtual bool takesShiftedKeys() const { return false; }
    // The stitching simulator's threads show over a selection.
    virtual bool showsThreadsOverSelection() const { return false; }

    virtual void enter() {}
    virtual void leave() {}

    // Left-button gestures; the editor pans with the other buttons itself. mouseMove returns
    // true when the picture changed beyond the rulers' markers.
    virtual void mouseDown(const TMouseEvent&) {}
    virtual bool mouseMove(const TMouseEvent&) { return false; }
    virtual void mouseUp(const TMouseEvent&) {}
    virtual void doubleClick(const TMouseEvent&) {}
    // True when the tool used the key or the wheel step.
    virtual bool keyDown(const TKeyEvent&) { return false; }
    virtual bool wheel(const TWheelEvent&) { return false; }

    // Escape's step back within the tool's own gesture (after the editor's modes and before the
    // selection is emptied); true when it took one.
    virtual bool stepBack() { return false; }
    // The document was replaced: what the tool holds of the old one goes.
    virtual void documentReplaced() {}
    // Events of the selection that every tool hears, so that the one concerned can act: a click
    // selected a text (the text tool takes its values into its boxes); the text being edited was
    // deselected, deleted or is about to be restored away by an undo (its editing ends).
    virtual void textClicked(THW_Path&) {}
    virtual void editedTextGone() {}
    // Another pricking iron was chosen in the iron tree (the stitch tool counts its next press
    // again).
    virtual void prickingIronChosen() {}
    // Alt+click on a selected curve: the tool that cuts curves splits it at the point, both parts
    // selected; true when it did.
    virtual bool splitCurveAt(THW_Path&, TPointF) { return false; }
    // The points the tool's figure has taken so far (marked, and the rulers count from the first).
    virtual const std::vector<TPointF>& clickedPoints() const
    {
        static const std::vector<TPointF> none;
        return none;
    }
    // A click that the selection measured, with the shapes it picked: a temporary tool may take
    // it (true) instead of the selection.
    virtual bool takeClick(const std::vector<THW_Path*>&) { return false; }
    // Points the tool offers as snap targets (after the intersections); null for none.
    virtual const std::vector<TPointF>* snapCandidates() const { return nullptr; }

    // The tool's own marks, painted at the tool-preview step of the paint.
    virtual void paintOverlay(TCanvas2D&, const TRenderScene&) const {}
    // The shape as the gesture under way will leave it, painted in its place; null to paint the
    // shape as it is.
    virtual const THW_Path* previewOf(const THW_Path&) const { return nullptr; }
};

}  // namespace hw
