// The rows of a saved delivery note: header, bank account, lines with their
// stock exits, delegate and dispatch row, the field-mode bookkeeping and the
// series number, written inside one transaction.
#include "stock/avizExp2Salvare.h"

#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"
#include "stock/motorStocDocument.h"
#include "stock/sqlCuParametri.h"

#include <QMap>
#include <QStringList>

namespace {

// Turns an id of zero or less into NULL, so the column holds no reference instead of a 0 that
// matches no row.
QVariant nulDacaZero(int valoare)
{
    return valoare > 0 ? QVariant(valoare) : QVariant();
}

// An unticked option is stored as NULL, not 0, so a query on such a column has to test for NULL; a
// comparison with 0 would miss the rows written here.
QVariant flag(bool bifat)
{
    return bifat ? QVariant(1) : QVariant();
}

// Runs a statement that returns rows, an INSERT with RETURNING included, and gives the first
// column of the first row. An empty result gives 0, which the caller cannot tell from a stored 0.
int primulIntreg(platform::Database &db, const QString &sql, const sqlstoc::Parametri &parametri)
{
    platform::Query q(db);
    sqlstoc::pregateste(q, sql, parametri);
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInteger();
}

// Picks the most specific text the exception carries. An EroareSalvareAviz gives its inner text,
// so wrapping an error a second time keeps the original cause and not the caption of the step.
QString textEroare(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const platform::DbError *>(&e))
        return db->message();
    if (const auto *s = dynamic_cast<const EroareSalvareAviz *>(&e))
        return s->textEroare;
    return QString::fromUtf8(e.what());
}

// The step's failure: its message and the error that caused it.
[[noreturn]] void esueaza(const QString &titlu, const QString &mesaj, const std::exception &cauza)
{
    EroareSalvareAviz eroare(titlu, mesaj, textEroare(cauza));
    // The retry mark has to survive the wrapping: salveaza sees this exception and not the DbError
    // beneath it, and without the copy a deadlock inside a step would not be run again.
    if (const auto *db = dynamic_cast<const platform::DbError *>(&cauza))
        eroare.conflict = db->canRetry();
    // A step's own error wrapped once more hands on the mark it already has.
    if (const auto *s = dynamic_cast<const EroareSalvareAviz *>(&cauza))
        eroare.conflict = s->conflict;
    // Control never returns to the caller, which is why salveazaAntetAviz can end its catch block
    // without a return value.
    throw eroare;
}

// An insert statement built column by column (NULL written as such).
class Insert
{
public:
    explicit Insert(const QString &tabela)
        : m_tabela(tabela)
    {
    }
    // Binds the value under the name "p" plus the column, so camp("idreper", 7) writes :pidreper,
    // and other expressions in the same statement may use that name again. A null value becomes
    // the literal NULL and binds nothing, so no other expression may then refer to its name.
    Insert &camp(const QString &coloana, const QVariant &valoare)
    {
        if (valoare.isNull())
            return expresie(coloana, QStringLiteral("NULL"));
        m_parametri.append({QStringLiteral("p") + coloana, valoare});
        return expresie(coloana, QStringLiteral(":p") + coloana);
    }
    // The SQL goes into VALUES as it stands. Parameters it mentions are not bound here: they must
    // come from parametru or from a camp on the column of that name.
    Insert &expresie(const QString &coloana, const QString &sql)
    {
        m_coloane << coloana;
        m_valori << sql;
        return *this;
    }
    // Binds a value without adding a column, for the names used inside an expresie.
    Insert &parametru(const QString &nume, const QVariant &valoare)
    {
        m_parametri.append({nume, valoare});
        return *this;
    }
    // Joins the two lists by position. With a5 bound and lot null the text is "INSERT INTO t (a5,
    // lot) VALUES (:pa5, NULL) RETURNING x". The RETURNING clause lets the statement be opened
    // like a query, or stand as a WITH member that later members read.
    QString sql(const QString &intoarce) const
    {
        return QStringLiteral("INSERT INTO ") + m_tabela + QStringLiteral(" (") + m_coloane.join(QStringLiteral(", "))
            + QStringLiteral(") VALUES (") + m_valori.join(QStringLiteral(", ")) + QStringLiteral(") RETURNING ")
            + intoarce;
    }
    const sqlstoc::Parametri &parametri() const { return m_parametri; }

private:
    QString m_tabela;
    // Kept parallel with m_valori: entry i of one belongs to entry i of the other, so both are
    // appended together in expresie.
    QStringList m_coloane;
    QStringList m_valori;
    sqlstoc::Parametri m_parametri;
};

int insereaza(platform::Database &db, const Insert &ins, const QString &intoarce)
{
    return primulIntreg(db, ins.sql(intoarce), ins.parametri());
}

} // namespace

