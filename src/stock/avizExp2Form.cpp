// The controls of the delivery-note window and their layout (fits 1366x768).
#include "stock/avizExp2.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/controaleNumite.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds the delivery-note window in its constructor and gives the rest of the class a small
// interface to its two lists. Control creation comes first, then the signal connections, then the
// menu connections, because the later steps need the widgets to exist. The widgets are also the
// working memory of the note: hidden edits carry the ids of the product being edited, ListView1
// holds the lines and the first row of ListView3 holds the buyer. The cell helpers at the end skip
// column 0 of a list, so their column numbers are one lower than the position in the list.
TavizExp2FM *avizExp2FM()
{
    return platform::ui::instance<TavizExp2FM>();
}

TavizExp2FM::TavizExp2FM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("avizExp2FM"));
    setWindowTitle(QStringLiteral("Preluare A V I Z  de  Expeditie "));
    // Ends with a space so that a condition or an ordering can be appended directly.
    sqlBazaSerii = QStringLiteral("SELECT * FROM seriedoc ");
    creeazaControale();
    conecteaza();
    conecteazaMeniuri();
}

// Nothing is deleted by hand: the widgets and layouts have the form as parent or ancestor, and Qt
// destroys them with it.
TavizExp2FM::~TavizExp2FM() = default;

