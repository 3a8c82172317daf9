// Documents and invoices: single readers, invoice totals, payments linked to
// invoices, receipts, partner balances and blank document numbers.
#include "common/utility.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"

#include <QLabel>

#include <memory>

namespace {

using ParametriUtilityDocumente = QList<QPair<QString, QVariant>>;

// Parameter names in the list carry no colon, while the SQL text writes them with one. A name is
// listed once even if the statement uses it several times, as :pidfactura is in
// recalculeazaTotaluriTva.
void pregatesteUtilityDocumente(platform::Query &q, const QString &sql, const ParametriUtilityDocumente &parametri)
{
    q.setSql(sql);
    for (const auto &p : parametri)
        q.setParam(p.first, p.second);
}

// Returns the first column of the first row, so the SELECT must put the wanted value first. No row
// gives an empty text, which a caller cannot tell apart from a row that holds an empty value.
QString primaValoareUtilityDocumente(platform::Database &bd, const QString &sql, const ParametriUtilityDocumente &parametri)
{
    platform::Query q(bd);
    pregatesteUtilityDocumente(q, sql, parametri);
    q.open();
    return q.isEmpty() ? QString() : q.field(0).asString();
}

// Integer counterpart of primaValoareUtilityDocumente. The count(*) queries below suit it well,
// since such a query without GROUP BY returns exactly one row even when nothing matches, and the
// result is then 0.
int primulIntregUtilityDocumente(platform::Database &bd, const QString &sql, const ParametriUtilityDocumente &parametri)
{
    platform::Query q(bd);
    pregatesteUtilityDocumente(q, sql, parametri);
    q.open();
    return q.field(0).asInteger();
}

// For statements that return no rows. It opens no transaction and catches nothing, so grouping
// several statements and reporting a DbError are left to the calling method.
void executa(platform::Database &bd, const QString &sql, const ParametriUtilityDocumente &parametri)
{
    platform::Query q(bd);
    pregatesteUtilityDocumente(q, sql, parametri);
    q.exec();
}

// An invalid QVariant stands for SQL NULL here, so that an id of 0, meaning no link, is not stored
// as if it were a real key.
QVariant nulDacaZero(int id)
{
    return id != 0 ? QVariant(id) : QVariant();
}

} // namespace

// --- Documents and invoices ---

QString TutilityFM::citesteNumarDocument(int idDoc)
{
    return primaValoareUtilityDocumente(bd(), QStringLiteral("SELECT nrdoc FROM doc WHERE iddoc = :piddoc"),
                        {{QStringLiteral("piddoc"), idDoc}});
}

QString TutilityFM::citesteDataDocument(int idDoc)
{
    return primaValoareUtilityDocumente(bd(), QStringLiteral("SELECT datadoc FROM doc WHERE iddoc = :piddoc"),
                        {{QStringLiteral("piddoc"), idDoc}});
}

// The store name comes through an inner join, so a document whose idgestiune is NULL or has no row
// in gestiune gives an empty text, exactly like an unknown idDoc.
QString TutilityFM::citesteGestiuneDocument(int idDoc)
{
    return primaValoareUtilityDocumente(bd(),
                        QStringLiteral("SELECT g.den FROM doc d, gestiune g WHERE g.idgestiune = d.idgestiune "
                                       "AND d.iddoc = :piddoc"),
                        {{QStringLiteral("piddoc"), idDoc}});
}

QString TutilityFM::citesteMonedaDocument(int idDoc)
{
    return primaValoareUtilityDocumente(bd(), QStringLiteral("SELECT codvaluta FROM doc WHERE iddoc = :piddoc"),
                        {{QStringLiteral("piddoc"), idDoc}});
}

// The number of price decimals is kept on each line of repereaviz, not on the document. One line
// is taken, with no ORDER BY, so the answer is well defined only while the lines of a document
// agree on it.
int TutilityFM::citesteZecimalePretDocument(int idDoc)
{
    return primulIntregUtilityDocumente(bd(), QStringLiteral("select nrzecimalepu from repereaviz where iddoc=:ppiddoc limit 1"),
                        {{QStringLiteral("ppiddoc"), idDoc}});
}

// Same reading as citesteZecimalePretDocument, but the lines are selected by invoice, and here too
// they are expected to share one number of decimals.
int TutilityFM::citesteZecimalePretFactura(int idFactura)
{
    return primulIntregUtilityDocumente(bd(),
                        QStringLiteral("select nrzecimalepu from repereaviz where idfactura=:ppidfactura limit 1"),
                        {{QStringLiteral("ppidfactura"), idFactura}});
}

