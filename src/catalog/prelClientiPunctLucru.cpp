/*
 * Shows firms beside their work points and contact people, and edits the points, the contacts and
 * the EDInet address data. Control runs as a cascade: searching reopens listaFirmeQ, its reopened
 * and moved signals reload listaPunctLucruQ, and that query's signals reload the contacts, the
 * edit boxes and the EDI panel. Actions act on the current rows of these queries, read through
 * idFirmaSelectata and idPunctLucruSelectat, where 0 means no row. After a successful write the
 * affected query is refreshed so the grids show the stored data. FormShow must run first, since
 * the constructor builds the queries without opening them.
 */
#include "catalog/prelClientiPunctLucru.h"

#include "admin/ajutorFerestre.h"
#include "admin/tabelaFirma.h"
#include "app/principal.h"
#include "app/webBrowser.h"
#include "catalog/agendaFirma.h"
#include "catalog/cautareFirmaPagina.h"
#include "catalog/modifAdr.h"
#include "catalog/modifCif.h"
#include "catalog/modifDenFirma.h"
#include "catalog/modifNrRegCom.h"
#include "catalog/prelClienti.h"
#include "catalog/prelClientiDataTVALaIncasare.h"
#include "catalog/reguliPret.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QByteArray>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Expects the firmaedi table to be joined under the alias e. The "edi" suffixes keep these fields
// apart from those of the main table: listaFirmeQ also selects f.*, whose own localitatea is read
// when an address is corrected.
const QString kColoaneEdi = QStringLiteral("e.gln, e.strada AS stradaedi, e.numar AS numaredi, "
                                           "e.codpostal AS codpostaledi, e.localitatea AS localitateaedi");

// Builds one EDI panel and hands its widgets back through the pointer references, so the same code
// serves both the firm and the work point. The group box owns the widgets and parinte owns the
// group box, so the caller stores the pointers but must not delete them.
QGroupBox *panouEdi(QWidget *parinte, const QString &titlu, QLineEdit *&strada, QLineEdit *&localitatea,
                    QLineEdit *&numar, QLineEdit *&codPostal, QLineEdit *&gln, QCheckBox *&permite,
                    QPushButton *&salveaza)
{
    auto *grup = new QGroupBox(titlu, parinte);
    strada = new QLineEdit(grup);
    // The limits in this panel apply to text set by code as well as typed text: QLineEdit cuts a
    // longer value. A house number of 12 characters read from the database would show its first
    // 10, and saving the panel would then store those 10.
    strada->setMaxLength(250);
    localitatea = new QLineEdit(grup);
    localitatea->setMaxLength(50);
    numar = new QLineEdit(grup);
    numar->setMaxLength(10);
    codPostal = new QLineEdit(grup);
    codPostal->setMaxLength(20);
    gln = new QLineEdit(grup);
    permite = new QCheckBox(QStringLiteral("Permite preluarea / modificare"), grup);
    salveaza = new QPushButton(QStringLiteral("Salveaza"), grup);
    auto *g = new QGridLayout(grup);
    interfata::adaugaRand(g, 0, QStringLiteral("Strada"), strada);
    interfata::adaugaRand(g, 0, QStringLiteral("Nr."), numar, 2);
    interfata::adaugaRand(g, 1, QStringLiteral("Localitatea"), localitatea);
    interfata::adaugaRand(g, 1, QStringLiteral("Cod postal"), codPostal, 2);
    interfata::adaugaRand(g, 2, QStringLiteral("GLN"), gln);
    g->addWidget(permite, 2, 2);
    g->addWidget(salveaza, 2, 3);
    // Spare width is shared 3 to 1 between columns 1 and 3, so the street and town boxes grow
    // faster than the number and postcode boxes.
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 1);
    return grup;
}

} // namespace

