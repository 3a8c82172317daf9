// The product picker: the window, its boxes and its handlers. The searches,
// the stock panel and the hand-back are in alegeMaterialCautare.cpp.
#include "catalog/alegeMaterial.h"

#include "app/principal.h"
#include "catalog/aspectLista.h"
#include "catalog/gestPrima.h"
#include "catalog/nomenclator.h"
#include "catalog/utilityNomenclator.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The warehouse box: closing its drop-down is an event of its own (CloseUp),
// also when the list is empty and nothing could be chosen.
class CasetaGestiuni : public platform::ui::LookupCombo
{
public:
    // The callback runs synchronously inside showPopup or hidePopup, so a dialog or a search it
    // starts finishes before those return.
    CasetaGestiuni(QWidget *parent, std::function<void()> laInchidere)
        : platform::ui::LookupCombo(parent)
        , m_laInchidere(std::move(laInchidere))
    {
    }

    void showPopup() override
    {
        // An empty base combo would open no list, and so no close would follow. Calling the
        // callback here lets a user without any warehouse still reach the form that adds one.
        if (count() == 0) {
            // Nothing to drop down: the drop-down closes at once.
            m_laInchidere();
            return;
        }
        // Set before the base call, so that a hidePopup arriving while the list is still opening
        // already counts as a close.
        m_deschis = true;
        platform::ui::LookupCombo::showPopup();
    }

    // Also called when the window hides: only a drop-down that was open closes up.
    void hidePopup() override
    {
        // The base closes the list first, because the callback may refill this box or open a modal
        // window over it.
        platform::ui::LookupCombo::hidePopup();
        if (!m_deschis)
            return;
        // Cleared before the callback: refilling the box or opening a dialog can hide the popup
        // again, and a flag still set would run the callback a second time.
        m_deschis = false;
        m_laInchidere();
    }

private:
    std::function<void()> m_laInchidere;
    bool m_deschis = false;
};

} // namespace

// Writes the chosen lot into three boxes owned by the caller. The lot and its id are filled or
// emptied together, so an id cannot stay behind without its lot, while the expiry date is written
// in both cases. With lot "  " the first two boxes end up empty and the third still gets
// dataExpirare.
void TalegeMaterialFM::completeazaLot(QLineEdit *lotEB, QLineEdit *idRepernirLotEB, QLineEdit *dataExpirareEB) const
{
    if (lot.trimmed().isEmpty()) {
        lotEB->clear();
        idRepernirLotEB->clear();
    } else {
        lotEB->setText(lot);
        idRepernirLotEB->setText(QString::number(idReperNir));
    }
    dataExpirareEB->setText(dataExpirare);
}

