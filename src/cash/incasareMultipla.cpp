/*
 * Records one collected amount against several issued invoices of a partner, ticked in a list
 * added to the base collection window. A tick or a change of currency refreshes the exchange rate,
 * the description, the amount on each row and the total; in the other direction, a typed total can
 * be spread over the rows. The list's cells are the working state: the calculations write amounts,
 * rate and currency there, and saving reads them back after the checks. The rate must be in its
 * box before amounts are computed, and code that rewrites rows blocks the list's signals to keep
 * the tick handler from running.
 */
#include "cash/incasareMultipla.h"
#include "cash/chitantaComun.h"
#include "cash/listaFirme.h"
#include "cash/repartizare.h"

#include "admin/utilityCurs.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

using platform::ui::Icon;
using namespace repartizare;

namespace {

// Two decimals, halves to the even neighbour.
double rotunjeste(double v)
{
    // The value is scaled to hundredths, rounded to a whole number and scaled back: 0.125 becomes
    // 12.5, then 12, giving 0.12, while 0.375 becomes 37.5, then 38, giving 0.38.
    return std::nearbyint(v * 100) / 100;
}

// Anything other than Yes counts as a refusal, and No is the default button, so a stray Enter does
// not confirm.
bool intreaba(const QString &text, Icon icon = Icon::Warning)
{
    return platform::ui::ask({QStringLiteral("Atentie"), text, icon, platform::ui::Yes | platform::ui::No, platform::ui::No})
        == platform::ui::Yes;
}

} // namespace

