/*
 * Looks up exchange rates in cursvalutar and cursvalutargrupe and applies them to amounts. A
 * conversion between two different currencies goes through converteste, which asks citesteCurs for
 * the direct pair and then for the inverse one, unless a rate typed on the document is used
 * instead. The two readers that return a rate as text run their own queries, warn when the rate is
 * from another day and format it with textCurs. The queries run on the main window's database.
 * Several functions also write the shared platform format settings, which keep the last values
 * set.
 */
#include "admin/utilityCurs.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"

#include <QDate>
#include <QVariant>

#include <stdexcept>

namespace curs {

namespace {

platform::Database &bd()
{
    return principalFM()->facturareDB;
}

// Writes the shared format settings and does not put the old ones back, so the dotted date format
// stays in force after the call.
void seteazaFormatData()
{
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
}

void seteazaSeparatoriFirma()
{
    platform::formatSettings().thousandSeparator = principalFM()->separatorMii;
    platform::formatSettings().decimalSeparator = principalFM()->separatorZecimal;
}

// "dd.mm.yyyy" as a date; the conversion error when it is not one.
QDate citesteData(const QString &data)
{
    // The format is set before the text is converted. The pattern below takes month and day
    // without a leading zero, as in 2024-3-5.
    seteazaFormatData();
    const QString sql = utilityFM()->convertesteDataPentruSql(data);
    return QDate::fromString(sql, QStringLiteral("yyyy-M-d"));
}

// The newest rate of the pair on or before the date (any date when none is
// given): the value, or false when there is none. A zero rate is no rate.
bool citesteCurs(const QString &moneda, const QString &referinta, const QDate *data, double &valoare)
{
    // The date condition and its parameter go together: with a null date neither is added, and the
    // newest rate of the pair wins. Filtering out zero values also protects the division in
    // converteste. When nothing is found, valoare keeps what the caller put in it.
    platform::Query q(bd());
    q.setSql(QStringLiteral("select valoare, datacurs from cursvalutar where codvaluta=:pmonedapret and "
                            "codreferinta=:pmonedafact")
             + (data ? QStringLiteral(" and datacurs<=:ppdatacurs") : QString())
             + QStringLiteral(" and valoare <> 0 order by datacurs desc limit 1"));
    q.setParam(QStringLiteral("pmonedapret"), moneda);
    q.setParam(QStringLiteral("pmonedafact"), referinta);
    if (data)
        q.setParam(QStringLiteral("ppdatacurs"), *data);
    q.open();
    if (q.isEmpty())
        return false;
    valoare = q.field(QStringLiteral("valoare")).asFloat();
    return true;
}

// With a rate of 5 from EUR to RON, a price of 100 EUR on a RON document gives 100 * 5 = 500. A
// price of 100 RON on an EUR document finds no RON to EUR row, so the second lookup takes the same
// rate and gives 100 / 5 = 20. A direct rate wins even when the inverse one is newer. textData
// serves only the message.
double converteste(double suma, const QString &monedaFactura, const QString &monedaPret, const QDate *data,
                   const QString &textData)
{
    double valoare = 0;
    if (citesteCurs(monedaPret, monedaFactura, data, valoare))
        return suma * valoare;
    if (citesteCurs(monedaFactura, monedaPret, data, valoare))
        return suma / valoare;
    QString text = QStringLiteral("Curs de schimb inexistent!\r\nIncarcati cursul de schimb pentru ") + monedaPret
                   + QStringLiteral(" / ") + monedaFactura;
    if (data)
        text += QStringLiteral(" la sau inainte de data ") + textData;
    interfata::mesaj(text, QStringLiteral("Mesaj"));
    return 0;
}

void avertizeazaCursVechi(const QString &moneda, const QString &textCurs, const QString &dataCurs)
{
    platform::ui::message(QStringLiteral("ATENTIE ! Cursul ") + moneda + QStringLiteral(" ") + textCurs
                              + QStringLiteral(" este din data ") + dataCurs
                              + QStringLiteral("\n\nPentru actualizarea cursului CLICK DREAPTA pe LISTA Moneda."),
                          QStringLiteral("Atentionare"), platform::ui::Icon::None);
}

// True means the date is blank and the user has been told; the callers then return their empty
// result without a query.
bool dataLipsa(const QString &data)
{
    if (!data.trimmed().isEmpty())
        return false;
    interfata::mesaj(QStringLiteral("Alegeti data facturii pentru a afisa cursul din data. "), QStringLiteral("Mesaj"));
    return true;
}

} // namespace

QString textCurs(double valoare)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3".
    QString text = QString::number(valoare, 'g', 15);
    // The 'g' format turns to an exponent for very small or very large values. 0.00005 comes out
    // as "5e-05", is written again as "0.000050000000000" and trimmed to "0.00005". The loop stops
    // at the decimal point, so the zeros of a whole number stay.
    if (text.contains(QLatin1Char('e'))) {
        text = QString::number(valoare, 'f', 15);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // The separator is replaced last because the trimming above looks for a point.
    return text.replace(QLatin1Char('.'), principalFM()->separatorZecimal);
}

double convertesteLaUltimulCurs(double suma, const QString &monedaFactura, const QString &monedaPret)
{
    if (monedaFactura == monedaPret)
        return suma;
    return converteste(suma, monedaFactura, monedaPret, nullptr, QString());
}

double convertesteLaCursulDinData(double suma, const QString &monedaFactura, const QString &monedaPret,
                                  const QString &data)
{
    // Equal currencies return before the date is read, so the date text matters only for a real
    // conversion.
    if (monedaFactura == monedaPret)
        return suma;
    const QDate zi = citesteData(data);
    return converteste(suma, monedaFactura, monedaPret, &zi, data);
}

double convertesteCuCursulDocumentului(double suma, const QString &monedaFactura, const QString &monedaPret,
                                       const QString &cursDocument, const QString &data)
{
    const QString curs = cursDocument.trimmed();
    if (curs.isEmpty())
        return convertesteLaCursulDinData(suma, monedaFactura, monedaPret, data);
    if (monedaFactura == monedaPret)
        return suma;
    // A typed rate is taken as a rate against RON, so a pair without RON gives 0, here without a
    // message.
    if (monedaFactura != QLatin1String("RON") && monedaPret != QLatin1String("RON"))
        return 0;
    return suma * utilityFM()->textInNumar(curs);
}

QString citesteCursLaData(const QString &moneda, const QString &data)
{
    if (dataLipsa(data))
        return QString();
    seteazaSeparatoriFirma();
    platform::Query q(bd());
    q.setSql(QStringLiteral("select valoare, datacurs from cursvalutar where codvaluta = :pcodvaluta and "
                            "codreferinta='RON' and datacurs <= :pdatacurs order by datacurs desc limit 1"));
    q.setParam(QStringLiteral("pcodvaluta"), moneda);
    q.setParam(QStringLiteral("pdatacurs"), utilityFM()->convertesteDataPentruSql(data));
    q.open();
    QString text;
    QString dataCurs;
    if (!q.isEmpty()) {
        text = textCurs(q.field(QStringLiteral("valoare")).asFloat());
        dataCurs = q.field(QStringLiteral("datacurs")).asDate().toString(QStringLiteral("dd.MM.yyyy"));
    }
    // The dates are compared as text, so data must have two-digit day and month to match. Asked
    // for 15.03.2024, a rate of 14.03.2024 is still returned, but after the warning. RON is
    // exempt.
    if (moneda != QLatin1String("RON") && dataCurs != data.trimmed())
        avertizeazaCursVechi(moneda, text, dataCurs);
    return text;
}

QString citesteCursFataDeMoneda(const QString &moneda, const QString &data, const QString &referinta)
{
    if (dataLipsa(data))
        return QString();
    seteazaSeparatoriFirma();
    const QString zi = utilityFM()->convertesteDataPentruSql(data);
    platform::Query q(bd());
    q.setSql(QStringLiteral("select valoare, datacurs from cursvalutar where codvaluta = :pcodvaluta and "
                            "codreferinta= :pcodreferinta and datacurs <= :pdatacurs order by datacurs desc limit 1"));
    q.setParam(QStringLiteral("pcodvaluta"), moneda);
    q.setParam(QStringLiteral("pcodreferinta"), referinta);
    q.setParam(QStringLiteral("pdatacurs"), zi);
    q.open();
    // The second query uses the parameters bound above with their roles swapped in the SQL. A
    // stored inverse rate of 4.97 gives round(1/4.97, 7) = 0.2012072, and the zero filter keeps
    // the division valid.
    if (q.isEmpty()) {
        q.close();
        q.setSql(QStringLiteral("select round(1/valoare, 7) AS valoare, datacurs from cursvalutar where "
                                "codvaluta = :pcodreferinta and codreferinta= :pcodvaluta and datacurs <= :pdatacurs "
                                "and valoare <> 0 order by datacurs desc limit 1"));
        q.open();
    }
    if (q.isEmpty())
        return QString();
    const QString text = textCurs(q.field(QStringLiteral("valoare")).asFloat());
    const QString dataCurs = q.field(QStringLiteral("datacurs")).asDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (dataCurs != data.trimmed())
        avertizeazaCursVechi(moneda, text, dataCurs);
    return text;
}

int citesteGrupaCursProdus(int idReper)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT idgrupacurs FROM nomenclator WHERE idreper = :pidreper "));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.open();
    return q.isEmpty() ? 0 : q.field(QStringLiteral("idgrupacurs")).asInteger();
}

