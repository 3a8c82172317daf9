/*
 * Builds the whole invoice window in code and gives access to the texts of its line list. The
 * constructor sets two base SQL texts, has creeazaControale make the queries, controls, layouts,
 * timers and Tab order, and then runs the init steps on what was made. Controls start as children
 * of the window and move under a panel when they join that panel's layout, so hiding a panel hides
 * what it holds. The short methods at the end number the columns of an invoice line from the one
 * after the product name, one less than the list's own numbering.
 */
#include "invoicing/facturaServ.h"

#include "app/principal.h"
#include "platform/db/query.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

// The lookup is by type alone: no argument tells one invoice window from another, so callers that
// use this function share what instance() returns.
TfacturaServFM *facturaServFM()
{
    return platform::ui::instance<TfacturaServFM>();
}

// The order has three stages: texts first, then the controls, then the init steps. The stages
// share only the members of this object, since no step takes an argument or returns a result, so a
// dependency between two steps does not show in the calls.
TfacturaServFM::TfacturaServFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("facturaServFM"));
    setWindowTitle(QStringLiteral("Preluare FACTURI fara avize ( Facturi Servicii, Marfa, Facturi Proforme, etc. )"));

    // There is no condition here, and the trailing space keeps a clause appended to the text apart
    // from the table name.
    sqlSeriiDocument = QStringLiteral("SELECT * FROM seriedoc ");
    // :pan has to be bound before the query is opened. The test on nuafisa accepts NULL only, so a
    // series with 0 in that column is left out as well as one with 1. The space that ends the
    // first literal separates 'C' from "and" when the two pieces are joined.
    sqlSeriiChitanta = QStringLiteral("select idseriedoc, radacinaserie, nrajuns FROM seriedoc WHERE tipfactura='C' "
                                      "and anul=:pan  AND nuafisa IS NULL ");

    // This call assigns the control and query pointers. An init step moved above it would work
    // with pointers that are not set yet.
    creeazaControale();

    initStare();
    initLinii();
    initTotaluri();
    initAntet();
    initCumparator();
    initLoturi();
    initProdus();
    initCampuri();
    initPlata();
    initBonFiscal();
    initAdaugare();
    initSalvare();
    initTiparire();
    initCoeficienti();
    initMeniu();
}

// Nothing is deleted by hand: the controls, menus and timers have this window, or one of its
// panels, as parent, and Qt deletes children together with their parent.
TfacturaServFM::~TfacturaServFM() = default;

namespace {

// A date box wide enough for "dd.mm.yyyy" whatever the font.
void latimeData(QLineEdit *e)
{
    // The sample has eleven characters, one more than the ten of a date, and the 16 pixels leave
    // room for the frame. With digits 7 pixels wide and dots 4, that is 9 * 7 + 2 * 4 + 16 = 87
    // pixels. It is a minimum, so a layout may still make the box wider.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);
}

// Small builders: each control gets its component name, so that tests and
// the rights check find it by name.
template<typename T>
T *numitFacturaServForm(T *w, const char *nume)
{
    // The same pointer goes back with its own type, so a control can be created, named and
    // assigned in one expression without a cast.
    w->setObjectName(QLatin1String(nume));
    return w;
}

} // namespace

