// The accompanying documents and the goods of an e-transport declaration:
// entry rows, lookups, recomputation while typing, add-or-replace rules and
// the goods loaded from a stored document.
#include "taxauthority/anafPrelRoTransport.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "catalog/nomenclator.h"
#include "catalog/prelUM.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a text box owned by the given parent. A length of 0, the default, sets no limit of its
// own, so Qt's default applies; the hidden id boxes and the read-only total boxes use it this way.
QLineEdit *casetaAnafPrelRoTransportLinii(QWidget *parinte, int lungime = 0)
{
    auto *e = new QLineEdit(parinte);
    if (lungime > 0)
        e->setMaxLength(lungime);
    return e;
}

} // namespace

// Builds the document entry row and its list, then wires them. The entry boxes serve as a buffer:
// scrieDocumentInLista reads them into a list row, and incarcaDocumentSelectat copies a row back
// into them. Every widget gets the passed parent, which therefore owns it.
void TanafPrelRoTransportFM::construiesteDocumente(QWidget *parinte)
{
    auto *vl = new QVBoxLayout(parinte);
    auto *rand = new QHBoxLayout;
    tipDocumentDBLCB = new platform::ui::LookupCombo(parinte);
    tipDocumentDBLCB->setDataset(tipDocumentQ, QStringLiteral("cod"), QStringLiteral("descriere"));
    serieNrDocumentEB = casetaAnafPrelRoTransportLinii(parinte, 50);
    dataDocumentEB = casetaAnafPrelRoTransportLinii(parinte);
    // Typing is blocked because the date comes from the calendar or from a loaded row. This keeps
    // the text in the dd.MM.yyyy form that identificaDocument has to parse.
    dataDocumentEB->setReadOnly(true);
    observatiiDocumentEB = casetaAnafPrelRoTransportLinii(parinte, 200);
    // The two id boxes are hidden and belong to no layout. They only carry a document's ids
    // between the list row and the entry boxes.
    iddocEB = casetaAnafPrelRoTransportLinii(parinte);
    iddocEB->hide();
    idfacturaEB = casetaAnafPrelRoTransportLinii(parinte);
    idfacturaEB->hide();
    identificaDocumentCB = new QCheckBox(QStringLiteral("Identifica Document"), parinte);
    adaugaDocumentBB = new QPushButton(QStringLiteral("Adauga"), parinte);
    rand->addWidget(new QLabel(QStringLiteral("Tip document"), parinte));
    rand->addWidget(tipDocumentDBLCB, 2);
    rand->addWidget(new QLabel(QStringLiteral("Serie/Nr"), parinte));
    rand->addWidget(serieNrDocumentEB, 2);
    rand->addWidget(new QLabel(QStringLiteral("Data"), parinte));
    rand->addWidget(dataDocumentEB, 1);
    rand->addWidget(new QLabel(QStringLiteral("Observatii"), parinte));
    rand->addWidget(observatiiDocumentEB, 3);
    rand->addWidget(identificaDocumentCB);
    rand->addWidget(adaugaDocumentBB);
    vl->addLayout(rand);
    listaDocumenteLV = new platform::ui::ListView(parinte);
    // Seven columns: the type key comes first and the two ids last, with a width of 0. The order
    // must match the colDoc constants and the texts gathered in scrieDocumentInLista.
    listaDocumenteLV->setColumns({"Cod", "Tip Document", "Serie/Nr", "Data", "Explicatii/Observatii", "idDoc", "idFactura"},
                                 {50, 180, 150, 90, 300, 0, 0});
    listaDocumenteLV->setMaximumHeight(110);
    vl->addWidget(listaDocumenteLV);

    connect(adaugaDocumentBB, &QPushButton::clicked, this, [this] { scrieDocumentInLista(); });
    interfata::laClick(dataDocumentEB, [this] {
        dataDocumentEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
    });
    // Typing another number breaks the link to the stored document, so both ids are dropped. The
    // textEdited signal fires only for user input; the setText calls in incarcaDocumentSelectat
    // therefore leave the ids they load in place.
    connect(serieNrDocumentEB, &QLineEdit::textEdited, this, [this] {
        iddocEB->clear();
        idfacturaEB->clear();
    });
    // The clicked signal comes from the user's action and not from setChecked, so code can change
    // the box without starting a database search.
    connect(identificaDocumentCB, &QCheckBox::clicked, this, [this] { iddocEB->setText(identificaDocument()); });
    connect(listaDocumenteLV, &QTreeWidget::itemClicked, this, [this] { incarcaDocumentSelectat(); });
    interfata::laTastaEliberata(listaDocumenteLV, [this] { incarcaDocumentSelectat(); });
    // Delete removes the selected document. Other keys return false, which leaves them to the
    // list's usual handling, such as moving with the arrows.
    onKeyDown(listaDocumenteLV, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Delete)
            return false;
        utilityFM()->stergeElementSelectat(listaDocumenteLV);
        return true;
    });
    auto *meniu = new QMenu(this);
    QAction *incarca = meniu->addAction(QStringLiteral("Incarca in declaratie produsele din documentul selectat"));
    QAction *sterge = meniu->addAction(QStringLiteral("Sterge pozitia selectata"));
    listaDocumenteLV->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built once and shown again on each request, so the state of its load entry has
    // to be worked out every time. Only a row with a stored document id can supply goods, and a
    // document typed by hand may have none.
    connect(listaDocumenteLV, &QWidget::customContextMenuRequested, this, [this, meniu, incarca](const QPoint &p) {
        const int r = listaDocumenteLV->selectedRow();
        incarca->setEnabled(r >= 0 && !listaDocumenteLV->text(r, colDocIdDoc).trimmed().isEmpty());
        meniu->popup(listaDocumenteLV->viewport()->mapToGlobal(p));
    });
    // The selection is read again when the entry is triggered, because the row index from the
    // moment the menu opened is not kept.
    connect(incarca, &QAction::triggered, this, [this] {
        const int r = listaDocumenteLV->selectedRow();
        if (r >= 0)
            incarcaProduseDocument(listaDocumenteLV->text(r, colDocIdDoc).trimmed().toInt());
    });
    connect(sterge, &QAction::triggered, this, [this] { utilityFM()->stergeElementSelectat(listaDocumenteLV); });
}