// The database text is also handed to the base class, so what() gives the cause and not the
// caption. The conflict mark starts false and is set in esueaza.
EroareSalvareAviz::EroareSalvareAviz(const QString &titlu_, const QString &mesaj_, const QString &textEroare_)
    : std::runtime_error(textEroare_.toStdString())
    , titlu(titlu_)
    , mesaj(mesaj_)
    , textEroare(textEroare_)
{
}

// Both arguments are kept as references, so the connection and the note's data must outlive this
// object.
SalvareAviz::SalvareAviz(platform::Database &db, const DateAviz &date)
    : m_db(db)
    , m_date(date)
{
}

// Runs the whole note again from the start on a conflict, because the locks and the availability
// check of a failed attempt say nothing about the next one. This works since scrie reads its input
// from the const DateAviz and leaves it unchanged.
RezultatSalvareAviz SalvareAviz::salveaza(platform::Database &db, const DateAviz &date)
{
    for (int incercare = 1;; ++incercare) {
        try {
            // The transaction lives inside the try block, so it is destroyed before a catch clause
            // decides on another attempt, and each attempt opens its own.
            platform::Transaction tranzactie(db);
            RezultatSalvareAviz rezultat = SalvareAviz(db, date).scrie();
            tranzactie.commit();
            return rezultat;
        } catch (const EroareSalvareAviz &e) {
            // Attempts one and two may be repeated; a conflict on the third, or an error that is
            // no conflict, goes to the caller unchanged.
            if (!e.conflict || incercare >= 3)
                throw;
        } catch (const platform::DbError &e) {
            // The steps wrap their database errors, so a bare DbError reaching this point can come
            // from opening or committing the transaction. It follows the same limit of three
            // attempts.
            if (!e.canRetry() || incercare >= 3)
                throw;
        }
    }
}

// The order matters: locks first, then the reversal check that relies on them, then the header,
// whose id the later rows need. The series number comes at the end to keep its row locked briefly.
RezultatSalvareAviz SalvareAviz::scrie()
{
    m_rezultat = RezultatSalvareAviz();
    // A blank note has no header and no lines, so idDoc stays 0 in the result.
    if (m_date.blanco) {
        salveazaBlanco();
        return m_rezultat;
    }
    blocheaza();
    verificaStornari();
    const int idDoc = salveazaAntetAviz();
    m_rezultat.idDoc = idDoc;
    if (m_date.areContBancar)
        salveazaContBancarAviz(idDoc);
    if (!m_date.linii.isEmpty())
        salveazaPozitiiAviz(idDoc);
    // The dispatch row hangs on a delegate, so with a blank delegate name no row is written to
    // expediere, whatever the transport fields hold.
    if (!m_date.numeDelegat.trimmed().isEmpty()) {
        salveazaExpediere(idDoc);
    }
    // A note issued in the field brings its own number, already in the header, so it takes this
    // path and skips genereazaNumarAviz below.
    if (m_date.emisPeTeren)
        preiaNumarTastat();
    if (m_date.idDocumentSursa > 0) {
        try {
            sqlstoc::executa(
                m_db, QStringLiteral("INSERT INTO docimport (iddocimportat, iddocgenerat) VALUES (:psursa, :pgenerat)"),
                {{QStringLiteral("psursa"), m_date.idDocumentSursa}, {QStringLiteral("pgenerat"), idDoc}});
        } catch (const std::exception &e) {
            esueaza(QString(), QString(), e);
        }
    }
    // Must stay the last write: a statement added after it would lengthen the time other saves
    // into the same series have to wait.
    if (!m_date.emisPeTeren)
        genereazaNumarAviz(idDoc);
    return m_rezultat;
}

// ---------------------------------------------------------------- locks