// Creates the queries first, then the widgets bound to them, then the layouts, and connects the
// signals last, so that no handler can run while a widget it touches is still missing. No query is
// opened here; FormShow starts the loading.
TprelClientiPunctLucruFM::TprelClientiPunctLucruFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelClientiPunctLucruFM"));
    setWindowTitle(QStringLiteral("Firme - Puncte de lucru"));
    resize(1340, 720);

    // The queries of this form share the database object held by the main window, so principalFM()
    // must be usable before this form is created.
    platform::Database &bd = principalFM()->facturareDB;
    listaFirmeQ = new platform::Query(bd, this);
    // Reads one row per firm with its county, country, zone, agent and EDI data. The agent is the
    // one with the lowest idfirmaagent, and arepunctlucru drives the bold rows. Spaces in the
    // search text become %, so 'alfa srl' turns into 'ALFA%SRL' and also matches 'ALFA TRANS SRL'.
    // An EDI row with NULL idfirmapunctlucru belongs to the firm itself; a second such row would
    // list the firm twice, which salveazaEDI avoids by updating a row that exists.
    listaFirmeQ->setSql(QStringLiteral(
        "SELECT f.*, j.denjudet, t.dentara, (SELECT z.zona FROM zona z WHERE z.idzona = f.idzona) AS zona, "
        "(SELECT a.nume || ' ' || a.prenume FROM firmaagent fa JOIN angajat a ON a.idang = fa.idang WHERE "
        "fa.idfirma = f.idfirma ORDER BY fa.idfirmaagent LIMIT 1) AS agent, "
        "(SELECT count(*) FROM firmapunctlucru p WHERE p.idfirma = f.idfirma) AS arepunctlucru, ")
        + kColoaneEdi
        + QStringLiteral(" FROM firma f LEFT JOIN judet j ON j.codjudet = f.codjudet LEFT JOIN tara t ON t.codtara = "
                         "f.codtara LEFT JOIN firmaedi e ON e.idfirma = f.idfirma AND e.idfirmapunctlucru IS NULL "
                         "WHERE (UPPER(f.denfirma) LIKE replace(UPPER(:pdenfirma), ' ', '%') OR UPPER(f.codfiscal) "
                         "LIKE replace(UPPER(:pdenfirma), ' ', '%')) AND UPPER(f.adrfirma) LIKE "
                         "replace(UPPER(:padrfirma), ' ', '%') order by denfirma"));
    listaPunctLucruQ = new platform::Query(bd, this);
    // Lists the points of one firm, with the EDI row joined on both firm and point. There is no
    // filter on nuafisapunctlucru: closed points stay in this grid, marked X through xnuafisa, and
    // can therefore be selected and reopened. The agent comes from the firm, so it is the same for
    // all its points.
    listaPunctLucruQ->setSql(
        QStringLiteral("SELECT p.*, j.denjudet AS denjudetpunctlucru, t.dentara AS dentarapunctlucru, "
                       "(SELECT z.zona FROM zona z WHERE z.idzona = p.idzonapunctlucru) AS zonapunctlucru, "
                       "(SELECT a.nume || ' ' || a.prenume FROM firmaagent fa JOIN angajat a ON a.idang = fa.idang "
                       "WHERE fa.idfirma = p.idfirma ORDER BY fa.idfirmaagent LIMIT 1) AS agent, "
                       "CASE WHEN p.nuafisapunctlucru IS NOT NULL THEN 'X' ELSE '' END AS xnuafisa, ")
        + kColoaneEdi
        + QStringLiteral(" FROM firmapunctlucru p LEFT JOIN judet j ON j.codjudet = p.codjudetpunctlucru LEFT JOIN "
                         "tara t ON t.codtara = p.codtarapunctlucru LEFT JOIN firmaedi e ON e.idfirma = p.idfirma "
                         "AND e.idfirmapunctlucru = p.idfirmapunctlucru WHERE p.idfirma = :pidfirma "
                         "order by ordinepunctlucru, denfirmapunctlucru"));
    // Gets no SQL here because afiseazaPersoaneContact rebuilds the text on each call, depending
    // on the filter box.
    persoaneContactQ = new platform::Query(bd, this);
    taraQ = new platform::Query(bd, this);
    taraQ->setSql(QStringLiteral("select * from tara order by dentara"));
    judetQ = new platform::Query(bd, this);
    judetQ->setSql(QStringLiteral("select * from judet order by denjudet"));

    // Partner part.
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaFirmeQ);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate is parented to the grid because a Qt view does not take ownership of its
    // delegate. The lambda captures this and so depends on the form outliving the painting of the
    // grid.
    DBGrid1->setItemDelegate(new interfata::StilRanduri(
        [this](int rand, QFont &font, QColor &) {
            // Looks the column up by name and reads the painted row directly with fieldAt, so
            // painting does not move the current row and cannot set off the reload cascade. A
            // negative index means the column is absent, and the row keeps its normal font.
            const int c = listaFirmeQ->fieldIndex(QStringLiteral("arepunctlucru"));
            if (c >= 0 && listaFirmeQ->fieldAt(rand, c).asInteger() > 0)
                font.setBold(true);
        },
        DBGrid1));
    // panouEdi assigns the member pointers passed here, so they must not be used before this call.
    panelEDI = panouEdi(this, QStringLiteral("  Informatii firma pentru aplicatia EDInet"), stradaEDIEB,
                        localitateaEDIEB, numarEDIEB, codPostalEDIEB, glnEDIEB, permitePreluareEDICB, salveazaEDIBB);

    // Work-point part.
    punctDeLucruLL = new QLabel(this);
    Button1 = new QPushButton(QStringLiteral("Adaugare / Corectie punct lucru"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Excel"), this);
    BitBtn3->setToolTip(QStringLiteral("Exporta lista punctelor de lucru"));
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setDataset(listaPunctLucruQ);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PopupMenu1 = new QMenu(this);
    Completeazacampurile1 = PopupMenu1->addAction(QStringLiteral("Completeaza campurile cu punctul de lucru selectat"));
    Stergepunctuldelucruselectat1 = PopupMenu1->addAction(QStringLiteral("Sterge punctul de lucru selectat"));
    inchidePunctLucruMI =
        PopupMenu1->addAction(QStringLiteral("Inchide punctul de lucru selectat (nu mai apare in lista)"));
    deschidePunctLucruMI = PopupMenu1->addAction(QStringLiteral("Deschide punctul de lucru selectat"));
    persoaneContactLL = new QLabel(this);
    doarPersoaneDeLaPunctulDeLucruCB = new QCheckBox(QStringLiteral("Doar cele de la punctul de lucru selectat"), this);
    // Ticked from the start, so the first load of contacts is already limited to the selected
    // point.
    doarPersoaneDeLaPunctulDeLucruCB->setChecked(true);
    adaugarePersoaneBB = new QPushButton(QStringLiteral("Adaugare / Corectie  persoane contact"), this);
    persoaneContactDBG = new platform::ui::DbGrid(this);
    persoaneContactDBG->setDataset(persoaneContactQ);
    persoaneContactDBG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PopupMenu3 = new QMenu(this);
    Completeazacampuripersoanacontact1 = PopupMenu3->addAction(QStringLiteral("Completeaza campuri persoana contact"));
    Stergeperosanadecontactselectata1 = PopupMenu3->addAction(QStringLiteral("Sterge persoana de contact selectata"));
    panelEDIPL = panouEdi(this, QStringLiteral("  Informatii punct de lucru pentru aplicatia EDInet"), stradaEDIEBPL,
                          localitateaEDIEBPL, numarEDIEBPL, codPostalEDIEBPL, glnEDIEBPL, permitePreluareEDICBPL,
                          salveazaEDIBBPL);

    // The work-point panel.
    panelPunctLucru = new QGroupBox(QStringLiteral("   Adauga  punct de lucru nou"), this);
    codFiscalEB = new QLineEdit(panelPunctLucru);
    denClientEB = new QLineEdit(panelPunctLucru);
    denClientEB->setMaxLength(150);
    regComertEB = new QLineEdit(panelPunctLucru);
    sediuEB = new QLineEdit(panelPunctLucru);
    taraLCB = new platform::ui::LookupCombo(panelPunctLucru);
    judetLCB = new platform::ui::LookupCombo(panelPunctLucru);
    BitBtn4 = new QPushButton(QStringLiteral("ANAF"), panelPunctLucru);
    modifPunctLucruCB = new QCheckBox(QStringLiteral("Modifica datele pentru punctul de lucru selectat"),
                                      panelPunctLucru);
    BitBtn1 = new QPushButton(QStringLiteral("Salvez punctul de lucru"), panelPunctLucru);
    Memo2 = new QPlainTextEdit(panelPunctLucru);
    // Never placed in a layout or shown: it holds the text of the last page read by
    // preiaDateFirmaDinSursa.
    Memo2->setVisible(false);
    {
        auto *g = new QGridLayout(panelPunctLucru);
        interfata::adaugaRand(g, 0, QStringLiteral("CIF/CNP :"), codFiscalEB);
        g->addWidget(BitBtn4, 0, 2);
        interfata::adaugaRand(g, 0, QStringLiteral("Denumire :"), denClientEB, 3);
        interfata::adaugaRand(g, 1, QStringLiteral("Nr.ord. Reg.Comert :"), regComertEB);
        interfata::adaugaRand(g, 1, QStringLiteral("Adresa :"), sediuEB, 3);
        interfata::adaugaRand(g, 2, QStringLiteral("Tara :"), taraLCB);
        // The label is kept in a member because taraLCBCloseUp hides it together with the county
        // combo.
        judetLL = interfata::adaugaRand(g, 2, QStringLiteral("Judetul :"), judetLCB, 3);
        g->addWidget(modifPunctLucruCB, 3, 0, 1, 3);
        g->addWidget(BitBtn1, 3, 3, 1, 2);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(4, 2);
    }
    // The point panel and the contact panel both start hidden. Button1Click and
    // adaugarePersoaneBBClick each hide the other's panel before toggling their own, so at most
    // one is open.
    panelPunctLucru->setVisible(false);

    // The contact panel.
    panelPersoaneContact =
        new QGroupBox(QStringLiteral("   Adauga / modifica date persoane contact la punctul de lucru"), this);
    functiaEB = new QLineEdit(panelPersoaneContact);
    numeEB = new QLineEdit(panelPersoaneContact);
    telefonEB = new QLineEdit(panelPersoaneContact);
    emailEB = new QLineEdit(panelPersoaneContact);
    modifDatePersoanaCB = new QCheckBox(QStringLiteral("Modifica datele persoanei de contact selectate"),
                                        panelPersoaneContact);
    BitBtn2 = new QPushButton(QStringLiteral("Salveaza persoana de contact"), panelPersoaneContact);
    {
        auto *g = new QGridLayout(panelPersoaneContact);
        interfata::adaugaRand(g, 0, QStringLiteral("Functia"), functiaEB);
        interfata::adaugaRand(g, 0, QStringLiteral("Nume"), numeEB, 2);
        interfata::adaugaRand(g, 1, QStringLiteral("Telefon"), telefonEB);
        interfata::adaugaRand(g, 1, QStringLiteral("e-mail"), emailEB, 2);
        g->addWidget(modifDatePersoanaCB, 2, 0, 1, 2);
        g->addWidget(BitBtn2, 2, 2, 1, 2);
    }
    panelPersoaneContact->setVisible(false);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *stanga = new QVBoxLayout;
    auto *cautare = new QGridLayout;
    cautare->addWidget(new QLabel(QStringLiteral("Cautare dupa cod fiscal / denumire"), this), 0, 0);
    cautare->addWidget(Edit1, 1, 0);
    cautare->addWidget(new QLabel(QStringLiteral("Adresa (contine strada, localitate)"), this), 0, 1);
    cautare->addWidget(Edit2, 1, 1);
    stanga->addLayout(cautare);
    stanga->addWidget(DBGrid1, 1);
    stanga->addWidget(panelEDI);
    auto *dreapta = new QVBoxLayout;
    auto *sus = new QHBoxLayout;
    sus->addWidget(punctDeLucruLL, 1);
    sus->addWidget(Button1);
    sus->addWidget(BitBtn3);
    dreapta->addLayout(sus);
    dreapta->addWidget(DBGrid2, 1);
    dreapta->addWidget(panelPunctLucru);
    dreapta->addWidget(panelEDIPL);
    auto *persoane = new QHBoxLayout;
    persoane->addWidget(persoaneContactLL, 1);
    persoane->addWidget(doarPersoaneDeLaPunctulDeLucruCB);
    persoane->addWidget(adaugarePersoaneBB);
    dreapta->addLayout(persoane);
    dreapta->addWidget(persoaneContactDBG, 1);
    dreapta->addWidget(panelPersoaneContact);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    dreapta->addLayout(jos);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(stanga, 1);
    layout->addLayout(dreapta, 1);

    // Needs DBGrid1 to exist, as it also attaches the finished menu to that grid.
    construiesteMeniuFirme();
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is in viewport coordinates, as Qt item views report it, so it is mapped through
    // the viewport and not the grid; otherwise the menu would be off by the headers.
    // PopupMenu1Popup runs first so that the open and close entries match the selected row when
    // the menu appears.
    connect(DBGrid2, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopupMenu1Popup();
        PopupMenu1->popup(DBGrid2->viewport()->mapToGlobal(p));
    });
    persoaneContactDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(persoaneContactDBG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu3->popup(persoaneContactDBG->viewport()->mapToGlobal(p)); });

    // Typed letters are upper-cased in these five boxes. The search does not depend on it, since
    // the query applies UPPER itself, but the duplicate check compares with plain equality and is
    // sensitive to case.
    for (QLineEdit *caseta : {Edit1, Edit2, codFiscalEB, denClientEB, regComertEB})
        onKeyPress(caseta, [](QChar &tasta) { tasta = tasta.toUpper(); });
    // textChanged fires on each change of the text, whether typed or set by code, so the firm
    // search is rerun as the user types.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { afiseazaListaFirme(); });
    // Both signals lead to the same handler because a reload and a move to another row each change
    // which firm the right side must describe.
    connect(listaFirmeQ, &platform::Query::reopened, this, [this] { listaFirmeDSDataChange(); });
    connect(listaFirmeQ, &platform::Query::moved, this, [this] { listaFirmeDSDataChange(); });
    connect(listaPunctLucruQ, &platform::Query::reopened, this, [this] { listaPunctLucruDSDataChange(); });
    connect(listaPunctLucruQ, &platform::Query::moved, this, [this] { listaPunctLucruDSDataChange(); });
    // activated is emitted on a choice by the user and not when code sets the value. Code that
    // sets the country through setKeyValue therefore has to call taraLCBCloseUp itself when the
    // county must follow.
    connect(taraLCB, &QComboBox::activated, this, [this] { taraLCBCloseUp(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(modifPunctLucruCB, &QCheckBox::clicked, this, [this] { modifPunctLucruCBClick(); });
    connect(Completeazacampurile1, &QAction::triggered, this, [this] { Completeazacampurile1Click(); });
    connect(Stergepunctuldelucruselectat1, &QAction::triggered, this, [this] { Stergepunctuldelucruselectat1Click(); });
    connect(inchidePunctLucruMI, &QAction::triggered, this, [this] { inchidePunctLucruMIClick(); });
    connect(deschidePunctLucruMI, &QAction::triggered, this, [this] { deschidePunctLucruMIClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(adaugarePersoaneBB, &QPushButton::clicked, this, [this] { adaugarePersoaneBBClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(modifDatePersoanaCB, &QCheckBox::clicked, this, [this] { modifDatePersoanaCBClick(); });
    connect(Completeazacampuripersoanacontact1, &QAction::triggered, this,
            [this] { Completeazacampuripersoanacontact1Click(); });
    connect(Stergeperosanadecontactselectata1, &QAction::triggered, this,
            [this] { Stergeperosanadecontactselectata1Click(); });
    connect(doarPersoaneDeLaPunctulDeLucruCB, &QCheckBox::clicked, this, [this] { afiseazaPersoaneContact(); });
    // clicked is not emitted when the box is changed by code, which is why the constructor and
    // FormShow call the enabling methods directly.
    connect(permitePreluareEDICB, &QCheckBox::clicked, this, [this](bool b) { activeazaEDIFirma(b); });
    connect(permitePreluareEDICBPL, &QCheckBox::clicked, this, [this](bool b) { activeazaEDIPunctLucru(b); });
    connect(salveazaEDIBB, &QPushButton::clicked, this, [this] { salveazaEDIBBClick(); });
    connect(salveazaEDIBBPL, &QPushButton::clicked, this, [this] { salveazaEDIBBPLClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    // Both boxes start unticked, so the EDI fields and their save buttons start locked to match.
    activeazaEDIFirma(false);
    activeazaEDIPunctLucru(false);
}

TprelClientiPunctLucruFM::~TprelClientiPunctLucruFM() = default;

TprelClientiPunctLucruFM *prelClientiPunctLucruFM()
{
    return platform::ui::instance<TprelClientiPunctLucruFM>();
}

// Builds the context menu of the firm grid from small local lambdas. The actions run long after
// this method has returned, so they capture those lambdas by value; capturing them by reference
// would leave dangling references.
void TprelClientiPunctLucruFM::construiesteMeniuFirme()
{
    PopupMenu2 = new QMenu(this);
    // Adds one entry and ties its handler to this form as the context object, so Qt drops the
    // connection when the form is destroyed.
    const auto comanda = [this](const char *titlu, std::function<void()> f) {
        connect(PopupMenu2->addAction(QString::fromUtf8(titlu)), &QAction::triggered, this, std::move(f));
    };
    // The four identity corrections of the partner window, behind the same guard.
    const auto corectie = [this](bool cuCod, std::function<void()> deschide) {
        // Without a current firm a correction does nothing, so the deschide handlers below can
        // read fields of the row without checking again.
        if (!listaFirmeQ->isActive() || listaFirmeQ->isEmpty())
            return;
        // The question is asked when areCelMultCinciDocumente returns false, and an answer of no
        // leaves before any dialog opens. For a firm within the limit the correction dialog opens
        // straight away. cuCod changes nothing but the line break in the message.
        if (!areCelMultCinciDocumente()
            && !interfata::intreabaDaNu(
                QStringLiteral("Au fost emise mai mult de 5 documente pentru aceasta firma. \nModificarea se va "
                               "reflecta si in documentele deja emise.")
                    + (cuCod ? QStringLiteral("\r\n") : QStringLiteral("\n"))
                    + QStringLiteral("Daca doriti sa nu modificati documentele emise luati o noua firma cu datele "
                                     "corecte. \n\nModificati?"),
                QStringLiteral("Mesaj")))
            return;
        deschide();
        // Runs after the modal dialog has closed, whether or not the user saved there, so the grid
        // picks up a possible change.
        listaFirmeQ->refresh();
    };
    // Reads from the current row at the moment of the call, not when the menu is built. It does
    // not check for an empty list; callers outside corectie do that themselves.
    const auto camp = [this](const char *c) { return listaFirmeQ->field(QLatin1String(c)).asString(); };
    comanda("Firma Noua", [] { platform::ui::showModal(prelClientiFM()); });
    comanda("Corecteaza Denumirea Firmei", [=, this] {
        corectie(false, [=, this] {
            // The correction dialogs share one pattern: pass the firm id, show the current value
            // in a label, put the same value in the edit box as a starting point, then run
            // modally. The id must be set before showModal, since it tells the dialog which firm
            // it is working on.
            TmodifDenFirmaFM *f = modifDenFirmaFM();
            f->idFirma = idFirmaSelectata();
            f->firmaLL->setText(camp("denfirma"));
            f->modifDenFirmaEB->setText(camp("denfirma"));
            platform::ui::showModal(f);
        });
    });
    comanda("Corecteaza Adresa Firmei", [=, this] {
        corectie(false, [=, this] {
            TmodifAdrFM *f = modifAdrFM();
            f->idFirma = idFirmaSelectata();
            f->firmaLL->setText(camp("denfirma"));
            f->adrFirmaLL->setText(camp("adrfirma"));
            f->modifAdrEB->setText(camp("adrfirma"));
            f->localitateaLL->setText(camp("localitatea"));
            f->modifLocalitateaEB->setText(camp("localitatea"));
            // The county is passed as a code for the dialog's list and not as text, unlike the
            // address and town above.
            f->deschideJudete(camp("codjudet"));
            platform::ui::showModal(f);
        });
    });
    comanda("Corecteaza Nr.Registrul Comertului", [=, this] {
        corectie(true, [=, this] {
            TmodifNrRegComFM *f = modifNrRegComFM();
            f->idFirma = idFirmaSelectata();
            f->firmaLL->setText(camp("denfirma"));
            f->adrFirmaLL->setText(camp("adrfirma"));
            f->nrRegComLL->setText(camp("nrregcom"));
            f->nrRegComEB->setText(camp("nrregcom"));
            platform::ui::showModal(f);
        });
    });
    comanda("Corecteaza Cod Inregistrare Fiscala", [=, this] {
        corectie(true, [=, this] {
            TmodifCifFM *f = modifCifFM();
            f->idFirma = idFirmaSelectata();
            f->firmaLL->setText(camp("denfirma"));
            f->cifLL->setText(camp("codfiscal"));
            f->cifNouEB->setText(camp("codfiscal"));
            f->adrFirmaLL->setText(camp("adrfirma"));
            f->nrRegComLL->setText(camp("nrregcom"));
            platform::ui::showModal(f);
        });
    });
    comanda("Agenda firma                               - date contact, mesaje, istoric", [=, this] {
        // The agenda opens with the firm's name already in its Edit1. With an empty list it gets
        // an empty text, as there is no row to read a name from.
        agendaFirmaFM()->Edit1->setText(listaFirmeQ->isEmpty() ? QString() : camp("denfirma"));
        platform::ui::showModal(agendaFirmaFM());
    });
    comanda("Stabileste ordinea afisare", [] { platform::ui::showModal(platform::ui::instance<TtabelaFirmaFM>()); });
    comanda("Inchide Firma                               - nu mai afiseaza in lista", [=, this] {
        if (!interfata::intreabaDaNu(QStringLiteral("Firma ") + (listaFirmeQ->isEmpty() ? QString() : camp("denfirma"))
                                         + QStringLiteral(" va fi inchisa cu data de azi. Continuati operatia de "
                                                          "inchidere?"),
                                     QStringLiteral("Mesaj")))
            return;
        // Closing a firm stamps enddate with the database server's time and does not delete the
        // row. A database error is reported and swallowed here, and the list is reloaded in both
        // cases.
        try {
            platform::Query q(principalFM()->facturareDB);
            q.setSql(QStringLiteral("update firma set enddate=now() where idfirma=:pidfirma"));
            q.setParam(QStringLiteral("pidfirma"), idFirmaSelectata());
            q.exec();
        } catch (const platform::DbError &) {
            platform::ui::message(QStringLiteral("Eroare la inchiderea firmei!"), QStringLiteral("Mesaj"));
        }
        listaFirmeQ->close();
        // Opening again reuses the search parameters set by the last afiseazaListaFirme, so the
        // user keeps the same filter.
        listaFirmeQ->open();
    });
    // Adds two entries that share one handler: false gives the start of the VAT regime, true its
    // end. final is a legal variable name, as C++ gives the word a special meaning just in class
    // and virtual function declarations. It is captured by value, so each entry keeps its own
    // setting.
    for (const bool final : {false, true}) {
        comanda(final ? "Data de cand nu se mai aplica TVA LA INCASARE pentru firma selectata"
                      : "Seteaza data de cand se aplica TVA LA INCASARE pentru firma selectata",
                [=, this] {
                    TprelClientiDataTVALaIncasareFM *f = prelClientiDataTVALaIncasareFM();
                    (final ? f->dataFinalizareRB : f->dataIncepereRB)->setChecked(true);
                    f->idFirma = idFirmaSelectata();
                    f->denFirma = listaFirmeQ->isEmpty() ? QString() : camp("denfirma");
                    // This window shows no period list: the end closes the partner's open periods' latest.
                    platform::Query q(principalFM()->facturareDB);
                    // Picks among the periods that have no end date the one that started last.
                    // With open periods begun in March and in May, the May one is returned.
                    q.setSql(QStringLiteral("SELECT idfirmatvalaincasare FROM firmatvalaincasare WHERE idfirma = "
                                            ":pidfirma AND dataend IS NULL ORDER BY datastart DESC LIMIT 1"));
                    q.setParam(QStringLiteral("pidfirma"), f->idFirma);
                    q.open();
                    // 0 tells that the firm has no open period. It is passed for both entries, the
                    // start as well as the end.
                    f->idFirmaTvaLaIncasare = q.isEmpty() ? 0 : q.field(QStringLiteral("idfirmatvalaincasare")).asInteger();
                    f->perioadeQ = nullptr;
                    platform::ui::showModal(f);
                });
    }
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu2->popup(DBGrid1->viewport()->mapToGlobal(p)); });
}

// Returns 0 when the query is closed or empty, which the callers use as "no firm". The state is
// tested before the field is read, so the method can be called at any point of a reload.
int TprelClientiPunctLucruFM::idFirmaSelectata() const
{
    return listaFirmeQ->isActive() && !listaFirmeQ->isEmpty()
               ? listaFirmeQ->field(QStringLiteral("idfirma")).asInteger()
               : 0;
}

// Same convention as idFirmaSelectata: 0 stands for no selected point, which is also the normal
// case for a firm without work points.
int TprelClientiPunctLucruFM::idPunctLucruSelectat() const
{
    return listaPunctLucruQ->isActive() && !listaPunctLucruQ->isEmpty()
               ? listaPunctLucruQ->field(QStringLiteral("idfirmapunctlucru")).asInteger()
               : 0;
}

// Loads the firms first, then the country and county lists, then sets both combos from the
// selected firm. The keys come last because deschideTariJudete attaches the datasets to the combos
// again.
void TprelClientiPunctLucruFM::FormShow()
{
    afiseazaListaFirme();
    deschideTariJudete();
    if (idFirmaSelectata() > 0) {
        const QString tara = listaFirmeQ->field(QStringLiteral("codtara")).asString().trimmed();
        // A blank code leaves the combo as it is and does not set it to an empty key.
        if (!tara.isEmpty())
            taraLCB->setKeyValue(tara);
        const QString judet = listaFirmeQ->field(QStringLiteral("codjudet")).asString().trimmed();
        if (!judet.isEmpty())
            judetLCB->setKeyValue(judet);
    }
    // Brings the enabled state of the EDI fields in line with their boxes, which keep their state
    // between showings of the same form object.
    activeazaEDIFirma(permitePreluareEDICB->isChecked());
    activeazaEDIPunctLucru(permitePreluareEDICBPL->isChecked());
}

// Reruns the firm search with the texts of both search boxes. The query is closed before its
// parameters change and opened afterwards; the reopening is what starts the cascade through
// listaFirmeDSDataChange.
void TprelClientiPunctLucruFM::afiseazaListaFirme()
{
    listaFirmeQ->close();
    listaFirmeQ->setParam(QStringLiteral("pdenfirma"), reguliPret::tipar(Edit1->text()));
    listaFirmeQ->setParam(QStringLiteral("padrfirma"), reguliPret::tipar(Edit2->text()));
    listaFirmeQ->open();
    // The two lists are matched by position, 14 fields to 14 headings: the ninth field, agent,
    // stands under the ninth heading, "Agent". Adding or moving a column means changing both lists
    // in the same place.
    DBGrid1->setColumns({QStringLiteral("denfirma"), QStringLiteral("codfiscal"), QStringLiteral("nrregcom"),
                         QStringLiteral("adrfirma"), QStringLiteral("denjudet"), QStringLiteral("dentara"),
                         QStringLiteral("zona"), QStringLiteral("contanalitic"), QStringLiteral("agent"),
                         QStringLiteral("gln"), QStringLiteral("stradaedi"), QStringLiteral("numaredi"),
                         QStringLiteral("codpostaledi"), QStringLiteral("localitateaedi")},
                        {QStringLiteral("Denumire firma"), QStringLiteral("Cod Fiscal"),
                         QStringLiteral("Nr.Reg.Comertului"), QStringLiteral("Adresa firma"), QStringLiteral("Judet"),
                         QStringLiteral("Tara"), QStringLiteral("Zona"), QStringLiteral("Cont Analitic"),
                         QStringLiteral("Agent"), QStringLiteral("GLN"), QStringLiteral("Strada EDI"),
                         QStringLiteral("Nr EDI"), QStringLiteral("CodPostal EDI"), QStringLiteral("Localitatea EDI")});
}

// Refreshes what depends on the current firm. The contacts are not reloaded here directly; they
// follow when listaPunctLucruQ is reopened.
void TprelClientiPunctLucruFM::listaFirmeDSDataChange()
{
    afiseazaPuncteLucru();
    afiseazaEDIFirma();
    punctDeLucruLL->setText(QStringLiteral("Puncte de lucru pentru firma ")
                            + (idFirmaSelectata() > 0 ? listaFirmeQ->field(QStringLiteral("denfirma")).asString()
                                                      : QString()));
}

// Loads the points of the current firm. With no firm the id is 0, so the points of the previous
// firm do not stay on screen.
void TprelClientiPunctLucruFM::afiseazaPuncteLucru()
{
    listaPunctLucruQ->close();
    listaPunctLucruQ->setParam(QStringLiteral("pidfirma"), idFirmaSelectata());
    listaPunctLucruQ->open();
    // Fields and headings pair up by position here too, 14 of each; the ninth, xnuafisa, shows X
    // under "Inchis" for a closed point.
    DBGrid2->setColumns(
        {QStringLiteral("denfirmapunctlucru"), QStringLiteral("codfiscalpunctlucru"),
         QStringLiteral("nrregcompunctlucru"), QStringLiteral("adrfirmapunctlucru"), QStringLiteral("denjudetpunctlucru"),
         QStringLiteral("dentarapunctlucru"), QStringLiteral("zonapunctlucru"), QStringLiteral("contanaliticpunctlucru"),
         QStringLiteral("xnuafisa"), QStringLiteral("gln"), QStringLiteral("stradaedi"), QStringLiteral("numaredi"),
         QStringLiteral("codpostaledi"), QStringLiteral("localitateaedi")},
        {QStringLiteral("Denumire firma"), QStringLiteral("Cod Fiscal"), QStringLiteral("Nr.Reg.Comertului"),
         QStringLiteral("Adresa firma"), QStringLiteral("Judet"), QStringLiteral("Tara"), QStringLiteral("Zona"),
         QStringLiteral("Cont Analitic"), QStringLiteral("Inchis"), QStringLiteral("GLN EDI"),
         QStringLiteral("Strada EDI"), QStringLiteral("Nr EDI"), QStringLiteral("CodPostal EDI"),
         QStringLiteral("Localitatea EDI")});
}

// Runs when the point list is reopened or its current row moves. Because it refills the edit boxes
// as well, text typed into the point panel and not yet saved is replaced when another row is
// selected.
void TprelClientiPunctLucruFM::listaPunctLucruDSDataChange()
{
    afiseazaPersoaneContact();
    completeazaCampuriPunctLucru();
    afiseazaEDIPunctLucru();
}

// Rebuilds and reruns the contact query for the whole firm or just for the selected point. It runs
// on a change of point and on a click on the filter box, so the query, the grid and the heading
// label stay in step.
void TprelClientiPunctLucruFM::afiseazaPersoaneContact()
{
    const bool doarPunct = doarPersoaneDeLaPunctulDeLucruCB->isChecked();
    persoaneContactQ->close();
    // The left join keeps contacts that have no matching work point; they appear with empty point
    // columns when the filter is off.
    persoaneContactQ->setSql(
        QStringLiteral("SELECT DISTINCT *   FROM firmapersoanecontact AS fpc   LEFT OUTER JOIN firmapunctlucru AS fpl ON "
                       "fpc.idfirmapunctlucru = fpl.idfirmapunctlucru   WHERE fpc.idfirma = :pidfirma ")
        + (doarPunct ? QStringLiteral(" AND fpc.idfirmapunctlucru = :pidfirmapunctlucru ") : QString())
        + QStringLiteral(" ORDER BY functia, numeprenume "));
    persoaneContactQ->setParam(QStringLiteral("pidfirma"), idFirmaSelectata());
    // Set in both cases, although the text mentions this parameter only when the filter is on.
    // With no selected point the value is 0.
    persoaneContactQ->setParam(QStringLiteral("pidfirmapunctlucru"), idPunctLucruSelectat());
    persoaneContactQ->open();
    persoaneContactDBG->setColumns({QStringLiteral("functia"), QStringLiteral("numeprenume"), QStringLiteral("telefon"),
                                    QStringLiteral("email"), QStringLiteral("denfirmapunctlucru"),
                                    QStringLiteral("adrfirmapunctlucru")},
                                   {QStringLiteral("Functia"), QStringLiteral("Nume"), QStringLiteral("Telefon"),
                                    QStringLiteral("email"), QStringLiteral("Punct lucru"),
                                    QStringLiteral("Adresa punct lucru")});
    // The label names the point or the firm according to the filter. The id is tested before the
    // name is read, so an empty list gives the sentence without a name.
    persoaneContactLL->setText(
        doarPunct ? QStringLiteral("Persoane contact pentru punctul de lucru ")
                        + (idPunctLucruSelectat() > 0
                               ? listaPunctLucruQ->field(QStringLiteral("denfirmapunctlucru")).asString()
                               : QString())
                  : QStringLiteral("Persoane contact pentru firma ")
                        + (idFirmaSelectata() > 0 ? listaFirmeQ->field(QStringLiteral("denfirma")).asString()
                                                  : QString()));
}

// Rereads both tables and attaches them to the combos again, so new countries or counties show up
// without reopening the form. Callers set the keys after this call, not before.
void TprelClientiPunctLucruFM::deschideTariJudete()
{
    taraQ->close();
    taraQ->open();
    taraLCB->setDataset(taraQ, QStringLiteral("codtara"), QStringLiteral("dentara"));
    judetQ->close();
    judetQ->open();
    judetLCB->setDataset(judetQ, QStringLiteral("codjudet"), QStringLiteral("denjudet"));
}

// Proposes the firm's own data as the start for a work point. It reads the current firm row
// without a check, so callers first make sure that idFirmaSelectata is not 0.
void TprelClientiPunctLucruFM::completeazaDinFirma()
{
    const auto camp = [this](const char *c) { return listaFirmeQ->field(QLatin1String(c)).asString(); };
    taraLCB->setKeyValue(camp("codtara"));
    judetLCB->setKeyValue(camp("codjudet"));
    codFiscalEB->setText(camp("codfiscal"));
    denClientEB->setText(camp("denfirma"));
    regComertEB->setText(camp("nrregcom"));
}

// Fills the point panel from the selected point or, when the firm has none, from the firm itself.
// With no firm it stops after reloading the lists and leaves the boxes as they were.
void TprelClientiPunctLucruFM::completeazaCampuriPunctLucru()
{
    deschideTariJudete();
    if (idFirmaSelectata() == 0)
        return;
    if (idPunctLucruSelectat() == 0) {
        completeazaDinFirma();
    } else {
        Completeazacampurile1Click();
    }
    // The keys were set by code, which does not emit activated, so the county's visibility has to
    // be updated by hand. The point branch has already done it; the firm branch depends on this
    // call.
    taraLCBCloseUp();
}

// Shows the EDI data of the firm itself, which is the row with a NULL idfirmapunctlucru. It reads
// firmaedi afresh through a local query and does not use the columns joined into the grid.
void TprelClientiPunctLucruFM::afiseazaEDIFirma()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM firmaedi WHERE idfirma = :pidfirma AND idfirmapunctlucru IS NULL "));
    q.setParam(QStringLiteral("pidfirma"), idFirmaSelectata());
    q.open();
    // Returns an empty text when there is no EDI row. Moving from a firm with a GLN to one without
    // therefore clears the boxes, and the old values cannot be saved to the wrong firm. The lambda
    // refers to the local q and must not outlive this method.
    const auto camp = [&q](const char *c) { return q.isEmpty() ? QString() : q.field(QLatin1String(c)).asString(); };
    glnEDIEB->setText(camp("gln"));
    stradaEDIEB->setText(camp("strada"));
    numarEDIEB->setText(camp("numar"));
    codPostalEDIEB->setText(camp("codpostal"));
    localitateaEDIEB->setText(camp("localitatea"));
}

// The same display for the selected point, this time found by firm and point id together. A point
// without an EDI row clears its boxes.
void TprelClientiPunctLucruFM::afiseazaEDIPunctLucru()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT * FROM firmaedi WHERE idfirma = :pidfirma AND idfirmapunctlucru = "
                            ":pidfirmapunctlucru "));
    q.setParam(QStringLiteral("pidfirma"), idFirmaSelectata());
    q.setParam(QStringLiteral("pidfirmapunctlucru"), idPunctLucruSelectat());
    q.open();
    const auto camp = [&q](const char *c) { return q.isEmpty() ? QString() : q.field(QLatin1String(c)).asString(); };
    glnEDIEBPL->setText(camp("gln"));
    stradaEDIEBPL->setText(camp("strada"));
    numarEDIEBPL->setText(camp("numar"));
    codPostalEDIEBPL->setText(camp("codpostal"));
    localitateaEDIEBPL->setText(camp("localitatea"));
}

// Locks or unlocks the firm's EDI boxes and their save button. The permission box is left out,
// since it must stay clickable to unlock the rest. Locked boxes can still be filled by
// afiseazaEDIFirma, because disabling a widget blocks the user and not setText.
void TprelClientiPunctLucruFM::activeazaEDIFirma(bool activ)
{
    // The casts give the list elements one common type; line edits and a push button together
    // would not let the compiler deduce the list's type.
    for (QWidget *w : {static_cast<QWidget *>(stradaEDIEB), static_cast<QWidget *>(localitateaEDIEB),
                       static_cast<QWidget *>(numarEDIEB), static_cast<QWidget *>(codPostalEDIEB),
                       static_cast<QWidget *>(glnEDIEB), static_cast<QWidget *>(salveazaEDIBB)})
        w->setEnabled(activ);
}

void TprelClientiPunctLucruFM::activeazaEDIPunctLucru(bool activ)
{
    for (QWidget *w : {static_cast<QWidget *>(stradaEDIEBPL), static_cast<QWidget *>(localitateaEDIEBPL),
                       static_cast<QWidget *>(numarEDIEBPL), static_cast<QWidget *>(codPostalEDIEBPL),
                       static_cast<QWidget *>(glnEDIEBPL), static_cast<QWidget *>(salveazaEDIBBPL)})
        w->setEnabled(activ);
}

// Shows the county label and combo for Romania and hides them for other countries. BitBtn1Click
// applies the same "RO" test to decide whether the county is written, so the two conditions must
// be changed together.
void TprelClientiPunctLucruFM::taraLCBCloseUp()
{
    const bool romania = taraLCB->keyValue() == QLatin1String("RO");
    judetLL->setVisible(romania);
    judetLCB->setVisible(romania);
}

// Toggles the point panel and resets its boxes to the firm's data, both on opening and on closing.
// To start from the selected point instead, the user picks the menu entry that runs
// Completeazacampurile1Click.
void TprelClientiPunctLucruFM::Button1Click()
{
    panelPersoaneContact->setVisible(false);
    // isVisibleTo(this) tells whether the panel itself is hidden, regardless of whether the form
    // is on screen, so the toggle works from the panel's own state.
    panelPunctLucru->setVisible(!panelPunctLucru->isVisibleTo(this));
    deschideTariJudete();
    if (idFirmaSelectata() > 0)
        completeazaDinFirma();
    taraLCBCloseUp();
}

// Copies the selected point into the edit boxes. It serves the menu entry and also
// completeazaCampuriPunctLucru, so it runs on a change of row too. It does not tick
// modifPunctLucruCB: without that tick, saving the copied data adds a new point.
void TprelClientiPunctLucruFM::Completeazacampurile1Click()
{
    if (idPunctLucruSelectat() == 0)
        return;
    const auto camp = [this](const char *c) { return listaPunctLucruQ->field(QLatin1String(c)).asString(); };
    codFiscalEB->setText(camp("codfiscalpunctlucru"));
    denClientEB->setText(camp("denfirmapunctlucru"));
    regComertEB->setText(camp("nrregcompunctlucru"));
    sediuEB->setText(camp("adrfirmapunctlucru"));
    taraLCB->setKeyValue(camp("codtarapunctlucru"));
    judetLCB->setKeyValue(camp("codjudetpunctlucru"));
    taraLCBCloseUp();
}

// The caption tells which path BitBtn1Click will take: ticked updates the selected point, unticked
// inserts a new one.
void TprelClientiPunctLucruFM::modifPunctLucruCBClick()
{
    modifPunctLucruCB->setText(modifPunctLucruCB->isChecked() ? QStringLiteral("Modific date punct lucru")
                                                              : QStringLiteral("Salvez punct lucru nou"));
}

// Saves the point panel as a new point or over the selected one, according to modifPunctLucruCB.
// Name and country are written in both cases, the other columns as the table below decides. The
// SQL is put together first, then run in a transaction.
void TprelClientiPunctLucruFM::BitBtn1Click()
{
    const bool modifica = modifPunctLucruCB->isChecked();
    const bool romania = taraLCB->keyValue() == QLatin1String("RO");
    if (modifica && idPunctLucruSelectat() == 0)
        return;
    // Duplicates are checked just for new points; an update would find the edited point itself.
    // The check can ask the user questions, so it runs before the transaction starts.
    if (!modifica && !verificaDuplicatePunctLucruNou())
        return;
    // The optional columns: a box left empty keeps (or leaves NULL) its column.
    struct Optional
    {
        // Column and parameter names are fixed literals, which is why they may be joined into the
        // SQL text. What the user typed travels in valoare as a bound parameter.
        const char *coloana;
        const char *parametru;
        QString valoare;
        bool scrie;
    };
    // For a Romanian point with a fiscal code but no registry number or address, the first two
    // rows are written and the last two skipped. The insert then names idfirma,
    // denfirmapunctlucru, codtarapunctlucru, codjudetpunctlucru and codfiscalpunctlucru.
    const Optional optionale[] = {
        {"codjudetpunctlucru", "pcodjudet", judetLCB->keyValue(), romania},
        {"codfiscalpunctlucru", "pcodfiscal", codFiscalEB->text(), !codFiscalEB->text().trimmed().isEmpty()},
        {"nrregcompunctlucru", "pnrregcom", regComertEB->text(), !regComertEB->text().trimmed().isEmpty()},
        {"adrfirmapunctlucru", "padrfirma", sediuEB->text(), !sediuEB->text().trimmed().isEmpty()},
    };
    QString sql;
    if (modifica) {
        sql = QStringLiteral("UPDATE firmapunctlucru SET  idfirma = :pidfirma, denfirmapunctlucru = :pdenfirma, "
                             "codtarapunctlucru = :pcodtara ");
        // Each chosen column adds one piece with its own leading comma, such as ",
        // codfiscalpunctlucru = :pcodfiscal ". That works because the fixed part before it has at
        // least one column already.
        for (const Optional &o : optionale) {
            if (o.scrie)
                sql += QStringLiteral(", %1 = :%2 ").arg(QLatin1String(o.coloana), QLatin1String(o.parametru));
        }
        sql += QStringLiteral(" WHERE idfirmapunctlucru = :pidfirmapunctlucru");
    } else {
        // Column names and placeholders grow side by side in the same loop, so their order and
        // number match when the two halves are joined.
        QString coloane = QStringLiteral("insert into firmapunctlucru( idfirma, denfirmapunctlucru, codtarapunctlucru ");
        QString valori = QStringLiteral(" values( :pidfirma, :pdenfirma, :pcodtara ");
        for (const Optional &o : optionale) {
            if (!o.scrie)
                continue;
            coloane += QStringLiteral(", ") + QLatin1String(o.coloana);
            valori += QStringLiteral(", :") + QLatin1String(o.parametru);
        }
        sql = coloane + QStringLiteral(" ) ") + valori + QStringLiteral(" ) ");
    }
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        q.setSql(sql);
        q.setParam(QStringLiteral("pidfirma"), idFirmaSelectata());
        q.setParam(QStringLiteral("pdenfirma"), denClientEB->text());
        q.setParam(QStringLiteral("pcodtara"), taraLCB->keyValue());
        q.setParam(QStringLiteral("pidfirmapunctlucru"), idPunctLucruSelectat());
        // Parameters are set for the skipped columns too, and pidfirmapunctlucru also for an
        // insert. This relies on the query accepting names that its text does not contain.
        for (const Optional &o : optionale)
            q.setParam(QLatin1String(o.parametru), o.valoare);
        q.exec();
        // Reached only if exec did not throw. On a DbError the message is shown and the method
        // returns without a refresh, so what the user typed stays in the boxes for another try.
        tranzactie.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Inserare punct lucru nerealizata!\r\n") + e.message(),
                              QStringLiteral("Atentie"), platform::ui::Icon::Warning);
        return;
    }
    listaPunctLucruQ->refresh();
}

