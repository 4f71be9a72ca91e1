// Fixture documents painted offscreen through the Qt canvas and compared with reference images
// in tests/data/golden. A mismatch (or a missing reference) leaves the actual image and a
// difference image in <build>/golden; scripts/accept-golden takes them as the new references.

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "model/hw_path.h"
#include "platform/qt/offscreen_image.h"
#include "platform/qt/qpainter_canvas.h"
#include "tests/support/fake_text_layout.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Largest difference of one colour channel still taken as equal: room for rounding in the
// rasteriser, far below what a moved line or a changed colour makes.
constexpr int kChannelTolerance = 3;

int channelDifference(QRgb a, QRgb r)
{
    return std::max({std::abs(qRed(a) - qRed(r)), std::abs(qGreen(a) - qGreen(r)), std::abs(qBlue(a) - qBlue(r)),
                     std::abs(qAlpha(a) - qAlpha(r))});
}

// A pixel matches when the other image holds its colour at the same place or one pixel away:
// antialiased glyph edges shift by a fraction of a pixel between compilers and sanitizer
// builds, while a moved line, a missing shape or a changed colour still shows. Checked both
// ways, so that a thin stroke gone from the new image shows as well as one added to it.
bool matchesNearby(const QImage& reference, int x, int y, QRgb a)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int rx = x + dx;
            const int ry = y + dy;
            if (rx >= 0 && ry >= 0 && rx < reference.width() && ry < reference.height() &&
                channelDifference(a, reference.pixel(rx, ry)) <= kChannelTolerance)
                return true;
        }
    }
    return false;
}

class GoldenImageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    static void TearDownTestSuite() { app_.reset(); }

    GoldenImageTest() { editor.FView.FOffset = {20, 20}; }

    THW_Path* add(std::unique_ptr<THW_Path> s) { return editor.FDocument.addShape(std::move(s)); }

    // The pen of the editor's line type, as the drawing tools take it.
    test::ShapeStyle pen(int pallet)
    {
        const TDrawPalette& e = editor.FPalette.entry(pallet);
        return {.id = editor.FDocument.newId(),
                .pallet = pallet,
                .color = e.color(),
                .thickness = e.FThickness,
                .dash = e.FDash};
    }

    THW_Path* line(TPointF a, TPointF b, int pallet = 0) { return add(test::line(a, b, pen(pallet))); }

    THW_Path* hole(TPointF c)
    {
        return add(test::hole(c, test::diamond(0.6f), pen(kStitchingHolePaletteIndex)));
    }

    THW_Path* rectangle(TRectF r, int pallet)
    {
        auto s = test::newShape(pen(pallet));
        s->FData.MoveTo(r.topLeft());
        s->FData.LineTo({r.Right, r.Top});
        s->FData.LineTo(r.bottomRight());
        s->FData.LineTo({r.Left, r.Bottom});
        s->FData.ClosePath();
        return add(std::move(s));
    }

    // A pattern piece: a filled outline with a seam of holes, a curved flap, a circle crossed by
    // a line, an arc with its handles, a dimension-like arrow and a lettered label.
    void buildPatternPiece()
    {
        THW_Path* piece = rectangle({0, 0, 12, 8}, 10);
        piece->FOpacity = 0.3f;
        for (int i = 0; i < 5; ++i)
            hole({2.0f + 2.0f * static_cast<float>(i), 1.5f});
        line({1, 1.5f}, {11, 1.5f}, 1);
        add(test::bezier({0, 8}, {3, 14}, {9, 14}, {12, 8}, pen(0)))->FSelected = true;
        add(test::circle({20, 4}, 6, pen(4)));
        line({14, 4}, {26, 4}, 3);  // crosses the circle twice
        add(test::arcBetween({20, 13}, {24, 13}, {20, 17}, 90, pen(7)))->FSelected = true;
        THW_Path* arrow = line({14, 18}, {26, 18}, 2);
        arrow->FShowArrowSt = arrow->FShowArrowEd = true;
        auto label = test::newShape(pen(2));
        label->drawTextPath(textLayout, "Hide", {1, 16}, 4, 0, "DejaVu Sans", 0, 1);
        add(std::move(label));
    }

    // A seam of linked holes along a line, and a ring of four holes, with the thread points a
    // slanted blade gives; `colourFrom` onwards the seam's thread is red.
    void buildStitchedSeam(int colourFrom)
    {
        editor.FView.FScale = {10, 10};
        line({2, 5}, {26, 5}, 1);
        std::vector<THW_Path*> seam;
        for (int i = 0; i < 7; ++i)
            seam.push_back(hole({3.0f + 3.5f * static_cast<float>(i), 5}));
        std::vector<THW_Path*> ring;
        for (const TPointF c : {TPointF{8, 12}, TPointF{14, 12}, TPointF{14, 17}, TPointF{8, 17}})
            ring.push_back(hole(c));
        const auto link = [](const std::vector<THW_Path*>& holes, bool closed) {
            for (size_t i = 0; i < holes.size(); ++i) {
                const size_t next = (i + 1) % holes.size();
                if (next == 0 && !closed)
                    break;
                holes[i]->FNextStitchID = holes[next]->FID;
                holes[next]->FPrevStitchID = holes[i]->FID;
            }
        };
        link(seam, false);
        link(ring, true);
        for (size_t i = 0; i < seam.size(); ++i)
            seam[i]->FThreadColor = static_cast<int>(i) >= colourFrom ? 0xFFFF0000 : kDefaultThreadColor;
        for (const auto& s : editor.PathList()) {
            s->FStitchIn = s->FCenter + TPointF{0.3f, -0.5f};
            s->FStitchOut = s->FCenter + TPointF{-0.3f, 0.5f};
        }
        editor.FOptions.FShowStitchPattern = true;
    }

    void expectMatchesGolden(const std::string& name)
    {
        const QImage actual = renderEditorImage(editor, kWidth, kHeight).convertToFormat(QImage::Format_ARGB32);
        const QString outDir = QString::fromUtf8(HW_BINARY_DIR "/golden");
        const QString actualPath = outDir + "/" + QString::fromStdString(name) + ".png";
        const QString diffPath = outDir + "/" + QString::fromStdString(name) + ".diff.png";
        QDir().remove(actualPath);  // a stale image must never be taken as a new reference
        QDir().remove(diffPath);

        const QString refPath = QString::fromUtf8(HW_TEST_DATA_DIR "/golden/") + QString::fromStdString(name) + ".png";
        const QImage reference = QImage(refPath).convertToFormat(QImage::Format_ARGB32);
        int mismatches = 0;
        QImage diff(actual.size(), QImage::Format_ARGB32);
        if (reference.size() == actual.size()) {
            for (int y = 0; y < actual.height(); ++y) {
                for (int x = 0; x < actual.width(); ++x) {
                    const QRgb a = actual.pixel(x, y);
                    const bool differs =
                        !matchesNearby(reference, x, y, a) || !matchesNearby(actual, x, y, reference.pixel(x, y));
                    if (differs)
                        ++mismatches;
                    const int grey = qGray(a) / 3;
                    diff.setPixel(x, y, differs ? qRgb(255, 0, 0) : qRgb(grey, grey, grey));
                }
            }
        }
        if (!reference.isNull() && reference.size() == actual.size() && mismatches == 0)
            return;

        QDir().mkpath(outDir);
        actual.save(actualPath);
        if (reference.isNull()) {
            ADD_FAILURE() << "no reference " << refPath.toStdString() << "; wrote " << actualPath.toStdString()
                          << " - look at it, then run scripts/accept-golden " << HW_BINARY_DIR;
            return;
        }
        if (reference.size() == actual.size())
            diff.save(diffPath);
        ADD_FAILURE() << name << ": " << mismatches << " pixels differ from " << refPath.toStdString()
                      << "; actual " << actualPath.toStdString() << ", difference " << diffPath.toStdString()
                      << "; if the change is intended: scripts/accept-golden " << HW_BINARY_DIR;
    }

    test::ScriptedDialogs dialogs;
    // Block glyphs of fixed size: the references show the renderer, not whichever face of a
    // family the machine's font configuration hands out.
    test::FakeTextLayout textLayout;
    TEditor editor{dialogs, &textLayout};

private:
    static inline int argc_ = 1;
    static inline char name_[] = "hw_platform_qt_tests";
    static inline char* argv_[] = {name_, nullptr};
    static inline std::unique_ptr<QGuiApplication> app_;
};

TEST_F(GoldenImageTest, PatternPieceOnBlack)
{
    buildPatternPiece();
    editor.renderFlags.shows.FShow_intersections = true;
    expectMatchesGolden("pattern_piece_black");
}

TEST_F(GoldenImageTest, LayersGroupsAndBannerOnWhite)
{
    editor.actSetGridBackgroundWhiteExecute();
    editor.FView.FScale = {6, 6};
    buildPatternPiece();
    // A second layer that is not the active one: drawn half transparent.
    editor.PathList().addLayer(1, "Lining", true);
    for (const auto& s : editor.PathList())
        if (s->FShapeType != TShapeKind::Hole)
            s->FLayerID = 1;
    // A selected group shows its dotted box instead of handles.
    for (THW_Path* s : {line({30, 2}, {40, 2}, 5), line({30, 6}, {40, 10}, 5)}) {
        s->FGroupID = 900;
        s->FSelected = true;
    }
    editor.FDocument.FIsLayerMoveMode = true;
    expectMatchesGolden("layers_white");
}

