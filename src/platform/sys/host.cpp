/*
 * Looks up facts about the machine (name, address, files) and starts other programs. The functions
 * do not depend on one another and keep no state between calls. runAndWait blocks its caller and
 * reports through a ProcessResult how far the child got, while startDetached only tells whether
 * the launch worked. The name and address lookups fall back to a loopback value; the file search
 * gives an empty string instead.
 */
#include "platform/sys/host.h"

#include <QDir>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QProcessEnvironment>

namespace platform::host {

QString computerName()
{
    const QString name = QHostInfo::localHostName();
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}

QString localIpAddress()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                return ip.toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

ProcessResult runAndWait(const QString &program, const QStringList &arguments, const QString &workingDirectory,
                         const QStringList &extraEnvironment, int timeoutMs)
{
    ProcessResult result;
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    if (!extraEnvironment.isEmpty()) {
        // An environment set on the child replaces the inherited one, so the extra entries are
        // laid over a copy of this program's own.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &entry : extraEnvironment) {
            const int eq = entry.indexOf(QLatin1Char('='));
            // The split is at the first '=': "A=b=c" sets A to "b=c". An entry with no '=' or with
            // nothing before it is skipped.
            if (eq > 0)
                env.insert(entry.left(eq), entry.mid(eq + 1));
        }
        process.setProcessEnvironment(env);
    }
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        result.errorText = process.errorString();
        return result;
    }
    result.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        // The reason is read before kill(), which would replace it with that of a crash. Output is
        // not collected on this path and exitCode stays -1.
        result.errorText = process.errorString();
        process.kill();
        process.waitForFinished(3000);
        return result;
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit) {
        result.errorText = process.errorString();
        return result;
    }
    result.exitCode = process.exitCode();
    return result;
}

bool startDetached(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    return QProcess::startDetached(program, arguments, workingDirectory);
}

QString findFileCaseInsensitive(const QString &fileName, const QString &directory)
{
    const QDir dir(directory.isEmpty() ? QDir::currentPath() : directory);
    // The exact spelling wins when a folder holds names that differ only in case.
    if (dir.exists(fileName))
        return dir.filePath(fileName);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

} // namespace platform::host
