/*
 * Builds invoices and cash receipts as plain text from database rows and hands them to the
 * printing step. Each generator reads its document, copies out the fields it needs, appends the
 * text line by line and ends with a single call to tipareste, which writes the files, stores the
 * audit row and runs the script. A generator whose first query finds no row returns without
 * writing or printing anything. The folder used for the files and the script comes from
 * dosarImprimantaMobila, a setting shared by the whole process.
 */
#include "fiscal/imprimantaMobila.h"

#include "app/principal.h"
#include "common/office/officeAutomation.h"
#include "common/tiparireTexte.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/sys/host.h"
#include "platform/ui/dialogs.h"

#include <QDir>

#include <unistd.h>

namespace {

// Line ends are spelled out as CR LF in the text itself, so they are the same on every platform
// the code is built for.
const QString kSfarsit = QStringLiteral("\r\n");

// The issuing employee: name and personal code.
QString angajat(int idAng)
{
    // The alias reuses the name of a real column, so the field "prenume" read below holds surname
    // and first name together. In standard SQL || gives NULL when either side is NULL, so one
    // missing name makes the joined name NULL.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select nume||' '||prenume AS prenume, cnp from angajat where idang=:pidang"));
    q.setParam(QStringLiteral("pidang"), idAng);
    q.open();
    return q.field(QStringLiteral("prenume")).asString() + QStringLiteral(" CNP:") + q.field(QStringLiteral("cnp")).asString();
}

QString antetEmitent(TprincipalFM *p)
{
    return QStringLiteral("CIF ") + p->codFiscalEmitent + QStringLiteral(", ") + p->nrRegComEmitent + kSfarsit
           + QStringLiteral("Adresa ") + p->adresaEmitent + QStringLiteral(" Jud.") + p->judetEmitent
           + QStringLiteral(" Cap.soc.:") + p->capitalSocialEmitent + kSfarsit;
}

// Writes the copies and the dated copy, stores the audit row and runs the
// print script. The print file is made anew; nothing is printed when it cannot be.
void tipareste(int idDoc, const QString &tip, const QString &dataSql, const QString &caleDatat, const QString &text)
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    // The cleaned path has no trailing slash, so appending "/factura.txt" gives one separator even
    // if the folder was set with a slash at its end.
    const QString dosar = QDir::cleanPath(dosarImprimantaMobila());
    const QString caleFactura = QDir::toNativeSeparators(dosar + QStringLiteral("/factura.txt"));
    // The dated copy is optional: a negative handle here only means that it is skipped further
    // down. The print file opened next is required, and without it the function stops.
    const int datat = u->deschideSauCreeazaFisier(caleDatat);
    const int fisier = u->creeazaFisier(dosar + QStringLiteral("/factura.txt"));
    // Leaving here comes before the audit row and the script, so a failed print file leaves
    // neither. The dated file may already be open and has to be closed on this path as well.
    if (fisier < 0) {
        if (datat >= 0)
            ::close(datat);
        platform::ui::message(QStringLiteral("Nu s-a generat fisierul ") + caleFactura
                                  + QStringLiteral(" . Verificati drepturile pe calculator sau daca exista directorul ")
                                  + QDir::toNativeSeparators(dosar) + QLatin1Char(' '),
                              QStringLiteral("Atentie"));
        return;
    }
    // The option is clamped to 1..3 copies: 0 prints one, 2 prints two, 5 prints three. The copies
    // follow one another in the same file, parted only by the empty lines that end the text, and
    // the script runs once for all of them.
    const int copii = qBound(1, p->optiune159, 3);
    for (int i = 0; i < copii; ++i)
        u->scrieLaSfarsitFisier(fisier, text);
    ::close(fisier);
    // One block, whatever the number of copies, goes to both the dated file and the audit row. Its
    // last line is the moment of printing by the server's clock, which the print file itself does
    // not carry.
    const QString bloc =
        text + kSfarsit + office::citesteMomentServer().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    if (datat >= 0) {
        u->scrieLaSfarsitFisier(datat, bloc);
        ::close(datat);
    }
    // Stored before the script runs, so the row records that the text was produced, not that the
    // printer accepted it. A database error is handled inside the call and printing goes on.
    salveazaLogImprimantaMobila(idDoc, tip, dataSql, bloc);

