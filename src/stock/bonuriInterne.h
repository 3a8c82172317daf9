#pragma once

// Small helpers the transfer-note and consumption-note windows share.

#include "admin/setareColoaneGridFereastra.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/widgets.h"
#include "catalog/selecteazaLot.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <QString>

namespace bonuri {

// The program's short date format, "dd.mm.yyyy" with ".".
inline void seteazaFormatData()
{
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
}

// The date chosen in the calendar, as "dd.mm.yyyy".
inline QString dataCalendar()
{
    seteazaFormatData();
    platform::ui::showModal(calendarFM());
    return calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
}

// The lot picker on the line's product and warehouse; its choice goes into
// the lot, its entry line and its expiry date.
inline void alegeLot(QLineEdit *lotEB, const QLineEdit *idreperEB, const QLineEdit *idGestEB, QLineEdit *idrepernirLotEB,
                     QLineEdit *dataExpirareEB)
{
    TselecteazaLotFM *lot = selecteazaLotFM();
    lot->lotEB->setText(lotEB->text().trimmed());
    lot->idReperFiltru = idreperEB->text().trimmed().toInt();
    lot->idGestiuneFiltru = idGestEB->text().trimmed().toInt();
    lot->idReperNirAles.clear();
    if (lot->lotEB->text().isEmpty())
        lot->filtreazaLoturi();
    platform::ui::showModal(lot);
    lotEB->setText(lot->lotAles);
    idrepernirLotEB->setText(lot->idReperNirAles);
    dataExpirareEB->setText(lot->dataExpirareAleasa);
}

// "Seteaza vizibilitatea coloanelor si latimea lor": the user's columns of
// the window's line list, edited in the column window, then applied.
inline void seteazaColoaneLista(QWidget *fereastra, platform::ui::ListView *lista, const QString &titluLista)
{
    seteazaColoaneListaFereastra(fereastra, fereastra->objectName(), lista, QStringLiteral("ListView1"), titluLista);
}

// The question asked when a line takes more than its lot holds (stoc above
// 0), or a lot with nothing left; empty when the lot covers the quantity.
inline QString intrebareStocLot(const QString &lot, double stoc, double cantitate, const QString &textStoc)
{
    const QString sfat = QStringLiteral("\r\nModificati cantitatea care se factureaza corespunzator stocului existent "
                                        "pentru lotul specificat, modificati lotul sau selectati produsul corect.")
                         + QStringLiteral("\r\n\r\nContinuati sa adaugati produsul in lista ?");
    auto corectat = [](double x) { return (x * 10000 + 0.1) * 0.0001; };
    if (stoc > 0 && corectat(cantitate * 100) > corectat(stoc * 100))
        return QStringLiteral("ATENTIE! Stocul pentru lotul ") + lot + QStringLiteral(" este ") + textStoc
               + QStringLiteral(" mai mic decat cantitatea care doriti sa o facturati.") + sfat;
    if (stoc <= 0)
        return QStringLiteral("ATENTIE! Stocul pentru lotul ") + lot + QStringLiteral(" este ") + textStoc + sfat;
    return QString();
}

// The program's thousand and decimal separators, as the company set them.
inline void copiazaSeparatori()
{
    platform::formatSettings().thousandSeparator = principalFM()->separatorMii;
    platform::formatSettings().decimalSeparator = principalFM()->separatorZecimal;
}

// A price derived by the window: option 3's decimals.
inline QString formateazaPret(double valoare)
{
    const int zecimale = principalFM()->optiune3;
    return utilityFM()->formateazaNumar(TutilityFM::formateazaValoare(valoare, zecimale), zecimale);
}

// A warning asked with Yes and No; true for Yes.
inline bool intreaba(const QString &text, const QString &titlu, int implicit = platform::ui::No)
{
    return platform::ui::ask({titlu, text, platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No, implicit})
           == platform::ui::Yes;
}

// A message of the notes' checks and saves: a warning unless said otherwise.
inline void mesaj(const QString &text, const QString &titlu, platform::ui::Icon icon = platform::ui::Icon::Warning)
{
    platform::ui::message(text, titlu, icon);
}

// The question asked for a VAT rate that is not among the rates valid at the document's date.
inline QString intrebareCotaTva()
{
    return QStringLiteral("Cota de TVA completata ne se regaseste in COTELE de TVA predefinite sau nu este valida "
                          "pentru data documentului !\n\nCota de TVA preluata este CORECTA ? Data este corecta ?");
}

} // namespace bonuri