void SalvareAviz::blocheaza()
{
    // One order for every save: the products, the entry lines the exits are
    // charged to, the lines being reversed, each by id.
    QMap<int, bool> produse, intrari, stornate;
    // The maps serve as sorted sets: a product on three lines is listed once, and the ids come out
    // ascending.
    for (const LinieAviz &l : m_date.linii) {
        if (l.idReper > 0 && !m_date.docIntern)
            produse.insert(l.idReper, true);
        // Covers each line that salveazaPozitiiAviz will charge to an entry line (cuAlocare
        // there). If that condition is widened, this one must follow, or an entry line would be
        // changed without having been locked here in order.
        if (l.idRepernir > 0 && m_date.validareStoc && !l.faraValidareStoc && !m_date.docIntern)
            intrari.insert(l.idRepernir, true);
        // Reversed lines are locked for internal documents too, since verificaStornari and the
        // update of cantitate_ramasa do not look at docIntern.
        if (l.idReperAvizStorno > 0)
            stornate.insert(l.idReperAvizStorno, true);
    }
    auto lista = [](const QMap<int, bool> &m) {
        QStringList t;
        for (int id : m.keys())
            t << QString::number(id);
        return t.join(QLatin1Char(','));
    };
    // One statement, one round trip: each set is locked by a subquery that
    // runs, in full, before the next set's rows are read, so the order holds.
    // The ids are numbers read by the program, never typed text.
    QStringList seturi;
    // FOR NO KEY UPDATE makes other saves of the same products wait, yet lets through the foreign
    // key checks of inserts that merely refer to these rows.
    if (!produse.isEmpty())
        seturi << QStringLiteral("SELECT idreper AS id FROM nomenclator WHERE idreper IN (") + lista(produse)
                      + QStringLiteral(") ORDER BY idreper FOR NO KEY UPDATE");
    if (!intrari.isEmpty())
        seturi << QStringLiteral("SELECT idrepernir AS id FROM reperenir WHERE idrepernir IN (") + lista(intrari)
                      + QStringLiteral(") ORDER BY idrepernir FOR NO KEY UPDATE");
    if (!stornate.isEmpty())
        seturi << QStringLiteral("SELECT idreperaviz AS id FROM repereaviz WHERE idreperaviz IN (") + lista(stornate)
                      + QStringLiteral(") ORDER BY idreperaviz FOR NO KEY UPDATE");
    // Nothing to lock, for instance when the note has only free-text lines.
    if (seturi.isEmpty())
        return;
    QStringList blocate;
    // Products 7 and 3 as the first set give "(SELECT count(*) FROM (SELECT ... IN (3,7) ORDER BY
    // idreper FOR NO KEY UPDATE) AS s0)". The count forces all rows of the set to be read, and so
    // locked. The set's text contains no % marker, so the second arg can only fill %2.
    for (int i = 0; i < seturi.size(); ++i)
        blocate << QStringLiteral("(SELECT count(*) FROM (%1) AS s%2)").arg(seturi.at(i)).arg(i);
    try {
        sqlstoc::executa(m_db, QStringLiteral("SELECT ") + blocate.join(QStringLiteral(", ")), {});
    } catch (const std::exception &e) {
        esueaza(QString(), QString(), e);
    }
}

// Must run before salveazaPozitiiAviz: the query below sums the rows in repereaviz, so lines of
// this note already written would be counted once there and again in cerut.
void SalvareAviz::verificaStornari()
{
    // What the window checked when each line was added is checked again here,
    // under the lock of the reversed lines and over all the lines of this
    // note, so that two reversals can never take back more than was issued.
    QMap<int, CantitateStoc> cerut;
    // Several lines may reverse the same issued line; the message then names the position of the
    // last of them.
    QMap<int, int> pozitie;
    for (const LinieAviz &l : m_date.linii) {
        if (l.idReperAvizStorno <= 0)
            continue;
        // Reversal quantities are negative, so two lines of -2 and -3 against the same issued line
        // add up to -5.
        cerut[l.idReperAvizStorno] += l.cantitate;
        pozitie[l.idReperAvizStorno] = l.pozitie;
    }
    for (auto it = cerut.constBegin(); it != cerut.constEnd(); ++it) {
        CantitateStoc disponibil;
        try {
            platform::Query q(m_db);
            // The issued line and its earlier reversals are summed together: 10 issued and -4
            // already reversed leave 6. Documents in state 'A' do not count. The explicit NULL
            // test keeps lines whose document has no state, which a plain <> would drop.
            sqlstoc::pregateste(
                q,
                QStringLiteral("SELECT COALESCE(sum(ra.cantitate), 0) FROM repereaviz ra LEFT JOIN doc d "
                               "ON d.iddoc = ra.iddoc WHERE (ra.idreperaviz = :pid OR ra.idreperavizstorno = :pid) "
                               "AND (d.stare IS NULL OR d.stare <> 'A')"),
                {{QStringLiteral("pid"), it.key()}});
            q.open();
            disponibil = CantitateStoc::dinText(q.field(0).asExactText());
        } catch (const std::exception &e) {
            esueaza(QStringLiteral("Eroare salvare"),
                    QStringLiteral("Eroare salvare pozitia ") + QString::number(pozitie.value(it.key())), e);
        }
        // The sign is turned for the comparison: a request of -5 against 6 passes, while -7 gives
        // 7 > 6 and stops the save.
        if (-it.value() > disponibil) {
            const QString text =
                QStringLiteral("ATENTIE.\r\nCantitatea nu este disponibila pentru stornare la documentul specificat. "
                               "Cantitate care mai poate fi stornata este ")
                + disponibil.text() + QStringLiteral("\r\nModificati cantitatea sau selectati pentru stornare un alt aviz.");
            // Thrown directly and not through esueaza, so conflict stays false and salveaza does
            // not repeat a save that would be refused again.
            throw EroareSalvareAviz(QStringLiteral("Eroare salvare"),
                                    QStringLiteral("Eroare salvare pozitia ") + QString::number(pozitie.value(it.key())),
                                    text);
        }
    }
}