TalegeMaterialFM::TalegeMaterialFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("alegeMaterialFM"));
    setWindowTitle(QStringLiteral("Alege material"));
    resize(1200, 700);

    // Both queries use the main window's connection, so the main window has to exist before this
    // form is built.
    platform::Database &db = principalFM()->facturareDB;
    depozitQ = new platform::Query(db, this);
    listaMatQ = new platform::Query(db, this);

    denmatEB = new QLineEdit(this);
    denRB = new QRadioButton(QStringLiteral("Denumire"), this);
    codRB = new QRadioButton(QStringLiteral("Cod"), this);
    // All four radio buttons share one parent and would exclude each other. The two groups keep
    // the searched field (name or code) and the match position as independent choices.
    auto *tipCautare = new QButtonGroup(this);
    tipCautare->addButton(denRB);
    tipCautare->addButton(codRB);
    // The starting ticks are set before the signals are connected further down, so none of them
    // runs a handler on a half-built window.
    denRB->setChecked(true);
    incepeCuRB = new QRadioButton(QStringLiteral("Incepe"), this);
    contineRB = new QRadioButton(QStringLiteral("Contine"), this);
    auto *pozitie = new QButtonGroup(this);
    pozitie->addButton(incepeCuRB);
    pozitie->addButton(contineRB);
    incepeCuRB->setChecked(true);
    cautareAutomataCB = new QCheckBox(QStringLiteral("Cauta in timp ce tastez"), this);
    cautareAutomataCB->setChecked(true);
    dinStocCB = new QCheckBox(QStringLiteral("Selecteaza dupa pretul/documentul de intrare "), this);
    dinStocCB->setToolTip(QStringLiteral("Se afiseaza stocurile conform FIFO"));
    doarCuStocCB = new QCheckBox(QStringLiteral("Afiseaza doar produsele cu stoc"), this);
    afiseazaStocuriCB = new QCheckBox(QStringLiteral("Afiseaza stocuri si preturi"), this);
    afiseazaStocuriCB->hide();
    afiseazaStocGeneralCB = new QCheckBox(QStringLiteral("Afiseaza STOC GENERAL"), this);
    toateCB = new QCheckBox(QStringLiteral("Afiseaza materialele din toate gestiunile"), this);
    DBLookupComboBox1 = new CasetaGestiuni(this, [this] { DBLookupComboBox1CloseUp(); });
    DBLookupComboBox1->setMinimumWidth(200);
    obsnomenclatorLL = new QLabel(QStringLiteral("Alte informatii"), this);
    obsnomenclatorEB = new QLineEdit(this);
    obsnomenclatorMM = new QPlainTextEdit(this);
    obsnomenclatorMM->setReadOnly(true);
    obsnomenclatorMM->setMaximumHeight(44);
    cautaBB = new QPushButton(QStringLiteral("Cauta"), this);
    iesireBB = new QPushButton(QStringLiteral("OK"), this);
    BitBtn3 = new QPushButton(QStringLiteral("IESIRE"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Adauga Produs in Nomenclator"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Adauga Gestiune"), this);
    preturiAfisateLL = new QLabel(QStringLiteral("  Preturile afisate sunt din nomenclator"), this);

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaMatQ);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    m_coloane = new ColoaneLista(DBGrid1);
    // Colours the rows at paint time, from the row's own data and the warehouse now in the box, so
    // nothing has to be recomputed when the choice changes. The lambda reads m_coloane, which
    // therefore must be created first.
    DBGrid1->setItemDelegate(new StilRanduri(
        [this](int rand, int coloana, QStyleOptionViewItem &o) {
            const int gest = listaMatQ->fieldIndex(QStringLiteral("idgestiune"));
            // The ids are compared as text because the box's key is text. With "3" chosen, a row
            // of warehouse 5 is drawn red and a row of 3 black. A result without the column gives
            // a negative index and no row is marked.
            const bool altaGestiune =
                gest >= 0 && listaMatQ->fieldAt(rand, gest).asExactText() != DBLookupComboBox1->keyValue();
            o.palette.setColor(QPalette::Text, altaGestiune ? Qt::red : Qt::black);
            // A selected row gets white text whatever its warehouse, so that neither red nor black
            // is drawn on the selection colour.
            o.palette.setColor(QPalette::HighlightedText, Qt::white);
            TprincipalFM *p = principalFM();
            // With both stock options off, the stock value plays no part in the colours.
            if (p->optiune2 == 0 && p->optiune106 == 0)
                return;
            const int stoc = listaMatQ->fieldIndex(QStringLiteral("stoc_ramas"));
            const int de = m_coloane->pozitie(QStringLiteral("codbare"));
            const int pana = m_coloane->pozitie(QStringLiteral("um"));
            // Negative stock reddens only the cells from codbare to um, also for the chosen
            // warehouse: at -2 the name and stock cells turn red, the prices keep the row's
            // colour. The range goes by column position, so reordering the columns in
            // afiseazaColoaneLot changes which cells are marked.
            if (stoc >= 0 && coloana >= de && coloana <= pana && listaMatQ->fieldAt(rand, stoc).asFloat() < 0)
                o.palette.setColor(QPalette::Text, Qt::red);
        },
        DBGrid1));

    stocPanel = new QWidget(this);
    stocEB = new QLineEdit(stocPanel);
    stocEB->setReadOnly(true);
    umLL = new QLabel(stocPanel);
    stocFractieLL = new QLabel(QStringLiteral("Stoc fractii"), stocPanel);
    stocFractieEB = new QLineEdit(stocPanel);
    stocFractieEB->setReadOnly(true);
    umFractieLL = new QLabel(stocPanel);
    metodaStocEB = new QLineEdit(stocPanel);
    metodaStocEB->hide();
    idMetodaStocLL = new QLabel(stocPanel);
    idMetodaStocLL->hide();
    auto *stoc = new QHBoxLayout(stocPanel);
    stoc->setContentsMargins(0, 0, 0, 0);
    stoc->addWidget(new QLabel(QStringLiteral("Stoc disponibil"), stocPanel));
    stoc->addWidget(stocEB);
    stoc->addWidget(umLL);
    stoc->addWidget(stocFractieLL);
    stoc->addWidget(stocFractieEB);
    stoc->addWidget(umFractieLL);
    stoc->addWidget(metodaStocEB);
    stoc->addWidget(idMetodaStocLL);
    stoc->addStretch();
    stocGeneralPanel = new QWidget(this);
    stocGeneralEB = new QLineEdit(stocGeneralPanel);
    stocGeneralEB->setReadOnly(true);
    auto *general = new QHBoxLayout(stocGeneralPanel);
    general->setContentsMargins(0, 0, 0, 0);
    general->addWidget(new QLabel(QStringLiteral("Stoc GENERAL"), stocGeneralPanel));
    general->addWidget(stocGeneralEB);
    stocGeneralPanel->hide();

    cautarePM = new QMenu(this);
    DezactiveazacautareAUTOMATA1 = cautarePM->addAction(QStringLiteral("Dezactiveaza cautare AUTOMATA"));
    DezactiveazacautareAUTOMATA1->setObjectName(QStringLiteral("DezactiveazacautareAUTOMATA1"));
    ActiveazacautareAUTOMATA1 = cautarePM->addAction(QStringLiteral("Activeaza cautare AUTOMATA"));
    ActiveazacautareAUTOMATA1->setObjectName(QStringLiteral("ActiveazacautareAUTOMATA1"));
    ActiveazacautareAUTOMATA1->setEnabled(false);
    // The text box and the search button share one menu. Each lambda captures its own widget,
    // because the click position is relative to the widget that was clicked.
    for (QWidget *w : {static_cast<QWidget *>(denmatEB), static_cast<QWidget *>(cautaBB)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &p) { cautarePM->popup(w->mapToGlobal(p)); });
    }

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AsociazaModificaGrupaCursSchimb1 = PopupMenu1->addAction(QStringLiteral("Asociaza/Modifica Grupa Curs Valutar"));
    AsociazaModificaGrupaCursSchimb1->setObjectName(QStringLiteral("AsociazaModificaGrupaCursSchimb1"));
    AsociazaModificaGrupaCursSchimb1->setVisible(false);
    ModificaFractie1 = PopupMenu1->addAction(QStringLiteral("Modifica Fractie"));
    ModificaFractie1->setObjectName(QStringLiteral("ModificaFractie1"));
    N7 = PopupMenu1->addSeparator();
    N7->setObjectName(QStringLiteral("N7"));
    Produscantaribil1 = PopupMenu1->addAction(QStringLiteral("Produs cantaribil"));
    Produscantaribil1->setObjectName(QStringLiteral("Produscantaribil1"));
    // A scroll area reports the menu position in viewport coordinates. Mapping from the grid
    // itself would shift the menu by the header's size.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    auto *sus = new QGridLayout;
    sus->addWidget(new QLabel(QStringLiteral("Gestiune"), this), 0, 0);
    sus->addWidget(DBLookupComboBox1, 0, 1);
    sus->addWidget(BitBtn2, 0, 2);
    sus->addWidget(toateCB, 0, 3);
    sus->addWidget(doarCuStocCB, 0, 4);
    sus->addWidget(new QLabel(QStringLiteral("Cauta"), this), 1, 0);
    sus->addWidget(denmatEB, 1, 1, 1, 2);
    auto *optiuni = new QHBoxLayout;
    optiuni->addWidget(denRB);
    optiuni->addWidget(codRB);
    optiuni->addSpacing(12);
    optiuni->addWidget(incepeCuRB);
    optiuni->addWidget(contineRB);
    optiuni->addSpacing(12);
    optiuni->addWidget(cautareAutomataCB);
    optiuni->addWidget(cautaBB);
    sus->addLayout(optiuni, 1, 3, 1, 2);
    sus->addWidget(obsnomenclatorLL, 2, 0);
    sus->addWidget(obsnomenclatorEB, 2, 1, 1, 2);
    sus->addWidget(afiseazaStocuriCB, 2, 3);
    sus->addWidget(dinStocCB, 2, 4);
    auto *jos = new QHBoxLayout;
    jos->addWidget(stocPanel);
    jos->addWidget(stocGeneralPanel);
    jos->addWidget(afiseazaStocGeneralCB);
    jos->addWidget(preturiAfisateLL);
    jos->addStretch();
    jos->addWidget(BitBtn1);
    jos->addWidget(iesireBB);
    jos->addWidget(BitBtn3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(obsnomenclatorMM);
    layout->addLayout(jos);
    construiesteComenziProdus();

    connect(cautaBB, &QPushButton::clicked, this, [this] { cautaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // Ticking a search kind, also from the caller's code, empties the text.
    connect(denRB, &QRadioButton::toggled, this, [this](bool bifat) {
        if (bifat)
            denRBClick();
    });
    connect(codRB, &QRadioButton::toggled, this, [this](bool bifat) {
        if (bifat)
            codRBClick();
    });
    // These two listen to clicked, not toggled, so a tick set from code starts no search, unlike
    // the name and code buttons above.
    connect(incepeCuRB, &QRadioButton::clicked, this, [this] { incepeCuRBClick(); });
    connect(contineRB, &QRadioButton::clicked, this, [this] { contineRBClick(); });
    connect(denmatEB, &QLineEdit::textChanged, this, [this] { denmatEBChange(); });
    // The check boxes use clicked too, so setChecked never runs their handlers. Code that changes
    // a tick must do the follow-up work itself, as pregatesteCautarea does when it calls
    // dinStocCBClick.
    connect(cautareAutomataCB, &QCheckBox::clicked, this, [this] { cautareAutomataCBClick(); });
    connect(DezactiveazacautareAUTOMATA1, &QAction::triggered, this, [this] { DezactiveazacautareAUTOMATA1Click(); });
    connect(ActiveazacautareAUTOMATA1, &QAction::triggered, this, [this] { ActiveazacautareAUTOMATA1Click(); });
    connect(doarCuStocCB, &QCheckBox::clicked, this, [this] { doarCuStocCBClick(); });
    connect(dinStocCB, &QCheckBox::clicked, this, [this] { dinStocCBClick(); });
    connect(afiseazaStocuriCB, &QCheckBox::clicked, this, [this] { afiseazaStocuriCBClick(); });
    connect(afiseazaStocGeneralCB, &QCheckBox::clicked, this, [this] { afiseazaStocGeneralCBClick(); });
    connect(toateCB, &QCheckBox::clicked, this, [this] { toateCBClick(); });
    // Keeps depozitQ on the record shown in the box, row i being record i. The bounds matter while
    // the box is being refilled: the index can be -1, or the query can be closed or hold fewer
    // rows.
    connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && depozitQ->isActive() && i < depozitQ->recordCount())
            depozitQ->setRecNo(i);
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    // Moving to another row and reopening the query both change the current product, so both
    // refresh the same row-dependent parts.
    connect(listaMatQ, &platform::Query::moved, this, [this] { listaMatDSDataChange(); });
    connect(listaMatQ, &platform::Query::reopened, this, [this] { listaMatDSDataChange(); });
    onKeyPress(denmatEB, [this](QChar &k) { denmatEBKeyPress(k); });
    onKeyPress(DBGrid1, [this](QChar &k) { DBGrid1KeyPress(k); });
    onKeyPress(DBLookupComboBox1, [this](QChar &k) { DBLookupComboBox1KeyPress(k); });
    laDubluClick(denmatEB, [this] { denmatEBDblClick(); });
    laIntrare(denmatEB, [this] { denmatEBEnter(); });
    laIntrare(obsnomenclatorEB, [this] { obsnomenclatorEBEnter(); });
    laIntrare(DBGrid1, [this] { DBGrid1Enter(); });
    // Every control that takes the focus becomes the keyboard's target.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *acum) {
        // The signal comes for the whole application, and with a null widget when focus leaves it.
        // Only controls inside this window are remembered, so a dialog opened from here does not
        // replace the last one.
        if (acum && isAncestorOf(acum))
            controlCurent = acum;
    });

    FormCreate();
}

