/*
 * Shows the products of one warehouse as a filterable, sortable list, keeps stock and alternative
 * codes in step with the current row, and hands the chosen row back to the caller on closing. The
 * filter boxes, the excluded-products switch and the column headers feed one SELECT, built by
 * incarcaListaRepere; its text is kept, so a change of warehouse just runs it again with another
 * id. Moves and reloads of repereQ lead to repereQDataChange. FormShow sets the state up before
 * loading, and FormClose copies the row into the selection fields before it closes the lookup
 * queries.
 */
#include "catalog/nomenclator.h"

#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "catalog/gestPrima.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

struct ComandaMeniu
{
    const char *nume;
    const char *titlu;
};

// Commands of the list's context menu carried out by their own dialogs.
const ComandaMeniu kComenziCorectie[] = {
    {"Corecteazadenumireareperului1", "Corecteaza CODUL/DENUMIREA reperului"},
    {"Adaugacodurialternativelaprodusulselectat1", "Adauga/modifica/sterge coduri alternative la produsul selectat"},
    {"Modificapretul1", "Modifica Pretul reperului selectat"},
    {"ModificaPretulcuunanumnitprocentlaprodusulselectatsaulatoateprodusele1",
     "Modifica Pretul cu un anumit procent la produsul selectat sau la toate produsele"},
    {"Rotunjestepreturilefunctiedevaloare1", "Rotunjeste Preturile din Nomenclator functie de valoare"},
    {"ModificaTVAulreperuluiselectat1", "Modifica TVA-ul reperului selectat"},
    {"ModificaUMlaprodusulselectat1", "Modifica UM la produsul selectat"},
    {"Modificaaccizareperuluiselectat1", "Modifica Acciza reperului selectat"},
    {"Corecteazaobservatiilareper1", "Corecteaza ALTE INFORMATII despre reper"},
    {"SeteazaCorecteazaEtichetaprodus1", "Seteaza/Corecteaza Eticheta produs /  Cantitate/UM pachet/referinta"},
};

// The second block of plain entries. It is a table of its own because construiesteMeniurile puts
// the weight, fraction, label and exclusion commands between the two; the order of the rows is the
// order in the menu.
const ComandaMeniu kComenziGestiune[] = {
    {"Stergereperdinnomenclator1", "Sterge reperul selectat din nomenclator, de la gestiunea selectata"},
    {"AfiseazaTOATErepereexclusedinlista1", "Afiseaza TOATE repere excluse din lista"},
    {"Adaugaproduseleintoategestiunile1", "Adauga produsele in toate gestiunile"},
    {"Adaugaproduseledingestiuneaselectatasiincelelaltegestiuni1",
     "Adauga produsele din gestiunea selectata si in celelalte gestiuni"},
    {"AsociazaincarcareautomataCotadiscountFirmaProdusGestiune1",
     "Asociaza/Modifica incarcare automata Cota discount/Firma/Produs/Gestiune la reperul selectat"},
    {"ModificaLoculProdusuluiinGestiune1", "Modifica Locul Produsului in Gestiune"},
    {"ModificaGrupaCategorieProdus1", "Modifica Grupa(Categorie) Produs"},
    {"SeteazaSTOCMINIMdeatentionare1", "Seteaza STOC MINIM / MAXIM (de atentionare)"},
    {"raducererepereinaltelimbi1", "Traducere denumire repere in alte limbi"},
    {"SAGAexportanomenclatorarticole1", "SAGA - exporta nomenclator articole (DBF sau Excel) ..."},
};

QAction *adaugaComanda(QMenu *meniu, const QString &nume, const QString &titlu)
{
    QAction *a = meniu->addAction(titlu);
    a->setObjectName(nume);
    return a;
}

QAction *adaugaSeparator(QMenu *meniu, const QString &nume)
{
    QAction *a = meniu->addSeparator();
    a->setObjectName(nume);
    return a;
}

