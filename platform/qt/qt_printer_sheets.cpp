/*
 * Draws sheets on a QPrinter through a QPainter, and converts page setups between the printer's
 * layout and TPageSetup in millimetres. Calls go begin, then nextSheet per sheet, then end. begin
 * applies the setup, makes the whole paper the drawing area and sizes the canvas to the paper in
 * device pixels. sheetSize reads the paper rectangle from the printer again on every call.
 */
#include "platform/qt/qt_printer_sheets.h"

#include <QPageLayout>
#include <QPageSize>

#include <algorithm>

#include "common/multi_lang.h"

namespace hw {

QtPrinterSheets::~QtPrinterSheets()
{
    if (painter_.isActive())
        painter_.end();
}

TPageSetup pageSetupOf(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    // The whole paper, margins included, in millimetres.
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    TPageSetup setup;
    setup.pageWidth = static_cast<float>(paper.width());
    setup.pageHeight = static_cast<float>(paper.height());
    setup.marginLeft = static_cast<float>(margins.left());
    setup.marginTop = static_cast<float>(margins.top());
    setup.marginRight = static_cast<float>(margins.right());
    setup.marginBottom = static_cast<float>(margins.bottom());
    return setup;
}

void applyPageSetup(QPrinter& printer, const TPageSetup& setup)
{
    // Portrait form for either order of width and height: 297 by 210 gives 210 by 297, and the
    // orientation below turns it.
    const QSizeF portrait(std::min(setup.pageWidth, setup.pageHeight), std::max(setup.pageWidth, setup.pageHeight));
    // FuzzyMatch lets a size close to a standard paper be taken as that paper.
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    printer.setPageLayout(QPageLayout(size, setup.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(setup.marginLeft, setup.marginTop, setup.marginRight,
                                                setup.marginBottom),
                                      QPageLayout::Millimeter));
}

Status QtPrinterSheets::begin(const TPageSetup& setup)
{
    applyPageSetup(printer_, setup);
    // The sheets are the whole paper: the print layout keeps the margins itself. Set after the
    // layout, which brings Qt's own margins back.
    printer_.setFullPage(true);
    // A fixed resolution, so the device-pixel sizes below do not depend on the printer's default.
    printer_.setResolution(300);
    if (!painter_.begin(&printer_)) {
        const QString file = printer_.outputFileName();
        // With no output file set the failure is a general one; otherwise the message names the
        // file that could not be written.
        return Failure{file.isEmpty() ? builtInEnglish("PrinterNotStarted")
                                      : fillInPhrase(builtInEnglish("PrinterCannotWrite"), {file.toStdString()})};
    }
    const QRectF paper = printer_.paperRect(QPrinter::DevicePixel);
    // The canvas covers the whole paper, which matches setFullPage above.
    canvas_.emplace(painter_, static_cast<float>(paper.width()), static_cast<float>(paper.height()));
    canvas_->setVectorGrid(kSheetGridUnits);
    return {};
}

TCanvas2D& QtPrinterSheets::nextSheet()
{
    // The first call uses the page the printer starts with, and each later call opens a new one.
    if (sheets_++ > 0)
        printer_.newPage();
    return *canvas_;
}

TPointF QtPrinterSheets::sheetSize() const
{
    // Uses the same device-pixel units the canvas was sized in.
    const QRectF paper = printer_.paperRect(QPrinter::DevicePixel);
    return {static_cast<float>(paper.width()), static_cast<float>(paper.height())};
}

Status QtPrinterSheets::end()
{
    if (!painter_.end())
        return Failure{builtInEnglish("PrinterNotFinished")};
    return {};
}

}  // namespace hw
