/*
 * Stores shape data on the system clipboard as raw bytes under kShapesMimeType, and reads it back.
 * Reading gives nothing when the clipboard holds no data of that type.
 */
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace hw {

void QtSystemClipboard::setShapes(const std::string& data)
{
    // setMimeData hands this object to the clipboard, which then owns it, so it is not deleted
    // here.
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kShapesMimeType), QByteArray(data.data(), static_cast<qsizetype>(data.size())));
    QGuiApplication::clipboard()->setMimeData(mime);
}

std::optional<std::string> QtSystemClipboard::shapes() const
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(kShapesMimeType);
    if (!mime || !mime->hasFormat(type))
        return std::nullopt;
    const QByteArray bytes = mime->data(type);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace hw