TalegeMaterialFM::~TalegeMaterialFM() = default;

void TalegeMaterialFM::FormCreate()
{
    // Hidden stand-ins until the user focuses an edit box or a control.
    auto *edit = new QLineEdit(this);
    edit->hide();
    auto *control = new QWidget(this);
    control->hide();
    controlEditareCurent = edit;
    controlCurent = control;
}

void TalegeMaterialFM::FormShow()
{
    m_predat = false;
    utilityFM()->verificaConexiunea();
    TprincipalFM *p = principalFM();
    stocGeneralPanel->setVisible(afiseazaStocGeneralCB->isChecked());
    const bool cuObservatii = utilityFM()->existaObservatiiProduse();
    obsnomenclatorLL->setVisible(cuObservatii);
    obsnomenclatorEB->setVisible(cuObservatii);
    obsnomenclatorMM->setVisible(cuObservatii);

    // Keeps the mode the window was opened with, apart from modAlegere, which stays writable while
    // the window is open.
    modAlegereInitial = modAlegere;
    // Must be settled before pregatesteCautarea, which reads whether this box is hidden to decide
    // if the tick for entry documents may stay.
    afiseazaStocuriCB->setVisible(modAlegere != 0 && (p->optiune2 != 0 || p->optiune106 != 0));

    pregatesteCautarea();

    const bool fractii = p->optiune91 != 0;
    stocFractieLL->setVisible(fractii);
    stocFractieEB->setVisible(fractii);
    umFractieLL->setVisible(fractii);
    ModificaFractie1->setVisible(fractii);
    N7->setVisible(p->optiune45 != 0);
    Produscantaribil1->setVisible(p->optiune45 != 0);

    // Comes after pregatesteCautarea, which decides whether the box is shown; a hidden box must
    // not keep a tick the user cannot see or remove. isHidden reports the box's own setting,
    // whereas isVisible would also be false while the window itself is not yet on screen.
    if (dinStocCB->isHidden())
        dinStocCB->setChecked(false);
    seteazaFontLista();
    evidentiazaOptiuniBifate(this);
    // Typing consults this flag and not the check box, so the two are brought in line at each
    // showing.
    cautareAutomata = cautareAutomataCB->isChecked();
}

