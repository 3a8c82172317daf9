/*
 * Changes the payment term of one invoice, held both as a number of days and as a due date. Typing
 * the days computes the date from the invoice date, and picking a date in the calendar computes
 * the days, so the two fields follow each other. Saving writes both to the factura row named by
 * idFactura. That key and the invoice date have to be set before the user starts, since every
 * calculation and the update depend on them.
 */
#include "invoicing/modiDataScadenta.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Used both to read and to write the date fields. Text in another form gives an invalid QDate.
const QString formatData = QStringLiteral("dd.MM.yyyy");

} // namespace

TmodiDataScadentaFM::TmodiDataScadentaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modiDataScadentaFM"));
    setWindowTitle(QStringLiteral("Modifica data scadenta"));
    nrFacturaLL = new QLabel(this);
    dataFactEB = new QLineEdit(this);
    dataFactEB->setReadOnly(true);
    zileScadentaLL = new QLabel(this);
    dataScadentaLL = new QLabel(this);
    zileScadentaEB = new QLineEdit(this);
    zileScadentaEB->setMaxLength(4);
    dataScadentaEB = new QLineEdit(this);
    dataScadentaEB->setReadOnly(true);
    salvareBB = new QPushButton(QStringLiteral("Salvare"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *g = new QGridLayout;
    g->addWidget(nrFacturaLL, 0, 0, 1, 2);
    interfata::adaugaRand(g, 1, QStringLiteral("Data factura"), dataFactEB);
    g->addWidget(zileScadentaLL, 2, 0, 1, 2);
    g->addWidget(dataScadentaLL, 3, 0, 1, 2);
    interfata::adaugaRand(g, 4, QStringLiteral("Zile Scadenta"), zileScadentaEB);
    interfata::adaugaRand(g, 5, QStringLiteral("Data Scadenta"), dataScadentaEB);
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(salvareBB);
    b->addWidget(iesireBB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(b);

    // Lets through digits and backspace (code 8) and blanks other keys, so a minus sign cannot be
    // typed.
    onKeyPress(zileScadentaEB, [](QChar &tasta) {
        if (!tasta.isDigit() && tasta != QChar(8))
            tasta = QChar();
    });
    // textEdited is sent for the user's own edits and not for setText, so the days written by
    // dataScadentaEBClick do not start a second calculation.
    connect(zileScadentaEB, &QLineEdit::textEdited, this, [this] { zileScadentaEBChange(); });
    interfata::laClick(dataScadentaEB, [this] { dataScadentaEBClick(); });
    connect(salvareBB, &QPushButton::clicked, this, [this] { salvareBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TmodiDataScadentaFM::~TmodiDataScadentaFM() = default;

TmodiDataScadentaFM *modiDataScadentaFM()
{
    return platform::ui::instance<TmodiDataScadentaFM>();
}

// Empties only the two fields the user fills in; the invoice date is left alone because the
// calculations need it.
void TmodiDataScadentaFM::FormShow()
{
    zileScadentaEB->clear();
    dataScadentaEB->clear();
    zileScadentaEB->setFocus();
}

// Adds the days to the invoice date: 15.03 and 30 days give 14.04. Empty days or an unreadable
// invoice date clear the due date, and salvareBBClick then refuses to save.
void TmodiDataScadentaFM::zileScadentaEBChange()
{
    const QDate dataFactura = QDate::fromString(dataFactEB->text().trimmed(), formatData);
    bool ok = false;
    const int zile = zileScadentaEB->text().trimmed().toInt(&ok);
    dataScadentaEB->setText(ok && dataFactura.isValid() ? dataFactura.addDays(zile).toString(formatData) : QString());
}

void TmodiDataScadentaFM::dataScadentaEBClick()
{
    platform::ui::showModal(calendarFM());
    const QDate scadenta = calendarFM()->citesteData();
    dataScadentaEB->setText(scadenta.toString(formatData));
    const QDate dataFactura = QDate::fromString(dataFactEB->text().trimmed(), formatData);
    // The reverse calculation: from 15.03 to 14.04 gives 30. Without a valid invoice date the days
    // stay as they were.
    if (dataFactura.isValid())
        zileScadentaEB->setText(QString::number(dataFactura.daysTo(scadenta)));
}

void TmodiDataScadentaFM::salvareBBClick()
{
    if (zileScadentaEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati completat Zile Scadenta"));
        zileScadentaEB->setFocus();
        return;
    }
    if (dataScadentaEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati completat Data Scadenta"));
        dataScadentaEB->setFocus();
        return;
    }
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("UPDATE factura SET scadentzile = :pzile, datascadenta = CAST(:pdata AS DATE) "
                                "WHERE idfactura = :pidfactura"));
        // Passing through toInt drops leading zeros, so 007 is sent as 7.
        q.setParam(QStringLiteral("pzile"), QString::number(zileScadentaEB->text().trimmed().toInt()));
        // The date goes to the database in ISO form, year first, so the CAST does not depend on
        // the server's day and month order.
        q.setParam(QStringLiteral("pdata"),
                   QDate::fromString(dataScadentaEB->text().trimmed(), formatData).toString(Qt::ISODate));
        q.setParam(QStringLiteral("pidfactura"), idFactura);
        q.exec();
        t.commit();
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("A aparut o eroare la modificare."));
        // The form stays open with its values after an error; it closes only once the commit has
        // succeeded.
        return;
    }
    close();
}
