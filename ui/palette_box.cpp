/*
 * Draws one line-palette entry as a small swatch and reports mouse presses on it. Each paint reads
 * the entry from the editor's palette again, so the swatch shows the current colour, thickness,
 * dash, selection and visibility. The box keeps only the editor reference and its index. Clicks go
 * to the onPressed and onDoubleClicked callbacks set by whoever owns the box.
 */
#include "ui/palette_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "canvas/editor.h"
#include "platform/qt/qpainter_canvas.h"

namespace hw {

TPaletteBox::TPaletteBox(TEditor& editor, int index, QWidget* parent)
    : QWidget(parent), editor_(editor), index_(index)
{
    // The index is zero-padded to two digits, e.g. 3 gives "pbPallet03".
    setObjectName(QStringLiteral("pbPallet%1").arg(index, 2, 10, QLatin1Char('0')));
    setFixedSize(kWidth, kHeight);
    setToolTip(QString::fromStdString(paletteEntryHint(index)));
    // Opaque painting holds because paintEvent clears the whole area first, so Qt can skip the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaletteBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const float w = static_cast<float>(width());
    const float h = static_cast<float>(height());
    QPainterCanvas canvas(painter, w, h);
    const TLinePalette& palette = editor_.FPalette;
    const TDrawPalette& entry = palette.entry(index_);
    const bool black = palette.isBlackBackgroundMode();
    canvas.clear(black ? 0xFF000000 : 0xFFFFFFFF);
    canvas.strokeLine(TPointF(0, h / 2), TPointF(w, h / 2),
                      TStroke{entry.color(), entry.FThickness * editor_.renderFlags.printing.settings.FPrintLineFactor,
                              entry.FDash, 1.0f});
    if (entry.FIsSelected)
        canvas.strokeRect(TRectF(1, 1, w - 1, h - 1), TStroke{0xFFFF0000, 2.0f, TStrokeDash::Solid, 1.0f});
    if (!entry.FIsVisible) {
        // The cross contrasts with the background: white in black mode, black otherwise.
        const TStroke cross{black ? 0xFFFFFFFFu : 0xFF000000u, 2.0f, TStrokeDash::Solid, 1.0f};
        canvas.strokeLine(TPointF(0, 0), TPointF(w, h), cross);
        canvas.strokeLine(TPointF(0, h), TPointF(w, 0), cross);
    }
}

void TPaletteBox::mousePressEvent(QMouseEvent* e)
{
    if (onPressed)
        onPressed(index_, e->button(), e->modifiers());
}

void TPaletteBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && onDoubleClicked)
        onDoubleClicked();
}

}  // namespace hw
