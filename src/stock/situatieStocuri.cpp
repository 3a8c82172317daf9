/*
 * Builds and drives the stock situation window: an upper list of stock at a chosen date for the
 * ticked warehouses, and a lower stock card for the product clicked in that list. The widgets
 * themselves hold the state: the price radio buttons and laNivelDeFirmaCB decide which panels
 * aplicaRegulileVederii shows and which loader BitBtn3Click runs. Changing the price source or the
 * order goes through reafiseazaStocuri, which repeats the display when rows are already listed.
 * Stock columns are addressed by ColoanaStoc and translated through pozitieColoana, so that list
 * must match the real layout of stocLV. BitBtn4Click recalculates stock through MotorStoc,
 * warehouse by warehouse, and then empties the list.
 */
#include "stock/situatieStocuri.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/coloaneFisierStoc.h"
#include "stock/dataSituatieStoc.h"
#include "stock/evidentiereOptiuni.h"
#include "stock/listaStocuriAfisare.h"
#include "stock/motorStoc.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <array>
#include <stdexcept>

namespace {

// One list column: its header text and its width in pixels. A width of 0 makes definesteColoane
// hide the column, while a width of 1 leaves it unhidden.
struct DefinitieColoana
{
    const char *titlu;
    int latime;
};

// The stock list's columns with their design widths.
const DefinitieColoana coloaneStoc[] = {
    {"Produs", 100}, {"Cod Produs", 80}, {"Cod Bare (Secundar)", 80}, {"idgestiune", 1}, {"Gestiune", 85},
    {"Stoc", 60}, {"UM", 40}, {"idreper", 1}, {"Valoare fara TVA", 120}, {"Pret fara TVA", 70},
    {"Pret cu TVA", 70}, {"Moneda", 60}, {"Cota TVA", 50}, {"idmetodastoc", 50}, {"Metoda Stoc", 50},
    {"Document", 50}, {"Data", 70}, {"idrepernir", 0}, {"LOT", 0}, {"Data Expirare", 0}, {"Grupa Produs", 0},
    {"Locatie", 60}, {"Furnizor", 60}, {"Pret Fara TVA Furnizor", 60}, {"Valoare ACCIZA", 50},
    {"Total Fara TVA Furnizor", 60}, {"PretNomenclatorFTVA", 50}, {"PretNomenclatorCuTVA", 50},
    {"CotaTVANomenclator", 50},
};

// The stock card's columns. FormShow addresses some of them by bare index (14 Loc in Gestiune, 15
// Grupa Produs, 16 LOT, 17 Data Expirare, 20 Valoare ACCIZA), and the constructor passes the count
// 24 by hand, so inserting or removing an entry means changing those numbers too.
const DefinitieColoana coloaneFisa[] = {
    {"idreper", 0}, {"idgestiune", 0}, {"Gestiunea", 70}, {"Data", 80}, {"Operatiune", 90}, {"Cantitate", 65},
    {"UM", 50}, {"Pret Furnizor fara TVA", 80}, {"Pret Intrare fara TVA", 80}, {"Pret Iesire fara TVA", 80},
    {"Moneda", 50}, {"Tip Document", 80}, {"Document", 80}, {"Firma", 80}, {"Loc in Gestiune", 60},
    {"Grupa Produs", 60}, {"LOT", 60}, {"Data Expirare", 60}, {"Serie", 50}, {"Numar", 50},
    {"Valoare ACCIZA", 50}, {"Doc Furnizor", 80}, {"CodLucrare (BC)", 40}, {"Lucrare (BC)", 60},
};

// Creates the columns from n entries of d. The titles are copied into QStrings, so the array may
// be a temporary that dies after the call. The caller must pass the right n, as nothing here can
// check it against the array.
void definesteColoane(platform::ui::ListView *lista, const DefinitieColoana *d, int n)
{
    QStringList titluri;
    QList<int> latimi;
    for (int i = 0; i < n; ++i) {
        titluri << QString::fromLatin1(d[i].titlu);
        latimi << d[i].latime;
    }
    lista->setColumns(titluri, latimi);
    for (int i = 0; i < n; ++i) {
        lista->setColumnWidth(i, d[i].latime);
        lista->setColumnHidden(i, d[i].latime == 0);
    }
}

// Formats the calendar form's date with two-digit day and month, so 5 March 2024 gives
// "05.03.2024". FormShow uses it to fill blank date fields.
QString dataAzi()
{
    return calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// Creates the widgets first and connects signals and event filters at the end, so values set while
// building, such as the default radio button, run none of the handlers below.
TsituatieStocuriFM::TsituatieStocuriFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("situatieStocuriFM"));
    setWindowTitle(QStringLiteral("Situatie stocuri"));
    resize(1008, 659);
    // Starts with the identity mapping: column c of the enumeration sits at position c. Every
    // later access to a stock cell or width by ColoanaStoc reads this list, so it has to be filled
    // before any of them runs.
    for (int i = 0; i < NumarColoaneStoc; ++i)
        pozitieColoana << i;

