/*
 * Connects the Qt canvas widget to the editor. Paint events are drawn by the editor through a
 * QPainter-backed canvas. Mouse and wheel input is converted to plain events and forwarded.
 * Resizes update the editor's canvas size, and two optional callbacks let the owner react once a
 * gesture ends or the size has changed.
 */
#include "ui/canvas_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "canvas/editor.h"
#include "platform/qt/qpainter_canvas.h"

namespace hw {

TCanvasBox::TCanvasBox(TEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    setObjectName(QStringLiteral("pbox"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt skips clearing the background before paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TCanvasBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPainterCanvas canvas(painter, static_cast<float>(width()), static_cast<float>(height()));
    editor_.pboxPaint(canvas);
}

void TCanvasBox::mousePressEvent(QMouseEvent* e)
{
    // A press whose button toMouseButton cannot map is dropped.
    if (const auto b = toMouseButton(e->button()))
        editor_.pboxMouseDown(toMouseEvent(*e, *b));
}

void TCanvasBox::mouseMoveEvent(QMouseEvent* e)
{
    // A move has no button of its own, so it carries whichever is held, letting drags reach the
    // editor as such.
    editor_.pboxMouseMove(toMouseEvent(*e, heldMouseButton(e->buttons())));
}

void TCanvasBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Takes the place of the second press; its release follows as usual.
    if (const auto b = toMouseButton(e->button()))
        editor_.pboxDblClick(toMouseEvent(*e, *b));
    update();
}

void TCanvasBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (const auto b = toMouseButton(e->button())) {
        editor_.pboxMouseUp(toMouseEvent(*e, *b));
        if (onGestureDone)
            onGestureDone();
    }
}

void TCanvasBox::wheelEvent(QWheelEvent* e)
{
    e->accept();
    // One wheel event may yield no steps or several; onGestureDone fires once, and only when at
    // least one step was applied.
    const std::vector<TWheelEvent> steps = wheel_.take(*e);
    for (const TWheelEvent& step : steps)
        editor_.pboxMouseWheel(step);
    if (!steps.empty() && onGestureDone)
        onGestureDone();
}

void TCanvasBox::resizeEvent(QResizeEvent*)
{
    // The editor takes the size before onResized runs, so the callback sees the new size.
    editor_.setCanvasSize(static_cast<float>(width()), static_cast<float>(height()));
    if (onResized)
        onResized();
}

}  // namespace hw
