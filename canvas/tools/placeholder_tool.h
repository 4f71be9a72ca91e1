#pragma once
// A tool whose button is on the bar before its work is: it switches like any tool, its clicks
// select and its drags move, but it builds nothing yet.

#include <string>

#include "canvas/tools/drawing_tool.h"

namespace hw {

class TPlaceholderTool final : public TDrawingTool {
public:
    TPlaceholderTool(TEditor& editor, std::string name) : TDrawingTool(editor), name_(std::move(name)) {}

    std::string_view name() const override { return name_; }

protected:
    bool click(TPointF, const TMouseEvent&) override { return false; }
    bool collectsPoints() const override { return false; }

private:
    std::string name_;
};

}  // namespace hw