    // Upper panel: the choice and the stock list.
    dataEB = new QLineEdit(this);
    gestiuniLV = new platform::ui::ListView(this);
    // The temporary array lives until the end of this full expression, which is long enough
    // because definesteColoane copies what it needs. Column 2, idgestiune, is hidden but must stay
    // in place: BitBtn4Click reads the warehouse id from it.
    definesteColoane(gestiuniLV,
                     std::array<DefinitieColoana, 4>{{{"Gestiunea", 166}, {"Cod", 80}, {"idgestiune", 0}, {"faralot", 0}}}
                         .data(),
                     4);
    gestiuniLV->setMaximumHeight(120);
    auto *filtre = new QGroupBox(QStringLiteral(" Filtreaza dupa  "), this);
    codProdusEB = new QLineEdit(filtre);
    denProdusEB = new QLineEdit(filtre);
    furnizorLL = new QLabel(QStringLiteral("Furnizor"), filtre);
    furnizorEB = new QLineEdit(filtre);
    auto *ff = new QGridLayout(filtre);
    ff->addWidget(new QLabel(QStringLiteral("Cod produs"), filtre), 0, 0);
    ff->addWidget(codProdusEB, 0, 1);
    ff->addWidget(new QLabel(QStringLiteral("Denumire produs"), filtre), 1, 0);
    ff->addWidget(denProdusEB, 1, 1);
    ff->addWidget(furnizorLL, 2, 0);
    ff->addWidget(furnizorEB, 2, 1);

    auto *grupBox1 = new QGroupBox(QStringLiteral("  Afiseaza stocul valoric cu  "), this);
    pretNomenclatorRB = new QRadioButton(QStringLiteral("Pretul din Nomenclator"), grupBox1);
    // The catalogue price is the starting choice, so conformSetariRB is off and the controls tied
    // to it stay hidden until it is picked. Radio buttons sharing a parent exclude one another,
    // which is why the four price sources sit in this group box and the three orderings in
    // another.
    pretNomenclatorRB->setChecked(true);
    pretIntrareRB = new QRadioButton(QStringLiteral("Ultimul pret de Intrare la data"), grupBox1);
    pretFurnizorRB = new QRadioButton(QStringLiteral("Ultimul pret de la furnizor la data"), grupBox1);
    conformSetariRB = new QRadioButton(QStringLiteral("Conform setari gestiune/produs (FIFO)"), grupBox1);
    conformSetariRB->setToolTip(QStringLiteral("Primul Intrat Primul Iesit - recomandat"));
    cumulatCB = new QCheckBox(QStringLiteral("Cumulat Toate Gestiunile Bifate"), grupBox1);
    laNivelDeFirmaCB = new QCheckBox(QStringLiteral("Situatie la nivel de firma (contabilitate)"), grupBox1);
    auto *gv = new QVBoxLayout(grupBox1);
    for (QWidget *w : std::initializer_list<QWidget *>{pretNomenclatorRB, pretIntrareRB, pretFurnizorRB,
                                                       conformSetariRB, cumulatCB, laNivelDeFirmaCB})
        gv->addWidget(w);

    GroupBox2 = new QGroupBox(QStringLiteral("  Refa stocul  "), this);
    dataRefaStocEB = new QLineEdit(GroupBox2);
    BitBtn4 = new QPushButton(QStringLiteral("Refa STOC"), GroupBox2);
    reperSelectatCB = new QCheckBox(QStringLiteral("Doar la reperul selectat"), GroupBox2);
    reperSelectatCB->setChecked(true);
    inclusivSelectivCB = new QCheckBox(QStringLiteral("Inclusiv SELECTIV"), GroupBox2);
    // Ticked and then hidden: the user cannot change it, yet BitBtn4Click still reads it and
    // passes its state to the stock engine.
    inclusivSelectivCB->setChecked(true);
    inclusivSelectivCB->hide();
    auto *rf = new QFormLayout(GroupBox2);
    rf->addRow(QStringLiteral("Data start refa stoc"), dataRefaStocEB);
    rf->addRow(reperSelectatCB);
    rf->addRow(BitBtn4);
    // Hidden from the start; aplicaRegulileVederii shows the panel when conformSetariRB is on and
    // laNivelDeFirmaCB is off.
    GroupBox2->hide();