void TalegeMaterialFM::FormActivate()
{
    utilityFM()->verificaConexiunea();
}

void TalegeMaterialFM::seteazaFontLista()
{
    // The option is a size in points; zero or a negative value leaves the grid's font alone, since
    // Qt rejects such sizes.
    const int marime = principalFM()->optiune157;
    if (marime <= 0)
        return;
    QFont f = DBGrid1->font();
    f.setPointSize(marime);
    DBGrid1->setFont(f);
}

// Loads the warehouses the user may choose from and fills the box. A warehouse with a closing date
// stays listed through that day: closed today it still appears, closed yesterday it does not.
// Callers select a warehouse themselves afterwards.
void TalegeMaterialFM::deschideDepozite()
{
    QString sql = QStringLiteral("SELECT * FROM gestiune WHERE (desfiintare is null or desfiintare >= current_date)");
    if (doarGestiuniCasaMarcat)
        sql += QStringLiteral(" AND nucasamarcat IS NULL ");
    // The user's filter is glued on as it is, so it has to be empty or begin with its own AND. The
    // ordering must stay last, after every condition.
    sql += principalFM()->filtruGestiuniUtilizator + QStringLiteral(" ORDER BY ordine, den ");
    depozitQ->setSql(sql);
    depozitQ->open();
    DBLookupComboBox1->setDataset(depozitQ, QStringLiteral("idgestiune"), QStringLiteral("den"));
}