// Reads the bytes as Latin-1, one character per byte. The command tables hold plain ASCII; a
// Romanian letter with diacritics saved as UTF-8 would come out as two wrong characters.
QString textNomenclator(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace

TnomenclatorFM::TnomenclatorFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("nomenclatorFM"));
    setWindowTitle(QStringLiteral("Macheta pentru incarcarea Nomenclatorului de Produse "));
    resize(1200, 780);

    platform::Database &db = principalFM()->facturareDB;
    // Each query is a child of the window, so Qt deletes it with the window. Those given an empty
    // text here, repereQ and gestQ, receive their SQL at showing time, because it depends on
    // filters and on the user's warehouses.
    auto interogare = [&](const QString &sql) {
        auto *q = new platform::Query(db, this);
        q->setSql(sql);
        return q;
    };
    repereQ = interogare(QString());
    gestQ = interogare(QString());
    umQ = interogare(QStringLiteral("select um from um order by 1"));
    umReferintaQ = interogare(QStringLiteral("select um from um order by 1"));
    umFractieQ = interogare(QStringLiteral("select um from um order by 1"));
    tvaQ = interogare(QStringLiteral("SELECT * FROM cotatva ORDER BY cotatva"));
    monedaQ = interogare(QStringLiteral("SELECT codvaluta, descrvaluta, codvaluta || ' - ' || descrvaluta AS moneda, "
                                        "ordine FROM valuta WHERE dataf IS NULL ORDER BY ordine"));
    accizeQR = interogare(QStringLiteral("SELECT * FROM accize"));
    // In SQL a concatenation with NULL is NULL, so a group lacking either its name or its code has
    // no dencod to show in the lookup.
    grupaProdusQ = interogare(QStringLiteral("SELECT *, dengrupaprodus || ' - ' || codgrupaprodus AS dencod "
                                             "FROM grupaprodus ORDER BY dengrupaprodus"));
    locGestiuneQ = interogare(
        QStringLiteral("SELECT * FROM locgestiune WHERE idgestiune = :pidgestiune ORDER BY denlocgestiune"));
    nomenclatorCodAlternativQ = interogare(QStringLiteral(
        "SELECT * FROM nomenclatorcodalternativ WHERE idreper = :pidreper ORDER BY codalternativ"));

    // The panel is built before the menus and the connections, since these already dereference
    // monedaDBLCB and gestLCB, which must exist by then.
    panelSus = new QWidget(this);
    construiestePanoul(panelSus);

    stocLL = new QLabel(QStringLiteral("Stoc = "), this);
    stocLL->hide();
    BitBtn3 = new QPushButton(QStringLiteral("IESIRE"), this);
    listaGestBB = new QPushButton(QStringLiteral("Adauga Gestiune"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Afiseaza"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Exporta nomenclator in fisier"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("Afiseaza si repere excluse din nomenclator"), this);
    Label12 = new QLabel(QStringLiteral("( click dreapta - modifica pret/TVA/acciza, sterge produs)"), this);
    panelArticoleSagaPerioada = new QWidget(this);
    panelArticoleSagaPerioada->hide();
    construiestePanouSaga();

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(repereQ);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    m_coloane = new ColoaneLista(DBGrid1);
    // Products kept without stock in italics, excluded ones in red.
    DBGrid1->setItemDelegate(new StilRanduri(
        [this](int rand, int, QStyleOptionViewItem &o) {
            // Called while a row is painted, so it reads by row index with fieldAt and not from
            // the current record. A negative index means that the result has no such column, and
            // the row keeps its normal look.
            const int farastoc = repereQ->fieldIndex(QStringLiteral("farastoc"));
            const int nuafisa = repereQ->fieldIndex(QStringLiteral("nuafisa"));
            if (farastoc >= 0 && repereQ->fieldAt(rand, farastoc).asInteger() == 1)
                o.font.setItalic(true);
            if (nuafisa >= 0 && repereQ->fieldAt(rand, nuafisa).asInteger() == 1)
                o.palette.setColor(QPalette::Text, Qt::red);
        },
        DBGrid1));

    nomenclatorCodAlternativDBG = new platform::ui::DbGrid(this);
    nomenclatorCodAlternativDBG->setDataset(nomenclatorCodAlternativQ);
    // Its commands are those of the alternative-code window.
    nomenclatorCodAlternativDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *meniuAlternative = new QMenu(this);
    QAction *codAlternativ = meniuAlternative->addAction(QStringLiteral("Adauga / Modifica / Sterge Cod Alternativ"));
    codAlternativ->setObjectName(QStringLiteral("AdaugaModificaStergeCodAlternativ1"));
    connect(nomenclatorCodAlternativDBG, &QWidget::customContextMenuRequested, this, [this, meniuAlternative](const QPoint &p) {
        // The position in a scroll area's context-menu signal is relative to its viewport, so the
        // viewport does the mapping; mapping from the grid itself would shift the menu by the
        // height of the header.
        meniuAlternative->popup(nomenclatorCodAlternativDBG->viewport()->mapToGlobal(p));
    });
    auto *coloaneAlternative = new ColoaneLista(nomenclatorCodAlternativDBG);
    coloaneAlternative->seteaza({{QStringLiteral("codalternativ"), QStringLiteral("CodAlternativ"), 110},
                                 {QStringLiteral("denreperalternativ"), QStringLiteral("Denumire Alernativa Reper"), 220}});

    // Has to come before the layout, which takes MainMenu1 as its menu bar.
    construiesteMeniurile();

    auto *butoane = new QHBoxLayout;
    butoane->addWidget(stocLL);
    butoane->addWidget(CheckBox1);
    butoane->addStretch();
    butoane->addWidget(Label12);
    butoane->addWidget(listaGestBB);
    butoane->addWidget(BitBtn2);
    butoane->addWidget(BitBtn1);
    butoane->addWidget(BitBtn3);
    auto *jos = new QSplitter(Qt::Horizontal, this);
    jos->addWidget(DBGrid1);
    jos->addWidget(nomenclatorCodAlternativDBG);
    jos->setStretchFactor(0, 4);
    jos->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(panelSus);
    layout->addLayout(butoane);
    layout->addWidget(jos, 1);
    layout->addWidget(panelArticoleSagaPerioada);

    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(listaGestBB, &QPushButton::clicked, this, [this] { listaGestBBClick(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(repereQ, &platform::Query::moved, this, [this] { repereQDataChange(); });
    connect(repereQ, &platform::Query::reopened, this, [this] { repereQDataChange(); });
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { DBGrid1CellClick(); });
    connect(DBGrid1, &platform::ui::DbGrid::activated, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { DBGrid1TitleClick(m_coloane->titluColoana(c)); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopupMenu1Popup();
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p));
    });
    // activated comes only from the user's choice, currentIndexChanged from changes made in code
    // as well. So the reload of the list waits for the user, while the connection below keeps
    // gestQ on the row of the combo in both cases.
    connect(gestLCB, &QComboBox::activated, this, [this] { gestLCBSchimbat(); });
    // Relies on the combo listing the rows of gestQ in query order, so that combo index 2 is
    // record 2, counted from 0. The checks cover an emptied combo, whose index is -1, and a change
    // signalled while gestQ is closed or shorter. Storage places belong to one warehouse and are
    // reread with it when optiune72 is on.
    connect(gestLCB, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0 || !gestQ->isActive() || i >= gestQ->recordCount())
            return;
        gestQ->setRecNo(i);
        if (principalFM()->optiune72 != 0)
            deschideLocatii();
    });
    laTastaEliberata(DBGrid1, [this](int) { DBGrid1KeyUp(); });
    // Mouse events of a scroll area arrive at its viewport, so the release is watched there.
    // Together with the key release it copies the row into the panel whether the user clicks or
    // uses the arrow keys.
    laMouseEliberat(DBGrid1->viewport(), [this] { DBGrid1KeyUp(); });
    laTastaEliberata(gestLCB, [this](int) { gestLCBSchimbat(); });
    laTastaEliberata(codEB, [this](int t) { codEBKeyUp(t); });
    laTastaEliberata(codBareEB, [this](int t) { codEBKeyUp(t); });
    laTastaEliberata(denEB, [this](int t) { denEBKeyUp(t); });
    laIntrare(DBGrid1, [this] { DBGrid1Enter(); });
    laIntrare(monedaDBLCB, [this] { monedaDBLCBEnter(); });
    legaTastelePanoului();
}

TnomenclatorFM::~TnomenclatorFM() = default;

