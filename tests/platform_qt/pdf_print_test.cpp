// Printed PDFs measured as a crafter measures paper: the pages rendered by poppler at 10 pixels a
// millimetre, the 100 mm scales and a 100 x 60 mm rectangle measured with a ruler of pixels, with
// and without a printer calibration, and tiles that overlap and whose marks line up.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <poppler-qt6.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "app/headless_session.h"
#include "canvas/editor.h"
#include "model/shape_list.h"
#include "platform/qt/qt_pdf_printer.h"
#include "tests/support/pixel_ruler.h"
#include "tests/support/script_session.h"
#include "tests/support/shapes.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

using test::isDark;
using test::isRed;
using test::PixelRun;
using test::runs;
using test::scaleLength;

constexpr double kPixelsPerMm = test::kPagePixelsPerMm;
constexpr double kTolerance = 0.2;  // mm

class PdfPrint : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    static void TearDownTestSuite() { app_.reset(); }

    QtPdfPrinterFactory pdf;
    test::ScriptSession script{THeadlessPlatform{nullptr, nullptr, &pdf}};

    // The rectangle drawn as four lines from (left, top).
    void openRectangle(TPointF topLeft, TPointF size)
    {
        TShapeList doc;
        test::addRectangle(doc, topLeft, size);
        script.open(doc);
    }

    // The project printed to PDF with the command line's options.
    std::unique_ptr<Poppler::Document> printed(const std::vector<std::pair<std::string, std::string>>& options)
    {
        const auto file = script.temp / "out.pdf";
        TExportSettings settings;
        std::vector<std::string> names;
        for (const auto& [name, value] : options) {
            settings.extra[name] = value;
            names.push_back(name);
        }
        const Status s = script.session().exportTo(file, settings, names);
        EXPECT_TRUE(s) << s.error();
        return Poppler::Document::load(QString::fromStdString(file.string()));
    }

    // The same, its pages rendered.
    std::vector<QImage> print(const std::vector<std::pair<std::string, std::string>>& options)
    {
        std::vector<QImage> pages;
        const std::unique_ptr<Poppler::Document> doc = printed(options);
        if (!doc)
            return pages;
        for (int i = 0; i < doc->numPages(); ++i)
            pages.push_back(doc->page(i)->renderToImage(254, 254));
        return pages;
    }

private:
    static inline int argc_ = 1;
    static inline char name_[] = "hw_platform_qt_tests";
    static inline char* argv_[] = {name_, nullptr};
    static inline std::unique_ptr<QGuiApplication> app_;
};

TEST_F(PdfPrint, ScalesAndARectangleMeasureTrueOnPaperAndTheCalibrationStretchesThem)
{
    struct Case {
        const char* name;
        TPointF calibration;
        bool landscape;
        TPointF scales;  // printed lengths expected, mm
    };
    const Case cases[] = {
        {"portrait, 100/100", {100, 100}, false, {100, 100}},
        {"portrait, horizontal 98", {98, 100}, false, {100 / 0.98f, 100}},
        {"landscape, horizontal 98", {98, 100}, true, {100, 100 / 0.98f}},
    };
    openRectangle({20, 20}, {100, 60});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.editor().FOptions.FPrintCalibration = c.calibration;
        std::vector<std::pair<std::string, std::string>> options{{"--paper", "A4"}};
        if (c.landscape)
            options.emplace_back("--landscape", "");
        const std::vector<QImage> pages = print(options);
        ASSERT_EQ(pages.size(), 1u);
        const QImage& page = pages.front();
        const TPointF paper = c.landscape ? TPointF(297, 210) : TPointF(210, 297);
        ASSERT_NEAR(page.width() / kPixelsPerMm, paper.x, 0.2);
        // The scales' corner: 5 drawing mm beyond the print area's bottom-right, 15 mm margins.
        const TPointF ratio(c.scales.x / 100, c.scales.y / 100);
        const TPointF corner(paper.x - 15 + 5 * ratio.x, paper.y - 15 + 5 * ratio.y);
        EXPECT_NEAR(scaleLength(page, true, corner, ratio), c.scales.x, kTolerance);
        EXPECT_NEAR(scaleLength(page, false, corner, ratio), c.scales.y, kTolerance);

        if (c.calibration.x == 100) {
            // The print area starts at the boundary, 5 mm left of and above the drawing: the
            // rectangle's sides lie 20 mm from the paper's top-left edges, 100 x 60 apart.
            const std::vector<PixelRun> across = runs(page, true, 50, isDark);
            const std::vector<PixelRun> down = runs(page, false, 70, isDark);
            ASSERT_EQ(across.size(), 2u);
            ASSERT_EQ(down.size(), 2u);
            EXPECT_NEAR(across[0].middle(), 20, kTolerance);
            EXPECT_NEAR(across[1].middle() - across[0].middle(), 100, kTolerance);
            EXPECT_NEAR(down[1].middle() - down[0].middle(), 60, kTolerance);
        }
    }
}

