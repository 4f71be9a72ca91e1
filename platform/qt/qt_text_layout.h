#pragma once
// Text layout with the fonts Qt finds on the system. Needs a QGuiApplication; without one it
// lays out nothing (zero size, no outline) rather than failing.

#include "model/text_layout.h"

namespace hw {

class QtTextLayout final : public TextLayout {
public:
    TextExtent measure(std::string_view text, std::string_view fontFamily, float fontSize) const override;
    TPathData outline(std::string_view text, std::string_view fontFamily, float fontSize) const override;
    // Every writing system's families; none without a QGuiApplication.
    std::vector<std::string> fontFamilies() const override;
};

}  // namespace hw