// The base constructor has already built the common boxes and the main layout; this one hides what
// serves a single invoice, adds the rate, the list and the menus, and connects them last, when the
// widgets the handlers use exist.
TincasareMultiplaFM::TincasareMultiplaFM(QWidget *parent)
    : TincasareFM(parent)
{
    setObjectName(QStringLiteral("incasareMultiplaFM"));
    // The invoices come from the ticked rows here, so the boxes that identify one invoice are
    // hidden rather than removed; the base class still holds pointers to them.
    for (QWidget *w : {static_cast<QWidget *>(facturaSeriaEB), static_cast<QWidget *>(dataFacturaEB),
                       static_cast<QWidget *>(dinDataLL)})
        w->setVisible(false);
    leiEB->setToolTip(QStringLiteral("Click dreapta pentru a distribui suma  automat"));
    cursSchimbLL = new QLabel(QStringLiteral("Curs schimb"), this);
    cursSchimbEB = new QLineEdit(this);
    cursSchimb2LL = new QLabel(QStringLiteral("RON"), this);
    for (QWidget *w : {static_cast<QWidget *>(cursSchimbLL), static_cast<QWidget *>(cursSchimbEB),
                       static_cast<QWidget *>(cursSchimb2LL)})
        w->setVisible(false);
    listaFacturiNeincasateLV = new platform::ui::ListView(this);
    listaFacturiNeincasateLV->setObjectName(QStringLiteral("listaFacturiNeincasateLV"));
    QStringList coloane = TutilityFM::coloaneFacturiNeincasate();
    coloane[Moneda] = QStringLiteral("Moneda FACTURA");
    // The three columns appended here start at width 0, which hides them; ajusteazaColoaneValuta
    // widens each one once a row has text in it. The second column also has width 0, yet its cells
    // can be read like the others.
    listaFacturiNeincasateLV->setColumns(coloane << QStringLiteral("Moneda INCASARE") << QStringLiteral("Curs")
                                                 << QStringLiteral("Echivalent"),
                                         {150, 0, 80, 100, 100, 60, 80, 100, 0, 0, 0});
    marcateIncasateCB = new QCheckBox(QStringLiteral("Afiseaza si facturile marcate ca incasate"), this);
    repartizeazaIncasareBB = new QPushButton(QStringLiteral("Repartizeza incasarea"), this);
    repartizeazaIncasareBB->setVisible(false);
    meniuLista = new QMenu(this);
    marcheazaIncasataMI = meniuLista->addAction(QStringLiteral("Marcheaza factura ca incasata (nu mai apare in lista)"));
    ajusteazaMI = meniuLista->addAction(QStringLiteral("Ajusteaza valoarea echivalenta la valoare de incasat"));
    ajusteazaMI->setVisible(false);
    // customContextMenuRequested is emitted only under this policy. The point it brings is
    // relative to the viewport of the list, not to its frame, hence the mapping through
    // viewport().
    listaFacturiNeincasateLV->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listaFacturiNeincasateLV, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { meniuLista->popup(listaFacturiNeincasateLV->viewport()->mapToGlobal(p)); });
    meniuSuma = new QMenu(this);
    distribuieBifateMI = meniuSuma->addAction(QStringLiteral("Distribuie suma incasata la facturile bifate"));
    // The same policy on the amount box replaces the standard cut and paste menu of a line edit
    // with the menu that spreads the amount.
    leiEB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(leiEB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { meniuSuma->popup(leiEB->mapToGlobal(p)); });

    auto *zona = new QWidget(this);
    auto *l = new QVBoxLayout(zona);
    l->setContentsMargins(0, 0, 0, 0);
    auto *curs = new QHBoxLayout;
    curs->addWidget(cursSchimbLL);
    curs->addWidget(cursSchimbEB);
    curs->addWidget(cursSchimb2LL);
    curs->addStretch(1);
    curs->addWidget(marcateIncasateCB);
    curs->addWidget(repartizeazaIncasareBB);
    l->addLayout(curs);
    l->addWidget(new QLabel(QStringLiteral("Bifati facturile la care se efectueaza plata"), zona));
    l->addWidget(listaFacturiNeincasateLV, 1);
    // Inserting at count() - 1 puts the new area just before the last item of the base layout,
    // which stays at the bottom.
    layoutPrincipal->insertWidget(layoutPrincipal->count() - 1, zona, 2);
    resize(1000, 760);

    // activated comes from a choice by the user, not from a currency set by code. The rate is
    // refreshed first because calculeazaSumaBifate divides and multiplies by it.
    connect(monedaDBLCB, &QComboBox::activated, this, [this](int) {
        afiseazaCursSchimb();
        compuneTextReprezentand();
        calculeazaSumaBifate();
    });
    connect(marcateIncasateCB, &QCheckBox::clicked, this, [this] { incarcaFacturi(); });
    // Ticks live in column 0, so changes of text in the amount columns are ignored here.
    connect(listaFacturiNeincasateLV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int coloana) {
        if (coloana == 0)
            listaFacturiNeincasateLVClick();
    });
    connect(distribuieBifateMI, &QAction::triggered, this, [this] { repartizeazaLaFacturileBifate(); });
    connect(repartizeazaIncasareBB, &QPushButton::clicked, this, [this] { repartizeazaLaFacturileBifate(); });
    // Without a selected row there is no invoice id to mark. The reload afterwards applies the
    // filter of the check box to the new state.
    connect(marcheazaIncasataMI, &QAction::triggered, this, [this] {
        const int rand = listaFacturiNeincasateLV->selectedRow();
        if (rand < 0)
            return;
        utilityFM()->marcheazaFacturaIncasata(true, listaFacturiNeincasateLV->text(rand, IdFactura).toInt());
        incarcaFacturi();
    });
    connect(ajusteazaMI, &QAction::triggered, this, [this] { ajusteazaEchivalent(); });
    // The button is offered when nothing is ticked, since repartizeazaLaFacturileBifate can then
    // tick rows by itself. The result of verificaRepartizare is dropped: leaving the box can bring
    // up its question, but the answer blocks nothing at this point.
    onExit(leiEB, [this] {
        leiEB->setText(utilityFM()->formateazaNumar(leiEB->text(), 2));
        repartizeazaIncasareBB->setVisible(utilityFM()->numaraElementeBifate(listaFacturiNeincasateLV) == 0);
        verificaRepartizare();
    });
}

TincasareMultiplaFM::~TincasareMultiplaFM() = default;

TincasareMultiplaFM *incasareMultiplaFM()
{
    return platform::ui::instance<TincasareMultiplaFM>();
}

// An empty date is filled with today's before anything else, because afiseazaCursSchimb returns
// early without one. A date already in the box is kept.
void TincasareMultiplaFM::FormShow()
{
    if (dataEB->text().trimmed().isEmpty())
        dataEB->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    TincasareFM::FormShow();
    nrFacturiBifate = utilityFM()->numaraElementeBifate(listaFacturiNeincasateLV);
    ajusteazaColoaneValuta();
    afiseazaCursSchimb();
}

