// The canvas paint handler.

#include "canvas/editor.h"
#include "canvas/renderer.h"

namespace hw {

TRenderScene TEditor::renderScene() const
{
    // A fresh scene per paint holds references to the editor's state; text keys are translated
    // through the editor.
    return {FDocument, FView, FPalette, FOptions, renderFlags, controls, activeToolButton(), stickySnapSearch(FView),
            [this](std::string_view key) { return translate(key); },
            &inputTool()};
}

void TEditor::pboxPaint(TCanvas2D& canvas)
{
    const TRenderScene scene = renderScene();
    // The renderer works only from the scene and the canvas.
    TRenderer(scene, canvas).paint();
}

}  // namespace hw