QString TutilityFM::citesteMonedaFactura(int idFactura)
{
    return primaValoareUtilityDocumente(bd(), QStringLiteral("SELECT codvaluta FROM factura WHERE idfactura = :pidfactura"),
                        {{QStringLiteral("pidfactura"), idFactura}});
}

// The number is compared without regard to case and only within one firm. If the firm has several
// invoices with that number, for example from different years, ORDER BY idfactura makes the lowest
// id win, so the answer is repeatable.
QString TutilityFM::citesteMonedaFacturaDupaNumar(const QString &numarFactura, int idFirma)
{
    return primaValoareUtilityDocumente(bd(),
                        QStringLiteral("SELECT codvaluta FROM factura WHERE UPPER(nrfactura) = UPPER(:pnrfactura) "
                                       "AND idfirma = :pidfirma ORDER BY idfactura LIMIT 1"),
                        {{QStringLiteral("pnrfactura"), numarFactura}, {QStringLiteral("pidfirma"), idFirma}});
}

// Shorter form for callers that do not need the two equivalent amounts; they are still read and
// then dropped, so both forms format the totals identically.
void TutilityFM::citesteTotaluriFactura(QString &valoare, QString &tva, QString &total, QString &acciza, int idFactura)
{
    QString faraFolos1, faraFolos2;
    citesteTotaluriFacturaComplete(idFactura, valoare, tva, total, acciza, faraFolos1, faraFolos2);
}

// Fills the output texts from the stored row of totaluri and computes nothing itself. After the
// lines of an invoice change, the row must be brought up to date first, as recalculeazaTotaluriTva
// does for v5, v6 and total.
void TutilityFM::citesteTotaluriFacturaComplete(int idFactura, QString &valoare, QString &tva, QString &total,
                                                QString &acciza, QString &valoareEchivalent, QString &tvaEchivalent)
{
    platform::Query q(bd());
    pregatesteUtilityDocumente(q, QStringLiteral("select * from totaluri where idfactura=:pidfactura"),
               {{QStringLiteral("pidfactura"), idFactura}});
    q.open();
    const platform::FormatSettings &format = platform::formatSettings();
    // Formats a column of the current row with two decimals and the separators in force. It
    // captures q and format by reference, so it is usable only while both are alive, which holds
    // within this method.
    auto suma = [&](const char *camp) {
        return scrieNumar(q.field(QLatin1String(camp)).asFloat(), 2, format.thousandSeparator, format.decimalSeparator);
    };
    valoare = suma("v5");
    tva = suma("v6");
    total = suma("total");
    // Excise is blank only when the column is NULL; a stored 0 is still written out as a number.
    // The two equivalents below follow another rule and are blank when their value is 0.
    acciza = q.field(QStringLiteral("acciza")).isNull() ? QString() : suma("acciza");
    valoareEchivalent = q.field(QStringLiteral("v7")).asFloat() == 0 ? QString() : suma("v7");
    tvaEchivalent = q.field(QStringLiteral("v8")).asFloat() == 0 ? QString() : suma("v8");
}

QString TutilityFM::citesteNumarTransport(int idDoc)
{
    return primaValoareUtilityDocumente(bd(), QStringLiteral("SELECT nrtransp FROM expediere WHERE iddoc = :piddoc LIMIT 1"),
                        {{QStringLiteral("piddoc"), idDoc}});
}