    // The installation's script, given as an argument, never through a command line.
    const QString script = QDir::toNativeSeparators(dosar + QStringLiteral("/tiparesteFactura.bat"));
#ifdef Q_OS_WIN
    const QString program = QStringLiteral("cmd");
    const QStringList argumente{QStringLiteral("/c"), script};
#else
    const QString program = QStringLiteral("/bin/sh");
    const QStringList argumente{script};
#endif
    // The print file is already closed at this point, so the script finds the whole text in it.
    // The exit code is needed below, hence the wait for the script to end.
    const platform::host::ProcessResult rez = platform::host::runAndWait(program, argumente, dosar);
    // Both a script that could not start and one that ended with a code other than 0 lead to the
    // same warning. The files and the audit row written before stay in place.
    if (!rez.started || rez.exitCode != 0)
        platform::ui::message(QStringLiteral("Executia comenzii de printare!\r\n") + QStringLiteral("Comanda executata este\r\n")
                                  + script
                                  + QStringLiteral("\r\n\r\nVerificati calea si numele fisierului pentru a identifica "
                                                   "erorile aparute."),
                              QStringLiteral("Eroare"), platform::ui::Icon::Warning);
}

} // namespace

// Returns a reference to a static local, so assigning to the result changes the folder for every
// later print in the process. The default is worked out once, on the first call, and is not kept
// between runs.
QString &dosarImprimantaMobila()
{
#ifdef Q_OS_WIN
    static QString dosar = QStringLiteral("c:/imprimantaMobila");
#else
    static QString dosar = QDir::homePath() + QStringLiteral("/imprimantaMobila");
#endif
    return dosar;
}

void salveazaLogImprimantaMobila(int idDoc, const QString &tipDoc, const QString &dataDoc, const QString &continut)
{
    TprincipalFM *p = principalFM();
    // Building the query is inside the try as well as running it, so a database error at either
    // point becomes the message below. Exceptions of other types still reach the caller.
    try {
        platform::Query q(p->facturareDB);
        // The date travels as text and is cast by the database, so dataDoc must be in a form that
        // the cast accepts; the generators pass the result of convertesteDataPentruSql. It is the
        // document's date, while the time of printing is the last line of the content.
        q.setSql(QStringLiteral("INSERT INTO logimprimantamobila (iddoc, tipdoc, datadoc, continut, username, ipname, "
                                "computername) VALUES \t(:piddoc, :ptipdoc, CAST(:pdatadoc AS date), :pcontinut, "
                                ":pusername, :pipname, :pcomputername) "));
        q.setParam(QStringLiteral("piddoc"), idDoc);
        q.setParam(QStringLiteral("ptipdoc"), tipDoc);
        q.setParam(QStringLiteral("pdatadoc"), dataDoc);
        q.setParam(QStringLiteral("pcontinut"), continut);
        q.setParam(QStringLiteral("pusername"), p->numeUtilizator);
        q.setParam(QStringLiteral("pipname"), utilityFM()->citesteAdresaIpLocala());
        q.setParam(QStringLiteral("pcomputername"), p->numeCalculator());
        q.exec();
    } catch (const platform::DbError &) {
        platform::ui::message(
            QStringLiteral("Acesta este un mesaj de atentionare. Actiunea nu afost salvata in fisierele de log."),
            QStringLiteral("Atentionare"));
    }
}