// ---------------------------------------------------------------- header

int SalvareAviz::salveazaAntetAviz()
{
    const DateAviz &d = m_date;
    Insert ins(QStringLiteral("doc"));
    ins.camp(QStringLiteral("tipdoc"), QStringLiteral("AE"));
    // The typed text is kept as it is in nrdoc, while nr holds its integer value: root "AB" and
    // "007" give "AB007" and 7. toInt gives 0 for a text that is not a number.
    if (d.emisPeTeren)
        ins.camp(QStringLiteral("nrdoc"), QString(d.radacinaSerie + d.numarTastat))
            .camp(QStringLiteral("nr"), d.numarTastat.trimmed().toInt());
    else // the number is taken last (genereazaNumarAviz)
        ins.camp(QStringLiteral("nrdoc"), QVariant()).camp(QStringLiteral("nr"), QVariant());
    // Dates travel as text and are cast by the server. Since expresie binds nothing, the matching
    // parametru call is required each time.
    ins.expresie(QStringLiteral("datadoc"), QStringLiteral("CAST(:pdatadoc AS DATE)"))
        .parametru(QStringLiteral("pdatadoc"), d.dataSql)
        .camp(QStringLiteral("idfirma"), d.idFirma)
        .camp(QStringLiteral("idang"), d.idAngajat)
        .camp(QStringLiteral("username"), d.numeUtilizator)
        .camp(QStringLiteral("stare"), QStringLiteral("1"))
        .camp(QStringLiteral("valdoc"), sqlstoc::numar(d.valoare))
        .camp(QStringLiteral("codvaluta"), d.codValuta)
        .camp(QStringLiteral("serie"), d.radacinaSerie)
        .camp(QStringLiteral("descrieredoc"), d.descriere);
    // From here to nuafiseazatotal a column without a value is left out of the statement, so the
    // table's default applies. That differs from camp with a null value, which writes NULL
    // explicitly.
    if (!d.observatii.isNull())
        ins.camp(QStringLiteral("obsnir"), d.observatii);
    if (!d.observatiiBeneficiar.isNull())
        ins.camp(QStringLiteral("obsbeneficiar"), d.observatiiBeneficiar);
    if (d.maiMultePePagina > 0)
        ins.camp(QStringLiteral("maimultepepagina"), d.maiMultePePagina);
    if (d.idGestiune > 0)
        ins.camp(QStringLiteral("idgestiune"), d.idGestiune);
    if (d.docIntern)
        ins.camp(QStringLiteral("docintern"), 1);
    if (d.nuAfiseazaPret)
        ins.camp(QStringLiteral("nuafiseazapret"), 1);
    if (d.nuAfiseazaTotal)
        ins.camp(QStringLiteral("nuafiseazatotal"), 1);
    // These columns are written on each save, empty or not. A missing delivery date is bound as
    // NULL, and the cast of NULL is NULL again.
    ins.camp(QStringLiteral("altedate"), d.alteDate)
        .camp(QStringLiteral("a5"), flag(d.a5))
        .expresie(QStringLiteral("datalivrare"), QStringLiteral("CAST(:pdatalivrare AS DATE)"))
        .parametru(QStringLiteral("pdatalivrare"), d.dataLivrare)
        .camp(QStringLiteral("oralivrare"), d.oraLivrare)
        .camp(QStringLiteral("inchis"), flag(d.inchis))
        .camp(QStringLiteral("idseriedoc"), d.idSerie)
        .camp(QStringLiteral("afiseazacutva"), flag(d.afiseazaCuTva))
        .camp(QStringLiteral("idfirmapunctlucru"), d.idFirmaPunctLucru);
    try {
        // The new iddoc comes back through RETURNING, so no second query is needed to learn the id
        // that the lines and the dispatch row refer to.
        return insereaza(m_db, ins, QStringLiteral("iddoc"));
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Atentie"), QStringLiteral("Salvare document nereusita"), e);
    }
}

void SalvareAviz::salveazaContBancarAviz(int idDoc)
{
    try {
        sqlstoc::executa(
            m_db,
            QStringLiteral("INSERT INTO fact_contbanca (nrcont, idcontbanca, iddoc) VALUES (:pnrcont, :pidcontbanca, "
                           ":piddoc)"),
            {{QStringLiteral("pnrcont"), m_date.nrCont},
             {QStringLiteral("pidcontbanca"), m_date.idContBanca},
             {QStringLiteral("piddoc"), idDoc}});
    } catch (const std::exception &e) {
        // The database text is put into the message as well as into textEroare, so it is present
        // even where only the message is shown.
        esueaza(QStringLiteral("Eroare"),
                QStringLiteral("Eroare la salvarea in tabela fact_contbanca.\r\n") + textEroare(e), e);
    }
}

