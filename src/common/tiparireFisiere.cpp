/*
 * Writes two kinds of files: an aviz as text with @ between the columns, and a contract as HTML
 * made from a stored template. Both make the target folder, check the file name, remove an earlier
 * file and then create the new one in the windows-1250 code page. For a contract, the data of a
 * document or an invoice is first gathered in a DateContract, which genereazaContract puts into
 * the template. The target folders are shared static strings that callers can change through the
 * returned references. A folder or file that cannot be created is reported to the user and gives
 * false.
 */
#include "common/tiparireFisiere.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringConverter>

namespace {

platform::Database &bdTiparireFisiere()
{
    return principalFM()->facturareDB;
}

QString dosarImplicit(const QString &nume)
{
    // writableLocation returns an empty string when the location cannot be determined; the home
    // directory then takes its place. Only the path is built here, nothing is created.
    QString documente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documente.isEmpty())
        documente = QDir::homePath();
    return QDir(documente).filePath(nume);
}

QString mesajDosar(const QString &inceput, const QString &dosar)
{
    return inceput + QStringLiteral("\r\nVerificati daca aveti drepturi de creare directori ") + dosar
           + QStringLiteral("\r\nDaca nu aveti drepturi de creare directori creati directorul ") + dosar
           + QStringLiteral(" si setati sa aveti drepturi de citire/scriere in el")
           + QStringLiteral("\r\nPentru aceasta va trebuie drepturi de administrare pe calculator");
}

// Makes the folder with its parents; tells the user when it cannot.
bool pregatesteDosar(const QString &dosar, const QString &inceputMesaj)
{
    // An existing folder passes without a test of write access; missing rights show only when the
    // file is opened.
    if (QDir(dosar).exists() || QDir().mkpath(dosar))
        return true;
    platform::ui::message(mesajDosar(inceputMesaj, dosar), QStringLiteral("Eroare creare director"),
                          platform::ui::Icon::Error);
    return false;
}

// The path of a file named from document data, or "" when the name would
// not stay a plain file of the folder (a separator, "..", a NUL).
QString caleInDosar(const QString &dosar, const QString &nume)
{
    // Both kinds of separator are refused whatever the platform, because a number such as 12/A
    // would otherwise point into a subfolder.
    if (nume.contains(QLatin1Char('/')) || nume.contains(QLatin1Char('\\')) || nume.contains(QChar(0))
        || nume == QLatin1String(".") || nume == QLatin1String(".."))
        return QString();
    const QString cale = QDir(dosar).filePath(nume);
    // A second test, on the joined path: its folder has to be exactly dosar. Both sides are made
    // absolute, so a relative dosar can be compared too.
    if (QFileInfo(cale).absolutePath() != QFileInfo(dosar).absoluteFilePath())
        return QString();
    return cale;
}

// Removes an earlier file of that name; while it cannot, asks whether to try
// again. False when the user gave up.
bool stergeFisierVechi(const QString &cale, const QString &intrebare)
{
    // exists follows links and is false for a link whose target is gone, so isSymLink is asked as
    // well; such a leftover link would otherwise stay in the way of the new file.
    while (QFileInfo::exists(cale) || QFileInfo(cale).isSymLink()) {
        if (QFile::remove(cale))
            return true;
        if (!platform::ui::questionYesNo(intrebare, QStringLiteral("Eroare"), false))
            return false;
    }
    return true;
}

// A number as plain decimal text: the program's decimal separator, no
// grouping, no trailing zeros.
QString numarSimplu(double valoare)
{
    // Nine fixed decimals avoid exponent notation. 12.5 becomes "12.500000000" and is cut to
    // "12.5"; 100 is cut to "100." and then "100", where the loop ends because no point is left,
    // so the zeros of the whole part stay.
    QString text = QString::number(valoare, 'f', 9);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    // A negative value that rounds to zero at nine decimals would otherwise keep its sign.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    // Replaced last, since the trimming above looks for a point.
    return text.replace(QLatin1Char('.'), platform::formatSettings().decimalSeparator);
}

// A result without rows reads as empty text, so callers need no check of their own for a missing
// record.
QString text(const platform::Query &q, const char *coloana)
{
    return q.isEmpty() ? QString() : q.field(QLatin1String(coloana)).asString();
}

