/*
 * Tests how Qt keyboard, mouse and wheel events become the editor's own event records. Key cases
 * are a table run through toKeyEvent. A second test takes every command with a shortcut from a
 * freshly built editor, turns the shortcut into a QKeySequence, then into a key press, and checks
 * it comes back as the same key. Mouse tests check position, button and modifier copying, and
 * which button is reported when several are held. The wheel test feeds one QtWheelNotches object a
 * run of events, so each row depends on the remainder the rows before it left.
 */
#include "platform/qt/qt_input_events.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include <string>

#include "canvas/command_table.h"
#include "canvas/editor.h"
#include "common/dialogs.h"

namespace hw {
namespace {

TEST(QtInputEvents, KeysBecomeTheEditorsKeyCodesAndCharacters)
{
    // One Qt key event and the key code, typed character and shift state expected from it; a zero
    // key or keyChar means the editor gets none.
    struct Case {
        const char* what;
        QEvent::Type type;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        const char* text;  // UTF-8
        int key;
        char32_t keyChar;
        TShiftState shift;
    };
    const Case cases[] = {
        {"a letter is its capital", QEvent::KeyPress, Qt::Key_A, {}, "a", 'A', U'a', {}},
        {"with Shift", QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A", 'A', U'A', {true, false, false}},
        {"a digit", QEvent::KeyPress, Qt::Key_0, {}, "0", '0', U'0', {}},
        {"a bracket", QEvent::KeyPress, Qt::Key_BracketRight, Qt::ControlModifier, "]", ']', U']', {false, true, false}},
        {"the space bar", QEvent::KeyPress, Qt::Key_Space, {}, " ", vkSpace, U' ', {}},
        {"keypad Enter is Return", QEvent::KeyPress, Qt::Key_Enter, {}, "\r", vkReturn, 0, {}},
        {"Shift+Tab is Tab", QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier, "", vkTab, 0, {true, false, false}},
        {"Escape types nothing", QEvent::KeyPress, Qt::Key_Escape, {}, "\x1b", vkEscape, 0, {}},
        {"Delete", QEvent::KeyPress, Qt::Key_Delete, {}, "", vkDelete, 0, {}},
        {"a function key", QEvent::KeyPress, Qt::Key_F9, Qt::AltModifier, "", vkF9, 0, {false, false, true}},
        {"F12", QEvent::KeyPress, Qt::Key_F12, {}, "", vkF12, 0, {}},
        {"an arrow", QEvent::KeyPress, Qt::Key_Left, Qt::ControlModifier, "", vkLeft, 0, {false, true, false}},
        {"a key the editor does not know", QEvent::KeyPress, Qt::Key_Print, {}, "", 0, 0, {}},
        {"a letter beyond ASCII is only typed", QEvent::KeyPress, Qt::Key_Eacute, {}, "\xC3\xA9", 0, U'\u00E9', {}},
        // A modifier key's own press carries its flag and its release does not, whatever the
        // system reports.
        {"Shift pressed", QEvent::KeyPress, Qt::Key_Shift, {}, "", vkShift, 0, {true, false, false}},
        {"Shift released", QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, "", vkShift, 0, {}},
        {"Ctrl pressed", QEvent::KeyPress, Qt::Key_Control, {}, "", vkControl, 0, {false, true, false}},
        {"Alt released", QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier, "", vkMenu, 0, {}},
    };
    for (const Case& c : cases) {
        // Labels any failure inside the loop with the row's description, since the rows otherwise
        // produce identical failure messages.
        SCOPED_TRACE(c.what);
        const QKeyEvent e(c.type, c.qtKey, c.modifiers, QString::fromUtf8(c.text));
        const TKeyEvent k = toKeyEvent(e);
        EXPECT_EQ(k.key, c.key);
        // keyChar is char32_t; both sides are compared as uint32_t.
        EXPECT_EQ(static_cast<uint32_t>(k.keyChar), static_cast<uint32_t>(c.keyChar));
        EXPECT_EQ(k.shift, c.shift);
    }
}

// Qt runs a command when a key matches its action's shortcut; the key handler looks the same key
// up in the command table. Both must see one key the same way.
TEST(QtInputEvents, EveryCommandShortcutComesBackAsTheSameKey)
{
    TSilentDialogs dialogs;
    // Only the editor's command table is used; silent dialogs keep the construction from
    // prompting.
    TEditor editor{dialogs, nullptr};
    int shortcuts = 0;
    for (const TCommand& command : editor.commands.all()) {
        if (command.shortcut.empty())
            continue;
        ++shortcuts;
        SCOPED_TRACE(command.name + " " + shortcutText(command.shortcut));
        const QKeySequence keys = toKeySequence(command.shortcut);
        // Each shortcut must become exactly one key combination, from which the press Qt would
        // deliver is rebuilt using its key and modifiers.
        ASSERT_EQ(keys.count(), 1);
        const QKeyCombination combination = keys[0];
        const QKeyEvent pressed(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        const TKeyEvent k = toKeyEvent(pressed);
        EXPECT_EQ(k.key, command.shortcut.key);
        EXPECT_EQ(k.shift, command.shortcut.shift);
    }
    // Keeps the loop from passing vacuously: with no shortcuts found, every check above would be
    // skipped.
    EXPECT_GT(shortcuts, 10);
    // An empty TShortcut must give an empty sequence, so a command without a shortcut binds no
    // key.
    EXPECT_TRUE(toKeySequence(TShortcut{}).isEmpty());
}

TEST(QtInputEvents, MouseEventsKeepPositionButtonAndModifiers)
{
    const QPointF at(12.5, 40.25);
    const QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton,
                            Qt::ShiftModifier | Qt::ControlModifier);
    // toMouseButton returns an optional (BackButton gives nullopt below); dereferencing is fine
    // here because the right button maps.
    const TMouseEvent m = toMouseEvent(press, *toMouseButton(press.button()));
    EXPECT_FLOAT_EQ(m.pos.x, 12.5f);
    EXPECT_FLOAT_EQ(m.pos.y, 40.25f);
    EXPECT_EQ(m.button, TMouseButton::Right);
    EXPECT_EQ(m.shift, (TShiftState{true, true, false}));

    EXPECT_EQ(toMouseButton(Qt::LeftButton), TMouseButton::Left);
    EXPECT_EQ(toMouseButton(Qt::MiddleButton), TMouseButton::Middle);
    EXPECT_EQ(toMouseButton(Qt::BackButton), std::nullopt);

    // Buttons held together and the single one heldMouseButton must report. The rows set the
    // order: nothing held counts as Left, Middle wins over Left, Right wins over both.
    struct Held {
        Qt::MouseButtons buttons;
        TMouseButton reported;
    };
    const Held held[] = {
        {Qt::NoButton, TMouseButton::Left},
        {Qt::LeftButton, TMouseButton::Left},
        {Qt::MiddleButton, TMouseButton::Middle},
        {Qt::LeftButton | Qt::MiddleButton, TMouseButton::Middle},
        {Qt::LeftButton | Qt::RightButton | Qt::MiddleButton, TMouseButton::Right},
    };
    // Streams the mask as an integer so a failure names which combination broke.
    for (const Held& h : held)
        EXPECT_EQ(heldMouseButton(h.buttons), h.reported) << h.buttons.toInt();
}

// A wheel event at the fixed point (200, 150) with the given angle delta in Qt's eighths of a
// degree and no pixel delta.
QWheelEvent wheel(QPoint angle, Qt::KeyboardModifiers modifiers = {})
{
    const QPointF at(200, 150);
    return QWheelEvent(at, at, QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
}

TEST(QtInputEvents, WheelFractionsAddUpToWholeNotches)
{
    // One wheel event and the signed count of whole-notch events take() must return for it.
    struct Step {
        const char* what;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        int steps;  // +1 a notch forward, -1 back, in this event
    };
    // Rows run in order against one accumulator with a notch of 120: 40, 80, then 120 gives one
    // step; 200 gives one and keeps 80; +40 reaches 120 for one more; 100 is held; -30 turns the
    // other way, drops the 100 and keeps -30; -90 reaches -120 for -1; 240 gives two.
    const Step steps[] = {
        {"a third of a notch", {0, 40}, {}, 0},
        {"two thirds", {0, 40}, {}, 0},
        {"the notch is full", {0, 40}, {}, 1},
        {"one notch and 80 over", {0, 200}, {}, 1},
        {"the 80 count", {0, 40}, {}, 1},
        {"100 held back", {0, 100}, {}, 0},
        {"a turn the other way drops the 100", {0, -30}, {}, 0},
        {"and counts from there", {0, -90}, {}, -1},
        {"two notches in one event", {0, 240}, {}, 2},
        {"a horizontal wheel alone does nothing", {120, 0}, {}, 0},
        {"with Alt it is the wheel turned sideways", {-120, 0}, Qt::AltModifier, -1},
    };
    // Shared across all rows, so reordering or removing a row changes the expected counts of the
    // ones after it.
    QtWheelNotches notches;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const std::vector<TWheelEvent> events = notches.take(wheel(s.angle, s.modifiers));
        ASSERT_EQ(static_cast<int>(events.size()), std::abs(s.steps));
        for (const TWheelEvent& e : events) {
            // Several notches come back as several events of one kNotch each, not one larger
            // delta.
            EXPECT_EQ(e.delta, s.steps > 0 ? QtWheelNotches::kNotch : -QtWheelNotches::kNotch);
            EXPECT_FLOAT_EQ(e.pos.x, 200);
            EXPECT_FLOAT_EQ(e.pos.y, 150);
            // Alt stays on each event even when it turns a horizontal wheel into vertical steps.
            EXPECT_EQ(e.shift.alt, s.modifiers.testFlag(Qt::AltModifier));
        }
    }
}

}  // namespace
}  // namespace hw
