#pragma once
// The stitch tool: rows of stitching holes laid the way a pricking iron walks a seam. The first
// click on a shape's end starts a row; each click on one of the offered points presses the iron
// towards it, its first blade in the last hole; a click on a point the route over connected
// shapes reaches fills the route up to it and ends the row. A click on a closed outline (not at
// an end) pricks the whole outline at once.

#include <optional>
#include <vector>

#include "canvas/tools/drawing_tool.h"
#include "common/geometry_types.h"
#include "stitching/stitch_placement.h"

namespace hw {

class THW_Path;

class TStitchTool final : public TDrawingTool {
public:
    // Idle: no row. Origin: the row's first point is set. Pressing: the iron has been pressed.
    enum class Step { Idle, Origin, Pressing };

    explicit TStitchTool(TToolContext& ctx);

    TToolId id() const override { return TToolId::Stitch; }
    bool offInMandalaMode() const override { return true; }
    bool keepsSelectionForPen() const override { return true; }
    bool takesShiftedKeys() const override { return true; }
    std::string_view rightTab() const override { return "TabPrickingIrons"; }
    void enter() override;
    // A row under way ends with the tool.
    void leave() override;
    bool mouseMove(const TMouseEvent& e) override;
    // Shift shows where the next press would go without the offered points.
    bool keyDown(const TKeyEvent& e) override;
    void paintOverlay(TCanvas2D& canvas, const TRenderScene& scene) const override;

    Step step() const;
    // Where the row's next press may go (world mm); snap targets too.
    const std::vector<TPointF>& candidates() const { return candidates_; }
    const std::vector<TPointF>* snapCandidates() const override { return &candidates_; }
    // Escape ends a row under way.
    bool stepBack() override;
    void documentReplaced() override
    {
        TDrawingTool::documentReplaced();
        stepBack();
    }
    // Counts the holes of the next press again and offers the points where it may go; after
    // every click of a row, when "Reduce 1 Blade" changes and when an iron is chosen.
    void updateNextHoleCount();
    void prickingIronChosen() override { updateNextHoleCount(); }
    int nextHoleCount() const { return FNextHoleCnt; }
    TPointF lastPosition() const { return FStitchRealLastPos; }

protected:
    bool click(TPointF p, const TMouseEvent& e) override;
    bool collectsPoints() const override { return false; }

private:
    // The route over connected shapes from the row's origin to a point.
    struct TRoute {
        std::vector<THW_Path*> shapes;
        double length = 0;
    };
    // The positions of one press and which of them get holes.
    struct TPress {
        std::vector<TPointF> positions;  // index 0 is where the first blade rests
        int first = 0;                   // positions first to last get holes
        int last = -1;
        THoleDirection direction;
    };

    bool handleStitchClick(TPointF p, TPointF mouse, bool shift);
    // A click outside a row that is not on a shape's end: the whole outline under the mouse.
    bool autoPrick(TPointF mouse);
    // Places the press towards `to`; true when it made a hole.
    bool placeNextPress(TPointF to, bool shift);
    TPress press(bool preview, TPointF to, bool shift) const;
    void placeRoute(const TRoute& route, TPointF target);
    // The route when `p` is a vertex the route from the origin reaches.
    std::optional<TRoute> routeTo(TPointF p) const;
    bool isCandidate(TPointF p) const;
    bool atShapeEnd(TPointF p) const;
    void showPlacementReadouts(int positions, const char* pitchKey, double pitch);

    TPitchSettings pitchSettings() const;
    TStitchContext context();
    // The holes a placement made are one undo step.
    void holesPlaced();
    // The selected iron's pitch; 0 without an iron.
    double ironPitch() const;
    double workingPitch() const;
    // Clicks of the row under way; 0: none.
    int count_ = 0;
    // Where the row's next press may go (world mm).
    std::vector<TPointF> candidates_;

    TPointF FStitchRealOrigin;
    TPointF FStitchRealLastPos;
    TPointF FStitchNextPos;
    TPointF FStitchLastDirection;
    int FNextHoleCnt = 0;
    bool FSkipFirstStitch = false;
};

}  // namespace hw