// Brings the window to its starting state: warehouse list, cleared result, first search, then the
// visibility of the stock controls. It runs at each showing and again when the stock box is
// clicked, so it must not rely on the window being fresh.
void TalegeMaterialFM::pregatesteCautarea()
{
    TprincipalFM *p = principalFM();
    // Done before the search below, so that the search does not run with a tick that depends on a
    // box left unticked.
    if (!afiseazaStocuriCB->isHidden() && !afiseazaStocuriCB->isChecked())
        dinStocCB->setChecked(false);
    alesPrinDubluClick = false;
    cautareModificata = false;

    deschideDepozite();
    // Zero means the caller has no preference. A preferred warehouse missing from the list, for
    // example one closed or filtered out for this user, falls back to the first row instead of
    // leaving no choice.
    if (idGestiuneInitiala == 0 || !depozitQ->locate(QStringLiteral("idgestiune"), idGestiuneInitiala))
        depozitQ->first();
    // An empty list has no current record to read, so the box gets an empty key.
    DBLookupComboBox1->setKeyValue(depozitQ->isEmpty() ? QString()
                                                       : depozitQ->field(QStringLiteral("idgestiune")).asExactText());
    // A disabled box cannot take the focus, so when the caller has locked the warehouse the cursor
    // goes to the search text.
    if (DBLookupComboBox1->isEnabled())
        DBLookupComboBox1->setFocus();
    else
        denmatEB->setFocus();

    // Has to precede the search: the search changes the current row, which refreshes the stock
    // display, and clearing afterwards would wipe what was just written.
    reseteazaRezultat();
    cautaBBClick();

    // With a mode other than 0 the user's tick decides whether the stock controls show, and the
    // entry document columns start closed.
    if (modAlegere != 0) {
        afiseazaStocuriCB->show();
        const bool cuStocuri = afiseazaStocuriCB->isChecked();
        stocPanel->setVisible(cuStocuri);
        dinStocCB->setVisible(cuStocuri);
        preturiAfisateLL->setVisible(cuStocuri);
        afiseazaColoaneLot(false);
    } else {
        // In mode 0 the options decide. With optiune2 at 0 and optiune106 at 1 the stock panel
        // shows, but dinStocCB stays hidden and ends up unticked; with both at 0 neither shows.
        const bool panou = p->optiune2 != 0 || p->optiune106 != 0;
        stocPanel->setVisible(panou);
        dinStocCB->setVisible(panou && p->optiune2 != 0);
        preturiAfisateLL->setVisible(dinStocCB->isHidden());
        if (!dinStocCB->isHidden()) {
            // setChecked does not raise clicked, so the handler is called by hand to switch the
            // columns and search again. The opening search then runs twice, but only when the tick
            // was not already there.
            if (p->optiune150 != 0 && !dinStocCB->isChecked()) {
                dinStocCB->setChecked(true);
                dinStocCBClick();
            }
            afiseazaColoaneLot(dinStocCB->isChecked());
        } else {
            dinStocCB->setChecked(false);
        }
    }
}

// Empties the values the caller reads after the window closes, so that leaving without a choice
// gives an empty code, warehouse 0 and zero prices, not the previous product.
void TalegeMaterialFM::reseteazaRezultat()
{
    codReper.clear();
    denumireReper.clear();
    umReper.clear();
    denumireGestiune.clear();
    codValuta.clear();
    idGestiune = 0;
    pret = 0;
    pretNomenclator = 0;
    stocEB->clear();
    umLL->clear();
}

// The width survives later layout changes, because afiseazaColoaneLot reads the current one back
// before it rebuilds the columns.
void TalegeMaterialFM::latimeColoanaGrupaCurs(int latime)
{
    m_coloane->seteazaLatime(QStringLiteral("dengrupacurs"), latime);
}

