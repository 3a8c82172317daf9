/*
 * Records one payment document of a firm and spreads it over several of its received invoices. A
 * firm chosen by search, in the grid or after adding one leads to firmaSchimbata, which reloads
 * its bank accounts and invoices. Ticking an invoice recomputes the description and the amount,
 * while an edited amount can be spread back over the ticked rows. The list view itself holds the
 * allocation, and salveazaBBClick stores it after valideazaPlata agrees. Methods that refill or
 * redistribute the list block its signals, so that itemChanged does not overwrite the amount being
 * worked on.
 */
#include "cash/preiaPlataMultipla.h"
#include "cash/chitantaComun.h"
#include "cash/filtruTasteSuma.h"
#include "cash/incasare.h"
#include "cash/listaFirme.h"
#include "cash/listaMonede.h"
#include "cash/repartizare.h"

#include "admin/ajutorFerestre.h"
#include "admin/utilityCurs.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "catalog/prelClienti.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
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

TpreiaPlataMultiplaFM::TpreiaPlataMultiplaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("preiaPlataMultiplaFM"));
    setWindowTitle(QStringLiteral("Preia Plata Multipla"));
    resize(980, 760);
    platform::Database &db = principalFM()->facturareDB;
    listaFirmeQ = new platform::Query(db, this);
    contbancaQ = new platform::Query(db, this);
    monedaQ = new platform::Query(db, this);
    modPlataQ = new platform::Query(db, this);
    casierieTT = new platform::Query(db, this);
    emiContBancaQ = new platform::Query(db, this);

    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaFirmeQ);
    DBGrid3 = new platform::ui::DbGrid(this);
    DBGrid3->setDataset(contbancaQ);
    DBGrid3->setMaximumHeight(80);
    firmaLL = new QLabel(this);
    BitBtn3 = new QPushButton(QStringLiteral("Adaugare Firma Noua"), this);
    valPlatitaEB = new QLineEdit(this);
    reprezEB = new QLineEdit(this);
    reprezEB->setMaxLength(250);
    monedaDBLCB = new platform::ui::LookupCombo(this);
    cursSchimbLL = new QLabel(QStringLiteral("Cursul de schimb"), this);
    cursSchimbEB = new QLineEdit(this);
    cursSchimb2LL = new QLabel(QStringLiteral("RON"), this);
    modPlataDBLCB = new platform::ui::LookupCombo(this);
    infoModPlataEB = new QLineEdit(this);
    dataPlataEB = new QLineEdit(this);
    dataPlataEB->setReadOnly(true);
    casierieLL = new QLabel(QStringLiteral("CASA"), this);
    casierieDBLCB = new platform::ui::LookupCombo(this);
    emiContBancaLL = new QLabel(this);
    emiContBancaDBLCB = new platform::ui::LookupCombo(this);
    // The exchange rate fields are later shown by afiseazaCursSchimb, the cash desk and bank
    // account by aplicaVizibilitate. Saving looks at the visibility: a hidden rate is not stored
    // and a hidden cash desk is not asked for.
    for (QWidget *w : {static_cast<QWidget *>(cursSchimbLL), static_cast<QWidget *>(cursSchimbEB),
                       static_cast<QWidget *>(cursSchimb2LL), static_cast<QWidget *>(casierieLL),
                       static_cast<QWidget *>(casierieDBLCB), static_cast<QWidget *>(emiContBancaLL),
                       static_cast<QWidget *>(emiContBancaDBLCB)})
        w->setVisible(false);
    marcateIncasateCB = new QCheckBox(QStringLiteral("Afiseaza si facturile marcate ca incasate"), this);
    listaFacturiNeplatiteLV = new platform::ui::ListView(this);
    listaFacturiNeplatiteLV->setObjectName(QStringLiteral("listaFacturiNeplatiteLV"));
    // IdFactura, Moneda, DeIncasat and SeAchita are used below as column positions in this list,
    // so they must keep the order given by coloaneFacturiNeincasate. The widths follow the same
    // order, and the second column has width 0.
    listaFacturiNeplatiteLV->setColumns(TutilityFM::coloaneFacturiNeincasate(), {150, 0, 80, 100, 100, 60, 80, 100});
    salveazaBB = new QPushButton(QStringLiteral("Salveaza plata"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    meniuLista = new QMenu(this);
    distribuieBifateMI = meniuLista->addAction(QStringLiteral("Distribuie suma platita la facturile bifate"));
    marcheazaAchitataMI = meniuLista->addAction(QStringLiteral("Marcheaza factura ca achitata (nu mai apare in lista)"));
    listaFacturiNeplatiteLV->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listaFacturiNeplatiteLV, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { meniuLista->popup(listaFacturiNeplatiteLV->viewport()->mapToGlobal(p)); });
    meniuSuma = new QMenu(this);
    // The same action sits in both menus, so one connection below serves the list and the amount
    // field.
    meniuSuma->addAction(distribuieBifateMI);
    distribuieOrdineMI = meniuSuma->addAction(QStringLiteral("Distribuie suma platita la facturi ordine"));
    valPlatitaEB->setContextMenuPolicy(Qt::CustomContextMenu);
    // Unlike the list, a line edit is no scroll area, so the point is mapped from the widget
    // itself.
    connect(valPlatitaEB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { meniuSuma->popup(valPlatitaEB->mapToGlobal(p)); });

    auto *cautare = new QHBoxLayout;
    cautare->addWidget(new QLabel(QStringLiteral("Cauta Firma dupa Denumire"), this));
    cautare->addWidget(Edit1, 2);
    cautare->addWidget(new QLabel(QStringLiteral("CIF/CNP"), this));
    cautare->addWidget(Edit2, 1);
    cautare->addWidget(BitBtn3);
    auto *firma = new QHBoxLayout;
    firma->addWidget(new QLabel(QStringLiteral("Cumparator :"), this));
    firma->addWidget(firmaLL, 1);
    auto *plata = new QGridLayout;
    interfata::adaugaRand(plata, 0, QStringLiteral("Valoare platita"), valPlatitaEB);
    plata->addWidget(monedaDBLCB, 0, 2);
    plata->addWidget(cursSchimbLL, 0, 3);
    plata->addWidget(cursSchimbEB, 0, 4);
    plata->addWidget(cursSchimb2LL, 0, 5);
    interfata::adaugaRand(plata, 1, QStringLiteral("Reprezentand"), reprezEB);
    interfata::adaugaRand(plata, 2, QStringLiteral("Modalitatea de plata"), modPlataDBLCB);
    interfata::adaugaRand(plata, 2, QStringLiteral("Nr.documentPlata"), infoModPlataEB, 2);
    interfata::adaugaRand(plata, 3, QStringLiteral("Din data"), dataPlataEB);
    plata->addWidget(casierieLL, 3, 2);
    plata->addWidget(casierieDBLCB, 3, 3);
    plata->addWidget(emiContBancaLL, 4, 0);
    plata->addWidget(emiContBancaDBLCB, 4, 1);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(salveazaBB);
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cautare);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(firma);
    layout->addWidget(DBGrid3);
    layout->addLayout(plata);
    layout->addWidget(marcateIncasateCB);
    layout->addWidget(new QLabel(QStringLiteral("Bifati facturile la care se efectueaza plata"), this));
    layout->addWidget(listaFacturiNeplatiteLV, 2);
    layout->addLayout(jos);

    onKeyPress(valPlatitaEB, filtruTasteSuma(QStringLiteral("Valoarea accepta numai CIFRE !")));
    // The amount is formatted first because verificaRepartizare reads it back from the field. Its
    // answer is ignored here, where leaving the field merely offers the redistribution;
    // valideazaPlata calls it again and does obey the result.
    onExit(valPlatitaEB, [this] {
        valPlatitaEB->setText(utilityFM()->formateazaNumar(valPlatitaEB->text(), 2));
        verificaRepartizare();
    });
    // Typed blanks are dropped and letters become upper case, whatever the payment method.
    onKeyPress(infoModPlataEB, [](QChar &tasta) {
        if (tasta == QLatin1Char(' '))
            tasta = QChar();
        else
            tasta = tasta.toUpper();
    });
    interfata::laClick(dataPlataEB, [this] {
        platform::ui::showModal(calendarFM());
        dataPlataEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
        valPlatitaEB->setFocus();
    });
    interfata::laTastaEliberata(Edit1, [this] { cautaFirme(); });
    // Typing a fiscal code clears the name first, so cautaFirme searches with an empty name.
    // Clearing from code releases no key, so the search runs once.
    interfata::laTastaEliberata(Edit2, [this] {
        Edit1->clear();
        cautaFirme();
    });
    // Two signals lead to the same method because a reopened query can stand on another firm
    // without the grid reporting a row change.
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this](int) { firmaSchimbata(); });
    connect(listaFirmeQ, &platform::Query::reopened, this, [this] { firmaSchimbata(); });
    connect(monedaDBLCB, &QComboBox::currentIndexChanged, this, [this](int) { afiseazaCursSchimb(); });
    connect(modPlataDBLCB, &QComboBox::currentIndexChanged, this, [this](int) {
        // aplicaVizibilitate receives the query and not the chosen key, so the query has to stand
        // on that method first.
        modPlataQ->locate(QStringLiteral("codmodplata"), modPlataDBLCB->keyValue().toInt());
        documentPlata::aplicaVizibilitate(modPlataQ, optiune26, casierieLL, casierieDBLCB, casierieTT, emiContBancaLL,
                                          emiContBancaDBLCB);
    });
    // Only changes in column 0 matter here; edits in the other columns leave the description and
    // the amount alone. The amount is overwritten by each such change, which is why redistribution
    // runs with the signals blocked.
    connect(listaFacturiNeplatiteLV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int coloana) {
        if (coloana != 0)
            return;
        compuneTextReprezentand();
        calculeazaSumaBifate();
    });
    connect(distribuieBifateMI, &QAction::triggered, this, [this] { repartizeazaLaFacturileBifate(); });
    connect(distribuieOrdineMI, &QAction::triggered, this, [this] { repartizeazaInOrdineaAfisarii(); });
    connect(marcheazaAchitataMI, &QAction::triggered, this, [this] {
        // Acts on the selected row, not on the ticked ones, and does nothing when no row is
        // selected. The reload afterwards shows the list as it stands once the invoice is marked.
        const int rand = listaFacturiNeplatiteLV->selectedRow();
        if (rand < 0)
            return;
        utilityFM()->marcheazaFacturaIncasata(true, listaFacturiNeplatiteLV->text(rand, IdFactura).toInt());
        firmaSchimbata();
    });
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        platform::ui::showModal(prelClientiFM());
        // The refresh must come before locate, or a firm just added would not be among the rows to
        // find. firmaSchimbata is then called directly, so the account and invoice lists match the
        // located firm.
        listaFirmeQ->refresh();
        listaFirmeQ->locate(QStringLiteral("idfirma"), prelClientiFM()->idFirmaAleasa);
        firmaSchimbata();
        DBGrid1->setFocus();
    });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TpreiaPlataMultiplaFM::~TpreiaPlataMultiplaFM() = default;

