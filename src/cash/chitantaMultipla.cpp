/*
 * Issues one receipt for several unpaid invoices of the selected partner. It adds a tickable
 * invoice list to the common receipt window and ties it to the amount and the description: ticking
 * an invoice recomputes both, while a typed amount can be spread over the ticked invoices or over
 * the list in display order. The repartizare functions work on the list itself, so the list is the
 * shared state from which the save takes its rows. Code that changes the list blocks its signals
 * first, otherwise the tick handler would overwrite the amount.
 */
#include "cash/chitantaMultipla.h"
#include "cash/repartizare.h"

#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TchitantaMultiplaFM::TchitantaMultiplaFM(QWidget *parent)
    : TchitantaBazaFM(QStringLiteral("chitantaMultiplaFM"), QStringLiteral("Preluare CHITANTE"), parent)
{
    listaFacturiNeincasateLV = new platform::ui::ListView(this);
    listaFacturiNeincasateLV->setObjectName(QStringLiteral("listaFacturiNeincasateLV"));
    listaFacturiNeincasateLV->setColumns(TutilityFM::coloaneFacturiNeincasate() << QString() << QString() << QString(),
                                         {150, 0, 80, 100, 100, 50, 80, 100, 0, 0, 0});
    marcateIncasateCB = new QCheckBox(QStringLiteral("Afiseaza si facturile marcate ca incasate"), this);
    repartizeazaIncasareBB = new QPushButton(QStringLiteral("Repartizeza incasarea"), this);
    // Shown by leiEBExit() when the amount box is left with no invoice ticked, and hidden again
    // after a save.
    repartizeazaIncasareBB->setVisible(false);

    meniuSuma = new QMenu(this);
    distribuieBifateMI = meniuSuma->addAction(QStringLiteral("Distribuie suma incasata la facturile bifate"));
    meniuSuma->addSeparator();
    distribuieOrdineMI = meniuSuma->addAction(QStringLiteral("Distribuie suma incasata la facturi in ordinea afisarii"));
    leiEB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(leiEB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { meniuSuma->popup(leiEB->mapToGlobal(p)); });
    meniuLista = new QMenu(this);
    marcheazaIncasataMI = meniuLista->addAction(QStringLiteral("Marcheaza factura ca incasata (nu mai apare in lista)"));
    listaFacturiNeincasateLV->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt gives this position in viewport coordinates for a scrolling widget, so it is mapped
    // through viewport() and not through the list.
    connect(listaFacturiNeincasateLV, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { meniuLista->popup(listaFacturiNeincasateLV->viewport()->mapToGlobal(p)); });

    auto *zona = new QWidget(this);
    auto *l = new QVBoxLayout(zona);
    l->setContentsMargins(0, 0, 0, 0);
    auto *sus = new QHBoxLayout;
    sus->addWidget(new QLabel(QStringLiteral("Bifati facturile la care se efectueaza plata"), zona));
    sus->addWidget(marcateIncasateCB);
    sus->addStretch(1);
    sus->addWidget(new QLabel(QStringLiteral("Coduri culori: "), zona));
    auto *partial = new QLabel(QStringLiteral(" Achitata partial "), zona);
    partial->setStyleSheet(QStringLiteral("background: red"));
    auto *integral = new QLabel(QStringLiteral(" Achitata integral "), zona);
    integral->setStyleSheet(QStringLiteral("background: lime"));
    sus->addWidget(partial);
    sus->addWidget(integral);
    sus->addWidget(repartizeazaIncasareBB);
    l->addLayout(sus);
    l->addWidget(listaFacturiNeincasateLV, 1);
    construieste(zona);
    resize(980, 760);

    connect(distribuieBifateMI, &QAction::triggered, this, [this] { repartizeazaLaFacturileBifate(); });
    connect(distribuieOrdineMI, &QAction::triggered, this, [this] { repartizeazaInOrdineaAfisarii(); });
    connect(repartizeazaIncasareBB, &QPushButton::clicked, this, [this] { repartizeazaInOrdineaAfisarii(); });
    connect(marcheazaIncasataMI, &QAction::triggered, this, [this] { marcheazaFacturaIncasataClick(); });
    connect(marcateIncasateCB, &QCheckBox::clicked, this, [this] { incarcaFacturi(); });
    // itemChanged is emitted for the other columns too; only column 0 leads to a recalculation, so
    // a change elsewhere in a row does not reset the amount.
    connect(listaFacturiNeincasateLV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int coloana) {
        if (coloana == 0)
            listaFacturiNeincasateLVClick();
    });
}

