#pragma once
// A number box of the dialogs: shows a value with its decimals, passes plain numbers on while
// they are typed, computes the typed arithmetic on Enter and steps with the arrow keys. The
// value itself stays with the dialog's rules; this only shows it and reports the user's input.

#include <QLineEdit>

#include <functional>
#include <string>

#include "common/result.h"

namespace hw {

class NumberBox;

class NumberEdit : public QLineEdit {
public:
    NumberEdit(const char* componentName, QWidget* parent);

    // The value to show and its decimals.
    std::function<double()> value;
    int decimals = 2;
    // How the value is written, when not with `decimals` fixed digits.
    std::function<std::string(double)> format;
    // Up and Down change the value by this much; 0 leaves the arrow keys alone.
    double step = 0;

    // A plain number typed (ignored by the rules when it does not read as one).
    std::function<void(const std::string& text)> onTyped;
    // Enter: the text as arithmetic. A failure is shown to the user and the text stays.
    std::function<Status(const std::string& text)> onEnter;
    // A step of the arrow keys: the new value.
    std::function<void(double value)> onStep;
    // Called after any of the above, so the dialog can bring its other widgets up to date.
    std::function<void()> onChanged;

    // Whether a click or focus selects the whole text.
    bool selectAllOnClick = false;
    // Enter that computed a value also closes the dialog with OK (a window of one box).
    bool enterAccepts = false;

    // Shows the rules' value.
    void showValue();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// A number edit bound to one of a dialog form's boxes: it shows the box's value, types and
// enters into it, and steps it by `step`. The box must outlive the edit.
NumberEdit* numberEdit(const char* component, NumberBox& box, double step, QWidget* parent);

}  // namespace hw