TpreiaPlataMultiplaFM *preiaPlataMultiplaFM()
{
    return platform::ui::instance<TpreiaPlataMultiplaFM>();
}

// Prepares the window around idFirma and codValuta, which are read here and not set. The lists are
// opened before aplicaVizibilitate, and the exchange rate comes after the currency has been
// chosen.
void TpreiaPlataMultiplaFM::FormShow()
{
    optiune26 = utilityFM()->citesteSetare(26) ? 1 : 0;
    listaMonede::deschide(monedaQ, monedaDBLCB);
    // The first currency is the default, or none when the list is empty; a codValuta that is set
    // then replaces it.
    monedaDBLCB->setCurrentIndex(monedaQ->isEmpty() ? -1 : 0);
    if (!codValuta.isEmpty())
        monedaDBLCB->setKeyValue(codValuta);
    incarcaFirma(idFirma);
    documentPlata::deschideModuriPlata(modPlataQ, modPlataDBLCB, false);
    documentPlata::deschideConturiProprii(emiContBancaQ, emiContBancaDBLCB, emiContBancaLL);
    documentPlata::aplicaVizibilitate(modPlataQ, optiune26, casierieLL, casierieDBLCB, casierieTT, emiContBancaLL,
                                      emiContBancaDBLCB);
    afiseazaCursSchimb();
    modPlataDBLCB->setFocus();
}

