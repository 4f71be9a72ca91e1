#pragma once
// PNG files painted with Qt, for exports of the drawing. The image is painted a band of rows at
// a time and each band's rows go straight to the compressor, so memory holds one band whatever
// the image's size: a whole pattern at print resolution is far larger than memory.

#include <cstddef>

#include "app/headless_export.h"

namespace hw {

class QtImageWriter final : public TImageWriter {
public:
    // Pixels (4 bytes each) of one band, unless a single row is larger.
    static constexpr std::size_t kBandBytes = std::size_t{32} << 20;

    // `bandRows` > 0 paints that many rows at a time instead (for checking the seams).
    explicit QtImageWriter(int bandRows = 0) : bandRows_(bandRows) {}

    // 8-bit RGBA with the resolution in a pHYs chunk, as Qt writes an ARGB32 image.
    Status writePng(const std::filesystem::path& file, int width, int height, double dpi,
                    const TImagePainter& paint) override;

private:
    int bandRows_;
};

}  // namespace hw