// ---------------------------------------------------------------- lines and exits

void SalvareAviz::salveazaPozitiiAviz(int idDoc)
{
    // One statement per line, so a failure can name the position of the line that caused it. Lines
    // already written are undone only if the caller gives up the transaction.
    for (const LinieAviz &l : m_date.linii) {
        try {
            Insert ins(QStringLiteral("repereaviz"));
            const QString cantitate = l.cantitate.text();
            // The single parameter :pcantitate feeds quantity, remaining quantity and value, and
            // also the reversal update below. The remaining quantity starts equal to the quantity.
            // The value is multiplied by the server as numeric, 2.5 * 4 = 10, using :ppretfaratva,
            // which is bound further down by the camp on pretfaratva.
            ins.camp(QStringLiteral("iddoc"), idDoc)
                .camp(QStringLiteral("cod"), l.cod)
                .camp(QStringLiteral("denprodus"), l.denumire)
                .camp(QStringLiteral("um"), l.um)
                .expresie(QStringLiteral("cantitate"), QStringLiteral("CAST(:pcantitate AS numeric)"))
                .expresie(QStringLiteral("cantitate_ramasa"), QStringLiteral("CAST(:pcantitate AS numeric)"))
                .parametru(QStringLiteral("pcantitate"), cantitate)
                .camp(QStringLiteral("pozaviz"), l.pozitie)
                .camp(QStringLiteral("nrzecimalepu"), m_date.zecimalePret)
                .expresie(QStringLiteral("valfaratva"),
                          QStringLiteral("CAST(:ppretfaratva AS numeric) * CAST(:pcantitate AS numeric)"));
            // The weight is looked up through :pidreper, which exists because the camp on idreper
            // binds it. A free-text line has no product, so these three columns stay out.
            if (l.idReper > 0)
                ins.camp(QStringLiteral("idreper"), l.idReper)
                    .camp(QStringLiteral("idgestiune"), l.idGestiune)
                    .expresie(QStringLiteral("greutate"),
                              QStringLiteral("(SELECT greutate FROM nomenclator WHERE idreper = :pidreper)"));
            if (l.areCoeficient)
                ins.camp(QStringLiteral("coeficient"), sqlstoc::numar(l.coeficient))
                    .camp(QStringLiteral("descrcoef"), l.descriereCoeficient)
                    .camp(QStringLiteral("cotatvacoef"), l.cotaTvaCoeficient);
            // The column idrepernir receives idRepernirLot. The separate idRepernir of the line is
            // not stored here; it serves for locking and for charging the exit.
            ins.camp(QStringLiteral("cotatva"), sqlstoc::numar(l.cotaTva))
                .camp(QStringLiteral("pretfaratva"), sqlstoc::numar(l.pret))
                .camp(QStringLiteral("faratva"), l.faraTva)
                .expresie(QStringLiteral("dataexpirare"), QStringLiteral("CAST(:pdataexpirare AS DATE)"))
                .parametru(QStringLiteral("pdataexpirare"), l.dataExpirare)
                .camp(QStringLiteral("lot"), l.lot)
                .camp(QStringLiteral("idrepernir"), l.idRepernirLot)
                .camp(QStringLiteral("idreperavizstorno"), nulDacaZero(l.idReperAvizStorno))
                .camp(QStringLiteral("nrcomandaclient"), l.nrComandaClient)
                .expresie(QStringLiteral("datacomandaclient"), QStringLiteral("CAST(:pdatacomandaclient AS DATE)"))
                .parametru(QStringLiteral("pdatacomandaclient"), l.dataComandaClient)
                .camp(QStringLiteral("bonus"), flag(l.bonus));
            // The line, its stock exit, the charge of the exit to its entry
            // line and the reversed line's remaining quantity in one statement.
            // Only a line taken from a known entry line, entered with stock
            // validation, is charged now; the stock rebuild charges the others.
            const bool cuIesire = !m_date.docIntern && l.idReper > 0 && m_date.idGestiune > 0;
            // Builds on cuIesire because the charge needs the id of the exit movement, read from
            // the WITH member "iesire".
            const bool cuAlocare = cuIesire && m_date.validareStoc && !l.faraValidareStoc && l.idRepernir > 0;
            // A copy of the insert's parameters, extended as members are added. The prefixes "pm"
            // for the exit and "ps" for the charge keep their names apart from the line's own, as
            // in :pcantitate = 3 beside :pmcantitate = -3.
            sqlstoc::Parametri parametri = ins.parametri();
            // "linie" returns the new idreperaviz, which the exit and the final SELECT read. They
            // cannot find the row in repereaviz itself, since parts of one PostgreSQL statement do
            // not see each other's table changes.
            QString sql = QStringLiteral("WITH linie AS (") + ins.sql(QStringLiteral("idreperaviz")) + QLatin1Char(')');
            if (cuIesire)
                sql += QStringLiteral(", iesire AS (") + sqlIesireStoc(idDoc, l, parametri) + QLatin1Char(')');
            // The text from motorstoc has to define a member named "alocare" with a column
            // stoc_ramas, because the final SELECT reads it under that name.
            if (cuAlocare) {
                sql += QStringLiteral(", ")
                       + motorstoc::sqlDescarcaPeLotAles(QStringLiteral("(SELECT idmiscare FROM iesire)"),
                                                         QStringLiteral("ps"));
                parametri += motorstoc::parametriDescarcaPeLotAles(QStringLiteral("ps"), l.idRepernir, -l.cantitate,
                                                                    MetodaSelectiv);
            }
            // The quantity is negative, so adding it lowers what is left on the reversed line: 10
            // + (-4) = 6. PostgreSQL runs a data-changing WITH member even though nothing reads
            // "storno".
            if (l.idReperAvizStorno > 0) {
                sql += QStringLiteral(", storno AS (UPDATE repereaviz SET cantitate_ramasa = cantitate_ramasa + "
                                      "CAST(:pcantitate AS numeric) WHERE idreperaviz = :pidreperavizstorno)");
                parametri.append({QStringLiteral("pidreperavizstorno"), l.idReperAvizStorno});
            }
            // The second column is present in both cases, NULL when nothing was charged, so the
            // shape of the result does not depend on the line.
            sql += QStringLiteral(" SELECT linie.idreperaviz, ")
                   + (cuAlocare ? QStringLiteral("(SELECT stoc_ramas FROM alocare)") : QStringLiteral("NULL"))
                   + QStringLiteral(" AS stoc_ramas FROM linie");
            platform::Query q(m_db);
            sqlstoc::pregateste(q, sql, parametri);
            q.open();
            // The remaining stock is known only after the rows are written, so a failure here
            // counts on the transaction being abandoned. The check sits inside the try so that an
            // exception from it also gets the line's position.
            if (cuAlocare)
                motorstoc::verificaStocRamas(CantitateStoc::dinText(q.field(1).asExactText()), -l.cantitate);
        } catch (const std::exception &e) {
            esueaza(QStringLiteral("Eroare salvare"),
                    QStringLiteral("Eroare salvare pozitia ") + QString::number(l.pozitie) + QStringLiteral("\r\n")
                        + textEroare(e),
                    e);
        }
    }
}