// Builds the menu bar, the currency menu and the list's context menu, with entries in the order
// they are added. Entries of the context menu that FormShow, PopupMenu1Popup or repereQDataChange
// later show, hide, enable or rename are kept in members; the others are left with their object
// name.
void TnomenclatorFM::construiesteMeniurile()
{
    MainMenu1 = new QMenuBar(this);
    Functionalitatiinfereastra1 = MainMenu1->addAction(QStringLiteral("Functionalitati in fereastra"));
    Functionalitatiinfereastra1->setObjectName(QStringLiteral("Functionalitatiinfereastra1"));
    Help1 = MainMenu1->addAction(QStringLiteral("Help NOMENCLATOR"));
    Help1->setObjectName(QStringLiteral("Help1"));
    connect(Functionalitatiinfereastra1, &QAction::triggered, this, [this] { Functionalitatiinfereastra1Click(); });
    connect(Help1, &QAction::triggered, this, [this] { Help1Click(); });

    PopupMenu2 = new QMenu(this);
    AdaugaCursValutar1 = adaugaComanda(PopupMenu2, QStringLiteral("AdaugaCursValutar1"),
                                       QStringLiteral("Adaugare Curs Valutar"));
    VizualizareCursValutar1 = adaugaComanda(PopupMenu2, QStringLiteral("VizualizareCursValutar1"),
                                            QStringLiteral("Vizualizare Curs Valutar"));
    connect(AdaugaCursValutar1, &QAction::triggered, this, [this] { AdaugaCursValutar1Click(); });
    connect(VizualizareCursValutar1, &QAction::triggered, this, [this] { VizualizareCursValutar1Click(); });
    monedaDBLCB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(monedaDBLCB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(monedaDBLCB->mapToGlobal(p)); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (const ComandaMeniu &c : kComenziCorectie)
        adaugaComanda(PopupMenu1, textNomenclator(c.nume), textNomenclator(c.titlu));
    ModificagreutateaprodusuluiUM1 = adaugaComanda(PopupMenu1, QStringLiteral("ModificagreutateaprodusuluiUM1"),
                                                   QStringLiteral("Modifica GREUTATEA NETA / BRUTA a produsului KG/UM"));
    N9 = adaugaSeparator(PopupMenu1, QStringLiteral("N9"));
    ModificaFractie1 = adaugaComanda(PopupMenu1, QStringLiteral("ModificaFractie1"), QStringLiteral("Modifica Fractie"));
    adaugaSeparator(PopupMenu1, QStringLiteral("N10"));
    QMenu *eticheta = PopupMenu1->addMenu(QStringLiteral("Genereaza ETICHETA"));
    eticheta->menuAction()->setObjectName(QStringLiteral("GenereazaETICHETA1"));
    adaugaComanda(eticheta, QStringLiteral("SeteazaformatETICHETA1"), QStringLiteral("Seteaza format ETICHETA"));
    adaugaComanda(eticheta, QStringLiteral("GenereazaETICHETA2"),
                  QStringLiteral("Genereaza ETICHETA pentru produsul selectat"));
    adaugaComanda(eticheta, QStringLiteral("GenereazaETICHETApentrutoatalistadeproduse1"),
                  QStringLiteral("Genereaza ETICHETA pentru toata lista de produse"));
    adaugaComanda(eticheta, QStringLiteral("GenereazaETICHETACODBAR1"), QStringLiteral("Genereaza ETICHETA COD BARE"));
    // The two submenus repeat the same texts, so the object names carry the difference. The last
    // digit is no rule to go by: Model32 and Model41 are for the selected product, Model31 and
    // Model42 for the whole list.
    QMenu *unul = eticheta->addMenu(QStringLiteral("Doar pentru produsul selectat"));
    adaugaComanda(unul, QStringLiteral("FormatPretlangaDenumire1"),
                  QStringLiteral("Format Pret langa Denumire (Model 1)"));
    adaugaComanda(unul, QStringLiteral("FormatPretsubDenumire1"), QStringLiteral("Format Pret sub Denumire (Model 2)"));
    adaugaComanda(unul, QStringLiteral("Model32"), QStringLiteral("Model 3"));
    adaugaComanda(unul, QStringLiteral("Model41"), QStringLiteral("Model 4"));
    QMenu *toate = eticheta->addMenu(QStringLiteral("Pentru TOATE produsele din lista"));
    adaugaComanda(toate, QStringLiteral("FormatPretlangaDenumire2"),
                  QStringLiteral("Format Pret langa Denumire (Model 1)"));
    adaugaComanda(toate, QStringLiteral("FormatPretsubDenumire2"), QStringLiteral("Format Pret sub Denumire (Model 2)"));
    adaugaComanda(toate, QStringLiteral("Model31"), QStringLiteral("Model 3"));
    adaugaComanda(toate, QStringLiteral("Model42"), QStringLiteral("Model 4"));
    adaugaSeparator(PopupMenu1, QStringLiteral("N11"));
    Excludereperuldinlistapentrureperelecarenupotfisterse1 = adaugaComanda(
        PopupMenu1, QStringLiteral("Excludereperuldinlistapentrureperelecarenupotfisterse1"),
        QStringLiteral("Exclude reperul din lista ( pentru reperele care nu pot fi sterse )"));
    Afiseazareperulinlistadacaafostexclus1 =
        adaugaComanda(PopupMenu1, QStringLiteral("Afiseazareperulinlistadacaafostexclus1"),
                      QStringLiteral("Afiseaza reperul in lista daca a fost exclus"));
    for (const ComandaMeniu &c : kComenziGestiune)
        adaugaComanda(PopupMenu1, textNomenclator(c.nume), textNomenclator(c.titlu));
    AsociazaModificaGrupaCursValutar1 =
        adaugaComanda(PopupMenu1, QStringLiteral("AsociazaModificaGrupaCursValutar1"),
                      QStringLiteral("Asociaza/Modifica Grupa Curs Valutar la repererul selectat"));
    N7 = adaugaSeparator(PopupMenu1, QStringLiteral("N7"));
    Produscantaribil1 = adaugaComanda(PopupMenu1, QStringLiteral("Produscantaribil1"),
                                      QStringLiteral("Produs cantaribil (click pentru a schimba starea curenta)"));
    ProdusCUSTOC1 = adaugaComanda(PopupMenu1, QStringLiteral("ProdusCUSTOC1"), QStringLiteral("Produs CU STOC"));
    ProdusFARASTOC1 = adaugaComanda(PopupMenu1, QStringLiteral("ProdusFARASTOC1"), QStringLiteral("Produs FARA STOC"));
    permiteDiscountMI = adaugaComanda(PopupMenu1, QStringLiteral("permiteDiscountMI"),
                                      QStringLiteral("PERMITE DISCOUNT la produsul selectat"));
    nupermiteDiscountMI = adaugaComanda(PopupMenu1, QStringLiteral("nupermiteDiscountMI"),
                                        QStringLiteral("NU PERMITE DISCOUNT la produsul selectat"));
    CompleteazaOBLIGATORIULOTlaprodus1 = adaugaComanda(
        PopupMenu1, QStringLiteral("CompleteazaOBLIGATORIULOTlaprodus1"),
        QStringLiteral("Completeaza OBLIGATORIU LOT la produs la miscarea in gestiunea selectata"));
    NUcompleteazaOBLIGATORIULOTlaprodus1 = adaugaComanda(
        PopupMenu1, QStringLiteral("NUcompleteazaOBLIGATORIULOTlaprodus1"),
        QStringLiteral("NU Completeaza OBLIGATORIU LOT la produs la miscarea in gestiunea selectata"));
    N14 = adaugaSeparator(PopupMenu1, QStringLiteral("N14"));
    InformatiiINTRASTAT2 = adaugaComanda(PopupMenu1, QStringLiteral("InformatiiINTRASTAT2"),
                                         QStringLiteral("Seteaza/Modifica Cod TARIC / Tara de ORIGINE"));
    Inlocuiesteprodusulselectatcuunaltprodusdinlista1 =
        adaugaComanda(PopupMenu1, QStringLiteral("Inlocuiesteprodusulselectatcuunaltprodusdinlista1"),
                      QStringLiteral("Inlocuieste produsul selectat cu un alt produs din lista"));
    leagaComenziLista();
    leagaComenziEtichete();
}

// --- Showing, activating and closing ---

void TnomenclatorFM::FormShow()
{
    TprincipalFM *p = principalFM();
    // Both flags are per showing: the first lets the database warning appear again, the second
    // lets FormClose hand over the row once more. Without resetting m_predat, a second use of the
    // window would return the selection of the first.
    m_avertizatCodAlternativ = false;
    m_predat = false;
    // The set of columns is the same in every configuration; a column whose option is off gets
    // width 0 instead of being left out, and pret, faratva and dentara have it whatever the
    // options. The titles also serve as keys in DBGrid1TitleClick, so a title changed here has to
    // be changed there, or its column falls back to sorting by name.
    QList<ColoanaLista> coloane = {
        {QStringLiteral("dengrupacurs"), QStringLiteral("Grupa Curs Valutar"), p->optiune45 ? 70 : 0},
        {QStringLiteral("cod"), QStringLiteral("Cod"), 90},
        {QStringLiteral("codbare"), QStringLiteral("Cod Secundar"), 90},
        {QStringLiteral("denreper_ro"), QStringLiteral("Denumire reper"), 260},
        {QStringLiteral("stoc"), QStringLiteral("Stoc"), 70},
        {QStringLiteral("stocminim"), QStringLiteral("Stoc Minim"), p->optiune74 ? 70 : 0},
        {QStringLiteral("stocmaxim"), QStringLiteral("StocMaxim"), p->optiune74 ? 70 : 0},
        {QStringLiteral("um"), QStringLiteral("UM"), 50},
        {QStringLiteral("stocfractie"), QStringLiteral("StocFractie"), p->optiune91 ? 70 : 0},
        {QStringLiteral("umfractie"), QStringLiteral("UMFractie"), p->optiune91 ? 70 : 0},
        {QStringLiteral("fractie"), QStringLiteral("FRACTIE"), p->optiune91 ? 70 : 0},
        {QStringLiteral("pretfaratva"), QStringLiteral("Pret FARA TVA"), 80},
        {QStringLiteral("pretcutva"), QStringLiteral("Pret CU TVA"), 80},
        {QStringLiteral("cotatva"), QStringLiteral("TVA"), 50},
        {QStringLiteral("den"), QStringLiteral("Gestiune"), 120},
        {QStringLiteral("codvaluta"), QStringLiteral("Moneda"), 55},
        {QStringLiteral("descracciza"), QStringLiteral("Acciza"), 90},
        {QStringLiteral("valacciza"), QStringLiteral("Valoare acciza"), 70},
        {QStringLiteral("pretvaluta"), QStringLiteral("Pret in Valuta"), 70},
        {QStringLiteral("codvalutafurnizor"), QStringLiteral("Valuta"), 50},
        {QStringLiteral("dengrupaprodus"), QStringLiteral("Grupa Produs"), p->optiune73 ? 70 : 0},
        {QStringLiteral("denlocgestiune"), QStringLiteral("Locatie"), p->optiune72 ? 70 : 0},
        {QStringLiteral("xcantaribil"), QStringLiteral("Cantaribil"), p->optiune45 ? 50 : 0},
        {QStringLiteral("xfarastoc"), QStringLiteral("Fara STOC"), 60},
        {QStringLiteral("greutate"), QStringLiteral("Greutate KG/UM"), 70},
        {QStringLiteral("greutatebruta"), QStringLiteral("Greut Bruta"), p->optiune107 ? 70 : 0},
        {QStringLiteral("codtaric"), QStringLiteral("Cod TARIC"), p->optiune107 ? 100 : 0},
        {QStringLiteral("dencodtaric"), QStringLiteral("Denumire Cod TARIC"), p->optiune107 ? 70 : 0},
        {QStringLiteral("xlotobligatoriu"), QStringLiteral("LOT Obligatoriu"), 60},
        {QStringLiteral("xfaradiscount"), QStringLiteral("BlocatLaDiscount"), 60},
        {QStringLiteral("cantpachet"), QStringLiteral("CantPachet"), 60},
        {QStringLiteral("cantreferinta"), QStringLiteral("CantReferinta"), 60},
        {QStringLiteral("umreferinta"), QStringLiteral("UMReferinta"), 60},
        {QStringLiteral("sirpretreferinta"), QStringLiteral("PretReferinta"), 110},
        {QStringLiteral("pret"), QString(), 0},
        {QStringLiteral("faratva"), QString(), 0},
        {QStringLiteral("dentara"), QStringLiteral("Tara ORIGINE"), 0},
    };
    m_coloane->seteaza(coloane);
    AsociazaModificaGrupaCursValutar1->setVisible(p->optiune45 != 0);

    const bool fractii = p->optiune91 != 0;
    fractieLL->setVisible(fractii);
    fractieEB->setVisible(fractii);
    umFractieDBLCB->setVisible(fractii);
    N7->setVisible(p->optiune45 != 0);
    Produscantaribil1->setVisible(p->optiune45 != 0);

    // incarcaListaRepere reads both values, so they are set before the load: 1 leaves excluded
    // products out, and the list starts ordered by name.
    stareExcluse = 1;
    ordonareLista = QStringLiteral(" ORDER BY denreper_ro ");

    // filtruGestiuniUtilizator is pasted into the middle of the statement, so it has to be either
    // empty or a continuation of the WHERE clause, beginning with a space.
    gestQ->setSql(QStringLiteral("select idgestiune, cod, den from gestiune where desfiintare is null")
                  + p->filtruGestiuniUtilizator + QStringLiteral(" ORDER BY ordine, den "));
    gestQ->open();
    // A warehouse has to be chosen before the list is loaded, as the load takes its id from this
    // combo. Setting the index in code does not emit activated, so the list is not loaded a second
    // time through gestLCBSchimbat.
    gestLCB->setDataset(gestQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    if (gestLCB->count() > 0)
        gestLCB->setCurrentIndex(0);

    // A caller can ask for a code or a name through codCautat and denumireCautata. They go into
    // the filter boxes for the load that follows; the boxes are cleared afterwards, yet the list
    // stays narrowed, because clearing them in code does not reload it.
    if (!codCautat.trimmed().isEmpty())
        codEB->setText(codCautat.trimmed());
    if (!denumireCautata.isEmpty())
        denEB->setText(denumireCautata);
    incarcaListaRepere();

    deschideListe();

    denEB->clear();
    codEB->clear();
    pretFaraTVaEB->clear();
    stocLL->hide();
    stocLL->setText(QStringLiteral("Stoc = "));
    existaLaAltaGestLL->hide();
    accizeCB->setChecked(false);
    arataCampuriAcciza(false);

    grupaProdusPanel->setVisible(p->optiune73 != 0);
    if (p->optiune73 != 0)
        deschideGrupe();
    else
        grupaProdusQ->close();
    locGestiunePanel->setVisible(p->optiune72 != 0);
    if (p->optiune72 != 0)
        deschideLocatii();
    else
        locGestiuneQ->close();
    stocMinimPanel->setVisible(p->optiune74 != 0);
    // Any one of the three options brings up the weight fields. PopupMenu1Popup uses the same
    // condition for the weight command, and the two have to stay equal.
    const bool greutati = p->optiune99 != 0 || p->optiune107 != 0 || p->optiune146 != 0;
    greutateLL->setVisible(greutati);
    greutateEB->setVisible(greutati);
    greutateBrutaLL->setVisible(greutati);
    greutateBrutaEB->setVisible(greutati);

    // The list opened above is already that of the chosen warehouse with these
    // filters: it is not read a second time.
    stocLL->hide();
    stocLL->setText(QStringLiteral("Stoc = "));
    seteazaModProdusNou(true);
    if (p->optiune157 > 0) {
        QFont f = DBGrid1->font();
        f.setPointSize(p->optiune157);
        DBGrid1->setFont(f);
    }
}

// Opens the lists that do not depend on the warehouse and binds each to its lookup, naming the key
// column first and the displayed column second. The first currency, by ordine, is preselected,
// while the excise lookup starts with nothing chosen (-1), so that no product gets an excise by
// default.
void TnomenclatorFM::deschideListe()
{
    umQ->open();
    umLCB->setDataset(umQ, QStringLiteral("um"), QStringLiteral("um"));
    umReferintaQ->open();
    umReferintaDBLCB->setDataset(umReferintaQ, QStringLiteral("um"), QStringLiteral("um"));
    umFractieQ->open();
    umFractieDBLCB->setDataset(umFractieQ, QStringLiteral("um"), QStringLiteral("um"));
    tvaQ->open();
    tvaDBLCB->setDataset(tvaQ, QStringLiteral("idcotatva"), QStringLiteral("cotatva"));
    monedaQ->open();
    monedaDBLCB->setDataset(monedaQ, QStringLiteral("codvaluta"), QStringLiteral("moneda"));
    if (monedaDBLCB->count() > 0)
        monedaDBLCB->setCurrentIndex(0);
    accizeQR->open();
    accizeDBLCB->setDataset(accizeQR, QStringLiteral("idacciza"), QStringLiteral("descracciza"));
    accizeDBLCB->setCurrentIndex(-1);
}

void TnomenclatorFM::deschideLocatii()
{
    locGestiuneQ->close();
    locGestiuneQ->setParam(QStringLiteral("pidgestiune"), idGestiuneAleasa());
    locGestiuneQ->open();
    locGestiuneDBLCB->setDataset(locGestiuneQ, QStringLiteral("idlocgestiune"), QStringLiteral("denlocgestiune"));
}

void TnomenclatorFM::deschideGrupe()
{
    grupaProdusQ->close();
    grupaProdusQ->open();
    grupaProdusDBLCB->setDataset(grupaProdusQ, QStringLiteral("idgrupaprodus"), QStringLiteral("dencod"));
}

void TnomenclatorFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Preluare/corectii produse in Nomenclatorul de produse"),
                                        windowTitle(), 1, QString());
    utilityFM()->verificaDreptFereastra(this);
}