// Works from top to bottom: queries, then each area's controls followed by its layout, then the
// window's grid and the Tab order. The inner braces only limit the layout names, so that l can be
// used again. It is meant to run once per window, because a second run would make a second set of
// controls, and Qt does not accept a second layout on the window.
void TfacturaServFM::creeazaControale()
{
    // The database is the main window's own object, taken by reference, so the main window has to
    // exist before this one is built.
    platform::Database &db = principalFM()->facturareDB;
    // A query leaves here with a name and a database but no SQL. Capturing by reference is enough
    // for all these lambdas, as none of them is kept after the method returns.
    auto interogare = [&](const char *nume) {
        auto *q = new platform::Query(db, this);
        q->setObjectName(QLatin1String(nume));
        return q;
    };
    // Each builder gives the control the window as parent. A control that is never added to a
    // layout would therefore stay at the window's top left corner, over the others.
    auto camp = [&](const char *nume) { return numitFacturaServForm(new QLineEdit(this), nume); };
    auto eticheta = [&](const char *nume, const QString &text) { return numitFacturaServForm(new QLabel(text, this), nume); };
    auto bifa = [&](const char *nume, const QString &text) { return numitFacturaServForm(new QCheckBox(text, this), nume); };
    auto optiune = [&](const char *nume, const QString &text) { return numitFacturaServForm(new QRadioButton(text, this), nume); };
    auto buton = [&](const char *nume, const QString &text) { return numitFacturaServForm(new QPushButton(text, this), nume); };
    auto lista = [&](const char *nume) { return numitFacturaServForm(new platform::ui::LookupCombo(this), nume); };
    auto memo = [&](const char *nume) { return numitFacturaServForm(new QPlainTextEdit(this), nume); };
    auto panou = [&](const char *nume) { return numitFacturaServForm(new QWidget(this), nume); };
    auto grup = [&](const char *nume, const QString &titlu) { return numitFacturaServForm(new QGroupBox(titlu, this), nume); };
    // A caption shown beside or above its box, tied to it for Alt+letter.
    auto titlu = [&](const QString &text, QWidget *camp) {
        // These captions get no object name and no member, so they suit fixed texts. A caption
        // that code has to change or hide is made with eticheta instead and tied to its box with
        // setBuddy. Inside this lambda camp is the parameter, not the builder of the same name.
        auto *l = new QLabel(text, this);
        l->setBuddy(camp);
        return l;
    };

    // ---- queries
    listaFirmeQ = interogare("listaFirmeQ");
    contbancaQ = interogare("contbancaQ");
    serieQ = interogare("serieQ");
    serieChiQ = interogare("serieChiQ");
    monedaQ = interogare("monedaQ");
    echivalentMonedaQ = interogare("echivalentMonedaQ");
    modTaxTVaQ = interogare("modTaxTVaQ");
    emiContBancaQ = interogare("emiContBancaQ");
    modplataQ = interogare("modplataQ");
    umQ = interogare("umQ");
    denGestQ = interogare("denGestQ");
    coefQ = interogare("coefQ");
    mijlTranspQ = interogare("mijlTranspQ");
    departamentQ = interogare("departamentQ");
    grupaQ = interogare("grupaQ");
    modPlataBFQ2 = interogare("modPlataBFQ2");
    modPlataBFQ3 = interogare("modPlataBFQ3");
    modPlataBFQ4 = interogare("modPlataBFQ4");

    // ---- header
    GroupBox2 = grup("GroupBox2", QStringLiteral("D a t e   F a c t u r a   E m i t e n t"));
    dataEB = camp("dataEB");
    // Read-only stops typing, not code: setText still changes the box.
    dataEB->setReadOnly(true);
    latimeData(dataEB);
    descrEB = camp("descrEB");
    descrEB->setText(QStringLiteral("FACTURA"));
    seriaDBLCB = lista("seriaDBLCB");
    // The text is empty at first, so the cell before the number box shows nothing until code fills
    // it.
    numarLL = eticheta("numarLL", QString());
    nrFactEB = camp("nrFactEB");
    monedaDBLCB = lista("monedaDBLCB");
    echivalentMonedaDBLCB = lista("echivalentMonedaDBLCB");
    cursSchimbLL = eticheta("cursSchimbLL", QString());
    cursSchimbEB = camp("cursSchimbEB");
    modTaxTVaDBLCB = lista("modTaxTVaDBLCB");
    tvaDiferitCB = bifa("tvaDiferitCB", QStringLiteral("TVA Diferit"));
    // Hiding a check box does not change its state. Code that asks isChecked() gets true here,
    // although the user sees no box, until something clears it.
    tvaDiferitCB->setChecked(true);
    tvaDiferitCB->setVisible(false);
    proformaCB = bifa("proformaCB", QStringLiteral("Factura Proforma"));
    ofertaCB = bifa("ofertaCB", QStringLiteral("OFERTA"));
    // The box is both hidden and disabled, so making it usable takes two calls, setVisible(true)
    // and setEnabled(true).
    ofertaCB->setVisible(false);
    ofertaCB->setEnabled(false);
    afiseazaValoareInRONCB = bifa("afiseazaValoareInRONCB", QStringLiteral("Afiseaza echivalent in"));
    emiContBancaDBLCB1 = lista("emiContBancaDBLCB1");
    // A control hidden explicitly stays hidden when its window is shown, and its layout keeps no
    // room for it. That is why the optional controls can have fixed cells in the grids below
    // without leaving gaps.
    emiContBancaDBLCB1->setVisible(false);
    emiBancaLL = eticheta("emiBancaLL", QString());
    emiBancaLL->setVisible(false);
    alteDateMM = memo("alteDateMM");
    alteDateMM->setVisible(false);
    Image1 = eticheta("Image1", QString());
    Image1->setToolTip(QStringLiteral("Modificare setari curente -> Configurare APLICATIE"));
    tvaLaIncasareCB = bifa("tvaLaIncasareCB", QStringLiteral("TVA LA INCASARE"));
    {
        // A layout built on a group box belongs to it, and each addWidget moves the control from
        // the window into the box.
        auto *l = new QGridLayout(GroupBox2);
        l->setVerticalSpacing(2);
        l->setContentsMargins(6, 2, 6, 2);
        l->addWidget(titlu(QStringLiteral("Data"), dataEB), 0, 0);
        l->addWidget(dataEB, 0, 1);
        l->addWidget(titlu(QStringLiteral("Seria"), seriaDBLCB), 0, 2);
        l->addWidget(seriaDBLCB, 0, 3);
        l->addWidget(numarLL, 0, 4);
        l->addWidget(nrFactEB, 0, 5);
        l->addWidget(proformaCB, 0, 6);
        l->addWidget(ofertaCB, 0, 7);
        l->addWidget(titlu(QStringLiteral("Mod TVA"), modTaxTVaDBLCB), 0, 8);
        // The list covers columns 9 and 10, so the next control in this row starts at column 11.
        l->addWidget(modTaxTVaDBLCB, 0, 9, 1, 2);
        l->addWidget(tvaLaIncasareCB, 0, 11);
        l->addWidget(titlu(QStringLiteral("Descriere"), descrEB), 1, 0);
        l->addWidget(descrEB, 1, 1, 1, 3);
        l->addWidget(titlu(QStringLiteral("Moneda"), monedaDBLCB), 1, 4);
        l->addWidget(monedaDBLCB, 1, 5);
        l->addWidget(afiseazaValoareInRONCB, 1, 6);
        l->addWidget(echivalentMonedaDBLCB, 1, 7);
        l->addWidget(cursSchimbLL, 1, 8);
        l->addWidget(cursSchimbEB, 1, 9);
        l->addWidget(tvaDiferitCB, 1, 10);
        l->addWidget(emiContBancaDBLCB1, 2, 0, 1, 2);
        l->addWidget(emiBancaLL, 2, 2, 1, 2);
        l->addWidget(alteDateMM, 2, 4);
        l->addWidget(Image1, 1, 11);
        // Columns 0 to 11 hold controls. The empty column 12 takes the spare width, which keeps
        // the boxes together on the left when the window is widened.
        l->setColumnStretch(12, 1);
        // The caption was made with eticheta because it starts empty, so it is tied to its box
        // here rather than by titlu.
        cursSchimbLL->setBuddy(cursSchimbEB);
    }

    // ---- line entry
    GroupBox1 = grup("GroupBox1",
                     QStringLiteral(" A r t i c o l e   d i n   F a c t u r a   ( S e r v i c i i, etc. ) "));
    panelTop = panou("panelTop");
    descrServEB = camp("descrServEB");
    cantEB = camp("cantEB");
    umLCB = lista("umLCB");
    umLCB->setToolTip(QStringLiteral("Selectati Unitatea de masura sau click dreapta pentru a adauga"));
    pretEB = camp("pretEB");
    cuTvaRB = optiune("cuTvaRB", QStringLiteral("cu TVA"));
    faraTvaRB = optiune("faraTvaRB", QStringLiteral("fara TVA"));
    // Radio buttons with the same parent exclude each other. This pair ends up in panelTop, so
    // checking one clears the other, and a new line starts with a price without VAT.
    faraTvaRB->setChecked(true);
    tvaEB = camp("tvaEB");
    pozLL = eticheta("pozLL", QString());
    // From here on, several boxes are created hidden. They hold ids and other values of the line
    // being entered as text, many of them matching columns of ListView2 such as idreper and
    // idGestiune, so that code can read them like the visible boxes.
    pozLL->setVisible(false);
    pozEB = camp("pozEB");
    pozEB->setVisible(false);
    idreperEB = camp("idreperEB");
    idreperEB->setVisible(false);
    codReperLL = eticheta("codReperLL", QStringLiteral("Cod"));
    codReperEB = camp("codReperEB");
    codAlternativReperEB = camp("codAlternativReperEB");
    codAlternativReperEB->setVisible(false);
    idGestEB = camp("idGestEB");
    idGestEB->setVisible(false);
    denGestEB = camp("denGestEB");
    denGestEB->setVisible(false);
    // The store is chosen in this list, which is visible, while denGestEB and idGestEB stay hidden
    // beside it.
    denGestDBLCB = lista("denGestDBLCB");
    stocLL = eticheta("stocLL", QStringLiteral("Stoc"));
    stocEB = camp("stocEB");
    stocEB->setReadOnly(true);
    stocMinimLL = eticheta("stocMinimLL", QString());
    stocMinimLL->setVisible(false);
    valaccizaEB = camp("valaccizaEB");
    valaccizaEB->setVisible(false);
    idaccizaEB = camp("idaccizaEB");
    idaccizaEB->setVisible(false);
    idrepernirEB = camp("idrepernirEB");
    idrepernirEB->setVisible(false);
    idrepernirLotEB = camp("idrepernirLotEB");
    idrepernirLotEB->setVisible(false);
    idreperavizstornoEB = camp("idreperavizstornoEB");
    idreperavizstornoEB->setVisible(false);
    tvadiscountEB = camp("tvadiscountEB");
    tvadiscountEB->setVisible(false);
    lotLL = eticheta("lotLL", QStringLiteral("LOT"));
    lotEB = camp("lotEB");
    dataExpirareLL = eticheta("dataExpirareLL", QStringLiteral("Data Expirare"));
    dataExpirareEB = camp("dataExpirareEB");
    observatiiPretLL = eticheta("observatiiPretLL", QString());
    faraValidareStocCB = bifa("faraValidareStocCB", QStringLiteral("Fara validare stoc"));
    repereTaxareInversaCB = bifa("repereTaxareInversaCB", QStringLiteral("Taxare inversa"));
    completeazaAutomatDenumireaCB = bifa("completeazaAutomatDenumireaCB",
                                         QStringLiteral("Completeaza denumirea din nomenclator"));
    nuCompletaAutomatCantitateaCB = bifa("nuCompletaAutomatCantitateaCB",
                                         QStringLiteral("Nu completa automat cantitatea"));
    adaugaBB = buton("adaugaBB", QStringLiteral("Adauga"));
    adprodDinNomBB = buton("adprodDinNomBB", QStringLiteral("..."));
    adprodDinNomBB->setToolTip(QStringLiteral("Alege produs din nomenclator"));
    Panel5 = panou("Panel5");
    coef2LL = eticheta("coef2LL", QStringLiteral("%Coef."));
    coef3LL = eticheta("coef3LL", QStringLiteral("Descriere coeficient"));
    coefEB = camp("coefEB");
    descrCoefEB = camp("descrCoefEB");
    coefLCB = lista("coefLCB");
    coefLL = eticheta("coefLL", QString());
    depLL = eticheta("depLL", QStringLiteral("Dep"));
    departamentLL = eticheta("departamentLL", QString());
    departamentDBLCB = lista("departamentDBLCB");
    grLL = eticheta("grLL", QStringLiteral("Grupa"));
    grupaLL = eticheta("grupaLL", QString());
    grupaDBLCB = lista("grupaDBLCB");
    // A braced list in a for loop needs one element type, and labels are mixed with lookup lists
    // here, hence the casts. The later loops name std::initializer_list<QWidget *> to get the same
    // conversion.
    for (QWidget *w : {static_cast<QWidget *>(depLL), static_cast<QWidget *>(departamentLL),
                       static_cast<QWidget *>(departamentDBLCB), static_cast<QWidget *>(grLL),
                       static_cast<QWidget *>(grupaLL), static_cast<QWidget *>(grupaDBLCB)})
        w->setVisible(false);
    // The check box is hidden separately from bonusPanel, so showing one does not show the other.
    bonusCB = bifa("bonusCB", QStringLiteral("BONUS"));
    bonusCB->setVisible(false);
    bonusPanel = panou("bonusPanel");
    bonusPanel->setVisible(false);
    cantitateAjunsaEB = camp("cantitateAjunsaEB");
    marjaCantitateEB = camp("marjaCantitateEB");
    bonusCantitateEB = camp("bonusCantitateEB");
    bonusRecomandatEB = camp("bonusRecomandatEB");
    {
        // The four boxes were not hidden themselves. Once this layout moves them into bonusPanel
        // they follow the panel: hidden with it now, and all shown by one setVisible(true) on it.
        auto *l = new QHBoxLayout(bonusPanel);
        l->addWidget(cantitateAjunsaEB);
        l->addWidget(marjaCantitateEB);
        l->addWidget(bonusCantitateEB);
        l->addWidget(bonusRecomandatEB);
    }
    infoFurnizorPanel = panou("infoFurnizorPanel");
    infoFurnizorPanel->setVisible(false);
    ultimulPretFurnizorEB = camp("ultimulPretFurnizorEB");
    // The markup of the price over the newest supplier price (option 177).
    adaosLL = eticheta("adaosLL", QStringLiteral("Adaos"));
    adaosLL->setStyleSheet(QStringLiteral("color: green"));
    adaosLL->setVisible(false);
    adaosProcentualEB = camp("adaosProcentualEB");
    // Although it is created among the supplier price boxes, this one goes into the row below the
    // entry line and not into infoFurnizorPanel. Hiding that panel leaves it visible.
    valoareVanzareEB = camp("valoareVanzareEB");
    {
        auto *l = new QHBoxLayout(infoFurnizorPanel);
        l->addWidget(ultimulPretFurnizorEB);
        l->addWidget(new QLabel(QStringLiteral("Adaos %"), infoFurnizorPanel));
        l->addWidget(adaosProcentualEB);
    }
    tombolaBB = buton("tombolaBB", QStringLiteral("Tombola"));
    // The button is hidden but still gets a place in the row with the coefficient boxes.
    tombolaBB->setVisible(false);
    {
        auto *l = new QGridLayout(panelTop);
        l->setContentsMargins(0, 0, 0, 0);
        l->setVerticalSpacing(2);
        // Row 0: the captions of the entry boxes below them.
        l->addWidget(codReperLL, 0, 0);
        codReperLL->setBuddy(codReperEB);
        // The captions are placed by the column number that the loop below gives to their boxes.
        // cantEB is the fourth in that loop, so it gets column 3, and so does "Cantitate". Columns
        // 2, 6, 7 and 11 have no caption. A box inserted in the loop shifts the later ones, and
        // their captions have to be renumbered with them.
        l->addWidget(titlu(QStringLiteral("Produse / Servicii"), descrServEB), 0, 1);
        l->addWidget(titlu(QStringLiteral("Cantitate"), cantEB), 0, 3);
        l->addWidget(titlu(QStringLiteral("UM"), umLCB), 0, 4);
        l->addWidget(titlu(QStringLiteral("Pret"), pretEB), 0, 5);
        l->addWidget(titlu(QStringLiteral("TVA %"), tvaEB), 0, 8);
        l->addWidget(titlu(QStringLiteral("Gestiune"), denGestDBLCB), 0, 9);
        l->addWidget(stocLL, 0, 10);
        stocLL->setBuddy(stocEB);
        int c = 0;
        for (QWidget *w : std::initializer_list<QWidget *>{codReperEB, descrServEB, adprodDinNomBB, cantEB, umLCB,
                                                             pretEB, cuTvaRB, faraTvaRB, tvaEB, denGestDBLCB, stocEB,
                                                             adaugaBB})
            l->addWidget(w, 1, c++);
        // The description column takes the width left over. The maximum widths set below keep the
        // numeric boxes from competing for it.
        l->setColumnStretch(1, 1);
        descrServEB->setMinimumWidth(260);
        for (QLineEdit *e : {cantEB, pretEB, stocEB})
            e->setMaximumWidth(110);
        tvaEB->setMaximumWidth(60);
        codReperEB->setMaximumWidth(120);
        // Row 2: lot, bonus, supplier price, the line's options, coefficient.
        auto *r2 = new QHBoxLayout;
        for (QWidget *w : std::initializer_list<QWidget *>{lotLL, lotEB, dataExpirareLL, dataExpirareEB, bonusCB,
                                                             bonusPanel, infoFurnizorPanel, valoareVanzareEB,
                                                             observatiiPretLL, stocMinimLL, adaosLL, faraValidareStocCB,
                                                             repereTaxareInversaCB, completeazaAutomatDenumireaCB,
                                                             nuCompletaAutomatCantitateaCB})
            r2->addWidget(w);
        // The second loop inserts at count() - 1, which is just before this stretch. After 15
        // controls and the stretch the count is 16, so the next control goes to index 15 and the
        // stretch moves to 16. The controls keep their order and the stretch stays last, pushing
        // them to the left.
        r2->addStretch(1);
        lotLL->setBuddy(lotEB);
        dataExpirareLL->setBuddy(dataExpirareEB);
        latimeData(dataExpirareEB);
        // On the same row: coefficient, department and group.
        for (QWidget *w : std::initializer_list<QWidget *>{coef2LL, coefEB, coef3LL, descrCoefEB, depLL,
                                                             departamentLL, departamentDBLCB, grLL, grupaLL,
                                                             grupaDBLCB, tombolaBB})
            r2->insertWidget(r2->count() - 1, w);
        coef2LL->setBuddy(coefEB);
        coef3LL->setBuddy(descrCoefEB);
        // The row has its own layout across all 12 columns, so its controls are not bound to the
        // column widths of the entry boxes above.
        l->addLayout(r2, 2, 0, 1, 12);
        // All these boxes are hidden, so they can share one cell without taking room. Being in the
        // layout makes them children of panelTop. If two of them were shown they would lie on top
        // of each other, so a box that is to become visible needs its own cell.
        for (QWidget *w : std::initializer_list<QWidget *>{pozLL, pozEB, idreperEB, codAlternativReperEB, idGestEB,
                                                             denGestEB, valaccizaEB, idaccizaEB, idrepernirEB,
                                                             idrepernirLotEB, idreperavizstornoEB, tvadiscountEB})
            l->addWidget(w, 4, 0);
    }
    // While hidden, the panel takes no height in the column of panelCoeficienti, where it sits
    // between BitBtn5 and pozTotalLL.
    Panel5->setVisible(false);

    ListView2 = numitFacturaServForm(new platform::ui::ListView(this), "ListView2");
    // Titles and widths are matched by position, 38 of each. A width of 0 is for a value that
    // travels with the line without being displayed: idreper is the tenth title and the tenth
    // width is 0. A column added in the middle shifts every later index used with textLinie and
    // seteazaTextLinie, besides needing its own width at the same position.
    ListView2->setColumns(
        {QStringLiteral("Produse / Servicii"), QStringLiteral("Cantitate"), QStringLiteral("UM"),
         QStringLiteral("Pret nomenclator"), QStringLiteral("Valoare fara TVA"), QStringLiteral("Poz"),
         QStringLiteral("%Coef."), QStringLiteral("Descriere coeficient"), QStringLiteral("TVA %"),
         QStringLiteral("idreper"), QStringLiteral("Cod Reper"), QStringLiteral("idGestiune"),
         QStringLiteral("Gestiune"), QStringLiteral("Pret fara TVA"), QStringLiteral("Pret CU TVA"),
         QStringLiteral("faratva"), QStringLiteral("idacciza"), QStringLiteral("Acciza"),
         QStringLiteral("Coef in Pret"), QStringLiteral("stocdisp"), QStringLiteral("idrepernir"),
         QStringLiteral("faravalidarestoc"), QStringLiteral("idreperavizstorno"), QStringLiteral("taxareinversa"),
         QStringLiteral("Dep"), QString(), QStringLiteral("Grupa"), QString(), QStringLiteral("iddepartament"),
         QStringLiteral("idgrupa"), QStringLiteral("LOT"), QStringLiteral("Data Expirare"),
         QStringLiteral("idrepernirlot"), QStringLiteral("BONUS"), QStringLiteral("Fractie"),
         QStringLiteral("TVA coeficient"), QStringLiteral("idnomenclatorlucrariservice"),
         QStringLiteral("CodAlternativ")},
        {250, 70, 80, 0, 0, 0, 0, 0, 48, 0, 0, 0, 70, 80, 80, 0, 0, 70, 70, 0,
         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 70, 78, 0, 50, 0, 0, 0, 50});
    ListView2->setToolTip(QStringLiteral("Click dreapta pentru a sterge pozitia curenta"));
    // The list is the part of the window that gives way when height is short. This keeps it from
    // shrinking to nothing.
    ListView2->setMinimumHeight(80);
    listaPM = numitFacturaServForm(new QMenu(this), "listaPM");

    panelCoeficienti = panou("panelCoeficienti");
    BitBtn5 = buton("BitBtn5", QStringLiteral("Discount  / Coeficienti Factura"));
    pozitiiLB = numitFacturaServForm(new QListWidget(this), "pozitiiLB");
    // In this mode a click toggles the position clicked and leaves the others as they are, so
    // several positions can be marked for one discount.
    pozitiiLB->setSelectionMode(QAbstractItemView::MultiSelection);
    pozitiiLB->setToolTip(QStringLiteral("Ctrl + click = selectare multipla "));
    BitBtn5->setToolTip(QStringLiteral("Pentru adaugarea unui coeficient de cheltuieli reperelor"));
    okCoefBB = buton("okCoefBB", QStringLiteral("Ataseaza discount"));
    anulareCoefBB = buton("anulareCoefBB", QStringLiteral("Anuleaza  discount"));
    BitBtn4 = buton("BitBtn4", QStringLiteral("Adauga discount/coeficient nou in lista"));
    includeInPretCB = bifa("includeInPretCB", QStringLiteral("Include in pret"));
    {
        // The layout is installed on Panel5 itself, so the discount list, the positions and the
        // buttons appear and disappear together.
        auto *l = new QGridLayout(Panel5);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        l->addWidget(coefLL, 0, 0);
        l->addWidget(new QLabel(QStringLiteral("% pentru pozitiile: "), Panel5), 0, 1);
        l->addWidget(coefLCB, 1, 0, 1, 2);
        l->addWidget(pozitiiLB, 2, 0, 1, 2);
        l->addWidget(includeInPretCB, 3, 0, 1, 2);
        l->addWidget(okCoefBB, 4, 0, 1, 2);
        l->addWidget(anulareCoefBB, 5, 0, 1, 2);
        l->addWidget(BitBtn4, 6, 0, 1, 2);
    }
    pozTotalLL = eticheta("pozTotalLL", QString());
    nuPermiteDiscountLL = eticheta("nuPermiteDiscountLL", QString());
    nuPermiteDiscountLL->setVisible(false);
    {
        auto *l = new QVBoxLayout(panelCoeficienti);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        l->addWidget(BitBtn5);
        l->addWidget(Panel5);
        l->addWidget(pozTotalLL);
        l->addWidget(nuPermiteDiscountLL);
    }
    totalFactEB = camp("totalFactEB");
    totalFactEB->setReadOnly(true);
    // Starting from "0" rather than an empty text means the total already reads as a number before
    // any line is added.
    totalFactEB->setText(QStringLiteral("0"));
    {
        auto *l = new QGridLayout(GroupBox1);
        l->setVerticalSpacing(2);
        l->setContentsMargins(6, 2, 6, 4);
        l->addWidget(panelTop, 0, 0, 1, 2);
        l->addWidget(ListView2, 1, 0);
        l->addWidget(panelCoeficienti, 1, 1);
        l->addWidget(titlu(QStringLiteral("TOTAL"), totalFactEB), 2, 0, Qt::AlignRight);
        l->addWidget(totalFactEB, 2, 1);
        // Spare height goes to the row with the line list, and the entry row and the total keep
        // their own height.
        l->setRowStretch(1, 1);
        // The cap leaves the width of the row to the line list, which has many columns, whatever
        // the length of the texts in the discount panel.
        panelCoeficienti->setMaximumWidth(230);
        pozitiiLB->setMaximumHeight(60);
    }

    // ---- buyer
    Panel1 = panou("Panel1");
    Edit1 = camp("Edit1");
    Edit2 = camp("Edit2");
    Edit3 = camp("Edit3");
    Edit4 = camp("Edit4");
    Edit5 = camp("Edit5");
    afiseazaBB = buton("afiseazaBB", QStringLiteral("Afiseaza"));
    afiseazaBB->setVisible(false);
    firmaLL = eticheta("firmaLL", QString());
    beneficiarLL = eticheta("beneficiarLL", QString());
    DBGrid1 = numitFacturaServForm(new platform::ui::DbGrid(this), "DBGrid1");
    // The grids are tied to queries made at the start of this method, so the query section has to
    // stay ahead of this one. The queries have no SQL yet at this point.
    DBGrid1->setDataset(listaFirmeQ);
    DBGrid2 = numitFacturaServForm(new platform::ui::DbGrid(this), "DBGrid2");
    DBGrid2->setDataset(contbancaQ);
    firmaBlocataPanel = panou("firmaBlocataPanel");
    firmaBlocataPanel->setVisible(false);
    {
        // The warning text is inside the panel, so showing or hiding firmaBlocataPanel is enough
        // to switch it on or off.
        auto *l = new QHBoxLayout(firmaBlocataPanel);
        auto *t = new QLabel(QStringLiteral("FIRMA BLOCATA LA VANZARE"), this);
        t->setStyleSheet(QStringLiteral("color: white; background: red; font-weight: bold"));
        l->addWidget(t);
    }
    BitBtn3 = buton("BitBtn3", QStringLiteral("Adauga / Modifica         Date Cumparator"));
    panelTiparesteSold = panou("panelTiparesteSold");
    tiparesteSoldCB = bifa("tiparesteSoldCB", QStringLiteral("Tipareste pe factura soldul facturilor neincasate"));
    Memo3 = memo("Memo3");
    {
        auto *l = new QVBoxLayout(panelTiparesteSold);
        l->addWidget(tiparesteSoldCB);
        l->addWidget(Memo3);
    }
    {
        auto *l = new QGridLayout(Panel1);
        l->setContentsMargins(0, 0, 0, 0);
        l->setVerticalSpacing(2);
        // The search boxes with their captions above them.
        l->addWidget(titlu(QStringLiteral("Cautare dupa Denumire firma"), Edit1), 0, 0);
        l->addWidget(titlu(QStringLiteral("Cod Fiscal/CNP"), Edit2), 0, 1);
        l->addWidget(titlu(QStringLiteral("Adresa strada nr ..."), Edit4), 0, 3);
        l->addWidget(titlu(QStringLiteral("NrRegComert"), Edit5), 0, 4);
        l->addWidget(Edit1, 1, 0);
        l->addWidget(Edit2, 1, 1);
        l->addWidget(Edit3, 1, 2);
        l->addWidget(Edit4, 1, 3);
        l->addWidget(Edit5, 1, 4);
        l->addWidget(afiseazaBB, 1, 5);
        l->addWidget(BitBtn3, 1, 6);
        l->addWidget(firmaLL, 2, 0, 1, 3);
        l->addWidget(beneficiarLL, 2, 3, 1, 2);
        l->addWidget(firmaBlocataPanel, 2, 5, 1, 2);
        l->addWidget(DBGrid1, 3, 0, 1, 5);
        l->addWidget(DBGrid2, 3, 5, 1, 2);
        l->addWidget(panelTiparesteSold, 4, 0, 1, 7);
        l->setColumnStretch(0, 2);
        // The limit allows only a few rows of each grid at a time. Longer results scroll instead
        // of taking height from the invoice lines.
        DBGrid1->setMaximumHeight(74);
        DBGrid2->setMaximumHeight(74);
        Memo3->setMaximumHeight(50);
        firmaLL->setStyleSheet(QStringLiteral("font-weight: bold"));
    }
    agendaFirmaPM = numitFacturaServForm(new QMenu(this), "agendaFirmaPM");

    // ---- remarks
    Panel10 = panou("Panel10");
    Memo1 = memo("Memo1");
    Memo2 = memo("Memo2");
    {
        auto *l = new QGridLayout(Panel10);
        l->setContentsMargins(0, 0, 0, 0);
        l->setVerticalSpacing(2);
        l->addWidget(titlu(QStringLiteral("E x p l i c a t i i / O b s e r v a t i i    l a    F A C T U R A"), Memo1),
                     0, 0);
        l->addWidget(titlu(QStringLiteral("BENEFICIAR - alte informatii la factura"), Memo2), 0, 1);
        Memo1->setMaximumHeight(46);
        Memo2->setMaximumHeight(46);
        l->addWidget(Memo1, 1, 0);
        l->addWidget(Memo2, 1, 1);
    }

    // ---- payment
    Panel3 = panou("Panel3");
    DBLookupComboBox1 = lista("DBLookupComboBox1");
    modPlBB = buton("modPlBB", QStringLiteral("+"));
    modPlBB->setToolTip(QStringLiteral("Adauga o modalite noua de plata"));
    modPlBB->setMaximumWidth(28);
    preiaDocIncasareCB = bifa("preiaDocIncasareCB", QStringLiteral("document"));
    Label26 = eticheta("Label26", QStringLiteral("Preia"));
    Label27 = eticheta("Label27", QStringLiteral("plata"));
    autoRB = optiune("autoRB", QStringLiteral("genereaza automat nr. chitanta"));
    tastezRB = optiune("tastezRB", QStringLiteral("tastez numar chitanta"));
    serieChiDBLCB = lista("serieChiDBLCB");
    Label15 = eticheta("Label15", QStringLiteral("Scadent nr.zile"));
    zileEB = camp("zileEB");
    dataScadentaLL = eticheta("dataScadentaLL", QStringLiteral("Scadent la data"));
    dataScadentaEB = camp("dataScadentaEB");
    valChiLL = eticheta("valChiLL", QStringLiteral("Valoare"));
    valChi2LL = eticheta("valChi2LL", QStringLiteral("( cu TVA )"));
    valChiEB = camp("valChiEB");
    panelPlata = panou("panelPlata");
    // The panel is hidden as a whole. Its boxes move into it further down, so they need no
    // visibility calls of their own.
    panelPlata->setVisible(false);
    seriaDocPlataEB = camp("seriaDocPlataEB");
    dataDocPlataEB = camp("dataDocPlataEB");
    valoarePlataEB = camp("valoarePlataEB");
    bonfiscalPanel = panou("bonfiscalPanel");
    bonfiscalPanel->setVisible(false);
    DBLookupComboBox2 = lista("DBLookupComboBox2");
    DBLookupComboBox3 = lista("DBLookupComboBox3");
    DBLookupComboBox4 = lista("DBLookupComboBox4");
    sumaIncasataEB2 = camp("sumaIncasataEB2");
    sumaIncasataEB3 = camp("sumaIncasataEB3");
    sumaIncasataEB4 = camp("sumaIncasataEB4");
    restDePlataLL = eticheta("restDePlataLL", QStringLiteral("   Rest de plata"));
    restDePlataEB = camp("restDePlataEB");
    restDePlataEB->setReadOnly(true);
    // The amounts start as "0" so that they read as numbers even when fewer than three payment
    // types are used.
    for (QLineEdit *e : {sumaIncasataEB2, sumaIncasataEB3, sumaIncasataEB4})
        e->setText(QStringLiteral("0"));
    // These controls share a row with others that stay visible, so they are hidden one by one and
    // not through a panel.
    for (QWidget *w : std::initializer_list<QWidget *>{autoRB, tastezRB, serieChiDBLCB, valChiLL, valChi2LL, valChiEB})
        w->setVisible(false);
    {
        auto *l = new QGridLayout(Panel3);
        l->setContentsMargins(0, 0, 0, 0);
        l->setVerticalSpacing(2);
        int c = 0;
        l->addWidget(titlu(QStringLiteral("Modalitate plata"), DBLookupComboBox1), 0, c++);
        for (QWidget *w : std::initializer_list<QWidget *>{DBLookupComboBox1, modPlBB, Label26, preiaDocIncasareCB,
                                                             Label27, autoRB, tastezRB, serieChiDBLCB, Label15, zileEB,
                                                             dataScadentaLL, dataScadentaEB, valChiLL, valChiEB,
                                                             valChi2LL})
            l->addWidget(w, 0, c++);
        // c is 16 here: the caption took column 0 and the 15 controls took columns 1 to 15. The
        // stretch therefore falls on the first empty column, and it moves along by itself when a
        // control is added to the loop.
        l->setColumnStretch(c, 1);
        zileEB->setMaximumWidth(70);
        latimeData(dataScadentaEB);
        latimeData(dataDocPlataEB);

        // The payment document received at issue.
        auto *doc = new QHBoxLayout(panelPlata);
        // The layout has no margins, so the payment document row lines up with the row above it.
        doc->setContentsMargins(0, 0, 0, 0);
        doc->addWidget(new QLabel(QStringLiteral("Informatii document plata"), panelPlata));
        doc->addWidget(titlu(QStringLiteral("Seria"), seriaDocPlataEB));
        doc->addWidget(seriaDocPlataEB);
        doc->addWidget(titlu(QStringLiteral("Data"), dataDocPlataEB));
        doc->addWidget(dataDocPlataEB);
        doc->addWidget(titlu(QStringLiteral("Valoare"), valoarePlataEB));
        doc->addWidget(valoarePlataEB);
        doc->addStretch(1);
        // A column span of -1 reaches to the last column of the grid, so it needs no change when
        // the first row gets more controls.
        l->addWidget(panelPlata, 1, 0, 1, -1);

        // The fiscal receipt: up to three payment types and their amounts.
        auto *bf = new QHBoxLayout(bonfiscalPanel);
        bf->setContentsMargins(0, 0, 0, 0);
        bf->addWidget(new QLabel(QStringLiteral("Se platese cu"), bonfiscalPanel));
        for (QWidget *w : std::initializer_list<QWidget *>{DBLookupComboBox2, sumaIncasataEB2, DBLookupComboBox3,
                                                             sumaIncasataEB3, DBLookupComboBox4, sumaIncasataEB4})
            bf->addWidget(w);
        // The insertion depends on the loop having run. At that point the row holds the opening
        // label at 0, the first payment type at 1 and its amount at 2, so index 2 puts "Suma"
        // between the type and the amount.
        bf->insertWidget(2, new QLabel(QStringLiteral("Suma"), bonfiscalPanel));
        bf->addWidget(restDePlataLL);
        bf->addWidget(restDePlataEB);
        bf->addStretch(1);
        for (QLineEdit *e : {sumaIncasataEB2, sumaIncasataEB3, sumaIncasataEB4, restDePlataEB})
            e->setMaximumWidth(100);
        l->addWidget(bonfiscalPanel, 2, 0, 1, -1);
        valChiLL->setBuddy(valChiEB);
        Label15->setBuddy(zileEB);
        dataScadentaLL->setBuddy(dataScadentaEB);
    }

    // ---- delegate
    GroupBox3 = grup("GroupBox3", QStringLiteral("Delegat"));
    numeDelegEB = camp("numeDelegEB");
    prenDelegEB = camp("prenDelegEB");
    prenDelegEB->setVisible(false);
    serieBuletinEB = camp("serieBuletinEB");
    nrBuletinEB = camp("nrBuletinEB");
    transportLCB = lista("transportLCB");
    nrTranspEB = camp("nrTranspEB");
    BitBtn2 = buton("BitBtn2", QStringLiteral("..."));
    BitBtn2->setToolTip(QStringLiteral("Alege delegat din lista"));
    dataLivrareLL = eticheta("dataLivrareLL", QStringLiteral("Data livrare"));
    dataLivrareEB = camp("dataLivrareEB");
    dataLivrareEB->setReadOnly(true);
    oraLivrareLL = eticheta("oraLivrareLL", QStringLiteral("Ora"));
    oraLivrareME = camp("oraLivrareME");
    // Each 9 asks for a digit and the underscore shows an empty place. The mask fixes the shape
    // and not the range, so 27:80 fits it too. With nothing typed, text() still returns the colon,
    // so an empty hour cannot be recognised with isEmpty().
    oraLivrareME->setInputMask(QStringLiteral("99:99;_"));
    nuModificaOraCB = bifa("nuModificaOraCB", QStringLiteral("NU modifica ora"));
    {
        auto *l = new QGridLayout(GroupBox3);
        l->setVerticalSpacing(2);
        l->addWidget(titlu(QStringLiteral("Nume"), numeDelegEB), 0, 0);
        l->addWidget(titlu(QStringLiteral("Serie BI"), serieBuletinEB), 0, 3);
        l->addWidget(titlu(QStringLiteral("Numar BI"), nrBuletinEB), 0, 4);
        l->addWidget(titlu(QStringLiteral("Mijloc transport"), transportLCB), 0, 5);
        l->addWidget(titlu(QStringLiteral("Nr. transport"), nrTranspEB), 0, 6);
        // The hidden prenDelegEB still takes column 1 and the button column 2. That is why the
        // caption of serieBuletinEB was put in column 3.
        int c = 0;
        for (QWidget *w : std::initializer_list<QWidget *>{numeDelegEB, prenDelegEB, BitBtn2, serieBuletinEB,
                                                             nrBuletinEB, transportLCB, nrTranspEB})
            l->addWidget(w, 1, c++);
        serieBuletinEB->setMaximumWidth(60);
        nrBuletinEB->setMaximumWidth(90);
        // The count starts again because the delivery date and hour form a new row.
        c = 0;
        for (QWidget *w : std::initializer_list<QWidget *>{dataLivrareLL, dataLivrareEB, oraLivrareLL, oraLivrareME,
                                                             nuModificaOraCB})
            l->addWidget(w, 2, c++);
        dataLivrareLL->setBuddy(dataLivrareEB);
        oraLivrareLL->setBuddy(oraLivrareME);
        latimeData(dataLivrareEB);
    }

    // ---- actions
    Panel6 = panou("Panel6");
    vizualizFactBB = buton("vizualizFactBB", QStringLiteral("Vizualizare FACTURA NESALVATA"));
    ok1CB = bifa("ok1CB", QStringLiteral("Factura corecta"));
    iesireBB = buton("iesireBB", QStringLiteral("IESIRE"));
    salveazaBB = buton("salveazaBB", QStringLiteral("SALVEAZA si genereaza FACTURA"));
    salveazaBB->setToolTip(QStringLiteral("Documentele salvate nu mai pot fi modificate"));
    // Both issuing buttons, this one and emiteBonFiscalBB, leave this method hidden, so code has
    // to show the one that applies.
    salveazaBB->setVisible(false);
    emiteBonFiscalBB = buton("emiteBonFiscalBB", QStringLiteral("Emite Bon Fiscal si Factura"));
    emiteBonFiscalBB->setVisible(false);
    maiMulteCB = bifa("maiMulteCB", QStringLiteral("Restrange reperele in factura"));
    niv1RB = optiune("niv1RB", QStringLiteral("nivel1"));
    // The VAT pair has already moved to panelTop by now. If it were still a direct child of the
    // window, as this button is at creation, checking this one would clear faraTvaRB.
    niv1RB->setChecked(true);
    niv2RB = optiune("niv2RB", QStringLiteral("nivel2"));
    afiseazaCodProdusCB = bifa("afiseazaCodProdusCB", QStringLiteral("Afiseaza CODURILE PRODUSELOR in factura"));

    // ---- layout boxes
    controalePN = grup("controalePN", QStringLiteral("Incadrare   in  pagina :"));
    a5CB = bifa("a5CB", QStringLiteral("Factura A5"));
    factChiCB = bifa("factChiCB", QStringLiteral("Factura Format 1/A4"));
    // The formats are check boxes, which Qt does not make exclusive. Checking another format does
    // not clear this one unless code does it.
    factChiCB->setChecked(true);
    factChi3X3CB = bifa("factChi3X3CB", QStringLiteral("Factura Format 3/A4"));
    factChi2X2CB = bifa("factChi2X2CB", QStringLiteral("Factura Format 2/A4"));
    faraStampilaCB = bifa("faraStampilaCB", QStringLiteral("Nu tipari stampila"));
    blancoCB = bifa("blancoCB", QStringLiteral("Factura BLANCO"));
    blancoCB->setVisible(false);
    {
        auto *l = new QGridLayout(controalePN);
        l->setContentsMargins(6, 2, 6, 2);
        l->setVerticalSpacing(0);
        int c = 0;
        for (QWidget *w : std::initializer_list<QWidget *>{a5CB, factChiCB, factChi2X2CB, factChi3X3CB,
                                                             faraStampilaCB, blancoCB}) {
            // The boxes fill two rows, column by column. c = 0 gives row 0, column 0; c = 1 gives
            // row 1, column 0; c = 2 gives row 0, column 1. The order in the list is therefore
            // read downwards on the screen.
            l->addWidget(w, c % 2, c / 2);
            ++c;
        }
    }
    {
        auto *l = new QGridLayout(Panel6);
        int c = 0;
        for (QWidget *w : std::initializer_list<QWidget *>{vizualizFactBB, ok1CB, salveazaBB, emiteBonFiscalBB,
                                                             iesireBB})
            l->addWidget(w, 0, c++);
        c = 0;
        for (QWidget *w : std::initializer_list<QWidget *>{maiMulteCB, niv1RB, niv2RB, afiseazaCodProdusCB})
            l->addWidget(w, 1, c++);
        // The first row uses columns 0 to 4 for its five buttons, so the format box goes to column
        // 5 and spans both rows.
        l->addWidget(controalePN, 0, 5, 2, 1);
        l->setContentsMargins(0, 0, 0, 0);
        l->setVerticalSpacing(2);
    }

    // ---- loyalty card
    panelCardFidelitate = panou("panelCardFidelitate");
    cardFidelitateEB = camp("cardFidelitateEB");
    cardFidelitateCotaDiscountEB = camp("cardFidelitateCotaDiscountEB");
    cardFidelitateCotaDiscountEB->setVisible(false);
    cardFidelitateCotaDiscountEB->setReadOnly(true);
    aplicaDiscountCardBB = buton("aplicaDiscountCardBB", QStringLiteral("APLICA DISCOUNT CARD"));
    Image2 = eticheta("Image2", QString());
    {
        auto *l = new QHBoxLayout(panelCardFidelitate);
        l->addWidget(Image2);
        l->addWidget(new QLabel(QStringLiteral("CARD FIDELITATE"), panelCardFidelitate));
        l->addWidget(cardFidelitateEB);
        l->addWidget(new QLabel(QStringLiteral("Cota discount"), panelCardFidelitate));
        l->addWidget(cardFidelitateCotaDiscountEB);
        l->addWidget(new QLabel(QStringLiteral("%"), panelCardFidelitate));
        l->addWidget(aplicaDiscountCardBB);
    }
    // The card panel keeps its row in the window's grid below and takes no height there while
    // hidden.
    panelCardFidelitate->setVisible(false);

    Timer1 = numitFacturaServForm(new QTimer(this), "Timer1");
    TimerStandBy = numitFacturaServForm(new QTimer(this), "TimerStandBy");
    timerTiparesteSold = numitFacturaServForm(new QTimer(this), "timerTiparesteSold");
    // The timer fires once per start. Starting it again while it runs begins the 2000 ms anew, so
    // several starts in quick succession end in one timeout, two seconds after the last. The other
    // two timers get neither an interval nor a start here.
    timerTiparesteSold->setSingleShot(true);
    timerTiparesteSold->setInterval(2000);
    umPM = numitFacturaServForm(new QMenu(this), "umPM");

    // ---- window
    auto *principal = new QGridLayout(this);
    principal->setContentsMargins(6, 4, 6, 4);
    principal->setVerticalSpacing(3);
    principal->addWidget(GroupBox2, 0, 0, 1, 2);
    principal->addWidget(Panel1, 1, 0, 1, 2);
    principal->addWidget(GroupBox1, 2, 0, 1, 2);
    principal->addWidget(Panel10, 3, 0);
    principal->addWidget(GroupBox3, 3, 1);
    principal->addWidget(Panel3, 4, 0, 1, 2);
    principal->addWidget(panelCardFidelitate, 5, 0, 1, 2);
    principal->addWidget(Panel6, 6, 0, 1, 2);
    // With the Maximum policy these parts may shrink but do not grow past their preferred height.
    // GroupBox1 is left out on purpose of the stretch below, which gives its row the extra height.
    for (QWidget *w : std::initializer_list<QWidget *>{GroupBox2, Panel1, Panel10, GroupBox3, Panel3, Panel6})
        w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The line list takes the height left: the window fits a 1366x768 screen.
    principal->setRowStretch(2, 1);
    // Wrapped captions would have the layout ask for their height at the
    // narrowest width; the height is the window's own, the line list gives way.
    setMinimumHeight(600);
    // The size leaves 26 pixels of width and 78 of height on a 1366x768 screen, which makes room
    // for the title bar and a taskbar.
    resize(1340, 690);

    // Tab follows the screen: header, buyer, line entry, list, remarks,
    // delegate, payment, actions.
    const QList<QWidget *> ordine{dataEB, seriaDBLCB, nrFactEB, proformaCB, descrEB, monedaDBLCB,
                                  afiseazaValoareInRONCB, echivalentMonedaDBLCB, modTaxTVaDBLCB, cursSchimbEB,
                                  tvaLaIncasareCB, Edit1, Edit2, Edit4, Edit5, BitBtn3, DBGrid1, DBGrid2,
                                  tiparesteSoldCB, codReperEB, descrServEB, adprodDinNomBB, cantEB, umLCB, pretEB,
                                  cuTvaRB, faraTvaRB, tvaEB, denGestDBLCB, adaugaBB, lotEB, dataExpirareEB, coefEB,
                                  descrCoefEB, ListView2, BitBtn5, pozitiiLB, Memo1, Memo2, numeDelegEB, BitBtn2,
                                  serieBuletinEB, nrBuletinEB, transportLCB, nrTranspEB, oraLivrareME,
                                  nuModificaOraCB, DBLookupComboBox1, preiaDocIncasareCB, zileEB, dataScadentaEB,
                                  seriaDocPlataEB, dataDocPlataEB, valoarePlataEB, vizualizFactBB, ok1CB,
                                  salveazaBB, emiteBonFiscalBB, iesireBB};
    // Each step places a control right after the previous one, so the pairs have to be set in list
    // order. Controls that are hidden are skipped when Tab is pressed, which lets the optional
    // ones stay in the list. A control missing from the list remains in the Tab chain, at a place
    // this list does not decide.
    for (int i = 1; i < ordine.size(); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);
}