// This replaces the base version without calling it, so the window is registered, and its access
// right checked, under its own name and title.
void TincasareMultiplaFM::FormActivate()
{
    TutilityFM *u = utilityFM();
    u->inregistreazaFereastra(objectName(), QStringLiteral("Preluare documente incasare la mai multe facturi emise"),
                              windowTitle(), 1, QStringLiteral("cash"));
    u->verificaDreptFereastra(this);
}

// Blocking the signals keeps the filling of rows from running the tick handler, which would
// recompute the total while the list is half loaded. The columns are adjusted afterwards because
// the new rows may need other widths and colours.
void TincasareMultiplaFM::incarcaFacturi()
{
    const QSignalBlocker b(listaFacturiNeincasateLV);
    utilityFM()->incarcaFacturiEmiseNeincasate(listaFacturiNeincasateLV, listaFirme::idFirmaCurenta(listaFirmeQ),
                                               marcateIncasateCB->isChecked());
    ajusteazaColoaneValuta();
}

// The base handling runs before the reload, which takes the partner from the current row of
// listaFirmeQ.
void TincasareMultiplaFM::firmaSchimbata()
{
    TincasareFM::firmaSchimbata();
    if (listaFacturiNeincasateLV)
        incarcaFacturi();
}

// The rate is parsed from the box at each call, so a value typed by hand takes effect in the next
// calculation. The result can be 0, and the methods that divide by it test for that first.
double TincasareMultiplaFM::curs()
{
    return utilityFM()->textInNumarFaraSeparator(cursSchimbEB->text(), QString(principalFM()->separatorMii));
}

// Picks the currency the rate has to be quoted against. A ticked invoice in another currency than
// the collection decides, the first one in list order winning: for a collection in RON with RON
// and EUR invoices ticked, the result is EUR. If the ticked ones all match the collection, the
// result is RON. With nothing ticked it is the currency shared by the whole list, or empty when
// the list is mixed or has no rows.
QString TincasareMultiplaFM::monedaFacturilorBifate()
{
    platform::ui::ListView *l = listaFacturiNeincasateLV;
    const QString c = monedaDBLCB->keyValue().trimmed();
    bool bifat = false;
    for (int r = 0; r < l->itemCount(); ++r) {
        if (!repartizare::bifat(l, r))
            continue;
        bifat = true;
        if (l->text(r, Moneda).trimmed() != c)
            return l->text(r, Moneda).trimmed();
    }
    if (bifat)
        return QStringLiteral("RON");
    QString comuna;
    for (int r = 0; r < l->itemCount(); ++r) {
        const QString f = l->text(r, Moneda).trimmed();
        // The first row has nothing to be compared with; it just sets the common currency.
        if (r > 0 && f != comuna)
            return QString();
        comuna = f;
    }
    return comuna;
}

// Without a date the rate and its visibility stay as they were. Otherwise the rate is read again
// for that date and overwrites the box, including a rate typed by hand.
void TincasareMultiplaFM::afiseazaCursSchimb()
{
    if (dataEB->text().trimmed().isEmpty())
        return;
    // The boxes are hidden before the early returns below, so that a case needing no rate leaves
    // them hidden. Other methods read the visibility of cursSchimbEB as the sign that a rate
    // applies.
    for (QWidget *w : {static_cast<QWidget *>(cursSchimbLL), static_cast<QWidget *>(cursSchimbEB),
                       static_cast<QWidget *>(cursSchimb2LL)})
        w->setVisible(false);
    const QString c = monedaDBLCB->keyValue().trimmed();
    if (c.isEmpty())
        return;
    const QString m = monedaFacturilorBifate();
    const bool ron = c.compare(QLatin1String("RON"), Qt::CaseInsensitive) == 0;
    if (ron && m == c)
        return;
    // A collection in another currency takes the rate of that currency, labelled RON. A collection
    // in RON takes the rate of RON against the currency of the invoices, labelled with that
    // currency. Either way the amount in the invoice currency is the collected amount times the
    // rate.
    if (!ron) {
        cursSchimbEB->setText(curs::citesteCursLaData(c, dataEB->text().trimmed()));
        cursSchimb2LL->setText(QStringLiteral("RON"));
    } else {
        cursSchimbEB->setText(curs::citesteCursFataDeMoneda(QStringLiteral("RON"), dataEB->text().trimmed(), m));
        cursSchimb2LL->setText(m);
    }
    for (QWidget *w : {static_cast<QWidget *>(cursSchimbLL), static_cast<QWidget *>(cursSchimbEB),
                       static_cast<QWidget *>(cursSchimb2LL)})
        w->setVisible(true);
}

