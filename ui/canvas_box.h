#pragma once
// pbox: the drawing canvas. It paints what the editor paints and hands it the mouse as plain
// events; keys are not taken here, they reach the window's key handler.

#include <functional>

#include <QWidget>

#include "platform/qt/qt_input_events.h"

namespace hw {

class TEditor;

class TCanvasBox final : public QWidget {
public:
    TCanvasBox(TEditor& editor, QWidget* parent);

    // After the editor has the new size.
    std::function<void()> onResized;
    // After a button release or a wheel step: what the gesture changed may show elsewhere.
    std::function<void()> onGestureDone;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    TEditor& editor_;
    QtWheelNotches wheel_;
};

}  // namespace hw
