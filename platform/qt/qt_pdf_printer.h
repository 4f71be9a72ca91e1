#pragma once
// PDF files of printed sheets through Qt's PDF writer: vector output at 300 device units an
// inch, as a printer at its usual resolution, its points on a grid eight times finer. The sheets
// are gathered in memory and written as one atomic file replacement when the job ends well, so
// every write is checked (Qt's own file saving reports a full disk as success) and a failed job
// leaves the old file as it was.

#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>

#include <filesystem>
#include <memory>
#include <optional>

#include "app/print_pages.h"
#include "platform/qt/qpainter_canvas.h"

namespace hw {

class QtPdfPrinter final : public TSheetPrinter {
public:
    explicit QtPdfPrinter(std::filesystem::path file);
    ~QtPdfPrinter() override;

    Status begin(const TPageSetup& setup) override;
    TCanvas2D& nextSheet() override;
    TPointF sheetSize() const override;
    Status end() override;
    std::filesystem::path outputFile() const override { return file_; }

private:
    std::filesystem::path file_;
    QBuffer out_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    std::optional<QPainterCanvas> canvas_;
    int sheets_ = 0;
};

class QtPdfPrinterFactory final : public TPdfPrinterFactory {
public:
    std::unique_ptr<TSheetPrinter> pdfFile(const std::filesystem::path& file) override
    {
        return std::make_unique<QtPdfPrinter>(file);
    }
};

}  // namespace hw
