// Dates: the "dd.mm.yyyy" texts of the boxes, the "yyyy-m-d" texts bound to
// date parameters, and day arithmetic.
#include "common/utility.h"

#include "platform/formatsettings.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

// The last three arguments are capture group numbers, so one helper serves both ways of ordering
// day, month and year. An impossible date such as 31.02.2024 comes out as an invalid QDate, which
// the caller must test for.
QDate dataDinPotrivire(const QRegularExpressionMatch &m, int zi, int luna, int an)
{
    return QDate(m.captured(an).toInt(), m.captured(luna).toInt(), m.captured(zi).toInt());
}

} // namespace

// Changes the settings object that platform::formatSettings() hands out by reference, so the
// effect outlasts the call.
void TutilityFM::seteazaFormatData()
{
    platform::FormatSettings &format = platform::formatSettings();
    format.dateSeparator = QLatin1Char('.');
    format.shortDateFormat = QStringLiteral("dd.MM.yyyy");
}

QDate TutilityFM::citesteData(const QString &text)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    const QRegularExpressionMatch m = forma.match(text.trimmed());
    const QDate data = m.hasMatch() ? dataDinPotrivire(m, 1, 2, 3) : QDate();
    // Text that fails the pattern and a day missing from the calendar both arrive here as an
    // invalid QDate, so a caller gets a valid date or an exception.
    if (!data.isValid())
        throw std::invalid_argument(QStringLiteral("'%1' nu este o data valida").arg(text).toStdString());
    return data;
}

QString TutilityFM::convertesteDataPentruSql(const QString &data)
{
    seteazaFormatData();
    const QDate d = citesteData(data);
    // Only the year is padded: 05.03.2024 gives 2024-3-5.
    return QStringLiteral("%1-%2-%3").arg(d.year(), 4, 10, QLatin1Char('0')).arg(d.month()).arg(d.day());
}

// Unreadable text gives an invalid QDateTime, not an exception as in citesteData. 28.02.2024 14:30
// plus 2 days gives 01.03.2024 14:30.
QDateTime TutilityFM::adaugaZileLaData(int zile, const QString &data)
{
    // "dd.mm.yyyy", optionally with "hh:nn[:ss]", or a time stamp "yyyy-mm-dd hh:nn:ss".
    static const QRegularExpression romaneasca(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression stampila(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QString text = data.trimmed();
    QDate d;
    QRegularExpressionMatch m = romaneasca.match(text);
    if (m.hasMatch()) {
        d = dataDinPotrivire(m, 1, 2, 3);
    } else {
        m = stampila.match(text);
        if (m.hasMatch())
            d = dataDinPotrivire(m, 3, 2, 1);
    }
    if (!d.isValid())
        return QDateTime();
    QTime ora(0, 0);
    // Both patterns keep hour, minutes and seconds in groups 4 to 6. Without seconds, group 6 is
    // empty and toInt gives 0.
    if (!m.captured(4).isEmpty()) {
        ora = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!ora.isValid())
            return QDateTime();
    }
    return QDateTime(d.addDays(zile), ora);
}

// Counts from dataB to dataA: 10.03.2024 and 01.03.2024 give 9, the reverse gives -9. Unreadable
// text gives 0, just like equal dates.
int TutilityFM::calculeazaZileIntreDate(const QString &dataA, const QString &dataB)
{
    seteazaFormatData();
    try {
        return static_cast<int>(citesteData(dataB).daysTo(citesteData(dataA)));
    } catch (const std::invalid_argument &) {
        return 0;
    }
}

QString TutilityFM::formeazaTextDataLivrare(const QString &data, const QString &ora, bool afiseaza)
{
    if (!afiseaza)
        return QString();
    return QStringLiteral("Data livrare ") + data + QStringLiteral(" ora ") + ora;
}