// Lays out the whole list again, with or without the entry document columns. Columns not wanted
// get width 0 and are not left out, so the order stays the same in both states. The lot column,
// for instance, is 0 wide when vizibil is false, else 50 with fractions on and 70 without.
void TalegeMaterialFM::afiseazaColoaneLot(bool vizibil)
{
    TprincipalFM *p = principalFM();
    // Read before the layout is replaced, since the caller may have set this width through
    // latimeColoanaGrupaCurs.
    const int grupaCurs = m_coloane->latime(QStringLiteral("dengrupacurs"));
    const bool fractii = p->optiune91 != 0;
    m_coloane->seteaza({
        {QStringLiteral("dengrupacurs"), QStringLiteral("Grupa Curs Valutar"), grupaCurs},
        {QStringLiteral("cod"), QStringLiteral("Cod"), 80},
        {QStringLiteral("codbare"), QStringLiteral("Cod secundar"), p->cuCoduriDeBare ? 70 : 0},
        {QStringLiteral("denreper_ro"), QStringLiteral("Denumire material"), 250},
        {QStringLiteral("den"), QStringLiteral("Gestiune"), 100},
        {QStringLiteral("iddoc"), QString(), 0},
        {QStringLiteral("nrdoc"), QStringLiteral("Nr.Doc.Intrare"), vizibil ? 80 : 0},
        {QStringLiteral("datadoc"), QStringLiteral("DataDoc.Intrare"), vizibil ? 80 : 0},
        {QStringLiteral("stoc_ramas"), QStringLiteral("STOCramas"), 70},
        {QStringLiteral("um"), QStringLiteral("UM"), 45},
        {QStringLiteral("stocfractie"), QStringLiteral("Stoc Fractie"), fractii ? 70 : 0},
        {QStringLiteral("pretfaratva"), QStringLiteral("Pret fara TVA Receptie"), 80},
        {QStringLiteral("pretcutva"), QStringLiteral("Pret CU TVA Receptie"), 80},
        {QStringLiteral("pretfaratvanomenclator"), QStringLiteral("Pret FTVA Nomenclator"), 80},
        {QStringLiteral("pretcutvanomenclator"), QStringLiteral("Pret CuTVA Nomenclator"), 80},
        {QStringLiteral("pretftvafurniz"), QStringLiteral("Pret fTVA Furnizor"), 80},
        {QStringLiteral("pretcutvafurniz"), QStringLiteral("Pret Furniz cu TVA"), 80},
        {QStringLiteral("cotatva"), QStringLiteral("TVA"), 45},
        {QStringLiteral("codvaluta"), QStringLiteral("Moneda"), 50},
        {QStringLiteral("stocminim"), QStringLiteral("StocMinim"), 60},
        {QStringLiteral("stocmaxim"), QStringLiteral("StocMAXIM"), 60},
        {QStringLiteral("descracciza"), QStringLiteral("Acciza"), 80},
        {QStringLiteral("valacciza"), QStringLiteral("Valoare acciza"), 60},
        {QStringLiteral("idgestiune"), QString(), 0},
        {QStringLiteral("idreper"), QString(), 0},
        {QStringLiteral("faratva"), QString(), 0},
        {QStringLiteral("denlocgestiune"), QStringLiteral("Locatie"), 70},
        {QStringLiteral("dengrupaprodus"), QStringLiteral("Grupa produs"), vizibil ? 70 : 0},
        {QStringLiteral("lot"), QStringLiteral("LOT"), vizibil ? (fractii ? 50 : 70) : 0},
        {QStringLiteral("dataexpirare"), QStringLiteral("Data Expirare"), fractii ? 70 : 0},
        {QStringLiteral("xcantaribil"), QStringLiteral("Cantaribil"), 50},
        {QStringLiteral("fractie"), QStringLiteral("Fractie"), 45},
        {QStringLiteral("xfarastoc"), QStringLiteral("Fara STOC"), 50},
        {QStringLiteral("xfaradiscount"), QStringLiteral("BlocatLaDiscount"), 60},
    });
    // The label says the prices come from the product catalogue, which does not fit a list opened
    // by entry document, so it shows only in mode 0 with those columns closed.
    preturiAfisateLL->setVisible(modAlegere == 0 && !vizibil);
}

// --- Handlers ---

void TalegeMaterialFM::cautaBBClick()
{
    // An explicit search hands the focus to the list, ready for the arrows and Enter. Searches
    // started by typing call cautaProduse directly, so the cursor stays in the text box between
    // letters.
    cautaProduse();
    if (isVisible() && DBGrid1->isEnabled() && DBGrid1->isVisible())
        DBGrid1->setFocus();
}

void TalegeMaterialFM::iesireBBClick()
{
    // The OK button, Enter in the list and a double click all end here; alesPrinDubluClick is what
    // tells the last one apart.
    close();
}

void TalegeMaterialFM::BitBtn3Click()
{
    close();
}

void TalegeMaterialFM::denRBClick()
{
    evidentiazaOptiuniBifate(this);
    // Clearing fires denmatEBChange, but length 0 is not above optiune189 unless that option is
    // negative, so no search starts and the old rows stay until the next one.
    denmatEB->clear();
    cautareModificata = true;
}

void TalegeMaterialFM::codRBClick()
{
    evidentiazaOptiuniBifate(this);
    denmatEB->clear();
    cautareModificata = true;
}

void TalegeMaterialFM::incepeCuRBClick()
{
    evidentiazaOptiuniBifate(this);
    // The search is repeated only when there are rows and a text to match; otherwise the new
    // position takes effect at the next search.
    if (areRanduri() && !denmatEB->text().trimmed().isEmpty())
        cautaProduse();
}

void TalegeMaterialFM::contineRBClick()
{
    // The button has already changed state when clicked arrives, so both positions can share one
    // handler.
    incepeCuRBClick();
}

void TalegeMaterialFM::denmatEBChange()
{
    // Before the window shows, a caller presetting the text starts nothing:
    // the first search runs when the window opens.
    if (!isVisible())
        return;
    // The comparison is strict: with optiune189 at 2, the third character starts the first search.
    // Deleting back to two characters starts none, so the rows found for three stay on screen.
    if (cautareAutomata && denmatEB->text().size() > principalFM()->optiune189)
        cautaProduse();
}

