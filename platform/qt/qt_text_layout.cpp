/*
 * Measures text, turns it into outline paths and lists font families, all through Qt's font
 * machinery. Each operation first checks that the running application is a QGuiApplication, and
 * returns an empty result otherwise. Text is laid out with a reference font at
 * kReferencePixelSize, and every result is multiplied by fontSize / kReferencePixelSize. measure
 * and outline therefore agree for the same text, family and size.
 */
#include "platform/qt/qt_text_layout.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QString>

namespace hw {

namespace {

// Glyphs are laid out at one fixed, unhinted pixel size and scaled, so that fractional sizes
// keep their exact proportions instead of snapping to whole pixels.
constexpr int kReferencePixelSize = 256;

bool fontsAvailable()
{
    // qobject_cast yields null both when no application exists and when it is only a
    // QCoreApplication.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QFont referenceFont(std::string_view family)
{
    QFont font(QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())));
    font.setPixelSize(kReferencePixelSize);
    // Without hinting, glyph shapes are not nudged to the reference size's pixel grid. Kerning is
    // on, so pair spacing is included in advances and outlines.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TPointF toPoint(double x, double y, double scale)
{
    return {static_cast<float>(x * scale), static_cast<float>(y * scale)};
}

}  // namespace

TextExtent QtTextLayout::measure(std::string_view text, std::string_view fontFamily, float fontSize) const
{
    if (!fontsAvailable())
        return {};
    const QFontMetricsF metrics(referenceFont(fontFamily));
    // For a 12-unit font the scale is 12 / 256 = 0.046875, so an advance of 512 reference pixels
    // becomes 24.
    const double scale = double(fontSize) / kReferencePixelSize;
    // The width is the horizontal advance and the height is the font's line height (ascent plus
    // descent), not the ink bounds.
    return {static_cast<float>(metrics.horizontalAdvance(toQString(text)) * scale),
            static_cast<float>(metrics.height() * scale)};
}

TPathData QtTextLayout::outline(std::string_view text, std::string_view fontFamily, float fontSize) const
{
    TPathData out;
    if (!fontsAvailable())
        return out;
    const QFont font = referenceFont(fontFamily);
    QPainterPath qpath;
    // The baseline is placed at the ascent, so the top of the line box sits at y = 0.
    qpath.addText(0, QFontMetricsF(font).ascent(), font, toQString(text));
    const double scale = double(fontSize) / kReferencePixelSize;

    // Qt closes a contour by drawing back to its start; mark those contours closed as well, so
    // that fills and exports see closed outlines.
    QPointF contourStart;
    int contourPoints = 0;
    auto closeContour = [&](QPointF last) {
        // A contour counts as closed only when it has more than its move point and its last point
        // equals its start exactly.
        if (contourPoints > 1 && last == contourStart)
            out.ClosePath();
    };
    QPointF last;
    const int n = qpath.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = qpath.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A new move ends the previous contour, which is closed if it returned to its start.
            closeContour(last);
            out.MoveTo(toPoint(e.x, e.y, scale));
            contourStart = e;
            contourPoints = 1;
            last = e;
            break;
        case QPainterPath::LineToElement:
            out.LineTo(toPoint(e.x, e.y, scale));
            ++contourPoints;
            last = e;
            break;
        case QPainterPath::CurveToElement:
            // Qt stores a cubic as its first control point followed by two data elements, the
            // second control point and the end. All three are read here, and i skips past the data
            // elements.
            if (i + 2 < n) {
                const QPainterPath::Element c2 = qpath.elementAt(i + 1);
                const QPainterPath::Element end = qpath.elementAt(i + 2);
                out.CurveTo(toPoint(e.x, e.y, scale), toPoint(c2.x, c2.y, scale), toPoint(end.x, end.y, scale));
                // A whole curve counts as one point for the closing test.
                ++contourPoints;
                last = end;
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;  // consumed with its curve
        }
    }
    // The last contour has no following move, so it is closed here.
    closeContour(last);
    return out;
}

std::vector<std::string> QtTextLayout::fontFamilies() const
{
    std::vector<std::string> families;
    if (!fontsAvailable())
        return families;
    // Family names are converted to UTF-8.
    for (const QString& family : QFontDatabase::families())
        families.push_back(family.toStdString());
    return families;
}

}  // namespace hw
