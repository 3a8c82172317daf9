// The save transaction of a goods-received note: the note's document row,
// the products the catalogue lacks, one entry line and one entry movement per
// line, the supplier's document, the totals row and, last, the number.
#include "stock/prelNirSalvare.h"

#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "stock/cantitateStoc.h"
#include "stock/motorStoc.h"
#include "stock/sqlCuParametri.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <exception>

namespace {

// An insert statement built column by column, every value bound by name.
QString sqlInsert(const QString &tabela, const ColoaneNir &coloane, const QString &intoarce = QString())
{
    // The two lists are filled in step, so a column and its value share the same place. A null
    // value is written as the word NULL and gets no parameter: {a: 1, b: null} on table t gives
    // INSERT INTO t (a, b) VALUES (:pa, NULL). Table and column names go into the text unescaped
    // and must come from the code, not from typed data.
    QStringList nume;
    QStringList valori;
    for (const auto &c : coloane) {
        nume << c.first;
        valori << (c.second.isNull() ? QStringLiteral("NULL") : QStringLiteral(":p") + c.first);
    }
    QString sql = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + nume.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + valori.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!intoarce.isEmpty())
        sql += QStringLiteral(" RETURNING ") + intoarce;
    return sql;
}

// Binds what sqlInsert named and skips nulls by the same test. The two must agree, or a parameter
// would be left without a value or a value without a parameter.
void legaColoane(platform::Query &q, const ColoaneNir &coloane)
{
    for (const auto &c : coloane)
        if (!c.second.isNull())
            q.setParam(QStringLiteral("p") + c.first, c.second);
}

// Runs an INSERT ... RETURNING and gives the returned id. A document row
// that keeps when it was entered names the column (`coloanaMarca`) that takes
// the server's time, and its date columns, cast to DATE.
int insereazaPrelNirSalvare(platform::Database &db, const QString &tabela, const ColoaneNir &coloane,
                            const QString &intoarce, const QString &coloanaMarca = QString(),
                            const QStringList &coloaneData = {})
{
    QString sql = sqlInsert(tabela, coloane, intoarce);
    // For datafactura, ":pdatafactura" becomes "CAST(:pdatafactura AS DATE)". A null date has no
    // placeholder, so the replacement finds nothing and the column stays NULL. The replacement
    // works on plain text, so a date column's name must not be the beginning of another column's
    // name in the same insert.
    for (const QString &data : coloaneData)
        sql.replace(QStringLiteral(":p") + data, QStringLiteral("CAST(:p") + data + QStringLiteral(" AS DATE)"));
    // The time column is added at the end of both lists: "(idfirma) VALUES (:pidfirma) RETURNING
    // idfactura" becomes "(idfirma, data_prel) VALUES (:pidfirma, CURRENT_TIMESTAMP) RETURNING
    // idfactura". The second replacement looks for RETURNING, so the caller has to name a column
    // to return.
    if (!coloanaMarca.isEmpty()) {
        sql.replace(QStringLiteral(") VALUES ("), QStringLiteral(", ") + coloanaMarca + QStringLiteral(") VALUES ("));
        sql.replace(QStringLiteral(") RETURNING"), QStringLiteral(", CURRENT_TIMESTAMP) RETURNING"));
    }
    platform::Query q(db);
    q.setSql(sql);
    legaColoane(q, coloane);
    q.open();
    return q.field(0).asInteger();
}

// Database errors give their own message; other exceptions have just what(), read here as UTF-8.
QString textEroarePrelNirSalvare(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const platform::DbError *>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

// Built inside a catch block: whether the error being handled is a deadlock
// or serialization failure, after which the save may run again.
bool conflictInCurs()
{
    // Throws the error being handled once more, so that its type can be examined here. Outside a
    // catch block there is no current exception and the answer is false, as it is for errors that
    // do not come from the database.
    try {
        if (const std::exception_ptr e = std::current_exception())
            std::rethrow_exception(e);
    } catch (const platform::DbError &e) {
        return e.canRetry();
    } catch (...) {
    }
    return false;
}

} // namespace

// Carries a message for the user, a window title and the detailed text, with message and text
// joined for what(). The conflict flag is worked out during construction, while the original
// database error is still being handled. An exception built after that catch block has ended would
// lose the flag, and salveaza would not try again.
EroareSalvareNir::EroareSalvareNir(const QString &mesaj, const QString &titlu, const QString &text)
    : std::runtime_error(QString(mesaj + text).toStdString())
    , m_mesaj(mesaj)
    , m_titlu(titlu)
    , m_text(text)
    , m_conflict(conflictInCurs())
{
}

// The note's data is kept as a copy of its own, because salveazaProduseNoi writes new product ids
// into the lines.
SalvareNir::SalvareNir(platform::Database &db, const DateNir &date)
    : m_db(db)
    , m_date(date)
{
}

