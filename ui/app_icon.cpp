/*
 * Turns SVG text into a multi-size QIcon: iconFromSvg renders the vectors into one transparent
 * square image per requested size, and applicationIcon feeds it the program's embedded SVG with a
 * fixed list of sizes.
 */
#include "ui/app_icon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace hw {

QIcon iconFromSvg(const QByteArray& svg, std::initializer_list<int> sizes)
{
    QSvgRenderer renderer(svg);
    QIcon icon;
    // An unreadable SVG returns the icon with no pixmaps added, so the caller gets a null icon.
    if (!renderer.isValid())
        return icon;
    // Drawn from the vectors at each size rather than scaled down from one bitmap.
    for (const int size : sizes) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // Pixels the SVG leaves unpainted stay fully transparent.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QIcon applicationIcon()
{
    const std::string_view svg = embeddedApplicationIconSvg();
    // fromRawData wraps the bytes without copying; they are only read while iconFromSvg runs.
    return iconFromSvg(QByteArray::fromRawData(svg.data(), static_cast<qsizetype>(svg.size())),
                       {16, 22, 24, 32, 48, 64, 128, 256});
}

}  // namespace hw