void TpreiaPlataMultiplaFM::FormActivate()
{
    // The description is the same text the single payment window registers, so the object name and
    // the title are what tell the two apart.
    TutilityFM *u = utilityFM();
    u->inregistreazaFereastra(objectName(), QStringLiteral("Preia Plata la Facturi intrate"), windowTitle(), 1,
                              QStringLiteral("cash"));
    u->verificaDreptFereastra(this);
}

// Opens the firm list for the given id. firmaSchimbata is called explicitly so that the accounts
// and invoices are loaded without relying on a signal.
void TpreiaPlataMultiplaFM::incarcaFirma(int id)
{
    listaFirme::deschide(listaFirmeQ, id, false);
    listaFirme::coloane(DBGrid1);
    firmaSchimbata();
}

// Passes both filters on together. The columns are set again after the search, and the dependent
// lists then follow the firm that is current in the result.
void TpreiaPlataMultiplaFM::cautaFirme()
{
    listaFirme::cauta(listaFirmeQ, Edit1->text(), Edit2->text(), false);
    listaFirme::coloane(DBGrid1);
    firmaSchimbata();
}

// Brings everything that depends on the firm in line with the current row: the name, the open bank
// accounts and the unpaid invoices. It also runs when there is no firm.
void TpreiaPlataMultiplaFM::firmaSchimbata()
{
    const int id = listaFirme::idFirmaCurenta(listaFirmeQ);
    // An id of 0 or less leaves the label empty, and valideazaPlata relies on that empty label to
    // report that no firm is chosen.
    firmaLL->setText(id > 0 ? listaFirmeQ->field(QStringLiteral("denfirma")).asString() : QString());
    contbancaQ->close();
    contbancaQ->setSql(QStringLiteral("SELECT c.nrcont, b.denbanca FROM contbanca c LEFT JOIN banca b ON b.idbanca = c.idbanca "
                                      "WHERE c.idfirma = :pidfirma AND c.inchis IS NULL ORDER BY b.denbanca"));
    contbancaQ->setParam(QStringLiteral("pidfirma"), id);
    contbancaQ->open();
    DBGrid3->setColumns({QStringLiteral("nrcont"), QStringLiteral("denbanca")},
                        {QStringLiteral("Cod IBAN"), QStringLiteral("Denumire Banca")});
    // Filling the rows would otherwise fire itemChanged and recompute the description and the
    // amount while the list is half loaded. The block lasts until the method returns.
    const QSignalBlocker b(listaFacturiNeplatiteLV);
    utilityFM()->incarcaFacturiPrimiteNeachitate(listaFacturiNeplatiteLV, id, marcateIncasateCB->isChecked());
}