// Returns true when the new point may be saved. Name, fiscal code and registry number are checked
// in turn, and the first "no" from the user ends the check, so up to three questions can appear.
bool TprelClientiPunctLucruFM::verificaDuplicatePunctLucruNou()
{
    if (!verificaPuncteLucruExistente(QStringLiteral("denfirmapunctlucru"), denClientEB->text(),
                                      QStringLiteral("Cu denumirea ") + denClientEB->text(),
                                      QStringLiteral("Mesaj - Exista un punct de lucru cu acest nume!")))
        return false;
    if (!verificaPuncteLucruExistente(QStringLiteral("codfiscalpunctlucru"), codFiscalEB->text(),
                                      QStringLiteral("Pentru Codul de Inregistrare Fiscala ") + codFiscalEB->text(),
                                      QStringLiteral("Mesaj - Cod de Inregistrare Fiscala punct lucru existent!")))
        return false;
    // A blank registry number is not written by BitBtn1Click, so there is nothing to compare.
    if (!regComertEB->text().trimmed().isEmpty()
        && !verificaPuncteLucruExistente(QStringLiteral("nrregcompunctlucru"), regComertEB->text(),
                                         QStringLiteral("Pentru Nr Registrul Comertului ") + regComertEB->text(),
                                         QStringLiteral("Mesaj - Nr.RegistrulComertului punct lucru existent!")))
        return false;
    return true;
}

