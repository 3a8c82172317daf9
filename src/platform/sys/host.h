#pragma once

#include <QString>
#include <QStringList>

namespace platform::host {

// The computer's name as the network knows it.
QString computerName();
// The first IPv4 address of an interface that is up and not the loopback;
// "127.0.0.1" when there is none.
QString localIpAddress();

struct ProcessResult
{
    bool started = false;
    int exitCode = -1;
    QString errorText; // why it did not start or finish
    QByteArray standardOutput;
    QByteArray standardError;
};

// Starts a program with an argument list (never through a shell) and waits
// for it. extraEnvironment holds "NAME=value" entries added for the child only.
ProcessResult runAndWait(const QString &program, const QStringList &arguments,
                         const QString &workingDirectory = QString(),
                         const QStringList &extraEnvironment = QStringList(), int timeoutMs = -1);

// Starts a program and does not wait for it.
bool startDetached(const QString &program, const QStringList &arguments,
                   const QString &workingDirectory = QString());

// The working directory's file of that name, found without regard to case;
// empty when there is none.
QString findFileCaseInsensitive(const QString &fileName, const QString &directory = QString());

} // namespace platform::host