// Shows the exchange rate only for a foreign currency. Without a payment date there is no day to
// look up, so the method leaves the fields as they are.
void TpreiaPlataMultiplaFM::afiseazaCursSchimb()
{
    if (dataPlataEB->text().trimmed().isEmpty())
        return;
    // Hidden first, so that going from a foreign currency back to RON also removes the earlier
    // rate from view and, with it, from what is saved.
    for (QWidget *w : {static_cast<QWidget *>(cursSchimbLL), static_cast<QWidget *>(cursSchimbEB),
                       static_cast<QWidget *>(cursSchimb2LL)})
        w->setVisible(false);
    const QString moneda = monedaDBLCB->keyValue();
    if (moneda.isEmpty() || moneda.compare(QLatin1String("RON"), Qt::CaseInsensitive) == 0)
        return;
    // The text is set before the fields appear, so the user does not see the rate of the previous
    // currency.
    cursSchimbEB->setText(curs::citesteCursLaData(moneda, dataPlataEB->text().trimmed()));
    for (QWidget *w : {static_cast<QWidget *>(cursSchimbLL), static_cast<QWidget *>(cursSchimbEB),
                       static_cast<QWidget *>(cursSchimb2LL)})
        w->setVisible(true);
}

// Replaces the whole description, including anything typed by hand. The namespace must be written
// out, because the member of the same name hides the free function.
void TpreiaPlataMultiplaFM::compuneTextReprezentand()
{
    reprezEB->setText(repartizare::compuneTextReprezentand(listaFacturiNeplatiteLV, textePlata()));
}

