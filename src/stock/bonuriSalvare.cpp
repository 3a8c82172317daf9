/*
 * Carries out the steps common to the internal notes, from the header row to the series number.
 * insereazaAntet returns the document id that numeroteaza later needs, so the header must be
 * written first. Database failures inside these two steps and the series binding pass through
 * esueaza, which turns them into EroareSalvareBon and keeps the conflict flag that cuReluare reads
 * to decide on another attempt. The parsing helpers raise std::invalid_argument instead, which
 * cuReluare lets through at the first attempt.
 */
#include "stock/bonuriSalvare.h"

#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "stock/metodaStoc.h"
#include "stock/motorStoc.h"

#include <QDate>

// The error text also becomes what(), as UTF-8. conflict keeps its default of false here, so a
// failure built directly is not run again.
EroareSalvareBon::EroareSalvareBon(const QString &titlu_, const QString &mesaj_, const QString &textEroare_,
                                   int pozitie_)
    : std::runtime_error(textEroare_.toStdString())
    , titlu(titlu_)
    , mesaj(mesaj_)
    , textEroare(textEroare_)
    , pozitie(pozitie_)
{
}

namespace salvarebon {

QString textEroare(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const platform::DbError *>(&e))
        return db->message();
    if (const auto *s = dynamic_cast<const EroareSalvareBon *>(&e))
        return s->textEroare;
    return QString::fromUtf8(e.what());
}

void esueaza(const QString &titlu, const QString &mesaj, int pozitie, const std::exception &cauza)
{
    // Rethrowing the inner failure also preserves its position and conflict flag, so a conflict in
    // a nested step can still be retried.
    if (const auto *s = dynamic_cast<const EroareSalvareBon *>(&cauza))
        throw *s; // already a step's failure: its message stands
    EroareSalvareBon eroare(titlu, mesaj, textEroare(cauza), pozitie);
    // Wrapping hides the DbError type from cuReluare; without this copy a deadlock inside a step
    // would end the save instead of repeating it.
    if (const auto *db = dynamic_cast<const platform::DbError *>(&cauza))
        eroare.conflict = db->canRetry();
    throw eroare;
}

void leagaSerieDeGestiune(platform::Database &db, int idSerie, int idGestiune)
{
    try {
        platform::Query q(db);
        // The condition looks at the series alone: one already bound to another warehouse gets no
        // second row, and inserting nothing is not an error.
        q.setSql(QStringLiteral("INSERT INTO seriedocgestiune (idseriedoc, idgestiune) SELECT :pidseriedoc, :pidgestiune "
                                "WHERE NOT EXISTS (SELECT 1 FROM seriedocgestiune WHERE idseriedoc = :pidseriedoc)"));
        q.setParam(QStringLiteral("pidseriedoc"), idSerie);
        q.setParam(QStringLiteral("pidgestiune"), idGestiune);
        q.exec();
    } catch (const std::exception &e) {
        esueaza(QString(), QString(), 1, e);
    }
}

