/*
 * A widget whose painting is done by a stored callback: each paint event wraps a QPainter in a
 * canvas sized to the widget and hands it over.
 */
#include "ui/ruler_box.h"

#include <utility>

#include <QPainter>

#include "platform/qt/qpainter_canvas.h"

namespace hw {

TRulerBox::TRulerBox(const char* name, Paint paint, QWidget* parent) : QWidget(parent), paint_(std::move(paint))
{
    setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRulerBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPainterCanvas canvas(painter, static_cast<float>(width()), static_cast<float>(height()));
    paint_(canvas);
}

}  // namespace hw
