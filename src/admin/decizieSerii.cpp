/*
 * Builds the decision once, in memory, as plain text and RTF side by side, then saves the RTF
 * under a free file name and passes the path to a replaceable opener. compuneText and genereaza
 * both go through compune, so the plain text follows the same content as the saved document. The
 * path last written and the opener are function-local statics, shared by the whole program for as
 * long as it runs.
 */
#include "admin/decizieSerii.h"

#include "admin/adaugaSerieFactura.h"
#include "common/tiparireEmitent.h"
#include "platform/db/query.h"
#include "platform/sheet/desktop.h"
#include "platform/ui/dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

namespace decizieSerii {

namespace {

QString &fisierScris()
{
    static QString f;
    return f;
}

// The document as the word processor receives it: runs of text, bold or not,
// and paragraph breaks; kept both as rich text and as plain text.
class Document
{
public:
    void text(const QString &t)
    {
        // A line break inside a text starts a new paragraph, as typing it does.
        QString rest = t;
        // Windows line ends are reduced to "\n" first, so no carriage return stays in the pieces.
        // "a\r\nb" becomes "a", a paragraph break and "b" in both forms.
        rest.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QStringList bucati = rest.split(QLatin1Char('\n'));
        for (int i = 0; i < bucati.size(); ++i) {
            if (i > 0)
                paragraf();
            m_text += bucati.at(i);
            m_rtf += escape(bucati.at(i));
        }
    }
    // Adds the break to both forms, so that they keep the same paragraphs; paragraf(3) ends the
    // current line and leaves two empty ones.
    void paragraf(int numar = 1)
    {
        for (int i = 0; i < numar; ++i) {
            m_text += QLatin1Char('\n');
            m_rtf += QStringLiteral("\\par\n");
        }
    }
    // Bold exists only in the RTF form and lasts until it is switched off. The blank ends the RTF
    // control word and is not printed.
    void ingrosat(bool da) { m_rtf += da ? QStringLiteral("\\b ") : QStringLiteral("\\b0 "); }

    QString text() const { return m_text; }
    QString rtf() const
    {
        // The header opens a group that the final brace closes. Font sizes are in half-points, so
        // \fs24 means 12 points.
        return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24\n") + m_rtf
               + QStringLiteral("}\n");
    }

private:
    static QString escape(const QString &t)
    {
        QString r;
        for (const QChar c : t) {
            if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
                r += QLatin1Char('\\') + QString(c);
            else if (c.unicode() > 127)
                r += QStringLiteral("\\u%1?").arg(static_cast<short>(c.unicode()));
            else
                r += c;
        }
        return r;
    }

    QString m_text;
    QString m_rtf;
};

// Takes the window by non-const reference because listing the series moves the cursor of its
// query, which is left past the last row.
Document compune(TadaugaSerieDocumentFM &f)
{
    Document d;
    d.text(TtiparireEmitent::compuneTextEmitent());
    d.paragraf(3);
    d.ingrosat(true);
    d.text(QStringLiteral("DECIZIA ADMINISTRATORULUI SOCIETATII"));
    d.paragraf();
    d.text(QStringLiteral("Nr. ..... din data de ............."));
    d.ingrosat(false);
    d.paragraf(2);
    d.text(QStringLiteral("Subsemnatul ...................... in calitate de administrator/director/............., in "
                          "temeiul prevederilor Ordinului Nr. 2226/27.XII.2006 privind utilizarea unor formulare "
                          "financiar contabile, avand in vedere Legea contabilitatii nr. 82/1991 si Legea nr.571/2003 "
                          "privind Codul fiscal, dispun"));
    d.paragraf(2);
    d.text(QStringLiteral("- incepand cu data de ........................ societatea noastra va utiliza urmatoarele "
                          "serii de documente \r\n"));
    d.paragraf();
    platform::Query *q = f.seriedocQR;
    // With the query closed the decision is still composed, only without series lines.
    if (q->isActive()) {
        for (q->first(); !q->eof(); q->next()) {
            d.paragraf();
            d.text(q->field(QStringLiteral("descrtipdoc")).asString() + QStringLiteral("  - ")
                   + q->field(QStringLiteral("radacinaserie")).asString() + QLatin1Char(' ')
                   + q->field(QStringLiteral("nrstart")).asString());
        }
    }
    d.paragraf(2);
    d.text(QStringLiteral("Responsabilitatea privind alocarea si gestionarea numerelor aferente documentelor emise de "
                          "societate revine urmatoarelor persoane : "));
    d.paragraf(9);
    d.text(QStringLiteral("Adminstrator/Director General"));
    return d;
}

} // namespace

// Returns a reference to the stored function, so an assignment through it stays in force for later
// calls.
std::function<bool(const QString &)> &deschideDocument()
{
    static std::function<bool(const QString &)> f = [](const QString &fisier) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(fisier));
    };
    return f;
}

QString ultimulFisier()
{
    return fisierScris();
}

QString compuneText(TadaugaSerieDocumentFM &fereastra)
{
    return compune(fereastra).text();
}

void genereaza(TadaugaSerieDocumentFM &fereastra)
{
    const Document d = compune(fereastra);
    const QDir dosar(platform::sheet::exportFolder());
    // mkpath(".") creates the export folder with its parents when absent and also succeeds when it
    // is already there.
    bool scris = dosar.mkpath(QStringLiteral("."));
    QString cale;
    if (scris) {
        // A new file every time: a decision already written is never replaced.
        for (int i = 1;; ++i) {
            cale = dosar.filePath(QStringLiteral("decizie-serii-%1.rtf").arg(i));
            if (!QFile::exists(cale))
                break;
        }
        QFile fisier(cale);
        // NewOnly makes the open fail if a file of that name has appeared since the check, so
        // nothing is overwritten. The chain stops at the first step that fails, and flush brings
        // out errors of buffered writing.
        scris = fisier.open(QIODevice::WriteOnly | QIODevice::NewOnly)
                && fisier.write(d.rtf().toLatin1()) >= 0 && fisier.flush();
    }
    if (scris) {
        // The path is recorded once the file is written, before it is opened, so it is known even
        // if no program starts; the file then stays in the folder.
        fisierScris() = cale;
        if (deschideDocument()(cale))
            return;
    }
    platform::ui::message(QStringLiteral("Nu aveti instalat nici un editor de texte WORD Microsoft sau "
                                         "OpenOffice(free) !\r\nInstalati unul din cele doua editoare de texte si "
                                         "incercati din nou. "),
                          QStringLiteral("Mesaj"), platform::ui::Icon::Warning);
}

} // namespace decizieSerii