// Three kinds of result: -1 when no date was given and nothing was searched, 0 when no invoice
// matches, otherwise the invoice id. Test for a value above 0 before using it as a key. A date
// that is filled in but unreadable raises std::invalid_argument from convertesteDataPentruSql.
int TutilityFM::cautaFacturaDupaNumarSiData(const QString &numarFactura, const QString &data, int idFirma,
                                            QLabel *eticheta)
{
    if (data.trimmed().isEmpty())
        return -1;
    const QString dataSql = convertesteDataPentruSql(data);
    platform::Query q(bd());
    // The joins are inner, so an invoice without a row in totaluri is not found, even if its
    // number, firm and date match. Among duplicates the lowest id is returned.
    pregatesteUtilityDocumente(q,
               QStringLiteral("SELECT f.idfactura, t.total, f.codvaluta FROM factura f, firma fi, totaluri t "
                              "WHERE fi.idfirma = f.idfirma AND t.idfactura = f.idfactura "
                              "AND UPPER(f.nrfactura) = UPPER(:pnrfactura) AND f.idfirma = :pidfirma "
                              "AND f.datafactura = CAST(:pdatafactura AS DATE) ORDER BY f.idfactura LIMIT 1"),
               {{QStringLiteral("pnrfactura"), numarFactura},
                {QStringLiteral("pidfirma"), idFirma},
                {QStringLiteral("pdatafactura"), dataSql}});
    q.open();
    if (q.isEmpty())
        return 0;
    const platform::FormatSettings &format = platform::formatSettings();
    // The label is optional and is written only on a match. After a result of -1 or 0 it keeps its
    // earlier text, so a caller that reuses it has to clear it.
    if (eticheta)
        eticheta->setText(QStringLiteral(" valoare ")
                          + scrieNumar(q.field(QStringLiteral("total")).asFloat(), 2, format.thousandSeparator,
                                       format.decimalSeparator)
                          + q.field(QStringLiteral("codvaluta")).asString());
    return q.field(QStringLiteral("idfactura")).asInteger();
}

// Works out net value and VAT per rate from the invoice lines, then carries their sums into
// totaluri. The UPDATE only changes an existing row, so the invoice needs one in totaluri
// beforehand.
void TutilityFM::recalculeazaTotaluriTva(int idFactura)
{
    const ParametriUtilityDocumente factura{{QStringLiteral("pidfactura"), idFactura}};
    // Both statements or neither: inside the caller's transaction, else in one of its own.
    std::unique_ptr<platform::Transaction> tranzactie;
    // A transaction already open belongs to the caller, so none is started here and the pointer
    // stays null.
    if (!bd().inTransaction())
        tranzactie = std::make_unique<platform::Transaction>(bd());
    // The coefficient is a percentage applied first, with NULL counting as 0. With faratva = 1 the
    // line value is net: 100 with coefficient -10 and rate 19 gives 90 net and 17.10 VAT.
    // Otherwise the value includes VAT: 119 at rate 19 gives 119 / 1.19 = 100 net and 119 * 19 /
    // 119 = 19 VAT. Each line is rounded before summing, so two net lines of 10.004 give 20.00,
    // not 20.01.
    executa(bd(),
            QStringLiteral(
                "INSERT INTO facturatotaluritva (idfactura, cotatva, totalfaratva, totaltva) "
                "SELECT :pidfactura, cotatva, "
                "SUM(ROUND(CASE WHEN faratva = 1 THEN valfaratva * (1 + COALESCE(coeficient, 0) / 100) "
                "ELSE valfaratva * (1 + COALESCE(coeficient, 0) / 100) / (1 + cotatva / 100) END, 2)), "
                "SUM(ROUND(CASE WHEN faratva = 1 THEN valfaratva * (1 + COALESCE(coeficient, 0) / 100) * cotatva / 100 "
                "ELSE valfaratva * (1 + COALESCE(coeficient, 0) / 100) * cotatva / (100 + cotatva) END, 2)) "
                "FROM repereaviz WHERE idfactura = :pidfactura GROUP BY cotatva"),
            factura);
    executa(bd(),
            QStringLiteral("UPDATE totaluri SET v5 = s.v5, v6 = s.v6, total = s.v5 + s.v6 FROM "
                           "(SELECT COALESCE(SUM(totalfaratva), 0) AS v5, COALESCE(SUM(totaltva), 0) AS v6 "
                           "FROM facturatotaluritva WHERE idfactura = :pidfactura) s "
                           "WHERE totaluri.idfactura = :pidfactura"),
            factura);
    // Commits only a transaction started above. In the caller's transaction the new totals become
    // final when the caller commits, together with the rest of its work.
    if (tranzactie)
        tranzactie->commit();
}