// Appends its values to parametri and returns an INSERT that is no complete statement on its own:
// it selects from "linie", so it must sit in a WITH that defines that member first.
QString SalvareAviz::sqlIesireStoc(int idDoc, const LinieAviz &l, QList<QPair<QString, QVariant>> &parametri)
{
    // The exit of the line just written ("linie"), its quantity negated; for
    // a reversal line, linked to the exit of the reversed line (its own
    // document, this product and warehouse).
    parametri.append({QStringLiteral("pmiddoc"), idDoc});
    parametri.append({QStringLiteral("pmidgestiune"), l.idGestiune});
    parametri.append({QStringLiteral("pmidreper"), l.idReper});
    // The movement has the opposite sign of the line: 3 delivered gives -3, and a reversal of -3
    // gives 3 back.
    parametri.append({QStringLiteral("pmcantitate"), (-l.cantitate).text()});
    parametri.append({QStringLiteral("pmum"), l.um});
    parametri.append({QStringLiteral("pmdatadoc"), m_date.dataSql});
    QString storno = QStringLiteral("NULL");
    if (l.idReperAvizStorno > 0) {
        parametri.append({QStringLiteral("pmidreperavizstorno"), l.idReperAvizStorno});
        // LIMIT 1 keeps the scalar subquery from failing when several movements match, and the
        // ordering makes the lowest id win. With no match it yields NULL, and the new movement is
        // stored without a link.
        storno = QStringLiteral("(SELECT m.idmiscare FROM miscare m, repereaviz ra "
                                "WHERE ra.idreperaviz = :pmidreperavizstorno AND m.idtipmiscare = 2 "
                                "AND m.iddoc = ra.iddoc AND m.idreperaviz = ra.idreperaviz "
                                "AND m.idreper = :pmidreper AND m.idgestiune = :pmidgestiune "
                                "ORDER BY m.idmiscare LIMIT 1)");
    }
    // The returned idmiscare is what the charge to the entry line reads as (SELECT idmiscare FROM
    // iesire).
    return QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, idtipmiscare, "
                          "idreperaviz, idmiscarestorno) SELECT :pmiddoc, :pmidgestiune, :pmidreper, "
                          "CAST(:pmcantitate AS numeric), :pmum, CAST(:pmdatadoc AS DATE), 2, linie.idreperaviz, ")
        + storno + QStringLiteral(" FROM linie RETURNING idmiscare");
}

