// Checks a PNG written by the command line: its size, and whether given pixels carry ink or
// show the background.
//
//   png_probe FILE WIDTH HEIGHT BACKGROUND [ink|bg X Y]...
//
// BACKGROUND is #RRGGBB. A pixel has ink when some channel differs from the background by more
// than a quarter of the range; it shows the background when no channel differs by more than 8.

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int channelDistance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()),
                     std::abs(a.alpha() - b.alpha())});
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || (argc - 5) % 3 != 0) {
        std::fprintf(stderr, "usage: png_probe FILE WIDTH HEIGHT #RRGGBB [ink|bg X Y]...\n");
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "%s: not a readable image\n", argv[1]);
        return 1;
    }
    int failures = 0;
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    if (image.width() != width || image.height() != height) {
        std::fprintf(stderr, "size %d x %d, expected %d x %d\n", image.width(), image.height(), width, height);
        ++failures;
    }
    const QColor background(QString::fromLatin1(argv[4]));
    for (int i = 5; i + 2 < argc; i += 3) {
        const std::string kind = argv[i];
        const int x = std::atoi(argv[i + 1]);
        const int y = std::atoi(argv[i + 2]);
        if (!image.valid(x, y)) {
            std::fprintf(stderr, "pixel (%d, %d) lies outside the image\n", x, y);
            ++failures;
            continue;
        }
        const QColor pixel = image.pixelColor(x, y);
        const int d = channelDistance(pixel, background);
        const bool ok = kind == "ink" ? d > 64 : d <= 8;
        if (!ok) {
            std::fprintf(stderr, "pixel (%d, %d) is %s, expected %s\n", x, y,
                         pixel.name(QColor::HexArgb).toLatin1().constData(),
                         kind == "ink" ? "ink" : "the background");
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
