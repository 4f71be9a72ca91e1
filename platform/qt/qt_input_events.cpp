/*
 * Translates between Qt's input types and the editor's key codes, modifier states, mouse buttons
 * and wheel steps. Keys go through one table, kSpecialKeys, which is searched in both directions.
 * F1 to F12 map by offset, and printable ASCII passes through upper-cased. Shortcuts become key
 * sequences through the reverse mapping, toQtKey. Wheel events pass through QtWheelNotches, whose
 * remainder carries fractions of a notch from one event to the next, so the same instance must see
 * the successive wheel events for them to add up.
 */
#include "platform/qt/qt_input_events.h"

#include <cctype>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "canvas/command_table.h"

namespace hw {

namespace {

struct KeyPair {
    int qt;
    int key;
};

// Return and Tab have two Qt keys each; the first listed is the one a shortcut uses.
const KeyPair kSpecialKeys[] = {
    {Qt::Key_Escape, vkEscape},     {Qt::Key_Return, vkReturn},  {Qt::Key_Enter, vkReturn},
    {Qt::Key_Backspace, vkBack},    {Qt::Key_Tab, vkTab},        {Qt::Key_Backtab, vkTab},
    {Qt::Key_Shift, vkShift},       {Qt::Key_Control, vkControl}, {Qt::Key_Alt, vkMenu},
    {Qt::Key_PageUp, vkPrior},      {Qt::Key_PageDown, vkNext},  {Qt::Key_End, vkEnd},
    {Qt::Key_Home, vkHome},         {Qt::Key_Left, vkLeft},      {Qt::Key_Up, vkUp},
    {Qt::Key_Right, vkRight},       {Qt::Key_Down, vkDown},      {Qt::Key_Insert, vkInsert},
    {Qt::Key_Delete, vkDelete},
};

int toQtKey(int key)
{
    // Searched in table order, so the first listed row wins for vkReturn and vkTab: Key_Return and
    // Key_Tab, not Key_Enter or Key_Backtab.
    for (const KeyPair& k : kSpecialKeys)
        if (k.key == key)
            return k.qt;
    if (key >= vkF1 && key <= vkF12)
        return Qt::Key_F1 + (key - vkF1);
    // Any other key, such as a letter, passes through, because its Qt code equals the editor's.
    return key;
}

TPointF toPoint(const QPointF& p)
{
    return TPointF(static_cast<float>(p.x()), static_cast<float>(p.y()));
}

}  // namespace

TShiftState toShiftState(Qt::KeyboardModifiers modifiers)
{
    TShiftState s;
    s.shift = modifiers.testFlag(Qt::ShiftModifier);
    s.ctrl = modifiers.testFlag(Qt::ControlModifier);
    s.alt = modifiers.testFlag(Qt::AltModifier);
    return s;
}

int toKeyCode(int qtKey)
{
    for (const KeyPair& k : kSpecialKeys)
        if (k.qt == qtKey)
            return k.key;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return vkF1 + (qtKey - Qt::Key_F1);
    if (qtKey >= 0x20 && qtKey < 0x7F)
        return std::toupper(qtKey);
    // Everything else, including keys outside ASCII, becomes 0.
    return 0;
}

TKeyEvent toKeyEvent(const QKeyEvent& e)
{
    TKeyEvent k;
    k.key = toKeyCode(e.key());
    const QString text = e.text();
    // keyChar is set only for a printable first character, so the control text of keys such as
    // Return stays out. toUcs4 joins a surrogate pair into one code point.
    if (!text.isEmpty() && text.at(0).isPrint())
        k.keyChar = text.toUcs4().value(0);
    k.shift = toShiftState(e.modifiers());
    // Some systems report a modifier key's own press without its flag, and its release with it.
    if (k.key == vkShift)
        k.shift.shift = e.type() == QEvent::KeyPress;
    else if (k.key == vkControl)
        k.shift.ctrl = e.type() == QEvent::KeyPress;
    else if (k.key == vkMenu)
        k.shift.alt = e.type() == QEvent::KeyPress;
    return k;
}

QKeySequence toKeySequence(const TShortcut& shortcut)
{
    if (shortcut.empty())
        return {};
    Qt::KeyboardModifiers m;
    if (shortcut.shift.shift)
        m |= Qt::ShiftModifier;
    if (shortcut.shift.ctrl)
        m |= Qt::ControlModifier;
    if (shortcut.shift.alt)
        m |= Qt::AltModifier;
    // The key is mapped back with toQtKey, so vkReturn becomes Qt::Key_Return.
    return QKeySequence(QKeyCombination(m, static_cast<Qt::Key>(toQtKey(shortcut.key))));
}

std::optional<TMouseButton> toMouseButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return TMouseButton::Left;
    case Qt::RightButton:
        return TMouseButton::Right;
    case Qt::MiddleButton:
        return TMouseButton::Middle;
    default:
        return std::nullopt;
    }
}

TMouseButton heldMouseButton(Qt::MouseButtons held)
{
    // Checked in this order, so right wins over middle, and both win over left, when several
    // buttons are held.
    if (held.testFlag(Qt::RightButton))
        return TMouseButton::Right;
    if (held.testFlag(Qt::MiddleButton))
        return TMouseButton::Middle;
    return TMouseButton::Left;
}

TMouseEvent toMouseEvent(const QMouseEvent& e, TMouseButton button)
{
    return TMouseEvent{toPoint(e.position()), button, toShiftState(e.modifiers())};
}

std::vector<TWheelEvent> QtWheelNotches::take(const QWheelEvent& e)
{
    int delta = e.angleDelta().y();
    // The horizontal delta is taken only when the vertical one is zero and Alt is held.
    if (delta == 0 && e.modifiers().testFlag(Qt::AltModifier))
        delta = e.angleDelta().x();
    if (delta == 0)
        return {};
    // A change of direction drops the leftover fraction: after +100, a delta of -30 counts from 0
    // rather than from +100.
    if ((delta > 0) != (remainder_ > 0))
        remainder_ = 0;
    remainder_ += delta;
    std::vector<TWheelEvent> steps;
    // One event is emitted per whole notch and the rest is kept: +300 gives two steps of 120 and
    // leaves 60 for the next event.
    while (remainder_ >= kNotch || remainder_ <= -kNotch) {
        const int step = remainder_ > 0 ? kNotch : -kNotch;
        remainder_ -= step;
        steps.push_back(TWheelEvent{toPoint(e.position()), step, toShiftState(e.modifiers())});
    }
    return steps;
}

}  // namespace hw