TEST_F(GoldenImageTest, PrintedPageIsBlackOnWhite)
{
    buildPatternPiece();
    editor.renderFlags.printing.FIsPrinting = true;
    editor.renderFlags.printing.settings.FPrintLineFactor = 2;
    editor.FDocument.FIgnoreLayer = true;  // banners never reach paper
    expectMatchesGolden("printed_page");
}

// Qt takes a zero-width pen for a one-pixel hairline; a line of no width must leave no trace.
TEST_F(GoldenImageTest, ZeroWidthAndTransparentStrokesLeaveNoTrace)
{
    struct Case {
        const char* name;
        TStroke stroke;
        bool marks;
    };
    const Case cases[] = {
        {"visible", {0xFFFFFFFF, 2, TStrokeDash::Solid, 1}, true},
        {"zero width", {0xFFFFFFFF, 0, TStrokeDash::Solid, 1}, false},
        {"negative width", {0xFFFFFFFF, -1, TStrokeDash::Solid, 1}, false},
        {"fully transparent", {0xFFFFFFFF, 2, TStrokeDash::Solid, 0}, false},
    };
    for (const Case& c : cases) {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            QPainterCanvas canvas(painter, 40, 40);
            canvas.clear(0xFF000000);
            canvas.strokeLine({5, 20}, {35, 20}, c.stroke);
            canvas.strokeRect({5, 5, 35, 35}, c.stroke);
        }
        EXPECT_EQ(qRed(image.pixel(20, 20)) > 128, c.marks) << c.name;
        EXPECT_EQ(qRed(image.pixel(5, 12)) > 128, c.marks) << c.name;
    }
}

// Marks copied from one drawing per quarter-pixel offset look as if each had been drawn; where the
// device is turned or stretched, or there are too few of them to be worth it, they are drawn one
// by one.
TEST_F(GoldenImageTest, CopiedMarksMatchMarksDrawnOneByOne)
{
    TMark mark;
    mark.outline.MoveTo({-1.2f, 0});
    mark.outline.LineTo({0, -0.7f});
    mark.outline.LineTo({1.2f, 0});
    mark.outline.LineTo({0, 0.7f});
    mark.outline.ClosePath();
    mark.stroke = {0xFFFFFF00, 0.35f, TStrokeDash::Dot, 1};
    mark.dotRadius = 1.7f;
    mark.dotColor = 0xFFFFFF00;
    mark.dotOpacity = 0.6f;

    std::vector<TPointF> quarters;  // on quarter pixels, close enough to overlap
    std::vector<TPointF> anywhere;
    for (int i = 0; i < 60; ++i) {
        const auto f = static_cast<float>(i);
        const auto column = static_cast<float>(i % 15);
        const auto row = static_cast<float>(i / 15);
        quarters.emplace_back(4 + 2.25f * column, 5 + 3.5f * row + 0.25f * static_cast<float>(i % 4));
        anywhere.emplace_back(4 + std::fmod(f * 7.31f, 32.0f), 4 + std::fmod(f * 3.77f, 14.0f));
    }
    struct Case {
        const char* name;
        std::vector<TPointF> origins;
        QTransform device;
        int tolerance;  // largest difference of a colour channel
        qreal pixelRatio = 1;
    };
    const Case cases[] = {
        {"quarter pixels", quarters, QTransform(), 3},
        {"quarter pixels, device moved", quarters, QTransform::fromTranslate(3.25, -1.5), 3},
        // Each mark moves by up to an eighth of a pixel.
        {"quarter pixels, two device pixels a point", quarters, QTransform::fromScale(2, 2), 3},
        {"quarter pixels, a screen of two pixels a point", quarters, QTransform(), 3, 2},
        {"anywhere", anywhere, QTransform(), 48},
        {"device turned: drawn one by one", anywhere, QTransform().rotate(10), 0},
        {"device stretched: drawn one by one", anywhere, QTransform::fromScale(1.5, 1), 0},
        {"too few to copy", {{5.1f, 5.3f}, {7.6f, 6.2f}}, QTransform(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto paint = [&](bool copied) {
            QImage image(48, 32, QImage::Format_ARGB32_Premultiplied);
            // A moved or turned canvas clears only its own area: the rest must not be whatever
            // the memory held.
            image.fill(Qt::transparent);
            image.setDevicePixelRatio(c.pixelRatio);
            QPainter painter(&image);
            painter.setTransform(c.device);
            QPainterCanvas canvas(painter, 48, 32);
            canvas.clear(0xFF000000);
            if (copied)
                canvas.drawMarks(mark, c.origins);
            else
                canvas.TCanvas2D::drawMarks(mark, c.origins);
            painter.end();
            return image;
        };
        const QImage copied = paint(true);
        const QImage drawn = paint(false);
        int largest = 0;
        long long inkCopied = 0;
        long long inkDrawn = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                largest = std::max(largest, channelDifference(copied.pixel(x, y), drawn.pixel(x, y)));
                inkCopied += qRed(copied.pixel(x, y));
                inkDrawn += qRed(drawn.pixel(x, y));
            }
        }
        EXPECT_LE(largest, c.tolerance);
        const auto ink = static_cast<double>(inkDrawn);
        EXPECT_NEAR(static_cast<double>(inkCopied), ink, 0.01 * ink);
        EXPECT_GT(inkDrawn, 0);
    }
}

