// The menus of the delivery-note window (lines popup, the main menu
// "Functionalitati in Fereastra", the popups of the entry fields), the
// behaviour of the lines list (current row, Delete key, colours, position
// label, temporary save, sorting, column layout, export) and the small
// header handlers: activation, series, currency windows, options shortcut.
#include "stock/avizExp2.h"
#include "stock/importAviz.h"

#include "stock/avizExp2Interne.h"

#include "admin/ajutorFerestre.h"
#include "admin/cursValutar.h"
#include "app/calendar.h"
#include "admin/cursVizualiz.h"
#include "admin/setareColoaneGridFereastra.h"
#include "admin/setariDiverse.h"
#include "app/principal.h"
#include "catalog/utilityNomenclator.h"
#include "common/culoriLinii.h"
#include "common/office/officeGridExport.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "invoicing/facturaServFerestre.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/eventfilter.h"
#include "platform/ui/widgets.h"
#include "stock/stocLaData.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QDate>
#include <QMenuBar>
#include <QPushButton>

using namespace avizexp2;

namespace {

// Used as this window's key by the column-layout calls, the window registration and the help
// lookup. Saving and applying the column widths both have to pass the same key, so keep using this
// constant rather than a literal.
const QString numeFereastra = QStringLiteral("avizExp2FM");

} // namespace