// Works in two passes per section: the controls are created and set up first, then a block in
// braces places them in the layout of their group box. The sections are joined into the window
// layout only at the end, once every panel exists. Controls created here but not placed in a
// layout are hidden; making one visible without placing it would show it in the top left corner,
// over the other controls.
void TavizExp2FM::creeazaControale()
{
    using controale::numit;
    // The queries below keep working on the main window's database, so principalFM() must already
    // be usable when this form is constructed.
    platform::Database &db = principalFM()->facturareDB;
    // Each query gets the form as parent and its member name as object name. No SQL is set here,
    // so code that uses one has to give it a statement first or test whether it is open, as
    // adaugaTaxeProdus() does with denGestQ.
    auto interogare = [&](const char *nume) {
        auto *q = new platform::Query(db, this);
        q->setObjectName(QLatin1String(nume));
        return q;
    };
    auto camp = [&](const char *nume) { return numit(new QLineEdit(this), nume); };
    // Hidden edits store values as text next to the visible fields. They go into no layout, and
    // whatever fills the line editor has to set or clear them together with the visible fields, or
    // the next added line would carry ids of the previous product.
    auto ascuns = [&](const char *nume) {
        QLineEdit *e = camp(nume);
        e->setVisible(false);
        return e;
    };
    auto eticheta = [&](const char *nume, const QString &text) { return numit(new QLabel(text, this), nume); };
    auto bifa = [&](const char *nume, const QString &text) { return numit(new QCheckBox(text, this), nume); };
    auto buton = [&](const char *nume, const QString &text) { return numit(new QPushButton(text, this), nume); };
    auto lista = [&](const char *nume) { return numit(new platform::ui::LookupCombo(this), nume); };
    auto memo = [&](const char *nume) { return numit(new QPlainTextEdit(this), nume); };
    auto grup = [&](const char *nume, const QString &titlu) { return numit(new QGroupBox(titlu, this), nume); };

    // The queries come before the lookup combos, but the two are not tied together here: a combo
    // gets its rows later through setDataset(), as denGestDBLCB does from denGestQ.
    serieQ = interogare("serieQ");
    monedaQ = interogare("monedaQ");
    mijlTranspQ = interogare("mijlTranspQ");
    umQ = interogare("umQ");
    denGestQ = interogare("denGestQ");
    coefQ = interogare("coefQ");
    reduceriGrupeQ = interogare("reduceriGrupeQ");

    // ---- header
    panelData = grup("panelData", QStringLiteral("Date aviz"));
    dataEB = camp("dataEB");
    // Read-only because other code relies on the text being a date: the tax lookup converts it for
    // SQL and the bonus check passes it on as it stands.
    dataEB->setReadOnly(true);
    dataEB->setFixedWidth(90);
    serieDBLCB = lista("serieDBLCB");
    numarLL = eticheta("numarLL", QString());
    nrAvizEB = camp("nrAvizEB");
    nrAvizEB->setMaximumWidth(80);
    // A hidden widget takes no room in a Qt layout, so this field can keep its place after numarLL
    // and appear there when it is made visible.
    nrAvizEB->setVisible(false);
    monedaDBLCB = lista("monedaDBLCB");
    monedaDBLCB->setMaximumWidth(240);
    descrEB = camp("descrEB");
    alteDateMM = memo("alteDateMM");
    alteDateMM->setVisible(false);
    {
        // The controls were created with the form as parent, but a layout moves the widgets it
        // receives to the widget it is installed on. From here on they are children of panelData,
        // so hiding or disabling the group box affects them too. A control that was explicitly
        // hidden before the move stays hidden.
        auto *l = new QHBoxLayout(panelData);
        l->addWidget(new QLabel(QStringLiteral("Data avizului"), this));
        l->addWidget(dataEB);
        l->addWidget(new QLabel(QStringLiteral("Seria"), this));
        l->addWidget(serieDBLCB);
        l->addWidget(numarLL);
        l->addWidget(nrAvizEB);
        l->addWidget(new QLabel(QStringLiteral("Moneda"), this));
        l->addWidget(monedaDBLCB);
        l->addWidget(new QLabel(QStringLiteral("Descriere"), this));
        l->addWidget(descrEB, 1);
        Image1 = numit(new QPushButton(QStringLiteral("Setari"), this), "Image1");
        Image1->setToolTip(QStringLiteral("Modificare setari curente -> Configurare APLICATIE"));
        l->addWidget(Image1);
    }

    // ---- client
    panelCumparator = grup("panelCumparator", QStringLiteral("Cumparator"));
    alegeFirmaBB = buton("alegeFirmaBB", QStringLiteral("Cumparator"));
    alegeFirmaBB->setToolTip(QStringLiteral("Selecteaza / Adauga / Modifica Date Firma"));
    ListView3 = numit(new platform::ui::ListView(this), "ListView3");
    // Captions and widths are matched by position, twelve of each, so a new column needs an entry
    // in both lists. Width 0 hides a column but keeps its text readable; here that applies to
    // idfirma and idpunctlucru. Inserting a column before them also shifts the numbers used with
    // textFirma(): idfirma is at position 5 and is read as 4.
    ListView3->setColumns({QStringLiteral("Denumire firma"), QStringLiteral("Cod fiscal"), QStringLiteral("Nr.reg.comert"),
                           QStringLiteral("Adresa"), QStringLiteral("Judet"), QStringLiteral("idfirma"),
                           QStringLiteral("Firma Punct Lucru"), QStringLiteral("Adresa Punct Lucru"),
                           QStringLiteral("Cod Fiscal Punct Lucru"), QStringLiteral("Judet Punct Lucru"),
                           QStringLiteral("Tara Punct Lucru"), QStringLiteral("idpunctlucru")},
                          {120, 80, 80, 150, 80, 0, 100, 100, 50, 50, 50, 0});
    // Room for little more than the header and one row, which is enough because textFirma() reads
    // row 0 only.
    ListView3->setMaximumHeight(48);
    bancaLL = eticheta("bancaLL", QString());
    nrcontLL = eticheta("nrcontLL", QString());
    idbancaLL = eticheta("idbancaLL", QString());
    // The two id labels store the bank and the bank account behind the visible names. They are
    // never placed in the layout below.
    idbancaLL->setVisible(false);
    idcontbancaLL = eticheta("idcontbancaLL", QString());
    idcontbancaLL->setVisible(false);
    reduceriGrupeDBG = numit(new platform::ui::DbGrid(this), "reduceriGrupeDBG");
    reduceriGrupeDBG->setVisible(false);
    reduceriGrupeDBG->setMaximumHeight(60);
    {
        auto *l = new QGridLayout(panelCumparator);
        l->addWidget(alegeFirmaBB, 0, 0);
        l->addWidget(ListView3, 0, 1, 1, 3);
        l->addWidget(bancaLL, 1, 1);
        l->addWidget(nrcontLL, 1, 2);
        l->addWidget(reduceriGrupeDBG, 2, 1, 1, 3);
        // Column 3 takes the spare width. ListView3 spans columns 1 to 3 and therefore grows with
        // the window, while the button in column 0 keeps its size.
        l->setColumnStretch(3, 1);
    }

    // ---- line editor
    panelDenumireProdus = grup("panelDenumireProdus", QStringLiteral("Produs"));
    denEB = camp("denEB");
    // Longer names are cut by the edit itself, also when they are set from code. Code that needs
    // the name as it is shown should read it back from the edit, as adaugaTaxeProdus() does.
    denEB->setMaxLength(250);
    alegeMaterBB = buton("alegeMaterBB", QStringLiteral("..."));
    alegeMaterBB->setMaximumWidth(30);
    codReperLL = eticheta("codReperLL", QStringLiteral("Cod reper"));
    codReperEB = camp("codReperEB");
    codReperEB->setMaximumWidth(90);
    completeazaAutomatDenumireaCB =
        bifa("completeazaAutomatDenumireaCB", QStringLiteral("Completeaza automat denumirea din nomenclator"));
    // This check box and the next one are hidden and go into no layout, so they serve as stored
    // on/off settings and not as controls the user clicks in the panel.
    completeazaAutomatDenumireaCB->setVisible(false);
    nuCompletaAutomatCantitateaCB = bifa("nuCompletaAutomatCantitateaCB", QStringLiteral("nu completa cantitatea"));
    nuCompletaAutomatCantitateaCB->setVisible(false);
    denGestLL = eticheta("denGestLL", QStringLiteral("Gestiunea"));
    denGestEB = camp("denGestEB");
    denGestEB->setReadOnly(true);
    // The read-only name and the combo denGestDBLCB stand for the same warehouse. Code that
    // changes the selection has to update both, and idGestEB with them where the id is needed.
    denGestEB->setVisible(false);
    denGestDBLCB = lista("denGestDBLCB");
    umLCB = lista("umLCB");
    umLCB->setMaximumWidth(70);
    cantEB = camp("cantEB");
    cantEB->setMaximumWidth(70);
    pretEB = camp("pretEB");
    pretEB->setMaximumWidth(80);
    pretEB->setToolTip(QStringLiteral("Pentru avize fara valoare nu se completeaza nimic in campul pret"));
    // Radio buttons exclude each other among siblings of one parent. This pair moves to
    // panelDenumireProdus when it is laid out, and the niv1RB/niv2RB pair later moves to panelJos,
    // so choosing a level does not clear the VAT choice. Leaving both pairs directly on the form
    // would join them into one group of four.
    cuTvaRB = numit(new QRadioButton(QStringLiteral("cu"), this), "cuTvaRB");
    faraTvaRB = numit(new QRadioButton(QStringLiteral("fara"), this), "faraTvaRB");
    // One of the two has to be checked from the start, because the choice says whether the typed
    // price includes VAT.
    cuTvaRB->setChecked(true);
    tvaEB = camp("tvaEB");
    tvaEB->setMaximumWidth(45);
    stocLL = eticheta("stocLL", QStringLiteral("Stoc"));
    stocEB = camp("stocEB");
    stocEB->setReadOnly(true);
    stocEB->setMaximumWidth(70);
    observatiiPretLL = eticheta("observatiiPretLL", QString());
    lotLL = eticheta("lotLL", QStringLiteral("LOT"));
    lotEB = camp("lotEB");
    lotEB->setMaximumWidth(90);
    dataExpirareLL = eticheta("dataExpirareLL", QStringLiteral("Data Expirare"));
    dataExpirareEB = camp("dataExpirareEB");
    dataExpirareEB->setMaximumWidth(90);
    // From here on come the values the user does not see: product, warehouse, received line, lot
    // line, reversed line and position. adaugaTaxeProdus() overwrites or clears several of them
    // before it reuses the editor for a tax item.
    idreperEB = ascuns("idreperEB");
    idGestEB = ascuns("idGestEB");
    idrepernirEB = ascuns("idrepernirEB");
    idrepernirLotEB = ascuns("idrepernirLotEB");
    idreperavizstornoEB = ascuns("idreperavizstornoEB");
    pozEB = ascuns("pozEB");
    pozLL = eticheta("pozLL", QString());
    coef2LL = eticheta("coef2LL", QStringLiteral("Coef."));
    coef3LL = eticheta("coef3LL", QStringLiteral("%"));
    coefEB = ascuns("coefEB");
    descrCoefEB = ascuns("descrCoefEB");
    tvadiscountEB = ascuns("tvadiscountEB");
    coef2LL->setVisible(false);
    coef3LL->setVisible(false);
    comandaClientEB = camp("comandaClientEB");
    comandaClientEB->setMaximumWidth(80);
    dataComandaClientEB = camp("dataComandaClientEB");
    dataComandaClientEB->setMaximumWidth(80);
    bonusCB = bifa("bonusCB", QStringLiteral("Produs BONUS"));
    bonusCB->setVisible(false);
    // The four bonus fields are created inside their own panel, so one setVisible() call on it
    // shows or hides them all. verificaBonusProdus() decides this from the data,
    // ProdusBONUS1Click() forces it on and BitBtn3Click() closes it.
    bonusPanel = numit(new QWidget(this), "bonusPanel");
    cantitateAjunsaEB = numit(new QLineEdit(bonusPanel), "cantitateAjunsaEB");
    marjaCantitateEB = numit(new QLineEdit(bonusPanel), "marjaCantitateEB");
    bonusCantitateEB = numit(new QLineEdit(bonusPanel), "bonusCantitateEB");
    bonusRecomandatEB = numit(new QLineEdit(bonusPanel), "bonusRecomandatEB");
    BitBtn3 = numit(new QPushButton(QStringLiteral("X"), bonusPanel), "BitBtn3");
    BitBtn3->setMaximumWidth(24);
    {
        auto *l = new QHBoxLayout(bonusPanel);
        l->setContentsMargins(0, 0, 0, 0);
        // The order of this table is the order on screen. The fields are read-only because
        // verificaBonusProdus() calculates them.
        const std::pair<const char *, QLineEdit *> campuri[] = {
            {"Cantitate livrata (ajunsa)", cantitateAjunsaEB},
            {"Limita Volum Cantitate ", marjaCantitateEB},
            {"Bonus cantitate", bonusCantitateEB},
            {"Bonus recomandat", bonusRecomandatEB}};
        for (const auto &[text, e] : campuri) {
            e->setReadOnly(true);
            e->setMaximumWidth(70);
            l->addWidget(new QLabel(QLatin1String(text), bonusPanel));
            l->addWidget(e);
        }
        l->addWidget(BitBtn3);
    }
    bonusPanel->setVisible(false);
    faraValidareStocCB = bifa("faraValidareStocCB", QStringLiteral("FARA VALIDARE stoc"));
    adaugProdBB = buton("adaugProdBB", QStringLiteral("Adauga"));
    {
        auto *l = new QGridLayout(panelDenumireProdus);
        l->addWidget(new QLabel(QStringLiteral("Denumire"), this), 0, 0);
        l->addWidget(denEB, 0, 1, 1, 5);
        l->addWidget(alegeMaterBB, 0, 6);
        l->addWidget(codReperLL, 0, 7);
        l->addWidget(codReperEB, 0, 8);
        l->addWidget(denGestLL, 0, 9);
        l->addWidget(denGestDBLCB, 0, 10, 1, 2);
        l->addWidget(denGestEB, 0, 12);
        l->addWidget(stocLL, 0, 13);
        l->addWidget(stocEB, 0, 14);
        l->addWidget(new QLabel(QStringLiteral("UM"), this), 1, 0);
        l->addWidget(umLCB, 1, 1);
        l->addWidget(new QLabel(QStringLiteral("Cantitate"), this), 1, 2);
        l->addWidget(cantEB, 1, 3);
        l->addWidget(new QLabel(QStringLiteral("Pret"), this), 1, 4);
        l->addWidget(pretEB, 1, 5);
        l->addWidget(cuTvaRB, 1, 6);
        l->addWidget(faraTvaRB, 1, 7);
        l->addWidget(new QLabel(QStringLiteral("Cota TVA"), this), 1, 8);
        l->addWidget(tvaEB, 1, 9);
        l->addWidget(lotLL, 1, 10);
        l->addWidget(lotEB, 1, 11);
        l->addWidget(dataExpirareLL, 1, 12);
        l->addWidget(dataExpirareEB, 1, 13);
        l->addWidget(adaugProdBB, 1, 14);
        comandaClientLL = eticheta("comandaClientLL", QStringLiteral("Comanda client Data comanda"));
        l->addWidget(comandaClientLL, 2, 0, 1, 2);
        l->addWidget(comandaClientEB, 2, 2);
        l->addWidget(dataComandaClientEB, 2, 3);
        l->addWidget(faraValidareStocCB, 2, 4, 1, 3);
        l->addWidget(bonusCB, 2, 7, 1, 2);
        l->addWidget(coef2LL, 2, 9);
        l->addWidget(coef3LL, 2, 10);
        l->addWidget(observatiiPretLL, 2, 11, 1, 3);
        l->addWidget(pozLL, 2, 14);
        // The bonus panel has a row of its own across all 15 columns, 0 to 14. While it is hidden,
        // the row holds nothing visible and the other rows do not move.
        l->addWidget(bonusPanel, 3, 0, 1, 15);
        l->setColumnStretch(1, 1);
    }

    // ---- lines
    ListView1 = numit(new platform::ui::ListView(this), "ListView1");
    // There are 28 captions and 28 widths, matched by position. The columns with width 0 (idgest,
    // idreper, Pret, faratva, idrepernir, faravalidarestoc, idrepernirlot, idreperavizstorno)
    // carry data of the line that the user does not see. The column constants depend on this
    // order, so a column moved here without changing them would put values under the wrong header.
    ListView1->setColumns(
        {QStringLiteral("Nr.crt."), QStringLiteral("Denumire produs"), QStringLiteral("Cod"), QStringLiteral("UM"),
         QStringLiteral("Cantitate"), QStringLiteral("%Coef"), QStringLiteral("Descriere Coeficient"),
         QStringLiteral("Coef in Pret"), QStringLiteral("Pret fara TVA"), QStringLiteral("Val.fara TVA"),
         QStringLiteral("Depozit"), QStringLiteral("idgest"), QStringLiteral("idreper"), QStringLiteral("Pret"),
         QStringLiteral("CotaTVA"), QStringLiteral("faratva"), QStringLiteral("StocDisponibil"),
         QStringLiteral("idrepernir"), QStringLiteral("faravalidarestoc"), QStringLiteral("LOT"),
         QStringLiteral("Data Expirare"), QStringLiteral("idrepernirlot"), QStringLiteral("idreperavizstorno"),
         QStringLiteral("coeficientinpret"), QStringLiteral("TVACoeficient"), QStringLiteral("Comanda client"),
         QStringLiteral("Data comanda client"), QStringLiteral("Bonus")},
        {42, 192, 62, 60, 54, 50, 66, 50, 76, 74, 128, 0, 0, 0, 55, 0, 70, 0, 0, 70, 78, 0, 0, 50, 10, 80, 70, 20});
    // The constants skip the number column while the header counts it, hence the +1. Quantity is
    // the fifth caption, position 4 in the header, so its constant is 3.
    for (int c : {colCantitate, colPretFaraTva, colValFaraTva})
        ListView1->headerItem()->setTextAlignment(c + 1, Qt::AlignRight);
    ListView1->setMinimumHeight(120);
    PopupMenu1 = new QMenu(this);
    Stergeprodusulselectat1 = PopupMenu1->addAction(QStringLiteral("Sterge produsul selectat"));
    N1 = PopupMenu1->addAction(QStringLiteral(" Sterge toate produsele incarcate"));
    // With this policy the list does not open a menu by itself. Qt only emits
    // customContextMenuRequested, and PopupMenu1 appears when a slot connected to that signal
    // shows it.
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    totvalftvaLL = eticheta("totvalftvaLL", QString());
    totvalcutvaLL = eticheta("totvalcutvaLL", QString());
    // The discount controls are children of this panel and stay invisible with it. It sits to the
    // right of ListView1, which gets the whole width as long as the panel is hidden.
    panelSelectieDiscount = numit(new QWidget(this), "panelSelectieDiscount");
    panelSelectieDiscount->setVisible(false);
    pozitiiLB = numit(new QListWidget(panelSelectieDiscount), "pozitiiLB");
    // Allows several note positions to be marked at once, so that one discount can be attached to
    // all of them.
    pozitiiLB->setSelectionMode(QAbstractItemView::ExtendedSelection);
    coefLCB = numit(new platform::ui::LookupCombo(panelSelectieDiscount), "coefLCB");
    coefLL = numit(new QLabel(panelSelectieDiscount), "coefLL");
    pozitiiLB->setToolTip(QStringLiteral("Ctrl + click = selectare multipla "));
    okCoefBB = numit(new QPushButton(QStringLiteral("Ataseaza discount"), panelSelectieDiscount), "okCoefBB");
    anulareCoefBB = numit(new QPushButton(QStringLiteral("Anuleaza  discount"), panelSelectieDiscount), "anulareCoefBB");
    BitBtn4 = numit(new QPushButton(QStringLiteral("Adauga discount/coeficient nou in lista"), panelSelectieDiscount),
                    "BitBtn4");
    includeInPretCB = numit(new QCheckBox(QStringLiteral("Include in pret"), panelSelectieDiscount), "includeInPretCB");
    {
        auto *l = new QVBoxLayout(panelSelectieDiscount);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(coefLCB);
        auto *procent = new QHBoxLayout;
        procent->addWidget(coefLL);
        procent->addWidget(new QLabel(QStringLiteral("% pentru pozitiile: "), panelSelectieDiscount), 1);
        l->addLayout(procent);
        l->addWidget(pozitiiLB, 1);
        l->addWidget(includeInPretCB);
        l->addWidget(okCoefBB);
        l->addWidget(anulareCoefBB);
        l->addWidget(BitBtn4);
    }
    panelSelectieDiscount->setMaximumWidth(230);
    BitBtn5 = buton("BitBtn5", QStringLiteral("Discount / Coeficienti Aviz"));
    BitBtn5->setToolTip(QStringLiteral("Pentru adaugarea unui coeficient de cheltuieli reperelor"));
    pozTotalLL = eticheta("pozTotalLL", QString());
    BitBtn6 = buton("BitBtn6", QStringLiteral("XLS"));
    BitBtn6->setToolTip(QStringLiteral("Exporta in fisier EXCEL lista"));
    BitBtn6->setMaximumWidth(40);

    // ---- delegate, observations
    panelDelegat = grup("panelDelegat", QStringLiteral("Delegat"));
    numeDelegEB = camp("numeDelegEB");
    prenDelegEB = camp("prenDelegEB");
    serieBuletinEB = camp("serieBuletinEB");
    serieBuletinEB->setMaximumWidth(40);
    nrBuletinEB = camp("nrBuletinEB");
    nrBuletinEB->setMaximumWidth(70);
    transportLCB = lista("transportLCB");
    nrTranspEB = camp("nrTranspEB");
    nrTranspEB->setMaximumWidth(90);
    BitBtn1 = buton("BitBtn1", QStringLiteral("..."));
    BitBtn1->setMaximumWidth(30);
    Memo1 = memo("Memo1");
    Memo1->setToolTip(QStringLiteral("   E x p l i c a t i i / O b s e r v a t i i   l a   A V I Z  "));
    Memo1->setMaximumHeight(44);
    Memo2 = memo("Memo2");
    Memo2->setMaximumHeight(44);
    Memo2->setToolTip(QStringLiteral("Aceste informatii vor apare in antetul facturii la beneficiar"));
    {
        auto *l = new QGridLayout(panelDelegat);
        l->addWidget(new QLabel(QStringLiteral("Nume"), this), 0, 0);
        l->addWidget(numeDelegEB, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("Prenume"), this), 0, 2);
        l->addWidget(prenDelegEB, 0, 3);
        l->addWidget(BitBtn1, 0, 4);
        l->addWidget(new QLabel(QStringLiteral("BI/CI Seria"), this), 1, 0);
        auto *buletin = new QHBoxLayout;
        buletin->addWidget(serieBuletinEB);
        buletin->addWidget(new QLabel(QStringLiteral("Nr."), this));
        buletin->addWidget(nrBuletinEB);
        buletin->addStretch(1);
        l->addLayout(buletin, 1, 1);
        l->addWidget(new QLabel(QStringLiteral("Transport"), this), 1, 2);
        auto *transport = new QHBoxLayout;
        transport->addWidget(transportLCB, 1);
        transport->addWidget(new QLabel(QStringLiteral("Nr."), this));
        transport->addWidget(nrTranspEB);
        l->addLayout(transport, 1, 3, 1, 2);
        l->addWidget(new QLabel(QStringLiteral("Explicatii / Observatii la AVIZ"), this), 2, 0, 1, 2);
        l->addWidget(Memo1, 3, 0, 1, 2);
        l->addWidget(new QLabel(QStringLiteral("Informatii beneficiar"), this), 2, 2, 1, 3);
        l->addWidget(Memo2, 3, 2, 1, 3);
    }

    // ---- options and actions
    panelJos = grup("panelJos", QStringLiteral("Optiuni"));
    a5CB = bifa("a5CB", QStringLiteral("Format A5"));
    nuAfiseazaPreturileCB = bifa("nuAfiseazaPreturileCB", QStringLiteral("NU afisa PRETURILE in aviz"));
    nuAfiseazaTotalurileCB = bifa("nuAfiseazaTotalurileCB", QStringLiteral("NU afisa TOTALURILE in aviz"));
    afiseazaCodProdusCB = bifa("afiseazaCodProdusCB", QStringLiteral("AFISEAZA COD PRODUS in aviz"));
    inclusivTVACB = bifa("inclusivTVACB", QStringLiteral("AFISEAZA valorile CU TVA in AVIZ"));
    blancoCB = bifa("blancoCB", QStringLiteral("Aviz BLANCO"));
    blancoCB->setToolTip(QStringLiteral("Se genereaza un aviz in alb cu seria completata"));
    avizInternCB = bifa("avizInternCB", QStringLiteral("Avizul NU scade produsele din stoc (aviz intern, custodii)"));
    avizulNuSeFactureazaCB = bifa("avizulNuSeFactureazaCB", QStringLiteral("Avizul NU se factureaza (se scrie  pe aviz)"));
    avizulNuSeFactureazaCB->setToolTip(
        QStringLiteral("Avizul nu va fi afisat pentru a fi facturat. Produsele vor fi scazute din gestiune."));
    maiMulteCB = bifa("maiMulteCB", QStringLiteral("Restrange repere in aviz"));
    niv1RB = numit(new QRadioButton(QStringLiteral("nivel1"), this), "niv1RB");
    niv2RB = numit(new QRadioButton(QStringLiteral("nivel2"), this), "niv2RB");
    faraStampilaCB = bifa("faraStampilaCB", QStringLiteral("Nu tipari stampila"));
    afiseazaUltimulPretFurnizorCB = bifa("afiseazaUltimulPretFurnizorCB", QStringLiteral("Afiseaza UltimulPret Furnizor"));
    dataLivrareLL = eticheta("dataLivrareLL", QStringLiteral("Data livrare"));
    dataLivrareEB = camp("dataLivrareEB");
    dataLivrareEB->setMaximumWidth(90);
    oraLivrareLL = eticheta("oraLivrareLL", QStringLiteral("Ora"));
    oraLivrareME = camp("oraLivrareME");
    // The mask keeps the colon in place and allows only digits around it. It does not check the
    // range, so 99:99 can be typed, and an hour left blank is returned by text() as ":" and not as
    // an empty string.
    oraLivrareME->setInputMask(QStringLiteral("00:00;_"));
    oraLivrareME->setMaximumWidth(60);
    nuModificaOraCB = bifa("nuModificaOraCB", QStringLiteral("NU modifica ora"));
    nuModificaOraCB->setToolTip(QStringLiteral("Pastreaza ora ne modificata. Se afiseaza aceeasi ora pe factura"));
    vizualizBB = buton("vizualizBB", QStringLiteral("Vizualizare AVIZ NESALVAT"));
    ok1CB = bifa("ok1CB", QStringLiteral("Aviz corect"));
    salvezBB = buton("salvezBB", QStringLiteral("SALVEAZA datele si genereaza AVIZUL"));
    // Starts hidden although it is placed in the row of actions below; the code that lets the user
    // save has to make it visible.
    salvezBB->setVisible(false);
    iesireBB = buton("iesireBB", QStringLiteral("IESIRE"));
    {
        auto *l = new QGridLayout(panelJos);
        l->addWidget(a5CB, 0, 0);
        l->addWidget(nuAfiseazaPreturileCB, 1, 0);
        l->addWidget(nuAfiseazaTotalurileCB, 2, 0);
        l->addWidget(afiseazaCodProdusCB, 3, 0);
        l->addWidget(inclusivTVACB, 0, 1);
        l->addWidget(blancoCB, 1, 1);
        l->addWidget(avizInternCB, 2, 1);
        l->addWidget(avizulNuSeFactureazaCB, 3, 1);
        l->addWidget(maiMulteCB, 0, 2);
        // Widgets added to a nested layout that has no parent yet keep their old parent. They move
        // to panelJos only when addLayout() attaches this row, which is also what separates these
        // radio buttons from the VAT pair.
        auto *niveluri = new QHBoxLayout;
        niveluri->addWidget(niv1RB);
        niveluri->addWidget(niv2RB);
        l->addLayout(niveluri, 1, 2);
        l->addWidget(faraStampilaCB, 2, 2);
        l->addWidget(afiseazaUltimulPretFurnizorCB, 3, 2);
    }

    // ---- window
    // Delivery date, totals and the actions on one row under the lines.
    auto *totaluri = new QHBoxLayout;
    totaluri->addWidget(dataLivrareLL);
    totaluri->addWidget(dataLivrareEB);
    totaluri->addWidget(oraLivrareLL);
    totaluri->addWidget(oraLivrareME);
    totaluri->addWidget(nuModificaOraCB);
    // The stretch splits the row: delivery date and hour stay at the left edge, and everything
    // added after it is pushed to the right.
    totaluri->addStretch(1);
    totaluri->addWidget(BitBtn5);
    totaluri->addWidget(BitBtn6);
    totaluri->addWidget(new QLabel(QStringLiteral(" Pozitie in AVIZ "), this));
    totaluri->addWidget(pozTotalLL);
    totaluri->addSpacing(12);
    totaluri->addWidget(new QLabel(QStringLiteral("Total valoare fara TVA"), this));
    totaluri->addWidget(totvalftvaLL);
    totaluri->addSpacing(12);
    totaluri->addWidget(new QLabel(QStringLiteral("Total valoare CU TVA"), this));
    totaluri->addWidget(totvalcutvaLL);
    totaluri->addSpacing(12);
    totaluri->addWidget(vizualizBB);
    totaluri->addWidget(ok1CB);
    totaluri->addWidget(salvezBB);
    totaluri->addWidget(iesireBB);

    auto *jos = new QHBoxLayout;
    jos->addWidget(panelDelegat, 1);
    jos->addWidget(panelJos, 1);

    auto *principal = new QVBoxLayout(this);
    // MainMenu1 is not created in this method, so creeazaMeniuri() has to run before the next line
    // hands the menu bar to the layout.
    creeazaMeniuri();
    principal->setMenuBar(MainMenu1);
    principal->setContentsMargins(6, 6, 6, 6);
    principal->setSpacing(4);
    principal->addWidget(panelData);
    principal->addWidget(panelCumparator);
    principal->addWidget(panelDenumireProdus);
    auto *mijloc = new QHBoxLayout;
    mijloc->addWidget(ListView1, 1);
    mijloc->addWidget(panelSelectieDiscount);
    // Only this row has a stretch factor, so extra window height goes to the note lines while the
    // panels above and below keep their own height.
    principal->addLayout(mijloc, 1);
    principal->addLayout(totaluri);
    principal->addLayout(jos);
    // Leaves 26 pixels of width and 48 of height on a 1366x768 screen for the window frame and
    // title bar.
    resize(1340, 720);
}

