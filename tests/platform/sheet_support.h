/*
 * Lets a test follow a workbook up to the hand-over, or read it back from disk, without a
 * spreadsheet program. FakeDesktop registers itself as the process-wide desktop, answers the calls
 * made to it according to its public switches and records them for the test to inspect. Files go
 * through readXlsx(), which unpacks them with zipMembers(), and so needs python3, then parses
 * shared strings and styles before the first worksheet. Cells in the file hold only indexes into
 * those two lists, which FileSheet resolves on request.
 */
#pragma once

// Test helpers for the spreadsheet stand-ins: a desktop that starts no program
// and records each workbook handed over, and a reader of written .xlsx files.

#include "platform/sheet/automation.h"
#include "platform/sheet/desktop.h"
#include "platform/sheet/workbook.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <functional>
#include <memory>
#include <vector>

namespace sheettest {

// Replaces the desktop for its lifetime: the programs named in `absent` cannot
// start, and every workbook shown is kept (file and a copy of the model).
class FakeDesktop : public platform::sheet::Desktop
{
public:
    // The registered pointer is this object, so it has to stay where it is while in use. m_folder
    // is already constructed when the body runs, although it is declared last.
    FakeDesktop()
    {
        platform::sheet::setDesktop(this);
        platform::sheet::setExportFolder(m_folder.path());
    }
    ~FakeDesktop() override
    {
        // Runs before the members are destroyed, so both settings are withdrawn before m_folder
        // removes its directory.
        platform::sheet::setDesktop(nullptr);
        platform::sheet::setExportFolder(QString());
    }

    // One successful hand-over. The workbook is null when keepCopies was off at that moment.
    struct Shown
    {
        QString programId;
        QString fileName;
        std::shared_ptr<platform::sheet::Workbook> workbook;
    };

    QSet<QString> absent;
    bool failShow = false;
    bool keepCopies = true;
    std::vector<Shown> shown;
    QStringList startedPrograms;
    std::function<void(const platform::sheet::Variant &root)> onStart;

    // The reason is written only on refusal, and the pointer must then be valid.
    bool canStart(const QString &programId, QString *reason) override
    {
        if (absent.contains(programId)) {
            *reason = QStringLiteral("not installed");
            return false;
        }
        return true;
    }

    bool show(const platform::sheet::HandOver &h, QString *reason) override
    {
        // A refused hand-over is not recorded, so shown holds only those that succeeded.
        if (failShow) {
            *reason = QStringLiteral("refused");
            return false;
        }
        // The hand-over is only borrowed for this call, so a Workbook of our own is made from it
        // for later checks. Turning keepCopies off spares that copy.
        shown.push_back({h.programId, h.fileName,
                         keepCopies ? std::make_shared<platform::sheet::Workbook>(h.workbook) : nullptr});
        return true;
    }

    void started(const QString &programId, const platform::sheet::Variant &root) override
    {
        // Recorded before the callback runs, so onStart already finds the program in the list.
        startedPrograms.append(programId);
        if (onStart)
            onStart(root);
    }

