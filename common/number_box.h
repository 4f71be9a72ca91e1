#pragma once
// The value behind a number box: limited to a range, kept to a number of decimals, and set by
// arithmetic when the user presses Enter.

#include <string_view>

#include "common/result.h"

namespace hw {

class NumberBox {
public:
    NumberBox(double min, double max, int decimals, double value = 0);

    double value() const { return value_; }
    double min() const { return min_; }
    double max() const { return max_; }
    int decimals() const { return decimals_; }

    // Clamped into the range and rounded to the decimals; NaN is ignored.
    void setValue(double v);

    // Text being typed: taken when it reads as a plain number ("." as separator), else ignored.
    // True when the value was taken.
    bool typeText(std::string_view text);

    // Enter: the text is evaluated as arithmetic and the result goes into the box. A malformed
    // or non-finite result leaves the value as it was and says why.
    Status enterText(std::string_view text);

private:
    double min_;
    double max_;
    int decimals_;
    double value_;
};

}  // namespace hw