// The choice is kept as a marker row of type 'p' in reperefact, with the level stored in
// valfaratva, so code that adds up that column has to leave such rows out.
void TutilityFM::salveazaFacturiPePagina(int idFactura, bool nivel1, bool nivel2)
{
    // Removing the old marker first means that saving again replaces it and does not add a second
    // one. With both flags false this deletion is the whole job, and no marker is left.
    executa(bd(), QStringLiteral("DELETE FROM reperefact WHERE idfactura = :pidfact AND tiprepfact = 'p' "),
            {{QStringLiteral("pidfact"), idFactura}});
    if (!nivel1 && !nivel2)
        return;
    try {
        // The second level takes precedence: nivel2 stores 2 whether or not nivel1 is also set,
        // and nivel1 alone stores 1.
        executa(bd(),
                QStringLiteral(
                    "INSERT INTO reperefact (idfactura, valfaratva, tiprepfact) VALUES (:pidfact, :pvalfaratva, 'p')"),
                {{QStringLiteral("pidfact"), idFactura}, {QStringLiteral("pvalfaratva"), nivel2 ? 2 : 1}});
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Eroare la salvare 'mai multe pe pagina'"), QString());
        throw;
    }
}

// --- Payments and receipts ---

void TutilityFM::adaugaPlataFactura(int idFactura, int idPlata, double valoare)
{
    // The overload that takes the database does the saving; this one adds the message for the
    // user. The error is rethrown so that the caller can also stop and does not carry on as if the
    // payment were stored.
    try {
        adaugaPlataFactura(bd(), idFactura, idPlata, valoare);
    } catch (const platform::DbError &) {
        platform::ui::error(QStringLiteral("Salvare document plata nereusita"), QStringLiteral("Eroare"));
        throw;
    }
}

void TutilityFM::adaugaPlataFacturaValuta(int idFactura, int idPlata, double valoare, double curs,
                                          const QString &monedaAlternativa, const QString &echivalent)
{
    // A blank equivalent means the payment has no separate amount in the other currency, so the
    // paid value itself is used. The text is converted before the try block, so only database
    // errors lead to the message below.
    const double valoareEchivalent = echivalent.trimmed().isEmpty()
        ? valoare
        : textInNumarFaraSeparator(echivalent, QString(principalFM()->separatorMii));
    try {
        adaugaPlataFacturaValuta(bd(), idFactura, idPlata, valoare, curs, monedaAlternativa, valoareEchivalent);
    } catch (const platform::DbError &) {
        platform::ui::error(QStringLiteral("Salvare document plata nereusita"), QStringLiteral("Eroare"));
        throw;
    }
}