void TalegeMaterialFM::denmatEBKeyPress(QChar &tasta)
{
    // Set for each key that arrives, also for Enter and for keys swallowed below.
    cautareModificata = true;
    if (tasta == QLatin1Char('\r')) {
        // An empty character tells the key hook that the key is used up; Enter must not also reach
        // the box.
        tasta = QChar();
        cautaBBClick();
        return;
    }
    // A code takes at most 32 characters by keyboard. At 32 a further letter is dropped, while
    // backspace passes so the text can still be shortened.
    if (codRB->isChecked() && tasta != QLatin1Char('\b') && denmatEB->text().size() >= 32)
        tasta = QChar();
}

void TalegeMaterialFM::denmatEBDblClick()
{
    denmatEB->clear();
}

void TalegeMaterialFM::coloreazaCamp(QWidget *camp)
{
    // Only one box may carry the editing colour, so the previous one gets the normal background
    // back. Re-entering the same box skips this step.
    if (m_campEditatAnterior && m_campEditatAnterior != camp) {
        QPalette p = m_campEditatAnterior->palette();
        p.setColor(QPalette::Base, utilityFM()->alegeCuloareFundal(false));
        m_campEditatAnterior->setPalette(p);
    }
    QPalette p = camp->palette();
    p.setColor(QPalette::Base, utilityFM()->alegeCuloareFundal(true));
    camp->setPalette(p);
    m_campEditatAnterior = camp;
    // controlEditareCurent keeps the last edit box while controlCurent moves on with the focus to
    // buttons or the list, so both are set here.
    controlEditareCurent = camp;
    controlCurent = camp;
}

void TalegeMaterialFM::denmatEBEnter()
{
    coloreazaCamp(denmatEB);
}

void TalegeMaterialFM::obsnomenclatorEBEnter()
{
    coloreazaCamp(obsnomenclatorEB);
}

void TalegeMaterialFM::cautareAutomataCBClick()
{
    cautareAutomata = cautareAutomataCB->isChecked();
    evidentiazaOptiuniBifate(this);
    if (!areRanduri() && !denmatEB->text().trimmed().isEmpty())
        cautaProduse();
}

void TalegeMaterialFM::DezactiveazacautareAUTOMATA1Click()
{
    // setChecked does not raise clicked, so the flag is changed here directly. Exactly one of the
    // two menu entries is left enabled, the one that reverses the present state.
    cautareAutomata = false;
    cautareAutomataCB->setChecked(false);
    DezactiveazacautareAUTOMATA1->setEnabled(false);
    ActiveazacautareAUTOMATA1->setEnabled(true);
}

void TalegeMaterialFM::ActiveazacautareAUTOMATA1Click()
{
    cautareAutomata = true;
    cautareAutomataCB->setChecked(true);
    ActiveazacautareAUTOMATA1->setEnabled(false);
    DezactiveazacautareAUTOMATA1->setEnabled(true);
}

void TalegeMaterialFM::doarCuStocCBClick()
{
    cautaProduse();
}

void TalegeMaterialFM::dinStocCBClick()
{
    evidentiazaOptiuniBifate(this);
    // The stock panel and the entry document columns replace each other: ticking the box closes
    // the panel and opens the columns, unticking does the reverse.
    stocPanel->setVisible(!dinStocCB->isChecked());
    afiseazaColoaneLot(dinStocCB->isChecked());
    cautaProduse();
}

void TalegeMaterialFM::afiseazaStocuriCBClick()
{
    evidentiazaOptiuniBifate(this);
    if (!afiseazaStocuriCB->isChecked())
        dinStocCB->setChecked(false);
    // Starting over also returns to the caller's initial warehouse and clears the result, so a
    // warehouse picked in the meantime is lost with this click.
    pregatesteCautarea();
}

void TalegeMaterialFM::afiseazaStocGeneralCBClick()
{
    stocGeneralPanel->setVisible(afiseazaStocGeneralCB->isChecked());
    // Filled at once on ticking, since otherwise the figure would wait for the next change of row.
    // On unticking the panel is hidden and needs no value.
    if (afiseazaStocGeneralCB->isChecked())
        afiseazaStocReper();
}

void TalegeMaterialFM::toateCBClick()
{
    cautaProduse();
}

void TalegeMaterialFM::DBLookupComboBox1CloseUp()
{
    // Reached also when the empty box is clicked, as showPopup reports a close then. The user is
    // led to add a warehouse instead of facing an empty list.
    if (!depozitQ->isActive() || depozitQ->isEmpty()) {
        platform::ui::warning(QStringLiteral("Nu aveti nici o gestiune incarcata.\n     In macheta care se va deschide incarcati o gestiune!"),
                              QStringLiteral("Atentie"));
        TgestPrimaFM *g = gestPrimaFM();
        platform::ui::showModal(g);
        // Zero means no warehouse came out of the form. The query is left closed, so the next
        // click on the box enters this same branch and asks again.
        if (g->idGestiune == 0) {
            depozitQ->close();
            return;
        }
        deschideDepozite();
        // The new warehouse may be missing from the reopened list, because the cash register
        // condition or the user's filter can exclude it; the first row is then chosen, if there is
        // one.
        if (depozitQ->locate(QStringLiteral("idgestiune"), g->idGestiune))
            DBLookupComboBox1->setKeyValue(QString::number(g->idGestiune));
        else if (DBLookupComboBox1->count() > 0)
            DBLookupComboBox1->setCurrentIndex(0);
        cautaProduse();
        return;
    }
    // Each close refreshes the list and searches again, even when the same warehouse stays chosen.
    // The query comes first, because the box is refilled from it.
    office::reimprospateazaSetDate(depozitQ);
    DBLookupComboBox1->reload();
    cautaProduse();
}

