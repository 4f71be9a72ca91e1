#pragma once
// Printing the pages of a print layout, one sheet each, at true scale: the drawing as printed
// (white paper, black or coloured lines, holes as dots when asked), the margins blanked for
// tiles, the tile marks and the 100 mm scales. A printer and a PDF file take the same sheets.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "common/geometry_types.h"
#include "common/result.h"
#include "exchange/print_layout.h"

namespace hw {

class TCanvas2D;
class TEditor;
struct TRenderFlags;

// The preview's choices that change the sheets.
struct TPrintOptions {
    bool chkPrintInColor = false;
    float nbPrintLineThickFactor = 1;  // 0.1 ... 10
    bool chkPrintStitchingHoleAsDot = false;
    bool chkPreview_RulerInside = false;
    bool chkPrintIntoMergin = true;  // shapes may run into the margins (off for tiles)
    bool chkPrintSelectedShapesOnly = false;
};

// The render flags that paint the drawing as printed (the caller keeps the editor's own under an
// EditorStateGuard): on paper, or in the preview, which may still show the lines that never print.
void setPrintFlags(TRenderFlags& flags, const TPrintOptions& options, bool previewing, bool showIgnored);

// Where sheets go. The platform supplies it: a printer, or a PDF file written whole at the end.
class TSheetPrinter {
public:
    virtual ~TSheetPrinter() = default;
    // Starts the job on paper of the setup's size; the sheets are the whole paper.
    virtual Status begin(const TPageSetup& setup) = 0;
    // The next sheet (the first after begin): a canvas in device units of the whole paper.
    virtual TCanvas2D& nextSheet() = 0;
    // The paper in device units, and device units a millimetre.
    virtual TPointF sheetSize() const = 0;
    virtual Status end() = 0;
    // The file the sheets went to, when they went to one rather than to paper.
    virtual std::filesystem::path outputFile() const { return {}; }
};

// Prints every page of `layout` that prints. Fails, printing nothing more, when the printer does;
// the editor's view and flags are as they were afterwards in every case.
Status printPages(TEditor& editor, const TPrintLayout& layout, const TPrintOptions& options, TSheetPrinter& printer);

// A PDF file of sheets, supplied by the platform.
class TPdfPrinterFactory {
public:
    virtual ~TPdfPrinterFactory() = default;
    virtual std::unique_ptr<TSheetPrinter> pdfFile(const std::filesystem::path& file) = 0;
};

// The command line's PDF: --paper A4|A3|Letter|Legal, --landscape, --margin MM, --color,
// --thickness X, --holes-as-dots, --tile COLUMNS [--overlap MM]; options by name with their
// dashes, a flag with an empty value. Without --tile, the document's own page table.
Status exportPdf(TEditor& editor, const std::filesystem::path& file, const std::map<std::string, std::string>& options,
                 TPdfPrinterFactory& pdf);

// The export options of PDF, for the command line's checks.
const std::vector<std::string>& pdfExportOptions();

}  // namespace hw
