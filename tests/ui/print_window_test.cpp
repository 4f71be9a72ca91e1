// Printing from the real window as a user does: Ctrl+P, the calibration notice, the printer
// dialog set to a PDF file, the page setup, a page added in the preview and "Print"; then the
// file, measured on its pages, the page table the document keeps and the page outlines on the
// canvas with F7.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <poppler-qt6.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "canvas/editor.h"
#include "common/geometry_types.h"
#include "model/shape_list.h"
#include "tests/support/pixel_ruler.h"
#include "tests/support/shapes.h"
#include "tests/ui/canvas_window_test.h"
#include "ui/frm_hide.h"

namespace hw {
namespace {

using test::findWidget;

class PrintWindow : public test::CanvasWindowTest {
protected:
    // The window on a 100 x 60 mm piece.
    std::unique_ptr<TfrmHide> startOnRectangle()
    {
        TShapeList doc;
        test::addRectangle(doc, {20, 20}, {100, 60});
        return start(writeProject(doc));
    }

    // Page objects of a PDF as Qt's writer lays them out (uncompressed dictionaries), not
    // counting the page tree's "/Type /Pages".
    static int pdfPageCount(const std::string& pdf)
    {
        int pages = 0;
        const std::string tag = "/Type /Page";
        for (size_t at = pdf.find(tag); at != std::string::npos; at = pdf.find(tag, at + tag.size())) {
            const size_t after = at + tag.size();
            if (after >= pdf.size() || pdf[after] != 's')
                ++pages;
        }
        return pages;
    }

    // Width and height in points of each "/MediaBox [x0 y0 x1 y1]" of a PDF.
    static std::vector<std::pair<double, double>> mediaBoxes(const std::string& pdf)
    {
        std::vector<std::pair<double, double>> boxes;
        const std::string tag = "/MediaBox [";
        for (size_t at = pdf.find(tag); at != std::string::npos; at = pdf.find(tag, at + tag.size())) {
            std::istringstream numbers(pdf.substr(at + tag.size(), 80));
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            if (numbers >> x0 >> y0 >> x1 >> y1)
                boxes.emplace_back(x1 - x0, y1 - y0);
        }
        return boxes;
    }

