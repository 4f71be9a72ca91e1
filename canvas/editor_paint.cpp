// The canvas paint handler.

#include "canvas/editor.h"
#include "canvas/renderer.h"

namespace hw {

void TEditor::pboxPaint(TCanvas2D& canvas)
{
    TRenderer(*this, canvas).paint();
}

}  // namespace hw
