#pragma once
// Helpers the dialogs build their widgets with.

#include <QDialog>
#include <QDialogButtonBox>
#include <QObject>
#include <QPushButton>
#include <QString>

namespace hw {

// Gives the widget its component name, by which translations and tests find it.
template <class W> W* named(W* widget, const char* component)
{
    widget->setObjectName(QString::fromLatin1(component));
    return widget;
}

// English captions are written in the source as UTF-8.
inline QString tr8(const char* text)
{
    return QString::fromUtf8(text);
}

// "OK" (btnOK, the default button) and "Cancel" (btnCancel), closing the dialog with their result.
inline QDialogButtonBox* okCancelButtons(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = named(buttons->addButton(tr8("OK"), QDialogButtonBox::AcceptRole), "btnOK");
    named(buttons->addButton(tr8("Cancel"), QDialogButtonBox::RejectRole), "btnCancel");
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace hw