    // Ctrl+P on the canvas and each dialog in turn as it becomes the modal one: the printer
    // dialog set to a PDF file, the page setup turned upright, a page added in the preview (with
    // the rulers inside the print area when asked) and "Print". Returns the dialogs met.
    std::vector<std::string> printToPdf(const std::filesystem::path& pdf, bool rulerInside)
    {
        std::vector<std::string> met;
        int step = 0;
        test::whenModalShows([&met, &step, pdf, rulerInside](QWidget& modal) {
            if (step == 0) {
                auto* dialog = qobject_cast<QPrintDialog*>(&modal);
                if (!dialog)
                    return false;
                met.push_back("print");
                // Qt's dialog writes its own boxes into the printer on OK, so the file is chosen
                // there, as a user would: the PDF entry and a file name typed over the suggestion.
                auto* printers = findWidget<QComboBox>(*dialog, "printers");
                printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
                auto* file = findWidget<QLineEdit>(*dialog, "filename");
                file->selectAll();
                QTest::keyClicks(file, QString::fromStdString(pdf.string()));
                dialog->accept();
                step = 1;
                return false;
            }
            if (step == 1) {
                auto* dialog = qobject_cast<QPageSetupDialog*>(&modal);
                if (!dialog)
                    return false;
                met.push_back("page setup");
                // The window offers A4 landscape; the sheet is turned upright, clicked on the
                // round box itself as the button is wider than its caption.
                auto* portrait = findWidget<QRadioButton>(*dialog, "portrait");
                QStyleOptionButton box;
                box.initFrom(portrait);
                QTest::mouseClick(
                    portrait, Qt::LeftButton, {},
                    portrait->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &box, portrait).center());
                dialog->accept();
                step = 2;
                return false;
            }
            if (modal.objectName() != QStringLiteral("frmPreview"))
                return false;
            met.push_back("preview");
            QTest::mouseClick(findWidget<QPushButton>(modal, "btnAddPage"), Qt::LeftButton);
            auto* inside = findWidget<QCheckBox>(modal, "chkPreview_RulerInside");
            if (inside->isChecked() != rulerInside)
                inside->click();
            QTest::mouseClick(findWidget<QPushButton>(modal, "btnExecutePrint"), Qt::LeftButton);
            return true;
        });
        QTest::keyClick(pbox_, Qt::Key_P, Qt::ControlModifier);
        return met;
    }
};

TEST_F(PrintWindow, CtrlPThroughTheDialogsPrintsTwoPagesToPdfAndF7ShowsTheirOutlines)
{
    auto window = startOnRectangle();
    TEditor& editor = window->editor();
    const std::filesystem::path pdf = folder_ / "printed.pdf";
    const size_t shownBefore = dialogs_.shown().size();

    EXPECT_EQ(printToPdf(pdf, false), (std::vector<std::string>{"print", "page setup", "preview"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The calibration notice, then where the file went: an error of the printer would be shown.
    const auto& shown = dialogs_.shown();
    ASSERT_EQ(shown.size(), shownBefore + 2);
    EXPECT_NE(shown[shownBefore].text.find("100mm scales"), std::string::npos) << shown[shownBefore].text;
    EXPECT_EQ(shown.back().text, "The PDF was saved as " + pdf.string());

    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string bytes = test::fileContent(pdf);
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_EQ(pdfPageCount(bytes), 2);
    // Each sheet is the paper chosen: A4 portrait, 595 x 842 points.
    const std::vector<std::pair<double, double>> sheets = mediaBoxes(bytes);
    ASSERT_EQ(sheets.size(), 2u);
    for (const auto& [width, height] : sheets) {
        EXPECT_NEAR(width, 595, 1);
        EXPECT_NEAR(height, 842, 1);
    }
    // The document keeps the page added, and the canvas has both outlines to show.
    EXPECT_EQ(editor.PathList().FPrintOffset.size(), 2u);
    ASSERT_EQ(editor.renderFlags.printing.FPrintAreas.size(), 2u);
    for (const TRectF& area : editor.renderFlags.printing.FPrintAreas)
        EXPECT_LT(area.width(), area.height());

    const bool outlines = editor.renderFlags.shows.FShowPrintAreas;
    QTest::keyClick(pbox_, Qt::Key_F7);
    EXPECT_NE(editor.renderFlags.shows.FShowPrintAreas, outlines);
}

// The window's printer puts the sheet where the command line's PDF does: the print area inside
// 15 mm margins starts at the boundary, 5 mm above and left of the piece, so the 100 x 60 mm
// rectangle drawn from (20, 20) lies 20 mm from the paper's edges; the 100 mm scales measure
// true beyond the print area's corner, or inside it with "Print ruler inside".
TEST_F(PrintWindow, SheetsFromThePrinterLieWhereTheCommandLinePutsThem)
{
    auto window = startOnRectangle();
    for (const bool rulerInside : {false, true}) {
        SCOPED_TRACE(rulerInside ? "ruler inside" : "ruler outside");
        const std::filesystem::path pdf = folder_ / (rulerInside ? "inside.pdf" : "outside.pdf");
        printToPdf(pdf, rulerInside);
        const std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(QString::fromStdString(pdf.string()));
        ASSERT_TRUE(doc);
        ASSERT_GE(doc->numPages(), 2);  // each run adds a page
        const QImage page = doc->page(0)->renderToImage(254, 254);
        ASSERT_NEAR(page.width() / test::kPagePixelsPerMm, 210, 0.2);

        const std::vector<test::PixelRun> across = test::runs(page, true, 50, test::isDark);
        const std::vector<test::PixelRun> down = test::runs(page, false, 70, test::isDark);
        ASSERT_EQ(across.size(), 2u);
        ASSERT_EQ(down.size(), 2u);
        EXPECT_NEAR(across[0].middle(), 20, 0.2);
        EXPECT_NEAR(across[1].middle() - across[0].middle(), 100, 0.2);
        EXPECT_NEAR(down[0].middle(), 20, 0.2);
        EXPECT_NEAR(down[1].middle() - down[0].middle(), 60, 0.2);

        const float beyond = rulerInside ? 0 : 5;
        const TPointF corner(210 - 15 + beyond, 297 - 15 + beyond);
        EXPECT_NEAR(test::scaleLength(page, true, corner), 100, 0.2);
        EXPECT_NEAR(test::scaleLength(page, false, corner), 100, 0.2);
    }
}

}  // namespace
}  // namespace hw