// Builds the menus only. PopupMenu1 and the entry fields that get a popup must exist before the
// call. The entries added to PopupMenu1 are kept in members and stay without a handler until
// conecteazaMeniuri connects them, so that method has to run after this one. The field popups and
// the main menu are connected here at once.
void TavizExp2FM::creeazaMeniuri()
{
    // The object name is set separately from the visible text, so an entry can still be found by
    // name when its caption changes. The menu that creates the action also owns it.
    auto comanda = [](QMenu *meniu, const char *nume, const QString &text) {
        QAction *a = meniu->addAction(text);
        a->setObjectName(QLatin1String(nume));
        return a;
    };

    // ---- lines popup (the two deletes exist already)
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addSeparator();
    AnuleazaCoeficientlaPOZITIACURENTA1 = comanda(PopupMenu1, "AnuleazaCoeficientlaPOZITIACURENTA1",
                                                  QStringLiteral("Anuleaza Coeficient la POZITIA CURENTA"));
    AnuleazaCoeficientilaTOATEPOZITIILEdindocument1
        = comanda(PopupMenu1, "AnuleazaCoeficientilaTOATEPOZITIILEdindocument1",
                  QStringLiteral("Anuleaza Coeficienti la TOATE POZITIILE din document"));
    PopupMenu1->addSeparator();
    RefapozitiileinAVIZdinultimasalvaretemporara1
        = comanda(PopupMenu1, "RefapozitiileinAVIZdinultimasalvaretemporara1",
                  QStringLiteral("Refa pozitiile in AVIZ din ultima salvare temporara"));
    SalveazaTEMPORARpozitiiledinAVIZ1
        = comanda(PopupMenu1, "SalveazaTEMPORARpozitiiledinAVIZ1",
                  QStringLiteral("Salveaza TEMPORAR pozitiile din AVIZ pentru a continua preluarea mai tarziu"));
    PopupMenu1->addSeparator();
    ImportacontinutAVIZ1 = comanda(PopupMenu1, "ImportacontinutAVIZ1", QStringLiteral("Importa continut AVIZ"));
    ImportaproduseleinAVIZdinNIR1
        = comanda(PopupMenu1, "ImportaproduseleinAVIZdinNIR1", QStringLiteral("Importa produsele in AVIZ din NIR"));
    PopupMenu1->addSeparator();
    Preiaautomatultimulpret1
        = comanda(PopupMenu1, "Preiaautomatultimulpret1",
                  QStringLiteral("Preia automat la produse ultimul pret de livrare la firma specificata"));
    PopupMenu1->addSeparator();
    ImportcomandaEDIXML1 = comanda(PopupMenu1, "ImportcomandaEDIXML1", QStringLiteral("Import comanda EDI - XML"));
    PopupMenu1->addSeparator();
    Seteazavizibilitateacoloanelor1 = comanda(PopupMenu1, "Seteazavizibilitateacoloanelor1",
                                              QStringLiteral("Seteaza vizibilitatea coloanelor si latimea lor"));
    Salveazalatimeacoloanelor1 = comanda(PopupMenu1, "Salveazalatimeacoloanelor1",
                                         QStringLiteral("Salveaza latimea coloanelor din lista asa cum sunt acum"));

    // ---- popups of the entry fields
    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    QAction *preluareCurs = comanda(PopupMenu4, "Preluarecursvalutar1", QStringLiteral("Preluare curs valutar"));
    QAction *vizualizareCurs = comanda(PopupMenu4, "Vizualizarecursvalutar1", QStringLiteral("Vizualizare curs valutar"));
    pretPM = new QMenu(this);
    QAction *converteste = comanda(pretPM, "Convertestepretdinaltamoneda1",
                                   QStringLiteral("Converteste pret din alta moneda in moneda de facturare"));
    // These two captions are held in constants because the price popup and the main menu both show
    // them. Editing them here keeps the twin entries worded alike.
    const QString textPretAnterior
        = QStringLiteral("Selecteaza pret din livrarile anterioare la produsul selectat  la clientul specificat");
    const QString textPretIntrare
        = QStringLiteral("Afiseaza ultimele preturi de intrare de la furnizori pentru produsul selectat");
    QAction *pretAnterior = comanda(pretPM, "Selecteazapretdinlivrarileanterioare1", textPretAnterior);
    QAction *pretIntrare = comanda(pretPM, "Afiseazaultimelepreturideintrare1", textPretIntrare);
    QAction *pretDiscount = comanda(pretPM, "AfiseazaPreturiDiscount2", QStringLiteral("Afiseaza Preturi Discount"));
    umPM = new QMenu(this);
    QAction *adaugaUm = comanda(umPM, "Adaugaunitatedemasura1", QStringLiteral("Adauga unitate de masura"));
    cantPM = new QMenu(this);
    QAction *validareStoc = comanda(cantPM, "ActiveazaValidareadeStoc1", QStringLiteral("Activeaza Validarea de Stoc"));
    verificaStocLotPM = new QMenu(this);
    QAction *selecteazaLot = comanda(verificaStocLotPM, "SelecteazaLOT1", QStringLiteral("Selecteaza LOT"));
    verificaStocLotPM->addSeparator();
    QAction *verificaLot = comanda(verificaStocLotPM, "VerificaSTOCLOT1", QStringLiteral("Verifica STOC LOT"));
    // Each entry field is paired with the menu that a right click on it opens. To give another
    // field a popup, add a pair here and the loop does the rest.
    const std::pair<QWidget *, QMenu *> popupuri[] = {
        {monedaDBLCB, PopupMenu4}, {pretEB, pretPM}, {umLCB, umPM}, {cantEB, cantPM}, {lotEB, verificaStocLotPM}};
    for (const auto &[camp, meniu] : popupuri) {
        // With this policy Qt emits customContextMenuRequested instead of showing the widget's own
        // menu. Without it the signal connected below would never come.
        camp->setContextMenuPolicy(Qt::CustomContextMenu);
        // The signal gives a point relative to the field, while popup expects screen coordinates,
        // hence mapToGlobal. The two pointers are captured by value because the array of pairs is
        // gone once the method returns.
        connect(camp, &QWidget::customContextMenuRequested, this,
                [camp, meniu](const QPoint &p) { meniu->popup(camp->mapToGlobal(p)); });
    }
    connect(preluareCurs, &QAction::triggered, this, [this] { Preluarecursvalutar1Click(); });
    connect(vizualizareCurs, &QAction::triggered, this, [this] { Vizualizarecursvalutar1Click(); });
    connect(converteste, &QAction::triggered, this, [this] { Convertestepretdinaltamoneda1Click(); });
    connect(pretAnterior, &QAction::triggered, this, [this] { Selecteazapretdinlivrarileanterioare1Click(); });
    connect(pretIntrare, &QAction::triggered, this,
            [this] { Afiseazaultimelepreturideintraredelafurnizoripentruprodusulselectat1Click(); });
    connect(pretDiscount, &QAction::triggered, this, [this] { AfiseazaPreturiDiscount2Click(); });
    connect(adaugaUm, &QAction::triggered, this, [this] { Adaugaunitatedemasura1Click(); });
    connect(validareStoc, &QAction::triggered, this, [this] { ActiveazaValidareadeStoc1Click(); });
    connect(selecteazaLot, &QAction::triggered, this, [this] { alegeLot(); });
    connect(verificaLot, &QAction::triggered, this, [this] { VerificaSTOCLOT1Click(); });

    // ---- main menu: every item runs the handler of its twin
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    meniuFunctionalitati = MainMenu1->addMenu(QStringLiteral("Functionalitati in Fereastra"));
    QMenu *m = meniuFunctionalitati;
    // Adds an entry to the main menu and connects it in one step. It returns the action so that
    // the few callers which need it later can store it; the others ignore the result.
    auto geaman = [this, m](const QString &text, std::function<void()> handler) {
        QAction *a = m->addAction(text);
        connect(a, &QAction::triggered, this, std::move(handler));
        return a;
    };
    geaman(QStringLiteral("Sterge produsul selectat"), [this] { Stergeprodusulselectat1Click(); });
    m->addSeparator();
    // The entries of the two submenus, this one and LOT, are connected by hand because geaman adds
    // only to the top-level menu m.
    QMenu *curs = m->addMenu(QStringLiteral("Curs Valutar"));
    connect(curs->addAction(QStringLiteral("Preluare curs valutar")), &QAction::triggered, this,
            [this] { Preluarecursvalutar1Click(); });
    connect(curs->addAction(QStringLiteral("Vizualizare curs valutar")), &QAction::triggered, this,
            [this] { Vizualizarecursvalutar1Click(); });
    geaman(QStringLiteral("Activeaza Validarea de Stoc"), [this] { ActiveazaValidareadeStoc1Click(); });
    geaman(QStringLiteral("Adauga unitate de masura"), [this] { Adaugaunitatedemasura1Click(); });
    m->addSeparator();
    geaman(textPretAnterior, [this] { Selecteazapretdinlivrarileanterioare1Click(); });
    geaman(textPretIntrare, [this] { Afiseazaultimelepreturideintraredelafurnizoripentruprodusulselectat1Click(); });
    geaman(QStringLiteral("Afiseaza Preturi Discount"), [this] { AfiseazaPreturiDiscount2Click(); });
    m->addSeparator();
    geaman(QStringLiteral("Anuleaza Coeficient la POZITIA CURENTA"), [this] {
        // A negative row means that no line is selected, and then the command does nothing. Its
        // twin in the lines popup makes the same test, so change both together.
        if (ListView1->selectedRow() >= 0)
            anuleazaCoeficientPozitie(ListView1->selectedRow());
    });
    geaman(QStringLiteral("Anuleaza Coeficienti la TOATE POZITIILE din document"), [this] { anulareCoefBBClick(); });
    geaman(QStringLiteral("Adauga discount/coeficient nou in lista"), [this] { BitBtn4Click(); });
    m->addSeparator();
    geaman(QStringLiteral("Refa pozitiile in AVIZ din ultima salvare temporara"),
           [this] { RefapozitiileinAVIZdinultimasalvaretemporara1Click(); });
    geaman(QStringLiteral("Salveaza TEMPORAR pozitiile din AVIZ pentru a continua preluarea mai tarziu"),
           [this] { SalveazaTEMPORARpozitiiledinAVIZpentruacontinuapreluareamaitarziu1Click(); });
    geaman(QStringLiteral("Importa continut AVIZ"), [this] { ImportacontinutAVIZ1Click(); });
    m->addSeparator();
    QMenu *lot = m->addMenu(QStringLiteral("LOT"));
    connect(lot->addAction(QStringLiteral("Selecteaza LOT")), &QAction::triggered, this, [this] { alegeLot(); });
    connect(lot->addAction(QStringLiteral("Verifica STOC LOT")), &QAction::triggered, this,
            [this] { VerificaSTOCLOT1Click(); });
    m->addSeparator();
    Produsbonus1 = geaman(QStringLiteral("Produs BONUS"), [this] { ProdusBONUS1Click(); });
    StergecorelareSERIEAVIZGestiune1 = geaman(QStringLiteral("Sterge corelare SERIE AVIZ - Gestiune"),
                                              [this] { StergecorelareSERIEAVIZGestiune1Click(); });
    // Help is added to the bar itself as a plain action, not as a menu, so a click on it triggers
    // the handler directly.
    Help1 = MainMenu1->addAction(QStringLiteral("Help"));
    connect(Help1, &QAction::triggered, this, [this] { Help1Click(); });
}