// ----------------------------------------------------------------- line list

QString TfacturaServFM::textLinie(int linie, int coloana) const
{
    // Column 0 of the list is the product name, so coloana counts from the column after it. With
    // coloana 0 the quantity is read, and with coloana 8 list column 9, idreper.
    return ListView2->text(linie, coloana + 1);
}

// Uses the same shift as textLinie, so a value written with one number is read back with the same
// number. If the shift changes, both methods have to change together.
void TfacturaServFM::seteazaTextLinie(int linie, int coloana, const QString &text)
{
    ListView2->setText(linie, coloana + 1, text);
}

// Adds a line that has only its name, and returns its index for the seteazaTextLinie calls that
// fill in the rest.
int TfacturaServFM::adaugaLinieGoala(const QString &denumire)
{
    // The name fills the first column, so the loop starts at 1 and adds numarColoaneLinie - 1
    // empty texts. If the constant were 4, there would be three. Every column then has a text from
    // the start. The constant has to keep pace with the titles given to ListView2.
    QStringList coloane;
    for (int i = 1; i < numarColoaneLinie; ++i)
        coloane << QString();
    ListView2->addItem(denumire, coloane);
    // The last index is the new line's index because addItem puts the row at the end. On an empty
    // list the count becomes 1 and the result is 0.
    return ListView2->itemCount() - 1;
}

// Valid values of linie run from 0 to this count minus 1, so a loop over an empty list does not
// run at all.
int TfacturaServFM::numarLinii() const
{
    return ListView2->itemCount();
}