TEST_F(PdfPrint, AHoleShowsItsOutlineAndARoundCentreMark)
{
    // Holes go to paper in bulk: outlines as one path, centre marks as dots of a round pen.
    TShapeList doc;
    test::addRectangle(doc, {20, 20}, {100, 60});
    test::add(doc, test::hole({60, 50}, test::diamond(1.5f)));
    script.open(doc);
    const std::unique_ptr<Poppler::Document> pdf = printed({{"--paper", "A4"}});
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 1);
    // 100 pixels a millimetre over the 4 mm around the hole, which prints where it is drawn
    // (see the rectangle above).
    constexpr double kFine = 100;
    const QImage area = pdf->page(0)->renderToImage(kFine * 25.4, kFine * 25.4, 58 * kFine, 48 * kFine, 4 * kFine,
                                                    4 * kFine);
    ASSERT_FALSE(area.isNull());
    // The mark's radius is 2 + log10 of the sheet's pixels a millimetre, 300 dpi: 0.26 mm.
    const double diameter = 2 * (2 + std::log10(300 / 25.4)) / (300 / 25.4);
    for (const bool alongRow : {true, false}) {
        SCOPED_TRACE(alongRow ? "across" : "down");
        const std::vector<PixelRun> r = runs(area, alongRow, 2, isDark, kFine);
        ASSERT_EQ(r.size(), 3u);  // the outline, the mark, the outline
        EXPECT_NEAR(r[1].middle(), 2, 0.05);
        EXPECT_NEAR(r[1].to - r[1].from, diameter, 0.03);
    }
}

TEST_F(PdfPrint, TilesOverlapByTheGivenLengthAndTheirMarksLineUp)
{
    // 300 x 200 mm on A4 portrait (a print area of 180 x 267 mm): two tiles side by side.
    openRectangle({20, 20}, {300, 200});
    const std::vector<QImage> pages = print({{"--paper", "A4"}, {"--tile", "2"}, {"--overlap", "12"}});
    ASSERT_EQ(pages.size(), 2u);
    // Paper x to drawing x: the print areas start at the 15 mm margin, the first at the
    // boundary's left (drawing x 15), the second 180 - 12 mm further.
    const double firstLeft = 15;
    const double secondLeft = 15 + 168;
    const auto toDrawing = [](double paperX, double areaLeft) { return areaLeft + paperX - 15; };

    // The rectangle's top side (paper y 20) runs to the first tile's right margin and starts
    // again at the second's left one: the tiles share 12 mm of the drawing.
    const std::vector<PixelRun> first = runs(pages[0], true, 20, isDark);
    const std::vector<PixelRun> second = runs(pages[1], true, 20, isDark);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    const double firstEnds = toDrawing(first.back().to, firstLeft);
    const double secondStarts = toDrawing(second.front().from, secondLeft);
    EXPECT_NEAR(firstEnds - secondStarts, 12, kTolerance);

    // The upright tile marks just inside the top edge: the first tile's right mark and the
    // second's left mark fall on the same line of the drawing.
    const std::vector<PixelRun> firstMarks = runs(pages[0], true, 22, isRed);
    const std::vector<PixelRun> secondMarks = runs(pages[1], true, 22, isRed);
    ASSERT_EQ(firstMarks.size(), 2u);
    ASSERT_EQ(secondMarks.size(), 2u);
    EXPECT_NEAR(toDrawing(firstMarks[1].middle(), firstLeft), toDrawing(secondMarks[0].middle(), secondLeft),
                kTolerance);
}