    QString folder() const { return m_folder.path(); }
    // Needs at least one recorded hand-over, made with keepCopies on; otherwise there is no entry
    // or no workbook to refer to.
    const platform::sheet::Sheet &lastSheet() const { return shown.back().workbook->sheet(0); }

private:
    QTemporaryDir m_folder;
};

// --- Reading a written .xlsx ---

// The members of a zip file (all read at once: one python run per file);
// empty with the reason when the file is no sound zip.
inline QMap<QString, QByteArray> zipMembers(const QString &file, QString *error)
{
    QProcess p;
    // testzip() reads each member and checks its checksum. The script then writes name, NUL,
    // length in digits, NUL and the raw bytes for each member, which the loop below takes apart.
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, zipfile\n"
                            "z = zipfile.ZipFile(sys.argv[1])\n"
                            "bad = z.testzip()\n"
                            "if bad: sys.exit('corrupt member ' + bad)\n"
                            "out = sys.stdout.buffer\n"
                            "for n in z.namelist():\n"
                            "    d = z.read(n)\n"
                            "    out.write(n.encode() + b'\\0' + str(len(d)).encode() + b'\\0' + d)\n"),
             file});
    p.waitForFinished(60000);
    QMap<QString, QByteArray> members;
    // A damaged archive ends the script through sys.exit() or an exception. Both give a non-zero
    // code and put the reason on standard error.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError());
        return members;
    }
    const QByteArray out = p.readAllStandardOutput();
    qsizetype pos = 0;
    while (pos < out.size()) {
        // For a.xml holding abc the stream is a.xml, NUL, 3, NUL, abc: a is 5, b is 7, the data
        // starts at 8 and the next record at 11. Data is skipped by its length, never searched, as
        // it may contain NUL bytes itself.
        const qsizetype a = out.indexOf('\0', pos);
        const qsizetype b = out.indexOf('\0', a + 1);
        if (a < 0 || b < 0)
            break;
        const QString name = QString::fromUtf8(out.mid(pos, a - pos));
        const qsizetype length = out.mid(a + 1, b - a - 1).toLongLong();
        members.insert(name, out.mid(b + 1, length));
        pos = b + 1 + length;
    }
    return members;
}

struct Style
{
    bool bold = false;
    double size = 0;
    QString fill;   // "FFFFFF99"
    QString align;  // "left", "center", ""
    QString numberFormat;
    bool wrap = false;
};

struct FileCell
{
    QString type; // "s", "n", "str" (formula text), ""
    QString value;
    QString formula;
    // Index into FileSheet::styles.
    int style = 0;
};

// One sheet of a written workbook, as the file holds it.
struct FileSheet
{
    QString error;
    QMap<QString, FileCell> cells;
    QStringList sharedStrings;
    QMap<int, double> widths; // column from 1
    QString autoFilter;
    QStringList merges;
    QVector<Style> styles;

    // For type s the value is an index: 3 means the fourth shared string. Other types hold their
    // text directly. An unknown cell or index gives an empty string.
    QString text(const QString &ref) const
    {
        const FileCell c = cells.value(ref);
        if (c.type == QLatin1String("s"))
            return sharedStrings.value(c.value.toInt());
        return c.value;
    }
    // A cell the file does not hold counts as style 0, the first cell format.
    Style style(const QString &ref) const { return styles.value(cells.value(ref).style); }
};

// A missing attribute gives an empty string, which toInt() turns into 0 for the callers.
inline QString attr(const QXmlStreamReader &x, const char *name)
{
    return x.attributes().value(QLatin1String(name)).toString();
}