void TnomenclatorFM::FormClose(platform::ui::CloseAction &)
{
    // Closing may run this twice; the row is handed back the first time.
    if (m_predat)
        return;
    // Set before anything is read, so a second pass leaves the handed-over values alone; by then
    // the lookup queries are closed and the combo may no longer give the warehouse.
    m_predat = true;
    panelArticoleSagaPerioada->hide();
    // With no current row the fields are set to 0 or empty text instead of keeping those of an
    // earlier use. An idReperSelectat of 0 is thus the sign that no product was chosen.
    const bool areRand = repereQ->isActive() && !repereQ->isEmpty();
    auto camp = [&](const char *nume) { return repereQ->field(QString::fromLatin1(nume)); };
    idCodTaricSelectat = areRand ? camp("idcodtaric").asInteger() : 0;
    codTaricSelectat = areRand ? camp("codtaric").asString() : QString();
    denCodTaricSelectat = areRand ? camp("dencodtaric").asString() : QString();
    codSelectat = areRand ? camp("cod").asString() : QString();
    codBareSelectat = areRand ? camp("codbare").asString() : QString();
    denumireSelectata = areRand ? camp("denreper_ro").asString() : QString();
    umSelectata = areRand ? camp("um").asString() : QString();
    idReperSelectat = areRand ? camp("idreper").asInteger() : 0;
    pretFaraTvaSelectat = areRand ? camp("pretfaratva").asFloat() : 0;
    cotaTvaSelectata = areRand ? camp("cotatva").asFloat() : 0;
    idCotaTvaSelectata = areRand ? camp("idcotatva").asInteger() : 0;
    faraTvaSelectat = areRand ? camp("faratva").asInteger() : 0;
    codValutaSelectata = areRand ? camp("codvaluta").asString() : QString();
    greutateSelectata = areRand ? camp("greutate").asFloat() : 0;
    idGestiuneSelectata = idGestiuneAleasa();
    denGestiuneSelectata = gestLCB->currentIndex() >= 0 ? gestLCB->currentText() : QString();

    codCautat.clear();
    denumireCautata.clear();
    for (platform::Query *q : {nomenclatorCodAlternativQ, umQ, gestQ, umReferintaQ, tvaQ, monedaQ, accizeQR,
                               grupaProdusQ, locGestiuneQ, umFractieQ})
        q->close();
    principalFM()->cuCoduriDeBare = existaCoduriDeBare();
}

