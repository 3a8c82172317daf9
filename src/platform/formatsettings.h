#pragma once

#include <QChar>
#include <QString>

namespace platform {

// The process-wide number and date format. The helper module sets it at start
// (decimal ",", thousand ".", "dd.mm.yyyy"); fields of datasets are shown in it.
struct FormatSettings
{
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("dd.MM.yyyy"); // Qt date pattern
    QString timeFormat = QStringLiteral("hh:mm:ss");
};

FormatSettings &formatSettings();

} // namespace platform