static int scrieAntet(platform::Database &db, const AntetBonIntern &a)
{
    platform::Query q(db);
    // The casts give the server a type for values bound as NULL or as text, such as nr, which
    // arrives as the trimmed typed text.
    q.setSql(QStringLiteral("insert into doc( tipdoc, nrdoc, datadoc, stare, codvaluta, idang, username, serie, nr, a5, "
                            "obsnir, idseriedoc, altedate ) VALUES (:ptipdoc, CAST(:pnrdoc AS text), CAST(:pdatadoc AS DATE), '2', "
                            ":pcodvaluta, :pidang, :pusername, :pserie, CAST(:pnr AS integer), CAST(:pa5 AS integer), "
                            "CAST(:pobsnir AS text), :pidseriedoc, CAST(:paltedate AS text)) RETURNING iddoc"));
    q.setParam(QStringLiteral("ptipdoc"), a.tipDoc);
    // With a typed number, root "AB " and number "12" are stored as "AB12". Otherwise nrdoc and nr
    // stay NULL until numeroteaza fills them.
    q.setParam(QStringLiteral("pnrdoc"),
               a.numarTastat ? QVariant(a.textSerie.trimmed() + a.nrTastat.trimmed()) : QVariant());
    q.setParam(QStringLiteral("pdatadoc"), a.dataSql);
    q.setParam(QStringLiteral("pcodvaluta"), a.codValuta);
    q.setParam(QStringLiteral("pidang"), a.idAngajat);
    q.setParam(QStringLiteral("pusername"), a.numeUtilizator);
    q.setParam(QStringLiteral("pserie"), a.textSerie);
    q.setParam(QStringLiteral("pnr"), a.numarTastat ? QVariant(a.nrTastat.trimmed()) : QVariant());
    q.setParam(QStringLiteral("pa5"), a.a5 ? QVariant(1) : QVariant());
    q.setParam(QStringLiteral("pobsnir"), a.observatii);
    q.setParam(QStringLiteral("pidseriedoc"), a.idSerie);
    q.setParam(QStringLiteral("paltedate"), a.alteDate);
    q.open();
    return q.field(0).asInteger();
}

int insereazaAntet(platform::Database &db, const AntetBonIntern &antet, const QString &mesajEroare)
{
    try {
        return scrieAntet(db, antet);
    } catch (const std::exception &e) {
        esueaza(QStringLiteral("Mesaj eroare"), mesajEroare + textEroare(e), 1, e);
    }
}

NumarBonIntern numeroteaza(platform::Database &db, const AntetBonIntern &a, int idDoc, const QString &mesajNumerotare)
{
    NumarBonIntern r;
    r.idDoc = idDoc;
    // A typed number is already in the header row, so this branch touches only the series counter.
    // nrDoc must be built the same way as in scrieAntet, or the caller would get a different
    // number from the stored one.
    if (a.numarTastat) {
        bool ok = false;
        r.numar = a.nrTastat.trimmed().toInt(&ok);
        if (!ok)
            throw EroareSalvareBon(QString(), QString(),
                                   QStringLiteral("Numarul \"") + a.nrTastat + QStringLiteral("\" nu este un numar intreg."),
                                   1);
        r.nrDoc = a.textSerie.trimmed() + a.nrTastat.trimmed();
        try {
            platform::Query q(db);
            // The counter never moves back: typing 15 raises 12 to 15 but leaves 20 alone, and
            // then no row is updated, which is accepted.
            q.setSql(QStringLiteral("update seriedoc set nrajuns=:pnrajuns where idseriedoc=:pidseriedoc "
                                    "AND COALESCE(nrajuns, 0) < :pnrajuns"));
            q.setParam(QStringLiteral("pnrajuns"), r.numar);
            q.setParam(QStringLiteral("pidseriedoc"), a.idSerie);
            q.exec();
        } catch (const std::exception &e) {
            esueaza(QString(),
                    QStringLiteral("A aparut o eroare la actualizarea numarului la care s-a ajuns.\r\n") + textEroare(e),
                    1, e);
        }
        return r;
    }
    try {
        platform::Query q(db);
        // Updating the series row locks it, so a concurrent save waits and then counts on from the
        // committed value. A counter of 41 with root "BT" gives "BT42", and a NULL counter starts
        // at 1. A rollback undoes the increment together with the header.
        q.setSql(QStringLiteral("WITH s AS (UPDATE seriedoc SET nrajuns = COALESCE(nrajuns, 0) + 1 "
                                "WHERE idseriedoc = :pidseriedoc RETURNING trim(radacinaserie) AS radacina, nrajuns) "
                                "UPDATE doc SET nr = s.nrajuns, nrdoc = s.radacina || s.nrajuns FROM s "
                                "WHERE doc.iddoc = :piddoc RETURNING s.radacina, s.nrajuns"));
        q.setParam(QStringLiteral("pidseriedoc"), a.idSerie);
        q.setParam(QStringLiteral("piddoc"), idDoc);
        q.open();
        // The outer UPDATE joins s, so a series id that matches no row returns nothing. The error
        // raised here is caught just below and leaves as a step failure.
        if (q.isEmpty())
            throw platform::DbError(QStringLiteral("Seria documentului nu mai exista."));
        r.numar = q.field(1).asInteger();
        r.nrDoc = q.field(0).asString() + QString::number(r.numar);
    } catch (const std::exception &e) {
        // A message ending in a line break is followed by the error's text.
        esueaza(QString(), mesajNumerotare.endsWith(QStringLiteral("\r\n")) ? mesajNumerotare + textEroare(e) : mesajNumerotare,
                1, e);
    }
    return r;
}