inline FileSheet readXlsx(const QString &file)
{
    FileSheet s;
    QString error;
    const QMap<QString, QByteArray> zip = zipMembers(file, &error);
    const QByteArray sheet = zip.value(QStringLiteral("xl/worksheets/sheet1.xml"));
    // With a bad archive the map is empty and this test catches it too. The caller must look at
    // error first, since all else is then empty.
    if (!zip.contains(QStringLiteral("[Content_Types].xml")) || !zip.contains(QStringLiteral("xl/workbook.xml"))
        || sheet.isEmpty()) {
        s.error = QStringLiteral("not a workbook: ") + error;
        return s;
    }
    {
        QXmlStreamReader x(zip.value(QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            // An entry may be split into several t runs with different formatting; they are joined
            // into one string. Each si is appended, even an empty one, because cells refer to it
            // by position.
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                s.sharedStrings.append(current);
                inSi = false;
            }
        }
    }
    {
        // Fonts, fills, number formats and the cell formats made of them.
        QXmlStreamReader x(zip.value(QStringLiteral("xl/styles.xml")));
        struct Font { bool bold = false; double size = 0; };
        QVector<Font> fonts;
        QStringList fills;
        QMap<int, QString> formats;
        QString section;
        bool inXf = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                // The section last entered decides what an element means. Formats in cellStyleXfs
                // look the same as those in cellXfs but must not be added, or each cell's style
                // index would be shifted.
                const QString n = x.name().toString();
                if (n == QLatin1String("fonts") || n == QLatin1String("fills") || n == QLatin1String("cellXfs")
                    || n == QLatin1String("cellStyleXfs"))
                    section = n;
                else if (n == QLatin1String("numFmt"))
                    formats.insert(attr(x, "numFmtId").toInt(), attr(x, "formatCode"));
                else if (section == QLatin1String("fonts") && n == QLatin1String("font"))
                    fonts.append(Font{});
                else if (section == QLatin1String("fonts") && n == QLatin1String("b"))
                    fonts.last().bold = true;
                else if (section == QLatin1String("fonts") && n == QLatin1String("sz"))
                    fonts.last().size = attr(x, "val").toDouble();
                else if (section == QLatin1String("fills") && n == QLatin1String("fill"))
                    fills.append(QString());
                else if (section == QLatin1String("fills") && n == QLatin1String("fgColor"))
                    fills.last() = attr(x, "rgb");
                else if (section == QLatin1String("cellXfs") && n == QLatin1String("xf")) {
                    // Fonts, fills and number formats come before cellXfs in the file, so one pass
                    // is enough to resolve the ids here.
                    Style st;
                    const Font f = fonts.value(attr(x, "fontId").toInt());
                    st.bold = f.bold;
                    st.size = f.size;
                    st.fill = fills.value(attr(x, "fillId").toInt());
                    const int fmt = attr(x, "numFmtId").toInt();
                    // Format 2 is built in and not listed in the file, so its code is supplied
                    // here. Other ids that are not listed give an empty string.
                    st.numberFormat = formats.value(fmt, fmt == 2 ? QStringLiteral("0.00") : QString());
                    s.styles.append(st);
                    // An alignment is a child of its xf; the flag ties it to the style just added.
                    inXf = true;
                } else if (inXf && n == QLatin1String("alignment")) {
                    s.styles.last().align = attr(x, "horizontal");
                    s.styles.last().wrap = attr(x, "wrapText") == QLatin1String("1");
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("xf")) {
                inXf = false;
            }
        }
    }
    QXmlStreamReader x(sheet);
    QString ref;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const QString n = x.name().toString();
        if (n == QLatin1String("col")) {
            // One col element can cover a range: min 2 and max 4 give the same width to columns 2,
            // 3 and 4.
            for (int c = attr(x, "min").toInt(); c <= attr(x, "max").toInt(); ++c)
                s.widths.insert(c, attr(x, "width").toDouble());
        } else if (n == QLatin1String("c")) {
            // The value and formula elements follow inside the cell without a reference of their
            // own, so the last one is remembered.
            ref = attr(x, "r");
            s.cells[ref].type = attr(x, "t");
            s.cells[ref].style = attr(x, "s").toInt();
        } else if (n == QLatin1String("v")) {
            s.cells[ref].value = x.readElementText();
        } else if (n == QLatin1String("f")) {
            s.cells[ref].formula = x.readElementText();
        } else if (n == QLatin1String("autoFilter")) {
            s.autoFilter = attr(x, "ref");
        } else if (n == QLatin1String("mergeCell")) {
            s.merges.append(attr(x, "ref"));
        }
    }
    // Reports malformed sheet XML; what was read before the error stays in the result.
    if (x.hasError())
        s.error = x.errorString();
    return s;
}

// The width a file keeps for a column of that many characters: whole pixels
// of 7-pixel characters and 5 pixels of margin, in 1/256 of a character.
inline double fileWidth(double width)
{
    // Width 10 gives 70 + 5 = 75 pixels. Divided by 7 and cut down to whole 256ths, that is 2742 /
    // 256 = 10.7109375.
    const int pixels = static_cast<int>(width * 7 + 0.5) + 5;
    return static_cast<int>(pixels / 7.0 * 256) / 256.0;
}

} // namespace sheettest
