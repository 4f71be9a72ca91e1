#pragma once
// Printed pages measured as a crafter measures paper: runs of dark or red pixels along a row or
// a column of a rendered page, in millimetres from the page's edge, and the printed length of a
// 100 mm scale. Header only: it needs Qt's images, which the support library does not link.

#include <QImage>

#include <vector>

#include "common/geometry_types.h"

namespace hw::test {

// Pages rendered at 254 dpi: 10 pixels a millimetre.
inline constexpr double kPagePixelsPerMm = 10;

// A run of pixels: the outer edges of its first and last pixel.
struct PixelRun {
    double from, to;
    double middle() const { return (from + to) / 2; }
};

inline bool isRed(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) < 100 && qBlue(c) < 100;
}

// The drawing and the scales print black; the tile marks red.
inline bool isDark(QRgb c)
{
    return qGray(c) < 128 && !isRed(c);
}

inline std::vector<PixelRun> runs(const QImage& image, bool alongRow, double atMm, bool (*hit)(QRgb),
                                  double pixelsPerMm = kPagePixelsPerMm)
{
    std::vector<PixelRun> out;
    const int fixed = static_cast<int>(atMm * pixelsPerMm);
    const int length = alongRow ? image.width() : image.height();
    int start = -1;
    for (int i = 0; i <= length; ++i) {
        const bool on = i < length && hit(alongRow ? image.pixel(i, fixed) : image.pixel(fixed, i));
        if (on && start < 0)
            start = i;
        if (!on && start >= 0) {
            out.push_back({start / pixelsPerMm, i / pixelsPerMm});
            start = -1;
        }
    }
    return out;
}

// The long ticks (0, 50 and 100 mm) of a scale running left (horizontal) or up from its corner
// (mm of the page), crossed by a line 3 mm inside the corner: the distance between the first and
// the last is the scale's printed length; -1 when the three are not found.
inline double scaleLength(const QImage& page, bool horizontal, TPointF corner, TPointF ratio = {1, 1})
{
    const double inside = 3;
    std::vector<PixelRun> ticks = horizontal ? runs(page, true, corner.y - inside * ratio.y, isDark)
                                             : runs(page, false, corner.x - inside * ratio.x, isDark);
    const double end = horizontal ? corner.x : corner.y;
    std::erase_if(ticks, [end](const PixelRun& r) { return r.middle() < end - 120 || r.middle() > end + 1; });
    if (ticks.size() != 3)
        return -1;
    return ticks.back().middle() - ticks.front().middle();
}

}  // namespace hw::test
