#pragma once
// Printed sheets on a printer the user chose in Qt's print dialog (which also offers printing to
// a PDF file): the whole paper at the printer's resolution, no margins of Qt's own.

#include <QPainter>
#include <QPrinter>

#include <filesystem>
#include <memory>
#include <optional>

#include "app/print_pages.h"
#include "platform/qt/qpainter_canvas.h"

namespace hw {

class QtPrinterSheets final : public TSheetPrinter {
public:
    // The printer must outlive the sheets.
    explicit QtPrinterSheets(QPrinter& printer) : printer_(printer) {}
    ~QtPrinterSheets() override;

    Status begin(const TPageSetup& setup) override;
    TCanvas2D& nextSheet() override;
    TPointF sheetSize() const override;
    Status end() override;

private:
    QPrinter& printer_;
    QPainter painter_;
    std::optional<QPainterCanvas> canvas_;
    int sheets_ = 0;
};

// The page layout Qt's dialogs hold, as the print layout reads it (mm), and back.
TPageSetup pageSetupOf(const QPrinter& printer);
void applyPageSetup(QPrinter& printer, const TPageSetup& setup);

}  // namespace hw
