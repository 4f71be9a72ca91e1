#include "platform/qt/png_export.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "app/script_dialogs.h"
#include "canvas/canvas2d.h"
#include "canvas/editor.h"
#include "platform/qt/qpainter_canvas.h"
#include "tests/support/shapes.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

using Picture = void (*)(TCanvas2D&);

// A white image with a red square from (10,5) to (20,15).
void paintSquare(TCanvas2D& canvas)
{
    canvas.clear(0xFFFFFFFF);
    canvas.fillRect({10, 5, 20, 15}, 0xFFFF0000, 1);
}

// Antialiased edges across every row, see-through colours on a transparent background (the
// file holds them unpremultiplied) and text: what would show a seam between bands.
void paintSeams(TCanvas2D& canvas)
{
    canvas.fillEllipse({3.3f, 2.7f, 41.6f, 37.2f}, 0x80FF8000, 0.7f);
    canvas.strokeLine({0.5f, 39.5f}, {44.2f, 0.3f}, {0xFF0000FF, 2.6f, TStrokeDash::Solid, 1});
    canvas.strokeLine({2.25f, 1.75f}, {40.75f, 38.25f}, {0xC0008000, 1.3f, TStrokeDash::Dash, 0.9f});
    TPathData wave;
    wave.MoveTo({1, 20});
    wave.CurveTo({15, -10}, {30, 50}, {44, 20});
    canvas.strokePath(wave, {0xFF202020, 3.7f, TStrokeDash::Solid, 1});
    canvas.drawText({5, 12, 40, 30}, "Hw", 11, 0xFF000000, TTextAlign::Center);
}

// The picture as a band of a whole image: moved up by the rows above the band.
TImagePainter banded(Picture picture)
{
    return [picture](TCanvas2D& canvas, int top) {
        if (top != 0)
            canvas.setTransform(TMatrix::translation(0, -top));
        picture(canvas);
    };
}

QImage readPng(const std::filesystem::path& file)
{
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The largest difference of a premultiplied channel between two images of the same size.
int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

// Qt's stroker does not give a stroke moved by whole pixels exactly the same coverage: edges may
// differ by a few levels. A seam (a stroke cut at a band's edge, missing or painted twice)
// differs by far more.
constexpr int kRoundingLevels = 4;

class PngExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    static void TearDownTestSuite() { app_.reset(); }

private:
    static inline int argc_ = 1;
    static inline char name_[] = "hw_platform_qt_tests";
    static inline char* argv_[] = {name_, nullptr};
    static inline std::unique_ptr<QGuiApplication> app_;
};

TEST_F(PngExportTest, WritesTheImageWithItsResolution)
{
    test::TempFolder temp;
    const auto file = temp / "out.png";
    test::putFile(file, "an older file");
    QtImageWriter writer;
    ASSERT_TRUE(writer.writePng(file, 30, 20, 254, banded(paintSquare)));

    const QImage image(QString::fromStdString(file.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 30);
    EXPECT_EQ(image.height(), 20);
    // 254 dots per inch are 10000 a metre: the image prints at its true size.
    EXPECT_EQ(image.dotsPerMeterX(), 10000);
    EXPECT_EQ(image.dotsPerMeterY(), 10000);
    EXPECT_EQ(image.pixelColor(15, 10), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 255, 255));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);  // RGBA in the file, as before
    EXPECT_EQ(temp.listing(), std::vector<std::string>{"out.png"});
}

