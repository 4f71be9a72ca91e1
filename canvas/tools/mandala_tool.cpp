#include "canvas/tools/mandala_tool.h"

#include "canvas/editor.h"

namespace hw {

void TMandalaTool::enter()
{
    editor_.controls.setChecked("swMandalaMode", true);
}

}  // namespace hw