// Builds the goods entry row, the two lookup grids, the goods list and its totals, then connects
// them. As with documents, the entry boxes are the buffer that scrieProdusInLista writes from, and
// here they also take values from the catalogue and from stored documents.
void TanafPrelRoTransportFM::construiesteProduse(QWidget *parinte)
{
    auto *vl = new QVBoxLayout(parinte);
    auto *g = new QGridLayout;
    descrServEB = casetaAnafPrelRoTransportLinii(parinte, 200);
    codReperEB = casetaAnafPrelRoTransportLinii(parinte);
    idreperEB = casetaAnafPrelRoTransportLinii(parinte);
    idreperEB->hide();
    cantEB = casetaAnafPrelRoTransportLinii(parinte, 12);
    umLCB = new QComboBox(parinte);
    pretEB = casetaAnafPrelRoTransportLinii(parinte, 12);
    totalEB = casetaAnafPrelRoTransportLinii(parinte, 12);
    greutateNetaEB = casetaAnafPrelRoTransportLinii(parinte, 12);
    greutateBrutaEB = casetaAnafPrelRoTransportLinii(parinte, 12);
    totalGreutateNetaEB = casetaAnafPrelRoTransportLinii(parinte, 12);
    totalGreutateBrutaEB = casetaAnafPrelRoTransportLinii(parinte, 12);
    codTarifarEB = casetaAnafPrelRoTransportLinii(parinte, 10);
    denumireCodTarifarEB = casetaAnafPrelRoTransportLinii(parinte);
    scopOperatiuneEB = casetaAnafPrelRoTransportLinii(parinte, 6);
    denumireScopOperatiuneEB = casetaAnafPrelRoTransportLinii(parinte);
    // The lookup grids read the queries that the search methods fill. They stay hidden until the
    // user types in one of their boxes, so they take no room in the normal layout.
    codTaricDBG = new platform::ui::DbGrid(parinte);
    codTaricDBG->setDataset(codTaricQ);
    codTaricDBG->setColumns({"codtaric", "dencodtaric"}, {"Cod Tarifar", "Denumire"});
    codTaricDBG->setMaximumHeight(120);
    codTaricDBG->hide();
    scopOperatiuneDBG = new platform::ui::DbGrid(parinte);
    scopOperatiuneDBG->setDataset(scopOperatiuneQ);
    scopOperatiuneDBG->setColumns({"cod", "descriere"}, {"Cod", "Scop operatiune"});
    scopOperatiuneDBG->setMaximumHeight(120);
    scopOperatiuneDBG->hide();
    greutateEgalaCB = new QCheckBox(QStringLiteral("Greutata NETA = BRUTA"), parinte);
    // Ticked before its toggled signal is connected further down, so this initial state does not
    // trigger the copy of net weight to gross.
    greutateEgalaCB->setChecked(true);
    pastreazaCodTarifarCB = new QCheckBox(QStringLiteral("Pastreaza Cod Tarifar selectat"), parinte);
    pastreazaScopOperatiuneCB = new QCheckBox(QStringLiteral("Pastreaza Scop Operatiune selectata"), parinte);
    pastreazaScopOperatiuneCB->setChecked(true);
    adaugaProdusBB = new QPushButton(QStringLiteral("Adauga"), parinte);
    auto *adprodDinNomBB = new QPushButton(QStringLiteral("..."), parinte);
    adprodDinNomBB->setObjectName(QStringLiteral("adprodDinNomBB"));
    adprodDinNomBB->setToolTip(QStringLiteral("Alege produsul din nomenclator"));
    adprodDinNomBB->setMaximumWidth(28);
    connect(adprodDinNomBB, &QPushButton::clicked, this, [this] { alegeProdusDinNomenclator(); });

    // The position in this list is the grid column: the label goes in row 0 and the box beneath it
    // in row 1. Adding or moving an entry shifts the others without further edits.
    const QList<QPair<QString, QWidget *>> campuri{
        {"Denumire produs", descrServEB}, {"Cod produs", codReperEB},   {"Cant", cantEB},
        {"UM", umLCB},                    {"Pret FTVA", pretEB},        {"Total FTVA", totalEB},
        {"Greut Neta", greutateNetaEB},   {"Greut Bruta", greutateBrutaEB}, {"Tot Gr NETA", totalGreutateNetaEB},
        {"Tot Gr BRUTA", totalGreutateBrutaEB}};
    for (int i = 0; i < campuri.size(); ++i) {
        g->addWidget(new QLabel(campuri.at(i).first, parinte), 0, i);
        g->addWidget(campuri.at(i).second, 1, i);
    }
    g->setColumnStretch(0, 4);
    auto *coduri = new QHBoxLayout;
    coduri->addWidget(new QLabel(QStringLiteral("Cod tarifar"), parinte));
    coduri->addWidget(codTarifarEB);
    coduri->addWidget(denumireCodTarifarEB, 2);
    coduri->addWidget(pastreazaCodTarifarCB);
    coduri->addWidget(new QLabel(QStringLiteral("Scop operatiune"), parinte));
    coduri->addWidget(scopOperatiuneEB);
    coduri->addWidget(denumireScopOperatiuneEB, 2);
    coduri->addWidget(pastreazaScopOperatiuneCB);
    coduri->addWidget(greutateEgalaCB);
    coduri->addWidget(adaugaProdusBB);
    vl->addLayout(g);
    vl->addLayout(coduri);
    auto *grile = new QHBoxLayout;
    grile->addWidget(codTaricDBG);
    grile->addWidget(scopOperatiuneDBG);
    vl->addLayout(grile);

    listaProduseLV = new platform::ui::ListView(parinte);
    // Column 0 holds the product id and columns 1 to 14 the visible values. scrieProdusInLista
    // fills them by position, so a new column must be added at the same place there and in the
    // column constants.
    listaProduseLV->setColumns({"idreper", "Denumire produs", "Cod produs", "Cant", "UM", "Pret FTVA", "Total FTVA",
                                "Greut Neta", "Greut Bruta", "Tot Gr NETA", "Tot Gr BRUTA", "Cod Tarifar",
                                "Denumire Cod Tarifar", "Cod Scop", "Den Scop Operatiune"},
                               {50, 220, 80, 60, 40, 80, 90, 70, 70, 80, 80, 80, 150, 60, 150});
    vl->addWidget(listaProduseLV, 1);
    auto *total = new QHBoxLayout;
    pozTotalLL = new QLabel(parinte);
    totalNetEB = casetaAnafPrelRoTransportLinii(parinte);
    totalNetEB->setReadOnly(true);
    totalBrutEB = casetaAnafPrelRoTransportLinii(parinte);
    totalBrutEB->setReadOnly(true);
    auto *excelBB = new QPushButton(QStringLiteral("Exporta in fisier EXCEL lista"), parinte);
    excelBB->setObjectName(QStringLiteral("BitBtn6"));
    total->addWidget(pozTotalLL);
    total->addStretch(1);
    total->addWidget(excelBB);
    total->addWidget(new QLabel(QStringLiteral("Total greutate NETA"), parinte));
    total->addWidget(totalNetEB);
    total->addWidget(new QLabel(QStringLiteral("Total greutate BRUTA"), parinte));
    total->addWidget(totalBrutEB);
    vl->addLayout(total);

    // With ten entries in campuri, columns 0 to 9 are taken and the picker button lands in column
    // 10, on the row of the boxes.
    g->addWidget(adprodDinNomBB, 1, campuri.size());
    connect(adaugaProdusBB, &QPushButton::clicked, this, [this] { scrieProdusInLista(true); });
    // The catalogue: Down in the name, "(" in the code, a double click on either.
    onKeyPress(codReperEB, [this](QChar &t) {
        if (t != QLatin1Char('('))
            return;
        // The character arrives by reference, so the "(" is replaced with a null character before
        // the catalogue opens and does not become part of the product code.
        t = QChar();
        alegeProdusDinNomenclator();
    });
    for (QLineEdit *e : {descrServEB, codReperEB})
        interfata::laDubluClick(e, [this] { alegeProdusDinNomenclator(); });
    umLCB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(umLCB, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // A menu on the stack is enough here because exec blocks until it closes. The menus of the
        // two lists are opened with popup, which returns at once, so those must live on the heap.
        QMenu meniu;
        meniu.addAction(QStringLiteral("Adauga unitate de masura"), this, [this] {
            platform::ui::showModal(umFM());
            const QString aleasa = umFM()->umSelectata;
            // The units are reloaded before the choice is applied, since a unit just added can be
            // found in the combo only once the list contains it. If the name is still not found,
            // qMax turns the -1 from findText into the first entry.
            reincarcaUnitati();
            if (!aleasa.trimmed().isEmpty())
                umLCB->setCurrentIndex(qMax(0, umLCB->findText(aleasa)));
        });
        meniu.exec(umLCB->mapToGlobal(p));
    });
    connect(excelBB, &QPushButton::clicked, this, [this] {
        office::exportaListViewInExcel(listaProduseLV, QStringLiteral("Lista produse in declaratie E-Transport"),
                                       QStringLiteral("Continut"));
    });
    // The seven numeric boxes share one recalculation, which is told which box was edited. It must
    // hang on textEdited, not textChanged: the recalculation writes into these same boxes with
    // setText, and textChanged would call it again from inside itself.
    for (QLineEdit *e : {cantEB, pretEB, totalEB, greutateNetaEB, greutateBrutaEB, totalGreutateNetaEB,
                         totalGreutateBrutaEB}) {
        onKeyPress(e, [](QChar &t) { utilityFM()->filtreazaTastaNumarZecimal(t); });
        connect(e, &QLineEdit::textEdited, this, [this, e] { recalculeazaValoriSiGreutati(e); });
    }
    // Ticking the box overwrites the gross unit weight with the net one. Unticking changes
    // nothing, and from then on the two can be typed separately.
    connect(greutateEgalaCB, &QCheckBox::toggled, this, [this](bool b) {
        if (b)
            greutateBrutaEB->setText(greutateNetaEB->text());
    });
    // Enter moves along the goods row.
    const QList<QWidget *> ordine{descrServEB,        cantEB,          umLCB,
                                  pretEB,             totalEB,         greutateNetaEB,
                                  greutateBrutaEB};
    // Each box moves the focus to its successor in the list, so the last one, the gross weight,
    // gets no handler. The target is captured by value because the loop variable is gone by the
    // time a key is pressed.
    for (int i = 0; i + 1 < ordine.size(); ++i) {
        QWidget *urm = ordine.at(i + 1);
        onKeyDown(ordine.at(i), [urm](int tasta, Qt::KeyboardModifiers) {
            if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
                return false;
            urm->setFocus();
            return true;
        });
    }
    // The name box also opens the catalogue with Down (one key handler per box).
    onKeyDown(descrServEB, [this](int tasta, Qt::KeyboardModifiers) {
        // Enter is handled here again because this handler takes the place of the one the loop
        // gave to the name box. Without it, Enter would no longer move from the name to the
        // quantity.
        if (tasta == Qt::Key_Down) {
            alegeProdusDinNomenclator();
            return true;
        }
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        cantEB->setFocus();
        return true;
    });
    // TARIC and purpose lookups: typing searches and completes from the first match.
    for (QLineEdit *e : {codTarifarEB, denumireCodTarifarEB}) {
        // Typing in one box empties its partner first, so a new code does not stand beside the
        // name of the previous one while the search runs.
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            (e == codTarifarEB ? denumireCodTarifarEB : codTarifarEB)->clear();
            cautaCodTaric();
            codTaricDBG->show();
        });
        onExit(e, [this] {
            // Moving between the code, its name and the grid is still the same lookup, so the grid
            // stays open. Hiding it at that point would take it away just as the user goes to pick
            // a row.
            if (QApplication::focusWidget() == codTaricDBG || QApplication::focusWidget() == codTarifarEB
                || QApplication::focusWidget() == denumireCodTarifarEB)
                return;
            codTaricDBG->hide();
            // On leaving the lookup, the query's current row is taken over, which completes a
            // partly typed code. An empty code box is left empty, so merely passing through does
            // not fill it in.
            if (codTaricQ->isActive() && !codTaricQ->isEmpty() && !codTarifarEB->text().trimmed().isEmpty())
                preiaCodTaric();
        });
    }
    // Choosing a row fills the boxes, closes the grid and sends the focus on to the price, so
    // entry can continue from the keyboard.
    connect(codTaricDBG, &platform::ui::DbGrid::activated, this, [this] {
        preiaCodTaric();
        codTaricDBG->hide();
        pretEB->setFocus();
    });
    for (QLineEdit *e : {scopOperatiuneEB, denumireScopOperatiuneEB}) {
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            (e == scopOperatiuneEB ? denumireScopOperatiuneEB : scopOperatiuneEB)->clear();
            cautaScopOperatiune();
            scopOperatiuneDBG->show();
        });
        onExit(e, [this] {
            // The same rule as for the tariff code: while the focus stays within the two boxes and
            // their grid, the lookup is not finished.
            if (QApplication::focusWidget() == scopOperatiuneDBG || QApplication::focusWidget() == scopOperatiuneEB
                || QApplication::focusWidget() == denumireScopOperatiuneEB)
                return;
            scopOperatiuneDBG->hide();
            if (scopOperatiuneQ->isActive() && !scopOperatiuneQ->isEmpty())
                preiaScopOperatiune();
        });
    }
    // The purpose is the last value of the row, so after choosing it the focus goes to the add
    // button and the line can be confirmed straight away.
    connect(scopOperatiuneDBG, &platform::ui::DbGrid::activated, this, [this] {
        preiaScopOperatiune();
        scopOperatiuneDBG->hide();
        adaugaProdusBB->setFocus();
    });
    connect(listaProduseLV, &QTreeWidget::itemClicked, this, [this] { incarcaProdusSelectat(); });
    interfata::laTastaEliberata(listaProduseLV, [this] { incarcaProdusSelectat(); });
    // The weight totals under the list are computed from its rows and do not follow it by
    // themselves. Each place that deletes, adds or restores rows must therefore call
    // calculeazaTotalGreutati afterwards.
    onKeyDown(listaProduseLV, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Delete)
            return false;
        utilityFM()->stergeElementSelectat(listaProduseLV);
        calculeazaTotalGreutati();
        return true;
    });
    auto *meniu = new QMenu(this);
    connect(meniu->addAction(QStringLiteral("Sterge pozitia curenta")), &QAction::triggered, this, [this] {
        utilityFM()->stergeElementSelectat(listaProduseLV);
        calculeazaTotalGreutati();
    });
    connect(meniu->addAction(QStringLiteral("Sterge toate pozitiile din lista")), &QAction::triggered, this, [this] {
        listaProduseLV->clear();
        calculeazaTotalGreutati();
    });
    connect(meniu->addAction(QStringLiteral("Seteaza scop operatiune la toate produsele din lista")), &QAction::triggered,
            this, [this] {
                // Copies the purpose from the entry boxes over every row, replacing what each one
                // had. Weights are not touched, so the totals need no recomputation.
                for (int r = 0; r < listaProduseLV->itemCount(); ++r) {
                    listaProduseLV->setText(r, colCodScop, scopOperatiuneEB->text());
                    listaProduseLV->setText(r, colDenScop, denumireScopOperatiuneEB->text());
                }
            });
    meniu->addSeparator();
    connect(meniu->addAction(
                QStringLiteral("SALVEAZA TEMPORAR pozitiile din DECLARATIE pentru a continua preluarea mai tarziu")),
            &QAction::triggered, this,
            [this] { utilityFM()->salveazaListaInTemporara(QStringLiteral("anaf_dc"), listaProduseLV); });
    connect(meniu->addAction(QStringLiteral("REFA pozitiile in DECLARATIE din ultima salvare temporara")),
            &QAction::triggered, this, [this] {
                // The name "anaf_dc" must be the same as in the save entry above, since it is what
                // ties the restored rows to the saved ones.
                utilityFM()->refaceListaDinTemporara(QStringLiteral("anaf_dc"), listaProduseLV);
                calculeazaTotalGreutati();
            });
    listaProduseLV->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listaProduseLV, &QWidget::customContextMenuRequested, this,
            [this, meniu](const QPoint &p) { meniu->popup(listaProduseLV->viewport()->mapToGlobal(p)); });
}