// Looks for points with the same value in one column, among the points of all firms and not just
// the selected one. Returns true when none is found or when the user agrees to go on, so a
// duplicate is a warning and not a ban. A column name outside the three known ones skips the check
// and returns true.
bool TprelClientiPunctLucruFM::verificaPuncteLucruExistente(const QString &coloana, const QString &valoare,
                                                            const QString &textIntro, const QString &titlu)
{
    // The column is one of three fixed names; the value is a parameter.
    if (coloana != QLatin1String("denfirmapunctlucru") && coloana != QLatin1String("codfiscalpunctlucru")
        && coloana != QLatin1String("nrregcompunctlucru"))
        return true;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select p.*, f.denfirma from firmapunctlucru p LEFT JOIN firma f ON f.idfirma = p.idfirma "
                            "where p.")
             + coloana + QStringLiteral(" = :pvaloare"));
    q.setParam(QStringLiteral("pvaloare"), valoare);
    q.open();
    if (q.isEmpty())
        return true;
    // Chooses between the singular and plural wording and limits the listing below to two rows.
    const int gasite = q.recordCount();
    QString text = textIntro
                   + (gasite == 1 ? QStringLiteral(" este inregistrata firma :\n\n")
                                  : QStringLiteral(" exista firmele: \n\n"));
    // The points found, so the question says whose they are.
    for (int r = 0; r < qMin(2, gasite); ++r) {
        // Rows are numbered from 0 here. With three matches the loop shows rows 0 and 1, and the
        // total line below reports 3.
        q.setRecNo(r);
        text += QStringLiteral("- ") + q.field(QStringLiteral("denfirmapunctlucru")).asString()
                + QStringLiteral(" (") + q.field(QStringLiteral("denfirma")).asString() + QStringLiteral(")\n");
    }
    text += QStringLiteral("\n");
    if (gasite > 1)
        text += QStringLiteral("Total firme gasite ") + QString::number(gasite) + QStringLiteral("\n\n");
    text += QStringLiteral("Continuati salvarea noului punct de lucru?");
    return interfata::intreabaDaNu(text, titlu);
}

