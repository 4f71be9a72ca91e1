#pragma once
// Every tool of the tool bar, made for one editor's context.

#include <memory>
#include <vector>

#include "canvas/tools/canvas_tool.h"

namespace hw {

class TToolContext;

// The select tool first, then one tool for each button of the tool bar.
std::vector<std::unique_ptr<TCanvasTool>> makeTools(TToolContext& ctx);

}  // namespace hw