// --- documents ---

QString TanafPrelRoTransportFM::verificaDocument()
{
    // Collects every missing field in one message instead of stopping at the first, and returns an
    // empty text when the document is complete. The focus goes to the first box that failed, so
    // the order of the checks should follow the order on screen.
    QString lipsa;
    QWidget *focus = nullptr;
    auto verifica = [&](bool gol, const char *linie, QWidget *w) {
        if (!gol)
            return;
        lipsa += QLatin1String(linie);
        if (!focus)
            focus = w;
    };
    verifica(tipDocumentDBLCB->keyValue().trimmed().isEmpty(), "- tipul documentului\r\n", tipDocumentDBLCB);
    verifica(serieNrDocumentEB->text().trimmed().isEmpty(), "- seria documentului\r\n", serieNrDocumentEB);
    verifica(dataDocumentEB->text().trimmed().isEmpty(), "- data documentului\r\n", dataDocumentEB);
    if (focus)
        focus->setFocus();
    return lipsa;
}

// Adds the document in the entry boxes to the list, or replaces the row that has the same number.
// Nothing is written when a required field is missing or the user cancels, and the boxes then keep
// their content for correction.
void TanafPrelRoTransportFM::scrieDocumentInLista()
{
    // Cleared at the start of each call, so a refused or cancelled attempt does not carry over the
    // answer given for an earlier document.
    inlocuiestePozitieExistenta = false;
    const QString lipsa = verificaDocument();
    if (!lipsa.isEmpty()) {
        platform::ui::warning(QStringLiteral("Completati : \r\n") + lipsa, QStringLiteral("Atentionare"));
        return;
    }
    const QString serie = serieNrDocumentEB->text().trimmed();
    // -1 means that a new row is appended; any other value is the row to overwrite.
    int rand = -1;
    // Numbers are compared without regard to case or outer spaces, so "ab 12" matches "AB 12".
    // Only the first match is asked about, because the loop stops after the answer.
    for (int r = 0; r < listaDocumenteLV->itemCount(); ++r)
        if (listaDocumenteLV->text(r, colDocSerieNr).trimmed().compare(serie, Qt::CaseInsensitive) == 0) {
            // In this question Yes appends a second row and No replaces the existing one. The
            // goods question in scrieProdusInLista gives the two buttons the opposite roles, so
            // the handling cannot be shared as it stands.
            const int raspuns = platform::ui::ask(
                {QStringLiteral("Atentionare"),
                 QStringLiteral("Documentul cu seria ") + serie.toUpper() + QStringLiteral(" este deja in lista in pozitia ")
                     + QString::number(r + 1)
                     + QStringLiteral(".\r\n\r\nDoriti modificarea pozitiei existente in lista?\r\n\r\nYES - va fi "
                                      "adaugata o noua pozitie in lista\r\n\r\nNO - pozitia existenta in lista va fi "
                                      "inlocuita\r\n\r\nCancel - renunt, nu se modifica nimic in lista"),
                 platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No | platform::ui::Cancel,
                 platform::ui::Cancel});
            if (raspuns == platform::ui::Cancel)
                return;
            if (raspuns == platform::ui::No) {
                rand = r;
                inlocuiestePozitieExistenta = true;
            }
            break;
        }
    // The search runs again when the row is added, because the number or date may have changed
    // since the box was ticked. It has to come before the texts are gathered, as the id reaches
    // the row through the hidden box.
    if (identificaDocumentCB->isChecked()) {
        const QString id = identificaDocument();
        if (!id.isEmpty())
            nrAutoEB->setText(utilityFM()->citesteNumarTransport(id.toInt()));
        // The id is written even when it is empty, so a search without result also removes an id
        // left from a row loaded earlier.
        iddocEB->setText(id);
    }
    // These are the values for columns 1 to 6, in column order. The type key for column 0 travels
    // separately, hence the i + 1 when an existing row is overwritten.
    const QStringList texte{tipDocumentDBLCB->listText(), serie, dataDocumentEB->text().trimmed(),
                            observatiiDocumentEB->text().trimmed(), iddocEB->text(), idfacturaEB->text()};
    if (rand < 0)
        listaDocumenteLV->addItem(tipDocumentDBLCB->keyValue(), texte);
    else {
        listaDocumenteLV->setText(rand, colDocCod, tipDocumentDBLCB->keyValue());
        for (int i = 0; i < texte.size(); ++i)
            listaDocumenteLV->setText(rand, i + 1, texte.at(i));
    }
    // The document type is left selected, so several documents of the same kind can be entered one
    // after another.
    for (QLineEdit *e : {serieNrDocumentEB, dataDocumentEB, observatiiDocumentEB, iddocEB, idfacturaEB})
        e->clear();
}