TchitantaMultiplaFM::~TchitantaMultiplaFM() = default;

TchitantaMultiplaFM *chitantaMultiplaFM()
{
    return platform::ui::instance<TchitantaMultiplaFM>();
}

void TchitantaMultiplaFM::FormActivate()
{
    TutilityFM *u = utilityFM();
    u->inregistreazaFereastra(objectName(), QStringLiteral("Emitere chitante incasare la una sau mai multe facturi"),
                              windowTitle(), 1, QStringLiteral("cash"));
    u->verificaDreptFereastra(this);
}

// Signals are blocked while the rows are loaded, or itemChanged could recompute the amount and
// description halfway. Without a partner the id passed is 0.
void TchitantaMultiplaFM::incarcaFacturi()
{
    const QSignalBlocker b(listaFacturiNeincasateLV);
    const int idFirma = listaFirmeQ->isActive() && !listaFirmeQ->isEmpty()
        ? listaFirmeQ->field(QStringLiteral("idfirma")).asInteger()
        : 0;
    utilityFM()->incarcaFacturiEmiseNeincasate(listaFacturiNeincasateLV, idFirma, marcateIncasateCB->isChecked());
}

// The list is tested because it is created in this class's constructor, after the base constructor
// has already connected the partner signals.
void TchitantaMultiplaFM::firmaSchimbata()
{
    TchitantaBazaFM::firmaSchimbata();
    if (listaFacturiNeincasateLV)
        incarcaFacturi();
}

void TchitantaMultiplaFM::listaFacturiNeincasateLVClick()
{
    compuneTextReprezentand();
    calculeazaSumaBifate();
}

// setText() does not run the exit handler, so showing the sum does not start leiEBExit(). A sum of
// 1500.5 appears as 1.500,50 where the point separates thousands and the comma decimals.
void TchitantaMultiplaFM::calculeazaSumaBifate()
{
    const QSignalBlocker b(listaFacturiNeincasateLV);
    leiEB->setText(formateazaSuma(repartizare::calculeazaSumaBifate(listaFacturiNeincasateLV)));
}

void TchitantaMultiplaFM::compuneTextReprezentand()
{
    reprezEB->setText(repartizare::compuneTextReprezentand(listaFacturiNeincasateLV));
}

// The inner block ends the signal blocking once the amounts are spread. While it lasts, the tick
// handler cannot replace the typed amount with a sum of the ticked rows.
void TchitantaMultiplaFM::repartizeazaLaFacturileBifate()
{
    {
        const QSignalBlocker b(listaFacturiNeincasateLV);
        repartizare::repartizeazaLaFacturileBifate(listaFacturiNeincasateLV, utilityFM()->textInNumar(leiEB->text()));
    }
    compuneTextReprezentand();
}

void TchitantaMultiplaFM::repartizeazaInOrdineaAfisarii()
{
    {
        const QSignalBlocker b(listaFacturiNeincasateLV);
        repartizare::repartizeazaInOrdineaAfisarii(listaFacturiNeincasateLV, utilityFM()->textInNumar(leiEB->text()),
                                                   monedaDBLCB->keyValue());
    }
    compuneTextReprezentand();
}

bool TchitantaMultiplaFM::verificaRepartizare()
{
    const QSignalBlocker b(listaFacturiNeincasateLV);
    const bool bun = repartizare::verificaRepartizare(listaFacturiNeincasateLV, utilityFM()->textInNumar(leiEB->text()));
    return bun;
}

