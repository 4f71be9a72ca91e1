/*
 * Entering the tool checks the mandala mode switch; everything else comes from the drawing tool.
 */
#include "canvas/tools/mandala_tool.h"

#include "canvas/controls.h"
#include "canvas/tools/tool_context.h"

namespace hw {

void TMandalaTool::enter()
{
    ctx_.controls().setChecked("swMandalaMode", true);
}

}  // namespace hw