// Runs the whole save in one transaction, at most four times. Deadlocks and serialization failures
// start it again; any other error goes to the caller at once, and so does a conflict on the fourth
// attempt. Each attempt builds a new SalvareNir from the untouched input, so product ids given out
// in a failed attempt are not carried into the next one.
RezultatSalvareNir SalvareNir::salveaza(platform::Database &db, const DateNir &date)
{
    constexpr int maximIncercari = 4;
    for (int incercare = 1;; ++incercare) {
        try {
            platform::Transaction tranzactie(db);
            // The result is handed out only after the commit succeeds, so a caller never receives
            // ids or a number from an attempt that did not get through.
            RezultatSalvareNir rezultat = SalvareNir(db, date).scrie();
            tranzactie.commit();
            rezultat.incercari = incercare;
            return rezultat;
        } catch (const EroareSalvareNir &e) {
            if (incercare >= maximIncercari || !e.conflict())
                throw;
        } catch (const platform::DbError &e) {
            if (incercare >= maximIncercari || !e.canRetry())
                throw;
        }
    }
}

// The order follows the ids. The header gives the document id to the lines, the invoice link and
// the totals; new products must have their ids before the lines refer to them; the supplier
// document's id is needed by the shipping row and the payment. The number comes last, so that the
// series row is locked for as short a time as possible.
RezultatSalvareNir SalvareNir::scrie()
{
    m_rezultat = RezultatSalvareNir();
    blocheazaLiniiStornate();
    const int idDoc = salveazaAntetNir();
    m_rezultat.idDoc = idDoc;
    salveazaProduseNoi();
    salveazaPozitiiNir(idDoc);
    m_rezultat.idFactura = salveazaFacturaFurnizor(idDoc);
    salveazaDelegatSiExpediere(m_rezultat.idFactura);
    salveazaTotaluriNir(idDoc);
    salveazaPlataLaReceptie(m_rezultat.idFactura);
    genereazaNumarNir(idDoc);
    return m_rezultat;
}

// The entry lines that reversal lines give goods back to are locked first, in
// the order of their ids, as every save that changes balances does.
void SalvareNir::blocheazaLiniiStornate()
{
    // An id is taken once, however many lines reverse it, since the check below adds up all those
    // lines in one go.
    QList<int> ids;
    for (const LinieNir &l : m_date.linii)
        if (l.idRepernirStorno > 0 && !ids.contains(l.idRepernirStorno))
            ids << l.idRepernirStorno;
    // With stock checking off there is neither a lock nor a comparison with the remaining
    // quantity.
    if (ids.isEmpty() || !m_date.validareStoc)
        return;
    // The fixed order keeps two saves that reverse the same lines from each holding a lock the
    // other is waiting for.
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        platform::Query q(m_db);
        q.setSql(QStringLiteral("SELECT stoc_ramas_recep FROM reperenir WHERE idrepernir = :pid FOR UPDATE"));
        q.setParam(QStringLiteral("pid"), id);
        q.open();
        // What the note gives back of that line may not pass what is left of
        // it now: goods sold since the line was picked stay sold.
        CantitateStoc inapoi;
        // Reversal lines carry negative quantities, so subtracting them gives a positive sum. Two
        // lines of -2 and -3 on the same entry make 5; if 4 are left, the save stops, although
        // each line taken alone would fit.
        for (const LinieNir &l : m_date.linii)
            if (l.idRepernirStorno == id)
                inapoi = inapoi - CantitateStoc::dinText(l.cantitateRecep);
        // An entry line that no longer exists counts as a default quantity, the same value from
        // which the sum starts.
        const CantitateStoc ramas = q.isEmpty() ? CantitateStoc() : CantitateStoc::dinText(q.field(0).asString());
        if (ramas < inapoi)
            throw EroareSalvareNir(QStringLiteral("Cantitatea care doriti sa o stornati este mai mare decat "
                                                  "cantitatea existenta la NIR-ul/Factura selectata!\r\n"),
                                   QStringLiteral("ATENTIONARE"),
                                   QStringLiteral("Ramas: ") + ramas.text() + QStringLiteral(", stornat: ")
                                       + inapoi.text());
    }
}

