/*
 * Works out the connector's port and file paths from the environment or built-in defaults, anew on
 * each call; asking for either file path also creates the folder when it is missing.
 */
#include "platform/sys/localservice.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform::sys {

QString connectorDirectory()
{
    QString dir = qEnvironmentVariable("MERIVALTO_CONECTOR_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/merivalto/vireltum");
    if (!QDir(dir).exists()) {
        QDir().mkpath(dir);
        // Only a folder created here gets these rights; an existing one keeps its own.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return dir;
}

int connectorPort()
{
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("MERIVALTO_CONECTOR_PORT", &ok);
    // Unset, "abc", 0 and 70000 all give 8443.
    return ok && port > 0 && port < 65536 ? port : 8443;
}

QString connectorCertificateFile()
{
    return connectorDirectory() + QStringLiteral("/conector.crt");
}

QString connectorKeyFile()
{
    return connectorDirectory() + QStringLiteral("/conector.key");
}

} // namespace platform::sys
