#pragma once
// Helpers the dialogs build their widgets with.

#include <QObject>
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

}  // namespace hw