// A layer is drawn again whenever its key or the canvas changes, and copied once the same key
// comes twice running: the copy looks like the drawing, and a frame after a change never shows
// the old one.
TEST_F(GoldenImageTest, LayersAreKeptOnlyWhileTheirKeyHolds)
{
    struct Frame {
        const char* name;
        std::string key;
        float lineY;  // where the layer's line goes, read only when it is drawn
        int width;
        QTransform device;
        bool drawn;
        float shownY;  // the line the frame shows
    };
    const QTransform plain;
    const QTransform doubled = QTransform::fromScale(2, 2);
    const Frame frames[] = {
        {"first", "a", 10, 40, plain, true, 10},
        {"same key again: drawn and kept", "a", 10, 40, plain, true, 10},
        {"same key: copied", "a", 20, 40, plain, false, 10},
        {"device moved by whole pixels: still copied", "a", 20, 40, QTransform::fromTranslate(2, 3), false, 10},
        {"key changed", "b", 20, 40, plain, true, 20},
        {"back to the kept key: copied", "a", 30, 40, plain, false, 10},
        {"canvas resized", "a", 25, 44, plain, true, 25},
        {"canvas resized, again", "a", 26, 44, plain, true, 26},
        {"device scaled", "a", 15, 44, doubled, true, 15},
        {"device scaled, again", "a", 16, 44, doubled, true, 16},
        {"device scaled, same key: copied", "a", 12, 44, doubled, false, 16},
        {"device moved by part of a pixel: drawn directly", "a", 12, 44, QTransform::fromTranslate(0.5, 0), true, 12},
        {"device turned: drawn directly", "a", 18, 44, QTransform().rotate(10), true, 18},
    };
    // The kept layer outlives the test; keys of its own keep a repeated run from finding it.
    static int run = 0;
    const std::string prefix = "layer test " + std::to_string(++run) + ": ";
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        int calls = 0;
        const auto paint = [&](bool layered, float lineY) {
            QImage image(f.width, 40, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);  // a moved or turned canvas clears only its own area
            QPainter painter(&image);
            painter.setTransform(f.device);
            QPainterCanvas canvas(painter, static_cast<float>(f.width), 40);
            canvas.clear(0xFF000000);
            const auto line = [&calls, lineY](TCanvas2D& c) {
                ++calls;
                c.strokeLine({0, lineY}, {30, lineY}, {0xFFFFFFFF, 1, TStrokeDash::Dash, 0.4f});
            };
            if (layered)
                canvas.drawLayer(prefix + f.key, line);
            else
                line(canvas);
            painter.end();
            return image;
        };
        const QImage layered = paint(true, f.lineY);
        EXPECT_EQ(calls, f.drawn ? 1 : 0);
        const QImage direct = paint(false, f.shownY);
        int largest = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x)
                largest = std::max(largest, channelDifference(layered.pixel(x, y), direct.pixel(x, y)));
        EXPECT_LE(largest, kChannelTolerance);
    }
}

TEST_F(GoldenImageTest, StitchingSimulator)
{
    struct Case {
        const char* name;
        bool odd, even;
        int colourFrom;  // index of the first seam hole with a red thread
        bool selectNext = false;
    };
    const Case cases[] = {
        {"stitches_both", true, true, 99},
        {"stitches_odd_only", true, false, 99},
        {"stitches_even_only", false, true, 99},
        {"stitches_red_thread", true, true, 3},
        // Arrowheads on every stitch and the mode's banner.
        {"stitches_select_next", true, true, 99, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.FDocument.clearAll();
        buildStitchedSeam(c.colourFrom);
        editor.controls.setChecked("chkShowOddStitches", c.odd);
        editor.controls.setChecked("chkShowEvenStitches", c.even);
        editor.renderFlags.tools.FSelectNextStitchingHoleMode = c.selectNext;
        expectMatchesGolden(c.name);
    }
}

}  // namespace
}  // namespace hw