int TnomenclatorFM::idGestiuneAleasa() const
{
    return gestLCB->keyValue().toInt();
}

// --- The list ---

void TnomenclatorFM::incarcaListaRepere()
{
    repereQ->close();
    const int d = principalFM()->optiune3;
    const QString zecimale = QString::number(d);
    // The price with VAT, with `n` decimals.
    auto pretCuTva = [](const QString &n) -> QString {
        // faratva 0 means that pret already holds the VAT. With pret 119, rate 19 and faratva 0
        // the result is 119 here and 119 / 1.19 = 100 as pretfaratva; with pret 100 and faratva 1
        // it is 100 + 100 * 19 / 100 = 119 here and 100 there.
        return QStringLiteral("round(CASE WHEN gn.faratva = 0 THEN gn.pret ELSE gn.pret + gn.pret * ct.cotatva / 100 "
                              "END, ")
               + n + QStringLiteral(")");
    };
    // Although gest_nom is joined with LEFT JOIN, the condition on gn.idgestiune below drops
    // products not listed in the warehouse. A product without movements stays, with NULL stock. A
    // stock of 3 with fractie 12 gives stocfractie 36, and a fractie of NULL or 0 counts as 1. For
    // the reference price, 12.50 with VAT, cantpachet 0.5, cantreferinta 1 and umreferinta KG give
    // 12.50 * 1 / 0.5, shown as 25 RON / KG; a cantpachet of NULL or 0 gives an empty text.
    QString sql = QStringLiteral(
        "SELECT n.cod, n.codbare, n.um, dr.denreper_ro, gn.pret, n.idreper, n.obsnomenclator, g.den, "
        "g.cod AS codgestiune, g.idgestiune, ct.cotatva, gn.lotobligatoriu, "
        "CAST(CASE WHEN gn.lotobligatoriu = 1 THEN 'X' ELSE '' END AS CHAR(10)) AS xlotobligatoriu, "
        "round(CASE WHEN gn.faratva = 1 THEN gn.pret ELSE gn.pret / (1 + ct.cotatva / 100) END, ")
        + zecimale + QStringLiteral(") AS pretfaratva, ") + pretCuTva(zecimale)
        + QStringLiteral(
              " AS pretcutva, gn.faratva, n.idcotatva, gn.codvaluta, n.valacciza, a.descracciza, n.idacciza, "
              "dr.iddenreper, gn.pretvaluta, gn.codvalutafurnizor, gc.dengrupacurs, lg.idlocgestiune, "
              "lg.denlocgestiune, gp.idgrupaprodus, gp.dengrupaprodus, n.cantaribil, "
              "CAST(CASE WHEN n.cantaribil = 1 THEN 'X' ELSE '' END AS CHAR(10)) AS xcantaribil, n.nuafisa, n.fractie, "
              "n.umfractie, n.farastoc, CAST(CASE WHEN n.farastoc = 1 THEN 'X' ELSE '' END AS CHAR(10)) AS xfarastoc, "
              "dr.eticheta, n.greutate, n.greutatebruta, ctaric.idcodtaric, ctaric.codtaric, ctaric.dencodtaric, "
              "t.codtara, t.dentara, s.stoc, s.stocfractie, gn.stocminim, gn.stocmaxim, "
              "CAST(CASE WHEN n.faradiscount = 1 THEN 'X' ELSE '' END AS CHAR(10)) AS xfaradiscount, n.faradiscount, "
              "n.cantpachet, n.cantreferinta, n.umreferinta, "
              "COALESCE(trim_scale(n.cantpachet)::text, '') || ' ' || COALESCE(n.umreferinta, '') AS sircantpachet, "
              "CASE WHEN COALESCE(n.cantpachet, 0) <> 0 THEN trim_scale(round(")
        + pretCuTva(QStringLiteral("2"))
        + QStringLiteral(
              " * n.cantreferinta / n.cantpachet, 2))::text || ' RON / ' || COALESCE(n.umreferinta, '') ELSE '' END "
              "AS sirpretreferinta "
              "FROM nomenclator n LEFT JOIN gest_nom gn ON n.idreper = gn.idreper "
              "LEFT JOIN denreper dr ON n.iddenreper = dr.iddenreper "
              "LEFT JOIN gestiune g ON gn.idgestiune = g.idgestiune "
              "LEFT JOIN cotatva ct ON n.idcotatva = ct.idcotatva "
              "LEFT JOIN accize a ON n.idacciza = a.idacciza "
              "LEFT JOIN locgestiune lg ON gn.idlocgestiune = lg.idlocgestiune "
              "LEFT JOIN grupaprodus gp ON gn.idgrupaprodus = gp.idgrupaprodus "
              "LEFT JOIN coduritaric ctaric ON n.idcodtaric = ctaric.idcodtaric "
              "LEFT JOIN tara t ON n.codtaraorigine = t.codtara "
              "LEFT JOIN grupacurs gc ON n.idgrupacurs = gc.idgrupacurs "
              // The stock of the product in the listed warehouse, whole and in fractions.
              "LEFT JOIN LATERAL (SELECT sum(m.cantitate) AS stoc, round(sum(m.cantitate * CASE WHEN n.fractie IS NULL "
              "OR n.fractie = 0 THEN 1 ELSE n.fractie END), 2) AS stocfractie FROM miscare m "
              "WHERE m.idreper = n.idreper AND m.idgestiune = g.idgestiune) s ON true ");
    // Spaces become % and both sides are raised to upper case, so the name cola 2l turns into
    // %COLA%2L% and finds COCA COLA PET 2L. Products with NULL in cod or codbare pass the filter
    // on that column; a NULL name does not pass, since LIKE on NULL is not true.
    sql += QStringLiteral(" WHERE gn.idgestiune=:pidgest AND \t ((UPPER(n.cod) LIKE REPLACE(UPPER(:pcod), ' ', '%') OR n.cod IS NULL ");
    // The parenthesis opened for the code is still open here, so the OR widens the code condition
    // alone: with optiune156 on, text typed as code is looked up in codbare too. Placed after the
    // closing parenthesis, it would let a match on the code skip the other two conditions.
    if (principalFM()->optiune156 != 0)
        sql += QStringLiteral(" OR UPPER(n.codbare) LIKE REPLACE(UPPER(:pcod), ' ', '%') ");
    sql += QStringLiteral(" ) AND (UPPER(n.codbare) LIKE REPLACE(UPPER(:pcodbare), ' ', '%') OR n.codbare IS NULL) AND UPPER(dr.denreper_ro) LIKE REPLACE(UPPER(:pdenreper), ' ', '%')) ");
    if (stareExcluse == 1)
        sql += QStringLiteral(" and n.nuafisa is null ");
    // ORDER BY may use names made in the SELECT list, such as pretfaratva, which a WHERE clause
    // could not. The text from construiesteLimitaRanduri goes last, so it has to be valid after an
    // ORDER BY.
    sql += ordonareLista + utilityFM()->construiesteLimitaRanduri();
    sqlListaRepere = sql;

    repereQ->setSql(sqlListaRepere);
    repereQ->clearParams();
    repereQ->setParam(QStringLiteral("pidgest"), idGestiuneAleasa());
    auto oriunde = [](const QLineEdit *camp) -> QString {
        return QStringLiteral("%") + camp->text().trimmed() + QStringLiteral("%");
    };
    repereQ->setParam(QStringLiteral("pcod"), oriunde(codEB));
    repereQ->setParam(QStringLiteral("pcodbare"), oriunde(codBareEB));
    repereQ->setParam(QStringLiteral("pdenreper"), oriunde(denEB));
    repereQ->open();
}