void TalegeMaterialFM::DBLookupComboBox1KeyPress(QChar &tasta)
{
    if (tasta != QLatin1Char('\r'))
        return;
    tasta = QChar();
    // Enter works as a step to the search text; other keys are left to the box.
    denmatEB->setFocus();
}

void TalegeMaterialFM::adaugaProdusInNomenclator()
{
    platform::ui::showModal(nomenclatorFM());
    office::reimprospateazaSetDate(depozitQ);
    DBLookupComboBox1->reload();
    // The product list may not have been opened yet, and only an open one is refreshed so that
    // newly added products show up.
    if (listaMatQ->isActive())
        office::reimprospateazaSetDate(listaMatQ);
    // The box has just been refilled, so it is set again to the warehouse on which the query
    // stands.
    if (!depozitQ->isEmpty())
        DBLookupComboBox1->setKeyValue(depozitQ->field(QStringLiteral("idgestiune")).asExactText());
}

void TalegeMaterialFM::BitBtn1Click()
{
    adaugaProdusInNomenclator();
}

void TalegeMaterialFM::BitBtn2Click()
{
    TgestPrimaFM *g = gestPrimaFM();
    platform::ui::showModal(g);
    if (g->idGestiune == 0)
        return;
    // The list has to be read again before the warehouse returned by the form can be found in it.
    deschideDepozite();
    depozitQ->locate(QStringLiteral("idgestiune"), g->idGestiune);
    DBLookupComboBox1->setKeyValue(QString::number(g->idGestiune));
    cautaProduse();
}

void TalegeMaterialFM::DBGrid1DblClick()
{
    // Set before closing, because whatever handles the close runs inside close() and would
    // otherwise miss it.
    alesPrinDubluClick = true;
    iesireBBClick();
}

// Enter accepts the current product. Otherwise a letter or digit typed in the list moves to the
// search box and begins a new search text there.
void TalegeMaterialFM::DBGrid1KeyPress(QChar &tasta)
{
    if (tasta == QLatin1Char('\r')) {
        tasta = QChar();
        iesireBBClick();
        return;
    }
    // With a text already present the key stays with the grid, so an existing search is not
    // overwritten.
    if (!denmatEB->text().trimmed().isEmpty())
        return;
    // The test goes by character code between 'A' and 'z', so letters with diacritics start no
    // search from the list.
    const bool litera = tasta >= QLatin1Char('A') && tasta <= QLatin1Char('z');
    if (!litera && !tasta.isDigit())
        return;
    // A digit most likely begins a code, so if the current row has one the search switches to
    // codes: typing 4 on a row with code 401 ticks codRB and leaves "4" in the box. The switch
    // must come before the text is set, as ticking codRB empties the box.
    if (tasta.isDigit() && areRanduri() && !listaMatQ->field(QStringLiteral("cod")).asString().trimmed().isEmpty()
        && !codRB->isChecked())
        codRB->setChecked(true);
    // The character is copied before the key is swallowed, since the grid must not act on it as
    // well.
    const QChar primul = tasta;
    tasta = QChar();
    denmatEB->setFocus();
    denmatEB->setText(QString(primul));
    // The cursor stands after the first character, so the next key continues the text.
    denmatEB->setCursorPosition(1);
}

void TalegeMaterialFM::DBGrid1Enter()
{
    controlCurent = DBGrid1;
    utilityFM()->afiseazaMeniuContextual(PopupMenu1, DBGrid1);
}

void TalegeMaterialFM::listaMatDSDataChange()
{
    afiseazaStocReper();
    // Without rows the remark is blanked, so the tooltip and the memo do not keep the text of a
    // product no longer listed. The fields are read only when a current row exists.
    const QString obs = areRanduri() ? listaMatQ->field(QStringLiteral("obsnomenclator")).asString() : QString();
    DBGrid1->setToolTip(obs);
    obsnomenclatorMM->setPlainText(obs);
    const bool cantaribil = areRanduri() && listaMatQ->field(QStringLiteral("cantaribil")).asInteger() == 1;
    // The menu entry names what it would change to, not the present state: a product with
    // cantaribil 1 offers filling in the quantity 1, any other value offers leaving the quantity
    // to the seller.
    Produscantaribil1->setText(cantaribil ? QStringLiteral("Completeaza automat cantitatea cu valoarea 1")
                                          : QStringLiteral("NU completa automat cantitatea, vanzatorul completeaza "
                                                           "cantitatea"));
}

bool TalegeMaterialFM::areRanduri() const
{
    // The open check comes first, so a query that has not run yet counts as having no rows.
    // Handlers call this before reading a field of the current product.
    return listaMatQ->isActive() && !listaMatQ->isEmpty();
}

TalegeMaterialFM *alegeMaterialFM()
{
    return platform::ui::instance<TalegeMaterialFM>();
}