// Copies the selected row into the entry boxes for editing. The boxes keep no link to that row: a
// later add finds it again by its number, so changing the number creates a new row instead of
// altering this one.
void TanafPrelRoTransportFM::incarcaDocumentSelectat()
{
    const int r = listaDocumenteLV->selectedRow();
    if (r < 0)
        return;
    tipDocumentDBLCB->setKeyValue(listaDocumenteLV->text(r, colDocCod));
    serieNrDocumentEB->setText(listaDocumenteLV->text(r, colDocSerieNr));
    dataDocumentEB->setText(listaDocumenteLV->text(r, colDocData));
    observatiiDocumentEB->setText(listaDocumenteLV->text(r, colDocObs));
    iddocEB->setText(listaDocumenteLV->text(r, colDocIdDoc));
    idfacturaEB->setText(listaDocumenteLV->text(r, colDocIdFactura));
}

// Looks up the typed document among the stored ones of the current partner and returns its id as
// text. The result is empty when the date is not valid, no partner is loaded, nothing matches, or
// the user declines to go on with a document that already has a UIT code.
QString TanafPrelRoTransportFM::identificaDocument()
{
    const QDate data = QDate::fromString(dataDocumentEB->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!data.isValid() || !partenerComercialQ->isActive() || partenerComercialQ->isEmpty())
        return QString();
    platform::Query q(principalFM()->facturareDB);
    // Number, date and firm must all match. The number is trimmed and upper-cased on both sides,
    // so differences in case or outer spaces do not hide a match.
    q.setSql(QStringLiteral("SELECT iddoc, uit FROM doc WHERE upper(trim(nrdoc)) = upper(trim(:pnrdoc)) AND datadoc = "
                            ":pdatadoc AND idfirma = :pidfirma"));
    q.setParam(QStringLiteral("pnrdoc"), serieNrDocumentEB->text().trimmed());
    q.setParam(QStringLiteral("pdatadoc"), data);
    q.setParam(QStringLiteral("pidfirma"), partenerComercialQ->field(QStringLiteral("idfirma")).asInteger());
    q.open();
    if (q.isEmpty())
        return QString();
    // Only a document that already carries a code needs the question; without one the id is
    // returned directly. If several documents match, the first row returned decides.
    const QString uit = q.field(QStringLiteral("uit")).asString().trimmed();
    if (!uit.isEmpty()
        && !interfata::intreabaDaNu(QStringLiteral("Factura specificata are deja cod UIT generat ") + uit
                                        + QStringLiteral(".\r\n\r\nDoriti sa generati un nou cod UIT la aceasta factura ?"),
                                    QStringLiteral("Atentionare")))
        return QString();
    return q.field(QStringLiteral("iddoc")).asString();
}