TEST_F(PdfPrint, TilesCoverTheWholeWidthOrAreRefusedSayingHowManyItTakes)
{
    // 1,583 mm wide: with 180 mm print areas overlapping by 10, the 1,598 mm of the boundary take
    // ten columns.
    openRectangle({20, 20}, {1583, 100});
    const auto file = script.temp / "tiles.pdf";
    TExportSettings settings;
    settings.extra = {{"--tile", "3"}};
    const Status few = script.session().exportTo(file, settings, {"--tile"});
    ASSERT_FALSE(few);
    EXPECT_NE(few.error().find("give --tile 10 or more"), std::string::npos) << few.error();
    EXPECT_FALSE(std::filesystem::exists(file));

    // Ten columns of one row: the last one shows the rectangle's right side, 1,603 mm into the
    // drawing, 58 mm into its print area (which starts 9 x 170 mm from the boundary's left, at
    // drawing x 15).
    const std::vector<QImage> pages = print({{"--paper", "A4"}, {"--tile", "10"}});
    ASSERT_EQ(pages.size(), 10u);
    const std::vector<PixelRun> across = runs(pages.back(), true, 60, isDark);
    ASSERT_EQ(across.size(), 1u);
    EXPECT_NEAR(across[0].middle(), 15 + 1603 - (15 + 9 * 170), kTolerance);
}

TEST_F(PdfPrint, ThePrintCommandAsksItsDialogsAndKeepsThePreviewsPagesInTheDocument)
{
    openRectangle({20, 20}, {100, 60});
    const auto pdfFile = script.temp / "printed.pdf";
    // The printer dialog answered with a file, the page setup and the preview set by name.
    const Status ran = script.run("answer " + pdfFile.string() +
                                  "\nset frmPageSetup.cmbPaper A4\nset frmPageSetup.chkLandscape 1\nanswer ok\n"
                                  "set frmPreview.btnAddPage 1\nanswer ok\naction actPrint\n");
    ASSERT_TRUE(ran) << ran.error();
    const std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(QString::fromStdString(pdfFile.string()));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->numPages(), 2);
    EXPECT_NEAR(doc->page(0)->pageSizeF().width(), 297 / 25.4 * 72, 0.5);
    // The added page is the document's now, and the document is changed.
    EXPECT_EQ(script.editor().PathList().FPrintOffset.size(), 2u);
    EXPECT_TRUE(script.editor().PathList().FIsChanged);
    EXPECT_EQ(script.editor().renderFlags.printing.FPrintAreas.size(), 2u);

    // Cancelled at the printer: nothing printed, nothing asked after.
    std::filesystem::remove(pdfFile);
    ASSERT_TRUE(script.run("answer cancel\naction actPrint\n"));
    EXPECT_FALSE(std::filesystem::exists(pdfFile));

    // An empty drawing says so and asks nothing. (The changed document would be offered for
    // saving first: a fresh session.)
    script.restart();
    script.open(TShapeList{});
    ASSERT_TRUE(script.run("action actPrint\n"));
    EXPECT_FALSE(std::filesystem::exists(pdfFile));
}

TEST_F(PdfPrint, BadOptionsAreRefusedAndWriteNothing)
{
    openRectangle({20, 20}, {100, 60});
    const auto file = script.temp / "bad.pdf";
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"--paper", "B5"}, {"--margin", "200"}, {"--thickness", "0"}, {"--tile", "2.5"}, {"--overlap", "5"}}) {
        SCOPED_TRACE(name + " " + value);
        TExportSettings settings;
        settings.extra[name] = value;
        EXPECT_FALSE(script.session().exportTo(file, settings, {name}));
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST_F(PdfPrint, AFullDiskFailsTheExportWithTheSystemsReasonAndKeepsTheOldFile)
{
    // The disk filling up mid-file, as a file-size limit of 1 KB makes it: every write past it
    // fails. The PDF of this drawing is larger.
    openRectangle({20, 20}, {100, 60});
    const auto file = script.temp / "old.pdf";
    const std::string old = "the PDF printed yesterday";
    ASSERT_TRUE(writeFileAtomically(file, old));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Status s = script.session().exportTo(file, TExportSettings{}, {});
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find("File too large"), std::string::npos) << s.error();
    EXPECT_EQ(readWholeFile(file).value(), old);
    for (const auto& entry : std::filesystem::directory_iterator(script.temp.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".old.pdf.")) << "left behind: " << entry.path();

    // Without the limit the same export succeeds.
    ASSERT_TRUE(script.session().exportTo(file, TExportSettings{}, {}));
    EXPECT_GT(std::filesystem::file_size(file), 1024u);
}

}  // namespace
}  // namespace hw
