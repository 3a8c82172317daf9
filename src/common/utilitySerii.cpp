// Document series: the next number of a series, writing back the last number
// reached, receipt series of a year and the series' warehouse and cash-desk
// bindings.
#include "common/utility.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"

namespace {

// Returns the first column of the first row, so the SQL has to be a count(*) query, which yields
// one row even when nothing matches. The map keys are the parameter names without the colon.
int numaraRanduri(platform::Database &bd, const QString &sql, const QVariantMap &parametri)
{
    platform::Query q(bd);
    q.setSql(sql);
    for (auto it = parametri.begin(); it != parametri.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    return q.field(0).asInteger();
}

} // namespace

void TutilityFM::citesteUrmatorulNumarSerie(int idSerie, QString &radacina, int &numar)
{
    // This overload works on the default connection. Code that saves a document in a transaction
    // on another connection must pass that connection, or the row lock below is not taken there.
    citesteUrmatorulNumarSerie(bd(), idSerie, radacina, numar);
}

void TutilityFM::citesteUrmatorulNumarSerie(platform::Database &bd, int idSerie, QString &radacina, int &numar)
{
    // Inside the saving transaction the row stays locked until commit: a second
    // computer waits here and then reads the number the first one wrote back.
    QString sql = QStringLiteral("SELECT radacinaserie, nrajuns FROM seriedoc WHERE idseriedoc = :pidseriedoc");
    if (bd.inTransaction())
        sql += QStringLiteral(" FOR UPDATE");
    platform::Query q(bd);
    q.setSql(sql);
    q.setParam(QStringLiteral("pidseriedoc"), idSerie);
    q.open();
    radacina = q.field(QStringLiteral("radacinaserie")).asString();
    // With nrajuns at 41 the caller gets 42. Nothing is written here: the number counts as used
    // only after actualizeazaNumarAjunsSerie stores it, which belongs in the same transaction for
    // the lock to protect it.
    numar = q.field(QStringLiteral("nrajuns")).asInteger() + 1;
}

void TutilityFM::actualizeazaNumarAjunsSerie(const QString &data, int idSerie, int numar)
{
    actualizeazaNumarAjunsSerie(bd(), data, idSerie, numar);
}

// Raises the last number reached and never lowers it: with nrajuns at 41, a call with 40 or 41
// changes nothing and a call with 45 stores 45.
void TutilityFM::actualizeazaNumarAjunsSerie(platform::Database &bd, const QString &data, int idSerie, int numar)
{
    const platform::FormatSettings &format = platform::formatSettings();
    if (format.dateSeparator != QLatin1Char('.') || format.shortDateFormat != QLatin1String("dd.MM.yyyy"))
        seteazaFormatData();
    // The parsed date is discarded; the update depends only on idSerie and numar. The call stands
    // outside the try block, so an exception from it reaches the caller without the message box
    // below.
    citesteData(data);
    try {
        platform::Query q(bd);
        q.setSql(QStringLiteral("SELECT nrajuns FROM seriedoc WHERE idseriedoc = :pidseriedoc"));
        q.setParam(QStringLiteral("pidseriedoc"), idSerie);
        q.open();
        if (q.isEmpty() || q.field(QStringLiteral("nrajuns")).asInteger() >= numar)
            return;
        q.close();
        // The condition on nrajuns is repeated in the update because another computer may have
        // stored a higher number since the SELECT; that number then stays. pidseriedoc is not set
        // again, so the value bound for the SELECT has to survive the change of SQL.
        q.setSql(QStringLiteral(
            "update seriedoc set nrajuns=:pnrajuns where idseriedoc=:pidseriedoc AND nrajuns < :pnrajuns"));
        q.setParam(QStringLiteral("pnrajuns"), numar);
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("A aparut o eroare la actualizarea numarului la care s-a ajuns.\r\n")
                                  + e.message(),
                              QString());
        // The user has been told, but the caller still has to learn of the failure so that it does
        // not carry on as if the number were stored.
        throw;
    }
}

// Unlike actualizeazaNumarAjunsSerie, this stores the number unconditionally, so it can also set a
// series back to a lower one.
void TutilityFM::salveazaNumarChitanta(int idSerie, int numar)
{
    try {
        platform::Query q(bd());
        q.setSql(QStringLiteral("update seriedoc set nrajuns=:pnrajuns where idseriedoc = :pidseriedoc"));
        q.setParam(QStringLiteral("pnrajuns"), numar);
        q.setParam(QStringLiteral("pidseriedoc"), idSerie);
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("A aparut o eroare la salvarea numarului de chitanta.\r\n") + e.message(),
                              QString());
        throw;
    }
}

// Only the year of the date counts; the day and month play no part in the search.
bool TutilityFM::existaSerieChitantaInAn(const QString &data)
{
    const int an = citesteData(data).year();
    return numaraRanduri(bd(),
                         QStringLiteral("SELECT count(*) AS nr FROM seriedoc WHERE tipfactura = 'C' AND anul = :panul"),
                         {{QStringLiteral("panul"), an}})
        > 0;
}

// A series without any binding is accepted in every warehouse. Once bound, it is accepted only
// where a pair exists: bound to 3 and 5, it passes for 3 and fails for 4. With verifica false the
// database is not asked at all.
bool TutilityFM::verificaSerieInGestiune(int idSerie, int idGestiune, bool verifica)
{
    if (!verifica)
        return true;
    const QVariantMap serie{{QStringLiteral("pidseriedoc"), idSerie}};
    if (numaraRanduri(
            bd(), QStringLiteral("SELECT count(*) AS nr FROM seriedocgestiune WHERE idseriedoc = :pidseriedoc"), serie)
        == 0)
        return true;
    return numaraRanduri(bd(),
                         QStringLiteral("SELECT count(*) AS nr FROM seriedocgestiune "
                                        "WHERE idseriedoc = :pidseriedoc AND idgestiune = :pidgestiune"),
                         {{QStringLiteral("pidseriedoc"), idSerie}, {QStringLiteral("pidgestiune"), idGestiune}})
        > 0;
}

// The first binding narrows the series: until then verificaSerieInGestiune accepts it everywhere,
// afterwards only in this warehouse.
void TutilityFM::adaugaSerieLaGestiune(int idSerie, int idGestiune)
{
    // A series already bound to warehouses is never extended here.
    if (numaraRanduri(bd(),
                      QStringLiteral("SELECT count(*) AS nr FROM seriedocgestiune WHERE idseriedoc = :pidseriedoc"),
                      {{QStringLiteral("pidseriedoc"), idSerie}})
        > 0)
        return;
    platform::Query q(bd());
    q.setSql(
        QStringLiteral("INSERT INTO seriedocgestiune (idseriedoc, idgestiune) VALUES (:pidseriedoc, :pidgestiune)"));
    q.setParam(QStringLiteral("pidseriedoc"), idSerie);
    q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    q.exec();
}

int TutilityFM::citesteCasieriaSeriei(int idSerie)
{
    // Ids of zero or below stand for no series and give 0 without a query.
    if (idSerie <= 0)
        return 0;
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT idcasierie FROM seriedoccasierie WHERE idseriedoc = :pidseriedoc"));
    q.setParam(QStringLiteral("pidseriedoc"), idSerie);
    q.open();
    return q.field(QStringLiteral("idcasierie")).asInteger();
}