// Deletes the selected point if no row in doc refers to it. A point already used in documents is
// kept and the user is told to close it instead, so existing documents keep their work point.
void TprelClientiPunctLucruFM::Stergepunctuldelucruselectat1Click()
{
    // The id is read once and held, so the usage check and the delete work on the same point.
    const int id = idPunctLucruSelectat();
    if (id == 0)
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT count(*) AS cate FROM doc WHERE idfirmapunctlucru = :pidfirmapunctlucru"));
    q.setParam(QStringLiteral("pidfirmapunctlucru"), id);
    q.open();
    if (q.field(QStringLiteral("cate")).asInteger() > 0) {
        platform::ui::message(QStringLiteral("Punctul de lucru a fost utilizat! Nu poate fi sters. Puteti doar inchide "
                                             "punctul de lucru (nu mai este afisat)."),
                              QStringLiteral("Mesaj"));
        return;
    }
    // The parameter set for the count is not set again: the delete uses the same name and relies
    // on the query keeping its value across setSql. Renaming it in one statement would break the
    // other.
    q.setSql(QStringLiteral("DELETE FROM firmapunctlucru WHERE idfirmapunctlucru = :pidfirmapunctlucru"));
    q.exec();
    listaPunctLucruQ->refresh();
}

// Enables exactly one of the open and close entries, according to the state of the selected point.
// It must run before the menu is shown.
void TprelClientiPunctLucruFM::PopupMenu1Popup()
{
    // Tests for 1, while the grid marks any value that is not NULL. The two agree for what this
    // form writes, which is 1 on closing and NULL on opening.
    const bool inchis =
        idPunctLucruSelectat() > 0 && listaPunctLucruQ->field(QStringLiteral("nuafisapunctlucru")).asInteger() == 1;
    deschidePunctLucruMI->setEnabled(inchis);
    inchidePunctLucruMI->setEnabled(!inchis);
}

