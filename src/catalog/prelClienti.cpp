/*
 * Runs the window in which partner firms are searched, listed and picked. The search boxes and
 * filters feed afiseazaBBClick, which builds the statement, keeps it in sqlListaFirme without its
 * ordering and opens listaFirmeQ; a title click reuses that text with another order. A reopening
 * or a row move goes through listaFirmeDSDataChange, which sets idFirmaCurenta and then refills
 * the contacts, bank accounts and detail boxes. Closing the window copies the current row into
 * public choice members before listaFirmeQ is closed, so the choice outlives the list.
 */
#include "catalog/prelClienti.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "app/webBrowser.h"
#include "catalog/adaugaPersoaneContactFirma.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// "(contine)": the text anywhere, its blanks standing for anything.
QString tiparCautare(const QString &text)
{
    // Made for LIKE against an upper-cased column: "alfa srl" becomes %ALFA%SRL%, which also finds
    // ALFA TRANS SRL. Empty text gives %%, which matches every value except NULL; that is why the
    // conditions in afiseazaBBClick wrap their columns in coalesce.
    return (QStringLiteral("%") + text + QStringLiteral("%")).toUpper().replace(QLatin1Char(' '), QLatin1Char('%'));
}

// Gives the box only its tooltip. The upper-casing and the double click that empties it are
// attached later in the constructor, so a box made here without those connections has neither.
QLineEdit *casetaMajusculePrelClienti(QWidget *parinte)
{
    auto *caseta = new QLineEdit(parinte);
    caseta->setToolTip(QStringLiteral("Dublu click - sterge tot din aceasta casuta de editare"));
    return caseta;
}

// The list's columns: field, caption, width.
struct ColoanaListaClienti
{
    const char *camp;
    const char *titlu;
    int latime;
};
// A row's position here is also its grid column number, as captions, widths and hidden columns all
// go by it. A width of 0 makes aplicaColoaneLista set none.
const ColoanaListaClienti kColoane[] = {
    {"ordine", "ordine", 0},
    {"denfirma", "Denumire firma", 220},
    {"codfiscal", "Cod Fiscal", 100},
    {"nrregcom", "Nr.Reg.Comertului", 110},
    {"adrfirma", "Adresa firma", 220},
    {"localitatea", "Localitatea", 110},
    {"denjudet", "Judet", 100},
    {"dentara", "Tara", 80},
    {"zona", "Zona", 70},
    {"contanalitic", "Cont Analitic", 90},
    {"agent", "Agent", 120},
    {"adrfirmapunctlucru", "Adresa punct lucru", 180},
    {"denfirmapunctlucru", "FIRMA PUNCT LUCRU", 150},
    {"codfiscalpunctlucru", "Cod Fiscal Punct Lucru", 100},
    {"codjudetpunctlucru", "Judet Punct Lucru", 60},
    {"contanaliticpunctlucru", "ContAnaliticPunctLucru", 90},
    {"datainfiintare", "Data Preluare", 90},
    {"idfirma", "CodSAGA", 70},
};
// Index of "zona" in kColoane, counted from 0 at "ordine". Adding or moving a row above it means
// changing this number too, or aplicaColoaneLista hides another column.
constexpr int kColoanaZona = 8;

} // namespace

