#pragma once
// The editor's picture painted into an image, without a window: for tests, thumbnails and
// exports of the view.

#include <QImage>

namespace hw {

class TEditor;

// Paints the editor's picture as the canvas would show it at this size. The view's canvas size
// is set to the image's for the paint and restored afterwards.
QImage renderEditorImage(TEditor& editor, int width, int height);

}  // namespace hw
