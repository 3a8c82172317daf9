/*
 * Finds the command line that opens a workbook for a program identifier, and writes workbooks to
 * new files in the export folder. A written file's path reaches ProgramDesktop::show in a
 * HandOver, which adds it to the command line and starts the program. The desktop in use and the
 * export folder are process-wide variables without locking, so setting them must not overlap with
 * their use on another thread.
 */
#include "platform/sheet/desktop.h"

#include "platform/sheet/automation.h"
#include "platform/sheet/xlsxfile.h"
#include "platform/sys/host.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace platform::sheet {

namespace {

const QString kExcel = QStringLiteral("Excel.Application");
const QString kCalc = QStringLiteral("com.sun.star.ServiceManager");

// Not owned: whoever sets a desktop keeps it alive until another one or nullptr is set.
Desktop *g_desktop = nullptr;
QString g_exportFolder;

} // namespace

ProgramDesktop::ProgramDesktop()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Merivalto"),
                       QStringLiteral("Merivalto"));
    settings.beginGroup(QStringLiteral("FoiDeCalcul"));
    const QString excel = settings.value(kExcel, QStringLiteral("xdg-open")).toString();
    const QString calc = settings.value(kCalc, QStringLiteral("libreoffice --calc")).toString();
    // splitCommand separates at spaces and keeps quoted parts together: "libreoffice --calc"
    // becomes the program and one argument.
    m_commands.insert(kExcel, QProcess::splitCommand(excel));
    m_commands.insert(kCalc, QProcess::splitCommand(calc));
}

void ProgramDesktop::setCommand(const QString &programId, const QStringList &commandLine)
{
    m_commands.insert(programId, commandLine);
}

QStringList ProgramDesktop::command(const QString &programId) const
{
    // Walks the table because identifiers are matched without regard to case, while a hash lookup
    // would be exact.
    for (auto it = m_commands.constBegin(); it != m_commands.constEnd(); ++it) {
        if (it.key().compare(programId, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

bool ProgramDesktop::canStart(const QString &programId, QString *reason)
{
    const QStringList cmd = command(programId);
    QString why;
    if (cmd.isEmpty() || cmd.first().isEmpty()) {
        why = QStringLiteral("no program is set for it");
    } else if (cmd.first().contains(QLatin1Char('/'))) {
        // A command with a slash is checked as a file; a bare name is searched for in the PATH
        // below.
        const QFileInfo info(cmd.first());
        if (!info.isFile() || !info.isExecutable())
            why = QStringLiteral("%1 is not a program").arg(cmd.first());
    } else if (QStandardPaths::findExecutable(cmd.first()).isEmpty()) {
        why = QStringLiteral("%1 is not installed").arg(cmd.first());
    }
    // Written on success too, as an empty text.
    if (reason)
        *reason = why;
    return why.isEmpty();
}

bool ProgramDesktop::show(const HandOver &handOver, QString *reason)
{
    QStringList cmd = command(handOver.programId);
    if (cmd.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("no program is set for %1").arg(handOver.programId);
        return false;
    }
    // Works on a copy, so the stored command stays whole. The file name becomes a separate last
    // argument and needs no quoting for spaces.
    const QString program = cmd.takeFirst();
    cmd.append(handOver.fileName);
    if (!platform::host::startDetached(program, cmd)) {
        if (reason)
            *reason = QStringLiteral("%1 did not start").arg(program);
        return false;
    }
    return true;
}

Desktop *desktop()
{
    if (g_desktop)
        return g_desktop;
    // Built at the first call that finds no desktop set, so the settings are read once, at that
    // moment.
    static ProgramDesktop own;
    return &own;
}

void setDesktop(Desktop *desktop)
{
    g_desktop = desktop;
}

QString exportFolder()
{
    if (!g_exportFolder.isEmpty())
        return g_exportFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty())
        return QDir(documents).filePath(QStringLiteral("Merivalto/Exporturi"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("Exporturi"));
}

void setExportFolder(const QString &folder)
{
    g_exportFolder = folder;
}

QString writeNewWorkbookFile(const Workbook &workbook, const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw AutomationError(QStringLiteral("The folder %1 cannot be created").arg(folder));
    // Written under a temporary name first, then given a name no file has yet:
    // renaming never replaces a file, so a workbook the user saved stays as it is.
    QTemporaryFile temp(QDir(folder).filePath(QStringLiteral(".foaie-XXXXXX.xlsx")));
    if (!temp.open())
        throw AutomationError(QStringLiteral("No file can be created in %1: %2").arg(folder, temp.errorString()));
    // Closing keeps the file and its name, so writeXlsx can fill it by path. If that raises, the
    // destructor of temp removes the file.
    temp.close();
    writeXlsx(workbook, temp.fileName());

    const QString stem
        = QStringLiteral("Export_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    // The first try has no number, the next ends in "_2", so two exports within one second both
    // find a name.
    for (int n = 1; n < 10000; ++n) {
        const QString name = QDir(folder).filePath(stem + (n > 1 ? QStringLiteral("_%1").arg(n) : QString())
                                                   + QStringLiteral(".xlsx"));
        if (QFileInfo::exists(name))
            continue;
        if (temp.rename(name)) {
            // Without this the destructor would delete the finished workbook under its new name.
            temp.setAutoRemove(false);
            return name;
        }
        // If the name exists by now, someone took it after the check above and the next number is
        // tried. Otherwise renaming failed for another reason, which further numbers would not
        // cure.
        if (!QFileInfo::exists(name))
            throw AutomationError(
                QStringLiteral("The workbook cannot be saved as %1: %2").arg(name, temp.errorString()));
    }
    throw AutomationError(QStringLiteral("No free file name is left in %1").arg(folder));
}

} // namespace platform::sheet