QString dataDoc(const platform::Query &q, const char *coloana)
{
    if (q.isEmpty() || q.field(QLatin1String(coloana)).isNull())
        return QString();
    // A fixed pattern, whatever the system locale. It contains no slash, which matters because
    // this text is part of the contract's file name and caleInDosar refuses slashes.
    return q.field(QLatin1String(coloana)).asDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// ------------------------------------------------------------------ contract

struct DateContract
{
    // Number and date also form the contract's file name, so a number containing a separator stops
    // the export.
    QString numar;
    QString data;
    QString cumparator, nrRegCom, codFiscal, adresa;
    // Bank name and account number joined by a space; just the space when no account is linked.
    QString bancaCont;
    QString delegat;
    QString total, modPlata, moneda;
    // Already HTML, unlike the other fields, which are plain text and are escaped when they go
    // into the template.
    QString linii;
};

// The lines as an HTML table, in position order.
QString tabelLinii(const QString &coloana, int id)
{
    platform::Query q(bdTiparireFisiere());
    // coloana becomes part of the statement, so it must be a column name fixed in the code; the
    // callers pass iddoc or idfactura. The id itself is bound.
    q.setSql(QStringLiteral("SELECT pozfact, denprodus, cantitate, um FROM repereaviz WHERE ") + coloana
             + QStringLiteral(" = :pid ORDER BY pozfact"));
    q.setParam(QStringLiteral("pid"), id);
    q.open();
    QString tabel = QStringLiteral("<TABLE align = \"center\" width=\"90%\">");
    for (q.first(); !q.eof(); q.next()) {
        // The values are escaped here because genereazaContract inserts the finished table as it
        // stands. Without lines the result is an empty table.
        tabel += QStringLiteral("<TR valing=\"top\" ><TD align=\"center\" width=\"2%\" >")
                 + q.field(QStringLiteral("pozfact")).asString().toHtmlEscaped() + QStringLiteral("</TD><TD>")
                 + q.field(QStringLiteral("denprodus")).asString().toHtmlEscaped()
                 + QStringLiteral("</TD><TD align=\"center\" width=\"2%\" >")
                 + q.field(QStringLiteral("cantitate")).asString().toHtmlEscaped()
                 + QStringLiteral("</TD><TD align=\"left\" width=\"2%\" >")
                 + q.field(QStringLiteral("um")).asString().toHtmlEscaped() + QStringLiteral("</TD></TR>");
    }
    return tabel + QStringLiteral("</TABLE>");
}

void completeazaBancaSiDelegat(DateContract &d, const QString &conditieFactura, const QString &coloanaExpediere,
                               int id)
{
    platform::Query b(bdTiparireFisiere());
    // conditieFactura has to contain :pid, which is bound below. The left join keeps the account
    // number when its bank is not found.
    b.setSql(QStringLiteral("SELECT bc.denbanca, c.nrcont FROM fact_contbanca fc "
                            "JOIN contbanca c ON c.nrcont = fc.nrcont "
                            "LEFT JOIN banca bc ON bc.idbanca = c.idbanca WHERE ")
             + conditieFactura + QStringLiteral(" LIMIT 1"));
    b.setParam(QStringLiteral("pid"), id);
    b.open();
    d.bancaCont = text(b, "denbanca") + QLatin1Char(' ') + text(b, "nrcont");

    platform::Query e(bdTiparireFisiere());
    // Shipments without a transport number, or with one beginning with F-, are passed over.
    // coloanaExpediere is joined into the statement, so it too must be a fixed column name.
    e.setSql(QStringLiteral("SELECT dl.nume, dl.prenume FROM expediere e JOIN delegat dl ON dl.iddelegat = e.iddelegat "
                            "WHERE e.")
             + coloanaExpediere
             + QStringLiteral(" = :pid AND e.nrtransp IS NOT NULL AND e.nrtransp NOT LIKE 'F-%' LIMIT 1"));
    e.setParam(QStringLiteral("pid"), id);
    e.open();
    d.delegat = text(e, "nume") + QLatin1Char(' ') + text(e, "prenume");
}

// Both reading functions must select these column names; their own queries differ in the number
// and date columns, which they read themselves.
void completeazaCumparator(DateContract &d, const platform::Query &q)
{
    d.cumparator = text(q, "denfirma");
    d.nrRegCom = text(q, "nrregcom");
    d.codFiscal = text(q, "codfiscal");
    d.adresa = text(q, "adrfirma");
    d.total = text(q, "total");
    d.modPlata = text(q, "cecchitanta");
    d.moneda = text(q, "codvaluta");
}

DateContract citesteDinDocument(int idDoc)
{
    DateContract d;
    platform::Query q(bdTiparireFisiere());
    // The left joins keep a document that has no invoice: the buyer is still filled, while total,
    // payment method and currency come out empty. The condition on idfirma leaves out a document
    // without a known firm, and then the fields taken from this query are empty.
    q.setSql(QStringLiteral("SELECT d.nrdoc, d.datadoc, f.denfirma, f.nrregcom, f.codfiscal, f.adrfirma, "
                            "fa.cecchitanta, fa.codvaluta, t.total FROM doc d "
                            "LEFT JOIN firma f ON f.idfirma = d.idfirma "
                            "LEFT JOIN doc_factura df ON df.iddoc = d.iddoc "
                            "LEFT JOIN factura fa ON fa.idfactura = df.idfactura "
                            "LEFT JOIN totaluri t ON t.idfactura = df.idfactura "
                            "WHERE d.iddoc = :piddoc AND d.idfirma IN (SELECT idfirma FROM firma)"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    d.numar = text(q, "nrdoc");
    d.data = dataDoc(q, "datadoc");
    completeazaCumparator(d, q);
    // Bank accounts are linked to invoices, so a document reaches them through doc_factura, while
    // shipments and lines are found by iddoc directly.
    completeazaBancaSiDelegat(d, QStringLiteral("fc.idfactura IN (SELECT idfactura FROM doc_factura WHERE iddoc = :pid)"),
                              QStringLiteral("iddoc"), idDoc);
    d.linii = tabelLinii(QStringLiteral("iddoc"), idDoc);
    return d;
}

DateContract citesteDinFactura(int idFactura)
{
    DateContract d;
    platform::Query q(bdTiparireFisiere());
    q.setSql(QStringLiteral("SELECT fa.nrfactura, fa.datafactura, f.denfirma, f.nrregcom, f.codfiscal, f.adrfirma, "
                            "fa.cecchitanta, fa.codvaluta, t.total FROM factura fa "
                            "LEFT JOIN firma f ON f.idfirma = fa.idfirma "
                            "LEFT JOIN totaluri t ON t.idfactura = fa.idfactura "
                            "WHERE fa.idfactura = :pidfactura AND fa.idfirma IN (SELECT idfirma FROM firma)"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.open();
    d.numar = text(q, "nrfactura");
    d.data = dataDoc(q, "datafactura");
    completeazaCumparator(d, q);
    completeazaBancaSiDelegat(d, QStringLiteral("fc.idfactura = :pid"), QStringLiteral("idfactura"), idFactura);
    d.linii = tabelLinii(QStringLiteral("idfactura"), idFactura);
    return d;
}

// A null document makes a sample contract with only the issuer's data; the buyer placeholders then
// stay visible in the text. True means the file was written, whatever comes of opening it for
// viewing.
bool genereazaContract(const DateContract *document)
{
    const QString dosar = TtiparireFisiere::dosarContracte();
    if (!pregatesteDosar(dosar, QStringLiteral("Eroare generare director pentru creare fisier contract!\r\nDirectorul "
                                               "pentru generarea contractelor de vanzare cumparare nu a putut fi "
                                               "creat!")))
        return false;

    platform::Query e(bdTiparireFisiere());
    e.setSql(QStringLiteral("SELECT e.*, j.denjudet FROM emitent e LEFT OUTER JOIN judet AS j ON e.codjudet=j.codjudet"));
    e.open();

    // Number 12 of 5 March 2024 gives CVC-12_05.03.2024.html. The sample has a fixed name, so a
    // new one replaces the previous one.
    const QString nume = document ? QStringLiteral("CVC-") + document->numar + QLatin1Char('_') + document->data
                                        + QStringLiteral(".html")
                                  : QStringLiteral("CVC-FACTURATEST.html");
    const QString cale = caleInDosar(dosar, nume);
    // An empty path means the name was refused; the message shows the joined path, so the user can
    // see the number that caused it.
    if (cale.isEmpty()) {
        platform::ui::message(QStringLiteral("Eroare generare fisier contract!\r\nFisierul contractului nu a putut fi "
                                             "creat!\r\nVerificati daca aveti drepturi de creare fisiere in ")
                                  + QDir(dosar).filePath(nume),
                              QStringLiteral("Eroare generare fisier"), platform::ui::Icon::Error);
        return false;
    }

    QString continut = utilityFM()->citesteCampTextLung(QStringLiteral("formulare"), QStringLiteral("continutformular"),
                                                        QStringLiteral("idformular"), QStringLiteral("1"));
    // A blank template does not stop the export: the file is written with this notice as its whole
    // content.
    if (continut.trimmed().isEmpty()) {
        continut = QStringLiteral("Nu aveti setat nici un model de contract vanzare cumparare!");
    } else {
        // Each call works on the result of the one before. No placeholder name used here is
        // contained in another, so the order of the calls cannot cut one short; a new name has to
        // keep to that.
        auto pune = [&continut](const char *placeholder, const QString &valoare) {
            continut = TtiparireFisiere::inlocuiestePlaceholder(continut, QLatin1String(placeholder),
                                                                valoare.toHtmlEscaped());
        };
        pune("paramVanzator", text(e, "denemitent"));
        pune("paramAdresaVanzator", text(e, "adremitent"));
        pune("paramCodFiscalVanzator", text(e, "codfiscal"));
        pune("paramNrRegistrulComertului", text(e, "nrregcom"));
        pune("paramAdministrator", text(e, "persoanacontact"));
        if (document) {
            const DateContract &d = *document;
            pune("paramNrFactura", d.numar);
            pune("paramDataFactura", d.data);
            pune("paramCumparator", d.cumparator);
            pune("paramNrRCCumparator", d.nrRegCom);
            pune("paramCFCumparator", d.codFiscal);
            pune("paramCBCumparator", d.bancaCont);
            pune("paramDelegat", d.delegat);
            pune("paramAdresaCumparator", d.adresa);
            pune("paramTotalFactura", d.total);
            pune("paramModalitatePlata", d.modPlata);
            pune("paramMoneda", d.moneda);
            // The table is markup built here from escaped values.
            continut = TtiparireFisiere::inlocuiestePlaceholder(continut, QStringLiteral("paramProdus"), d.linii);
        }
    }

    // The earlier file must be gone before the open below, which refuses an existing one.
    if (!stergeFisierVechi(cale, QStringLiteral("Eroare initializare fisier CONTRACT!\r\n") + cale
                                     + QStringLiteral(" exista dar nu a putut fi sters.\r\nVerificati daca aveti "
                                                      "drepturile corespunzatoare asupra fisierului sau daca nu este "
                                                      "deschis/utilizat de alta aplicatie.\r\nReincercati acum "
                                                      "generarea contractului?")))
        return false;
    QFile fisier(cale);
    // NewOnly fails if a file has appeared under that name since the removal, so it is not
    // overwritten. Without the Text flag the bytes go out just as codificaAnsi made them; here
    // characters outside the code page become HTML entities.
    if (!fisier.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || fisier.write(TtiparireFisiere::codificaAnsi(continut, true)) < 0) {
        platform::ui::message(QStringLiteral("Eroare generare fisier contract!\r\nFisierul contractului nu a putut fi "
                                             "creat!\r\nVerificati daca aveti drepturi de creare fisiere in ")
                                  + cale,
                              QStringLiteral("Eroare generare fisier"), platform::ui::Icon::Error);
        return false;
    }
    // Closing writes out buffered data, so that the program opened next finds the content on disk.
    fisier.close();
    utilityFM()->deschideAdresaWeb(cale);
    return true;
}

} // namespace

QString &TtiparireFisiere::dosarAvize()
{
    // Built on the first call and kept while the program runs. Assigning through the reference
    // points later exports at another folder; changing a copy would not.
    static QString dosar = dosarImplicit(QStringLiteral("AVIZE-CLIENTI-MERIVALTO"));
    return dosar;
}

QString &TtiparireFisiere::dosarContracte()
{
    // Independent of the aviz folder. Only the path is set here; pregatesteDosar creates the
    // folder when a contract is generated.
    static QString dosar = dosarImplicit(QStringLiteral("CONTRACTE-CLIENTI-MERIVALTO"));
    return dosar;
}

// Copies the text piece by piece into a new string and matches the placeholder without regard to
// case. Inserted values are not searched again, so a value containing the placeholder cannot cause
// a loop: in "a X b", replacing "x" with "xx" gives "a xx b".
QString TtiparireFisiere::inlocuiestePlaceholder(const QString &text, const QString &placeholder, const QString &valoare)
{
    // An empty placeholder would be found again and again without moving de forward, and the loop
    // would not end.
    if (placeholder.isEmpty())
        return text;
    QString rezultat;
    qsizetype de = 0;
    for (;;) {
        const qsizetype gasit = text.indexOf(placeholder, de, Qt::CaseInsensitive);
        if (gasit < 0)
            break;
        rezultat += QStringView(text).mid(de, gasit - de);
        rezultat += valoare;
        de = gasit + placeholder.size();
    }
    // The tail after the last match, or the whole text when nothing matched.
    rezultat += QStringView(text).mid(de);
    return rezultat;
}

// Encodes one character at a time, so that one with no place in windows-1250 can be replaced on
// its own: U+0219 becomes the entity &#537; with entitatiHtml and a question mark without it.
QByteArray TtiparireFisiere::codificaAnsi(const QString &text, bool entitatiHtml)
{
    QStringEncoder codificare("windows-1250");
    QStringDecoder decodificare("windows-1250");
    QByteArray octeti;
    octeti.reserve(text.size());
    // Whole code points rather than UTF-16 units, so a character stored as a surrogate pair gives
    // one entity or one question mark, not two.
    const QList<uint> puncte = text.toUcs4();
    for (const uint punct : puncte) {
        const QString caracter = QString::fromUcs4(reinterpret_cast<const char32_t *>(&punct), 1);
        const QByteArray cod = codificare.encode(caracter);
        if (punct < 0x80) {
            octeti += char(punct);
        } else if (cod.size() == 1 && QString(decodificare.decode(cod)) == caracter) {
            // The byte is taken only if it decodes back to the same character, which rejects a
            // substitute put in for one the code page lacks.
            octeti += cod;
        } else if (entitatiHtml) {
            octeti += "&#" + QByteArray::number(punct) + ';';
        } else {
            octeti += '?';
        }
    }
    return octeti;
}

// Gives false without a message when optiune80 is not 1, so false alone does not mean an error.
// The file is created before the lines are read; the text is then completed in memory and written
// in one call.
bool TtiparireFisiere::exportaAvizInFisierText(int idDoc, bool cuTva)
{
    TprincipalFM *p = principalFM();
    if (p->optiune80 != 1)
        return false;

    platform::Query antet(bdTiparireFisiere());
    antet.setSql(QStringLiteral("SELECT d.nrdoc, d.stare, d.datadoc, f.denfirma FROM doc d "
                                "JOIN firma f ON f.idfirma = d.idfirma WHERE d.iddoc = :piddoc"));
    antet.setParam(QStringLiteral("piddoc"), idDoc);
    antet.open();

    const QString dosar = dosarAvize();
    if (!pregatesteDosar(dosar, QStringLiteral("Eroare generare director pentru creare fisier aviz!\r\nDirectroul "
                                               "pentru exportul avizului nu a putut fi creat!")))
        return false;

    const QString numar = text(antet, "nrdoc");
    // State A adds a suffix, as in AVIZ-12-ANULAT.txt. An AVIZ-12.txt from an earlier export is a
    // different file and is not removed.
    const bool anulat = text(antet, "stare") == QLatin1String("A");
    const QString nume = QStringLiteral("AVIZ-") + numar + (anulat ? QStringLiteral("-ANULAT") : QString())
                         + QStringLiteral(".txt");
    QString cale = caleInDosar(dosar, nume);
    // Keeps a path to show in the error message when the name was refused and cale is empty.
    const QString caleAfisata = cale.isEmpty() ? QDir(dosar).filePath(nume) : cale;

    QString continut = QStringLiteral("Aviz ") + numar + QLatin1Char('/') + dataDoc(antet, "datadoc")
                       + QStringLiteral(" catre ") + text(antet, "denfirma");
    continut += QStringLiteral("\r\n")
                + (cuTva ? QStringLiteral("Preturile sunt INCLUSIV TVA") : QStringLiteral("Preturile sunt FARA TVA"));
    // The same flag steers the column heading here and the fields of each line below; the two must
    // stay in step for the columns to match.
    const bool codSecundar = p->optiune151 == 1;
    continut += QStringLiteral("\r\nColoanele sunt in ordinea : cod")
                + (codSecundar ? QStringLiteral("@codSecundar") : QString())
                + QStringLiteral("@denumire produs@cantitate@um@pret@tva");

    if (!cale.isEmpty()
        && !stergeFisierVechi(cale, QStringLiteral("Eroare initializare fisier AVIZ!\r\n") + cale
                                        + QStringLiteral(" exista dar nu a putut fi sters.\r\nVerificati daca aveti "
                                                         "drepturile corespunzatoare asupra fisierului sau daca nu "
                                                         "este deschis/utilizat de alta aplicatie.")
                                        + QStringLiteral("\r\n") + QStringLiteral("Reincercati acum exportul in fisier?")))
        return false;
    QFile fisier(cale);
    // A refused name is reported together with a failed open; testing it first keeps open from
    // being tried on an empty path.
    if (cale.isEmpty() || !fisier.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        platform::ui::message(QStringLiteral("Eroare generare fisier aviz!\r\nFisierul pentru exportul avizului nu a "
                                             "putut fi creat!\r\nVerificati daca aveti drepturi de creare fisiere in ")
                                  + caleAfisata,
                              QStringLiteral("Eroare generare fisier"), platform::ui::Icon::Error);
        return false;
    }

    platform::Query linii(bdTiparireFisiere());
    // The left join keeps lines whose article is not in nomenclator.
    linii.setSql(QStringLiteral("SELECT ra.cod, n.codbare, ra.denprodus, ra.cantitate, ra.um, ra.pretfaratva, "
                                "ra.faratva, ra.cotatva, ra.nrzecimalepu FROM repereaviz ra "
                                "LEFT JOIN nomenclator n ON n.idreper = ra.idreper WHERE ra.iddoc = :piddoc"));
    linii.setParam(QStringLiteral("piddoc"), idDoc);
    linii.open();
    TutilityFM *u = utilityFM();
    for (linii.first(); !linii.eof(); linii.next()) {
        // The fields must follow the order announced in the heading, since a reader can tell them
        // apart only by position.
        QStringList campuri{linii.field(QStringLiteral("cod")).asString()};
        if (codSecundar)
            campuri << linii.field(QStringLiteral("codbare")).asString();
        campuri << linii.field(QStringLiteral("denprodus")).asString() << linii.field(QStringLiteral("cantitate")).asString()
                << linii.field(QStringLiteral("um")).asString();
        const platform::Field pret = linii.field(QStringLiteral("pretfaratva"));
        const platform::Field cota = linii.field(QStringLiteral("cotatva"));
        // faratva tells how this line's price is stored: 1 means without VAT, another value with
        // it, despite the column name pretfaratva.
        const bool stocatFaraTva = linii.field(QStringLiteral("faratva")).asInteger() == 1;
        if (pret.isNull()) {
            // The empty field keeps the tax rate in its own column.
            campuri << QString();
        } else if (cuTva == !stocatFaraTva) {
            // The price is already stored in the requested form, so it goes out without rounding
            // or numarSimplu.
            campuri << pret.asString();
        } else {
            // At a rate of 20 the factor is 1.2: a stored 100 without VAT goes out as 120, rounded
            // to 2 decimals, and a stored 120 with VAT goes out as 100, rounded to the line's own
            // nrzecimalepu.
            const double factor = 1 + cota.asFloat() / 100;
            campuri << (cuTva ? numarSimplu(u->rotunjesteValoare(pret.asFloat() * factor, 2))
                              : numarSimplu(u->rotunjesteValoare(
                                  pret.asFloat() / factor, linii.field(QStringLiteral("nrzecimalepu")).asInteger())));
        }
        campuri << cota.asString();
        continut += QStringLiteral("\r\n") + campuri.join(QLatin1Char('@'));
    }
    // Plain text has no entities, so characters outside the code page become question marks. The
    // outcome is kept in a variable so that the file is closed before a message waits for the
    // user.
    const bool scris = fisier.write(codificaAnsi(continut, false)) >= 0;
    fisier.close();
    if (!scris) {
        platform::ui::message(QStringLiteral("Eroare generare fisier aviz!\r\nFisierul pentru exportul avizului nu a "
                                             "putut fi creat!\r\nVerificati daca aveti drepturi de creare fisiere in ")
                                  + cale,
                              QStringLiteral("Eroare generare fisier"), platform::ui::Icon::Error);
        return false;
    }
    return true;
}

bool TtiparireFisiere::genereazaContractDinDocument(int idDoc)
{
    // An id below 1 stands for no document and produces the sample contract without reading
    // document data.
    if (idDoc < 1)
        return genereazaContract(nullptr);
    const DateContract d = citesteDinDocument(idDoc);
    return genereazaContract(&d);
}

bool TtiparireFisiere::genereazaContractDinFactura(int idFactura)
{
    // Same convention as for documents: an id below 1 gives the sample contract.
    if (idFactura < 1)
        return genereazaContract(nullptr);
    const DateContract d = citesteDinFactura(idFactura);
    return genereazaContract(&d);
}
