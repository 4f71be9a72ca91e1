#include "ui/number_edit.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include "common/number_box.h"
#include "common/number_format.h"

namespace hw {

NumberEdit::NumberEdit(const char* componentName, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QString::fromLatin1(componentName));
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (onTyped)
            onTyped(typed.toStdString());
        if (onChanged)
            onChanged();
    });
}

void NumberEdit::showValue()
{
    if (value)
        setText(QString::fromStdString(format ? format(value()) : formatFixed(value(), decimals)));
}

void NumberEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter computes the typed arithmetic; it does not press the dialog's default button.
        const Status status = onEnter ? onEnter(text().toStdString()) : Status::success();
        if (status) {
            showValue();
        } else {
            // The typed text stays for correcting.
            QMessageBox::warning(window(), window()->windowTitle(), QString::fromStdString(status.error()));
        }
        selectAll();
        if (onChanged)
            onChanged();
        event->accept();
        if (status && enterAccepts)
            if (auto* dialog = qobject_cast<QDialog*>(window()))
                dialog->accept();
        return;
    }
    if (step != 0 && value && onStep && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        onStep(value() + (event->key() == Qt::Key_Up ? step : -step));
        showValue();
        if (onChanged)
            onChanged();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NumberEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (selectAllOnClick)
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void NumberEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Text that never read as a number gives way to the value the rules hold, but not when a
    // message or menu takes the focus for a moment: after an error on Enter the typed text
    // stays for correcting.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        showValue();
}

void NumberEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // After Qt has placed the cursor, so the click does not undo the selection.
    if (selectAllOnClick)
        QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

NumberEdit* numberEdit(const char* component, NumberBox& box, double step, QWidget* parent)
{
    auto* edit = new NumberEdit(component, parent);
    edit->value = [&box] { return box.value(); };
    edit->decimals = box.decimals();
    edit->step = step;
    edit->onTyped = [&box](const std::string& text) { box.typeText(text); };
    edit->onEnter = [&box](const std::string& text) { return box.enterText(text); };
    edit->onStep = [&box](double value) { box.setValue(value); };
    edit->showValue();
    return edit;
}

}  // namespace hw