// What is left to collect on a row, expressed in the collection currency and rounded to two
// decimals. An invoice with 500 RON due, collected in EUR at a rate of 5, gives 100. With a rate
// of 0 the result is 0 instead of a division by zero.
double TincasareMultiplaFM::deIncasatInMoneda(int rand)
{
    const double rest = valoare(listaFacturiNeincasateLV, rand, DeIncasat);
    if (listaFacturiNeincasateLV->text(rand, Moneda).trimmed() != monedaDBLCB->keyValue().trimmed())
        return curs() == 0 ? 0 : rotunjeste(rest / curs());
    return rotunjeste(rest);
}

// Goes from the ticks to the total. A ticked row keeps the amount it already has, or gets its full
// remaining amount if it has none; an unticked row loses its amounts. In EUR at a rate of 5, a
// ticked invoice of 500 RON counts 100 and one of 40 EUR counts 40, so the total becomes 140. That
// total overwrites what was typed in leiEB.
void TincasareMultiplaFM::calculeazaSumaBifate()
{
    platform::ui::ListView *l = listaFacturiNeincasateLV;
    const QSignalBlocker b(l);
    const QString c = monedaDBLCB->keyValue().trimmed();
    double total = 0;
    for (int r = 0; r < l->itemCount(); ++r) {
        if (!bifat(l, r)) {
            for (int col : {int(SeAchita), int(MonedaIncasare), int(Curs), int(Echivalent)})
                l->setText(r, col, QString());
            continue;
        }
        const bool alta = l->text(r, Moneda).trimmed() != c;
        total += l->text(r, SeAchita).trimmed().isEmpty() ? deIncasatInMoneda(r) : valoare(l, r, SeAchita);
        l->setText(r, Echivalent, QString());
        if (l->text(r, SeAchita).trimmed().isEmpty())
            l->setText(r, SeAchita, alta ? formateazaSuma(curs() == 0 ? 0 : valoare(l, r, DeIncasat) / curs())
                                         : l->text(r, DeIncasat));
        if (alta) {
            l->setText(r, Curs, cursSchimbEB->text());
            l->setText(r, MonedaIncasare, c);
            // The equivalent is computed from the amount as written in the cell, so any rounding
            // of the payment carries over into it.
            l->setText(r, Echivalent, formateazaSuma(valoare(l, r, SeAchita) * curs()));
        } else {
            for (int col : {int(MonedaIncasare), int(Curs), int(Echivalent)})
                l->setText(r, col, QString());
        }
    }
    leiEB->setText(formateazaSuma(total));
    ajusteazaColoaneValuta();
}