// --- goods ---

QString TanafPrelRoTransportFM::verificaProdus()
{
    // Works like verificaDocument: it gathers all the problems, puts the focus on the first and
    // returns an empty text when the line may be added.
    QString lipsa;
    QWidget *focus = nullptr;
    auto verifica = [&](bool lipseste, const char *linie, QWidget *w) {
        if (!lipseste)
            return;
        lipsa += QLatin1String(linie);
        if (!focus)
            focus = w;
    };
    auto gol = [](QLineEdit *e) { return e->text().trimmed().isEmpty(); };
    verifica(gol(descrServEB), "- denumirea produsului\r\n", descrServEB);
    verifica(gol(cantEB), "- cantitatea\r\n", cantEB);
    verifica(gol(pretEB), "- pretul unitar fara TVA al produsului\r\n", pretEB);
    // Weights are also checked as numbers, so 0 or a negative value is reported as missing. Equal
    // weights are accepted: net 5 with gross 5 passes, while net 5,2 with gross 5 is refused. That
    // comparison is skipped while either box is empty, to avoid a second message about the same
    // gap.
    const double neta = citesteNumarLista(greutateNetaEB->text());
    const double bruta = citesteNumarLista(greutateBrutaEB->text());
    verifica(gol(greutateNetaEB) || neta <= 0, "- greutatea neta\r\n", greutateNetaEB);
    verifica(gol(greutateBrutaEB) || bruta <= 0, "- greutatea bruta\r\n", greutateBrutaEB);
    // The tax authority refuses a net weight above the gross one: the line is refused outright.
    verifica(!gol(greutateNetaEB) && !gol(greutateBrutaEB) && neta > bruta, "- greutatea NETA < BRUTA \r\n",
             greutateBrutaEB);
    // Both the code and its name are required. Since typing in one clears the other, a filled pair
    // shows that the lookup was completed.
    verifica(gol(codTarifarEB) || gol(denumireCodTarifarEB), "- codul tarifar (codul TARIC)\r\n", codTarifarEB);
    verifica(gol(scopOperatiuneEB) || gol(denumireScopOperatiuneEB), "- scopul operatiunii\r\n", scopOperatiuneEB);
    if (focus)
        focus->setFocus();
    return lipsa;
}

