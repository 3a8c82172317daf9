/*
 * Helpers for statements with named parameters, text filters and date boxes. casetaDataSituatie
 * builds a read-only box whose clicks and keys both lead to alegeDataSituatie, which writes the
 * calendar's date into it.
 */
#include "common/situatieFacturiPlati.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

#include <QDate>
#include <QLineEdit>

void executaSituatie(platform::Database &db, const QString &sql, const ParametriSituatie &parametri)
{
    platform::Query q(db);
    q.setSql(sql);
    for (const auto &p : parametri)
        q.setParam(p.first, p.second);
    q.exec();
}

QString tiparContine(const QString &text)
{
    // " ion " becomes "%ION%"; blank text becomes "%%", which in LIKE matches any value except
    // NULL.
    return QStringLiteral("%") + text.trimmed().toUpper() + QStringLiteral("%");
}

void alegeDataSituatie(QLineEdit *caseta)
{
    platform::ui::showModal(calendarFM());
    caseta->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

QLineEdit *casetaDataSituatie(platform::ui::Form *fereastra)
{
    auto *e = new QLineEdit(fereastra);
    e->setReadOnly(true);
    interfata::laClick(e, [e] { alegeDataSituatie(e); });
    fereastra->onKeyPress(e, [e](QChar &tasta) {
        // Clears the character first, so the key only opens the calendar.
        tasta = QChar();
        alegeDataSituatie(e);
    });
    return e;
}