// Closing is a mark on the row and not a delete, so it also suits points that appear in documents.
// The refresh brings the X into the grid.
void TprelClientiPunctLucruFM::inchidePunctLucruMIClick()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("UPDATE firmapunctlucru SET nuafisapunctlucru = 1 WHERE idfirmapunctlucru = "
                            ":pidfirmapunctlucru"));
    q.setParam(QStringLiteral("pidfirmapunctlucru"), idPunctLucruSelectat());
    q.exec();
    listaPunctLucruQ->refresh();
}

// Writes NULL and not 0, because the list query treats any value other than NULL as closed.
void TprelClientiPunctLucruFM::deschidePunctLucruMIClick()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("UPDATE firmapunctlucru SET nuafisapunctlucru = NULL WHERE idfirmapunctlucru = "
                            ":pidfirmapunctlucru"));
    q.setParam(QStringLiteral("pidfirmapunctlucru"), idPunctLucruSelectat());
    q.exec();
    listaPunctLucruQ->refresh();
}

void TprelClientiPunctLucruFM::BitBtn3Click()
{
    office::exportaGridInExcel(DBGrid2, QStringLiteral("Lista puncte de lucru"), QString());
    listaPunctLucruQ->refresh();
}

// Prepares the browser window for a firm lookup by fiscal code. The mode, the callback and the
// instructions are set before the page is opened, so the browser has them ready when the page
// source comes back to preiaDateFirmaDinSursa.
void TprelClientiPunctLucruFM::BitBtn4Click()
{
    TwebBrowserFM *browser = webBrowserFM();
    browser->modPunctLucru = 1;
    // The callback captures this form, so the form must still exist when the browser calls it.
    browser->rutinaPreluarePunctLucru = [this](const QByteArray &sursa) { preiaDateFirmaDinSursa(sursa); };
    browser->Panel2->hide();
    browser->mesajMM->clear();
    browser->mesajMM->appendPlainText(
        QStringLiteral("Intrati pe cod unic de identificare , completati codul fiscal fara RO si dati cautare. Dupa ce "
                       "s-au afisat datele firmei inchideti fereastra, campurile corespunzatoare se vor completa "
                       "automat in program."));
    utilityFM()->deschidePaginaWeb(cautareFirma::adresaCautareCodFiscal());
}

