// The save transaction of a free invoice: the number, the document row, the
// invoice header with its totals and side rows, blank documents and the
// receipt issued with the invoice.
#include "invoicing/facturaServSalvare.h"
#include "invoicing/facturaServSalvareInterne.h"

#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"

#include <cmath>
#include <utility>

using namespace salvarefactura;

// Picks the text to show for a caught exception. A database error gives its own message(); for
// other exceptions what() is read as UTF-8, so diacritics in it survive.
QString salvarefactura::textEroare(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const platform::DbError *>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

// The list is thread_local, so each thread sees only its own messages: they must be shown on the
// thread that ran the save. The reference returned is to the list itself, so callers may clear it
// or swap it out.
QList<MesajAmanat> &salvarefactura::mesajeAmanate()
{
    thread_local QList<MesajAmanat> mesaje;
    return mesaje;
}

void salvarefactura::arataMesajeAmanate()
{
    // The list is emptied before the first dialog opens. A message added while a dialog is on
    // screen stays for the next call, and none is shown twice.
    const QList<MesajAmanat> mesaje = std::exchange(mesajeAmanate(), {});
    for (const MesajAmanat &m : mesaje)
        platform::ui::ask({m.titlu, m.text, m.icon, platform::ui::Ok, platform::ui::Ok});
}

SalvareFacturaServ::SalvareFacturaServ(platform::Database &db, const DateFacturaServ &date)
    : m_db(db)
    , m_date(date)
{
}

// Runs the whole save in one transaction and hands back what scrie() collected. An exception from
// any step leaves the lambda, so the caller gets the exception and no half-filled result.
RezultatSalvareFactura SalvareFacturaServ::salveaza(platform::Database &db, const DateFacturaServ &date)
{
    RezultatSalvareFactura rezultat;
    platform::runTransaction(db, [&] {
        // The clearing and the new object belong inside the lambda: whenever it runs, it starts
        // with no messages, ids or numbers left over from an earlier run.
        mesajeAmanate().clear();
        rezultat = SalvareFacturaServ(db, date).scrie();
    });
    return rezultat;
}

// The order of the steps follows the ids. The document row gives idDoc, the invoice row needs
// idDoc and gives idFactura, and the totals, links, taxes and payment need idFactura. The numbers
// come last, since they are written into rows that must already exist.
RezultatSalvareFactura SalvareFacturaServ::scrie()
{
    m_rezultat = RezultatSalvareFactura();
    const PlataFacturaServ &plata = m_date.plata;
    // A receipt issued with the invoice is numbered at the end of the save.
    if (!plata.genereazaChitanta())
        m_rezultat.numarChitanta = plata.numarChitanta;

    // These two remember payment rows for the numbering at the end: the payments whose remarks
    // name the invoice, and the one payment that carries the receipt's number. An empty list and 0
    // mean there is nothing to update.
    m_platiScrise.clear();
    m_idPlataChitanta = 0;
    // A typed number is final from the start: root "AB" and text "15" give "AB15" and "Seria AB
    // nr. 15". The series counter is not read for it, and numeroteazaFactura is skipped at the
    // end.
    if (m_date.numarTastat) {
        m_rezultat.nrFactura = m_date.radacinaSerie + m_date.numarTastatText;
        m_rezultat.textSerieNumar = QStringLiteral("Seria ") + m_date.radacinaSerie + QStringLiteral(" nr. ")
            + m_date.numarTastatText;
    } else {
        // A blank invoice is its number; an invoice takes its number last
        // (numeroteazaFactura), so that the series row stays locked for
        // one statement and not for the whole save.
        if (m_date.blanco)
            genereazaNumarFactura();
        else
            m_rezultat.nrFactura = m_date.radacinaSerie;
    }

    // A blank document writes only a doc_blanco row, so idDoc and idFactura stay unset and the
    // steps that depend on them are passed over. When both flags are set, proforma wins over
    // oferta.
    if (m_date.blanco) {
        const QString tip = m_date.proforma ? QStringLiteral("FP")
            : m_date.oferta                 ? QStringLiteral("OF")
                                            : QStringLiteral("F");
        salveazaBlanco(tip, m_rezultat.nrFactura, m_date.alteDate, m_date.a5, m_date.idEmiContBanca);
    } else {
        const int idDoc = salveazaDocumentFactura();
        m_rezultat.idDoc = idDoc;
        // The order is linked through the document id, so this can run before the invoice row
        // exists.
        if (m_date.comandaService && m_date.idComandaService > 0)
            leagaComandaServiceDeFactura(idDoc);
        const int idFactura = salveazaFactura(idDoc);
        m_rezultat.idFactura = idFactura;
        salveazaTotaluriTva(idFactura);
        leagaBonFiscalDeFactura(idDoc, idFactura);
        salveazaRepereFactura(idDoc);
        // The delegate is saved first because both the link to the company and the shipping row
        // refer to its id.
        const int idDelegat = salveazaDelegat();
        asociazaDelegatFirma(idDelegat);
        salveazaExpediere(idDelegat, idDoc, idFactura);
        if (m_date.laAvize)
            salveazaAlteTaxe(idFactura);
        // The typed number may be that of a form printed blank earlier. The invoice now takes its
        // place, so the blank row with the same root and number is removed, and the counter is
        // brought up to date for later automatic numbers.
        if (m_date.numarTastat) {
            stergeBlanco(m_date.radacinaSerie + m_date.numarTastatText);
            actualizeazaNumarAjunsSerie();
        }
    }

    // The receipt takes the series' number of the moment of saving, never
    // the one the box showed: its rows are written unnumbered and numbered
    // by the save's last statements, like the invoice.
    if (plata.genereazaChitanta()) {
        // A blank receipt has no row to be numbered later, so its number is taken at once and
        // becomes part of the text stored in doc_blanco. A filled-in receipt is written without a
        // number here.
        if (m_date.blanco)
            salveazaBlanco(QStringLiteral("C"), plata.radacinaChitanta + QString::number(iaNumarChitanta()), QString(),
                           false, 0);
        else if (plata.chitantaAutomataVizibila)
            m_rezultat.idDocChitanta = salveazaChitanta(m_rezultat.idFactura);
    }

    // A blank invoice has no invoice to apply a payment to: its payment is
    // taken when the filled-in form is entered under its number.
    if (m_rezultat.idFactura > 0)
        salveazaPlataLaEmitere(m_rezultat.idDocChitanta, m_rezultat.idFactura);
    // This must come before numeroteazaFactura, whose statement commits the transaction; a receipt
    // numbered after it would fall outside the save. It also runs when no receipt document was
    // written, because the invoice's payment text still needs the number.
    if (plata.genereazaChitanta() && !m_date.blanco)
        numeroteazaChitanta();
    // Nothing that writes to the database may be added after this call, because the transaction is
    // already committed when it returns. With a typed number or a blank invoice the call is
    // skipped and the commit is left to runTransaction.
    if (!m_date.numarTastat && !m_date.blanco)
        numeroteazaFactura();
    return m_rezultat;
}

// ------------------------------------------------------------------ numbers

int SalvareFacturaServ::iaNumarChitanta()
{
    // The receipt series is raised and read back in one statement; its row
    // stays locked from here to the commit only.
    try {
        platform::Query q(m_db);
        // COALESCE lets a series whose counter is still NULL start at 1.
        pregateste(q,
                   QStringLiteral("UPDATE seriedoc SET nrajuns = COALESCE(nrajuns, 0) + 1 WHERE idseriedoc = :pidseriedoc "
                                  "RETURNING nrajuns"),
                   {{QStringLiteral("pidseriedoc"), m_date.plata.idSerieChitanta}});
        q.open();
        // No row comes back when the series id matches nothing. Throwing here rolls the save back
        // instead of printing a receipt without a number. The throw is inside the try, so it gets
        // the same message as a failed statement.
        if (q.isEmpty())
            throw platform::DbError(QStringLiteral("seria chitantei nu mai exista"), q.sql());
        m_rezultat.numarChitanta = QString::number(q.field(0).asInteger());
    } catch (const platform::DbError &e) {
        mesaj(QStringLiteral("A aparut o eroare la salvarea numarului de chitanta.\r\n") + e.message(), QString());
        throw;
    }
    return m_rezultat.numarChitanta.toInt();
}

void SalvareFacturaServ::numeroteazaChitanta()
{
    // Numbers what was written unnumbered: the receipt document, the
    // payment it records and the invoice's payment text, from the series'
    // next number, in one statement.
    const PlataFacturaServ &p = m_date.plata;
    // The payment text is composed here, but its number is known only on the server. A control
    // character stands in for the number, so the text can be cut in two around it and joined again
    // in SQL. With root "CH" and counter 41, the text "Chitanta CH", the mark and "/data/100RON"
    // becomes "Chitanta CH42/data/100RON".
    const QChar semn(0x1);
    PlataFacturaServ cuSemn = p;
    cuSemn.numarChitanta = semn;
    const QString text = compuneTextModPlata(cuSemn, m_date.data, m_date.codValuta);
    const qsizetype poz = text.indexOf(semn);
    const QString nr = QStringLiteral("CAST(s.nrajuns AS text)");
    // The raised counter is the CTE s, and the other updates take the number from it, so all rows
    // get the same value. If the series row is gone, s is empty and the joined updates change
    // nothing.
    QString sql = QStringLiteral(
        "WITH s AS (UPDATE seriedoc SET nrajuns = COALESCE(nrajuns, 0) + 1 WHERE idseriedoc = :pidseriedoc "
        "RETURNING nrajuns), "
        "f AS (UPDATE factura SET cecchitanta = :ptextinainte || %1 || :ptextdupa FROM s "
        "WHERE factura.idfactura = :pidfactura)").arg(nr);
    Parametri parametri{{QStringLiteral("pidseriedoc"), p.idSerieChitanta},
                        {QStringLiteral("ptextinainte"), poz < 0 ? text : text.left(poz)},
                        {QStringLiteral("ptextdupa"), poz < 0 ? QString() : text.mid(poz + 1)},
                        {QStringLiteral("pidfactura"), m_rezultat.idFactura},
                        {QStringLiteral("pradacina"), p.radacinaChitanta}};
    // The document update and its parameter are added together, and only when salveazaChitanta has
    // written a receipt. The row's nrdoc held just the root and its nr was NULL until now.
    if (m_rezultat.idDocChitanta > 0) {
        sql += QStringLiteral(", d AS (UPDATE doc SET nrdoc = :pradacina || %1, nr = s.nrajuns FROM s "
                              "WHERE doc.iddoc = :piddocchitanta)").arg(nr);
        parametri.append({QStringLiteral("piddocchitanta"), m_rezultat.idDocChitanta});
    }
    // The payment row is touched only if one was recorded for this receipt; it gets the same root
    // and number as the document.
    if (m_idPlataChitanta > 0) {
        sql += QStringLiteral(", pl AS (UPDATE plati SET nrdocplata = :pradacina || %1 FROM s "
                              "WHERE plati.idplata = :pidplata)").arg(nr);
        parametri.append({QStringLiteral("pidplata"), m_idPlataChitanta});
    }
    // PostgreSQL runs the data-changing CTEs to the end even though the final SELECT reads only s.
    // The one value it returns is the new number.
    sql += QStringLiteral(" SELECT nrajuns FROM s");
    try {
        platform::Query q(m_db);
        pregateste(q, sql, parametri);
        q.open();
        // An empty result means that s raised no row. The updates joined to it did nothing either,
        // and the exception undoes the rest of the save.
        if (q.isEmpty())
            throw platform::DbError(QStringLiteral("seria chitantei nu mai exista"), sql);
        m_rezultat.numarChitanta = QString::number(q.field(0).asInteger());
    } catch (const platform::DbError &e) {
        mesaj(QStringLiteral("A aparut o eroare la salvarea numarului de chitanta.\r\n") + e.message(), QString());
        throw;
    }
}

void SalvareFacturaServ::genereazaNumarFactura()
{
    // The counter is raised and read back in one statement; its row stays
    // locked until the save commits, so a second computer saving into the
    // same series waits here and then takes the next number.
    QString radacina;
    int numar = 0;
    try {
        platform::Query q(m_db);
        // The root is returned together with the counter, so both come from the same state of the
        // series row.
        pregateste(q,
                   QStringLiteral("UPDATE seriedoc SET nrajuns = COALESCE(nrajuns, 0) + 1 WHERE idseriedoc = :pidseriedoc "
                                  "RETURNING radacinaserie, nrajuns"),
                   {{QStringLiteral("pidseriedoc"), m_date.idSerie}});
        q.open();
        // When the UPDATE finds no row for this id, the root and number are those the helper
        // leaves in the two variables.
        if (q.isEmpty()) {
            TutilityFM::citesteUrmatorulNumarSerie(m_db, m_date.idSerie, radacina, numar);
        } else {
            radacina = q.field(0).asString();
            numar = q.field(1).asInteger();
        }
    } catch (const platform::DbError &e) {
        // The result is wiped before the exception goes on, so no partial number remains in it.
        renuntaLaNumarFactura(e);
        throw;
    }
    pastreazaNumarFactura(radacina, numar);
}

// Keeps the three forms of the number in step: root "AB" and number 15 give 15, "AB15" and "Seria
// AB nr. 15". Both ways of taking an automatic number end here, so a change in the format needs to
// be made once; a typed number is put together in scrie().
void SalvareFacturaServ::pastreazaNumarFactura(const QString &radacina, int numar)
{
    m_rezultat.numarFactura = numar;
    m_rezultat.nrFactura = radacina + QString::number(numar);
    m_rezultat.textSerieNumar = QStringLiteral("Seria ") + radacina + QStringLiteral(" nr. ") + QString::number(numar);
}

// Called from the catch blocks of both numbering methods. It only reports the error and empties
// the number fields; the caller must still rethrow, or the save would go on without a number.
void SalvareFacturaServ::renuntaLaNumarFactura(const platform::DbError &e)
{
    mesaj(QStringLiteral("A aparut o eroare la generarea numarului facturii!\r\n\r\n") + e.message(), QString());
    m_rezultat.nrFactura.clear();
    m_rezultat.textSerieNumar.clear();
    m_rezultat.numarFactura = 0;
}

void SalvareFacturaServ::numeroteazaFactura()
{
    // The last statement of the save: the series' next number, written into
    // the rows that carry it (the document, the invoice, the receipt's
    // explanation and the payments' remarks). The series row is locked from
    // here to the commit only; numbers stay consecutive, since a save that
    // rolls back takes its number back with it.
    platform::Query q(m_db);
    // This SQL expression builds the full number from the series row itself, not from the root the
    // form was opened with. It is inserted wherever the document, the invoice and the payments
    // need the number.
    const QString nrFactura = QStringLiteral("s.radacinaserie || CAST(s.nrajuns AS text)");
    // The counter is stored as a number in doc.nr but as text in factura.nr, hence the cast in the
    // second update only.
    QString sql = QStringLiteral(
        "WITH s AS (UPDATE seriedoc SET nrajuns = COALESCE(nrajuns, 0) + 1 WHERE idseriedoc = :pidseriedoc "
        "RETURNING radacinaserie, nrajuns), "
        "d AS (UPDATE doc SET nrdoc = %1, nr = s.nrajuns FROM s WHERE doc.iddoc = :piddoc), "
        "f AS (UPDATE factura SET nrfactura = %1, nr = CAST(s.nrajuns AS text) FROM s "
        "WHERE factura.idfactura = :pidfactura)").arg(nrFactura);
    Parametri parametri{{QStringLiteral("pidseriedoc"), m_date.idSerie},
                        {QStringLiteral("piddoc"), m_rezultat.idDoc},
                        {QStringLiteral("pidfactura"), m_rezultat.idFactura},
                        {QStringLiteral("pdatatext"), m_date.data}};
    // salveazaChitanta wrote this explanation before the invoice had its number. It is rewritten
    // whole here and must keep the same wording as there.
    if (m_rezultat.idDocChitanta > 0) {
        sql += QStringLiteral(", c AS (UPDATE doc SET obsnir = 'contravaloare factura ' || :pradacinaserie || "
                              "CAST(s.nrajuns AS text) || ' din data ' || :pdatatext FROM s "
                              "WHERE doc.iddoc = :piddocchitanta)");
        parametri.append({QStringLiteral("pradacinaserie"), m_date.radacinaSerie});
        parametri.append({QStringLiteral("piddocchitanta"), m_rezultat.idDocChitanta});
    }
    // The ids are integers placed directly in the statement: 7 and 9 give IN (7,9). An empty list
    // would give IN (), which is a syntax error, so the clause is left out when no payment was
    // written.
    if (!m_platiScrise.isEmpty()) {
        QStringList id;
        for (int idPlata : std::as_const(m_platiScrise))
            id << QString::number(idPlata);
        sql += QStringLiteral(", p AS (UPDATE plati SET observatii = 'Incasare factura ' || %1 || ' din data ' || "
                              ":pdatatext FROM s WHERE plati.idplata IN (%2))")
                   .arg(nrFactura, id.join(QLatin1Char(',')));
    }
    // The statement commits the save (openCommitting), so the series row is
    // free as soon as the server has run it. A series deleted meanwhile
    // must stop the save on the server, before the commit: the division
    // by the count of raised rows fails then.
    sql += QStringLiteral(" SELECT (SELECT radacinaserie FROM s), (SELECT nrajuns FROM s), "
                          "1 / (SELECT CAST(count(*) AS integer) FROM s)");
    // With one raised row the check is 1 / 1 and passes; with none it is 1 / 0 and the server
    // rejects the statement. The scalar subqueries matter: a plain SELECT from an empty s would
    // return no rows without an error, and the commit would go through.
    QString radacina;
    int numar = 0;
    try {
        pregateste(q, sql, parametri);
        try {
            q.openCommitting();
        } catch (const platform::DbError &e) {
            // 22012 is the SQLSTATE for division by zero, which here is the check on the series.
            // It is turned into a readable message with the code kept; other errors pass on
            // unchanged.
            if (e.sqlState() == QLatin1String("22012"))
                throw platform::DbError(QStringLiteral("seria facturii nu mai exista"), sql, e.sqlState());
            throw;
        }
        // No test for an empty result is needed: the outer SELECT has no FROM, so a statement that
        // succeeds returns exactly one row.
        radacina = q.field(0).asString();
        numar = q.field(1).asInteger();
    } catch (const platform::DbError &e) {
        renuntaLaNumarFactura(e);
        throw;
    }
    // The result gets its number only after the statement has succeeded, so the caller does not
    // see a number that was rolled back.
    pastreazaNumarFactura(radacina, numar);
}

// The typed text is converted with toInt, so "0015" counts as 15 and a text that is not a whole
// number counts as 0. The printed number keeps the text as typed.
void SalvareFacturaServ::actualizeazaNumarAjunsSerie()
{
    // Raises the counter to the typed number only when it is higher.
    TutilityFM::actualizeazaNumarAjunsSerie(m_db, m_date.data, m_date.idSerie, m_date.numarTastatText.toInt());
}

// ---------------------------------------------------------- document row

int SalvareFacturaServ::salveazaDocumentFactura()
{
    // Writes the row in doc that stands for the invoice and returns its id. With an automatic
    // number, nrdoc holds only the series root at this point and nr is provisional;
    // numeroteazaFactura overwrites both.
    const DateFacturaServ &d = m_date;
    // The builder collects columns and values. Where the value needs SQL around it, such as a CAST
    // on a date sent as text, expresie names a placeholder and parametru must supply a value under
    // that same name.
    Insert ins(QStringLiteral("doc"));
    ins.camp(QStringLiteral("tipdoc"), d.proforma ? QStringLiteral("FP") : d.oferta ? QStringLiteral("OF") : QStringLiteral("F"))
        .camp(QStringLiteral("nrdoc"), d.numarTastat ? QString(d.radacinaSerie + d.numarTastatText) : m_rezultat.nrFactura)
        .camp(QStringLiteral("serie"), d.radacinaSerie)
        .camp(QStringLiteral("nr"), d.numarTastat ? d.numarTastatText.toInt() : m_rezultat.numarFactura)
        .camp(QStringLiteral("descrieredoc"), d.laAvize ? QVariant() : nulDacaGol(d.descriere.trimmed()))
        .expresie(QStringLiteral("datadoc"), QStringLiteral("CAST(:pdatadoc AS DATE)"))
        .parametru(QStringLiteral("pdatadoc"), d.dataSql)
        .camp(QStringLiteral("idfirma"), d.idFirma)
        .camp(QStringLiteral("stare"), d.stare)
        .camp(QStringLiteral("idang"), d.idAngajat)
        .camp(QStringLiteral("username"), d.numeUtilizator)
        .camp(QStringLiteral("codvaluta"), d.codValuta)
        .camp(QStringLiteral("obsbeneficiar"), d.observatiiBeneficiar);
    // A null text leaves the column out of the INSERT, so the database default applies; an empty
    // but non-null text is still written.
    if (!d.observatii.isNull())
        ins.camp(QStringLiteral("obsnir"), d.observatii);
    ins.expresie(QStringLiteral("datalivrare"), QStringLiteral("CAST(:pdatalivrare AS DATE)"))
        .parametru(QStringLiteral("pdatalivrare"), d.dataLivrare)
        .camp(QStringLiteral("oralivrare"), d.oraLivrare)
        .camp(QStringLiteral("cursschimb"), d.cursSchimb)
        .camp(QStringLiteral("idseriedoc"), d.idSerie)
        .camp(QStringLiteral("idfirmapunctlucru"), d.idFirmaPunctLucru);
    try {
        // Whether the marketplace lists any product at all comes back with
        // the document: the stock update after the commit costs nothing when
        // the marketplace is not used.
        platform::Query q(m_db);
        // The fields are read by position below: 0 is the new document id and 1 is the marketplace
        // flag. Columns added to this list must go after them.
        pregateste(q, ins.sql(QStringLiteral("iddoc, EXISTS (SELECT 1 FROM marketplace_emag) AS marketplace")),
                   ins.parametri());
        q.open();
        m_rezultat.marketplace = q.field(1).asBoolean();
        return q.field(0).asInteger();
    } catch (const platform::DbError &) {
        mesaj(QStringLiteral("Salvare document nereusita"), QStringLiteral("Atentie"));
        throw;
    }
}

void SalvareFacturaServ::leagaComandaServiceDeFactura(int idDoc)
{
    // The order keeps the id of the invoice's own document; a failed link
    // never stops the save.
    platform::Database &db = m_db;
    // In PostgreSQL a failed statement makes the rest of the transaction unusable. The savepoint
    // confines the damage to this one insert; it is only valid inside a transaction, so it is
    // skipped otherwise.
    const bool cuPunct = db.inTransaction();
    try {
        if (cuPunct)
            executa(db, QStringLiteral("SAVEPOINT legatura_comanda"));
        executa(db, QStringLiteral("insert into s_comandafactura ( idcomanda, idfactura ) values ( :pidcomanda, :pidfactura)"),
                {{QStringLiteral("pidcomanda"), m_date.idComandaService}, {QStringLiteral("pidfactura"), idDoc}});
        if (cuPunct)
            executa(db, QStringLiteral("RELEASE SAVEPOINT legatura_comanda"));
    } catch (const platform::DbError &) {
        // Going back to the savepoint makes the transaction usable again. The error is dropped on
        // purpose here, unlike in the other catch blocks, which rethrow.
        if (cuPunct)
            executa(db, QStringLiteral("ROLLBACK TO SAVEPOINT legatura_comanda"));
    }
}

void SalvareFacturaServ::leagaBonFiscalDeFactura(int idDoc, int idFactura)
{
    // An id of zero or less means that the invoice was not made from a fiscal receipt.
    if (m_date.idLogBonFiscal <= 0)
        return;
    // The condition iddoc IS NULL leaves alone the lines already tied to another document.
    // Matching no line at all is not an error.
    executa(m_db,
            QStringLiteral("UPDATE reperebonfiscal SET iddoc = :piddoc, idfactura = :pidfactura "
                           "WHERE idcmlogbonfiscal = :pidbonfiscalemis AND iddoc IS NULL"),
            {{QStringLiteral("piddoc"), idDoc},
             {QStringLiteral("pidfactura"), idFactura},
             {QStringLiteral("pidbonfiscalemis"), m_date.idLogBonFiscal}});
}

// ---------------------------------------------------------- invoice row

int SalvareFacturaServ::salveazaFactura(int idDoc)
{
    // Writes the invoice row and the rows that hang on it: the link to the document, the delivery
    // notes, the totals, the bank account and the page setting. idDoc must already exist in doc,
    // because the links refer to it.
    const DateFacturaServ &d = m_date;
    const PlataFacturaServ &p = d.plata;
    // The payment text names the receipt number taken inside this transaction.
    PlataFacturaServ plataScrisa = p;
    // When a receipt is issued with the invoice, the number is still unset here and the text is
    // written without it; numeroteazaChitanta later replaces cecchitanta whole. Otherwise this is
    // the number entered on the form.
    plataScrisa.numarChitanta = m_rezultat.numarChitanta;
    Insert ins(QStringLiteral("factura"));
    const int m = p.codModPlata;
    // Which due date is stored depends on the payment mode. In this mode numarChitanta holds the
    // number of days until payment and not a receipt number, as compuneTextModPlata shows, so it
    // is read from p and goes to scadentzile. Both values are stored only if their boxes were
    // visible.
    if (m == 6) {
        if (!p.numarChitanta.trimmed().isEmpty() && p.zileVizibil)
            ins.camp(QStringLiteral("scadentzile"), p.numarChitanta);
        if (!p.dataScadenta.trimmed().isEmpty() && p.dataScadentaVizibila)
            ins.expresie(QStringLiteral("datascadenta"), QStringLiteral("CAST(:pdatascadenta AS DATE)"))
                .parametru(QStringLiteral("pdatascadenta"), p.dataScadentaSql);
    } else if (p.preiaDocument) {
        // With a payment document taken over, the date of that document is stored as the due date.
        ins.expresie(QStringLiteral("datascadenta"), QStringLiteral("CAST(:pdatascadenta AS DATE)"))
            .parametru(QStringLiteral("pdatascadenta"), p.dataDocPlataSql);
    } else {
        // The displayed text decides whether there is a due date, while the SQL form of the same
        // date is what gets written.
        if (!p.dataScadenta.trimmed().isEmpty())
            ins.expresie(QStringLiteral("datascadenta"), QStringLiteral("CAST(:pdatascadenta AS DATE)"))
                .parametru(QStringLiteral("pdatascadenta"), p.dataScadentaSql);
        if (!p.numarChitanta.trimmed().isEmpty() && p.zileVizibil)
            ins.camp(QStringLiteral("scadentzile"), p.numarChitanta.trimmed());
    }
    // The mode's code is stored only if the mode has a name; a blank name leaves the column out.
    if (!p.denumireModPlata.trimmed().isEmpty())
        ins.camp(QStringLiteral("codmodplata"), m);
    if (!d.factChi.isNull())
        ins.camp(QStringLiteral("factchi"), d.factChi);
    // Types 0 and 1 are not written and leave the column at its default. Code that reads the row
    // back cannot tell these two apart from this column.
    if (d.idTipTva != 0 && d.idTipTva != 1)
        ins.camp(QStringLiteral("idtiptva"), d.idTipTva);

    // An automatic number is not known yet, so nrfactura holds the root until numeroteazaFactura
    // fills it in. The value stored is the base without VAT. The type comes from tipFactura for an
    // invoice made from delivery notes; a plain invoice is "FS" here, although its doc row says
    // "F".
    ins.camp(QStringLiteral("idfirma"), d.idFirma)
        .camp(QStringLiteral("nrfactura"), m_rezultat.nrFactura)
        .camp(QStringLiteral("serie"), d.radacinaSerie)
        .camp(QStringLiteral("nr"), d.numarTastat ? d.numarTastatText : QString::number(m_rezultat.numarFactura))
        .camp(QStringLiteral("denfactura"), d.descriere)
        .camp(QStringLiteral("valoare"), numar(d.baza))
        .camp(QStringLiteral("codvaluta"), d.codValuta)
        .camp(QStringLiteral("username"), d.numeUtilizator)
        .camp(QStringLiteral("ajunsa"), QStringLiteral("9"))
        .expresie(QStringLiteral("datafactura"), QStringLiteral("CAST(:pdatafactura AS DATE)"))
        .parametru(QStringLiteral("pdatafactura"), d.dataSql)
        .expresie(QStringLiteral("data_prel"), QStringLiteral("CURRENT_TIMESTAMP"))
        .camp(QStringLiteral("tipdoc"), d.laAvize   ? d.tipFactura
                                        : d.proforma ? QStringLiteral("FP")
                                        : d.oferta   ? QStringLiteral("OF")
                                                     : QStringLiteral("FS"))
        .camp(QStringLiteral("cota"), d.cotaTvaText)
        .camp(QStringLiteral("idemicontbanca"), d.idEmiContBanca > 0 ? QVariant(d.idEmiContBanca) : QVariant())
        .camp(QStringLiteral("computername"), d.numeCalculator)
        .camp(QStringLiteral("cecchitanta"), compuneTextModPlata(plataScrisa, d.data, d.codValuta))
        .camp(QStringLiteral("altedate"), d.alteDate)
        .camp(QStringLiteral("a5"), d.a5 ? QVariant(1) : QVariant())
        .camp(QStringLiteral("idmodelfactura"), d.modelFactura >= 1 ? QVariant(d.modelFactura) : QVariant())
        .camp(QStringLiteral("tvalaincasare"), d.tvaLaIncasare ? QVariant(1) : QVariant())
        .camp(QStringLiteral("idfirmapunctlucru"), d.idFirmaPunctLucru)
        .camp(QStringLiteral("rataschimb"), d.rataSchimb)
        .camp(QStringLiteral("codvalutaechivalent"), d.codValutaEchivalentFactura);
    // The arrival date and the invoice's own remarks are written only for an invoice made from
    // delivery notes. Null remarks leave their columns out.
    if (d.laAvize) {
        ins.expresie(QStringLiteral("dataajuns"), QStringLiteral("CAST(:pdataajuns AS DATE)"))
            .parametru(QStringLiteral("pdataajuns"), d.dataAjuns);
        if (!d.obs.isNull())
            ins.camp(QStringLiteral("obs"), d.obs);
        if (!d.obsBeneficiarFactura.isNull())
            ins.camp(QStringLiteral("obsbeneficiar"), d.obsBeneficiarFactura);
    }

    int idFactura = 0;
    try {
        idFactura = insereazaCuId(m_db, ins.sql(QStringLiteral("idfactura")), ins.parametri());
    } catch (const platform::DbError &e) {
        mesaj(QStringLiteral("Eroare la salvarea datelor facturii!\r\n\r\n") + e.message(), QStringLiteral("Eroare"));
        throw;
    }
    try {
        // The document and the invoice have separate ids, and this row is what ties them together.
        executa(m_db, QStringLiteral("INSERT INTO doc_factura (iddoc, idfactura) VALUES (:piddoc, :pidfactura)"),
                {{QStringLiteral("piddoc"), idDoc}, {QStringLiteral("pidfactura"), idFactura}});
    } catch (const platform::DbError &e) {
        mesaj(QStringLiteral("Eroare salvare iddoc-idfactura\r\n\r\n") + e.message(), QStringLiteral("Eroare"));
        throw;
    }
    if (d.laAvize)
        leagaAvizeDeFactura(idDoc, idFactura);
    // For these two VAT types the totals ignore the computed VAT: a base of 100 with VAT 19 and
    // total 119 is stored as v5 100, v6 0 and total 100. The equivalents in v7 and v8 are written
    // as received, whatever the type.
    const bool faraTva = d.idTipTva == 1 || d.idTipTva == 4;
    try {
        executa(m_db,
                QStringLiteral("INSERT INTO totaluri (idfactura, v5, v6, total, acciza, codvaluta, v7, v8, "
                               "codvalutaechivalent) VALUES (:pidfactura, :pv5, :pv6, :ptotal, :pacciza, :pcodvaluta, "
                               ":pv7, :pv8, :pcodvalutaechivalent)"),
                {{QStringLiteral("pidfactura"), idFactura},
                 {QStringLiteral("pv5"), numar(d.baza)},
                 {QStringLiteral("pv6"), numar(faraTva ? 0.0 : d.tva)},
                 {QStringLiteral("ptotal"), numar(faraTva ? d.baza : d.total)},
                 {QStringLiteral("pacciza"), d.acciza},
                 {QStringLiteral("pcodvaluta"), d.codValuta},
                 {QStringLiteral("pv7"), d.bazaEchivalent},
                 {QStringLiteral("pv8"), d.tvaEchivalent},
                 {QStringLiteral("pcodvalutaechivalent"), d.codValutaEchivalentTotaluri}});
    } catch (const platform::DbError &e) {
        mesaj(QStringLiteral("Eroare la salvarea totalurilor\r\n\r\n") + e.message(), QStringLiteral("Mesaj eroare"));
        throw;
    }
    if (d.areContBancar)
        salveazaContBancarFactura(idFactura);
    if (d.maiMulte)
        salveazaFacturiPePagina(idFactura);
    return idFactura;
}

// Keeps the account number as text next to the account's id. A failure here stops the save like
// any other.
void SalvareFacturaServ::salveazaContBancarFactura(int idFactura)
{
    try {
        executa(m_db,
                QStringLiteral("INSERT INTO fact_contbanca (nrcont, idfactura, idcontbanca) "
                               "VALUES (:pnrcont, :pidfactura, :pidcontbanca)"),
                {{QStringLiteral("pnrcont"), m_date.nrContBancar},
                 {QStringLiteral("pidfactura"), idFactura},
                 {QStringLiteral("pidcontbanca"), m_date.idContBancar}});
    } catch (const platform::DbError &e) {
        mesaj(QStringLiteral("Eroare la salvarea contului bancar!\r\n\r\n") + e.message(), QStringLiteral("Eroare"));
        throw;
    }
}

void SalvareFacturaServ::salveazaFacturiPePagina(int idFactura)
{
    // Clearing the old mark first leaves at most one 'p' row for the invoice, even if this runs
    // again for the same id.
    executa(m_db, QStringLiteral("DELETE FROM reperefact WHERE idfactura = :pidfact AND tiprepfact = 'p' "),
            {{QStringLiteral("pidfact"), idFactura}});
    if (!m_date.nivel1 && !m_date.nivel2)
        return;
    try {
        // In a 'p' row valfaratva is not an amount but the chosen level, 1 or 2. If both flags are
        // set, level 2 wins.
        executa(m_db,
                QStringLiteral("INSERT INTO reperefact (idfactura, valfaratva, tiprepfact) VALUES (:pidfact, :pvalfaratva, 'p')"),
                {{QStringLiteral("pidfact"), idFactura}, {QStringLiteral("pvalfaratva"), m_date.nivel2 ? 2 : 1}});
    } catch (const platform::DbError &) {
        mesaj(QStringLiteral("Eroare la salvare 'mai multe pe pagina'"), QString());
        throw;
    }
}

void SalvareFacturaServ::leagaAvizeDeFactura(int idDoc, int idFactura)
{
    // One link per invoiced note, every note of the invoice.
    try {
        // These rows are added to the plain document link written just before by salveazaFactura.
        // An empty list adds nothing, and an id of zero or less is stored as NULL in iddocaviz.
        for (int idAviz : m_date.idDocAvize)
            executa(m_db,
                    QStringLiteral("INSERT INTO doc_factura (iddoc, idfactura, iddocaviz) "
                                   "VALUES (:piddoc, :pidfactura, :piddocaviz)"),
                    {{QStringLiteral("piddoc"), idDoc},
                     {QStringLiteral("pidfactura"), idFactura},
                     {QStringLiteral("piddocaviz"), idAviz > 0 ? QVariant(idAviz) : QVariant()}});
    } catch (const platform::DbError &e) {
        mesaj(QStringLiteral("Eroare salvare iddoc-idfactura\r\n\r\n") + e.message(), QStringLiteral("Eroare"));
        throw;
    }
}

void SalvareFacturaServ::salveazaAlteTaxe(int idFactura)
{
    try {
        // Each tax becomes a reperefact row marked 't', which sets it apart from the 'p' row of
        // the page setting in the same table. The name is cut to its first 250 characters.
        for (const TaxaFactura &t : m_date.alteTaxe)
            executa(m_db,
                    QStringLiteral("INSERT INTO reperefact (idfactura, denrepfact, valfaratva, tiprepfact, cotatva) "
                                   "VALUES (:pidfactura, :pdenrepfact, :pvalfaratva, 't', :pcotatva)"),
                    {{QStringLiteral("pidfactura"), idFactura},
                     {QStringLiteral("pdenrepfact"), t.denumire.left(250)},
                     {QStringLiteral("pvalfaratva"), numar(t.valoare)},
                     {QStringLiteral("pcotatva"), numar(t.cota)}});
    } catch (const platform::DbError &) {
        mesaj(QStringLiteral("Eroare la salvarea altor taxe."), QString(), platform::ui::Icon::Warning);
        throw;
    }
}

// ------------------------------------------------------- blank documents

void SalvareFacturaServ::salveazaBlanco(const QString &tipDoc, const QString &numar, const QString &alteDate, bool a5,
                                        int idEmiContBanca)
{
    // Serves both the blank invoice and the blank receipt. The receipt passes no bank account and
    // no A5 flag, and those columns are then left out instead of being written as 0.
    Insert ins(QStringLiteral("doc_blanco"));
    ins.camp(QStringLiteral("tipdoc"), tipDoc)
        .camp(QStringLiteral("nrdoc"), numar)
        .camp(QStringLiteral("username"), m_date.numeUtilizator)
        .camp(QStringLiteral("computername"), m_date.numeCalculator)
        .camp(QStringLiteral("altedate"), alteDate);
    if (a5)
        ins.camp(QStringLiteral("a5"), 1);
    if (idEmiContBanca != 0)
        ins.camp(QStringLiteral("idemicontbanca"), idEmiContBanca);
    try {
        executa(m_db, ins.sql(), ins.parametri());
    } catch (const platform::DbError &) {
        mesaj(QStringLiteral("Generarea documentului nereusita!"), QStringLiteral("Atentie"));
        throw;
    }
}

// Matches on the full number, root included. Finding no blank row is the usual case for a number
// that was simply typed, and is not an error.
void SalvareFacturaServ::stergeBlanco(const QString &numar)
{
    try {
        executa(m_db, QStringLiteral("delete from doc_blanco where nrdoc=:pnrdoc"), {{QStringLiteral("pnrdoc"), numar}});
    } catch (const platform::DbError &) {
        mesaj(QStringLiteral("A aparut o eroare la stergerea facturii blanco initiale."), QString());
        throw;
    }
}

// ---------------------------------------------------------------- receipt

int SalvareFacturaServ::salveazaChitanta(int idFactura)
{
    // Writes the receipt as a doc row of type "C" and links it to the invoice. The row starts
    // without its number, which numeroteazaChitanta sets later in the same transaction, so other
    // sessions do not see the unnumbered receipt.
    const DateFacturaServ &d = m_date;
    const PlataFacturaServ &p = d.plata;
    // A typed number is final and stays in the explanation below. An automatic one does not exist
    // yet, so the text is provisional until numeroteazaFactura rewrites it.
    const QString numarFactura = d.numarTastat ? d.numarTastatText : QString::number(m_rezultat.numarFactura);
    // If several flags are set the first one wins, in the order 1, 2, 3. A 0 means none is set,
    // and the factchi column is then left out.
    const int marca = d.factChiCuChitanta ? 1 : d.factChi2X2 ? 2 : d.factChi3X3 ? 3 : 0;
    int idDoc = 0;
    try {
        platform::Query serii(m_db);
        // Looks up the receipt series by its root and the year of the invoice date. The first row
        // found is used; if there is none, the receipt is still saved, with a NULL idseriedoc.
        pregateste(serii,
                   QStringLiteral("SELECT idseriedoc FROM seriedoc AS sd WHERE sd.radacinaserie = :ppserie AND "
                                  "tipfactura = 'C' AND anul = EXTRACT(year FROM CAST(:pdatadoc AS DATE))"),
                   {{QStringLiteral("ppserie"), p.radacinaChitanta}, {QStringLiteral("pdatadoc"), d.dataSql}});
        serii.open();
        Insert ins(QStringLiteral("doc"));
        ins.camp(QStringLiteral("tipdoc"), QStringLiteral("C"))
            .camp(QStringLiteral("nrdoc"), QString(p.radacinaChitanta + m_rezultat.numarChitanta))
            .expresie(QStringLiteral("datadoc"), QStringLiteral("CAST(:pdatadoc AS DATE)"))
            .parametru(QStringLiteral("pdatadoc"), d.dataSql)
            .camp(QStringLiteral("idfirma"), d.idFirma)
            .camp(QStringLiteral("idang"), d.idAngajat)
            .camp(QStringLiteral("username"), d.numeUtilizator)
            .camp(QStringLiteral("stare"), QStringLiteral("1"))
            .camp(QStringLiteral("obsnir"), QString(QStringLiteral("contravaloare factura ") + d.radacinaSerie
                                                        + numarFactura + QStringLiteral(" din data ") + d.data))
            .camp(QStringLiteral("valdoc"), numar(p.valoareChitantaNumar))
            .camp(QStringLiteral("serie"), p.radacinaChitanta)
            .camp(QStringLiteral("nr"), QVariant()) // numbered last (numeroteazaChitanta)
            .camp(QStringLiteral("codvaluta"), d.codValuta)
            .camp(QStringLiteral("idseriedoc"), serii.isEmpty() ? QVariant() : QVariant(serii.field(0).asInteger()))
            .camp(QStringLiteral("altedate"), d.alteDate)
            .camp(QStringLiteral("cursschimb"), d.cursSchimbPlata);
        if (marca > 0)
            ins.camp(QStringLiteral("factchi"), marca);
        idDoc = insereazaCuId(m_db, ins.sql(QStringLiteral("iddoc")), ins.parametri());
    } catch (const platform::DbError &e) {
        mesaj(QStringLiteral("Eroare la salvarea chitantei.\r\n") + e.message(), QStringLiteral("Atentie"),
              platform::ui::Icon::Warning);
        throw;
    }
    // The link uses the same table as the invoice's own document, so one invoice can have several
    // doc rows tied to it.
    if (idFactura > 0) {
        try {
            executa(m_db, QStringLiteral("INSERT INTO doc_factura (iddoc, idfactura) VALUES (:piddoc, :pidfactura)"),
                    {{QStringLiteral("piddoc"), idDoc}, {QStringLiteral("pidfactura"), idFactura}});
        } catch (const platform::DbError &) {
            mesaj(QStringLiteral("Eroare la salvarea legaturii dintre chitanta si factura."), QStringLiteral("Atentie"),
                  platform::ui::Icon::Warning);
            throw;
        }
    }
    return idDoc;
}

// ---------------------------------------------------------------- texts

QString SalvareFacturaServ::compuneTextModPlata(const PlataFacturaServ &p, const QString &data, const QString &codValuta)
{
    // Builds the text from its arguments alone and puts numarChitanta in unchanged.
    // numeroteazaChitanta depends on this: it passes a mark in place of the number and looks for
    // it in the result, so the number must not be reformatted or trimmed here.
    const QString &n = p.denumireModPlata;
    // Here numarChitanta is the term in days: 30 gives "Scadent la 30 zile - " followed by the due
    // date.
    if (p.codModPlata == 6)
        return QStringLiteral("Scadent la ") + p.numarChitanta + QStringLiteral(" zile - ") + p.dataScadenta;
    QString text;
    if (p.preiaDocument) {
        // An automatic receipt shows the series root before the number, as in "CH42"; one entered
        // by hand shows only what was typed. Other modes use the series, date and amount of the
        // payment document.
        if (p.codModPlata == 2 && p.chitantaAutomata)
            text = n + QLatin1Char(' ') + p.radacinaChitanta + p.numarChitanta + QLatin1Char('/') + data
                + QLatin1Char('/') + p.valoareChitanta + codValuta;
        else if (p.codModPlata == 2)
            text = n + QLatin1Char(' ') + p.numarChitanta + QLatin1Char('/') + data + QLatin1Char('/')
                + p.valoareChitanta + codValuta;
        else
            text = n + QLatin1Char(' ') + p.seriaDocPlata + QLatin1Char('/') + p.dataDocPlata + QLatin1Char('/')
                + p.valoarePlataText + codValuta;
        return text;
    }
    // Without a payment document the text is the mode's name, followed by the due date if there is
    // one and by the issuer's bank account on a new line if both flags ask for it.
    text = n;
    if (!p.dataScadenta.trimmed().isEmpty())
        text += QStringLiteral("; Scadent la: ") + p.dataScadenta;
    if (p.optiune31 && p.docBanca)
        text += QStringLiteral("\r\n") + p.contBancarEmitent;
    return text;
}

double SalvareFacturaServ::rotunjesteLaPar(double valoare)
{
    // nearbyint follows the current rounding mode, which by default sends ties to the even
    // neighbour: 0.125 becomes 12.5, then 12, and gives 0.12, while 0.375 becomes 37.5, then 38,
    // and gives 0.38. std::round would give 0.13 for the first.
    return std::nearbyint(valoare / 0.01) * 0.01;
}