void TpreiaPlataMultiplaFM::calculeazaSumaBifate()
{
    const QSignalBlocker b(listaFacturiNeplatiteLV);
    valPlatitaEB->setText(formateazaSuma(repartizare::calculeazaSumaBifate(listaFacturiNeplatiteLV)));
}

// Spreads the typed amount over the ticked invoices. The signals stay blocked meanwhile, since a
// change in column 0 would call calculeazaSumaBifate and replace the very amount being spread. The
// inner braces end the block before the description is composed, once, from the finished rows.
void TpreiaPlataMultiplaFM::repartizeazaLaFacturileBifate()
{
    {
        const QSignalBlocker b(listaFacturiNeplatiteLV);
        repartizare::repartizeazaLaFacturileBifate(listaFacturiNeplatiteLV, utilityFM()->textInNumar(valPlatitaEB->text()),
                                                   textePlata());
    }
    compuneTextReprezentand();
}

// Works like the method above, but follows the order of display and also hands over the chosen
// currency. The description is again composed after the rows have settled.
void TpreiaPlataMultiplaFM::repartizeazaInOrdineaAfisarii()
{
    {
        const QSignalBlocker b(listaFacturiNeplatiteLV);
        repartizare::repartizeazaInOrdineaAfisarii(listaFacturiNeplatiteLV, utilityFM()->textInNumar(valPlatitaEB->text()),
                                                   monedaDBLCB->keyValue(), textePlata());
    }
    compuneTextReprezentand();
}