// Turns the page source into lines, has cautareFirma extract the firm's data from them and fills
// the point panel. Nothing is saved: the user still checks the boxes and presses BitBtn1.
void TprelClientiPunctLucruFM::preiaDateFirmaDinSursa(const QByteArray &sursa)
{
    const QStringList linii = cautareFirma::liniiPagina(sursa);
    Memo2->clear();
    Memo2->setPlainText(linii.join(QLatin1Char('\n')));
    // The fiscal code is taken from the box before the lines below may replace it, so the parser
    // gets the code the user entered.
    const cautareFirma::DateFirma d = cautareFirma::citestePagina(linii, cautareFirma::Tinta::PunctLucru,
                                                                  codFiscalEB->text(), principalFM()->optiune141 != 0);
    // Each found value carries its own flag. A value missing from the page leaves its box as it
    // was, so a partly read page does not erase what the user typed.
    if (d.areCodFiscal)
        codFiscalEB->setText(d.codFiscal);
    if (d.areDenumire)
        denClientEB->setText(d.denumire);
    if (d.areNrRegCom)
        regComertEB->setText(d.nrRegCom);
    if (d.areAdresa)
        sediuEB->setText(d.adresa);
    // The test for an empty county matters because startsWith is true for an empty text, which
    // would select the first county in the list.
    if (d.areJudet && !d.judet.isEmpty()) {
        if (!judetQ->isActive())
            judetQ->open();
        // Compares by prefix and without regard to case, so "BISTRITA" would find an entry named
        // "Bistrita-Nasaud". The search stops at the first match in name order, the order in which
        // judetQ is read.
        for (int r = 0; r < judetQ->recordCount(); ++r) {
            if (judetQ->fieldAt(r, judetQ->fieldIndex(QStringLiteral("denjudet"))).asString().startsWith(
                    d.judet, Qt::CaseInsensitive)) {
                judetLCB->setKeyValue(judetQ->fieldAt(r, judetQ->fieldIndex(QStringLiteral("codjudet"))).asString());
                break;
            }
        }
    }
}

// Counterpart of Button1Click for the contact panel. It leaves the boxes untouched, so contact
// data typed earlier is still there when the panel is opened again.
void TprelClientiPunctLucruFM::adaugarePersoaneBBClick()
{
    panelPunctLucru->setVisible(false);
    panelPersoaneContact->setVisible(!panelPersoaneContact->isVisibleTo(this));
}

// Here the save button's caption shows the choice, so the user sees before pressing it whether the
// contact will be changed or added.
void TprelClientiPunctLucruFM::modifDatePersoanaCBClick()
{
    BitBtn2->setText(modifDatePersoanaCB->isChecked() ? QStringLiteral("Modifica datele persoanei de contact")
                                                      : QStringLiteral("Salveaza persoana de contact"));
}

