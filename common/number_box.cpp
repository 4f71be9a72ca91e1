/*
 * Holds the value of a number box. The constructor, typing and Enter all pass their number through
 * setValue, which clamps it to the range and rounds it to the decimals.
 */
#include "common/number_box.h"

#include <algorithm>
#include <cmath>

#include "common/expression_parser.h"
#include "common/number_format.h"

namespace hw {

NumberBox::NumberBox(double min, double max, int decimals, double value)
    : min_(min), max_(max), decimals_(std::clamp(decimals, 0, 15)), value_(min)
{
    // value_ starts at min, so a NaN initial value, which setValue ignores, leaves the box at min.
    setValue(value);
}

void NumberBox::setValue(double v)
{
    if (std::isnan(v))
        return;
    const double scale = std::pow(10.0, decimals_);
    v = std::clamp(v, min_, max_);
    const double rounded = std::round(v * scale) / scale;
    // Rounding must not push a value just inside a limit back out of the range.
    value_ = std::isfinite(rounded) ? std::clamp(rounded, min_, max_) : v;
}

bool NumberBox::typeText(std::string_view text)
{
    const auto v = parseDouble(text);
    if (!v)
        return false;
    setValue(*v);
    return true;
}

Status NumberBox::enterText(std::string_view text)
{
    try {
        const double v = TExpressionParser('.', 2).ParseExpressionToFloat(text);
        if (!std::isfinite(v))
            return Failure{"The result of \"" + std::string(text) + "\" is not a finite number."};
        setValue(v);
        return Status::success();
    } catch (const ExpressionError& e) {
        return Failure{e.what()};
    }
}

}  // namespace hw
