#pragma once
// Fitting a control to a text that changed under translation: either its font size (controls
// that fill an edge of their parent, whose width is not theirs to change) or its width.

#include <functional>
#include <optional>

namespace hw {

struct TSizeF {
    float width = 0;
    float height = 0;
};

struct TFitTextControl {
    float width = 0, height = 0;     // the control's size in pixels
    int fontSize = 0;                // current font size
    int tag = 0;                     // the control's Tag (caps growth when positive)
    bool fillsParentEdge = false;    // aligned to top, bottom or the whole client area
    bool leftAlone = false;          // auto-sizing label, group box, or wrapping text
};

struct TFitTextResult {
    int fontSize;
    std::optional<int> width;  // only when it changes
};

// Growth stops here whatever the text measures, so that a text that never outgrows the control
// (an empty one, or a measure that reports nothing) cannot grow the font without end.
inline constexpr int kLargestFittedFontSize = 144;

// `measure(fontSize)` gives the text's width and height at that size.
//
// The text is fitted into 0.8 x the control's size: sizes above 10 shrink until it fits, then
// grow while it still fits (up to Tag + 1 when Tag is positive); sizes of 10 or less are kept.
// A control that fills its parent's edge takes that size. Any other keeps its font and becomes
// as wide as the text at that font, plus 0.5, rounded half to even, plus 25.
TFitTextResult fitTextToControl(const TFitTextControl& control, const std::function<TSizeF(int fontSize)>& measure);

}  // namespace hw
