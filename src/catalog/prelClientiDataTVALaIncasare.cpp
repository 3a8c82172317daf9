/*
 * Lets the user pick a date and whether it starts or ends a partner's VAT on collection regime,
 * then writes that choice to the database. The opener fills in the public partner fields before
 * showing the form, because FormShow builds the caption from them and BitBtn1Click uses the ids as
 * query parameters. Saving changes two tables, factura for the invoice marks and
 * firmatvalaincasare for the period, under one transaction. After a successful save the opener's
 * list is refreshed if it is open, and the form closes; a database error leaves the form open with
 * the choice intact.
 */
#include "catalog/prelClientiDataTVALaIncasare.h"

#include "app/principal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TprelClientiDataTVALaIncasareFM::TprelClientiDataTVALaIncasareFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelClientiDataTVALaIncasareFM"));
    setWindowTitle(QStringLiteral("Data TVA LA INCASARE pentru firme"));
    pentruFirmaLL = new QLabel(this);
    QFont font = pentruFirmaLL->font();
    font.setBold(true);
    pentruFirmaLL->setFont(font);
    CalendarX = new QCalendarWidget(this);
    CalendarX->setSelectedDate(QDate::currentDate());
    dataIncepereRB = new QRadioButton(
        QStringLiteral("Data de incepere a aplicarii regimului TVA LA INCASARE (prima zi de aplicare inclusiv)"), this);
    dataFinalizareRB = new QRadioButton(
        QStringLiteral("Data de finalizare a aplicarii regimului TVA LA INCASARE (ultima zi de aplicare inclusiv)"),
        this);
    dataIncepereRB->setChecked(true);
    toateCB = new QCheckBox(QStringLiteral("Aplica regimul TVA LA INCASARE pentru toate facturile de intrare deja "
                                           "preluate incepand cu data specificata"),
                            this);
    BitBtn1 = new QPushButton(QStringLiteral("O K - Salveaza"), this);
    iesireBB = new QPushButton(QStringLiteral("Iesire fara salvare"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pentruFirmaLL);
    layout->addWidget(CalendarX);
    layout->addWidget(dataIncepereRB);
    layout->addWidget(dataFinalizareRB);
    layout->addWidget(toateCB);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(BitBtn1);
    butoane->addStretch(1);
    butoane->addWidget(iesireBB);
    layout->addLayout(butoane);
    // The fixed size follows the layout's size hint, so the window adapts when the partner caption
    // or a bold option needs more room.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    for (QRadioButton *b : {dataIncepereRB, dataFinalizareRB})
        connect(b, &QRadioButton::toggled, this, [this] { evidentiazaModul(); });
    // The start option was checked before the signals were connected, so the first highlighting
    // has to be done by hand.
    evidentiazaModul();
}

TprelClientiDataTVALaIncasareFM::~TprelClientiDataTVALaIncasareFM() = default;

TprelClientiDataTVALaIncasareFM *prelClientiDataTVALaIncasareFM()
{
    return platform::ui::instance<TprelClientiDataTVALaIncasareFM>();
}

// Shows the active option in bold. One change of choice toggles both buttons, so this runs twice
// per change; it sets both fonts from the current state, which makes repeated calls harmless.
void TprelClientiDataTVALaIncasareFM::evidentiazaModul()
{
    for (QRadioButton *b : {dataIncepereRB, dataFinalizareRB}) {
        QFont font = b->font();
        font.setBold(b->isChecked());
        b->setFont(font);
    }
}

// Each showing starts again from today's date and the current partner's name. The start or end
// choice is not reset here.
void TprelClientiDataTVALaIncasareFM::FormShow()
{
    CalendarX->setSelectedDate(QDate::currentDate());
    pentruFirmaLL->setText(QStringLiteral("Pentru firma ") + denFirma);
}

void TprelClientiDataTVALaIncasareFM::BitBtn1Click()
{
    const bool inceput = dataIncepereRB->isChecked();
    const QDate data = CalendarX->selectedDate();
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query facturi(bd);
        // Both boundary days belong to the regime, hence the different comparisons. With a start
        // on 2024-3-31 an invoice of that day is marked; with an end on 2024-3-31 an invoice of
        // that day keeps its mark and those from 1 April on lose it. Removing the mark writes
        // NULL, not 0.
        facturi.setSql(inceput ? QStringLiteral("UPDATE factura SET tvalaincasare = 1 WHERE idfirma = :pidfirma "
                                                "AND tipdoc = 'FM' AND datafactura >= :pdata")
                               : QStringLiteral("UPDATE factura SET tvalaincasare = NULL WHERE idfirma = :pidfirma "
                                                "AND tipdoc = 'FM' AND datafactura > :pdata"));
        facturi.setParam(QStringLiteral("pidfirma"), idFirma);
        facturi.setParam(QStringLiteral("pdata"), data.toString(QStringLiteral("yyyy-M-d")));
        facturi.exec();
        platform::Query perioada(bd);
        if (inceput) {
            // A new period gets only its start; dataend is left out of the insert and is written
            // later by the other branch.
            perioada.setSql(
                QStringLiteral("INSERT INTO firmatvalaincasare (idfirma, datastart) VALUES (:pidfirma, :pdata)"));
        } else {
            // The partner id in the condition keeps a period that belongs to another partner from
            // being closed.
            perioada.setSql(QStringLiteral("UPDATE firmatvalaincasare SET dataend = :pdata WHERE "
                                           "idfirmatvalaincasare = :pidfirmatvalaincasare AND idfirma = :pidfirma"));
            perioada.setParam(QStringLiteral("pidfirmatvalaincasare"), idFirmaTvaLaIncasare);
        }
        perioada.setParam(QStringLiteral("pidfirma"), idFirma);
        perioada.setParam(QStringLiteral("pdata"), data.toString(QStringLiteral("yyyy-M-d")));
        perioada.exec();
        // Reached only when both statements ran without an error, so marks and period are
        // committed together.
        tranzactie.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Operatiune nereusita!\r\n") + e.message(), QStringLiteral("Atentie"),
                              platform::ui::Icon::Warning);
        return;
    }
    platform::ui::message(QStringLiteral("Operatiune reusita!\r\n"), QStringLiteral("Atentie"),
                          platform::ui::Icon::None);
    // The opener may have set no list, or its query may be closed, so both are checked before the
    // refresh.
    if (perioadeQ && perioadeQ->isActive())
        perioadeQ->refresh();
    close();
}