// Reads one cell of a note line. Line numbers start at 0, and column 0 of this method is the
// product name, since the line number shown in the first list column is skipped.
QString TavizExp2FM::textLinie(int linie, int coloana) const
{
    return ListView1->text(linie, coloana + 1);
}

// Writes with the same shift as textLinie(), so a value is read back with the constant it was
// written with. Totals are not recalculated here; the caller does that after its last change.
void TavizExp2FM::seteazaTextLinie(int linie, int coloana, const QString &text)
{
    ListView1->setText(linie, coloana + 1, text);
}

// Appends a line and returns its index for seteazaTextLinie(). With three lines present the new
// one shows number 4 and the method returns 3. The blank texts create the cells after the number,
// so a column the caller does not fill reads as empty.
int TavizExp2FM::adaugaLinieGoala()
{
    ListView1->addItem(QString::number(ListView1->itemCount() + 1), QStringList(numarColoaneLinie - 1, QString()));
    return ListView1->itemCount() - 1;
}

int TavizExp2FM::numarLinii() const
{
    return ListView1->itemCount();
}

// An empty buyer list gives an empty string, so callers need no check of their own before reading
// a column.
QString TavizExp2FM::textFirma(int coloana) const
{
    return ListView3->itemCount() > 0 ? ListView3->text(0, coloana + 1) : QString();
}

// Returns 0 when no buyer is chosen or the id is not a number, because toInt() gives 0 for such
// text. Callers treat values up to 0 as no buyer.
int TavizExp2FM::idFirma() const
{
    return textFirma(colFirmaId).trimmed().toInt();
}
