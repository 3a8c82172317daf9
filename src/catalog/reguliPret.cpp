/*
 * Helpers shared by the pricing windows: they search products, fill and read a ticked list of
 * partners, and turn the text of boxes into dates and numbers and back. Numbers are written and
 * read with the separators held by the main window, which aplicaSeparatori copies into the global
 * format settings before a conversion that goes through utilityFM. Text that does not parse as a
 * date raises an exception, so callers must be ready to catch it.
 */
#include "catalog/reguliPret.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace reguliPret {

QString scrieNumar(double valoare, int zecimale, QChar mii, QChar zecimal);

QString tipar(const QString &text)
{
    return QStringLiteral("%") + text + QStringLiteral("%");
}

// `bazaSql` must end before any WHERE or ORDER BY, since both are appended here, and must have the
// code as column 2 and the name as column 3, because the sort goes by position.
void cautaProduse(platform::Query *lista, const QString &bazaSql, const QString &filtru, bool dupaCod)
{
    lista->close();
    lista->clearParams();
    QString sql = bazaSql;
    // Only this test trims the filter. Outer blanks reach the pattern and become "%", which
    // changes nothing in what matches: "ab c" is searched as "%AB%C%".
    if (filtru.trimmed().isEmpty()) {
        sql += QStringLiteral(" order by 3, 2");
    } else if (dupaCod) {
        sql += QStringLiteral(" WHERE upper(n.cod) LIKE replace(upper(:pcod),' ','%')  order by 2, 3");
        lista->setParam(QStringLiteral("pcod"), tipar(filtru));
    } else {
        sql += QStringLiteral(" WHERE upper(dr.denreper_ro) LIKE replace(upper(:pdenreper),' ','%')  order by 3, 2");
        lista->setParam(QStringLiteral("pdenreper"), tipar(filtru));
    }
    lista->setSql(sql);
    lista->open();
}

void pregatesteListaFirme(platform::ui::ListView *lista)
{
    // Titles and widths run in parallel, and their order must match the values incarcaFirme adds.
    // Column 1 has to stay idfirma, as firmeBifate reads the id from there.
    lista->setColumns({QStringLiteral("Denumire"), QStringLiteral("idfirma"), QStringLiteral(" "),
                       QStringLiteral("Cod fiscal"), QStringLiteral("Judet"), QStringLiteral("Adresa"),
                       QStringLiteral("Denumire coeficient  acordat la nivel de firma")},
                      {220, 0, 10, 90, 90, 200, 120});
    lista->setColumnHidden(1, true); // idfirma
}

void incarcaFirme(platform::ui::ListView *lista, const QStringList &filtre, bool toate)
{
    lista->clear();
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral(
        "SELECT * \tFROM firma AS f \tLEFT outer JOIN judet AS j ON f.codjudet=j.codjudet \tLEFT JOIN tara AS t ON "
        "f.codtara=t.codtara \tWHERE enddate IS NULL AND UPPER(denfirma) LIKE REPLACE(UPPER(:pdenfirma), ' ', '%') "
        "\tAND UPPER(codfiscal) LIKE REPLACE(UPPER(:pcodfiscal), ' ', '%') \tAND UPPER(denjudet) LIKE "
        "REPLACE(UPPER(:pdenjudet), ' ', '%') \tAND UPPER(adrfirma) LIKE REPLACE(UPPER(:padrfirma), ' ', '%') \tORDER "
        "BY denfirma, denjudet "));
    // The order of `filtre`: name, fiscal code, county, address. A shorter list is allowed, since
    // value() gives an empty text for a missing entry and so the pattern "%%".
    const QStringList nume = {QStringLiteral("pdenfirma"), QStringLiteral("pcodfiscal"), QStringLiteral("pdenjudet"),
                              QStringLiteral("padrfirma")};
    for (int i = 0; i < nume.size(); ++i)
        q.setParam(nume[i], toate ? QStringLiteral("%%") : tipar(filtre.value(i)));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        QTreeWidgetItem *element = lista->addItem(
            q.field(QStringLiteral("denfirma")).asString(),
            {q.field(QStringLiteral("idfirma")).asString(), QStringLiteral(" "),
             q.field(QStringLiteral("codfiscal")).asString(), q.field(QStringLiteral("denjudet")).asString(),
             q.field(QStringLiteral("adrfirma")).asString(), QStringLiteral(" ")});
        // Qt draws a tick box only for an item whose check state has been set, so this line is
        // what makes the rows tickable.
        element->setCheckState(0, Qt::Unchecked);
    }
}

