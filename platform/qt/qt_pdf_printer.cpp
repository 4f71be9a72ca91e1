/*
 * Renders sheets through QPdfWriter and a QPainter into an in-memory QBuffer, then writes the
 * finished PDF to the file in one step. Calls go begin, then nextSheet once per sheet, then end.
 * sheetSize and nextSheet use the writer and canvas that begin created. end closes the painter and
 * destroys the writer before it takes the buffer's bytes.
 */
#include "platform/qt/qt_pdf_printer.h"

#include <QPageLayout>
#include <QPageSize>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <unistd.h>

#include "common/atomic_file.h"
#include "common/multi_lang.h"

namespace hw {

namespace {

// Device units per inch, so writer_->width() for an A4 portrait sheet, 210 mm wide, is about 2480.
constexpr int kDeviceDpi = 300;

}  // namespace

QtPdfPrinter::QtPdfPrinter(std::filesystem::path file)
    : file_(std::move(file))
{
}

QtPdfPrinter::~QtPdfPrinter()
{
    // A job abandoned before end leaves the painter active, and painting is closed here.
    if (painter_.isActive())
        painter_.end();
}

Status QtPdfPrinter::begin(const TPageSetup& setup)
{
    // The file is written at the end; a folder that cannot take it is refused before the work.
    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
    // The folder needs both write and search permission. On failure, errno holds the reason shown
    // in the message.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return Failure{fillInPhrase(builtInEnglish("CannotWriteFile"),
                                    {file_.string(), std::generic_category().message(errno)})};
    out_.open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(&out_);
    writer_->setResolution(kDeviceDpi);
    writer_->setCreator(QStringLiteral("Hidewright"));
    // The paper as it lies: a landscape sheet is the portrait size turned.
    const QSizeF portrait(std::min(setup.pageWidth, setup.pageHeight), std::max(setup.pageWidth, setup.pageHeight));
    // ExactMatch keeps the given size instead of snapping it to a nearby standard paper.
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    const QPageLayout layout(size, setup.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (!writer_->setPageLayout(layout))
        return Failure{fillInPhrase(builtInEnglish("PdfPageRefused"), {file_.string(), std::to_string(setup.pageWidth),
                                                                      std::to_string(setup.pageHeight)})};
    if (!painter_.begin(writer_.get()))
        return Failure{fillInPhrase(builtInEnglish("PdfNotStarted"), {file_.string()})};
    // The canvas spans the writer's whole page in device units.
    canvas_.emplace(painter_, static_cast<float>(writer_->width()), static_cast<float>(writer_->height()));
    canvas_->setVectorGrid(kSheetGridUnits);
    return {};
}

TCanvas2D& QtPdfPrinter::nextSheet()
{
    // The first call draws on the page the writer starts with, and each later call opens a new
    // page.
    if (sheets_++ > 0)
        writer_->newPage();
    return *canvas_;
}

TPointF QtPdfPrinter::sheetSize() const
{
    return {static_cast<float>(writer_->width()), static_cast<float>(writer_->height())};
}

Status QtPdfPrinter::end()
{
    if (!painter_.end())
        return Failure{fillInPhrase(builtInEnglish("PdfNotFinished"), {file_.string()})};
    writer_.reset();
    const QByteArray& bytes = out_.buffer();
    return writeFileAtomically(file_, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace hw