// Inserts a row of type 'C' in doc, links it to the invoice when idFactura is above 0, and returns
// the new document id. Database errors are shown to the user and rethrown, so a returned id means
// that every step succeeded.
int TutilityFM::salveazaChitanta(int idFactura, const QString &numarChitanta, const QString &data, int idFirma,
                                 const QString &reprezentand, const QString &valoare, const QString &serie,
                                 const QString &numar, int marcaAranjare, const QString &codValuta, const QString &curs,
                                 const QString &alteDate)
{
    // Converted before any database work, so an unreadable date raises std::invalid_argument with
    // nothing written.
    const QString dataSql = convertesteDataPentruSql(data);
    const QString mii = QString(principalFM()->separatorMii);
    int idDoc = 0;
    try {
        platform::Query serii(bd());
        // The series is looked up by its root text and by the year of the receipt: a receipt dated
        // 05.03.2024 needs a row with anul 2024. A series not defined for that year does not stop
        // the save; idseriedoc is then stored as NULL.
        pregatesteUtilityDocumente(serii,
                   QStringLiteral("SELECT idseriedoc FROM seriedoc AS sd WHERE sd.radacinaserie = :ppserie AND "
                                  "tipfactura = 'C' AND anul = EXTRACT(year FROM CAST(:pdatadoc AS DATE))"),
                   {{QStringLiteral("ppserie"), serie}, {QStringLiteral("pdatadoc"), dataSql}});
        serii.open();
        const QVariant idSerie = serii.isEmpty() ? QVariant() : QVariant(serii.field(0).asInteger());

        // The column list and the value list below are matched by position, so a column added to
        // one needs its value at the same place in the other, plus an entry in parametri. Only
        // fixed text is joined into the SQL; what the user typed travels as parameters.
        QString coloane = QStringLiteral("tipdoc, nrdoc, datadoc, idfirma, idang, username, stare, obsnir, valdoc, "
                                         "serie, nr, codvaluta, idseriedoc, altedate, cursschimb");
        QString valori = QStringLiteral("'C', :pnrdoc, CAST(:pdatadoc AS DATE), :pidfirma, :pidang, :pusername, '1', "
                                        ":pobsnir, :pvaldoc, :pserie, :pnr, :pcodvaluta, :pidseriedoc, :paltedate, "
                                        ":pcursschimb");
        // Amounts arrive as text with thousand separators and are turned into numbers using the
        // program's own separator. The exchange rate is read only for foreign currencies; for RON
        // the curs text is ignored and NULL is stored.
        ParametriUtilityDocumente parametri{
            {QStringLiteral("pnrdoc"), numarChitanta},
            {QStringLiteral("pdatadoc"), dataSql},
            {QStringLiteral("pidfirma"), idFirma},
            {QStringLiteral("pidang"), principalFM()->idAngajatUtilizator},
            {QStringLiteral("pusername"), principalFM()->numeUtilizator},
            {QStringLiteral("pobsnir"), reprezentand},
            {QStringLiteral("pvaldoc"), numarSql(textInNumarFaraSeparator(valoare, mii))},
            {QStringLiteral("pserie"), serie},
            {QStringLiteral("pnr"), valoareCheie(numar)},
            {QStringLiteral("pcodvaluta"), codValuta},
            {QStringLiteral("pidseriedoc"), idSerie},
            {QStringLiteral("paltedate"), alteDate},
            {QStringLiteral("pcursschimb"),
             codValuta == QLatin1String("RON") ? QVariant() : numarSql(textInNumarFaraSeparator(curs, mii))}};
        // The column is named only when there is a mark to store; for 0 or less it is left out,
        // and the database fills in its default.
        if (marcaAranjare > 0) {
            coloane += QStringLiteral(", factchi");
            valori += QStringLiteral(", :pfactchi");
            parametri.append({QStringLiteral("pfactchi"), marcaAranjare});
        }
        executa(bd(),
                QStringLiteral("INSERT INTO doc (") + coloane + QStringLiteral(") VALUES (") + valori
                    + QLatin1Char(')'),
                parametri);
        // The id was assigned by the sequence during the INSERT, so it has to be read right after
        // it, before anything else in this session draws from doc_iddoc_seq. The invoice link
        // below depends on it.
        idDoc = principalFM()->valoareCurentaSecventa(QStringLiteral("doc_iddoc_seq"));
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la salvarea chitantei.\r\n") + e.message(),
                              QStringLiteral("Atentie"), platform::ui::Icon::Warning);
        throw;
    }
    // An idFactura of 0 or less means a receipt not tied to an invoice, and no link row is
    // written.
    if (idFactura > 0) {
        try {
            executa(bd(), QStringLiteral("insert into doc_factura values( :piddoc, :pidfactura)"),
                    {{QStringLiteral("piddoc"), idDoc}, {QStringLiteral("pidfactura"), idFactura}});
        } catch (const platform::DbError &) {
            platform::ui::message(QStringLiteral("Eroare la salvarea legaturii dintre chitanta si factura."),
                                  QStringLiteral("Atentie"), platform::ui::Icon::Warning);
            throw;
        }
    }
    return idDoc;
}

// Expects the invoice date already in SQL form, as convertesteDataPentruSql returns it, unlike
// existaIncasareCuDocument, which converts it itself. Only the year of the date counts: an invoice
// of 2024-3-5 is also found when given 2024-11-20, but not 2023-3-5. Numbers are compared without
// regard to case.
bool TutilityFM::existaPlataPentruFactura(int codModPlata, const QString &numarDocPlata, const QString &numarFactura,
                                          const QString &dataFacturaSql, int idFirma)
{
    return primulIntregUtilityDocumente(
               bd(),
               QStringLiteral("SELECT count(*) AS nr FROM plati p, factura_plati fp, factura f "
                              "WHERE fp.idplata = p.idplata AND f.idfactura = fp.idfactura "
                              "AND UPPER(p.nrdocplata) = UPPER(:pnrdocplata) AND p.codmodplata = :pcodmodplata "
                              "AND f.idfirma = :pidfirma AND UPPER(f.nrfactura) = UPPER(:pnrfactura) "
                              "AND EXTRACT(year FROM f.datafactura) = EXTRACT(year FROM CAST(:pdatafactura AS DATE))"),
               {{QStringLiteral("pnrdocplata"), numarDocPlata},
                {QStringLiteral("pcodmodplata"), codModPlata},
                {QStringLiteral("pidfirma"), idFirma},
                {QStringLiteral("pnrfactura"), numarFactura},
                {QStringLiteral("pdatafactura"), dataFacturaSql}})
        > 0;
}