// ---------------------------------------------------------------- delegate and dispatch

void SalvareAviz::salveazaExpediere(int idDoc)
{
    const DateAviz &d = m_date;
    // The search grows with the fields that are filled in. With only a surname typed, the delegate
    // with the lowest id among those of that name is taken, whatever first name or card that row
    // has.
    QString gasit = QStringLiteral("select iddelegat from delegat where nume=:pnume  ");
    QStringList coloane{QStringLiteral("nume"), QStringLiteral("prenume")};
    QStringList valori{QStringLiteral(":pnume"), QStringLiteral(":pprenume")};
    // The first name is bound even when blank: the search then skips it, but the insert of a new
    // delegate still uses :pprenume.
    sqlstoc::Parametri parametri{{QStringLiteral("pnume"), d.numeDelegat},
                                 {QStringLiteral("pprenume"), d.prenumeDelegat}};
    if (!d.prenumeDelegat.trimmed().isEmpty())
        gasit += QStringLiteral(" and prenume=:pprenume ");
    if (!d.serieBuletin.trimmed().isEmpty()) {
        gasit += QStringLiteral(" and seriebi=:pseriebi ");
        coloane << QStringLiteral("seriebi");
        valori << QStringLiteral(":pseriebi");
        parametri.append({QStringLiteral("pseriebi"), d.serieBuletin});
    }
    if (!d.numarBuletin.trimmed().isEmpty()) {
        gasit += QStringLiteral(" and nrbi=:pnrbi ");
        coloane << QStringLiteral("nrbi");
        valori << QStringLiteral(":pnrbi");
        parametri.append({QStringLiteral("pnrbi"), d.numarBuletin});
    }
    // Without a transport number the chosen vehicle id is dropped too, and both columns are
    // written as NULL.
    const bool cuTransport = !d.numarTransport.isEmpty();
    parametri.append({QStringLiteral("pidfirma"), d.idFirma});
    parametri.append({QStringLiteral("piddoc"), idDoc});
    parametri.append({QStringLiteral("pidmijltr"), cuTransport ? d.idMijlocTransport : QVariant()});
    parametri.append({QStringLiteral("pnrtransp"), cuTransport ? QVariant(d.numarTransport) : QVariant()});
    // "nou" inserts only when "gasit" is empty, so "del" holds one id, old or new. The id is
    // passed on through RETURNING because the rest of the statement cannot yet see the new row in
    // delegat. "firma" adds the client link if it is missing, and ON CONFLICT DO NOTHING covers
    // another save adding the same link at that moment.
    const QString sql =
        QStringLiteral("WITH gasit AS (") + gasit
        + QStringLiteral(" ORDER BY iddelegat LIMIT 1), nou AS (INSERT INTO delegat (") + coloane.join(QStringLiteral(", "))
        + QStringLiteral(") SELECT ") + valori.join(QStringLiteral(", "))
        + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM gasit) RETURNING iddelegat), "
                         "del AS (SELECT iddelegat FROM gasit UNION ALL SELECT iddelegat FROM nou), "
                         "firma AS (INSERT INTO firmadelegat (idfirma, iddelegat) SELECT :pidfirma, del.iddelegat FROM del "
                         "WHERE NOT EXISTS (SELECT 1 FROM firmadelegat f WHERE f.idfirma = :pidfirma "
                         "AND f.iddelegat = del.iddelegat) ON CONFLICT DO NOTHING) "
                         "INSERT INTO expediere (iddoc, iddelegat, idmijltr, nrtransp) SELECT :piddoc, del.iddelegat, "
                         ":pidmijltr, :pnrtransp FROM del");
    try {
        sqlstoc::executa(m_db, sql, parametri);
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Atentie"), QStringLiteral("Eroare - Salvare date expeditie"), e);
    }
}

// ---------------------------------------------------------------- numbers

void SalvareAviz::preiaNumarTastat()
{
    // Put together exactly as nrdoc in salveazaAntetAviz; the two must stay alike, since the blank
    // reservation is looked up by this text. Deleting no row is no error, so a number that was
    // never reserved passes too.
    const QString numar = m_date.radacinaSerie + m_date.numarTastat;
    try {
        sqlstoc::executa(m_db, QStringLiteral("delete from doc_blanco where nrdoc=:pnrdoc"),
                         {{QStringLiteral("pnrdoc"), numar}});
    } catch (const std::exception &e) {
        esueaza(QString(), QStringLiteral("A aparut o eroare la stergerea facturii blanco initiale."), e);
    }
    try {
        // The series receives the number as an integer, so a typed "007" arrives as 7, while nrDoc
        // and the printed text keep the typed form.
        TutilityFM::actualizeazaNumarAjunsSerie(m_db, m_date.data, m_date.idSerie, m_date.numarTastat.trimmed().toInt());
    } catch (const std::exception &e) {
        esueaza(QString(), QString(), e);
    }
    m_rezultat.numar = m_date.numarTastat.trimmed().toInt();
    m_rezultat.nrDoc = numar;
    m_rezultat.textSerieNumar = QStringLiteral("Serie ") + m_date.radacinaSerie + QStringLiteral(" nr. ") + m_date.numarTastat;
}