QList<int> firmeBifate(platform::ui::ListView *lista)
{
    QList<int> ids;
    for (int r = 0; r < lista->itemCount(); ++r)
        if (lista->item(r)->checkState(0) == Qt::Checked)
            ids.append(lista->text(r, 1).toInt());
    return ids;
}

void atentioneaza(const QString &text, QWidget *focus)
{
    platform::ui::warning(text, QStringLiteral("ATENTIONARE"));
    focus->setFocus();
}

void alegeData(QLineEdit *camp)
{
    platform::ui::showModal(calendarFM());
    // The same layout that citesteData parses. In Qt formats "MM" is the month and "mm" the
    // minutes.
    camp->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

QDate citesteData(const QString &text)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    const QRegularExpressionMatch m = forma.match(text.trimmed());
    // The pattern checks only the shape, and QDate the calendar: "1.2.2024" becomes 1 February
    // 2024, while "31.02.2024" matches but is not a valid date and throws, as does an empty text.
    const QDate data = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt())
                                    : QDate();
    if (!data.isValid())
        throw std::invalid_argument(QStringLiteral("'%1' nu este o data valida").arg(text).toStdString());
    return data;
}

QVariant dataSql(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType::fromType<QDate>());
    return citesteData(text);
}

QVariant numarSql(double valoare)
{
    // Fifteen digits drop binary noise, so 0.1 + 0.2 is sent as "0.3". QString::number always
    // writes a point, whatever the session's separators are.
    return QString::number(valoare, 'g', 15);
}

QString scrieNumar(double valoare, int zecimale, QChar mii, QChar zecimal)
{
    // Taken at 15 significant digits first, so 2.675 is 2.675 and not 2.67499...
    const double curat = QString::number(valoare, 'g', 15).toDouble();
    const double scala = std::pow(10.0, zecimale);
    const double rotunjit = std::round(curat * scala) / scala;
    // The sign is taken off before grouping, otherwise "-123" would count as four characters and
    // get a separator after the minus. A negative `zecimale` rounds to tens or hundreds and prints
    // no decimals.
    QString text = QString::number(std::fabs(rotunjit), 'f', qMax(0, zecimale));
    QString intreg = text.section(QLatin1Char('.'), 0, 0);
    const QString fractie = text.section(QLatin1Char('.'), 1);
    // Works from the right: "1234567" becomes "1234.567" and then "1.234.567" when `mii` is a
    // point.
    for (int i = intreg.size() - 3; i > 0; i -= 3)
        intreg.insert(i, mii);
    // A value that rounds to zero gets no minus: -0.001 with two decimals gives negative zero,
    // which is not below 0.
    text = (rotunjit < 0 ? QStringLiteral("-") : QString()) + intreg;
    if (!fractie.isEmpty())
        text += zecimal + fractie;
    return text;
}

QString scrieNumar(double valoare, int zecimale)
{
    return scrieNumar(valoare, zecimale, principalFM()->separatorMii, principalFM()->separatorZecimal);
}

void aplicaSeparatori()
{
    platform::formatSettings().thousandSeparator = principalFM()->separatorMii;
    platform::formatSettings().decimalSeparator = principalFM()->separatorZecimal;
}

double numar(const QString &text)
{
    aplicaSeparatori();
    return utilityFM()->textInNumarFaraSeparator(text, QString(principalFM()->separatorMii));
}

QString textPret(double valoare)
{
    aplicaSeparatori();
    const int zecimale = citesteSetareCamp(3, QStringLiteral("valoarecurenta"));
    TprincipalFM *p = principalFM();
    return utilityFM()->formateazaNumar(scrieNumar(valoare, zecimale, p->separatorMii, p->separatorZecimal),
                                        zecimale);
}

// The text starts with a blank so it can be appended directly to a statement. Any value other than
// 1, 2 or 3 gives no condition, meaning every row. The caller should bind only the parameters that
// the chosen case names.
QString conditieDomeniu(int domeniu)
{
    switch (domeniu) {
    case 1:
        return QStringLiteral(" where idreper=:pidreper and idgestiune=:pidgest");
    case 2:
        return QStringLiteral(" where idreper=:pidreper");
    case 3:
        return QStringLiteral(" where idgestiune=:pidgest");
    default:
        return QString();
    }
}

} // namespace reguliPret