    stocZeroCB = new QCheckBox(QStringLiteral("Inclusiv produsele cu stoc 0"), this);
    auto *ordonare = new QGroupBox(QStringLiteral(" Ordonare dupa "), this);
    ordonareProdusCB = new QRadioButton(QStringLiteral("Produs"), ordonare);
    ordonareCodCB = new QRadioButton(QStringLiteral("Cod produs"), ordonare);
    ordonareGestiuneCB = new QRadioButton(QStringLiteral("Gestiune"), ordonare);
    auto *ol = new QHBoxLayout(ordonare);
    ol->addWidget(ordonareProdusCB);
    ol->addWidget(ordonareCodCB);
    ol->addWidget(ordonareGestiuneCB);
    BitBtn3 = new QPushButton(QStringLiteral("Afiseaza"), this);
    BitBtn5 = new QPushButton(QStringLiteral("Genereaza fisier STOC"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Genereaza fisier STOC"), this);
    BitBtn1->hide();
    // The stock spreadsheets are written by a later part of the program.
    BitBtn5->setEnabled(false);

    stocLV = new platform::ui::ListView(this);
    definesteColoane(stocLV, coloaneStoc, NumarColoaneStoc);
    stocLV->setRootIsDecorated(false);
    stocLV->setAlternatingRowColors(false);
    stocPM = new QMenu(this);
    Seteazacoloanelecaresaaparainfisierulgenerat1 =
        stocPM->addAction(QStringLiteral("Seteaza coloanele care sa apara in fisierul generat"));
    stocPM->addSeparator();
    Refastoculareperulselectat1 = stocPM->addAction(QStringLiteral("Refa stocul la reperul selectata"));
    stocLV->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the coordinates of the viewport, not of the whole list with its
    // header, so it is mapped through the viewport. The action's enabled state is refreshed just
    // before the menu opens, so it follows the current price source.
    connect(stocLV, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        Refastoculareperulselectat1->setEnabled(conformSetariRB->isChecked());
        stocPM->popup(stocLV->viewport()->mapToGlobal(p));
    });

    auto *alegere = new QVBoxLayout;
    auto *dl = new QFormLayout;
    dl->addRow(QStringLiteral("Situatia la data"), dataEB);
    alegere->addLayout(dl);
    alegere->addWidget(gestiuniLV);
    auto *sus = new QHBoxLayout;
    sus->addLayout(alegere, 2);
    sus->addWidget(filtre, 2);
    sus->addWidget(grupBox1, 2);
    auto *dreapta = new QVBoxLayout;
    dreapta->addWidget(GroupBox2);
    dreapta->addWidget(stocZeroCB);
    dreapta->addWidget(ordonare);
    dreapta->addWidget(BitBtn3);
    dreapta->addWidget(BitBtn5);
    dreapta->addStretch();
    sus->addLayout(dreapta, 1);
    auto *panou1 = new QWidget(this);
    auto *p1 = new QVBoxLayout(panou1);
    p1->setContentsMargins(0, 0, 0, 0);
    p1->addLayout(sus);
    p1->addWidget(stocLV, 1);

    // Lower panel: the stock card.
    auto *panou2 = new QWidget(this);
    CheckBox1 = new QCheckBox(QStringLiteral("Afiseaza fisa de magazie la produsul selectat in perioada"), panou2);
    dataStartEB = new QLineEdit(panou2);
    dataFinalEB = new QLineEdit(panou2);
    denProdusLL = new QLabel(panou2);
    inclusivPretIntrareCB = new QCheckBox(QStringLiteral("La iesire afiseaza pretul de intrare"), panou2);
    doarPentruNIRSelectatCB = new QCheckBox(QStringLiteral("Afiseaza fisa doar pentru NIR-ul selectat"), panou2);
    doarPentruNIRSelectatCB->hide();
    toateGestiunileCB = new QCheckBox(QStringLiteral("Afiseaza fisa pentru toate gestiunile la produsul"), panou2);
    auto *Label6 = new QLabel(QStringLiteral("click pe produs pentru afisarea Fisei de Magazie"), panou2);
    fisaMagazieLV = new platform::ui::ListView(panou2);
    // 24 is the number of entries in coloaneFisa and must change together with it.
    definesteColoane(fisaMagazieLV, coloaneFisa, 24);
    fisaMagazieLV->setRootIsDecorated(false);
    BitBtn2 = new QPushButton(QStringLiteral("Genereaza fisier Fisa de Magazie"), panou2);
    BitBtn2->setEnabled(false);
    BitBtn6 = new QPushButton(QStringLiteral("Genereaza fisier situatie vanzari produs"), panou2);
    BitBtn6->setEnabled(false);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), panou2);
    auto *perioada = new QHBoxLayout;
    perioada->addWidget(CheckBox1);
    perioada->addWidget(dataStartEB);
    perioada->addWidget(new QLabel(QStringLiteral("-"), panou2));
    perioada->addWidget(dataFinalEB);
    perioada->addWidget(denProdusLL, 1);
    auto *optiuniFisa = new QHBoxLayout;
    optiuniFisa->addWidget(inclusivPretIntrareCB);
    optiuniFisa->addWidget(doarPentruNIRSelectatCB);
    optiuniFisa->addWidget(toateGestiunileCB);
    optiuniFisa->addWidget(Label6);
    optiuniFisa->addStretch();
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(BitBtn2);
    butoane->addWidget(BitBtn6);
    butoane->addStretch();
    butoane->addWidget(iesireBB);
    auto *p2 = new QVBoxLayout(panou2);
    p2->setContentsMargins(0, 0, 0, 0);
    p2->addLayout(perioada);
    p2->addLayout(optiuniFisa);
    p2->addWidget(fisaMagazieLV, 1);
    p2->addLayout(butoane);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(panou1);
    splitter->addWidget(panou2);
    // The two heights add up to 659, the height given to resize above; the splitter scales them in
    // proportion when the space differs.
    splitter->setSizes({377, 282});
    auto *l = new QVBoxLayout(this);
    l->addWidget(splitter);

    for (QLineEdit *e : {dataEB, dataRefaStocEB, dataStartEB, dataFinalEB})
        e->setMaximumWidth(100);
    // A key in a date field is replaced with a null character and opens the date picker instead.
    // The flag passed to alegeData is false for the stock date and the rebuild date, and true for
    // the two ends of the card's period; eventFilter makes the same choice for the mouse.
    onKeyPress(dataEB, [this](QChar &k) {
        k = QChar();
        alegeData(dataEB, false);
    });
    onKeyPress(dataRefaStocEB, [this](QChar &k) {
        k = QChar();
        alegeData(dataRefaStocEB, false);
    });
    onKeyPress(dataStartEB, [this](QChar &k) {
        k = QChar();
        alegeData(dataStartEB, true);
    });
    onKeyPress(dataFinalEB, [this](QChar &k) {
        k = QChar();
        alegeData(dataFinalEB, true);
    });
    for (QLineEdit *e : {dataEB, dataRefaStocEB, dataStartEB, dataFinalEB})
        e->installEventFilter(this);

    connect(dataEB, &QLineEdit::textChanged, this, [this] { dataEBChange(); });
    // Paints the card's end date red when it differs from the stock date and dark blue when they
    // match. dataEBChange makes the same comparison, so the colour is right whichever of the two
    // fields changed last.
    connect(dataFinalEB, &QLineEdit::textChanged, this, [this] {
        QPalette p = dataFinalEB->palette();
        p.setColor(QPalette::Text, dataFinalEB->text() != dataEB->text() ? QColor(255, 0, 0) : QColor(0, 0, 128));
        dataFinalEB->setPalette(p);
    });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    // These handlers use clicked, which setChecked does not emit, so a choice made from code does
    // not trigger a new display.
    for (QRadioButton *rb : {pretIntrareRB, pretFurnizorRB})
        connect(rb, &QRadioButton::clicked, this, [this] {
            aplicaRegulileVederii(true);
            reafiseazaStocuri();
        });
    // Passing false leaves the visibility of doarPentruNIRSelectatCB as it was and just disables
    // it, unlike the other price sources, which hide it.
    connect(pretNomenclatorRB, &QRadioButton::clicked, this, [this] {
        aplicaRegulileVederii(false);
        reafiseazaStocuri();
    });
    // Choosing this price source also turns on the company-level view. Since setChecked emits no
    // clicked signal, laNivelDeFirmaCBClick is called by hand, and the list is refreshed last so
    // that it sees the final state of both controls.
    connect(conformSetariRB, &QRadioButton::clicked, this, [this] {
        aplicaRegulileVederii(true);
        if (laNivelDeFirmaCB->isChecked() != conformSetariRB->isChecked()) {
            laNivelDeFirmaCB->setChecked(conformSetariRB->isChecked());
            laNivelDeFirmaCBClick();
        }
        reafiseazaStocuri();
    });
    connect(laNivelDeFirmaCB, &QCheckBox::clicked, this, [this] { laNivelDeFirmaCBClick(); });
    for (QRadioButton *rb : {ordonareProdusCB, ordonareCodCB, ordonareGestiuneCB})
        connect(rb, &QRadioButton::clicked, this, [this] { reafiseazaStocuri(); });
    connect(stocZeroCB, &QCheckBox::clicked, this, [this] { reafiseazaStocuri(); });
    connect(cumulatCB, &QCheckBox::clicked, this, [this] { cumulatCBClick(); });
    connect(reperSelectatCB, &QCheckBox::toggled, this, [this] { evidentiazaOptiuniBifate(this); });
    // Header sections count from 0 while ordoneazaListaDupaColoana is given a number counted from
    // 1: a click on the first column passes 1.
    connect(stocLV->header(), &QHeaderView::sectionClicked, this,
            [this](int coloana) { utilityFM()->ordoneazaListaDupaColoana(coloana + 1, stocLV); });
    connect(Seteazacoloanelecaresaaparainfisierulgenerat1, &QAction::triggered, this,
            [this] { Seteazacoloanelecaresaaparainfisierulgenerat1Click(); });
    connect(stocLV, &QTreeWidget::itemClicked, this, [this] { afiseazaFisaMagazie(); });
    // The card is loaded through a queued call, which runs once control is back in the event loop.
    // By then the list has dealt with the key, so an arrow press shows the card of the row just
    // reached and not of the one being left.
    onKeyDown(stocLV, [this](int, Qt::KeyboardModifiers) {
        QMetaObject::invokeMethod(this, [this] { afiseazaFisaMagazie(); }, Qt::QueuedConnection);
        return false;
    });
    // Uses toggled, so unticking from code, as FormShow and eventFilter do, also empties the card.
    // The signal comes only on a real change; unticking a box that is already clear does nothing.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool bifat) {
        if (bifat)
            afiseazaFisaMagazie();
        else
            fisaMagazieLV->clear();
    });
    connect(inclusivPretIntrareCB, &QCheckBox::clicked, this, [this] {
        if (CheckBox1->isChecked())
            afiseazaFisaMagazie();
    });
    connect(toateGestiunileCB, &QCheckBox::clicked, this, [this] { afiseazaFisaMagazie(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TsituatieStocuriFM::~TsituatieStocuriFM() = default;

// pastreazaData lives in the shared calendar form, so it is written before every picker call;
// otherwise the value left by another field would still apply.
void TsituatieStocuriFM::alegeData(QLineEdit *caseta, bool pastreaza)
{
    calendarFM()->pastreazaData = pastreaza;
    alegeDataSituatieStoc(caseta);
}

// Turns a mouse press on one of the four date fields into a call of the date picker. Returning
// true stops the press there, so the field does not handle it; other events go on to the base
// class.
bool TsituatieStocuriFM::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (eveniment->type() == QEvent::MouseButtonPress) {
        for (QLineEdit *e : {dataEB, dataRefaStocEB, dataStartEB, dataFinalEB}) {
            if (obiect != e)
                continue;
            alegeData(e, e == dataStartEB || e == dataFinalEB);
            // The start of the card's period picked with the mouse empties the card.
            if (e == dataStartEB)
                CheckBox1->setChecked(false);
            return true;
        }
    }
    return platform::ui::Form::eventFilter(obiect, eveniment);
}

// Prepares the window for showing: sets the optional columns, fills the blank dates, reloads the
// warehouses and empties both lists. Dates already in the fields are kept, so a second showing
// continues with the user's last choice.
void TsituatieStocuriFM::FormShow()
{
    aplicaRegulileVederii(true);
    // Optional columns get 80 pixels or 0. The same options drive the matching stock columns
    // further down: optiune72 the location, optiune73 the product group, optiune69 the lot,
    // optiune68 the expiry date and optiune105 the excise, so a change to one list usually belongs
    // in the other.
    listaStocuri::latimeColoana(fisaMagazieLV, 14, principalFM()->optiune72 ? 80 : 0);
    listaStocuri::latimeColoana(fisaMagazieLV, 15, principalFM()->optiune73 ? 80 : 0);
    listaStocuri::latimeColoana(fisaMagazieLV, 16, principalFM()->optiune69 ? 80 : 0);
    listaStocuri::latimeColoana(fisaMagazieLV, 17, principalFM()->optiune68 ? 80 : 0);
    // Each setText fires the change handlers. With all fields blank, filling dataEB first turns
    // the still empty dataFinalEB red, and filling dataFinalEB with the same date then turns it
    // dark blue.
    for (QLineEdit *e : {dataEB, dataStartEB, dataFinalEB})
        if (e->text().trimmed().isEmpty())
            e->setText(dataAzi());
    if (dataRefaStocEB->text().trimmed().isEmpty())
        dataRefaStocEB->setText(QStringLiteral("01.01.2001"));
    // Needed although dataEBChange also loads the warehouses: when dataEB already holds a date, no
    // textChanged signal is sent and this call is the one that reloads them. It must come after
    // the loop above, which guarantees that the field is not blank.
    utilityFM()->incarcaGestiuniActiveLaData(gestiuniLV, dataEB->text());
    stocLV->clear();
    CheckBox1->setChecked(false);
    doarPentruNIRSelectatCB->setVisible(conformSetariRB->isChecked());
    seteazaLatimeColoana(cLot, principalFM()->optiune69 ? 80 : 0);
    seteazaLatimeColoana(cDataExpirare, principalFM()->optiune68 ? 80 : 0);
    seteazaLatimeColoana(cGrupaProdus, principalFM()->optiune73 ? 80 : 0);
    seteazaLatimeColoana(cLocatie, principalFM()->optiune72 ? 80 : 0);
    seteazaLatimeColoana(cAcciza, principalFM()->optiune105 ? 80 : 0);
    listaStocuri::latimeColoana(fisaMagazieLV, 20, principalFM()->optiune105 ? 80 : 0);
    aplicaRegulileVederii(true);
    evidentiazaOptiuniBifate(this);
}

void TsituatieStocuriFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(objectName(), QStringLiteral("Situatie STOCURI (meniul Gestiune->Stocuri)"),
                                        windowTitle(), 1, QStringLiteral("stoc"));
    utilityFM()->verificaDreptFereastra(this);
}

// Takes the logical column and finds its real position first, so callers must not pass a raw index
// of stocLV.
void TsituatieStocuriFM::seteazaLatimeColoana(ColoanaStoc coloana, int l)
{
    listaStocuri::latimeColoana(stocLV, pozitieColoana.at(coloana), l);
}

// Derives the visible controls from the two choices. With conformSetariRB off, the rebuild panel,
// the company-level box and the supplier filter are hidden; with it on, the last two appear, and
// the rebuild panel joins them only while the company-level box is unticked. The parameter decides
// whether doarPentruNIRSelectatCB is shown or hidden (true) or merely enabled or disabled (false).
void TsituatieStocuriFM::aplicaRegulileVederii(bool vizibilitateNirSelectat)
{
    const bool fifo = conformSetariRB->isChecked();
    const bool firma = laNivelDeFirmaCB->isChecked();
    GroupBox2->setVisible(fifo && !firma);
    laNivelDeFirmaCB->setVisible(fifo);
    furnizorLL->setVisible(fifo);
    furnizorEB->setVisible(fifo);
    if (vizibilitateNirSelectat)
        doarPentruNIRSelectatCB->setVisible(fifo);
    else
        doarPentruNIRSelectatCB->setEnabled(fifo);
}

// Runs on each change of the stock date's text, including setText calls, so it must cope with
// incomplete dates. The colour and the captions are updated before the reload, and so stay current
// even when the text is not yet a date.
void TsituatieStocuriFM::dataEBChange()
{
    QPalette p = dataFinalEB->palette();
    p.setColor(QPalette::Text, dataFinalEB->text() != dataEB->text() ? QColor(255, 0, 0) : QColor(0, 0, 128));
    dataFinalEB->setPalette(p);
    pretFurnizorRB->setText(QStringLiteral("Ultimul pret de la furnizor la data ") + dataEB->text());
    pretIntrareRB->setText(QStringLiteral("Ultimul pret de intrare la data ") + dataEB->text());
    try {
        utilityFM()->incarcaGestiuniActiveLaData(gestiuniLV, dataEB->text());
    } catch (const std::invalid_argument &) {
        // Not a date yet: the list is reloaded at the next full date.
    }
}

// An empty list is left empty, so changing options before the first display, or after something
// cleared the list, starts no loading; the user has to press Afiseaza.
void TsituatieStocuriFM::reafiseazaStocuri()
{
    if (stocLV->itemCount() > 0)
        BitBtn3Click();
}

void TsituatieStocuriFM::BitBtn3Click()
{
    asiguraGestiuniBifate();
    // The tick alone is not enough: the box keeps its state when another price source hides it, so
    // the price source, visibility and enabled state are tested too. For example, with the box
    // still ticked but pretNomenclatorRB chosen, control goes on to afiseazaStocuri.
    if (conformSetariRB->isChecked() && laNivelDeFirmaCB->isChecked() && laNivelDeFirmaCB->isVisible()
        && laNivelDeFirmaCB->isEnabled()) {
        incarcaStocNivelFirma();
        return;
    }
    afiseazaStocuri();
}

// Switches the list between one total over the ticked warehouses and the detailed layout, by
// column widths alone.
void TsituatieStocuriFM::cumulatCBClick()
{
    // These columns describe a single warehouse, document, lot or price and are hidden in the
    // cumulated view. The list of widths in the other branch covers the same columns; a column
    // added here needs an entry there, or it stays hidden after the box is unticked.
    static const ColoanaStoc ascunse[] = {cIdGestiune, cGestiune,    cPretFaraTva, cPretCuTva,    cCotaTva,
                                          cIdMetodaStoc, cMetodaStoc, cDocument,    cData,         cIdRepernir,
                                          cLot,         cDataExpirare, cGrupaProdus, cLocatie,    cFurnizor,
                                          cPretFurnizor, cAcciza};
    if (cumulatCB->isChecked()) {
        for (ColoanaStoc c : ascunse)
            seteazaLatimeColoana(c, 0);
    } else {
        const QList<QPair<ColoanaStoc, int>> latimi = {
            {cIdGestiune, 0}, {cGestiune, 85},    {cPretFaraTva, 70},  {cPretCuTva, 70},   {cIdMetodaStoc, 0},
            {cMetodaStoc, 50}, {cDocument, 50},   {cData, 70},         {cIdRepernir, 0},   {cLot, 0},
            {cDataExpirare, 0}, {cGrupaProdus, 0}, {cLocatie, 0},      {cFurnizor, 0},     {cPretFurnizor, 60},
            {cAcciza, 50},     {cCotaTva, 50}};
        for (const auto &[c, l] : latimi)
            seteazaLatimeColoana(c, l);
    }
    // The rows on screen were computed for the previous mode, so they are dropped. With the list
    // empty, reafiseazaStocuri does nothing until the user asks for the stock again.
    stocLV->clear();
}

// Returns an empty string when no row is selected, which toInt turns into 0, so callers that need
// a real row check selectedRow first, as BitBtn4Click does.
QString TsituatieStocuriFM::celulaSelectata(ColoanaStoc coloana) const
{
    const int rand = stocLV->selectedRow();
    return rand < 0 ? QString() : stocLV->text(rand, pozitieColoana.at(coloana));
}

// Gives a row a red background when its stock is negative and a white one otherwise. White is set
// explicitly, so a row that was red loses the colour when it is painted again.
void TsituatieStocuriFM::coloreazaRand(int rand)
{
    QString text = stocLV->text(rand, pozitieColoana.at(cStoc));
    text.remove(QLatin1Char('.'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double stoc = text.trimmed().isEmpty() ? 0 : text.toDouble(&ok);
    const QColor fundal = ok && stoc < 0 ? QColor(255, 0, 0) : QColor(255, 255, 255);
    for (int c = 0; c < stocLV->columnCount(); ++c)
        stocLV->item(rand)->setBackground(c, fundal);
}

// Rebuilds the stock of the ticked warehouses from a start date, for the selected product or for
// all products. The checks and the confirmation come first, so every early return leaves the data
// untouched.
void TsituatieStocuriFM::BitBtn4Click()
{
    const bool reperSelectat = reperSelectatCB->isChecked();
    if (reperSelectat && stocLV->selectedRow() < 0) {
        platform::ui::message(QStringLiteral("Selectati produsul pentru care doriti refacerea de stoc"), QString());
        return;
    }
    if (utilityFM()->numaraElementeBifate(gestiuniLV) == 0) {
        platform::ui::message(QStringLiteral("Nu ati selectat nici o gestiune.\r\nBifati cel putin o gestiune."),
                              QStringLiteral("Atentionare"));
        gestiuniLV->setFocus();
        return;
    }
    platform::ui::DialogRequest r;
    r.caption = QStringLiteral("Atentionare");
    r.text = QStringLiteral(
                 "ATENTIE!\r\nVa recomandam sa efectuati un backup al datelor inainte de a reface stocurile, inclusiv "
                 "cele selective, pentru o eventuala refacere a lor.\r\nSe vor reface toate stocurile la gestiunile "
                 "selectate INLCUSIV la cele care s-a utilizat metoda SELECTIVA\r\n(la acestea se va aplica metoda "
                 "FIFO la recalculare) de la inceput ")
             + QStringLiteral("!\r\n\r\nContinuati?");
    r.icon = platform::ui::Icon::Warning;
    r.buttons = platform::ui::Yes | platform::ui::No;
    // No is the default button, so accepting the dialog without choosing does not start the
    // rebuild.
    r.defaultButton = platform::ui::No;
    if (platform::ui::ask(r) != platform::ui::Yes)
        return;

    // Everything the rebuild needs, read before the first transaction.
    QDate deLa;
    try {
        deLa = dataDinText(dataRefaStocEB->text());
    } catch (const std::invalid_argument &) {
        platform::ui::message(QStringLiteral("Data start refa stoc nu este o data valida."), QStringLiteral("Eroare"),
                              platform::ui::Icon::Error);
        return;
    }
    const bool inclusivSelectiv = inclusivSelectivCB->isChecked();
    // With reperSelectatCB unticked the id is 0, which sends the loop below to refaStocGestiune
    // instead of refaStocProdus. The product name is copied now for the final message.
    const int idReper = reperSelectat ? celulaSelectata(cIdReper).toInt() : 0;
    const QString produs = reperSelectat ? celulaSelectata(cProdus) : QString();
    QList<int> gestiuni;
    for (int i = 0; i < gestiuniLV->itemCount(); ++i)
        if (gestiuniLV->item(i)->checkState(0) == Qt::Checked)
            gestiuni << gestiuniLV->text(i, 2).toInt();

    // One transaction per warehouse, run again on a deadlock; an error keeps
    // the warehouses done so far and leaves the rest alone.
    platform::Database &db = principalFM()->facturareDB;
    MotorStoc motor(db, true);
    QString eroare;
    for (int idGestiune : gestiuni) {
        try {
            // The lambda can run more than once for the same warehouse, so it uses only values
            // read beforehand and must not gain side effects, such as counters or messages, that a
            // second run would repeat.
            platform::runTransaction(db, [&] {
                if (idReper > 0)
                    motor.refaStocProdus(idGestiune, idReper, deLa, inclusivSelectiv);
                else
                    motor.refaStocGestiune(idGestiune, deLa, inclusivSelectiv);
            });
        } catch (const platform::DbError &e) {
            // A non-empty text also marks the failure for the message after the loop. With
            // warehouses 3, 5 and 8 ticked and an error at 5, warehouse 8 is not attempted.
            eroare = platform::plainErrorText(e.message(), e.sqlState());
            break;
        }
    }
    if (eroare.isEmpty())
        platform::ui::message(QStringLiteral("Stocurile au fost refacute cu SUCCES")
                                  + (reperSelectat ? QStringLiteral(" pentru produsul ") + produs
                                                         + QStringLiteral(" din gestiunea/gestiunile bifata/bifate")
                                                   : QStringLiteral(" pentru TOATE PRODUSELE din "
                                                                    "gestiunea/gestiunile bifata/bifate")),
                              QStringLiteral("SUCCES"));
    else
        platform::ui::message(QStringLiteral("Eroare la calculul stocurilor!\r\n") + eroare, QStringLiteral("Eroare"),
                              platform::ui::Icon::Error);
    // Done after success and failure alike, because some warehouses may have changed even when a
    // later one failed, and the listed quantities may no longer match the database.
    stocLV->clear();
}

// Passes the titles and the current visibility of the stock columns to reseteazaColoaneFisierStoc,
// then opens the settings dialog. The two lists run in parallel, with one entry per column in
// index order, hidden columns included.
void TsituatieStocuriFM::Seteazacoloanelecaresaaparainfisierulgenerat1Click()
{
    QStringList titluri;
    QList<bool> vizibile;
    for (int c = 0; c < stocLV->columnCount(); ++c) {
        titluri << stocLV->headerItem()->text(c);
        // Both tests are needed, since a column can be squeezed to zero width without being marked
        // hidden.
        vizibile << (!stocLV->isColumnHidden(c) && stocLV->columnWidth(c) > 0);
    }
    reseteazaColoaneFisierStoc(principalFM()->facturareDB, titluri, vizibile);
    platform::ui::showModal(coloaneFisierStocFM());
}

// Accepts one or two digits for day and month, so "1.1.2001" and "01.01.2001" give the same date,
// and ignores spaces around the text. Blank text or an impossible date such as "31.02.2024" throws
// std::invalid_argument, which the caller has to catch; BitBtn4Click turns it into an error
// message.
QDate TsituatieStocuriFM::dataDinText(const QString &text)
{
    const QDate data = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
    if (!data.isValid())
        throw std::invalid_argument(QStringLiteral("'%1' nu este o data valida").arg(text).toStdString());
    return data;
}

TsituatieStocuriFM *situatieStocuriFM()
{
    return platform::ui::instance<TsituatieStocuriFM>();
}