// Runs the last statement again for the chosen warehouse. Only pidgest is set, so the filters
// remain those of the last full load, even if the boxes have been changed since. With no statement
// stored yet, a full load is made instead.
void TnomenclatorFM::reincarcaListaGestiune()
{
    if (sqlListaRepere.isEmpty()) {
        incarcaListaRepere();
    } else {
        repereQ->close();
        repereQ->setParam(QStringLiteral("pidgest"), idGestiuneAleasa());
        repereQ->open();
    }
    // Hidden after the reload, as opening the query can bring the label up through
    // repereQDataChange.
    stocLL->hide();
    stocLL->setText(QStringLiteral("Stoc = "));
}

// Sums the movements of the current product in the chosen warehouse with a query of its own, so
// the label shows the stock of the moment, whereas the stoc column dates from the load of the
// list.
void TnomenclatorFM::afiseazaStocProdus()
{
    if (!repereQ->isActive() || repereQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT sum(cantitate) AS stoc FROM miscare WHERE idreper = :pidreper "
                            "AND idgestiune = :pidgestiune"));
    q.setParam(QStringLiteral("pidreper"), repereQ->field(QStringLiteral("idreper")).asInteger());
    q.setParam(QStringLiteral("pidgestiune"), idGestiuneAleasa());
    q.open();
    // A sum over no rows still returns one row, holding NULL, which reads as empty text; a product
    // without movements is therefore shown with stock 0.
    QString stoc = q.field(QStringLiteral("stoc")).asString();
    if (stoc.isEmpty())
        stoc = QStringLiteral("0");
    stocLL->setText(QStringLiteral("Stoc = ") + utilityFM()->formateazaNumar(stoc, principalFM()->optiune29));
    stocLL->show();
}

