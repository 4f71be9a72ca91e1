/*
 * Registers the program name, lower-cased as the application name and unchanged as the
 * organisation, and the version with the running QApplication.
 */
#include "ui/app_identity.h"

#include <QApplication>

#include "common/version.h"

namespace hw {

void setApplicationIdentity()
{
    QApplication::setApplicationName(QString::fromLatin1(kProgramName).toLower());
    QApplication::setOrganizationName(QString::fromLatin1(kProgramName));
    QApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
}

}  // namespace hw