QString citesteDenumireGrupaCurs(int idGrupaCurs)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("SELECT dengrupacurs FROM grupacurs WHERE idgrupacurs = :pidgrupacurs "));
    q.setParam(QStringLiteral("pidgrupacurs"), idGrupaCurs);
    q.open();
    return q.isEmpty() ? QString() : q.field(QStringLiteral("dengrupacurs")).asString();
}

double citesteCursGrupaLaData(int idGrupaCurs, const QString &data)
{
    // A blank date gives 0 after a message and a group without a rate gives 0 silently, so the
    // result alone does not tell the two apart. An older rate is returned without a warning.
    if (dataLipsa(data))
        return 0;
    seteazaSeparatoriFirma();
    platform::Query q(bd());
    q.setSql(QStringLiteral("select valoare, datacurs from cursvalutargrupe where idgrupacurs = :pidgrupacurs and "
                            "datacurs <= :pdatacurs order by datacurs desc limit 1"));
    q.setParam(QStringLiteral("pidgrupacurs"), QString::number(idGrupaCurs));
    q.setParam(QStringLiteral("pdatacurs"), utilityFM()->convertesteDataPentruSql(data));
    q.open();
    return q.isEmpty() ? 0 : q.field(QStringLiteral("valoare")).asFloat();
}

} // namespace curs