void genereazaChitantaImprimantaMobila(int idDoc)
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    platform::Query q(p->facturareDB);
    // The condition on tipdoc makes the id of any other kind of document return no row, and so
    // print nothing. The left joins keep a receipt whose partner or county is missing.
    q.setSql(QStringLiteral("select d.*, \t\tf.denfirma,  \t\tf.adrfirma, d.codvaluta, \t\tf.codfiscal, f.nrregcom, "
                            "j.denjudet, d.afisnrregcodf  \t   from doc AS d  \t   LEFT JOIN firma AS f ON "
                            "f.idfirma=d.idfirma \t   LEFT OUTER JOIN judet AS j ON f.codjudet = j.codjudet \t  where "
                            "d.iddoc = :piddoc AND d.tipdoc='C' "));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    if (q.isEmpty())
        return;
    const QDate data = q.field(QStringLiteral("datadoc")).asDate();
    const QString dataSql = u->convertesteDataPentruSql(data.toString(QStringLiteral("dd.MM.yyyy")));
    const QString nrdoc = q.field(QStringLiteral("nrdoc")).asString().trimmed();
    // The name joins the receipt number and the server's current day, not the document's date.
    // Receipt 15 printed twice on one day uses the same "chitanta15_" file, and a print on another
    // day uses a different one.
    const QString caleDatat = QDir::cleanPath(dosarImprimantaMobila()) + QStringLiteral("/log/chitanta") + nrdoc
                              + QLatin1Char('_') + office::citesteMomentServer().toString(QStringLiteral("yyyyMMdd"))
                              + QStringLiteral(".txt");
    const double valoare = q.field(QStringLiteral("valdoc")).asFloat();
    const QString moneda = q.field(QStringLiteral("codvaluta")).asString().trimmed();

    QString t = QStringLiteral("EMITENT") + kSfarsit + p->denumireEmitent + kSfarsit + antetEmitent(p) + kSfarsit;
    t += QStringLiteral("CHITANTA ") + nrdoc + QLatin1Char('/') + data.toString(QStringLiteral("dd.MM.yyyy")) + kSfarsit;
    // A cancelled receipt is still printed, with this line added below its number.
    if (q.field(QStringLiteral("stare")).asString().trimmed() == QLatin1String("A"))
        t += QStringLiteral("*** A N U L A T A ***") + kSfarsit;
    t += QStringLiteral("Am primit de la ") + q.field(QStringLiteral("denfirma")).asString().trimmed()
         + TtiparireTexte::formeazaTextRegComCodFiscal(q.field(QStringLiteral("afisnrregcodf")).asInteger(),
                                                       q.field(QStringLiteral("nrregcom")).asString().trimmed(),
                                                       q.field(QStringLiteral("codfiscal")).asString().trimmed())
         + kSfarsit;
    // The amount is prepared twice: with two fixed decimals for the figures, and in the general
    // number format for the conversion into words, which also takes the currency.
    const QString suma = TutilityFM::formateazaValoare(valoare, 2);
    const QString litere = transformaSumaInLitere(u->formateazaNumarGeneral(valoare).trimmed(), moneda);
    t += QStringLiteral("Adresa ") + q.field(QStringLiteral("adrfirma")).asString().trimmed() + QStringLiteral(" - ")
         + q.field(QStringLiteral("denjudet")).asString() + QStringLiteral(" suma de ") + suma + QLatin1Char(' ')
         + moneda + QStringLiteral(" adica ") + litere + kSfarsit;
    t += QStringLiteral("Reprezentand ") + q.field(QStringLiteral("obsnir")).asString().trimmed() + kSfarsit;
    t += QStringLiteral("Intocmit ") + kSfarsit + angajat(q.field(QStringLiteral("idang")).asInteger()) + kSfarsit;
    // These empty lines close the text and are also what separates one copy from the next in the
    // print file.
    t += kSfarsit + kSfarsit + kSfarsit + kSfarsit;
    tipareste(idDoc, QStringLiteral("C"), dataSql, caleDatat, t);
}

// Sums per group of coefficient and VAT rates, then takes the coefficient as a percentage of each
// group. A group with net 100, VAT 19 and coefficient -10 adds -10 to the net and -1.90 to the
// VAT, so the sign printed is that of the coefficient.
QString calculeazaDiscountCoeficient(int idDoc)
{
    double net = 0, tva = 0;
    try {
        // Each line rounded to its unit-price decimals before the group's sum.
        platform::Query q(principalFM()->facturareDB);
        // With faratva = 1 the stored value is already net; otherwise VAT is taken out of it. A
        // value of 119 at 19% gives net 119 / 1.19 = 100 and VAT 119 * 19 / 119 = 19; a net 100
        // gives VAT 100 * 19 / 100 = 19. The net uses cotatva but the VAT uses cotatvacoef, and a
        // NULL cotatvacoef counts as 0. Rounding is per line, to 2 decimals when nrzecimalepu is
        // NULL.
        q.setSql(QStringLiteral(
            "SELECT coeficient, sum(ROUND(valfaratva / (1 + (CASE WHEN faratva = 1 THEN 0 ELSE cotatva END) / 100), "
            "COALESCE(nrzecimalepu, 2))) AS net, sum(CASE WHEN cotatva > 0 THEN ROUND(valfaratva * "
            "COALESCE(cotatvacoef, 0) / (100 + (CASE WHEN faratva = 1 THEN 0 ELSE COALESCE(cotatvacoef, 0) END)), "
            "COALESCE(nrzecimalepu, 2)) ELSE 0 END) AS tva FROM repereaviz WHERE iddoc = :piddoc GROUP BY "
            "coeficient, descrcoef, cotatva, cotatvacoef ORDER BY descrcoef"));
        q.setParam(QStringLiteral("piddoc"), idDoc);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            // Lines without a coefficient form groups of their own, which carry no discount and
            // are left out of both sums.
            if (q.field(QStringLiteral("coeficient")).isNull())
                continue;
            const double k = q.field(QStringLiteral("coeficient")).asFloat();
            net += q.field(QStringLiteral("net")).asFloat() * k / 100;
            tva += q.field(QStringLiteral("tva")).asFloat() * k / 100;
        }
    } catch (const platform::DbError &) {
        // The sums reached so far.
    }
    return QStringLiteral("Discount factura fara TVA ") + TutilityFM::formateazaValoare(net, 2) + QStringLiteral(" TVA ")
           + TutilityFM::formateazaValoare(tva, 2);
}