int SalvareNir::salveazaAntetNir()
{
    const DateNir &d = m_date;
    // The number is written last (genereazaNumarNir); a typed number is known
    // already.
    ColoaneNir c{{QStringLiteral("tipdoc"), QStringLiteral("NIR")}};
    // With root "ABC" and typed number 42, nrdoc becomes "ABC42" and nr 42. An automatic number
    // leaves both columns out of the insert, and genereazaNumarNir fills them by an update.
    if (d.numarTastat) {
        c << qMakePair(QStringLiteral("nrdoc"), QVariant(d.radacinaSerie + QString::number(d.numarTastatValoare)));
        c << qMakePair(QStringLiteral("nr"), QVariant(d.numarTastatValoare));
    }
    c << qMakePair(QStringLiteral("datadoc"), QVariant(d.dataSql))
      << qMakePair(QStringLiteral("stare"), QVariant(QStringLiteral("2")))
      << qMakePair(QStringLiteral("idgestiune"), QVariant(d.idGestiune))
      << qMakePair(QStringLiteral("idfirma"), QVariant(d.idFirma))
      << qMakePair(QStringLiteral("idang"), QVariant(d.idAngajat))
      << qMakePair(QStringLiteral("username"), QVariant(d.numeUtilizator))
      << qMakePair(QStringLiteral("serie"), QVariant(d.radacinaSerie))
      << qMakePair(QStringLiteral("codvaluta"), QVariant(d.codValutaNir));
    if (!d.observatii.isNull())
        c << qMakePair(QStringLiteral("obsnir"), d.observatii);
    // A flag that is off becomes a null QVariant, which sqlInsert writes as NULL and not as 0.
    // Code that reads these columns must expect NULL.
    c << qMakePair(QStringLiteral("neplatitortva"), d.neplatitorTva ? QVariant(1) : QVariant())
      << qMakePair(QStringLiteral("maimultepepagina"), d.maiMulte ? QVariant(2) : QVariant())
      << qMakePair(QStringLiteral("idseriedoc"), QVariant(d.idSerie));
    try {
        platform::Query q(m_db);
        QString sql = sqlInsert(QStringLiteral("doc"), c, QStringLiteral("iddoc"));
        // This insert does not go through insereazaPrelNirSalvare, so the cast of the document
        // date is repeated here by hand.
        sql.replace(QStringLiteral(":pdatadoc"), QStringLiteral("CAST(:pdatadoc AS DATE)"));
        q.setSql(sql);
        legaColoane(q, c);
        q.open();
        return q.field(0).asInteger();
    } catch (const platform::DbError &e) {
        throw EroareSalvareNir(QStringLiteral("Eroare la salvarea NIR-ului"), QStringLiteral("Mesaj eroare"),
                               e.message());
    }
}