// Writes the entry boxes to the goods list. With checks, used by the add button, it validates,
// asks about a product already listed and empties the boxes afterwards. Without them, used by
// incarcaProduseDocument, it appends directly and leaves the boxes filled.
void TanafPrelRoTransportFM::scrieProdusInLista(bool cuVerificari)
{
    int rand = -1;
    if (cuVerificari) {
        const QString lipsa = verificaProdus();
        if (!lipsa.isEmpty()) {
            platform::ui::warning(QStringLiteral("Completati :\r\n") + lipsa, QStringLiteral("Atentionare"));
            return;
        }
        const QString nume = descrServEB->text().trimmed();
        // A product counts as already listed when its name matches, ignoring case and outer
        // spaces; the id and code are not compared. Only the first such row is offered for
        // replacement.
        for (int r = 0; r < listaProduseLV->itemCount(); ++r)
            if (listaProduseLV->text(r, colDenumire).trimmed().compare(nume, Qt::CaseInsensitive) == 0) {
                const int raspuns = platform::ui::ask(
                    {QStringLiteral("Atentionare"),
                     QStringLiteral("Produsul ") + nume.toUpper() + QStringLiteral(" este deja in lista in pozitia ")
                         + QString::number(r + 1)
                         + QStringLiteral(".\r\n\r\nDoriti modificarea pozitiei existente in lista?\r\n\r\nYES - "
                                          "pozitia existenta in lista va fi inlocuita\r\nNO - va fi adaugata o noua "
                                          "pozitie in lista\r\nCancel - renunt"),
                     platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No | platform::ui::Cancel,
                     platform::ui::Cancel});
                // Cancelling here also empties the entry boxes, whereas cancelling the documents
                // question leaves them filled.
                if (raspuns == platform::ui::Cancel) {
                    golesteCampuriProdus();
                    return;
                }
                if (raspuns == platform::ui::Yes)
                    rand = r;
                break;
            }
    }
    // Fourteen values for columns 1 to 14, in the order of the list's columns. The product id goes
    // to column 0 on its own, so value i belongs in column i + 1.
    const QStringList texte{descrServEB->text(),         codReperEB->text(),
                            cantEB->text(),              umLCB->currentText().trimmed(),
                            pretEB->text(),              totalEB->text(),
                            greutateNetaEB->text(),      greutateBrutaEB->text(),
                            totalGreutateNetaEB->text(), totalGreutateBrutaEB->text(),
                            codTarifarEB->text(),        denumireCodTarifarEB->text(),
                            scopOperatiuneEB->text(),    denumireScopOperatiuneEB->text()};
    if (rand < 0)
        listaProduseLV->addItem(idreperEB->text(), texte);
    else {
        listaProduseLV->setText(rand, colIdReper, idreperEB->text());
        for (int i = 0; i < texte.size(); ++i)
            listaProduseLV->setText(rand, i + 1, texte.at(i));
    }
    calculeazaTotalGreutati();
    if (cuVerificari)
        golesteCampuriProdus();
}