// scrie may run several times, so it must not depend on anything left by a failed attempt. Each
// pass builds a new Transaction, and the previous one is destroyed before its handler runs. The
// third failure is rethrown unchanged.
NumarBonIntern cuReluare(platform::Database &db, const std::function<NumarBonIntern()> &scrie)
{
    for (int incercare = 1;; ++incercare) {
        try {
            platform::Transaction tranzactie(db);
            NumarBonIntern r = scrie();
            tranzactie.commit();
            return r;
        } catch (const EroareSalvareBon &e) {
            if (!e.conflict || incercare >= 3)
                throw;
        } catch (const platform::DbError &e) {
            // Catches database errors that no step has wrapped, such as one raised by the commit
            // itself.
            if (!e.canRetry() || incercare >= 3)
                throw;
        }
    }
}

QVariant numar(double valoare)
{
    // Fifteen digits drop the binary noise of a double: 0.1 + 0.2 is sent as 0.3, not
    // 0.30000000000000004.
    return QString::number(valoare, 'g', 15);
}

int intreg(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("\"%1\" nu este un numar intreg valid.").arg(text).toStdString());
    return v;
}

QString dataSql(const QString &text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        throw std::invalid_argument(QStringLiteral("Data \"%1\" nu este corecta.").arg(text).toStdString());
    // "05.03.2024" becomes "2024-3-5"; only the year is padded.
    return QStringLiteral("%1-%2-%3").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month()).arg(d.day());
}

void blocheazaProduse(platform::Database &db, const QList<int> &idReperi)
{
    // An empty list would produce "IN ()", which is a syntax error.
    if (idReperi.isEmpty())
        return;
    QStringList ids;
    for (int id : idReperi)
        ids << QString::number(id);
    platform::Query q(db);
    // The fixed order keeps two notes that share products from deadlocking on these rows. NO KEY
    // UPDATE blocks other writers but still admits the foreign key checks of rows that refer to
    // the product.
    q.setSql(QStringLiteral("SELECT idreper FROM nomenclator WHERE idreper IN (") + ids.join(QLatin1Char(','))
             + QStringLiteral(") ORDER BY idreper FOR NO KEY UPDATE"));
    q.open();
}

void descarcaIesire(platform::Database &db, bool validareStoc, const QString &textIdRepernir, int idMiscare,
                    double cantitate, int idReper, int idGestiune, const QString &data)
{
    // Empty text fails here too, so a line without a picked entry must pass "0".
    bool ok = false;
    const int idRepernirAles = textIdRepernir.toInt(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("\"%1\" nu este un numar intreg valid.").arg(textIdRepernir).toStdString());
    // A picked entry line skips the method lookup. The date must be in the typed form, not the
    // "yyyy-m-d" one, or it parses as invalid.
    const int metoda = idRepernirAles > 0 ? static_cast<int>(MetodaSelectiv)
                                          : citesteMetodaStocProdus(db, idReper, idGestiune,
                                                                    QDate::fromString(data, QStringLiteral("dd.MM.yyyy")),
                                                                    false);
    MotorStoc(db, validareStoc)
        .descarcaIesireDinStoc(idRepernirAles, idMiscare, CantitateStoc::dinDouble(cantitate), metoda, idReper,
                               idGestiune);
}

} // namespace salvarebon