// Payments are tied to the document by number alone, and the date is checked on the document, not
// on the payment. An unreadable date raises std::invalid_argument.
bool TutilityFM::existaIncasareCuDocument(const QString &numarDoc, const QString &data)
{
    const QString dataSql = convertesteDataPentruSql(data);
    return primulIntregUtilityDocumente(bd(),
                        QStringLiteral("SELECT count(*) AS nr FROM plati p, doc d WHERE UPPER(p.nrdocplata) = "
                                       "UPPER(d.nrdoc) AND UPPER(d.nrdoc) = UPPER(:pnrdoc) AND d.datadoc = "
                                       "CAST(:pdatadoc AS DATE)"),
                        {{QStringLiteral("pnrdoc"), numarDoc}, {QStringLiteral("pdatadoc"), dataSql}})
        > 0;
}

// The payment is chosen by idPlata alone. Refusal, failure and success all return normally, since
// a DbError is shown here and not passed on, so a caller should reload its data afterwards and not
// assume the payment is gone.
void TutilityFM::stergeIncasareDocument(const QString &numarDoc, const QString &dataDoc, int idPlata)
{
    Q_UNUSED(numarDoc);
    Q_UNUSED(dataDoc);
    platform::ui::DialogRequest intrebare;
    intrebare.caption = QStringLiteral("Atentionare");
    intrebare.text = QStringLiteral("ATENTIE! Documentul va fi sters definitiv din baza de date!\r\n\r\n"
                                    "Doriti stergerea documentului selectat ? ");
    intrebare.icon = platform::ui::Icon::Warning;
    intrebare.buttons = platform::ui::Yes | platform::ui::No;
    // No is preselected, so pressing Enter by habit does not delete anything.
    intrebare.defaultButton = platform::ui::No;
    if (platform::ui::ask(intrebare) != platform::ui::Yes)
        return;
    const ParametriUtilityDocumente plata{{QStringLiteral("pidplata"), idPlata}};
    try {
        // The links to invoices go before the payment itself, so no link ever points to a missing
        // payment. One transaction covers both deletions, and it ends with this block, before the
        // success message is shown.
        platform::Transaction tranzactie(bd());
        executa(bd(), QStringLiteral("delete from factura_plati WHERE idplata = :pidplata "), plata);
        executa(bd(), QStringLiteral("DELETE FROM plati WHERE idplata = :pidplata "), plata);
        tranzactie.commit();
    } catch (const platform::DbError &) {
        platform::ui::error(QStringLiteral("Document NU a fost sters!"), QStringLiteral("Eroare"));
        return;
    }
    platform::ui::message(QStringLiteral("Incasarea efectuata cu acest document a fost stearsa cu SUCCES!"),
                          QStringLiteral("Mesaj"));
}

double TutilityFM::calculeazaSoldFirma(int idFirma, const QString &codValuta)
{
    platform::Query facturi(bd());
    // In SQL a comparison with NULL is not true, so without COALESCE on ajunsa, incasata and
    // tipdoc, invoices with those columns unset would drop out of the sum. The outer COALESCE
    // gives 0 for a firm with no matching invoices.
    pregatesteUtilityDocumente(facturi,
               QStringLiteral("SELECT COALESCE(SUM(t.total), 0) AS total FROM totaluri t, factura f "
                              "WHERE t.idfactura = f.idfactura AND f.idfirma = :pidfirma AND f.codvaluta = :pcodvaluta "
                              "AND COALESCE(f.ajunsa, '') <> 'A' AND COALESCE(f.incasata, 0) = 0 "
                              "AND COALESCE(f.tipdoc, '') <> 'FP'"),
               {{QStringLiteral("pidfirma"), idFirma}, {QStringLiteral("pcodvaluta"), codValuta}});
    facturi.open();
    platform::Query plati(bd());
    pregatesteUtilityDocumente(plati,
               QStringLiteral("SELECT COALESCE(SUM(valoareplata), 0) AS total FROM plati WHERE idfirma = :pidfirma"),
               {{QStringLiteral("pidfirma"), idFirma}});
    plati.open();
    const float datorat = static_cast<float>(facturi.field(0).asFloat());
    const float platit = static_cast<float>(plati.field(0).asFloat());
    return datorat - platit;
}