// Attaches the handlers to the widgets and to the actions stored by creeazaMeniuri, so both must
// exist by now. Call it once per window: the connections are lambdas, which Qt cannot recognise as
// duplicates, and a second call would make each handler run twice.
void TavizExp2FM::conecteazaMeniuri()
{
    connect(AnuleazaCoeficientlaPOZITIACURENTA1, &QAction::triggered, this, [this] {
        if (ListView1->selectedRow() >= 0)
            anuleazaCoeficientPozitie(ListView1->selectedRow());
    });
    connect(AnuleazaCoeficientilaTOATEPOZITIILEdindocument1, &QAction::triggered, this,
            [this] { anulareCoefBBClick(); });
    connect(RefapozitiileinAVIZdinultimasalvaretemporara1, &QAction::triggered, this,
            [this] { RefapozitiileinAVIZdinultimasalvaretemporara1Click(); });
    connect(SalveazaTEMPORARpozitiiledinAVIZ1, &QAction::triggered, this,
            [this] { SalveazaTEMPORARpozitiiledinAVIZpentruacontinuapreluareamaitarziu1Click(); });
    connect(ImportacontinutAVIZ1, &QAction::triggered, this, [this] { ImportacontinutAVIZ1Click(); });
    // Default action for importing a note. It is assigned unconditionally, so a replacement has to
    // be set after this method has run or it is overwritten here.
    importaContinutAviz = [] { platform::ui::showModal(importAvizFM()); };
    connect(ImportaproduseleinAVIZdinNIR1, &QAction::triggered, this, [this] { ImportaproduseleinAVIZdinNIR1Click(); });
    connect(Preiaautomatultimulpret1, &QAction::triggered, this,
            [this] { Preiaautomatlaproduseultmulpretdelivrarelafirmaspecificata1Click(); });
    connect(ImportcomandaEDIXML1, &QAction::triggered, this, [this] { ImportcomandaEDIXML1Click(); });
    connect(Seteazavizibilitateacoloanelor1, &QAction::triggered, this,
            [this] { Seteazavizibilitateacoloanelorsilatimealor1Click(); });
    connect(Salveazalatimeacoloanelor1, &QAction::triggered, this,
            [this] { Salveazalatimeacoloanelordinlistaasacumsuntacum1Click(); });
    // The commands whose windows other modules own wait for them.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        ImportacontinutAVIZ1->setEnabled(bool(importaContinutAviz));
        ImportaproduseleinAVIZdinNIR1->setEnabled(bool(alegeNirPentruImport));
        ImportcomandaEDIXML1->setEnabled(bool(importaComandaEdiXml));
    });

    // ---- the lines list
    ListView1->setItemDelegate(new DelegatCuloriLinii(this, [this](int rand) { return culoareLinie(rand); }));
    // A header emits sectionClicked only while its sections are clickable; without this line the
    // sorting connected below would not react.
    ListView1->header()->setSectionsClickable(true);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int c) { ListView1ColumnClick(c); });
    // The line is loaded on key release, when the key press has already moved the selection.
    // Auto-repeat releases are skipped, so holding an arrow key over twenty rows loads only the
    // row where the key is let go. Returning false leaves the event to the list.
    ListView1->installEventFilter(new platform::ui::EventFilter(this, [this](QObject *, QEvent *e) {
        if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(e)->isAutoRepeat())
            incarcaLinieCurenta();
        return false;
    }));
    // In a Qt item view the mouse events go to the viewport and not to the view, so this filter
    // has to sit there while the key filter sits on the list itself.
    ListView1->viewport()->installEventFilter(new platform::ui::EventFilter(this, [this](QObject *, QEvent *e) {
        if (e->type() == QEvent::MouseButtonRelease)
            ListView1MouseUp();
        return false;
    }));
    // Reports true for Delete alone, after handling it; other keys give false, so that arrows and
    // the rest keep their usual effect in the list.
    onKeyDown(ListView1, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Delete)
            return false;
        ListView1KeyDown();
        return true;
    });

    // ---- line entry
    onExit(codReperEB, [this] { codReperEBExit(); });
    // The key arrives by reference. For Enter (13) it is replaced with a null character before the
    // code lookup starts; other keys are left unchanged.
    onKeyPress(codReperEB, [this](QChar &k) {
        if (k == QChar(13)) {
            k = QChar();
            codReperEBKeyUp();
        }
    });
    onKeyPress(denEB, [this](QChar &k) { denEBKeyPress(k); });
    onKeyDown(denEB, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Down)
            return false;
        denEBKeyDown();
        return true;
    });
    onExit(denEB, [this] { denEBExit(); });
    // The name box has its own filter instead of using laIntrare below, because it must watch for
    // double clicks as well as for focus.
    denEB->installEventFilter(new platform::ui::EventFilter(this, [this](QObject *, QEvent *e) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            denEBDblClick();
        } else if (e->type() == QEvent::FocusIn) {
            // Coming back from a picker or a message is not entering the box.
            const Qt::FocusReason motiv = static_cast<QFocusEvent *>(e)->reason();
            if (motiv != Qt::ActiveWindowFocusReason && motiv != Qt::PopupFocusReason)
                denEBEnter();
        }
        return false;
    }));
    onKeyPress(umLCB, [this](QChar &k) { umLCBKeyPress(k); });
    // Entering a box, not coming back to it from its own popup or another window.
    const auto laIntrare = [this](QWidget *camp, std::function<void()> handler) {
        camp->installEventFilter(new platform::ui::EventFilter(this, [handler](QObject *, QEvent *e) {
            if (e->type() == QEvent::FocusIn) {
                const Qt::FocusReason motiv = static_cast<QFocusEvent *>(e)->reason();
                if (motiv != Qt::ActiveWindowFocusReason && motiv != Qt::PopupFocusReason)
                    handler();
            }
            return false;
        }));
    };
    laIntrare(umLCB, [this] { umLCBEnter(); });
    laIntrare(cantEB, [this] { cantEBEnter(); });
    laIntrare(pretEB, [this] { pretEBEnter(); });
    laIntrare(tvaEB, [this] { tvaEBEnter(); });
    laIntrare(monedaDBLCB, [this] { monedaDBLCBEnter(); });
    laIntrare(ListView1, [this] { ListView1Enter(); });
    laIntrare(pozitiiLB, [this] { pozitiiLBEnter(); });
    onExit(pozitiiLB, [this] { pozitiiLBExit(); });
    onKeyPress(tvaEB, [this](QChar &k) { tvaEBKeyPress(k); });
    // currentIndexChanged also fires when code changes the selection, so the warehouse handler
    // runs then too. The check box on the next line uses clicked, which setChecked does not emit.
    connect(denGestDBLCB, &QComboBox::currentIndexChanged, this, [this] { denGestDSDataChange(); });
    connect(completeazaAutomatDenumireaCB, &QCheckBox::clicked, this, [this] { completeazaAutomatDenumireaCBClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });

    // ---- coefficient panel
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(okCoefBB, &QPushButton::clicked, this, [this] { okCoefBBClick(); });
    connect(anulareCoefBB, &QPushButton::clicked, this, [this] { anulareCoefBBClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    // The query is moved to the chosen coefficient first, so that coefDSDataChange runs with that
    // record current. With an inactive query or an empty key the move is skipped, but the handler
    // still runs.
    connect(coefLCB, &QComboBox::currentIndexChanged, this, [this] {
        if (coefQ->isActive() && !coefLCB->keyValue().isEmpty())
            coefQ->locate(QStringLiteral("idcoef"), coefLCB->keyValue());
        coefDSDataChange();
    });
    auto *meniuGrupe = new QMenu(this);
    connect(meniuGrupe->addAction(
                QStringLiteral("Defineste/asocieaza coeficienti discount la nivel de grupe produse / firma")),
            &QAction::triggered, this, [this] { Definestecoeficientdiscountlaniveldefirma1Click(); });
    reduceriGrupeDBG->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(reduceriGrupeDBG, &QWidget::customContextMenuRequested, this,
            [this, meniuGrupe](const QPoint &p) { meniuGrupe->popup(reduceriGrupeDBG->mapToGlobal(p)); });

    // ---- dates: a click opens the calendar
    interfata::laClick(dataEB, [this] { dataEBClick(); });
    // These three boxes share the calendar routine, which tells them apart by pointer. dataEB goes
    // through its own handler instead. The loop variable is captured by value so that each click
    // handler keeps its own box.
    for (QLineEdit *e : {dataLivrareEB, dataComandaClientEB, dataExpirareEB})
        interfata::laClick(e, [this, e] { alegeDataCalendar(e); });
    // Every key is first replaced with a null character, so the expiry date is not typed in by
    // hand. Backspace (8) and Delete (127) empty the box; any other key, a digit for example,
    // opens the calendar.
    onKeyPress(dataExpirareEB, [this](QChar &k) {
        const bool sterge = k == QChar(8) || k == QChar(127);
        k = QChar();
        if (sterge)
            dataExpirareEB->clear();
        else
            alegeDataCalendar(dataExpirareEB);
    });

    // ---- buttons and small handlers
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(Image1, &QPushButton::clicked, this, [this] { Image1Click(); });
    // textChanged is used rather than textEdited, so the tooltips also follow text that is set by
    // code.
    connect(comandaClientEB, &QLineEdit::textChanged, this, [this] { comandaClientEBChange(); });
    connect(dataComandaClientEB, &QLineEdit::textChanged, this, [this] { dataComandaClientEBChange(); });
    // Enter moves from the order number to the order date. Picking a date there moves on to
    // adaugProdBB, so the header can be filled in without the mouse between these two boxes.
    onKeyPress(comandaClientEB, [this](QChar &k) {
        if (k == QChar(13)) {
            k = QChar();
            dataComandaClientEB->setFocus();
        }
    });
}

// ---------------------------------------------------------------- lines list

TavizExp2FM::CuloareLinie TavizExp2FM::culoareLinie(int linie) const
{
    const QString idReper = textLinie(linie, colIdReper).trimmed();
    if (idReper.isEmpty() || idReper == QLatin1String("0"))
        return CuloareLinie::TextLiber;
    if (textLinie(linie, colFaraValidareStoc).trimmed() == QLatin1String("1"))
        return CuloareLinie::ProdusFaraValidareStoc;
    return CuloareLinie::Produs;
}

void TavizExp2FM::ListView1Click()
{
    incarcaLinieCurenta();
}

// Deletes the selected line and brings the rest of the window in step. The order matters: numbers
// and total are computed from the lines that remain, and the entry fields are reloaded last, from
// whichever line is current by then. With no selection nothing is touched.
void TavizExp2FM::ListView1KeyDown()
{
    if (ListView1->selectedRow() < 0)
        return;
    utilityFM()->stergeElementSelectat(ListView1);
    renumeroteazaPozitii();
    calculeazaTotalAviz();
    incarcaLinieCurenta();
}

void TavizExp2FM::ListView1Enter()
{
    utilityFM()->afiseazaMeniuContextual(PopupMenu1, ListView1);
}

// Marks the list as having the focus by changing its background; pozitiiLBExit asks for the other
// colour with false. The palette is read, changed in one role and written back, so its other
// colours survive.
void TavizExp2FM::pozitiiLBEnter()
{
    QPalette paleta = pozitiiLB->palette();
    paleta.setColor(QPalette::Base, utilityFM()->alegeCuloareFundal(true));
    pozitiiLB->setPalette(paleta);
}

void TavizExp2FM::pozitiiLBExit()
{
    QPalette paleta = pozitiiLB->palette();
    paleta.setColor(QPalette::Base, utilityFM()->alegeCuloareFundal(false));
    pozitiiLB->setPalette(paleta);
}

// Refreshes the position label pozTotalLL after a click in the list.
void TavizExp2FM::ListView1MouseUp()
{
    utilityFM()->afiseazaPozitieInDocument(ListView1, pozTotalLL);
}

void TavizExp2FM::ListView1ColumnClick(int coloana)
{
    // The helper counts the caption column as 1.
    utilityFM()->ordoneazaListaDupaColoana(coloana + 1, ListView1);
    // Sorting moves whole lines together with their old position numbers, so they are numbered
    // again to match the new order.
    renumeroteazaPozitii();
}

void TavizExp2FM::RefapozitiileinAVIZdinultimasalvaretemporara1Click()
{
    // The key "aviz" must be the same as in the temporary save below, or the list would be looked
    // for under another name. Restoring replaces lines behind the total's back, so the total is
    // computed again afterwards; saving changes no line and needs no such step.
    utilityFM()->refaceListaDinTemporara(QStringLiteral("aviz"), ListView1);
    calculeazaTotalAviz();
}

void TavizExp2FM::SalveazaTEMPORARpozitiiledinAVIZpentruacontinuapreluareamaitarziu1Click()
{
    utilityFM()->salveazaListaInTemporara(QStringLiteral("aviz"), ListView1);
}

void TavizExp2FM::ImportacontinutAVIZ1Click()
{
    // Tested here as well as when the popup opens, because the main menu entry is not disabled and
    // calling an empty std::function throws.
    if (!importaContinutAviz)
        return;
    importaContinutAviz();
    // The default hook shows a modal window, so this line is reached after that window closes and
    // the total includes any lines it brought in.
    calculeazaTotalAviz();
}

// ---------------------------------------------------------------- column layout

void TavizExp2FM::Seteazavizibilitateacoloanelorsilatimealor1Click()
{
    seteazaColoaneListaFereastra(this, numeFereastra, ListView1, ListView1->objectName(),
                                 QStringLiteral("Continut aviz"));
}

void TavizExp2FM::Salveazalatimeacoloanelordinlistaasacumsuntacum1Click()
{
    // Saved under the same window key that FormActivate uses when it applies the layout.
    utilityFM()->salveazaColoaneLista(ListView1, numeFereastra);
}

void TavizExp2FM::BitBtn6Click()
{
    office::exportaListViewInExcel(ListView1, QStringLiteral("Continut AVIZ"), QStringLiteral("Lista produse AVIZE "));
}

void TavizExp2FM::aplicaMarimeFontListe()
{
    // Zero or a negative value means no size is set and the lists keep their font. The test is
    // also needed because QFont::setPointSize accepts only sizes above zero.
    const int marime = principalFM()->optiune157;
    if (marime <= 0)
        return;
    // The casts give both lists one pointer type, which the braced list needs in order to be
    // looped over. Only the point size changes; family and style are taken from each list's
    // current font.
    for (QWidget *w : {static_cast<QWidget *>(ListView1), static_cast<QWidget *>(ListView3)}) {
        QFont font = w->font();
        font.setPointSize(marime);
        w->setFont(font);
    }
}

// Shows the lot and expiry columns only when their entry boxes are in use; width 0 hides a column.
// The col constants do not count the caption column, so a constant of 5 would stand for view
// column 6. isVisibleTo(this) is used because isVisible would be false for both boxes as long as
// the window itself is not shown.
void TavizExp2FM::afiseazaColoaneLot()
{
    ListView1->setColumnWidth(colLot + 1, lotEB->isVisibleTo(this) ? 70 : 0);
    ListView1->setColumnWidth(colDataExpirare + 1, dataExpirareEB->isVisibleTo(this) ? 70 : 0);
}

// ---------------------------------------------------------------- activation and header

void TavizExp2FM::FormActivate()
{
    TutilityFM *u = utilityFM();
    u->verificaConexiunea();
    u->initializeazaColoaneLista(ListView1, numeFereastra);
    u->aplicaColoaneLista(ListView1, numeFereastra);
    u->inregistreazaFereastra(numeFereastra, QStringLiteral("Emitere avize"), windowTitle(), 1,
                              QStringLiteral("Facturare"));
    if (u->verificaDreptFereastra(this))
        aplicaMarimeFontListe();
}

// Without an open, non-empty series query there is nothing to choose from, so the user is told to
// pick the date first and the handler stops. Otherwise the query is moved to the chosen series
// before serieDSDataChange runs, since that handler is meant to follow the current record.
void TavizExp2FM::serieDBLCBCloseUp()
{
    if (!serieQ->isActive() || serieQ->isEmpty()) {
        platform::ui::ask({QString(), QStringLiteral("Seria se va afisa automat dupa selectarea datei"),
                           platform::ui::Icon::None, platform::ui::Ok, platform::ui::Ok});
        return;
    }
    serieQ->locate(QStringLiteral("idseriedoc"), serieDBLCB->keyValue());
    serieDSDataChange();
}

void TavizExp2FM::Preluarecursvalutar1Click()
{
    platform::ui::showModal(cursValutarFM());
}

void TavizExp2FM::Vizualizarecursvalutar1Click()
{
    platform::ui::showModal(cursVizualizFM());
}

void TavizExp2FM::ActiveazaValidareadeStoc1Click()
{
    TsetariDiverseFM *setari = setariDiverseFM();
    // The text is put in before the modal call, because code after showModal runs only once the
    // dialog has closed.
    setari->Edit2->setText(QStringLiteral("stoc"));
    platform::ui::showModal(setari);
    // The setting is read again after the dialog closes, so the stock label and box follow
    // whatever value is in force then, changed or not. They are shown or hidden as a pair.
    const bool cuStoc = utilityFM()->citesteSetare(2);
    stocLL->setVisible(cuStoc);
    stocEB->setVisible(cuStoc);
}

void TavizExp2FM::Image1Click()
{
    platform::ui::showModal(setariDiverseFM());
    // The column widths depend on which lot boxes are visible, so they are worked out again after
    // the settings window closes.
    afiseazaColoaneLot();
}

// Lets the user pick a date for the given box and then moves the focus on. The separator and
// format are set before the calendar opens and are not restored afterwards, so other code that
// reads formatSettings sees them too.
void TavizExp2FM::alegeDataCalendar(QLineEdit *camp)
{
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
    platform::ui::showModal(calendarFM());
    // The format is fixed, so 9 March 2024 is written as 09.03.2024 regardless of the system
    // locale. An invalid date converts to an empty string and leaves the box empty.
    camp->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
    // The delivery date leads to the delivery time and the order date to adaugProdBB. For any
    // other box, such as the expiry date, the focus stays where the date was written.
    if (camp == dataLivrareEB)
        oraLivrareME->setFocus();
    else if (camp == dataComandaClientEB)
        adaugProdBB->setFocus();
    else
        camp->setFocus();
}

void TavizExp2FM::comandaClientEBChange()
{
    comandaClientEB->setToolTip(QStringLiteral("Numar comanda de la client : ") + comandaClientEB->text());
}

void TavizExp2FM::dataComandaClientEBChange()
{
    dataComandaClientEB->setToolTip(QStringLiteral("Data comanda : ") + dataComandaClientEB->text());
}

void TavizExp2FM::Help1Click()
{
    // An empty address means there is no help page to open for this window, and the click then has
    // no effect.
    const QString adresa = adresaAjutor(numeFereastra);
    if (!adresa.isEmpty())
        utilityFM()->deschideAdresaWeb(adresa);
}

// ---------------------------------------------------------------- lots

void TavizExp2FM::alegeLot()
{
    // The lot picker is a hook held by the invoicing module; until it is set, the command silently
    // does nothing. The reference avoids copying the function object.
    auto &selecteaza = facturaserv::ferestreExterne().selecteazaLot;
    if (!selecteaza)
        return;
    // The picker starts from the lot, product and warehouse now in the form. toInt gives 0 for an
    // empty or non-numeric id, so a missing product is passed as 0 and not stopped here.
    const facturaserv::LotAles ales = selecteaza(lotEB->text().trimmed(), idreperEB->text().trimmed().toInt(),
                                                 idGestEB->text().trimmed().toInt());
    // The three boxes describe one lot and must be written together. VerificaSTOCLOT1Click later
    // combines the lot text with idrepernirLotEB, and a stale id beside a new lot would ask about
    // the wrong stock.
    lotEB->setText(ales.lot);
    idrepernirLotEB->setText(ales.idReperNir);
    dataExpirareEB->setText(ales.dataExpirare);
}

// Tells the user the stock of the chosen lot. It needs a visible lot box, a lot, a product and a
// warehouse; if one is missing it returns without a message. The quantity being entered is not
// read, so comparing it with the stock is left to the user.
void TavizExp2FM::VerificaSTOCLOT1Click()
{
    const QString lot = lotEB->text().trimmed();
    if (!lotEB->isVisibleTo(this) || lot.isEmpty() || idreperEB->text().trimmed().isEmpty()
        || idGestEB->text().trimmed().isEmpty())
        return;
    const double stoc = StocLaData::principal().calculeazaStocLot(
        lot, idreperEB->text().trimmed().toInt(), idGestEB->text().trimmed().toInt(), idrepernirLotEB->text().trimmed());
    const QString sfarsit = QStringLiteral("\r\nModificati cantitatea care se factureaza corespunzator stocului existent "
                                           "pentru lotul specificat sau modificati lotul.");
    const QString text = QStringLiteral("Stocul pentru lotul ") + lot + QStringLiteral(" este ") + formatat(stoc, 2)
                         + sfarsit;
    // The message appears in both cases. A stock of 3 gives a plain notice, while 0 or a negative
    // stock adds the "ATENTIE! " prefix and the warning icon.
    if (stoc > 0)
        mesajAtentie(text, QStringLiteral("Atentionare"));
    else
        mesajAtentie(QStringLiteral("ATENTIE! ") + text, QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
}