// Bands of any height give the image Qt wrote when it painted the whole picture at once, and
// colours that are partly see-through come out unchanged.
TEST_F(PngExportTest, BandsMatchTheWholeImage)
{
    struct Case {
        const char* name;
        Picture picture;
        int width, height;
        double dpi;
    };
    const Case cases[] = {
        {"square", paintSquare, 30, 20, 254},
        {"seams", paintSeams, 45, 40, 96},
        {"seams, odd resolution", paintSeams, 45, 41, 72.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage whole(c.width, c.height, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMetre = static_cast<int>(std::lround(c.dpi / 0.0254));
        whole.setDotsPerMeterX(dotsPerMetre);
        whole.setDotsPerMeterY(dotsPerMetre);
        whole.fill(Qt::transparent);
        {
            QPainter painter(&whole);
            QPainterCanvas canvas(painter, static_cast<float>(c.width), static_cast<float>(c.height));
            c.picture(canvas);
        }
        test::TempFolder temp;
        const auto reference = temp / "qt.png";
        ASSERT_TRUE(whole.save(QString::fromStdString(reference.string()), "PNG"));
        const QImage expected = readPng(reference);

        for (const int rows : {0, 1, 7, c.height - 1}) {
            SCOPED_TRACE(rows);
            const auto file = temp / "banded.png";
            QtImageWriter writer(rows);
            ASSERT_TRUE(writer.writePng(file, c.width, c.height, c.dpi, banded(c.picture)));
            // In one band, exactly as before.
            EXPECT_LE(largestDifference(readPng(file), expected), rows == 0 ? 0 : kRoundingLevels);
            const QImage read(QString::fromStdString(file.string()));
            EXPECT_EQ(read.dotsPerMeterX(), dotsPerMetre);
            EXPECT_EQ(read.dotsPerMeterY(), dotsPerMetre);
        }
    }
}

// The export of a drawing: each band paints the shapes that reach into it, lines thicker than
// a band included, and the rows join up exactly.
TEST_F(PngExportTest, DrawingBandsJoinWithoutSeams)
{
    TScriptDialogs dialogs(nullptr);
    TEditor editor(dialogs, nullptr);
    TDocumentController& doc = editor.FDocument;
    auto style = [&](float thickness) {
        return test::ShapeStyle{
            .id = doc.newId(), .pallet = -1, .color = 0xFF802020, .thickness = thickness, .dash = TStrokeDash::Solid};
    };
    doc.addShape(test::line({10, 10}, {60, 12}, style(10)));
    doc.addShape(test::line({10, 14}, {60, 14}, style(80)));  // 8 mm wide: several bands at once
    doc.addShape(test::circle({35, 30}, 20, style(5)));
    doc.addShape(test::bezier({5, 40}, {20, 5}, {45, 60}, {65, 25}, style(15)));

    for (const double dpi : {100.0, 150.0}) {
        SCOPED_TRACE(dpi);
        const auto layout = imageLayout(editor, dpi);
        ASSERT_TRUE(layout) << layout.error();
        const TImagePainter paint = [&](TCanvas2D& canvas, int top) { paintDrawing(editor, canvas, *layout, {}, top); };
        test::TempFolder temp;
        ASSERT_TRUE(QtImageWriter().writePng(temp / "whole.png", layout->width, layout->height, dpi, paint));
        ASSERT_TRUE(QtImageWriter(7).writePng(temp / "bands.png", layout->width, layout->height, dpi, paint));
        const QImage whole = readPng(temp / "whole.png");
        const QImage bands = readPng(temp / "bands.png");
        ASSERT_EQ(whole.size(), QSize(layout->width, layout->height));
        EXPECT_LE(largestDifference(bands, whole), kRoundingLevels);
    }
}

TEST_F(PngExportTest, RefusesSizesItCannotWrite)
{
    struct Case {
        int width, height;
        const char* error;
    };
    const Case cases[] = {
        {0, 20, "an image needs at least one pixel"},
        {20, -1, "an image needs at least one pixel"},
        {kMaxExportSide + 1, 1, "more than 1000000 on a side"},
        {1, kMaxExportSide + 1, "more than 1000000 on a side"},
        {400'000, 400'000, "pixels in all"},
    };
    test::TempFolder temp;
    const auto file = temp / "out.png";
    test::putFile(file, "an older file");
    QtImageWriter writer;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        int paints = 0;
        const Status s = writer.writePng(file, c.width, c.height, 300, [&](TCanvas2D&, int) { ++paints; });
        ASSERT_FALSE(s);
        EXPECT_EQ(s.error().rfind(file.string() + ": ", 0), 0u) << s.error();
        EXPECT_NE(s.error().find(c.error), std::string::npos) << s.error();
        EXPECT_EQ(paints, 0);
        EXPECT_EQ(test::fileContent(file), "an older file");
        EXPECT_EQ(temp.listing(), std::vector<std::string>{"out.png"});
    }
}

// Noise does not compress: the file grows with every band.
void paintNoise(TCanvas2D& canvas, int top)
{
    auto state = static_cast<unsigned>(top) * 7919u + 12345u;
    for (int y = 0; y < static_cast<int>(canvas.height()); ++y)
        for (int x = 0; x < static_cast<int>(canvas.width()); ++x) {
            state = state * 1103515245u + 12345u;
            canvas.fillRect({static_cast<float>(x), static_cast<float>(y), x + 1.0f, y + 1.0f},
                            0xFF000000u | (state >> 8), 1);
        }
}

// Keeps the file size limit (and the signal that breaking it raises) for the test's scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(PngExportTest, FailureNamesTheFileAndWritesNothing)
{
    test::TempFolder temp;
    test::putFile(temp / "plain", "a file, not a folder");
    test::putFile(temp / "full.png", "an older file");
    struct Case {
        std::filesystem::path file;
        const char* error;
    };
    const Case cases[] = {
        {temp / "missing" / "out.png", "No such file or directory"},
        {temp / "plain" / "out.png", "Not a directory"},
        // Fails half-way: the disk is full once 100 kB are written.
        {temp / "full.png", "File too large"},
    };
    QtImageWriter writer(16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        Status s;
        {
            const FileSizeLimit limit(100'000);
            s = writer.writePng(c.file, 300, 300, 300, paintNoise);
        }
        ASSERT_FALSE(s);
        EXPECT_NE(s.error().find(c.file.string()), std::string::npos) << s.error();
        EXPECT_NE(s.error().find(c.error), std::string::npos) << s.error();
        EXPECT_EQ(temp.listing(), (std::vector<std::string>{"full.png", "plain"}));
    }
    EXPECT_EQ(test::fileContent(temp / "full.png"), "an older file");
}

}  // namespace
}  // namespace hw