// The limit is held per firm and currency, so both are needed to find it, and it is read as a
// whole number.
int TutilityFM::citesteLimitaCreditare(int idFirma, const QString &codValuta)
{
    return primulIntregUtilityDocumente(bd(),
                        QStringLiteral("SELECT valcreditare FROM limitacreditare WHERE idfirma = :pidfirma AND "
                                       "codvaluta = :pcodvaluta"),
                        {{QStringLiteral("pidfirma"), idFirma}, {QStringLiteral("pcodvaluta"), codValuta}});
}

// Builds one entry per currency, joined by "; ", or an empty text when nothing is owed. Payments
// are summed in a subquery for each invoice, because joining factura_plati directly would repeat
// the invoice total once for every payment. An invoice of 500 with payments of 200 and 100 leaves
// 200.
QString TutilityFM::formeazaTextRestDePlata(int idFirma)
{
    platform::Query q(bd());
    pregatesteUtilityDocumente(
        q,
        QStringLiteral("SELECT f.codvaluta, SUM(t.total - COALESCE((SELECT SUM(fp.valoareplatafp) FROM "
                       "factura_plati fp WHERE fp.idfactura = f.idfactura), 0)) AS rest FROM factura f, totaluri t "
                       "WHERE t.idfactura = f.idfactura AND f.idfirma = :pidfirma AND f.ajunsa = '9' "
                       "AND f.tipdoc IN ('FS', 'FM') AND COALESCE(f.incasata, 0) = 0 "
                       "GROUP BY f.codvaluta ORDER BY f.codvaluta"),
        {{QStringLiteral("pidfirma"), idFirma}});
    q.open();
    const platform::FormatSettings &format = platform::formatSettings();
    QStringList resturi;
    for (int r = 0; r < q.recordCount(); ++r) {
        const double rest = q.fieldAt(r, 1).asFloat();
        // Rounding comes before the test, so a leftover of 0.004 is not listed as 0.00. Currencies
        // that are overpaid, with a negative rest, are left out too.
        if (rotunjesteValoare(rest, 2) > 0)
            resturi.append(scrieNumar(rest, 2, format.thousandSeparator, format.decimalSeparator) + QLatin1Char(' ')
                           + q.fieldAt(r, 0).asString());
    }
    return resturi.join(QStringLiteral("; "));
}

// --- Blank documents ---

void TutilityFM::inregistreazaDocumentBlanco(const QString &tipDoc, const QString &numarDoc, const QString &alteDate,
                                             bool a5, int idEmiContBanca)
{
    // As in salveazaChitanta, columns and values must stay in the same order. The optional parts
    // below append to both texts together, and a part left out leaves its column to the database
    // default.
    QString coloane = QStringLiteral("tipdoc, nrdoc, username, computername, altedate");
    QString valori = QStringLiteral(":ptipdoc, :pnrdoc, :pusername, :pcomputername, :paltedate");
    ParametriUtilityDocumente parametri{{QStringLiteral("ptipdoc"), tipDoc},
                        {QStringLiteral("pnrdoc"), numarDoc},
                        {QStringLiteral("pusername"), principalFM()->numeUtilizator},
                        {QStringLiteral("pcomputername"), principalFM()->numeCalculator()},
                        {QStringLiteral("paltedate"), alteDate}};
    if (a5) {
        coloane += QStringLiteral(", a5");
        valori += QStringLiteral(", 1");
    }
    if (idEmiContBanca != 0) {
        coloane += QStringLiteral(", idemicontbanca");
        valori += QStringLiteral(", :pidemicontbanca");
        parametri.append({QStringLiteral("pidemicontbanca"), nulDacaZero(idEmiContBanca)});
    }
    try {
        executa(bd(),
                QStringLiteral("INSERT INTO doc_blanco (") + coloane + QStringLiteral(") VALUES (") + valori
                    + QLatin1Char(')'),
                parametri);
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("Generarea documentului nereusita!"), QStringLiteral("Atentie"));
        throw;
    }
}

// Deletes by number alone, so every row of doc_blanco with that number goes, whatever its type. A
// number that is not there is no error: the DELETE then simply affects no rows.
void TutilityFM::stergeDocumentBlanco(const QString &numarDoc)
{
    try {
        executa(bd(), QStringLiteral("delete from doc_blanco where nrdoc=:pnrdoc"),
                {{QStringLiteral("pnrdoc"), numarDoc}});
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("A aparut o eroare la stergerea facturii blanco initiale."), QString());
        throw;
    }
}
