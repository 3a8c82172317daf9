// Lookups of deliveries: stock at a date, the last sale price to a partner,
// the check of a customer order already delivered, the documents generated
// from an imported one, and the general number text.
#include "common/utility.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"

#include <QDate>

#include <stdexcept>

namespace {

// Takes blanks around the digits and a sign, and throws std::invalid_argument for the rest,
// including empty text and values that do not fit an int. A bad id thus stops the caller before
// its query runs, instead of being searched as 0.
int intregDinText(const QString &text)
{
    bool ok = false;
    const int valoare = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' nu este un numar intreg valid").arg(text).toStdString());
    return valoare;
}

} // namespace

// The stock is the plain sum of the movement quantities for one item in one store. Movements dated
// on the day of data itself are included.
double TutilityFM::stocLaData(int idReper, int idGestiune, const QDate &data)
{
    platform::Query q(bd());
    q.setSql(QStringLiteral("select sum(cantitate) AS stoc FROM miscare WHERE idreper = :pidreper AND idgestiune = "
                            ":pidgestiune AND datadoc <= :pdata "));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.setParam(QStringLiteral("pidgestiune"), idGestiune);
    q.setParam(QStringLiteral("pdata"), data);
    q.open();
    return q.isEmpty() ? 0.0 : q.field(QStringLiteral("stoc")).asFloat();
}

// Returns the price and, through faraTva, whether it is stored as a price without VAT. With no
// sale to that partner both are 0, so a returned 0 does not tell a missing sale from one at price
// zero.
double TutilityFM::citesteUltimulPretVanzare(int idReper, int idFirma, int &faraTva)
{
    faraTva = 0;
    platform::Query q(bd());
    // The newest document date wins and, among documents of the same day, the highest iddoc. The
    // condition on d.idfirma also drops rows with no matching document, although the join is a
    // left one.
    q.setSql(QStringLiteral("SELECT pretfaratva, faratva FROM repereaviz AS ra LEFT JOIN doc AS d ON ra.iddoc = "
                            "d.iddoc WHERE idreper = :pidreper AND d.idfirma  = :pidfirma ORDER BY datadoc "
                            "DESC, d.iddoc DESC LIMIT 1 "));
    q.setParam(QStringLiteral("pidreper"), idReper);
    q.setParam(QStringLiteral("pidfirma"), idFirma);
    q.open();
    if (q.isEmpty())
        return 0.0;
    // Values other than 1 are brought to 0, so the caller gets only 0 or 1.
    faraTva = q.field(QStringLiteral("faratva")).asInteger() == 1 ? 1 : 0;
    return q.field(QStringLiteral("pretfaratva")).asFloat();
}

// True means the product may be added: there was nothing to check, no earlier delivery was found,
// or the user did not refuse. Ids that are not whole numbers throw from intregDinText.
bool TutilityFM::verificaComandaDejaLivrata(const QString &nrComanda, const QString &idReper, const QString &idFirma)
{
    // This test must stay ahead of the id conversions below, which throw on blank text.
    if (nrComanda.trimmed().isEmpty() || idReper.trimmed().isEmpty() || idFirma.trimmed().isEmpty())
        return true;
    platform::Query q(bd());
    // Order numbers match without regard to case or outer blanks, so " ab12 " finds "AB12". The
    // explicit IS NULL keeps documents with no state, because a comparison of NULL with 'A' is not
    // true in SQL and would drop them.
    q.setSql(QStringLiteral(
        "SELECT ra.cantitate, d.nrdoc, d.datadoc FROM repereaviz AS ra JOIN doc AS d ON ra.iddoc = d.iddoc "
        "WHERE ra.idreper = :pidreper AND upper(trim(ra.nrcomandaclient)) = upper(trim(:pnrcomandaclient)) "
        "AND d.idfirma = :pidfirma AND (d.stare IS NULL OR d.stare <> 'A') ORDER BY d.datadoc DESC"));
    q.setParam(QStringLiteral("pidreper"), intregDinText(idReper));
    q.setParam(QStringLiteral("pidfirma"), intregDinText(idFirma));
    q.setParam(QStringLiteral("pnrcomandaclient"), nrComanda);
    q.open();
    if (q.isEmpty())
        return true;
    QString text = QStringLiteral("La produsul specificat pentru comanda ") + nrComanda
                   + QStringLiteral(" a fost emis documentul : ");
    // Adds one line for each delivery, newest first, such as "123/05.03.2024 cantitate 2,5" when
    // the decimal separator is a comma.
    for (q.first(); !q.eof(); q.next())
        text += QStringLiteral("\r\n") + q.field(QStringLiteral("nrdoc")).asString() + QLatin1Char('/')
                + q.field(QStringLiteral("datadoc")).asDate().toString(QStringLiteral("dd.MM.yyyy"))
                + QStringLiteral(" cantitate ") + formateazaNumarGeneral(q.field(QStringLiteral("cantitate")).asFloat());
    text += QStringLiteral("\r\nAdagati produsul in document ?");
    return platform::ui::ask({QStringLiteral("Mesaj ATENTIONARE"), text, platform::ui::Icon::None,
                              platform::ui::Yes | platform::ui::No, platform::ui::Yes})
           != platform::ui::No;
}

QString TutilityFM::citesteNumarDocumentImportat(int idDoc)
{
    platform::Query q(bd());
    // EXISTS keeps the result to one row even when several documents were generated from the same
    // import. The text stays empty when the document is unknown or was not a source of an import.
    q.setSql(QStringLiteral("SELECT d.nrdoc FROM doc AS d WHERE d.iddoc = :piddoc "
                            "AND EXISTS (SELECT 1 FROM docimport AS di WHERE di.iddocimportat = d.iddoc)"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    return q.isEmpty() ? QString() : q.field(QStringLiteral("nrdoc")).asString().trimmed();
}

QStringList TutilityFM::citesteNumereDocumenteGenerate(int idDoc)
{
    platform::Query q(bd());
    // The list has one entry for each link whose generated document still exists, in the order of
    // iddoc; it is empty when nothing was generated.
    q.setSql(QStringLiteral("SELECT d.nrdoc FROM docimport AS di JOIN doc AS d ON d.iddoc = di.iddocgenerat "
                            "WHERE di.iddocimportat = :piddoc ORDER BY d.iddoc"));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    QStringList numere;
    for (q.first(); !q.eof(); q.next())
        numere << q.field(QStringLiteral("nrdoc")).asString().trimmed();
    return numere;
}

QString TutilityFM::formateazaNumarGeneral(double valoare)
{
    QString text = QString::number(valoare, 'g', 15);
    // The 'g' form turns to an exponent below 0.0001 and from 1e15 upwards. Such values are
    // written again in full: 0.00001 becomes "0.000010000000000" and is then trimmed to "0.00001".
    if (text.contains(QLatin1Char('e'))) {
        text = QString::number(valoare, 'f', 15);
        // The test for a point stops the trimming once the point itself is cut; without it 1e15
        // would go on losing its own zeros.
        while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
            text.chop(1);
    }
    return text.replace(QLatin1Char('.'), platform::formatSettings().decimalSeparator);
}