// Copies the selected product into the entry boxes. Since setText does not raise textEdited, the
// stored figures appear exactly as saved, with no recalculation and no lookup grid opening.
void TanafPrelRoTransportFM::incarcaProdusSelectat()
{
    const int r = listaProduseLV->selectedRow();
    if (r < 0)
        return;
    idreperEB->setText(listaProduseLV->text(r, colIdReper));
    const QList<QPair<int, QLineEdit *>> casete{
        {colDenumire, descrServEB},       {colCod, codReperEB},
        {colCant, cantEB},                {colPret, pretEB},
        {colTotal, totalEB},              {colGrNeta, greutateNetaEB},
        {colGrBruta, greutateBrutaEB},    {colTotGrNeta, totalGreutateNetaEB},
        {colTotGrBruta, totalGreutateBrutaEB}, {colCodTarifar, codTarifarEB},
        {colDenCodTarifar, denumireCodTarifarEB}, {colCodScop, scopOperatiuneEB},
        {colDenScop, denumireScopOperatiuneEB}};
    for (const auto &c : casete)
        c.second->setText(listaProduseLV->text(r, c.first));
    // The unit is a combo and cannot join the loop over text boxes. A unit that is not in its list
    // falls back to the first entry.
    umLCB->setCurrentIndex(qMax(0, umLCB->findText(listaProduseLV->text(r, colUm))));
}

// Keeps the entry row consistent while the user types. The argument is the box being edited; its
// value is taken as given and the others are derived from it, first quantity, price and total,
// then the weights.
void TanafPrelRoTransportFM::recalculeazaValoriSiGreutati(QWidget *focus)
{
    auto gol = [](QLineEdit *e) { return e->text().trimmed().isEmpty(); };
    auto val = [this](QLineEdit *e) { return citesteNumarLista(e->text()); };
    // Writes only when the text would really change, so a box that already shows the right value
    // is not reset and keeps its cursor and selection.
    auto scrie = [this](QLineEdit *e, double v) {
        const QString t = numar(v);
        if (e->text() != t)
            e->setText(t);
    };
    // A zero divisor leaves the computed box empty.
    auto imparte = [&](QLineEdit *e, double a, double b) {
        if (b == 0)
            e->clear();
        else
            scrie(e, a / b);
    };
    // A known price wins over a known total. Quantity 4 with price 2,5 gives a total of 10; if the
    // price is empty and the total is 10, the price becomes 10 / 4 = 2,5.
    if (focus == cantEB) {
        if (!gol(pretEB))
            scrie(totalEB, val(cantEB) * val(pretEB));
        else if (!gol(totalEB))
            imparte(pretEB, val(totalEB), val(cantEB));
    } else if (focus == pretEB) {
        if (!gol(cantEB))
            scrie(totalEB, val(cantEB) * val(pretEB));
        else if (!gol(totalEB))
            imparte(cantEB, val(totalEB), val(pretEB));
    } else if (focus == totalEB) {
        // For an edited total the quantity is held and the price follows: a total of 12 with
        // quantity 4 gives a price of 3. The quantity is derived only when it is empty and a price
        // is there.
        if (!gol(cantEB))
            imparte(pretEB, val(totalEB), val(cantEB));
        else if (!gol(pretEB))
            imparte(cantEB, val(totalEB), val(pretEB));
    }
    const bool egale = greutateEgalaCB->isChecked();
    // Does nothing unless the equal weights box is ticked; then the edited kind of weight is
    // mirrored on the other, whichever of the two was typed.
    auto copiaza = [&](QLineEdit *din, QLineEdit *in) {
        if (egale && in->text() != din->text())
            in->setText(din->text());
    };
    // The four weight rules; after each, with "NETA = BRUTA" the other kind
    // takes the same values.
    auto perUnitate = [&](QLineEdit *unitar, QLineEdit *linie, QLineEdit *altUnitar, QLineEdit *altaLinie) {
        // The line weight is unit weight times quantity, so 1,5 at quantity 4 gives 6. If either
        // is missing the line weight is emptied, so that a result from earlier values does not
        // remain on screen.
        if (gol(cantEB) || gol(unitar))
            linie->clear();
        else
            scrie(linie, val(cantEB) * val(unitar));
        copiaza(unitar, altUnitar);
        copiaza(linie, altaLinie);
    };
    auto peLinie = [&](QLineEdit *unitar, QLineEdit *linie, QLineEdit *altUnitar, QLineEdit *altaLinie) {
        if (gol(cantEB) || gol(linie))
            linie->clear();
        else
            imparte(unitar, val(linie), val(cantEB));
        // The copies come after the calculation, so the other kind receives the unit weight just
        // derived from the line total and not the one it replaced.
        copiaza(unitar, altUnitar);
        copiaza(linie, altaLinie);
    };
    // Net and gross use the same two rules with the roles swapped: the first pair of boxes is
    // computed and the second pair receives the mirrored values.
    auto neta = [&] { perUnitate(greutateNetaEB, totalGreutateNetaEB, greutateBrutaEB, totalGreutateBrutaEB); };
    auto bruta = [&] { perUnitate(greutateBrutaEB, totalGreutateBrutaEB, greutateNetaEB, totalGreutateNetaEB); };
    auto netaLinie = [&] { peLinie(greutateNetaEB, totalGreutateNetaEB, greutateBrutaEB, totalGreutateBrutaEB); };
    auto brutaLinie = [&] { peLinie(greutateBrutaEB, totalGreutateBrutaEB, greutateNetaEB, totalGreutateNetaEB); };
    if (focus == greutateNetaEB)
        neta();
    else if (focus == greutateBrutaEB)
        bruta();
    else if (focus == totalGreutateNetaEB)
        netaLinie();
    else if (focus == totalGreutateBrutaEB)
        brutaLinie();
    else if (focus == cantEB) {
        // The quantity applies all four rules; each change they make raises
        // the rules again until the row settles.
        const QList<QLineEdit *> greutati{greutateNetaEB, greutateBrutaEB, totalGreutateNetaEB, totalGreutateBrutaEB};
        // The row is settled when a pass leaves all four texts unchanged. The limit of ten passes
        // ends the loop even if rounding kept altering a value.
        for (int pas = 0; pas < 10; ++pas) {
            QStringList inainte;
            for (QLineEdit *e : greutati)
                inainte << e->text();
            // The unit rules must run before the line rules, so that unit weights survive a change
            // of quantity. Going from 2 to 3 at 1,5 each, the line becomes 4,5 and 4,5 / 3 gives
            // 1,5 back. In the reverse order the old line weight 3 would be divided by 3 and the
            // unit weight would turn into 1.
            neta();
            bruta();
            netaLinie();
            brutaLinie();
            QStringList dupa;
            for (QLineEdit *e : greutati)
                dupa << e->text();
            if (dupa == inainte)
                break;
        }
    }
}

