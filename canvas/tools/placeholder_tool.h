#pragma once
// A tool whose button is on the bar before its work is: it switches like any tool, its clicks
// select and its drags move, but it builds nothing yet.

#include "canvas/tools/drawing_tool.h"

namespace hw {

class TPlaceholderTool final : public TDrawingTool {
public:
    TPlaceholderTool(TToolContext& ctx, TToolId id) : TDrawingTool(ctx), id_(id) {}

    TToolId id() const override { return id_; }
    // Tracing and the leather simulator work over what is drawn, not on its outlines.
    bool showsIntersections() const override { return false; }
    bool keepsSelectionForPen() const override { return id_ == TToolId::Backdrop; }
    bool showsThreadsOverSelection() const override { return id_ == TToolId::LeatherSimulator; }

protected:
    bool click(TPointF, const TMouseEvent&) override { return false; }
    bool collectsPoints() const override { return false; }

private:
    TToolId id_;
};

}  // namespace hw
