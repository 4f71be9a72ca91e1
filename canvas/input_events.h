#pragma once
// Input as plain values: the window converts its toolkit's events into these, scripts and tests
// build them directly.

#include "common/geometry_types.h"

namespace hw {

enum class TMouseButton { Left, Right, Middle };

// Modifier keys held during an event.
struct TShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    friend bool operator==(const TShiftState&, const TShiftState&) = default;
};

struct TMouseEvent {
    TPointF pos;  // canvas pixels, origin top-left
    TMouseButton button = TMouseButton::Left;
    TShiftState shift;
};

struct TWheelEvent {
    TPointF pos;    // canvas pixels
    int delta = 0;  // +/-120 a notch on a standard wheel
    TShiftState shift;
};

// Key codes: printable keys are their upper-case character; the others below.
enum TKey : int {
    vkBack = 8, vkTab = 9, vkReturn = 13, vkShift = 16, vkControl = 17, vkMenu = 18, vkEscape = 27,
    vkSpace = 32, vkPrior = 33, vkNext = 34, vkEnd = 35, vkHome = 36,
    vkLeft = 37, vkUp = 38, vkRight = 39, vkDown = 40, vkInsert = 45, vkDelete = 46,
    vkF1 = 112, vkF2, vkF3, vkF4, vkF5, vkF6, vkF7, vkF8, vkF9, vkF10, vkF11, vkF12,
};

struct TKeyEvent {
    int key = 0;         // a TKey or an upper-case character code
    char32_t keyChar = 0;  // the typed character, 0 for none
    TShiftState shift;
};

}  // namespace hw