// Brings what depends on the current row up to date after a move or a reload: the text of
// Produscantaribil1, the alternative codes and the stock label. It also runs with no row, in which
// case the alternative codes are asked for product 0.
void TnomenclatorFM::repereQDataChange()
{
    const bool areRand = repereQ->isActive() && !repereQ->isEmpty();
    const bool cantaribil = areRand && repereQ->field(QStringLiteral("cantaribil")).asInteger() == 1;
    Produscantaribil1->setText(cantaribil ? QStringLiteral("Completeaza automat cantitatea cu valoarea 1")
                                          : QStringLiteral("NU completa automat cantitatea, vanzatorul completeaza cantitatea"));
    nomenclatorCodAlternativQ->close();
    nomenclatorCodAlternativQ->setParam(QStringLiteral("pidreper"),
                                        areRand ? repereQ->field(QStringLiteral("idreper")).asInteger() : 0);
    // A failed read of the alternative codes must not stop the move in the product list, so the
    // error ends here and the stock is still shown.
    try {
        nomenclatorCodAlternativQ->open();
    } catch (const platform::DbError &) {
        // A database not brought to the current version: told once per showing.
        if (!m_avertizatCodAlternativ) {
            // This method runs at every row change, so without the flag the message would come
            // back at each step through the list.
            m_avertizatCodAlternativ = true;
            platform::ui::warning(QStringLiteral("Baza de date nu a fost actualizata la versiunea curenta a "
                                                 "programului.\r\nRulati programul de actualizare a bazei de date "
                                                 "inainte de a utiliza programul."));
        }
    }
    if (areRand)
        afiseazaStocProdus();
}

void TnomenclatorFM::DBGrid1CellClick()
{
    afiseazaStocProdus();
}

// Called on key and mouse release over the list: copies the row into the input panel, then
// switches new-product mode off, so that the panel stands for an existing product.
void TnomenclatorFM::DBGrid1KeyUp()
{
    completeazaPanouDinLista();
    seteazaModProdusNou(false);
}

void TnomenclatorFM::DBGrid1DblClick()
{
    close();
}

// Sorts by running the statement again with another ORDER BY, always ascending; a second click on
// the same title does not reverse it. A list of one row or none needs no sorting and is not read
// again.
void TnomenclatorFM::DBGrid1TitleClick(const QString &titlu)
{
    if (!repereQ->isActive() || repereQ->recordCount() <= 1)
        return;
    static const QList<QPair<QString, QString>> ordini = {
        {QStringLiteral("Cod"), QStringLiteral(" n.cod ")},
        {QStringLiteral("Denumire reper"), QStringLiteral(" denreper_ro ")},
        {QStringLiteral("Pret FARA TVA"), QStringLiteral(" pretfaratva ")},
        {QStringLiteral("Pret CU TVA"), QStringLiteral(" pretcutva ")},
        {QStringLiteral("UM"), QStringLiteral(" um ")},
        {QStringLiteral("Gestiune"), QStringLiteral(" g.den ")},
        {QStringLiteral("TVA"), QStringLiteral(" cotatva ")},
        {QStringLiteral("Moneda"), QStringLiteral(" codvaluta ")},
        {QStringLiteral("Acciza"), QStringLiteral(" descracciza ")},
        {QStringLiteral("Valoare acciza"), QStringLiteral(" valacciza ")},
    };
    QString coloana = QStringLiteral(" denreper_ro ");
    for (const auto &o : ordini) {
        if (o.first == titlu)
            coloana = o.second;
    }
    ordonareLista = QStringLiteral(" ORDER BY ") + coloana;
    incarcaListaRepere();
}

void TnomenclatorFM::CheckBox1Click()
{
    // The id is taken before the reload, since the reload loses the current row; afterwards the
    // cursor goes back to the same product if it is still listed. An excluded product may be gone
    // once the switch hides such rows again.
    const bool areRand = repereQ->isActive() && !repereQ->isEmpty();
    const int idReper = areRand ? repereQ->field(QStringLiteral("idreper")).asInteger() : 0;
    // Flips between 1 and -1: the first click after FormShow gives -1 and lists excluded products
    // too, the next one gives 1 again.
    stareExcluse = -stareExcluse;
    incarcaListaRepere();
    stocLL->hide();
    stocLL->setText(QStringLiteral("Stoc = "));
    if (idReper != 0)
        repereQ->locate(QStringLiteral("idreper"), idReper);
}

