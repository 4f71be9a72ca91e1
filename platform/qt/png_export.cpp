#include "platform/qt/png_export.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <string_view>

#include "common/atomic_file.h"
#include "platform/qt/qpainter_canvas.h"

namespace hw {

Status QtImageWriter::writePng(const std::filesystem::path& file, int width, int height, double dpi,
                               const std::function<void(TCanvas2D&)>& paint)
{
    if (width <= 0 || height <= 0)
        return Failure{file.string() + ": an image needs at least one pixel"};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return Failure{file.string() + ": not enough memory for an image of " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels"};
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        QPainterCanvas canvas(painter, static_cast<float>(width), static_cast<float>(height));
        paint(canvas);
    }

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return Failure{file.string() + ": the image could not be encoded as PNG"};
    return writeFileAtomically(file, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace hw