// Copies the selected contact into the boxes for editing. modifDatePersoanaCB is not ticked by
// this, so saving without ticking it adds a second contact with the copied data.
void TprelClientiPunctLucruFM::Completeazacampuripersoanacontact1Click()
{
    if (!persoaneContactQ->isActive() || persoaneContactQ->isEmpty())
        return;
    functiaEB->setText(persoaneContactQ->field(QStringLiteral("functia")).asString());
    numeEB->setText(persoaneContactQ->field(QStringLiteral("numeprenume")).asString());
    telefonEB->setText(persoaneContactQ->field(QStringLiteral("telefon")).asString());
    emailEB->setText(persoaneContactQ->field(QStringLiteral("email")).asString());
}

// Saves the contact panel, either over the selected contact or as a new one. Both statements use
// the same parameter names, so the binding after the branch is shared and the update adds just the
// contact's own id.
void TprelClientiPunctLucruFM::BitBtn2Click()
{
    // One filled box is enough to save; four blank ones are ignored without a message, so an empty
    // contact is not stored.
    if (functiaEB->text().trimmed().isEmpty() && numeEB->text().trimmed().isEmpty()
        && telefonEB->text().trimmed().isEmpty() && emailEB->text().trimmed().isEmpty())
        return;
    const bool modifica = modifDatePersoanaCB->isChecked();
    if (modifica && (!persoaneContactQ->isActive() || persoaneContactQ->isEmpty()))
        return;
    platform::Database &bd = principalFM()->facturareDB;
    try {
        platform::Transaction tranzactie(bd);
        platform::Query q(bd);
        if (modifica) {
            // The update also rewrites idfirma and idfirmapunctlucru from the current selection. A
            // contact picked from the whole-firm list is therefore tied to the point selected in
            // DBGrid2.
            q.setSql(QStringLiteral("UPDATE firmapersoanecontact SET functia = :pfunctia, numeprenume = :pnumeprenume, "
                                    "telefon = :ptelefon, email = :pemail, idfirma = :pidfirma, idfirmapunctlucru = "
                                    ":pidfirmapunctlucru WHERE idfirmapersoanecontact = :pidfirmapersoanecontact"));
            q.setParam(QStringLiteral("pidfirmapersoanecontact"),
                       persoaneContactQ->field(QStringLiteral("idfirmapersoanecontact")).asInteger());
        } else {
            q.setSql(QStringLiteral("INSERT INTO firmapersoanecontact (functia, numeprenume, telefon, email, idfirma, "
                                    "idfirmapunctlucru) VALUES (:pfunctia, :pnumeprenume, :ptelefon, :pemail, "
                                    ":pidfirma, :pidfirmapunctlucru) "));
        }
        legaPersoanaContact(q, functiaEB, numeEB, telefonEB, emailEB);
        q.setParam(QStringLiteral("pidfirma"), idFirmaSelectata());
        q.setParam(QStringLiteral("pidfirmapunctlucru"), idPunctLucruSelectat());
        q.exec();
        tranzactie.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Actualizare date persoana contact nerealizata!\r\n") + e.message(),
                              QStringLiteral("Atentie"), platform::ui::Icon::Warning);
        return;
    }
    // Skipped after an error, because the catch block returns. The boxes keep their text in both
    // cases.
    persoaneContactQ->refresh();
}

// Deletes the current contact at once. It works on the row's own id, so the result does not depend
// on which filter the list was opened with.
void TprelClientiPunctLucruFM::Stergeperosanadecontactselectata1Click()
{
    if (!persoaneContactQ->isActive() || persoaneContactQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM firmapersoanecontact WHERE idfirmapersoanecontact = :pidfirmapersoanecontact"));
    q.setParam(QStringLiteral("pidfirmapersoanecontact"),
               persoaneContactQ->field(QStringLiteral("idfirmapersoanecontact")).asInteger());
    q.exec();
    persoaneContactQ->refresh();
}

void TprelClientiPunctLucruFM::salveazaEDIBBClick()
{
    salveazaEDI(false);
}

void TprelClientiPunctLucruFM::salveazaEDIBBPLClick()
{
    salveazaEDI(true);
}

// Saves one EDI panel, either the point's or the firm's, by updating the existing row or inserting
// the first one. punctLucru selects the boxes, the condition and the list to refresh, and these
// must stay matched or one level's data would land on the other.
void TprelClientiPunctLucruFM::salveazaEDI(bool punctLucru)
{
    // The firm's own row has NULL in idfirmapunctlucru, and in SQL a comparison "= NULL" is never
    // true, so this case needs IS NULL and cannot be handled by a parameter.
    const QString conditie = punctLucru ? QStringLiteral("idfirmapunctlucru = :pidfirmapunctlucru")
                                        : QStringLiteral("idfirmapunctlucru IS NULL");
    platform::Query q(principalFM()->facturareDB);
    // All values are set before any SQL text and serve the count and the write that follows. This
    // relies on the query keeping its parameters across setSql and tolerating the ones a statement
    // does not use.
    q.setParam(QStringLiteral("pidfirma"), idFirmaSelectata());
    q.setParam(QStringLiteral("pidfirmapunctlucru"), idPunctLucruSelectat());
    q.setParam(QStringLiteral("pgln"), (punctLucru ? glnEDIEBPL : glnEDIEB)->text().trimmed());
    q.setParam(QStringLiteral("pstrada"), (punctLucru ? stradaEDIEBPL : stradaEDIEB)->text().trimmed());
    q.setParam(QStringLiteral("pnumar"), (punctLucru ? numarEDIEBPL : numarEDIEB)->text().trimmed());
    q.setParam(QStringLiteral("pcodpostal"), (punctLucru ? codPostalEDIEBPL : codPostalEDIEB)->text().trimmed());
    q.setParam(QStringLiteral("plocalitatea"), (punctLucru ? localitateaEDIEBPL : localitateaEDIEB)->text().trimmed());
    try {
        q.setSql(QStringLiteral("SELECT count(*) AS nr FROM firmaedi WHERE idfirma = :pidfirma AND ") + conditie);
        q.open();
        // Decides between insert and update. Saving twice for the same firm gives a count of 0 and
        // an insert the first time, then 1 and an update, so a single row remains.
        if (q.field(QStringLiteral("nr")).asInteger() <= 0) {
            // The literal NULL marks the row as the firm's own, which is the form the IS NULL
            // condition above looks for on the next save.
            q.setSql(QStringLiteral("INSERT INTO firmaedi (gln, strada, numar, codpostal, localitatea, idfirma, "
                                    "idfirmapunctlucru) VALUES (:pgln, :pstrada, :pnumar, :pcodpostal, :plocalitatea, "
                                    ":pidfirma, ")
                     + (punctLucru ? QStringLiteral(":pidfirmapunctlucru)") : QStringLiteral("NULL)")));
        } else {
            q.setSql(QStringLiteral("UPDATE firmaedi SET gln = :pgln, strada = :pstrada, numar = :pnumar, codpostal = "
                                    ":pcodpostal, localitatea = :plocalitatea WHERE idfirma = :pidfirma AND ")
                     + conditie);
        }
        q.exec();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Actualizarea datelor nereusita!\r\n") + e.message(),
                              QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
        return;
    }
    (punctLucru ? listaPunctLucruQ : listaFirmeQ)->refresh();
}

// Applies the shared document-count rule to the selected firm. corectie uses the answer to decide
// whether to warn before changing data that issued documents show.
bool TprelClientiPunctLucruFM::areCelMultCinciDocumente()
{
    return firmaAreCelMultCinciDocumente(idFirmaSelectata());
}

// Binds the four contact texts to the names used by both statements in BitBtn2Click. It takes the
// query and the boxes as arguments and touches no form members, so it works with any set of four
// boxes whose SQL uses these names.
void legaPersoanaContact(platform::Query &q, const QLineEdit *functia, const QLineEdit *nume,
                         const QLineEdit *telefon, const QLineEdit *email)
{
    const auto textSauNul = [](const QLineEdit *caseta) {
        // Trimmed first, so a box holding just spaces counts as empty and gives a null variant
        // that still has the string type. A box with " 0722 " gives "0722".
        const QString t = caseta->text().trimmed();
        return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
    };
    q.setParam(QStringLiteral("pfunctia"), textSauNul(functia));
    q.setParam(QStringLiteral("pnumeprenume"), textSauNul(nume));
    q.setParam(QStringLiteral("ptelefon"), textSauNul(telefon));
    q.setParam(QStringLiteral("pemail"), textSauNul(email));
}
