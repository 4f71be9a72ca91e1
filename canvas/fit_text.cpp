#include "canvas/fit_text.h"

#include <cmath>

namespace hw {

namespace {

// Sizes at or below this are small enough to leave alone.
constexpr int kSmallestFittedFontSize = 10;
constexpr float kBoxShare = 0.8f;
constexpr int kWidthMargin = 25;
// A measured width beyond this is not a text width; the control keeps its own.
constexpr float kLargestControlWidth = 1.0e6f;

bool fitsIn(TSizeF text, TSizeF box)
{
    return text.height <= box.height && text.width <= box.width;
}

// Round half to even without depending on the floating-point rounding mode.
long long roundHalfEven(double v)
{
    const double lower = std::floor(v);
    const double diff = v - lower;
    if (diff < 0.5)
        return static_cast<long long>(lower);
    if (diff > 0.5)
        return static_cast<long long>(lower) + 1;
    const auto l = static_cast<long long>(lower);
    return l % 2 == 0 ? l : l + 1;
}

}  // namespace

TFitTextResult fitTextToControl(const TFitTextControl& control, const std::function<TSizeF(int fontSize)>& measure)
{
    if (control.leftAlone)
        return {control.fontSize, std::nullopt};

    if (!control.fillsParentEdge) {
        // The font stays, so the width has to hold the text at that font (a width taken at a
        // fitted size would cut off a text that had to shrink).
        const float textWidth = measure(control.fontSize).width;
        if (!(textWidth >= 0 && textWidth < kLargestControlWidth))
            return {control.fontSize, std::nullopt};
        const int width = static_cast<int>(roundHalfEven(static_cast<double>(textWidth) + 0.5)) + kWidthMargin;
        if (static_cast<float>(width) == control.width)
            return {control.fontSize, std::nullopt};
        return {control.fontSize, width};
    }

    const TSizeF box{kBoxShare * control.width, kBoxShare * control.height};
    int s = control.fontSize;

    // Shrink until the text fits.
    while (s > kSmallestFittedFontSize) {
        if (fitsIn(measure(s), box))
            break;
        --s;
    }

    // Grow while it still fits; the last size that fitted wins.
    while (s > kSmallestFittedFontSize) {
        if (!fitsIn(measure(s), box)) {
            --s;
            break;
        }
        if (control.tag > 0 && s > control.tag)
            break;
        if (s >= kLargestFittedFontSize)
            break;
        ++s;
    }
    return {s, std::nullopt};
}

}  // namespace hw