// Products marked "Salveaza" that the catalogue lacks get their name, product
// and warehouse rows; catalogue products marked so get their row in the
// note's warehouse. Lines of the same name (without regard to case) take the
// new product's id.
void SalvareNir::salveazaProduseNoi()
{
    QHash<QString, int> produseNoi; // upper-case name -> new product id
    for (int i = 0; i < m_date.linii.size(); ++i) {
        LinieNir &linie = m_date.linii[i];
        if (!linie.salveaza)
            continue;
        // Positions in the messages count from 1, while the list index starts at 0.
        const QString pozitie = QString::number(i + 1);
        // A product already in the catalogue needs at most its warehouse row. If that row exists
        // it is left untouched, prices included, so saving a note does not change a stored price
        // at this point.
        if (linie.idReper > 0) {
            if (!linie.adaugaInGestiune)
                continue;
            platform::Query exista(m_db);
            exista.setSql(QStringLiteral("SELECT 1 FROM gest_nom WHERE idreper = "
                                         ":pidreper AND idgestiune = :pidgestiune"));
            exista.setParam(QStringLiteral("pidreper"), linie.idReper);
            exista.setParam(QStringLiteral("pidgestiune"), m_date.idGestiune);
            exista.open();
            if (!exista.isEmpty())
                continue;
            try {
                insereazaPrelNirSalvare(m_db, QStringLiteral("gest_nom"),
                          {{QStringLiteral("idreper"), linie.idReper},
                           {QStringLiteral("idgestiune"), m_date.idGestiune},
                           {QStringLiteral("pret"), linie.pretCatalog},
                           {QStringLiteral("codvaluta"), m_date.codValutaNir},
                           {QStringLiteral("faratva"), linie.faraTvaCatalog},
                           {QStringLiteral("pretvaluta"), linie.pretValutaCatalog},
                           {QStringLiteral("codvalutafurnizor"), linie.codValutaPretValuta}},
                          QStringLiteral("idreper"));
            } catch (const platform::DbError &e) {
                throw EroareSalvareNir(QStringLiteral("A aparut o eroare la legarea reperului de "
                                                      "gestiunea nir-ului.\r\n"),
                                       QStringLiteral("Mesaj atentionare"), e.message());
            }
            continue;
        }
        // The first line with a given name creates the product and the later marked ones take its
        // id: "Surub M8" followed by "SURUB M8" gives one product. Without the map the second line
        // would add another catalogue row under the same name.
        const QString cheie = linie.denumireCatalog.toUpper();
        if (produseNoi.contains(cheie)) {
            linie.idReper = produseNoi.value(cheie);
            continue;
        }
        // The name is looked up first: a name stored already (other case,
        // surrounding spaces) is reused and a failed insert never leaves the
        // transaction aborted.
        int idDenumire = 0;
        try {
            platform::Query q(m_db);
            q.setSql(QStringLiteral("SELECT iddenreper FROM denreper WHERE "
                                    "UPPER(TRIM(denreper_ro)) = UPPER(TRIM(:pdenreper)) "
                                    "ORDER BY iddenreper LIMIT 1"));
            q.setParam(QStringLiteral("pdenreper"), linie.denumireCatalog);
            q.open();
            idDenumire = q.isEmpty() ? 0 : q.field(0).asInteger();
            // An id below 1 means that the name was not found, and only then is it inserted,
            // exactly as it stands on the line.
            if (idDenumire < 1)
                idDenumire
                    = insereazaPrelNirSalvare(m_db, QStringLiteral("denreper"),
                                {{QStringLiteral("denreper_ro"), linie.denumireCatalog}}, QStringLiteral("iddenreper"));
        } catch (const platform::DbError &e) {
            throw EroareSalvareNir(QStringLiteral("Denumirea produsului in nomenclator nu a putut fi "
                                                  "salvata.\r\nPozitia ")
                                       + pozitie + QStringLiteral("\r\n"),
                                   QStringLiteral("Mesaj atentionare"), e.message());
        }
        int idReper = 0;
        try {
            platform::Query q(m_db);
            // The VAT rate is stored as an id looked up by its value. If several rows have the
            // same rate the lowest id is taken, and a rate that is not in the table gives 0
            // instead of failing the insert.
            q.setSql(QStringLiteral("INSERT INTO nomenclator (iddenreper, um, idcotatva, "
                                    "codvaluta, cod) VALUES (:piddenreper, "
                                    ":pum, COALESCE((SELECT idcotatva FROM cotatva WHERE "
                                    "cotatva = CAST(:pcota AS numeric) "
                                    "ORDER BY idcotatva LIMIT 1), 0), :pcodvaluta, :pcod) "
                                    "RETURNING idreper"));
            q.setParam(QStringLiteral("piddenreper"), idDenumire);
            q.setParam(QStringLiteral("pum"), linie.um);
            q.setParam(QStringLiteral("pcota"), linie.cotaTvaRecep);
            q.setParam(QStringLiteral("pcodvaluta"), m_date.codValutaNir);
            // An empty code is bound as a null of text type, so products without a code hold NULL
            // and not an empty string.
            q.setParam(QStringLiteral("pcod"),
                       linie.cod.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(linie.cod));
            q.open();
            idReper = q.field(0).asInteger();
        } catch (const platform::DbError &e) {
            throw EroareSalvareNir(QStringLiteral("A aparut o eroare la salvarea Reperului in "
                                                  "Gestiune.\r\npozitia ")
                                       + pozitie + QStringLiteral("\r\n"),
                                   QStringLiteral("Mesaj atentionare"), e.message());
        }
        // The new product also gets its price row in the note's warehouse, in the same
        // transaction, so a failure here takes back the catalogue row as well.
        try {
            insereazaPrelNirSalvare(m_db, QStringLiteral("gest_nom"),
                      {{QStringLiteral("idreper"), idReper},
                       {QStringLiteral("idgestiune"), m_date.idGestiune},
                       {QStringLiteral("pret"), linie.pretCatalog},
                       {QStringLiteral("codvaluta"), m_date.codValutaNir},
                       {QStringLiteral("faratva"), linie.faraTvaCatalog},
                       {QStringLiteral("pretvaluta"), linie.pretValutaCatalog},
                       {QStringLiteral("codvalutafurnizor"), linie.codValutaPretValuta}},
                      QStringLiteral("idreper"));
        } catch (const platform::DbError &e) {
            throw EroareSalvareNir(QStringLiteral("A aparut o eroare la legarea reperului din "
                                                  "nomenclator cu gestiunea.\r\n"),
                                   QStringLiteral("Mesaj atentionare"), e.message());
        }
        // The id is recorded after both inserts have succeeded; from here on the later lines and
        // salveazaPozitiiNir can use it.
        linie.idReper = idReper;
        produseNoi.insert(cheie, idReper);
    }
    // Unmarked lines of a name just created are linked to the new product.
    if (produseNoi.isEmpty())
        return;
    // A second pass over the list is needed because an unmarked line may stand above the marked
    // one that created the product. Lines that already have an id keep it.
    for (LinieNir &linie : m_date.linii)
        if (linie.idReper == 0 && produseNoi.contains(linie.denumireCatalog.toUpper()))
            linie.idReper = produseNoi.value(linie.denumireCatalog.toUpper());
}