// The result of the check is not used here, so the operator can leave the box anyway;
// verificaChitanta() repeats it and does stop on false.
void TchitantaMultiplaFM::leiEBExit()
{
    TchitantaBazaFM::leiEBExit();
    repartizeazaIncasareBB->setVisible(utilityFM()->numaraElementeBifate(listaFacturiNeincasateLV) == 0);
    verificaRepartizare();
}

void TchitantaMultiplaFM::marcheazaFacturaIncasataClick()
{
    const int rand = listaFacturiNeincasateLV->selectedRow();
    if (rand < 0)
        return;
    utilityFM()->marcheazaFacturaIncasata(true, listaFacturiNeincasateLV->text(rand, repartizare::IdFactura).toInt());
    incarcaFacturi();
}

// Common checks come first, then those on the invoices and the cash limit. A blank receipt returns
// true early and skips the latter.
bool TchitantaMultiplaFM::verificaChitanta()
{
    bool gata = false;
    if (!verificaAntet(gata, QStringLiteral("Data documentului difera de data calculatorului. \r\nContinuati salvarea "
                                            "documentului cu data specificata ?")))
        return false;
    if (gata)
        return true;
    if (!verificaNumarTastat())
        return false;
    const QString moneda = monedaDBLCB->keyValue();
    // Compares the currency of the ticked rows with that of the receipt, exactly apart from outer
    // spaces, so "eur" and "EUR" differ. The first mismatch stops the check and is selected; row 0
    // is reported as position 1.
    for (int r = 0; r < listaFacturiNeincasateLV->itemCount(); ++r) {
        if (!repartizare::bifat(listaFacturiNeincasateLV, r)
            || listaFacturiNeincasateLV->text(r, repartizare::Moneda).trimmed() == moneda.trimmed())
            continue;
        platform::ui::message(QStringLiteral("Atentie!\r\nMoneda facturii selectate din pozitia ") + QString::number(r + 1)
                                  + QStringLiteral(" difera de moneda in care se emite chitanta"),
                              QString(), platform::ui::Icon::Warning);
        listaFacturiNeincasateLV->setFocus();
        listaFacturiNeincasateLV->selectRow(r);
        return false;
    }
    if (!verificaRepartizare())
        return false;
    if (!utilityFM()->verificaLimitaNumerar(utilityFM()->textInNumar(leiEB->text()))) {
        leiEB->setFocus();
        return false;
    }
    return true;
}

// Gives an invoice id only when a single invoice is ticked, is paid in full and bears the
// receipt's date; otherwise 0. Amounts are compared as text: "119,00" against "119,00" matches,
// "100,00" against "119,00" does not.
int TchitantaMultiplaFM::idFacturaAchitataIntegral()
{
    platform::ui::ListView *l = listaFacturiNeincasateLV;
    if (utilityFM()->numaraElementeBifate(l) >= 2)
        return 0;
    for (int r = 0; r < l->itemCount(); ++r)
        if (repartizare::bifat(l, r) && l->text(r, repartizare::SeAchita) == l->text(r, repartizare::DeIncasat)
            && l->text(r, repartizare::Data).trimmed() == dataEB->text().trimmed())
            return l->text(r, repartizare::IdFactura).toInt();
    return 0;
}

// With two invoices ticked idFacturaLegata is 0, but both still go into aplicari with the part of
// the receipt each one gets.
void TchitantaMultiplaFM::completeazaFacturi(DateChitanta &date)
{
    date.idFacturaLegata = idFacturaAchitataIntegral();
    platform::ui::ListView *l = listaFacturiNeincasateLV;
    for (int r = 0; r < l->itemCount(); ++r)
        if (repartizare::bifat(l, r))
            date.aplicari.append(
                {l->text(r, repartizare::IdFactura).toInt(), repartizare::valoare(l, r, repartizare::SeAchita)});
}

// Runs after the fields are emptied. The list is loaded again to take in the payment just saved,
// and with no amount left there is nothing to distribute.
void TchitantaMultiplaFM::dupaSalvare()
{
    incarcaFacturi();
    repartizeazaIncasareBB->setVisible(false);
}