// Compares the typed amount with the ticked rows and returns false only when the user answers No.
// With dues of 100 and 50 and an amount of 120, the difference is -3000 hundredths. If the rows
// still allocate 150, the user is asked about redistribution; if they already allocate 100 and 20,
// the split is accepted as it stands.
bool TpreiaPlataMultiplaFM::verificaRepartizare()
{
    platform::ui::ListView *l = listaFacturiNeplatiteLV;
    int bifate = 0;
    double alocat = 0;
    double datorat = 0;
    for (int r = 0; r < l->itemCount(); ++r) {
        if (!bifat(l, r))
            continue;
        ++bifate;
        alocat += valoare(l, r, SeAchita);
        datorat += valoare(l, r, DeIncasat);
    }
    // A payment without ticked invoices has nothing to compare; valideazaPlata asks about that
    // case separately.
    if (bifate == 0)
        return true;
    const double suma = utilityFM()->textInNumar(valPlatitaEB->text());
    // Counted in hundredths and truncated, so a gap below one hundredth counts as equal. This
    // absorbs the noise of doubles: 0.3 against 0.1 + 0.2 differs by a tiny fraction and gives 0.
    const long long d = static_cast<long long>(std::trunc(suma * 100 - datorat * 100));
    if (d < 0 && std::llround(suma * 100) != std::llround(alocat * 100)) {
        // A single ticked invoice can only take the whole amount, so it is redistributed without a
        // question. With several, No is the default button and leaves the rows untouched.
        if (bifate > 1
            && platform::ui::ask({QStringLiteral("Atentie"),
                                  QStringLiteral("Atentie!\r\n\r\nSuma achitata este MAI MICA decat total de incasat la "
                                                 "facturile selectate si difera de valoarea care se achita la fiecare "
                                                 "factura.\r\nDoriti repartizarea sumei incasate la facturile selectate?\r\n"
                                                 "(Recalculeaza coloana \"Se achita\" din lista)"),
                                  Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
                != platform::ui::Yes)
            return false;
        repartizeazaLaFacturileBifate();
        return true;
    }
    // An amount of 200 against dues of 150 gives 5000 and needs consent. The rows are not changed
    // here, so the surplus is not assigned to an invoice.
    if (d > 0)
        return platform::ui::ask({QStringLiteral("Atentie"),
                                  QStringLiteral("Atentie!\r\n\r\nSuma achitata este MAI MARE decat total de incasat la "
                                                 "facturile selectate.\r\nDoriti sa luati o plata mai mare ?"),
                                  Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
            == platform::ui::Yes;
    return true;
}

// Looks for the document by number, method and firm, without tying it to an invoice. A match leads
// to a question and not to a refusal, since one document may pay several invoices.
bool TpreiaPlataMultiplaFM::existaDocumentPlata()
{
    return documentPlata::existaLaFirma(infoModPlataEB->text().trimmed(), modPlataDBLCB->keyValue().toInt(),
                                        listaFirme::idFirmaCurenta(listaFirmeQ));
}

// Runs from plain field checks to questions, and the order matters at the end: verificaRepartizare
// can rewrite the allocation, so it comes last, when no other check can still cancel the save.
bool TpreiaPlataMultiplaFM::valideazaPlata()
{
    const QString titlu = QStringLiteral("Preluare incompleta!");
    // Returns true for a missing field after the message and the change of focus, so the || chain
    // below reports just the first gap.
    auto lipsa = [&](bool gol, const QString &text, QWidget *focus) {
        if (!gol)
            return false;
        platform::ui::message(text, titlu, Icon::Warning);
        focus->setFocus();
        return true;
    };
    if (lipsa(modPlataDBLCB->currentText().trimmed().isEmpty(), QStringLiteral("Nu ati selectat modalitatea de incasare!"),
              modPlataDBLCB)
        || lipsa(infoModPlataEB->text().trimmed().isEmpty(),
                 QStringLiteral("Nu ati completat seria documentului de incasare!"), infoModPlataEB)
        || lipsa(dataPlataEB->text().trimmed().isEmpty(), QStringLiteral("Nu ati selectat data emiterii documentului de plata!"),
                 dataPlataEB)
        || lipsa(casierieDBLCB->isVisible() && casierieDBLCB->keyValue().isEmpty(),
                 QStringLiteral("Nu ati selectat CASA in care se face operatiunea!"), casierieDBLCB)
        || lipsa(firmaLL->text().trimmed().isEmpty(), QStringLiteral("Nu ati selectat firma de la care se face incasarea!"),
                 reprezEB)
        || lipsa(valPlatitaEB->text().trimmed().isEmpty(),
                 QStringLiteral("Nu ati completat valoarea documentului de incasare!"), valPlatitaEB)
        || lipsa(reprezEB->text().trimmed().isEmpty(), QStringLiteral("Nu ati completat ce reprezinta incasarea!"), reprezEB))
        return false;
    platform::ui::ListView *l = listaFacturiNeplatiteLV;
    // Zero ticked invoices is allowed after confirmation; the payment is then stored without
    // invoice links.
    if (utilityFM()->numaraElementeBifate(l) == 0
        && platform::ui::ask({QStringLiteral("Atentie"),
                              QStringLiteral("Atentie!\r\n\r\nNu ati bifat nici o factura.\r\nSuma achitata nu va fi atasata "
                                             "de o factura, va apare doar ca o plata efectuata catre furnizor. Corect ? "),
                              Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
            != platform::ui::Yes)
        return false;
    // Only the answer Yes continues; otherwise the focus returns to the document number so it can
    // be changed.
    if (existaDocumentPlata()
        && platform::ui::ask({titlu,
                              QStringLiteral("ATENTIE!\n\nAcest document a fost preluat. Cu acest document s-au platit mai "
                                             "multe facturi?"),
                              Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
            != platform::ui::Yes) {
        infoModPlataEB->setFocus();
        return false;
    }
    // Each ticked invoice must be in the payment currency, because verificaRepartizare adds the
    // amounts without conversion. With RON chosen and a ticked EUR invoice in row index 2, the
    // message names position 3 and that row is selected. Unticked rows may have any currency.
    for (int r = 0; r < l->itemCount(); ++r) {
        if (!bifat(l, r) || l->text(r, Moneda).trimmed() == monedaDBLCB->keyValue().trimmed())
            continue;
        platform::ui::message(QStringLiteral("Atentie!\r\nMoneda facturii selectate din pozitia ") + QString::number(r + 1)
                                  + QStringLiteral(" difera de moneda in care se emite chitanta"),
                              QString(), Icon::Warning);
        l->setFocus();
        l->selectRow(r);
        return false;
    }
    return verificaRepartizare();
}

void TpreiaPlataMultiplaFM::salveazaBBClick()
{
    // Validation comes before anything is collected, because it may redistribute the amount and so
    // change the values read below.
    if (!valideazaPlata())
        return;
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    TutilityFM::RandPlata plata;
    plata.idOperatiune = 2;
    plata.codModPlata = modPlataDBLCB->keyValue().toInt();
    plata.nrDocPlata = infoModPlataEB->text();
    plata.dataSql = u->convertesteDataPentruSql(dataPlataEB->text().trimmed());
    plata.valoare = u->textInNumar(valPlatitaEB->text());
    plata.codValuta = monedaDBLCB->keyValue();
    plata.observatii = reprezEB->text();
    plata.idFirma = listaFirme::idFirmaCurenta(listaFirmeQ);
    // A rate is stored only when its field is visible and filled; otherwise cursSchimb keeps its
    // initial value.
    if (cursSchimbEB->isVisible() && !cursSchimbEB->text().trimmed().isEmpty())
        plata.cursSchimb = u->textInNumarFaraSeparator(cursSchimbEB->text(), QString(p->separatorMii));
    documentPlata::completeazaCasaSiCont(plata, casierieDBLCB, emiContBancaDBLCB);
    // Collected from the list before the transaction begins, as pairs of invoice id and the amount
    // applied to it. Their total may be lower than the payment: with an accepted surplus, a
    // payment of 200 can carry links of 100 and 50.
    QVector<QPair<int, double>> aplicari;
    platform::ui::ListView *l = listaFacturiNeplatiteLV;
    for (int r = 0; r < l->itemCount(); ++r)
        if (bifat(l, r))
            aplicari.append({l->text(r, IdFactura).toInt(), valoare(l, r, SeAchita)});
    platform::Database &db = p->facturareDB;
    try {
        // The payment row comes first, since each link needs its id, and the commit follows the
        // last link. An error on the way skips the commit, so a payment is not stored with part of
        // its invoices.
        platform::Transaction t(db);
        const int idPlata = TutilityFM::insereazaPlata(db, plata);
        for (const auto &a : aplicari)
            TutilityFM::adaugaPlataFactura(db, a.first, idPlata, a.second);
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::error(QStringLiteral("Salvare document plata nereusita!\r\n\r\n") + e.message(), QStringLiteral("Eroare"));
        // The fields and ticks are left alone after a failure, so the save can be repeated.
        return;
    }
    // Emptied only after a successful commit. The date, currency and method stay for the next
    // document, and firmaSchimbata reads the invoices again so the list reflects what was just
    // paid.
    reprezEB->clear();
    infoModPlataEB->clear();
    valPlatitaEB->clear();
    firmaSchimbata();
}