// Goes the other way, from the typed total to the rows: each ticked invoice is covered in list
// order until the money runs out. With 250 over invoices of 100, 120 and 80, the rows get 100, 120
// and 30. Rows reached with nothing left are cleared and unticked.
void TincasareMultiplaFM::repartizeazaLaFacturileBifate()
{
    if (cursSchimbEB->isVisible() && cursSchimbEB->text().trimmed().isEmpty()) {
        platform::ui::ask({QStringLiteral("Atentie"),
                           QStringLiteral("Atentie!\r\nCursul de schimb nu este specificat!\r\nSpecificati cursul de schimb."),
                           Icon::Error, platform::ui::Ok, platform::ui::Ok});
        cursSchimbEB->setFocus();
        return;
    }
    platform::ui::ListView *l = listaFacturiNeincasateLV;
    // bifeaza changes column 0, which would run the tick handler, and calculeazaSumaBifate would
    // then overwrite the very total being spread.
    const QSignalBlocker b(l);
    const QString c = monedaDBLCB->keyValue().trimmed();
    double ramas = utilityFM()->textInNumar(leiEB->text());
    int ultimul = -1;
    auto trece = [&](bool bifeazaInainte) {
        for (int r = 0; r < l->itemCount(); ++r) {
            if (bifeazaInainte)
                bifeaza(l, r, true);
            // The remainder is compared in whole hundredths, so a tiny residue of the subtractions
            // is not taken for money still to be spread.
            if (bifat(l, r) && std::llround(ramas * 100) > 0) {
                const double datorat = deIncasatInMoneda(r);
                const double primit = ramas >= datorat ? datorat : ramas;
                ramas = ramas >= datorat ? ramas - datorat : 0;
                l->setText(r, SeAchita, formateazaSuma(primit));
                if (l->text(r, Moneda).trimmed() != c) {
                    l->setText(r, Curs, cursSchimbEB->text());
                    l->setText(r, MonedaIncasare, c);
                    l->setText(r, Echivalent, formateazaSuma(primit * curs()));
                } else {
                    l->setText(r, Curs, QString());
                    l->setText(r, Echivalent, QString());
                    // Here the collection currency is written even when it equals that of the
                    // invoice. coloreaza compares the two cells, so equal text still counts as
                    // unconverted.
                    l->setText(r, MonedaIncasare, l->text(r, Moneda).trimmed());
                }
                ultimul = r;
            } else {
                for (int col : {int(SeAchita), int(MonedaIncasare), int(Curs), int(Echivalent)})
                    l->setText(r, col, QString());
                bifeaza(l, r, false);
            }
        }
    };
    // The first pass respects the user's ticks. If it placed nothing, for instance because no row
    // was ticked, the second ticks the rows in turn until the amount is used up.
    trece(false);
    if (ultimul < 0)
        trece(true);
    // After a Yes the excess goes to the last row that received money: 300 over invoices of 100
    // and 120 leaves 80, and the second row rises to 200. After a No the rows keep their amounts
    // and the typed total stays for correction.
    if (std::llround(ramas * 100) > 0
        && intreaba(QStringLiteral("Atentie!\r\n\r\nSuma incasata este MAI MARE decat totalul de incasat la facturile "
                                   "selectate.\r\nDoriti repartizarea sumei incasate suplimentar la ultima factura bifata ?"
                                   "\rDA - suma incasata la ultima factura va fi mai mare decat valoarea facturii\r\nNU - "
                                   "suma nu va fi repartizata, corectati valoarea incasata"))
        && ultimul >= 0)
        l->setText(ultimul, SeAchita, formateazaSuma(ramas + valoare(l, ultimul, SeAchita)));
    compuneTextReprezentand();
    ajusteazaColoaneValuta();
}

// True means the caller may go on. The amount is compared with the sum due on the ticked rows, and
// an amount equal to or below it passes without a question. With no ticked row, going on means a
// collection applied to no invoice, so that has to be confirmed.
bool TincasareMultiplaFM::verificaRepartizare()
{
    platform::ui::ListView *l = listaFacturiNeincasateLV;
    int bifate = 0;
    double datorat = 0;
    bool strain = false;
    for (int r = 0; r < l->itemCount(); ++r) {
        if (!bifat(l, r))
            continue;
        ++bifate;
        datorat += valoare(l, r, DeIncasat);
        if (!l->text(r, Curs).trimmed().isEmpty() && l->text(r, Moneda).trimmed() != l->text(r, MonedaIncasare).trimmed())
            strain = true;
    }
    if (bifate == 0)
        return intreaba(QStringLiteral(
            "Atentie!\r\n\r\nNu ati bifat nici o factura la care suma incasata sa fie distribuita.\r\nContinuati salvarea "
            "incasarii?\r\n\r\nYES - se salveaza incasarea fara sa fie atasata e o factura\r\nNO - nu se salveaza incasarea "
            "(bifez facturile la care se repartieaza incasarea)"));
    double suma = utilityFM()->textInNumar(leiEB->text());
    // The amounts due are in the currency of the invoices, so a collected amount in another
    // currency is converted before the comparison: 110 EUR at a rate of 5 is compared as 550.
    if (strain && cursSchimbEB->isVisible())
        suma = rotunjeste(suma * curs());
    // The difference is taken in hundredths and its fraction dropped, so less than one hundredth
    // over does not raise a question. For 550 against 500 the surplus is 5000.
    const long long surplus = static_cast<long long>(std::trunc(100 * suma - 100 * datorat));
    if (surplus <= 0)
        return true;
    // When a rate is in use, the message quotes both sums, as the compared amount may have been
    // converted above and differ from the one typed.
    if (monedaDBLCB->keyValue().trimmed() != cursSchimb2LL->text().trimmed() && cursSchimbEB->isVisible())
        return intreaba(QStringLiteral("Atentie!\r\n\r\nSuma achitata ") + formateazaSuma(suma)
                            + QStringLiteral(" este MAI MARE decat total de incasat ") + formateazaSuma(datorat)
                            + QStringLiteral(" la facturile selectate.\r\nModificati corespunzator suma incasata sau bifati "
                                             "facturile corespunzator!\r\nVerificati repartizazrea sumelor!\r\nContinuati ?"),
                        Icon::Error);
    return intreaba(QStringLiteral("Atentie!\r\n\r\nSuma achitata este MAI MARE decat total de incasat la facturile "
                                   "selectate.\r\nDoriti ca ultima factura bifata sa fie achiteta suplimentar?"));
}