// Has to run before each opening of PopupMenu1, as the entries are set from the current row. With
// no row every flag counts as 0, so the menu offers, for example, exclusion and FARA STOC rather
// than their opposites.
void TnomenclatorFM::PopupMenu1Popup()
{
    TprincipalFM *p = principalFM();
    const bool areRand = repereQ->isActive() && !repereQ->isEmpty();
    auto flag = [&](const char *camp) {
        return areRand && repereQ->field(QString::fromLatin1(camp)).asInteger() == 1;
    };
    // One entry of this pair is shown: a row with nuafisa 1 can be brought back, another one
    // excluded. The farastoc pair works the same way, while the lot and discount pairs further
    // down leave both entries in place and enable one.
    const bool exclus = flag("nuafisa");
    Afiseazareperulinlistadacaafostexclus1->setVisible(exclus);
    Excludereperuldinlistapentrureperelecarenupotfisterse1->setVisible(!exclus);
    N9->setVisible(p->optiune91 != 0);
    ModificaFractie1->setVisible(p->optiune91 != 0);
    const bool faraStoc = flag("farastoc");
    ProdusCUSTOC1->setVisible(faraStoc);
    ProdusFARASTOC1->setVisible(!faraStoc);
    const bool greutate = p->optiune99 != 0 || p->optiune107 != 0 || p->optiune146 != 0;
    ModificagreutateaprodusuluiUM1->setVisible(greutate);
    ModificagreutateaprodusuluiUM1->setEnabled(greutate);
    const bool loturi = p->optiune76 != 0 || p->optiune69 != 0;
    CompleteazaOBLIGATORIULOTlaprodus1->setVisible(loturi);
    NUcompleteazaOBLIGATORIULOTlaprodus1->setVisible(loturi);
    const bool lotObligatoriu = flag("lotobligatoriu");
    NUcompleteazaOBLIGATORIULOTlaprodus1->setEnabled(lotObligatoriu);
    CompleteazaOBLIGATORIULOTlaprodus1->setEnabled(!lotObligatoriu);
    const bool faraDiscount = flag("faradiscount");
    permiteDiscountMI->setEnabled(faraDiscount);
    nupermiteDiscountMI->setEnabled(!faraDiscount);
    InformatiiINTRASTAT2->setEnabled(p->optiune107 != 0);
    N14->setEnabled(p->optiune107 != 0);
    Inlocuiesteprodusulselectatcuunaltprodusdinlista1->setEnabled(p->optiune165 != 0);
}

void TnomenclatorFM::BitBtn2Click()
{
    incarcaListaRepere();
}

void TnomenclatorFM::BitBtn3Click()
{
    close();
}

// The warehouse window may have added or changed warehouses, so the combo is filled again before
// the one chosen there is selected. If its id is not in the list, for example because the user's
// filter hides it, the first warehouse is taken. The product list is then reloaded here, as a
// selection made in code does not emit activated.
void TnomenclatorFM::listaGestBBClick()
{
    TgestPrimaFM *g = gestPrimaFM();
    platform::ui::showModal(g);
    gestQ->close();
    gestQ->open();
    gestLCB->setDataset(gestQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
    if (!gestLCB->setKeyValue(QString::number(g->idGestiune)) && gestLCB->count() > 0)
        gestLCB->setCurrentIndex(0);
    reincarcaListaGestiune();
}

void TnomenclatorFM::gestLCBSchimbat()
{
    reincarcaListaGestiune();
    verificaProdusInGestiune();
}

// Shared by the two code boxes. After the reload, a name already typed is used to move to its row,
// and the name box takes over the name as stored. Enter skips this step, leaving the cursor and
// the name as they are.
void TnomenclatorFM::codEBKeyUp(int tasta)
{
    incarcaListaRepere();
    const bool enter = tasta == Qt::Key_Return || tasta == Qt::Key_Enter;
    const QString den = denEB->text().trimmed();
    if (enter || den.isEmpty() || repereQ->isEmpty())
        return;
    if (repereQ->locate(QStringLiteral("denreper_ro"), den, true))
        denEB->setText(repereQ->field(QStringLiteral("denreper_ro")).asString());
}

// Short names do not reload the list: with optiune189 at 2, typing co changes nothing and col runs
// the query. An emptied box does reload, to drop the name filter. The rest mirrors codEBKeyUp,
// with the code as the text to find; isActive is checked because this call may not have opened the
// query.
void TnomenclatorFM::denEBKeyUp(int tasta)
{
    const QString den = denEB->text().trimmed();
    if (den.isEmpty() || den.size() > principalFM()->optiune189)
        incarcaListaRepere();
    const bool enter = tasta == Qt::Key_Return || tasta == Qt::Key_Enter;
    const QString cod = codEB->text().trimmed();
    if (enter || cod.isEmpty() || !repereQ->isActive() || repereQ->isEmpty())
        return;
    if (repereQ->locate(QStringLiteral("cod"), cod, true))
        codEB->setText(repereQ->field(QStringLiteral("cod")).asString());
}

void TnomenclatorFM::DBGrid1Enter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1);
}

void TnomenclatorFM::monedaDBLCBEnter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenu2, monedaDBLCB);
}

void TnomenclatorFM::AdaugaCursValutar1Click()
{
    deschideComandaMeniu(QStringLiteral("PreluareCursValutar1"));
}

void TnomenclatorFM::VizualizareCursValutar1Click()
{
    deschideComandaMeniu(QStringLiteral("VizualizareCursValutar1"));
}

// Opens the same menu as a right click, for users who start from the menu bar, so its entries are
// set for the current row first. The position joins the grid's x with a fixed y of 52 and is
// converted to screen coordinates, which popup expects.
void TnomenclatorFM::Functionalitatiinfereastra1Click()
{
    PopupMenu1Popup();
    PopupMenu1->popup(mapToGlobal(QPoint(DBGrid1->x(), 52)));
}

void TnomenclatorFM::Help1Click()
{
    const QString adresa = adresaAjutor(QStringLiteral("nomenclator"));
    if (!adresa.isEmpty())
        utilityFM()->deschideAdresaWeb(adresa);
}

void TnomenclatorFM::seteazaSeparatori()
{
    platform::FormatSettings &f = platform::formatSettings();
    f.thousandSeparator = principalFM()->separatorMii;
    f.decimalSeparator = principalFM()->separatorZecimal;
}

// State that belongs to one use, such as m_predat, stareExcluse and ordonareLista, is set in
// FormShow and not in the constructor, so the window returned here can be shown again.
TnomenclatorFM *nomenclatorFM()
{
    return platform::ui::instance<TnomenclatorFM>();
}
