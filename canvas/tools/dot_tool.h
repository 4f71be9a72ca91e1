#pragma once
// The dot tool: every click leaves a dot.

#include "canvas/tools/drawing_tool.h"

namespace hw {

class TDotTool final : public TDrawingTool {
public:
    explicit TDotTool(TToolContext& ctx);

    TToolId id() const override { return TToolId::Dot; }

protected:
    bool click(TPointF p, const TMouseEvent& e) override;
    // Every click is a whole figure; a second dot on the same spot is the user's choice.
    bool collectsPoints() const override { return false; }
};

}  // namespace hw
