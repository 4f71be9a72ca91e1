#pragma once
// The mandala tool: pressing it turns mandala mode on and shows the mode's tab; on the canvas it
// selects and drags like the select tool, while the drawing tools make the mandala sets.

#include "canvas/tools/drawing_tool.h"

namespace hw {

class TMandalaTool final : public TDrawingTool {
public:
    using TDrawingTool::TDrawingTool;

    TToolId id() const override { return TToolId::Mandala; }
    std::string_view rightTab() const override { return "tabTop_Mandara"; }
    void enter() override;

protected:
    bool click(TPointF, const TMouseEvent&) override { return false; }
    bool collectsPoints() const override { return false; }
};

}  // namespace hw