// The queries come first because the grids are bound to them, then the widgets and layouts, and
// last the connections, which need live pointers at both ends. This body opens no query; the list
// gets its rows when FormShow runs the first search.
TprelClientiFM::TprelClientiFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelClientiFM"));
    setWindowTitle(QStringLiteral("Preluare date pentru firmele Client"));
    resize(1340, 720);

    platform::Database &bd = principalFM()->facturareDB;
    listaFirmeQ = new platform::Query(bd, this);
    conturiBancaQ = new platform::Query(bd, this);
    // LEFT JOIN keeps an account whose bank row is missing, with no bank name; accounts that have
    // inchis filled are left out. The :pidfirma value is set again in afiseazaFirmaSelectata at
    // each refresh.
    conturiBancaQ->setSql(QStringLiteral(
        "SELECT cb.idcontbanca, cb.idfirma, cb.idbanca, cb.nrcont, b.denbanca FROM contbanca cb "
        "LEFT JOIN banca b ON b.idbanca = cb.idbanca WHERE cb.idfirma = :pidfirma AND cb.inchis IS NULL "
        "ORDER BY b.denbanca"));
    // It gets no statement here: afiseazaPersoaneContact writes one at each call, since the text
    // depends on the afiseazaToatePersoaneleCB tick.
    persoaneContactQ = new platform::Query(bd, this);
    firmaTvaLaIncasareQ = new platform::Query(bd, this);
    firmaTvaLaIncasareQ->setSql(QStringLiteral("SELECT * FROM firmatvalaincasare WHERE idfirma = :pidfirma "
                                               "ORDER BY datastart"));
    judetQ = new platform::Query(bd, this);
    judetQ->setSql(QStringLiteral("SELECT codjudet, denjudet FROM judet ORDER BY denjudet"));
    taraQ = new platform::Query(bd, this);
    taraQ->setSql(QStringLiteral("SELECT * FROM tara ORDER BY dentara"));
    zonaQ = new platform::Query(bd, this);
    zonaQ->setSql(QStringLiteral("SELECT * FROM zona ORDER BY zona"));
    zonaJudetQ = new platform::Query(bd, this);
    zonaJudetQ->setSql(QStringLiteral("SELECT * FROM zonajudet"));
    bancaQ = new platform::Query(bd, this);
    bancaQ->setSql(QStringLiteral("SELECT * FROM banca ORDER BY denbanca"));

    // Search area.
    Edit1 = casetaMajusculePrelClienti(this);
    Edit2 = casetaMajusculePrelClienti(this);
    cautaPersoanaContactEB = new QLineEdit(this);
    cautaTelefonEB = new QLineEdit(this);
    cautaEmailEB = new QLineEdit(this);
    cautaCardEB = new QLineEdit(this);
    toateRB = new QRadioButton(QStringLiteral("TOATE"), this);
    toateRB->setToolTip(QStringLiteral("Afiseaza toate firmele"));
    toateRB->setChecked(true);
    furnizoriRB = new QRadioButton(QStringLiteral("FURNIZORI"), this);
    furnizoriRB->setToolTip(QStringLiteral("Afiseaza doar firmele care sunt furnizori"));
    clientiRB = new QRadioButton(QStringLiteral("CLIENTI"), this);
    clientiRB->setToolTip(QStringLiteral("Afiseaza doar firmele care sunt clienti"));
    firmeInchiseCB = new QCheckBox(QStringLiteral("Afiseaza si firmele inchise"), this);
    dataNastereCB = new QCheckBox(QStringLiteral("Afiseaza doar clientii care au data nasterii astazi"), this);
    afiseazaDataPreluareCB = new QCheckBox(QStringLiteral("Afiseaza data preluarii firmei in nomenclator"), this);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza / Cauta"), this);
    adaugFirmaBB = new QPushButton(QStringLiteral("Adauga Firma Noua"), this);
    firmaTvaLaIncasareDBG = new platform::ui::DbGrid(this);
    firmaTvaLaIncasareDBG->setDataset(firmaTvaLaIncasareQ);
    // Hidden until FormShow decides by optiune131; its query is refilled on a row change whether
    // the grid shows or not.
    firmaTvaLaIncasareDBG->setVisible(false);
    firmaTvaLaIncasareDBG->setMaximumHeight(90);

    auto *cautare = new QGridLayout;
    cautare->addWidget(new QLabel(QStringLiteral("Cautare dupa cod fiscal / denumire"), this), 0, 0);
    cautare->addWidget(new QLabel(QStringLiteral("(contine)"), this), 0, 1);
    cautare->addWidget(Edit1, 1, 0, 1, 2);
    cautare->addWidget(new QLabel(QStringLiteral("Adresa"), this), 0, 2);
    cautare->addWidget(new QLabel(QStringLiteral("(contine strada, localitate)"), this), 0, 3);
    cautare->addWidget(Edit2, 1, 2, 1, 2);
    cautare->addWidget(new QLabel(QStringLiteral("Persoana contact"), this), 2, 0);
    cautare->addWidget(cautaPersoanaContactEB, 3, 0);
    cautare->addWidget(new QLabel(QStringLiteral("Telefon"), this), 2, 1);
    cautare->addWidget(cautaTelefonEB, 3, 1);
    cautare->addWidget(new QLabel(QStringLiteral("Email"), this), 2, 2);
    cautare->addWidget(cautaEmailEB, 3, 2);
    cautare->addWidget(new QLabel(QStringLiteral("CARD"), this), 2, 3);
    cautare->addWidget(cautaCardEB, 3, 3);
    auto *filtre = new QHBoxLayout;
    filtre->addWidget(new QLabel(QStringLiteral("Firmele"), this));
    filtre->addWidget(toateRB);
    filtre->addWidget(furnizoriRB);
    filtre->addWidget(clientiRB);
    filtre->addWidget(firmeInchiseCB);
    filtre->addStretch(1);
    filtre->addWidget(afiseazaBB);
    auto *filtre2 = new QHBoxLayout;
    filtre2->addWidget(dataNastereCB);
    filtre2->addWidget(afiseazaDataPreluareCB);
    filtre2->addStretch(1);
    filtre2->addWidget(adaugFirmaBB);

    // The list.
    Label11 = new QLabel(this);
    QFont titlu = Label11->font();
    titlu.setBold(true);
    Label11->setFont(titlu);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaFirmeQ);
    DBGrid1->setMinimumWidth(560);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: #ffffe1; }"));
    DBGrid1->setItemDelegate(new interfata::StilRanduri(
        [this](int rand, QFont &font, QColor &culoare) { DBGrid1DrawColumnCell(rand, font, culoare); }, DBGrid1));
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    {
        QStringList campuri;
        QStringList titluri;
        for (const ColoanaListaClienti &c : kColoane) {
            campuri << QLatin1String(c.camp);
            titluri << QLatin1String(c.titlu);
        }
        DBGrid1->setColumns(campuri, titluri);
    }

    // Beside the list.
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setDataset(conturiBancaQ);
    DBGrid2->setMaximumHeight(110);
    adaugContBB = new QPushButton(QStringLiteral("Adauga cont bancar"), this);
    GroupBox2 = new QGroupBox(this);
    bancaLCB = new platform::ui::LookupCombo(GroupBox2);
    bancaNouaBB = new QPushButton(QStringLiteral("Banca noua"), GroupBox2);
    contEB = new QLineEdit(GroupBox2);
    contEB->setMaxLength(30);
    salvezContBB = new QPushButton(QStringLiteral("Salvez Cod IBAN"), GroupBox2);
    renuntaContBB = new QPushButton(QStringLiteral("X"), GroupBox2);
    renuntaContBB->setToolTip(
        QStringLiteral("Renunta - nu modifica - se inchide zona de preluare a unui cont bancar nou"));
    {
        auto *g = new QGridLayout(GroupBox2);
        interfata::adaugaRand(g, 0, QStringLiteral("Banca"), bancaLCB);
        g->addWidget(bancaNouaBB, 0, 2);
        interfata::adaugaRand(g, 1, QStringLiteral("Cod IBAN"), contEB);
        g->addWidget(renuntaContBB, 1, 2);
        g->addWidget(salvezContBB, 2, 1, 1, 2);
    }
    GroupBox2->setVisible(false);
    persoaneContactDBG = new platform::ui::DbGrid(this);
    persoaneContactDBG->setDataset(persoaneContactQ);
    // Contacts with nuafisa equal to 1 are drawn in red. They can turn up only after a load with
    // afiseazaToatePersoaneleCB ticked, because the other form of the statement drops rows with
    // nuafisa filled. The index test covers a query that has no such column to offer.
    persoaneContactDBG->setItemDelegate(new interfata::StilRanduri(
        [this](int rand, QFont &, QColor &culoare) {
            const int coloana = persoaneContactQ->fieldIndex(QStringLiteral("nuafisa"));
            if (coloana >= 0 && persoaneContactQ->fieldAt(rand, coloana).asInteger() == 1)
                culoare = Qt::red;
        },
        persoaneContactDBG));
    afiseazaToatePersoaneleCB = new QCheckBox(QStringLiteral("Afiseaza toate persoanele"), this);
    adaugaPersoanaBB = new QPushButton(QStringLiteral("Adauga / corectie date persoana contact"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Exporta lista de firme in fisier"), this);
    BitBtn9 = new QPushButton(QStringLiteral("Exporta lista firme"), this);
    modifBB = new QPushButton(QStringLiteral("Completari date Firma"), this);
    modifBB->setVisible(false);
    firmaBlocataPanel = new QFrame(this);
    firmaBlocataPanel->setObjectName(QStringLiteral("firmaBlocataPanel"));
    firmaBlocataPanel->setStyleSheet(QStringLiteral("QFrame#firmaBlocataPanel { background-color: red; } "
                                                    "QLabel { color: white; font-weight: bold; }"));
    auto *blocata = new QHBoxLayout(firmaBlocataPanel);
    blocata->addWidget(new QLabel(QStringLiteral("FIRMA BLOCATA LA VANZARE"), firmaBlocataPanel), 1);
    ascundeBlocataBB = new QPushButton(QStringLiteral("X"), firmaBlocataPanel);
    ascundeBlocataBB->setToolTip(QStringLiteral("Ascude mesajul de atentionare"));
    blocata->addWidget(ascundeBlocataBB);
    firmaBlocataPanel->setVisible(false);
    connect(ascundeBlocataBB, &QPushButton::clicked, this, [this] { firmaBlocataPanelClick(); });
    interfata::laClick(firmaBlocataPanel, [this] { firmaBlocataPanelClick(); });

    auto *dreapta = new QVBoxLayout;
    dreapta->addWidget(firmaBlocataPanel);
    dreapta->addWidget(DBGrid2);
    dreapta->addWidget(adaugContBB);
    dreapta->addWidget(GroupBox2);
    dreapta->addWidget(afiseazaToatePersoaneleCB);
    dreapta->addWidget(persoaneContactDBG, 1);
    dreapta->addWidget(adaugaPersoanaBB);
    dreapta->addWidget(new QLabel(QStringLiteral("( click dreapta - modifica/sterge/agenda firma)"), this));
    dreapta->addWidget(modifBB);
    dreapta->addWidget(BitBtn9);
    auto *iesire = new QHBoxLayout; // panelIesire: the export at the left, IESIRE at the right
    iesire->addWidget(BitBtn2);
    iesire->addStretch(1);
    iesire->addWidget(iesireBB);
    dreapta->addLayout(iesire);

    Memo2 = new QPlainTextEdit(this);
    Memo2->setVisible(false);
    // Both builders have to run before the connections below: connect takes BitBtn8, and the focus
    // loop takes codFiscalEB and its neighbours, as pointers that this body does not assign
    // itself.
    QWidget *perioada = construiestePanouPerioada();
    QWidget *detalii = construiestePanouDetalii();

    auto *stanga = new QVBoxLayout;
    stanga->addLayout(cautare);
    stanga->addLayout(filtre);
    stanga->addLayout(filtre2);
    stanga->addWidget(firmaTvaLaIncasareDBG);
    stanga->addWidget(Label11);
    stanga->addWidget(DBGrid1, 1);
    stanga->addWidget(perioada);
    stanga->addWidget(detalii);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(stanga, 3);
    // The right side gets a widget of its own because a box layout has no maximum width to set.
    // Once setLayout is called, Qt makes that widget the parent of the controls already placed in
    // the layout.
    auto *dreaptaPanou = new QWidget(this);
    dreaptaPanou->setLayout(dreapta);
    dreaptaPanou->setMaximumWidth(400);
    dreapta->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dreaptaPanou, 1);
    construiesteMeniuri();

    persoaneContactDBG->setColumns(
        {QStringLiteral("cardfidelitate"), QStringLiteral("functia"), QStringLiteral("numeprenume"),
         QStringLiteral("telefon"), QStringLiteral("email"), QStringLiteral("cardfidelitatedataatribuire"),
         QStringLiteral("notificaresold")},
        {QStringLiteral("CARD"), QStringLiteral("Functia"), QStringLiteral("Nume"), QStringLiteral("Telefon"),
         QStringLiteral("email"), QStringLiteral("DataAtribuireCARD"), QStringLiteral("notificaresold")});
    DBGrid2->setColumns({QStringLiteral("nrcont"), QStringLiteral("denbanca")},
                        {QStringLiteral("Cod IBAN"), QStringLiteral("Denumire Banca")}, {200, 160});
    firmaTvaLaIncasareDBG->setColumns({QStringLiteral("datastart"), QStringLiteral("dataend")},
                                      {QStringLiteral("TVA LA Incasare din data"), QStringLiteral("Pana la data")});

    // Search events.
    for (QLineEdit *caseta : {Edit1, Edit2})
        onKeyPress(caseta, [](QChar &tasta) { tasta = tasta.toUpper(); });
    // A key release searches at once, whatever the length of the text. The textChanged connections
    // below also see text that comes without a key, such as a mouse paste, and go through the
    // length test of reiaListaDacaTextulCere.
    interfata::laTastaEliberata(Edit1, [this] { Edit1KeyUp(); });
    interfata::laTastaEliberata(Edit2, [this] { Edit2KeyUp(); });
    interfata::laDubluClick(Edit1, [this] { Edit1DblClick(); });
    interfata::laDubluClick(Edit2, [this] { Edit2DblClick(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    for (QLineEdit *caseta : {Edit1, Edit2}) {
        // Both Return and the keypad's Enter search and move the focus to the list; for other keys
        // the handler returns false and does nothing.
        onKeyDown(caseta, [this](int tasta, Qt::KeyboardModifiers) {
            if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
                return false;
            afiseazaBBClick();
            DBGrid1->setFocus();
            return true;
        });
    }
    // Unlike Edit1 and Edit2, these four boxes get no key-release or Enter handler here, so one to
    // three typed characters wait for a fourth or for another control that starts the search.
    connect(cautaPersoanaContactEB, &QLineEdit::textChanged, this, [this] { cautaPersoanaContactEBChange(); });
    connect(cautaTelefonEB, &QLineEdit::textChanged, this, [this] { cautaTelefonEBChange(); });
    connect(cautaEmailEB, &QLineEdit::textChanged, this, [this] { cautaEmailEBChange(); });
    connect(cautaCardEB, &QLineEdit::textChanged, this, [this] { cautaCardEBChange(); });
    // The signal is clicked and not toggled: toggled would fire for the button going off as well
    // as for the one going on, and one choice would run the search twice.
    for (QRadioButton *b : {toateRB, furnizoriRB, clientiRB})
        connect(b, &QRadioButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(firmeInchiseCB, &QCheckBox::clicked, this, [this] { afiseazaBBClick(); });
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(adaugFirmaBB, &QPushButton::clicked, this, [this] { adaugFirmaBBClick(); });
    connect(BitBtn8, &QPushButton::clicked, this, [this] { BitBtn8Click(); });
    connect(adaugaPersoanaBB, &QPushButton::clicked, this, [this] { adaugaPersoanaBBClick(); });
    connect(afiseazaToatePersoaneleCB, &QCheckBox::clicked, this, [this] { afiseazaToatePersoaneleCBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });

    // The list: current row, drawing, titles, keys.
    connect(listaFirmeQ, &platform::Query::reopened, this, [this] {
        // Widths and hidden columns are put back after every opening, before the details follow
        // the new current row. This step reads m_cuZone, so that flag must be settled before a
        // search.
        aplicaColoaneLista();
        listaFirmeDSDataChange();
    });
    // One user action can arrive here by several ways, through moved, a click and a key release,
    // so listaFirmeDSDataChange must give the same result when it is repeated for the same row.
    connect(listaFirmeQ, &platform::Query::moved, this, [this] { listaFirmeDSDataChange(); });
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { listaFirmeDSDataChange(); });
    interfata::laTastaEliberata(DBGrid1, [this] { listaFirmeDSDataChange(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coloana) { DBGrid1TitleClick(coloana); });
    onKeyDown(DBGrid1, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        iesireBB->setFocus();
        return true;
    });

    // Focus colour of the boxes and the pop-up menus of the lists.
    for (QLineEdit *caseta : {Edit1, Edit2, cautaPersoanaContactEB, cautaTelefonEB, cautaEmailEB, cautaCardEB,
                              codFiscalEB, denClientEB, regComertEB, sediuEB, localitateaEB, contAnaliticEB})
        interfata::laIntrare(caseta, [this, caseta] { coloreazaControlActiv(caseta); });
    interfata::laIntrare(DBGrid1, [this] { utilityFM()->afiseazaMeniuContextual(PopupMenu2, DBGrid1); });
}

// Nothing is freed by hand: the widgets made in the constructor have this form or one of its
// children as their Qt parent and are deleted along with it.
TprelClientiFM::~TprelClientiFM() = default;

TprelClientiFM *prelClientiFM()
{
    return platform::ui::instance<TprelClientiFM>();
}

// controlActiv still holds the previously entered control when the pair is passed on, so the old
// and the new one can be recoloured together. Overwriting it first would lose the one to restore.
void TprelClientiFM::coloreazaControlActiv(QWidget *control)
{
    utilityFM()->coloreazaPerecheCampuri(controlActiv, control);
    controlActiv = control;
}

// The order matters here: the opener's fiscal code is read, the zone flag is set, the search runs,
// and only then is the panel for a new partner shown and prepared, since the search itself fills
// and hides that panel.
void TprelClientiFM::FormShow()
{
    // Must be read before afiseazaBBClick, which writes the fiscal code of the listed partner into
    // this same box.
    const QString codFiscalDeschidere = codFiscalEB->text();
    utilityFM()->verificaConexiunea();
    firmaTvaLaIncasareDBG->setVisible(principalFM()->optiune131 != 0);

    // Set before the search because aplicaColoaneLista uses it to show or hide the zone column
    // when the list opens. With no rows in the zona table, both the column and the menu item
    // disappear.
    m_cuZone = utilityFM()->numaraRanduriTabela(QStringLiteral("zona")) > 0;
    schimbaZonaMI->setVisible(m_cuZone);

    afiseazaBBClick();
    Edit1->setFocus();
    // The search has just hidden this panel and shown adaugFirmaBB by way of
    // listaFirmeDSDataChange, so these lines turn both round and lose their effect if moved above
    // it.
    panelJos->setVisible(true);
    adaugFirmaBB->setVisible(false);
    pregatesteFirmaNoua();
    // A fiscal code written by the opener (not by the list) stays for the new partner.
    if (!codFiscalDeschidere.isEmpty() && codFiscalDeschidere != m_codFiscalAfisat)
        codFiscalEB->setText(codFiscalDeschidere);

    const bool contAnalitic = principalFM()->optiune96 != 0;
    contAnaliticLL->setVisible(contAnalitic);
    contAnaliticEB->setVisible(contAnalitic);
    // The option's value is itself the point size: 12 gives a 12-point list, while 0 or a negative
    // number leaves the grid's font as it is.
    if (principalFM()->optiune157 > 0) {
        QFont font = DBGrid1->font();
        font.setPointSize(principalFM()->optiune157);
        DBGrid1->setFont(font);
    }
}

void TprelClientiFM::FormActivate()
{
    utilityFM()->verificaConexiunea();
}

// Publishes the chosen partner and then closes the queries. Every way of leaving that ends in
// close(), such as a double click on the list or the IESIRE button, hands over the current row, so
// there is no separate step for confirming a choice.
void TprelClientiFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    perioadaPanel->setVisible(false);
    webBrowserFM()->modFirma = 0;
    // The fields have to be copied while listaFirmeQ is still open. If the list is inactive or has
    // no rows, the block is skipped and the choice members keep what they held before.
    if (listaFirmeQ->isActive() && listaFirmeQ->recordCount() > 0) {
        const auto camp = [this](const char *nume) { return listaFirmeQ->field(QLatin1String(nume)).asString(); };
        idFirmaAleasa = listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
        denFirmaAleasa = camp("denfirma");
        codFiscalFirmaAleasa = camp("codfiscal");
        nrRegComFirmaAleasa = camp("nrregcom");
        adresaFirmaAleasa = camp("adrfirma");
        judetFirmaAleasa = camp("denjudet");
        mesajFirmaAleasa = utilityFM()->citesteMesajFirma(idFirmaAleasa);
        const QString punctLucru = camp("idfirmapunctlucru").trimmed();
        // A partner without a work point has this field empty and gives 0; text such as " 15 " is
        // trimmed and gives 15.
        idPunctLucruAles = punctLucru.isEmpty() ? 0 : punctLucru.toInt();
        denPunctLucruAles = camp("denfirmapunctlucru");
        codFiscalPunctLucruAles = camp("codfiscalpunctlucru");
        nrRegComPunctLucruAles = camp("nrregcompunctlucru");
        adresaPunctLucruAles = camp("adrfirmapunctlucru");
        codJudetPunctLucruAles = camp("codjudetpunctlucru");
        codTaraPunctLucruAles = camp("codtarapunctlucru");
    }
    zonaQ->close();
    listaFirmeQ->close();
    panelJos->setVisible(false);
}

// Builds the statement piece by piece, adding a condition only for a filter in use, and binds
// typed text as parameters. It then reopens the list near the old position. The row number is what
// is kept, not the partner, so another partner may stand there after the filters change.
void TprelClientiFM::afiseazaBBClick()
{
    // Here f.* and pl.* both bring an idfirma column. The agent is the firmaagent row with the
    // lowest idfirmaagent; coalesce keeps the name when one half is NULL, as joining text with
    // NULL gives NULL in SQL.
    QString sql = QStringLiteral(
        "SELECT DISTINCT f.*, pl.*, j.denjudet, t.dentara, "
        "(SELECT z.zona FROM zona z WHERE z.idzona = f.idzona) AS zona, "
        "(SELECT coalesce(a.nume, '') || ' ' || coalesce(a.prenume, '') FROM firmaagent fa "
        "JOIN angajat a ON a.idang = fa.idang WHERE fa.idfirma = f.idfirma ORDER BY fa.idfirmaagent LIMIT 1) "
        "AS agent, ");
    // The earliest document date is worked out by a subquery per partner, so it is asked for only
    // when ticked. The empty text in the other case keeps the column present for the grid.
    sql += afiseazaDataPreluareCB->isChecked()
               ? QStringLiteral("(SELECT min(d.datadoc) FROM doc d WHERE d.idfirma = f.idfirma) AS datainfiintare ")
               : QStringLiteral("'' AS datainfiintare ");
    // The join gives one row per work point on view: a partner with three appears three times, one
    // with none appears once with empty pl columns. The nuafisapunctlucru test sits in ON so that
    // a partner whose points are all hidden still appears; in WHERE it would drop out. The
    // brackets round OR make the later AND conditions hold for both name and fiscal code.
    sql += QStringLiteral(
        "FROM firma f LEFT JOIN tara t ON t.codtara = f.codtara LEFT JOIN judet j ON j.codjudet = f.codjudet "
        "LEFT JOIN firmapunctlucru pl ON pl.idfirma = f.idfirma AND pl.nuafisapunctlucru IS NULL "
        "WHERE (UPPER(coalesce(f.denfirma, '')) LIKE :pdenfirma OR UPPER(coalesce(f.codfiscal, '')) LIKE :pdenfirma) "
        "AND UPPER(coalesce(f.adrfirma, '')) LIKE :padrfirma ");

    // Taken before close(), while there is still a current row; -1 means that no list was open.
    const int pozitie = listaFirmeQ->isActive() ? listaFirmeQ->recNo() : -1;
    listaFirmeQ->close();
    // The contact parameters are bound only when their boxes hold text, so values left from an
    // earlier search could name parameters that the new statement does not have.
    listaFirmeQ->clearParams();
    listaFirmeQ->setParam(QStringLiteral("pdenfirma"), tiparCautare(Edit1->text()));
    listaFirmeQ->setParam(QStringLiteral("padrfirma"), tiparCautare(Edit2->text()));
    if (!firmeInchiseCB->isChecked())
        sql += QStringLiteral("AND f.enddate IS NULL ");
    // Documents and payments decide the group, not a mark on the partner: one document of a listed
    // type or one payment with the right idoperatiune is enough. A partner can therefore be in
    // both groups, and with TOATE neither condition is added.
    if (clientiRB->isChecked()) {
        sql += QStringLiteral("AND (f.idfirma IN (SELECT d.idfirma FROM doc d WHERE d.tipdoc IN ('C', 'AE') "
                              "OR d.tipdoc LIKE 'F%') OR f.idfirma IN (SELECT p.idfirma FROM plati p WHERE "
                              "p.idoperatiune = 1)) ");
    } else if (furnizoriRB->isChecked()) {
        sql += QStringLiteral("AND (f.idfirma IN (SELECT d.idfirma FROM doc d WHERE d.tipdoc = 'NIR') "
                              "OR f.idfirma IN (SELECT p.idfirma FROM plati p WHERE p.idoperatiune = 2)) ");
    }
    // The contact boxes: the typed text is a parameter, the column a fixed name.
    const struct
    {
        QLineEdit *caseta;
        const char *coloana;
        const char *parametru;
    } persoane[] = {{cautaPersoanaContactEB, "numeprenume", "pnumeprenume"},
                    {cautaTelefonEB, "telefon", "ptelefon"},
                    {cautaEmailEB, "email", "pemail"},
                    {cautaCardEB, "cardfidelitate", "pcardfidelitate"}};
    // Each filled box adds its own EXISTS, so a name may match one contact and a phone number
    // another contact of the same partner. EXISTS also avoids the repeated rows that a join would
    // bring. For the phone box the condition ends in UPPER(pc.telefon) LIKE :ptelefon.
    for (const auto &p : persoane) {
        const QString text = p.caseta->text().trimmed();
        if (text.isEmpty())
            continue;
        sql += QStringLiteral("AND EXISTS (SELECT 1 FROM firmapersoanecontact pc WHERE pc.idfirma = f.idfirma "
                              "AND UPPER(pc.%1) LIKE :%2) ")
                   .arg(QLatin1String(p.coloana), QLatin1String(p.parametru));
        listaFirmeQ->setParam(QLatin1String(p.parametru), tiparCautare(text));
    }
    // The day and month come either from a contact's datanastere or from a fiscal code longer than
    // 10 characters, read as a personal numeric code. SQL counts from 1, so in 1800523...
    // characters 4-5 give month 05 and characters 6-7 give day 23; the year is not compared.
    if (dataNastereCB->isChecked()) {
        sql += QStringLiteral(
            "AND (EXISTS (SELECT 1 FROM firmapersoanecontact pc WHERE pc.idfirma = f.idfirma "
            "AND to_char(pc.datanastere, 'DDMM') = to_char(current_date, 'DDMM')) "
            "OR (length(f.codfiscal) > 10 AND substr(f.codfiscal, 6, 2) = to_char(current_date, 'DD') "
            "AND substr(f.codfiscal, 4, 2) = to_char(current_date, 'MM'))) ");
    }
    // Saved before the ordering and the row limit are added, so that DBGrid1TitleClick can append
    // an order of its own.
    sqlListaFirme = sql;

    listaFirmeQ->setSql(sql + QStringLiteral("order by denfirma") + utilityFM()->construiesteLimitaRanduri());
    listaFirmeQ->open();
    // Rows count from 0, so row 0 needs no move. From row 40, a search that now finds 10 rows
    // fails the test and the list stays where opening put it.
    if (pozitie > 0 && pozitie < listaFirmeQ->recordCount())
        listaFirmeQ->setRecNo(pozitie);

    afiseazaFirmaSelectata();
}

// Needs the columns to exist already, which is why it runs from the reopened signal. Column 0 is
// hidden every time, the zone column only when m_cuZone is false; "denfirma", for instance, is
// column 1 and gets width 220.
void TprelClientiFM::aplicaColoaneLista()
{
    for (int i = 0; i < int(std::size(kColoane)); ++i) {
        if (kColoane[i].latime > 0)
            DBGrid1->setColumnWidth(i, kColoane[i].latime);
    }
    DBGrid1->setColumnHidden(0, true);
    DBGrid1->setColumnHidden(kColoanaZona, !m_cuZone);
}

// Copies the current row into the title, the detail boxes and the bank account list. It leaves
// panelJos alone, so it can run after a search without deciding whether that panel shows. A closed
// list changes nothing.
void TprelClientiFM::afiseazaFirmaSelectata()
{
    if (!listaFirmeQ->isActive())
        return;
    // Closes the new-account box, so an IBAN begun under one partner is not left open under the
    // next.
    GroupBox2->setVisible(false);
    persoaneContactDBG->setVisible(true);
    // With no partner found, the title, the completion button and the bank accounts are cleared;
    // the method leaves before any field of a missing row is read.
    if (listaFirmeQ->isEmpty()) {
        Label11->clear();
        modifBB->setVisible(false);
        conturiBancaQ->close();
        return;
    }
    const auto camp = [this](const char *nume) { return listaFirmeQ->field(QLatin1String(nume)).asString(); };
    // One blank among the four fields is enough, spaces counting as blank, but the button shows
    // only for country code RO. A RO partner without nrregcom gets it; the same gap on a partner
    // with another country code does not.
    const bool incompleta = camp("codfiscal").trimmed().isEmpty() || camp("nrregcom").trimmed().isEmpty()
                            || camp("adrfirma").trimmed().isEmpty() || camp("codjudet").trimmed().isEmpty();
    modifBB->setVisible(incompleta && camp("codtara").trimmed() == QLatin1String("RO"));

    const QString adresaPunctLucru = camp("adrfirmapunctlucru");
    Label11->setText(camp("denfirma")
                     + (adresaPunctLucru.isEmpty() ? QString() : QStringLiteral(" Punct Lucru : ") + adresaPunctLucru));

    denClientEB->setText(camp("denfirma"));
    regComertEB->setText(camp("nrregcom"));
    // Remembers the code that the list itself wrote into the box, for FormShow to compare with the
    // text it found there on opening.
    m_codFiscalAfisat = camp("codfiscal");
    codFiscalEB->setText(m_codFiscalAfisat);
    sediuEB->setText(camp("adrfirma"));
    localitateaEB->setText(camp("localitatea"));
    // The counties are read again and handed to the combo before the key is set, so that the key
    // has its rows to be looked up in.
    judetQ->close();
    judetQ->open();
    judetLCB->setDataset(judetQ, QStringLiteral("codjudet"), QStringLiteral("denjudet"));
    judetLCB->setKeyValue(camp("codjudet"));

    conturiBancaQ->close();
    conturiBancaQ->setParam(QStringLiteral("pidfirma"), listaFirmeQ->field(QStringLiteral("idfirma")).asInteger());
    conturiBancaQ->open();
    adaugContBB->setVisible(true);
}

// The panel and the button that opens it are kept as opposites: hiding one brings back the other,
// or there would be no button left to open the panel with.
void TprelClientiFM::ascundePanouDetalii()
{
    panelJos->setVisible(false);
    adaugFirmaBB->setVisible(true);
}

// Loads the contacts of idFirmaCurenta, which must be up to date first. The statement is written
// anew each time because an unticked box adds the nuafisa condition; the parameter is set after
// the statement that names it.
void TprelClientiFM::afiseazaPersoaneContact()
{
    persoaneContactQ->close();
    persoaneContactQ->setSql(QStringLiteral("SELECT * FROM firmapersoanecontact WHERE idfirma = :pidfirma ")
                             + (afiseazaToatePersoaneleCB->isChecked() ? QString()
                                                                       : QStringLiteral("AND nuafisa IS NULL "))
                             + QStringLiteral("ORDER BY functia, numeprenume"));
    persoaneContactQ->setParam(QStringLiteral("pidfirma"), idFirmaCurenta);
    persoaneContactQ->open();
}

// The meeting point for changes of the current row. It closes the panel for a new partner, settles
// idFirmaCurenta, and then refreshes everything that depends on it, so a new dependent list
// belongs after that assignment.
void TprelClientiFM::listaFirmeDSDataChange()
{
    if (!listaFirmeQ->isActive())
        return;
    ascundePanouDetalii();
    GroupBox1->setTitle(QString());
    const bool areRand = !listaFirmeQ->isEmpty();
    // With an empty list there is no row to read, and 0 stands for no current partner; the contact
    // and VAT queries are still run with it, so they do not keep the previous partner's rows.
    idFirmaCurenta = areRand ? listaFirmeQ->field(QStringLiteral("idfirma")).asInteger() : 0;
    afiseazaFirmaSelectata();
    afiseazaPersoaneContact();
    firmaTvaLaIncasareQ->close();
    firmaTvaLaIncasareQ->setParam(QStringLiteral("pidfirma"), idFirmaCurenta);
    firmaTvaLaIncasareQ->open();
    // areRand comes first so that the field is not read from an empty list. The two menu items are
    // always opposites: a blocked partner can only have its warning removed, another can only have
    // it set.
    const bool blocata = areRand && listaFirmeQ->field(QStringLiteral("blocata")).asInteger() == 1;
    nuAfiseazaBlocataMI->setEnabled(blocata);
    afiseazaBlocataMI->setEnabled(!blocata);
    firmaBlocataPanel->setVisible(blocata);
}

// Styles the row being painted, which is seldom the current one, so it reads by row number with
// fieldAt and does not move the query. Moving it while painting would set off
// listaFirmeDSDataChange.
void TprelClientiFM::DBGrid1DrawColumnCell(int rand, QFont &font, QColor &culoareText)
{
    // A column the query does not have reads as empty text, and toInt turns empty text into 0, so
    // such a row keeps the plain style.
    const auto valoare = [this, rand](const char *camp) {
        const int coloana = listaFirmeQ->fieldIndex(QLatin1String(camp));
        return coloana < 0 ? QString() : listaFirmeQ->fieldAt(rand, coloana).asString();
    };
    if (!valoare("enddate").isEmpty())
        culoareText = Qt::red;
    // Blocked wins over work point: a blocked partner's row with work point 15 is italic and not
    // bold. The red colour above is independent and can go with either.
    if (valoare("blocata").toInt() > 0)
        font.setItalic(true);
    else if (valoare("idfirmapunctlucru").toInt() > 0)
        font.setBold(true);
}

// Sorts by running the last search's statement again with a new ordering, ascending each time,
// then looks for the row that was current. It relies on the parameter values bound by
// afiseazaBBClick and does not add the text of construiesteLimitaRanduri.
void TprelClientiFM::DBGrid1TitleClick(int coloana)
{
    if (!listaFirmeQ->isActive() || sqlListaFirme.isEmpty())
        return;
    // The clicked number counts grid columns, so it is turned into a field name first; the place
    // of that field in the statement is a different number.
    const QStringList campuri = DBGrid1->datasetModel()->visibleFields();
    if (coloana < 0 || coloana >= campuri.size())
        return;
    // The column by its place in the statement: "idfirma" is there twice.
    const int pozitie = listaFirmeQ->fieldIndex(campuri.at(coloana)) + 1;
    if (pozitie < 1)
        return;
    // Both ids are kept because a partner with several work points fills several rows, and idfirma
    // alone would stop at the first. The work point id stays text, so rows without one match on
    // empty text.
    int idFirma = 0;
    QString idPunctLucru;
    if (!listaFirmeQ->isEmpty()) {
        idFirma = listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
        idPunctLucru = listaFirmeQ->field(QStringLiteral("idfirmapunctlucru")).asString();
    }
    listaFirmeQ->close();
    // SQL counts columns from 1 and fieldIndex from 0, hence the +1 above: a field at index 2
    // gives " order by 3". A field not found gives -1, thus 0, and has already returned.
    listaFirmeQ->setSql(sqlListaFirme + QStringLiteral(" order by ") + QString::number(pozitie));
    listaFirmeQ->open();
    const int colFirma = listaFirmeQ->fieldIndex(QStringLiteral("idfirma"));
    const int colPunct = listaFirmeQ->fieldIndex(QStringLiteral("idfirmapunctlucru"));
    for (int r = 0; r < listaFirmeQ->recordCount(); ++r) {
        if (listaFirmeQ->fieldAt(r, colFirma).asInteger() == idFirma
            && listaFirmeQ->fieldAt(r, colPunct).asString() == idPunctLucru) {
            listaFirmeQ->setRecNo(r);
            break;
        }
    }
}

// Choosing by double click needs no more than this, since FormClose copies the current row.
void TprelClientiFM::DBGrid1DblClick()
{
    close();
}

// Spares the database searches on very short text: "ab" does nothing, "abcd" searches, and an
// emptied box searches again so that its condition is lifted. Outer spaces do not count towards
// the length.
void TprelClientiFM::reiaListaDacaTextulCere(QLineEdit *caseta)
{
    const QString text = caseta->text().trimmed();
    if (text.isEmpty() || text.size() > 3)
        afiseazaBBClick();
}

// Searches without the length test, then hides the panel for a new partner, since typing here
// means looking for an existing one. The hiding is repeated explicitly and does not depend on the
// signals of the query.
void TprelClientiFM::Edit1KeyUp()
{
    afiseazaBBClick();
    ascundePanouDetalii();
}

void TprelClientiFM::Edit2KeyUp()
{
    afiseazaBBClick();
    ascundePanouDetalii();
}

void TprelClientiFM::Edit1Change()
{
    reiaListaDacaTextulCere(Edit1);
}

void TprelClientiFM::Edit2Change()
{
    reiaListaDacaTextulCere(Edit2);
}

// clear() already starts a search through textChanged if the box held text, but Qt sends no signal
// when it was empty; the direct call makes the double click refresh the list in both cases.
void TprelClientiFM::Edit1DblClick()
{
    Edit1->clear();
    afiseazaBBClick();
    ascundePanouDetalii();
}

void TprelClientiFM::Edit2DblClick()
{
    Edit2->clear();
    afiseazaBBClick();
    ascundePanouDetalii();
}

void TprelClientiFM::cautaPersoanaContactEBChange()
{
    reiaListaDacaTextulCere(cautaPersoanaContactEB);
}

void TprelClientiFM::cautaTelefonEBChange()
{
    reiaListaDacaTextulCere(cautaTelefonEB);
}

void TprelClientiFM::cautaEmailEBChange()
{
    reiaListaDacaTextulCere(cautaEmailEB);
}

void TprelClientiFM::cautaCardEBChange()
{
    reiaListaDacaTextulCere(cautaCardEB);
}

void TprelClientiFM::adaugFirmaBBClick()
{
    // isVisibleTo(this) tells whether the panel would show with the form, even while the form
    // itself is not on screen, where isVisible would say false. The next line reads it after the
    // change, so a panel just opened hides the button and a panel just closed shows it.
    panelJos->setVisible(!panelJos->isVisibleTo(this));
    adaugFirmaBB->setVisible(!panelJos->isVisibleTo(this));
    pregatesteFirmaNoua();
}

void TprelClientiFM::BitBtn8Click()
{
    ascundePanouDetalii();
}

void TprelClientiFM::adaugaPersoanaBBClick()
{
    deschidePersoaneContact();
}

// The partner's data must be handed over before the modal window opens, as that window is then
// working on this partner. Without a current partner nothing is opened.
void TprelClientiFM::deschidePersoaneContact()
{
    if (!areFirmaCurenta())
        return;
    TadaugaPersoaneContactFirmaFM *persoane = adaugaPersoaneContactFirmaFM();
    persoane->pregatesteFirma(listaFirmeQ->field(QStringLiteral("idfirma")).asInteger(),
                              listaFirmeQ->field(QStringLiteral("denfirma")).asString(),
                              listaFirmeQ->field(QStringLiteral("adrfirma")).asString(),
                              listaFirmeQ->field(QStringLiteral("nrregcom")).asString());
    platform::ui::showModal(persoane);
    // The contacts may have been changed in the window just closed, so they are read again; the
    // partner list itself is not.
    afiseazaPersoaneContact();
}

void TprelClientiFM::afiseazaToatePersoaneleCBClick()
{
    afiseazaPersoaneContact();
}

void TprelClientiFM::iesireBBClick()
{
    close();
}

// The calendar's date can be read only after the modal call returns. Day and month always take two
// digits, so the fifth of March starts with 05.03; an invalid Qt date would leave the box empty.
void TprelClientiFM::delaEBClick()
{
    platform::ui::showModal(calendarFM());
    delaEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

void TprelClientiFM::panalaEBClick()
{
    platform::ui::showModal(calendarFM());
    panalaEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

// Exports up to two lists, one after the other, with the period in each title. The period is the
// text in the two boxes at the moment of the click.
void TprelClientiFM::BitBtn13Click()
{
    const QString perioada = QStringLiteral(" in perioada ") + delaEB->text() + QStringLiteral(" - ") + panalaEB->text();
    // A grid that has not been given a dataset is skipped, so either list can be exported without
    // the other. The test is on the dataset being attached, not on its having rows.
    if (firmeSagaClientiDBG->dataset())
        office::exportaGridInExcel(firmeSagaClientiDBG, QStringLiteral("Lista Firme Clienti") + perioada, QString());
    if (firmeSagaFurnizoriDBG->dataset())
        office::exportaGridInExcel(firmeSagaFurnizoriDBG, QStringLiteral("Lista Firme Furnizori") + perioada,
                                   QString());
}
