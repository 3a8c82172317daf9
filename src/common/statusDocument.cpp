/*
 * Arranges widgets made by the caller into a status history panel and a status entry panel, and
 * adds a row to statusdoc for a document's new status. The save reports success only after the
 * commit, so a caller can rely on true before refreshing the history.
 */
#include "common/statusDocument.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The layout makes both widgets children of the new panel, so they are destroyed with it. The grid
// takes the spare height, as the notes box is held to 50 pixels.
QWidget *panouIstoricStatus(QWidget *parinte, platform::ui::DbGrid *grila, QPlainTextEdit *observatii)
{
    auto *w = new QWidget(parinte);
    auto *l = new QVBoxLayout(w);
    l->addWidget(grila, 1);
    observatii->setMaximumHeight(50);
    l->addWidget(observatii);
    return w;
}

QWidget *panouSetareStatus(QWidget *parinte, platform::ui::LookupCombo *status, QLineEdit *data,
                           QPlainTextEdit *observatii, QPushButton *salveaza)
{
    auto *w = new QWidget(parinte);
    auto *l = new QGridLayout(w);
    interfata::adaugaRand(l, 0, QStringLiteral("STATUS"), status);
    interfata::adaugaRand(l, 1, QStringLiteral("La data"), data);
    interfata::adaugaRand(l, 2, QStringLiteral("Observatii"), observatii);
    // Column 2, spanning rows 0 to 2, so the button stands beside all three fields.
    l->addWidget(salveaza, 0, 2, 3, 1);
    return w;
}

bool salveazaStatusDocument(const QString &coloana, int id, const QVariant &idStatus, QLineEdit *data,
                            QPlainTextEdit *observatii, bool cuMoment)
{
    TprincipalFM *p = principalFM();
    platform::Database &db = p->facturareDB;
    try {
        platform::Transaction t(db);
        // A column name cannot be a bound parameter, so coloana becomes part of the SQL text and
        // must stay a fixed name; all other inputs are bound. With cuMoment the row also gets
        // clock_timestamp(), the time at which the statement runs rather than the start of the
        // transaction; without it, moment is left to the table's default.
        platform::Query q(db);
        // The column is one of two fixed names chosen by the caller.
        q.setSql(cuMoment ? QStringLiteral("INSERT INTO statusdoc (") + coloana
                                + QStringLiteral(", idstatus, observatii, data, username, computername, moment) VALUES "
                                                 "(:pid, :pidstatus, :pobservatii, CAST(:pdata AS DATE), :pusername, "
                                                 ":pcomputername, clock_timestamp())")
                          : QStringLiteral("INSERT INTO statusdoc (") + coloana
                                + QStringLiteral(", idstatus, observatii, data, username, computername) VALUES (:pid, "
                                                 ":pidstatus, :pobservatii, CAST(:pdata AS DATE), :pusername, "
                                                 ":pcomputername)"));
        q.setParam(QStringLiteral("pid"), id);
        q.setParam(QStringLiteral("pidstatus"), idStatus);
        q.setParam(QStringLiteral("pobservatii"), observatii->toPlainText());
        q.setParam(QStringLiteral("pdata"), utilityFM()->convertesteDataPentruSql(data->text().trimmed()));
        q.setParam(QStringLiteral("pusername"), p->numeUtilizator);
        q.setParam(QStringLiteral("pcomputername"), p->numeCalculator());
        q.exec();
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Noul STATUS nu a fost salvat.!\r\n\r\n") + e.message(),
                              QStringLiteral("Eroare la salvare STATUS"));
        // The notes are not cleared on this path, so the user can try again without retyping them.
        return false;
    }
    // Only the notes are emptied; the date box keeps its value for the next status.
    observatii->clear();
    return true;
}
