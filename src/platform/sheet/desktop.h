#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace platform::sheet {

class Variant;
class Workbook;

// A finished workbook on its way to the user: written to a new file, to be
// opened with the desktop's program for the program identifier.
struct HandOver
{
    QString programId;
    QString fileName;
    const Workbook &workbook;
};

// The desktop's spreadsheet programs behind the two program identifiers.
class Desktop
{
public:
    virtual ~Desktop() = default;
    // Whether the program can start on this computer; the reason when it cannot.
    virtual bool canStart(const QString &programId, QString *reason) = 0;
    // Opens the written workbook; false with the reason when the program did not start.
    virtual bool show(const HandOver &handOver, QString *reason) = 0;
    // A new instance was created; its first object (tests plan failures on it).
    virtual void started(const QString &programId, const Variant &root) {}
};

// Starts a program per identifier: a command line to which the file is added.
// Configured in the user's settings, group "FoiDeCalcul", keys
// "Excel.Application" and "com.sun.star.ServiceManager"; the defaults open the
// file with the desktop's own handler ("xdg-open") and with "libreoffice --calc".
class ProgramDesktop : public Desktop
{
public:
    ProgramDesktop(); // from the settings
    void setCommand(const QString &programId, const QStringList &commandLine);
    QStringList command(const QString &programId) const;

    bool canStart(const QString &programId, QString *reason) override;
    bool show(const HandOver &handOver, QString *reason) override;

private:
    QHash<QString, QStringList> m_commands;
};

Desktop *desktop();
// nullptr puts the desktop's own programs back.
void setDesktop(Desktop *desktop);

// The folder of the written workbooks: "Merivalto/Exporturi" in the user's
// documents folder (or in the program's data folder when there is none).
QString exportFolder();
// An empty folder puts the default back.
void setExportFolder(const QString &folder);

// Writes the workbook as a new .xlsx file in the folder, under a name no file
// has there yet, and returns its path. Never replaces a file. Raises
// AutomationError when the file cannot be written.
QString writeNewWorkbookFile(const Workbook &workbook, const QString &folder);

} // namespace platform::sheet