void SalvareNir::salveazaPozitiiNir(int idDoc)
{
    // For each line the entry row comes first, because its id is needed by the stock movement; the
    // pair of product and supplier follows. A line without a product id is still stored as an
    // entry row, but without the product column, the movement and the pair.
    for (const LinieNir &linie : m_date.linii) {
        try {
            ColoaneNir c{{QStringLiteral("iddoc"), idDoc}, {QStringLiteral("idgestiune"), m_date.idGestiune}};
            if (linie.idReper > 0)
                c << qMakePair(QStringLiteral("idreper"), QVariant(linie.idReper));
            c += linie.coloane;
            platform::Query q(m_db);
            QString sql = sqlInsert(QStringLiteral("reperenir"), c, QStringLiteral("idrepernir"));
            // The catalogue columns are read inside the statement.
            const QString catalog = linie.idReper > 0
                ? QStringLiteral("(SELECT %1 FROM nomenclator WHERE idreper = :pidreper)")
                : QStringLiteral("NULL");
            const QStringList coloaneCatalog{QStringLiteral("idacciza"), QStringLiteral("valacciza"),
                                             QStringLiteral("greutate"), QStringLiteral("idcodtaric"),
                                             QStringLiteral("codtaraorigine")};
            QStringList valori;
            for (const QString &col : coloaneCatalog)
                valori << (linie.idReper > 0 ? catalog.arg(col) : catalog);
            // The catalogue columns are put in front of the others, and the values in front of the
            // other values in the same order. Both replacements use the one list coloaneCatalog,
            // so a column added there stays matched with its value.
            sql.replace(QStringLiteral("INSERT INTO reperenir ("),
                        QStringLiteral("INSERT INTO reperenir (") + coloaneCatalog.join(QStringLiteral(", "))
                            + QStringLiteral(", "));
            sql.replace(QStringLiteral(") VALUES ("),
                        QStringLiteral(") VALUES (") + valori.join(QStringLiteral(", ")) + QStringLiteral(", "));
            // A line without an expiry date has no such placeholder, and the statement then stays
            // as it was.
            sql.replace(QStringLiteral(":pdataexpirare"), QStringLiteral("CAST(:pdataexpirare AS DATE)"));
            q.setSql(sql);
            legaColoane(q, c);
            q.open();
            const int idRepernir = q.field(0).asInteger();
            salveazaMiscareIntrare(linie, idRepernir, idDoc);
            // The condition in the statement keeps the pair of product and supplier single when a
            // product appears on several lines or was received from this supplier before.
            if (linie.idReper > 0)
                sqlstoc::executa(
                    m_db,
                    QStringLiteral("INSERT INTO reperfurnizori (idreper, idfirma) "
                                   "SELECT :pidreper, :pidfirma WHERE NOT EXISTS "
                                   "(SELECT 1 FROM reperfurnizori WHERE idreper = "
                                   ":pidreper AND idfirma = :pidfirma)"),
                    {{QStringLiteral("pidreper"), linie.idReper}, {QStringLiteral("pidfirma"), m_date.idFirma}});
        } catch (const EroareSalvareNir &) {
            // An error that already has its message and conflict flag passes unchanged; the
            // general handler below would wrap it a second time and hide its text behind the
            // line's message.
            throw;
        } catch (const std::exception &e) {
            throw EroareSalvareNir(QStringLiteral("Eroare - salvare repere nir.\r\nPozitia ")
                                       + QString::number(linie.pozitie) + QStringLiteral("\r\n"),
                                   QStringLiteral("Eroare"), textEroarePrelNirSalvare(e));
        }
    }
}