// Appends the goods of a stored document to the list. Each line passes through the entry boxes,
// because scrieProdusInLista reads its values from there, so whatever the user had typed in them
// is overwritten.
void TanafPrelRoTransportFM::incarcaProduseDocument(int idDoc)
{
    platform::Query q(principalFM()->facturareDB);
    // A price marked faratva = 1 is used as it is; otherwise the tax is taken out and the result
    // rounded to 2 decimals. The total multiplies that rounded price, so it agrees with the price
    // shown. The outer join keeps lines whose product is not in the catalogue, with their weights
    // null.
    q.setSql(QStringLiteral(
        "SELECT ra.idreper, denprodus, ra.um,  cantitate, \tcase when ra.faratva = 1 then pretfaratva else "
        "round(pretfaratva / (1 + cotatva/100), 2) end as pretfaratva, \t(case when ra.faratva = 1 then pretfaratva "
        "else round(pretfaratva / (1 + cotatva/100), 2) end)*cantitate as total , \tnom.greutate as greutateNeta, "
        "nom.greutate * ra.cantitate AS totalgreutateneta, \tnom.greutatebruta as greutateBruta, nom.greutatebruta * "
        "ra.cantitate AS totalgreutatebruta \tFROM repereaviz ra \tLEFT OUTER JOIN nomenclator as nom on nom.idreper = "
        "ra.idreper \tWHERE ra.iddoc = :piddoc "));
    q.setParam(QStringLiteral("piddoc"), idDoc);
    q.open();
    // A null column becomes an empty box, so a missing weight is seen as missing and not as a
    // number.
    auto text = [&q](const char *camp) {
        const platform::Field f = q.field(QLatin1String(camp));
        return f.isNull() ? QString() : f.asString();
    };
    // An empty result adds nothing. The purpose boxes are not set in the loop, so each line
    // receives the purpose they hold when the load starts.
    for (q.first(); !q.eof(); q.next()) {
        idreperEB->setText(text("idreper"));
        descrServEB->setText(text("denprodus"));
        cantEB->setText(text("cantitate"));
        umLCB->setCurrentIndex(qMax(0, umLCB->findText(text("um"))));
        if (umLCB->findText(text("um")) < 0)
            umLCB->setCurrentIndex(0);
        // The totals come straight from the query. Filling these boxes by code does not start
        // recalculeazaValoriSiGreutati, so the values of one line cannot disturb each other while
        // they are being set.
        pretEB->setText(text("pretfaratva"));
        totalEB->setText(text("total"));
        greutateNetaEB->setText(text("greutateneta"));
        greutateBrutaEB->setText(text("greutatebruta"));
        totalGreutateNetaEB->setText(text("totalgreutateneta"));
        totalGreutateBrutaEB->setText(text("totalgreutatebruta"));
        // The tariff code is not part of the query and is read separately for each product; the
        // three texts are filled in by the call.
        QString id, cod, den;
        utilityFM()->citesteCodTaricProdus(q.field(QStringLiteral("idreper")).asInteger(), id, cod, den);
        codTarifarEB->setText(cod);
        denumireCodTarifarEB->setText(den);
        // Without checks there is no question for each line, so goods are appended even when
        // incomplete or when a product of the same name is already listed.
        scrieProdusInLista(false);
    }
}

// Opens the catalogue, searching for the name typed so far, and copies the chosen product into the
// entry boxes. It is shared by the picker button, the Down key, the "(" key and the double clicks.
void TanafPrelRoTransportFM::alegeProdusDinNomenclator()
{
    TnomenclatorFM *nomenclator = nomenclatorFM();
    nomenclator->denumireCautata = descrServEB->text().trimmed();
    platform::ui::showModal(nomenclator);
    // An id of 0 or less means that nothing was chosen, and the entry boxes stay as they were.
    if (nomenclator->idReperSelectat <= 0)
        return;
    // Prices and weights as plain numbers with every decimal they have.
    platform::FormatSettings &format = platform::formatSettings();
    format.thousandSeparator = QLatin1Char('.');
    format.decimalSeparator = QLatin1Char(',');
    // Up to 15 significant digits show the decimals a value has without the noise of binary
    // fractions: 12.5 becomes "12,5" and 3.0 becomes "3". There is no thousands separator, so the
    // point is replaced only where it marks the decimals.
    auto simplu = [](double v) { return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')); };
    idreperEB->setText(QString::number(nomenclator->idReperSelectat));
    codReperEB->setText(nomenclator->codSelectat);
    descrServEB->setText(nomenclator->denumireSelectata);
    umLCB->setCurrentIndex(qMax(0, umLCB->findText(nomenclator->umSelectata)));
    codTarifarEB->setText(nomenclator->codTaricSelectat);
    denumireCodTarifarEB->setText(nomenclator->denCodTaricSelectat);
    pretEB->setText(simplu(nomenclator->pretFaraTvaSelectat));
    greutateNetaEB->setText(simplu(nomenclator->greutateSelectata));
    // The gross weight has to be copied here because filling the net box by code does not start
    // the recalculation that would mirror it.
    if (greutateEgalaCB->isChecked())
        greutateBrutaEB->setText(greutateNetaEB->text());
    // The quantity is the value still to be given. Typing it runs recalculeazaValoriSiGreutati,
    // which works out the totals from the price and weights just loaded.
    cantEB->setFocus();
}