// Prints in a fixed order: title, seller, buyer, lines, totals, delegate, then the receipt or the
// payment method. One query object is reopened for each part, so any value needed later must be
// copied into a local before the next close; idFactura, nrdoc, dataText and idAng are kept for
// that reason.
void genereazaFacturaImprimantaMobila(int idDoc)
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    const auto general = [u](const platform::Field &f) { return u->formateazaNumarGeneral(f.asFloat()); };
    platform::Query q(p->facturareDB);
    // Starts from the link between stock document and invoice, so a document without an invoice
    // ends the function at once. The shipment tables are left-joined because an invoice may have
    // no delegate or transport, and LIMIT 1 keeps one row when several shipments match.
    q.setSql(QStringLiteral(
        "SELECT f.idfactura, f.tvalaincasare, f.cecchitanta, f.codmodplata, f.scadentzile, de.nume, de.seriebi, "
        "de.nrbi, mt.denmijltr, e.nrtransp FROM factura AS f JOIN doc_factura AS df ON df.idfactura = f.idfactura "
        "LEFT JOIN modplata AS mp ON mp.codmodplata = f.codmodplata LEFT JOIN expediere AS e ON e.idfactura = "
        "f.idfactura LEFT JOIN delegat AS de ON de.iddelegat = e.iddelegat LEFT JOIN mijloctransp AS mt ON "
        "mt.idmijltr = e.idmijltr WHERE df.iddoc = :piddoc LIMIT 1"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    if (q.isEmpty())
        return;
    const int idFactura = q.field(QStringLiteral("idfactura")).asInteger();
    const bool tvaLaIncasare = q.field(QStringLiteral("tvalaincasare")).asInteger() == 1;
    // Trimming turns the blanks between three empty parts into an empty text, so an invoice
    // without a delegate does not keep stray spaces.
    QString delegat = QString(q.field(QStringLiteral("nume")).asString() + QLatin1Char(' ')
                              + q.field(QStringLiteral("seriebi")).asString() + QLatin1Char(' ')
                              + q.field(QStringLiteral("nrbi")).asString())
                          .trimmed();
    const QString mijloc = q.field(QStringLiteral("denmijltr")).asString().trimmed();
    const QString nrTransport = q.field(QStringLiteral("nrtransp")).asString().trimmed();
    // Without a delegate the text now begins with a blank, which the trim at the "Delegat" line
    // removes.
    if (!mijloc.isEmpty() || !nrTransport.isEmpty())
        delegat += QStringLiteral(" Transport:") + mijloc + QLatin1Char(' ') + nrTransport;
    const QString cecChitanta = q.field(QStringLiteral("cecchitanta")).asString();
    // A receipt is looked for only when the payment code is "2" and the term in days is blank.
    // Code "2" with a term of "30" gives none, and neither does a term of "0", because the test is
    // on the text and not on the number.
    const bool cuChitanta = q.field(QStringLiteral("codmodplata")).asString().trimmed() == QLatin1String("2")
                            && q.field(QStringLiteral("scadentzile")).asString().trimmed().isEmpty();

    q.close();
    q.setSql(QStringLiteral("SELECT *,(SELECT descrtipdoc FROM tipdoc WHERE tipdoc = d.tipdoc ) AS dentipdoc FROM doc AS "
                            "d LEFT JOIN firma AS f ON d.idfirma = f.idfirma WHERE d.iddoc = :piddoc "));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    const QDate data = q.field(QStringLiteral("datadoc")).asDate();
    const QString dataText = data.toString(QStringLiteral("dd.MM.yyyy"));
    const QString dataSql = u->convertesteDataPentruSql(dataText);
    const QString nrdoc = q.field(QStringLiteral("nrdoc")).asString().trimmed();
    const int idAng = q.field(QStringLiteral("idang")).asInteger();
    // Built as for receipts, from the document number and the server's day, but under the
    // "factura" prefix, so an invoice and a receipt with the same number do not share a file.
    const QString caleDatat = QDir::cleanPath(dosarImprimantaMobila()) + QStringLiteral("/log/factura") + nrdoc
                              + QLatin1Char('_') + office::citesteMomentServer().toString(QStringLiteral("yyyyMMdd"))
                              + QStringLiteral(".txt");
    const QString linie26(26, QLatin1Char('-'));

    QString t = q.field(QStringLiteral("dentipdoc")).asString() + QLatin1Char(' ')
                + (q.field(QStringLiteral("stare")).asString().trimmed() == QLatin1String("A")
                       ? QStringLiteral("*** A N U L A T A ***")
                       : QString())
                + nrdoc + QLatin1Char('/') + dataText + kSfarsit;
    t += linie26 + kSfarsit + QStringLiteral("-- FURNIZOR --") + kSfarsit + p->denumireEmitent + kSfarsit + antetEmitent(p);
    t += QStringLiteral("-- CUMPARATOR --") + kSfarsit + q.field(QStringLiteral("denfirma")).asString() + kSfarsit;
    t += QStringLiteral("CIF ") + q.field(QStringLiteral("codfiscal")).asString() + QStringLiteral(", ")
         + q.field(QStringLiteral("nrregcom")).asString() + kSfarsit;
    t += QStringLiteral("Adresa:") + q.field(QStringLiteral("adrfirma")).asString() + kSfarsit + linie26 + kSfarsit;
    if (tvaLaIncasare)
        t += QStringLiteral("SE APLICA TVA LA INCASARE") + kSfarsit;
    t += kSfarsit + kSfarsit + QStringLiteral("Denumire produs") + kSfarsit
         + QStringLiteral("Cant UM X PretFTVA = TotalFaraTVA TotalTVA CotaTVA") + kSfarsit;

    // The prices and values without VAT, and each line's VAT, rounded by the database.
    q.close();
    // With faratva = 1 price and value are used as stored, otherwise VAT is taken out. The line's
    // VAT is a difference, so value plus VAT gives back the gross exactly. Price and value are
    // rounded separately, so quantity times price can be slightly off the value: 3 pieces at 10
    // with 19% VAT included show 8.40 each but 25.21 in all, not 25.20, and VAT 4.79.
    q.setSql(QStringLiteral(
        "SELECT pozfact, denprodus, cantitate, um, cotatva, coeficient, CASE WHEN faratva = 1 THEN pretfaratva ELSE "
        "ROUND(pretfaratva / (1 + cotatva / 100), COALESCE(nrzecimalepu, 2)) END AS pu, CASE WHEN faratva = 1 THEN "
        "valfaratva ELSE ROUND(valfaratva / (1 + cotatva / 100), 2) END AS vf, CASE WHEN faratva = 1 THEN "
        "ROUND(valfaratva * (1 + cotatva / 100), 2) - valfaratva ELSE valfaratva - ROUND(valfaratva / (1 + cotatva / "
        "100), 2) END AS tvalinie FROM repereaviz WHERE iddoc = :piddoc ORDER BY pozfact"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    bool cuCoeficient = false;
    for (q.first(); !q.eof(); q.next()) {
        t += q.field(QStringLiteral("pozfact")).asString() + QStringLiteral(". ")
             + q.field(QStringLiteral("denprodus")).asString() + kSfarsit;
        t += general(q.field(QStringLiteral("cantitate"))) + QLatin1Char(' ') + q.field(QStringLiteral("um")).asString()
             + QStringLiteral(" X ") + general(q.field(QStringLiteral("pu"))) + QStringLiteral(" = ")
             + general(q.field(QStringLiteral("vf"))) + QStringLiteral("  TVA ") + general(q.field(QStringLiteral("tvalinie")))
             + QLatin1Char(' ') + general(q.field(QStringLiteral("cotatva"))) + QStringLiteral("%") + kSfarsit;
        // One line with a coefficient is enough to keep the flag set to the end of the loop, and
        // the discount text is then added once for the whole document. It runs its own query and
        // leaves this one alone.
        cuCoeficient = cuCoeficient || !q.field(QStringLiteral("coeficient")).asString().trimmed().isEmpty();
    }
    if (cuCoeficient)
        t += calculeazaDiscountCoeficient(idDoc) + kSfarsit;
    t += linie26 + kSfarsit;

    q.close();
    // The totals are read as stored for the invoice and are not added up from the lines printed
    // above.
    q.setSql(QStringLiteral("SELECT v5, v6, total, codvaluta FROM totaluri WHERE idfactura = :pidfactura"));
    q.setParam(QStringLiteral("pidfactura"), idFactura);
    q.open();
    t += QStringLiteral("TotalFaraTVA  ") + general(q.field(QStringLiteral("v5"))).trimmed() + QStringLiteral("  TotalTVA ")
         + general(q.field(QStringLiteral("v6"))).trimmed() + kSfarsit;
    t += QStringLiteral("Total Factura ") + general(q.field(QStringLiteral("total"))) + QLatin1Char(' ')
         + q.field(QStringLiteral("codvaluta")).asString().trimmed() + kSfarsit;
    t += QStringLiteral("Delegat ") + delegat.trimmed() + kSfarsit;

    // Stays false both when no receipt was due and when one was due but none is linked to the
    // invoice; in either case the payment method is printed in its place.
    bool chitantaScrisa = false;
    if (cuChitanta) {
        q.close();
        // Finds "C" documents linked to the same invoice and takes the one with the lowest iddoc
        // if there are several.
        q.setSql(QStringLiteral(
            "SELECT d.*, f.denfirma, f.adrfirma, f.codfiscal, f.nrregcom, j.denjudet FROM doc AS d JOIN doc_factura AS "
            "df ON df.iddoc = d.iddoc LEFT JOIN firma AS f ON f.idfirma = d.idfirma LEFT JOIN judet AS j ON "
            "j.codjudet = f.codjudet WHERE df.idfactura = :pidfactura AND d.tipdoc = 'C' ORDER BY d.iddoc LIMIT 1"));
        q.setParam(QStringLiteral("pidfactura"), idFactura);
        q.open();
        if (!q.isEmpty()) {
            chitantaScrisa = true;
            const double valoare = q.field(QStringLiteral("valdoc")).asFloat();
            const QString moneda = q.field(QStringLiteral("codvaluta")).asString().trimmed();
            t += QString(26, QLatin1Char('*')) + kSfarsit + kSfarsit;
            // From here q holds the receipt, so its number and date are read from the query, while
            // the locals nrdoc and dataText still belong to the invoice and are used for the
            // "Reprezentand" line.
            t += QStringLiteral("CHITANTA ") + q.field(QStringLiteral("nrdoc")).asString().trimmed() + QLatin1Char('/')
                 + q.field(QStringLiteral("datadoc")).asDate().toString(QStringLiteral("dd.MM.yyyy")) + kSfarsit;
            if (q.field(QStringLiteral("stare")).asString().trimmed() == QLatin1String("A"))
                t += QStringLiteral("*** A N U L A T A ***") + kSfarsit;
            t += QStringLiteral("Am primit de la ") + q.field(QStringLiteral("denfirma")).asString().trimmed()
                 + TtiparireTexte::formeazaTextRegComCodFiscal(q.field(QStringLiteral("afisnrregcodf")).asInteger(),
                                                               q.field(QStringLiteral("nrregcom")).asString().trimmed(),
                                                               q.field(QStringLiteral("codfiscal")).asString().trimmed())
                 + kSfarsit;
            t += QStringLiteral("Adresa ") + q.field(QStringLiteral("adrfirma")).asString().trimmed()
                 + QStringLiteral(" - ") + q.field(QStringLiteral("denjudet")).asString() + kSfarsit;
            t += QStringLiteral("Suma de ") + TutilityFM::formateazaValoare(valoare, 2) + QLatin1Char(' ') + moneda
                 + kSfarsit;
            t += QStringLiteral("Adica ") + transformaSumaInLitere(u->formateazaNumarGeneral(valoare).trimmed(), moneda)
                 + kSfarsit;
            t += QStringLiteral("Reprezentand contravaloare factura ") + nrdoc + QLatin1Char('/') + dataText + kSfarsit;
        }
    }
    if (!chitantaScrisa)
        t += QStringLiteral("Modalitate plata : ") + cecChitanta + kSfarsit;
    // The employee is the one on the invoice's document, even when a receipt is printed above this
    // line.
    t += QStringLiteral("Intocmit ") + kSfarsit + angajat(idAng) + kSfarsit;
    t += kSfarsit + kSfarsit + kSfarsit + kSfarsit;
    // Invoice and receipt go out as one text, so they share one dated file and one audit row of
    // type "F" with the invoice's date. The receipt gets no row of its own here.
    tipareste(idDoc, QStringLiteral("F"), dataSql, caleDatat, t);
}