// Rebuilds the description from the ticked rows, replacing what the box held. Two ticked invoices
// give "Incasare factura A/x; B/y.", number and date joined by a slash; none gives a lone full
// stop.
void TincasareMultiplaFM::compuneTextReprezentand()
{
    QStringList facturi;
    platform::ui::ListView *l = listaFacturiNeincasateLV;
    for (int r = 0; r < l->itemCount(); ++r)
        if (bifat(l, r))
            facturi << l->text(r, Factura) + QLatin1Char('/') + l->text(r, Data);
    reprezEB->setText(facturi.isEmpty() ? QStringLiteral(".")
                                        : QStringLiteral("Incasare factura ") + facturi.join(QStringLiteral("; "))
                                              + QLatin1Char('.'));
}

// Shows each currency column while at least one row has text in it and hides it otherwise; the
// menu entry that adjusts the equivalent follows that column. It ends by recolouring, so callers
// need no separate call.
void TincasareMultiplaFM::ajusteazaColoaneValuta()
{
    platform::ui::ListView *l = listaFacturiNeincasateLV;
    for (int col : {int(MonedaIncasare), int(Curs), int(Echivalent)}) {
        bool areText = false;
        for (int r = 0; r < l->itemCount() && !areText; ++r)
            areText = !l->text(r, col).isEmpty();
        l->setColumnWidth(col, areText ? 70 : 0);
        if (col == Echivalent)
            ajusteazaMI->setVisible(areText);
    }
    coloreaza();
}

// Green marks a row whose payment matches the amount due to the hundredth, red one that is under
// or over it, and a row without an amount gets the default brush. A converted row is judged by its
// equivalent, which is in the invoice currency like the amount due: 499.99 against 500 compares
// 49999 with 50000 and turns red.
void TincasareMultiplaFM::coloreaza()
{
    platform::ui::ListView *l = listaFacturiNeincasateLV;
    repartizare::coloreazaRanduri(l);
    for (int r = 0; r < l->itemCount(); ++r) {
        const bool convertit = !l->text(r, MonedaIncasare).isEmpty() && l->text(r, MonedaIncasare) != l->text(r, Moneda);
        const int col = convertit ? int(Echivalent) : int(SeAchita);
        QBrush text;
        if (!l->text(r, col).trimmed().isEmpty())
            text = QBrush(std::llround(valoare(l, r, DeIncasat) * 100) == std::llround(valoare(l, r, col) * 100) ? Qt::darkGreen
                                                                                                              : Qt::red);
        // A new colour in column 0 raises itemChanged just as a tick does, which is one more
        // reason why the methods that rewrite rows hold the list's signals until this is done.
        for (int c = 0; c < l->columnCount(); ++c)
            l->item(r)->setForeground(c, text);
    }
}

// Removes a rounding difference left by conversion: 100 due at a rate of 3 is spread as 33.33,
// whose equivalent is 99.99, and this sets it to the 100 due. The paid amount and the rate stay
// unchanged. The adjustment lasts until the next tick or change of currency, when
// calculeazaSumaBifate computes the equivalent again.
void TincasareMultiplaFM::ajusteazaEchivalent()
{
    const int rand = listaFacturiNeincasateLV->selectedRow();
    if (rand < 0 || listaFacturiNeincasateLV->text(rand, Echivalent).isEmpty())
        return;
    const QSignalBlocker b(listaFacturiNeincasateLV);
    listaFacturiNeincasateLV->setText(rand, Echivalent, listaFacturiNeincasateLV->text(rand, DeIncasat));
    coloreaza();
}

// The ticks can change which currency the rate is quoted against, so the rate is refreshed before
// the amounts that depend on it.
void TincasareMultiplaFM::listaFacturiNeincasateLVClick()
{
    nrFacturiBifate = utilityFM()->numaraElementeBifate(listaFacturiNeincasateLV);
    afiseazaCursSchimb();
    compuneTextReprezentand();
    calculeazaSumaBifate();
}