// One entry movement for a line with a catalogue product in the note's
// warehouse; a reversal line also gives its quantity back to the line it
// reverses (through the stock engine, with stock keeping on).
void SalvareNir::salveazaMiscareIntrare(const LinieNir &linie, int idRepernir, int idDoc)
{
    if (linie.idReper <= 0)
        return;
    // A line meant for another warehouse gives no movement unless it is marked for saving. A
    // marked one is entered in the note's warehouse, which is the one salveazaProduseNoi works
    // with.
    if (linie.idGestiuneLinie != m_date.idGestiune && !linie.salveaza)
        return;
    platform::Query q(m_db);
    // For a line that reverses nothing the parameter is null, the comparison matches no row and
    // idmiscarestorno becomes NULL. For a reversal the subselect must find at most one movement of
    // type 1 for the entry line, as a second one would make the statement fail; this method adds
    // one per line.
    q.setSql(QStringLiteral("insert into miscare( iddoc, idgestiune, idreper, cantitate, um, "
                            "datadoc, idtipmiscare, "
                            "idmiscarestorno, idrepernir) values( :piddoc, :pidgest, :pidreper, "
                            ":pcant, :pum, "
                            "CAST(:pdatadoc AS DATE), 1, (SELECT idmiscare FROM miscare WHERE "
                            "idtipmiscare = 1 AND "
                            "idrepernir = :pidrepernirstorno), :pidrepernir) RETURNING idmiscare"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.setParam(QStringLiteral("pidgest"), m_date.idGestiune);
    q.setParam(QStringLiteral("pidreper"), linie.idReper);
    q.setParam(QStringLiteral("pcant"), linie.cantitateRecep);
    q.setParam(QStringLiteral("pum"), linie.um);
    q.setParam(QStringLiteral("pdatadoc"), m_date.dataSql);
    q.setParam(QStringLiteral("pidrepernirstorno"),
               linie.idRepernirStorno > 0 ? QVariant(linie.idRepernirStorno) : QVariant(QMetaType(QMetaType::Int)));
    q.setParam(QStringLiteral("pidrepernir"), idRepernir);
    q.open();
    const int idMiscare = q.field(0).asInteger();
    // The stock engine needs the id of the movement just written, so it is called after the
    // insert. The entry line it works on was locked at the start of the save when stock checking
    // is on.
    if (linie.idRepernirStorno > 0)
        MotorStoc(m_db, m_date.validareStoc)
            .descarcaStornoReceptie(linie.idRepernirStorno, idMiscare, CantitateStoc::dinText(linie.cantitateRecep));
}

int SalvareNir::salveazaFacturaFurnizor(int idDoc)
{
    const DateNir &d = m_date;
    // Columns in this list are written even when null. The optional ones added after it are left
    // out altogether when null, so the table's own default applies to them. RON is named as the
    // equivalent currency only when there is an exchange rate.
    ColoaneNir c{
        {QStringLiteral("idfirma"), d.idFirma},
        {QStringLiteral("nrfactura"), d.nrDocument},
        {QStringLiteral("denfactura"), d.denDocument},
        {QStringLiteral("valoare"), d.valoareDocument},
        {QStringLiteral("codvaluta"), d.codValutaDocument},
        {QStringLiteral("username"), d.numeUtilizator},
        {QStringLiteral("ajunsa"), QStringLiteral("0")},
        {QStringLiteral("datafactura"), d.dataDocumentSql},
        {QStringLiteral("tipdoc"), d.tipDocument},
        {QStringLiteral("computername"), d.numeCalculator},
        {QStringLiteral("idemicontbanca"), 0},
        {QStringLiteral("rataschimb"), d.rataSchimb},
        {QStringLiteral("codvalutaechivalent"), d.rataSchimb.isNull() ? QVariant() : QVariant(QStringLiteral("RON"))}};
    if (!d.cecChitanta.isNull())
        c << qMakePair(QStringLiteral("cecchitanta"), d.cecChitanta);
    if (!d.scadentZile.isNull())
        c << qMakePair(QStringLiteral("scadentzile"), d.scadentZile);
    if (!d.dataScadenta.isNull())
        c << qMakePair(QStringLiteral("datascadenta"), d.dataScadenta);
    c << qMakePair(QStringLiteral("tvalaincasare"), d.tvaLaIncasare);
    int idFactura = 0;
    try {
        // The helper adds the server's time in data_prel and casts the two dates. It finds no
        // placeholder for datascadenta when no due date was given.
        idFactura = insereazaPrelNirSalvare(m_db, QStringLiteral("factura"), c, QStringLiteral("idfactura"),
                                            QStringLiteral("data_prel"),
                                            {QStringLiteral("datafactura"), QStringLiteral("datascadenta")});
    } catch (const platform::DbError &e) {
        throw EroareSalvareNir(QStringLiteral("Eroare la salvarea datelor documentului de livrare"),
                               QStringLiteral("Eroare"), e.message());
    }
    try {
        // These totals belong to the supplier's document and use its id and currency; the note's
        // own totals are written by salveazaTotaluriNir.
        insereazaPrelNirSalvare(m_db, QStringLiteral("totaluri"),
                  {{QStringLiteral("idfactura"), idFactura},
                   {QStringLiteral("v5"), d.v5},
                   {QStringLiteral("v6"), d.v6},
                   {QStringLiteral("total"), d.total},
                   {QStringLiteral("codvaluta"), d.codValutaDocument},
                   {QStringLiteral("transportfaratva"), d.transportFaraTva},
                   {QStringLiteral("transporttva"), d.transportTva},
                   {QStringLiteral("transporttotal"), d.transportTotal}},
                  QStringLiteral("idfactura"));
    } catch (const platform::DbError &e) {
        throw EroareSalvareNir(QStringLiteral("Eroare la salvarea totalurilor\r\n"), QStringLiteral("Mesaj eroare"),
                               e.message());
    }
    try {
        // This row is the link between the note and the supplier document, which are otherwise
        // stored separately.
        insereazaPrelNirSalvare(m_db, QStringLiteral("doc_factura"),
                  {{QStringLiteral("iddoc"), idDoc}, {QStringLiteral("idfactura"), idFactura}},
                  QStringLiteral("idfactura"));
    } catch (const platform::DbError &e) {
        throw EroareSalvareNir(QStringLiteral("Eroare la salvarea legaturii dintre NIR si Documentul de livrare"),
                               QStringLiteral("Eroare"), e.message());
    }
    return idFactura;
}

// The delegate (found by name and the card data typed, or stored new), the
// shipping row of the supplier document and the supplier-delegate pair.
void SalvareNir::salveazaDelegatSiExpediere(int idFactura)
{
    const DateNir &d = m_date;
    // Without a delegate name the whole step is skipped, so the means of transport is not stored
    // either.
    if (d.numeDelegat.trimmed().isEmpty())
        return;
    int idDelegat = 0;
    try {
        // Two lists are built side by side: p holds full parameter names for the search, c holds
        // column names for a possible insert. Card data takes part only if it was typed, so a name
        // alone matches the delegate of that name with the lowest id, whatever card is stored for
        // him.
        QString sql = QStringLiteral("select iddelegat from delegat where nume=:pnume ");
        ColoaneNir p{{QStringLiteral("pnume"), d.numeDelegat}};
        ColoaneNir c{{QStringLiteral("nume"), d.numeDelegat}};
        if (!d.serieBi.trimmed().isEmpty()) {
            sql += QStringLiteral(" and seriebi=:pseriebi ");
            p << qMakePair(QStringLiteral("pseriebi"), QVariant(d.serieBi));
            c << qMakePair(QStringLiteral("seriebi"), QVariant(d.serieBi));
        }
        if (!d.nrBi.trimmed().isEmpty()) {
            sql += QStringLiteral(" and nrbi=:pnrbi ");
            p << qMakePair(QStringLiteral("pnrbi"), QVariant(d.nrBi));
            c << qMakePair(QStringLiteral("nrbi"), QVariant(d.nrBi));
        }
        platform::Query q(m_db);
        q.setSql(sql + QStringLiteral(" ORDER BY iddelegat LIMIT 1"));
        sqlstoc::legaParametri(q, p);
        q.open();
        // A delegate who is not found is stored with the same data that was searched for, so the
        // next note with the same entries finds him again.
        idDelegat = q.isEmpty() ? insereazaPrelNirSalvare(m_db, QStringLiteral("delegat"), c, QStringLiteral("iddelegat"))
                                : q.field(0).asInteger();
    } catch (const platform::DbError &e) {
        throw EroareSalvareNir(QStringLiteral("Salvare delegat nereusita"), QStringLiteral("Atentie"), e.message());
    }
    try {
        ColoaneNir c{{QStringLiteral("idfactura"), idFactura}, {QStringLiteral("iddelegat"), idDelegat}};
        // The transport number is written only together with a means of transport.
        if (!d.idMijlocTransport.isNull())
            c << qMakePair(QStringLiteral("idmijltr"), d.idMijlocTransport)
              << qMakePair(QStringLiteral("nrtransp"), QVariant(d.nrTransport));
        insereazaPrelNirSalvare(m_db, QStringLiteral("expediere"), c, QStringLiteral("iddelegat"));
    } catch (const platform::DbError &e) {
        throw EroareSalvareNir(QStringLiteral("Eroare - salvare date expeditie"), QStringLiteral("Eroare"),
                               e.message());
    }
    // The pair is a convenience for the next note: it never fails the save.
    sqlstoc::executa(m_db,
                     QStringLiteral("INSERT INTO firmadelegat (idfirma, iddelegat) SELECT :pidfirma, :piddelegat "
                                    "WHERE NOT EXISTS (SELECT 1 FROM firmadelegat WHERE idfirma = :pidfirma "
                                    "AND iddelegat = :piddelegat) ON CONFLICT DO NOTHING"),
                     {{QStringLiteral("pidfirma"), d.idFirma}, {QStringLiteral("piddelegat"), idDelegat}});
}

// A payment to the supplier, applied to its document.
void SalvareNir::salveazaPlataLaReceptie(int idFactura)
{
    const DateNir &d = m_date;
    // Method 6 creates no payment: in the payment panel its number box holds days, so it describes
    // a term and not money handed over.
    if (!d.plataLaReceptie || d.codModPlata == 6)
        return;
    try {
        // The optional document number, date and exchange rate are left out of the insert when
        // null, as in salveazaFacturaFurnizor.
        ColoaneNir c{{QStringLiteral("codmodplata"), d.codModPlata}};
        if (!d.nrDocPlata.isNull())
            c << qMakePair(QStringLiteral("nrdocplata"), d.nrDocPlata);
        if (!d.dataDocPlata.isNull())
            c << qMakePair(QStringLiteral("datadocplata"), d.dataDocPlata);
        if (!d.cursSchimbPlata.isNull())
            c << qMakePair(QStringLiteral("cursschimb"), d.cursSchimbPlata);
        c << qMakePair(QStringLiteral("valoareplata"), d.valoarePlata)
          << qMakePair(QStringLiteral("codvaluta"), QVariant(d.codValutaDocument))
          << qMakePair(QStringLiteral("observatii"), QVariant(d.observatiiPlata))
          << qMakePair(QStringLiteral("username"), QVariant(d.numeUtilizator))
          << qMakePair(QStringLiteral("computername"), QVariant(d.numeCalculator))
          << qMakePair(QStringLiteral("idfirma"), QVariant(d.idFirma))
          << qMakePair(QStringLiteral("idoperatiune"), QVariant(2));
        const int idPlata = insereazaPrelNirSalvare(m_db, QStringLiteral("plati"), c, QStringLiteral("idplata"),
                                                    QStringLiteral("dataprel"), {QStringLiteral("datadocplata")});
        // The whole value of the payment is assigned to this one supplier document, so
        // valoareplatafp equals valoareplata.
        insereazaPrelNirSalvare(m_db, QStringLiteral("factura_plati"),
                  {{QStringLiteral("idfactura"), idFactura},
                   {QStringLiteral("idplata"), idPlata},
                   {QStringLiteral("valoareplatafp"), d.valoarePlata}},
                  QStringLiteral("idplata"));
    } catch (const platform::DbError &e) {
        throw EroareSalvareNir(QStringLiteral("Eroare la salvarea informatiilor despre plata"),
                               QStringLiteral("Eroare"), e.message());
    }
}

// Stores the note's totals as they came with the data, under the document id; nothing is added up
// again from the lines here.
void SalvareNir::salveazaTotaluriNir(int idDoc)
{
    const DateNir &d = m_date;
    try {
        insereazaPrelNirSalvare(m_db, QStringLiteral("totalurinir"),
                  {{QStringLiteral("iddoc"), idDoc},
                   {QStringLiteral("totvalfurnizftva"), d.totalFurnizFaraTva},
                   {QStringLiteral("totvalfurnizcutva"), d.totalFurnizCuTva},
                   {QStringLiteral("totaladaos"), d.totalAdaos},
                   {QStringLiteral("totaltva"), d.totalTva},
                   {QStringLiteral("totvalrecepftva"), d.totalRecepFaraTva},
                   {QStringLiteral("totvalrecepcutva"), d.totalRecepCuTva}},
                  QStringLiteral("iddoc"));
    } catch (const platform::DbError &e) {
        throw EroareSalvareNir(QStringLiteral("Eroare la salvarea totalurilor NIR.\r\n"), QStringLiteral("Eroare"),
                               e.message());
    }
}

// Last step: the series row is locked from here to the commit. A typed
// number raises the counter when it is higher; an automatic one is the
// counter + 1, written back and into the note's row. With option 33 off the
// first warehouse a series is used with becomes its warehouse.
void SalvareNir::genereazaNumarNir(int idDoc)
{
    const DateNir &d = m_date;
    if (d.numarTastat) {
        // The note's row has had the typed number since salveazaAntetNir, so only the series
        // counter may need to change.
        TutilityFM::actualizeazaNumarAjunsSerie(m_db, d.data, d.idSerie, d.numarTastatValoare);
        m_rezultat.numarNir = d.numarTastatValoare;
        m_rezultat.serieNumarNir = d.radacinaSerie + QString::number(d.numarTastatValoare);
    } else {
        try {
            QString radacina;
            int numar = 0;
            // Reading the next number, raising the counter and writing the note's row share the
            // save's transaction. If a later statement or the commit fails, the number is not used
            // up.
            TutilityFM::citesteUrmatorulNumarSerie(m_db, d.idSerie, radacina, numar);
            sqlstoc::executa(m_db,
                             QStringLiteral("update seriedoc set nrajuns=:pnrajuns where "
                                            "idseriedoc = :pidseriedoc"),
                             {{QStringLiteral("pnrajuns"), numar}, {QStringLiteral("pidseriedoc"), d.idSerie}});
            m_rezultat.numarNir = numar;
            // With root "ABC" and number 42 this gives "ABC42", the same form that
            // salveazaAntetNir writes for a typed number.
            m_rezultat.serieNumarNir = radacina + QString::number(numar);
            sqlstoc::executa(m_db,
                             QStringLiteral("UPDATE doc SET nrdoc = :pnrdoc, nr = :pnr WHERE "
                                            "iddoc = :piddoc"),
                             {{QStringLiteral("pnrdoc"), m_rezultat.serieNumarNir},
                              {QStringLiteral("pnr"), numar},
                              {QStringLiteral("piddoc"), idDoc}});
        } catch (const platform::DbError &e) {
            // The result is emptied before the error leaves, so no number stays in it that was not
            // stored.
            m_rezultat.numarNir = 0;
            m_rezultat.serieNumarNir.clear();
            throw EroareSalvareNir(QStringLiteral("A aparut o eroare la generarea numarului de NIR\r\n"), QString(),
                                   e.message());
        }
    }
    // The long form of the number for both ways of numbering, for example "Seria ABC nr. 42". It
    // is built after the branches because it needs the final number.
    m_rezultat.nrDocNir
        = QStringLiteral("Seria ") + d.radacinaSerie + QStringLiteral(" nr. ") + QString::number(m_rezultat.numarNir);
    // The condition looks at the series alone and not at the warehouse, so a series that already
    // has a link keeps it and gets no second one.
    if (d.leagaSerieDeGestiune)
        sqlstoc::executa(m_db,
                         QStringLiteral("INSERT INTO seriedocgestiune (idseriedoc, "
                                        "idgestiune) SELECT :pidseriedoc, :pidgestiune "
                                        "WHERE NOT EXISTS (SELECT 1 FROM seriedocgestiune "
                                        "WHERE idseriedoc = :pidseriedoc)"),
                         {{QStringLiteral("pidseriedoc"), d.idSerie}, {QStringLiteral("pidgestiune"), d.idGestiune}});
}
