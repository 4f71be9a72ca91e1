#pragma once
// PNG files painted with Qt, for exports of the drawing.

#include "app/headless_export.h"

namespace hw {

class QtImageWriter final : public TImageWriter {
public:
    Status writePng(const std::filesystem::path& file, int width, int height, double dpi,
                    const std::function<void(TCanvas2D&)>& paint) override;
};

}  // namespace hw