// Runs the checks of the common boxes first and the questions that depend on the list last; the
// first refusal ends the save, with nothing written yet.
bool TincasareMultiplaFM::verificaIncasare()
{
    if (!verificaCampuriIncasare() || !confirmaDocumentPreluat())
        return false;
    if (!utilityFM()->esteDataCurenta(dataEB->text().trimmed())
        && !intreaba(QStringLiteral("Data documentului difera de data calculatorului. \r\nContinuati salvarea documentului "
                                    "cu data specificata ?"))) {
        dataEB->setFocus();
        return false;
    }
    platform::ui::ListView *l = listaFacturiNeincasateLV;
    // Each ticked invoice in another currency is confirmed separately. A refusal selects that row,
    // so the user lands on the invoice named in the message, whose position is counted from 1.
    for (int r = 0; r < l->itemCount(); ++r) {
        if (!bifat(l, r) || l->text(r, Moneda).trimmed() == monedaDBLCB->keyValue().trimmed())
            continue;
        if (platform::ui::ask({QString(),
                               QStringLiteral("Atentie!\r\nMoneda facturii selectate din pozitia ") + QString::number(r + 1)
                                   + QStringLiteral(" difera de moneda in care se emite chitanta.\r\nContinuari salvarea "
                                                    "incasarii ?"),
                               Icon::Question, platform::ui::Yes | platform::ui::No, platform::ui::No})
            != platform::ui::Yes) {
            l->setFocus();
            l->selectRow(r);
            return false;
        }
    }
    return verificaRepartizare();
}

// Saves the payment row and its applications together through salveazaIncasare. If that fails, the
// method returns before clearing anything, so the entered data can be corrected and saved again.
void TincasareMultiplaFM::salveazaBBClick()
{
    if (!verificaIncasare())
        return;
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    const QString mii(p->separatorMii);
    TutilityFM::RandPlata plata = randIncasare();
    // The rate goes on the payment row only when its box is shown and filled; otherwise the value
    // from randIncasare stands.
    if (cursSchimbEB->isVisible() && !cursSchimbEB->text().trimmed().isEmpty())
        plata.cursSchimb = curs();
    struct Aplicare
    {
        int idFactura;
        double suma;
        double curs;
        QString moneda;
        double echivalent;
    };
    // The rows are read into plain values before the save starts, so the callback works with the
    // database alone. The list stays empty when the user agreed to save without an invoice, and
    // the payment row is then written without applications.
    QVector<Aplicare> aplicari;
    platform::ui::ListView *l = listaFacturiNeincasateLV;
    for (int r = 0; r < l->itemCount(); ++r) {
        if (!bifat(l, r))
            continue;
        const double suma = valoare(l, r, SeAchita);
        const QString echivalent = l->text(r, Echivalent);
        // A row without conversion has no rate and no equivalent: it is stored with a rate of 0
        // and with the paid amount itself as the equivalent.
        aplicari.append({l->text(r, IdFactura).toInt(), suma,
                         l->text(r, Curs).trimmed().isEmpty() ? 0.0 : u->textInNumarFaraSeparator(l->text(r, Curs), mii),
                         l->text(r, MonedaIncasare),
                         echivalent.trimmed().isEmpty() ? suma : u->textInNumarFaraSeparator(echivalent, mii)});
    }
    if (!salveazaIncasare(plata, [&](platform::Database &db, int idPlata) {
            for (const Aplicare &a : aplicari)
                TutilityFM::adaugaPlataFacturaValuta(db, a.idFactura, idPlata, a.suma, a.curs, a.moneda, a.echivalent);
        }))
        return;
    // Reached only after a successful save. The reload makes the list reflect the new payment, and
    // the focus returns to the document number for the next entry, unless the window was opened in
    // mode 1, which closes it.
    golesteCampuri();
    incarcaFacturi();
    seriaEB->setFocus();
    if (modDeschidere == 1)
        close();
}

// Clears what belongs to one document and leaves the date, payment method and currency in place
// for the next one. The base version is not called.
void TincasareMultiplaFM::golesteCampuri()
{
    for (QLineEdit *e : {reprezEB, leiEB, seriaEB})
        e->clear();
    firmaLL->clear();
    dinDataLL->clear();
    if (repartizeazaIncasareBB)
        repartizeazaIncasareBB->setVisible(false);
}
