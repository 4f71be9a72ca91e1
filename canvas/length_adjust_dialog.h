#pragma once
// The "Stretch Compensation" window without the window: how much a seam unrolled into a straight
// strip is stretched, as one of three choices with a number box each for two of them.

#include <optional>
#include <string>
#include <vector>

#include "common/number_box.h"
#include "common/result.h"

namespace hw {

class TfrmLengthAdjustDialog {
public:
    enum class Choice { NoAdjustment, UseLength, UseRatio };

    TfrmLengthAdjustDialog();

    // The names of the controls a script may set (setControl).
    static const std::vector<std::string>& controlNames();

    Choice choice() const { return choice_; }
    // rbNoAdjustment, rbUseLength, rbUseRatio: one of them is always on.
    void choose(Choice c) { choice_ = c; }
    // Each box takes input only while its choice is on.
    bool nbLengthEnabled() const { return choice_ == Choice::UseLength; }
    bool nbAdjustRateEnabled() const { return choice_ == Choice::UseRatio; }

    // "Specify the actual length:" in mm and "Specify the stretch ratio:" in percent.
    NumberBox& nbLength() { return length_; }
    const NumberBox& nbLength() const { return length_; }
    NumberBox& nbAdjustRate() { return rate_; }
    const NumberBox& nbAdjustRate() const { return rate_; }

    // The factor a strip of `walkedLength` mm is stretched by: 1, the wanted length over the
    // walked one, or 1 + ratio / 100. A strip of no length stays as it is.
    double stretchFactor(double walkedLength) const;

    // From a script, by control name: a radio button takes "1" (or "0", which is refused: one
    // choice is always on), a box takes its value as Enter would. Returns an error text on
    // failure.
    std::optional<std::string> setControl(const std::string& name, const std::string& value);

private:
    Choice choice_ = Choice::NoAdjustment;
    NumberBox length_{1, 10000, 2, 100};
    NumberBox rate_{-10, 10, 2, -1.5};
};

}  // namespace hw