void SalvareAviz::genereazaNumarAviz(int idDoc)
{
    // Last statement of the save: the counter is raised and the number
    // written into the header in one round trip; the series row stays locked
    // until the commit, so a second computer saving into the same series
    // waits here and then takes the next number.
    try {
        platform::Query q(m_db);
        // With the counter at 41 and the root "AB", the header gets nr 42 and nrdoc "AB42"; a
        // counter that is still NULL starts at 1. The header row must already exist, because this
        // statement updates it and returns a row only if it finds it.
        sqlstoc::pregateste(
            q,
            QStringLiteral("WITH s AS (UPDATE seriedoc SET nrajuns = COALESCE(nrajuns, 0) + 1 "
                           "WHERE idseriedoc = :pidseriedoc RETURNING trim(radacinaserie) AS radacina, nrajuns) "
                           "UPDATE doc SET nr = s.nrajuns, nrdoc = s.radacina || s.nrajuns FROM s "
                           "WHERE doc.iddoc = :piddoc RETURNING s.radacina, s.nrajuns"),
            {{QStringLiteral("pidseriedoc"), m_date.idSerie}, {QStringLiteral("piddoc"), idDoc}});
        q.open();
        // No row means that nothing was numbered, so the save has to stop here; otherwise the
        // header would be committed with a NULL number.
        if (q.isEmpty())
            throw platform::DbError(QStringLiteral("Seria avizului nu mai exista."));
        // The root comes from the series row, trimmed, and not from the window's data, so the
        // returned text agrees with the nrdoc just stored.
        const QString radacina = q.field(0).asString();
        m_rezultat.numar = q.field(1).asInteger();
        m_rezultat.nrDoc = radacina + QString::number(m_rezultat.numar);
        m_rezultat.textSerieNumar = QStringLiteral("Serie ") + radacina + QStringLiteral(" nr. ") + QString::number(m_rezultat.numar);
    } catch (const std::exception &e) {
        esueaza(QString(), QStringLiteral("A aparut o eroare la generarea numarului de aviz."), e);
    }
}

void SalvareAviz::salveazaBlanco()
{
    // The number is taken and reserved in one statement.
    try {
        platform::Query q(m_db);
        // The raised counter feeds the insert into doc_blanco, so number and reservation stand or
        // fall together. "s" and "i" hold one row each, so listing both without a join condition
        // still gives a single row.
        sqlstoc::pregateste(
            q,
            QStringLiteral("WITH s AS (UPDATE seriedoc SET nrajuns = COALESCE(nrajuns, 0) + 1 "
                           "WHERE idseriedoc = :pidseriedoc RETURNING trim(radacinaserie) AS radacina, nrajuns) "
                           ", i AS (INSERT INTO doc_blanco (tipdoc, nrdoc, username, computername, altedate, a5) "
                           "SELECT 'AE', s.radacina || s.nrajuns, :pusername, :pcomputername, '', :pa5 FROM s "
                           "RETURNING nrdoc) SELECT i.nrdoc, s.radacina, s.nrajuns FROM i, s"),
            {{QStringLiteral("pidseriedoc"), m_date.idSerie},
             {QStringLiteral("pusername"), m_date.numeUtilizator},
             {QStringLiteral("pcomputername"), m_date.numeCalculator},
             {QStringLiteral("pa5"), flag(m_date.a5)}});
        q.open();
        // When the series row is missing, "s" is empty, the insert selects nothing and no number
        // has been used.
        if (q.isEmpty())
            throw platform::DbError(QStringLiteral("Seria avizului nu mai exista."));
        m_rezultat.nrDoc = q.field(0).asString();
        // The blank note prints its series and number.
        m_rezultat.numar = q.field(2).asInteger();
        m_rezultat.textSerieNumar = QStringLiteral("Serie ") + q.field(1).asString() + QStringLiteral(" nr. ")
                                    + QString::number(m_rezultat.numar);
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Atentie"), QStringLiteral("Generarea documentului nereusita!"), e);
    }
    // A blank note has no row in doc, so the link to the source document is stored with 0 as the
    // generated id.
    if (m_date.idDocumentSursa > 0) {
        try {
            sqlstoc::executa(m_db,
                             QStringLiteral("INSERT INTO docimport (iddocimportat, iddocgenerat) VALUES (:psursa, 0)"),
                             {{QStringLiteral("psursa"), m_date.idDocumentSursa}});
        } catch (const std::exception &e) {
            esueaza(QString(), QString(), e);
        }
    }
}
