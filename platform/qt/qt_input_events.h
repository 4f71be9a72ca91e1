#pragma once
// Qt's mouse, wheel and key events as the editor's plain input values (canvas/input_events.h),
// and command shortcuts as Qt key sequences.

#include <optional>
#include <vector>

#include <QKeySequence>
#include <Qt>

#include "canvas/input_events.h"

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace hw {

struct TShortcut;

TShiftState toShiftState(Qt::KeyboardModifiers modifiers);

// The editor's key code of a Qt key: printable keys as their upper-case character (Qt's codes
// for them are the ASCII ones), the others as TKey; 0 for keys the editor does not know.
int toKeyCode(int qtKey);
TKeyEvent toKeyEvent(const QKeyEvent& e);
// Empty for an empty shortcut.
QKeySequence toKeySequence(const TShortcut& shortcut);

// Left, right and middle; nothing for the other buttons.
std::optional<TMouseButton> toMouseButton(Qt::MouseButton button);
// The button a move reports: right, else middle, else left (also when none is held).
TMouseButton heldMouseButton(Qt::MouseButtons held);
TMouseEvent toMouseEvent(const QMouseEvent& e, TMouseButton button);

// The editor takes every wheel event as one whole step (a degree, a percent), while touchpads
// and fine wheels send fractions of a notch: fractions are summed into whole notches, and a turn
// the other way starts afresh.
class QtWheelNotches {
public:
    static constexpr int kNotch = 120;

    // None, one or several whole-notch events (delta +/-kNotch) for one Qt wheel event. With Alt
    // held some systems turn the vertical wheel into a horizontal one, which counts the same.
    std::vector<TWheelEvent> take(const QWheelEvent& e);

private:
    int remainder_ = 0;
};

}  // namespace hw
