// The line list of the invoice window: numbering, loading a line back into
// the entry fields, deleting, sorting, colours, the temporary save and
// restore, the column settings and the spreadsheet export.
#include "invoicing/facturaServ.h"

#include "admin/setareColoaneGridFereastra.h"
#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/culoriLinii.h"
#include "common/office/officeLookups.h"
#include "common/tiparireSabloane.h"
#include "common/utility.h"
#include "platform/ui/eventfilter.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <stdexcept>

namespace {

// Treats the cells of ListView2 as the data of the invoice lines. Selecting a row copies its cells
// into the entry fields, while deleting, sorting and restoring change the rows and then renumber
// them. initLinii has to run first, because it creates the menu commands, export buttons and event
// hooks that lead to most of the other methods. Positions come in two forms: colPoz and pozEB
// count from 0, pozLL and pozitiiLB count from 1. The number of lines also decides which page
// layout boxes can be ticked.
const QString numeFereastra = QStringLiteral("facturaServFM");

} // namespace

// Expects ListView2, listaPM and GroupBox1 to exist already, since it configures and fills them
// but does not create them. What it creates belongs to the window, the menu or the group box
// through Qt parenting, so nothing here needs an explicit delete.
void TfacturaServFM::initLinii()
{
    ListView2->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView2->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette paleta = ListView2->palette();
    paleta.setColor(QPalette::Text, QColor(0, 0, 128)); // navy
    ListView2->setPalette(paleta);
    ListView2->header()->setSectionsClickable(true);
    // The delegate receives a callback instead of fixed colours, so a row's class is worked out
    // from its current cells. The view does not own its delegate; the parent passed here does.
    ListView2->setItemDelegate(new DelegatCuloriLinii(this, [this](int rand) { return culoareLinie(rand); }));

    // A selected line is not written to a customer display: the display
    // writer of the cash-register module is not part of this program yet.
    connect(ListView2, &QTreeWidget::itemClicked, this, [this] { incarcaLinieSelectata(); });
    // Loading on key release lets the list move its selection first, so the arrow keys load the
    // row they arrive at. Auto-repeat releases are skipped: holding an arrow down loads one line
    // at the end, not each line passed.
    ListView2->installEventFilter(new platform::ui::EventFilter(this, [this](QObject *, QEvent *eveniment) {
        if (eveniment->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(eveniment)->isAutoRepeat())
            incarcaLinieSelectata();
        // The filter only watches; returning false lets the list go on handling the event.
        return false;
    }));
    // Deletion happens on the press. The release of the same key then goes through the filter
    // above and loads whichever line is selected by that time.
    onKeyDown(ListView2, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Delete)
            return false;
        ListView2KeyDelete();
        return true;
    });
    connect(ListView2->header(), &QHeaderView::sectionClicked, this,
            [this](int coloana) { ListView2ColumnClick(coloana); });

    // Context menu of the list.
    auto comanda = [this](const char *nume, const QString &text) {
        // The menu owns the action, and the members assigned below are plain pointers to it.
        QAction *a = listaPM->addAction(text);
        a->setObjectName(QLatin1String(nume));
        return a;
    };
    StergePozitiaCurenta1 = comanda("StergePozitiaCurenta1", QStringLiteral("Sterge Pozitia Curenta"));
    AnuleazaCoeficientPozitie1
        = comanda("AnuleazaCoeficientPozitie1", QStringLiteral("Anuleaza Coeficient la POZITIA CURENTA"));
    AnuleazaCoeficientiToate1 = comanda("AnuleazaCoeficientiToate1",
                                        QStringLiteral("Anuleaza Coeficienti la TOATE POZITIILE din document"));
    // The discounts module enables these two when it connects them.
    AnuleazaCoeficientPozitie1->setEnabled(false);
    AnuleazaCoeficientiToate1->setEnabled(false);
    // An ordinary entry with a blank caption serves as a gap between the groups; no handler is
    // connected to it here.
    listaPM->addAction(QStringLiteral(" "));
    RefaDinTemporar1
        = comanda("RefaDinTemporar1", QStringLiteral("REFA pozitiile in FACTURA din ultima salvare temporara"));
    SalveazaTemporar1
        = comanda("SalveazaTemporar1",
                  QStringLiteral("SALVEAZA TEMPORAR pozitiile din FACTURA pentru a continua preluarea mai tarziu"));
    ImportFactura1 = comanda("ImportFactura1", QStringLiteral("Import Factura"));
    ImportFactura1->setEnabled(false);
    SetareColoane1
        = comanda("SetareColoane1", QStringLiteral("Seteaza vizibilitatea coloanelor si latimea lor"));
    SalveazaLatimeColoane1 = comanda("SalveazaLatimeColoane1",
                                     QStringLiteral("Salveaza latimea coloanelor din lista asa cum sunt acum"));
    connect(StergePozitiaCurenta1, &QAction::triggered, this, [this] { StergePozitiaCurenta1Click(); });
    connect(RefaDinTemporar1, &QAction::triggered, this, [this] { RefaDinTemporar1Click(); });
    connect(SalveazaTemporar1, &QAction::triggered, this, [this] { SalveazaTemporar1Click(); });
    connect(SetareColoane1, &QAction::triggered, this, [this] { SetareColoane1Click(); });
    connect(SalveazaLatimeColoane1, &QAction::triggered, this, [this] { SalveazaLatimeColoane1Click(); });
    // With this policy Qt emits a signal instead of opening a menu itself. For a scrolling view
    // the point is in viewport coordinates, which is why the viewport does the mapping to the
    // screen.
    ListView2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &punct) { listaPM->popup(ListView2->viewport()->mapToGlobal(punct)); });

    // The two export buttons sit one over the other at the top right of the list.
    const QString indiciu = QStringLiteral("Exporta in fisier EXCEL lista");
    exportExcelBB = new QPushButton(QStringLiteral("XLS"), this);
    exportExcelBB->setObjectName(QStringLiteral("exportExcelBB"));
    exportExcel2BB = new QPushButton(QStringLiteral("XLS"), this);
    exportExcel2BB->setObjectName(QStringLiteral("exportExcel2BB"));
    for (QPushButton *b : {exportExcelBB, exportExcel2BB}) {
        b->setToolTip(indiciu);
        b->setMaximumWidth(40);
        // Both buttons go into the same grid cell with the same alignment, so they overlap. With
        // any other kind of layout they would stay unplaced children of the window.
        if (auto *grila = qobject_cast<QGridLayout *>(GroupBox1->layout()))
            grila->addWidget(b, 1, 0, Qt::AlignTop | Qt::AlignRight);
    }
    // Done after the loop, because adding to the layout moves the buttons under GroupBox1 and
    // stacking order counts among siblings. The raised button is the one that gets the mouse
    // clicks.
    exportExcel2BB->raise();
    connect(exportExcelBB, &QPushButton::clicked, this, [this] { exportExcelBBClick(); });
    connect(exportExcel2BB, &QPushButton::clicked, this, [this] { exportExcel2BBClick(); });
}

// ---------------------------------------------------------------- numbering

void TfacturaServFM::renumeroteazaPozitii()
{
    // Rewrites colPoz from the row order, counting from 0: three lines get 0, 1 and 2. It has to
    // run again after rows are removed, moved or restored, or the stored positions no longer match
    // the rows.
    for (int i = 0; i < numarLinii(); ++i)
        seteazaTextLinie(i, colPoz, QString::number(i));
}

void TfacturaServFM::completeazaListaPozitii()
{
    // Rebuilt from scratch and counted from 1, so three lines offer 1, 2 and 3 while their colPoz
    // cells hold 0, 1 and 2.
    pozitiiLB->clear();
    for (int i = 1; i <= numarLinii(); ++i)
        pozitiiLB->addItem(QString::number(i));
}

// ------------------------------------------------- the line and the entry fields

void TfacturaServFM::incarcaLinieSelectata()
{
    // Cleared before the early return, so that an empty list does not keep showing the position of
    // a line that is gone.
    pozLL->clear();
    if (numarLinii() == 0)
        return;
    // The reset must come first: some steps below only show a field or fill it when the line has a
    // value, and rely on the reset to have hidden or emptied it.
    initializeazaCampuriLinie();

    const int i = ListView2->selectedRow();
    if (i >= 0) {
        auto text = [&](int coloana) { return textLinie(i, coloana); };
        // A cell holding only spaces counts as empty.
        auto completat = [&](int coloana) { return !text(coloana).trimmed().isEmpty(); };

        // For the third row this shows 3, whereas pozEB below receives the colPoz text, which is 2
        // after numbering.
        pozLL->setText(QString::number(i + 1));
        descrServEB->setText(text(colDenumire));
        codAlternativReperEB->setText(text(colCodAlternativ));
        codAlternativReperEB->setVisible(completat(colCodAlternativ));
        cantEB->setText(text(colCantitate));
        // The unit is looked up by its visible text, then by the item data, and finally typed in
        // as free text if the box is editable. The index is set before the text, because changing
        // the index replaces the edit text.
        const QString um = text(colUm);
        int indexUm = umLCB->findText(um);
        if (indexUm < 0)
            indexUm = umLCB->findData(um);
        umLCB->setCurrentIndex(indexUm);
        if (indexUm < 0 && umLCB->isEditable())
            umLCB->setEditText(um);
        pretEB->setText(text(colPretNomenclator));
        pozEB->setText(text(colPoz));
        coefEB->setText(text(colProcentCoef));
        descrCoefEB->setText(text(colDescriereCoef));
        tvaEB->setText(text(colCotaTva));
        idreperEB->setText(text(colIdReper));
        codReperEB->setText(text(colCodReper));
        idGestEB->setText(text(colIdGestiune));
        denGestEB->setText(text(colGestiune));

        if (completat(colIdGestiune)) {
            // The warehouses of the product at the invoice date, on the line's warehouse.
            redeschideGestiuniProdus();
            // Set after the reopening, so that the key is looked up among the warehouses of this
            // line's product.
            denGestDBLCB->setKeyValue(text(colIdGestiune).trimmed());
        } else if (denGestQ->isActive()) {
            denGestDBLCB->setCurrentIndex(-1);
        }

        valaccizaEB->setText(text(colAcciza));
        idaccizaEB->setText(text(colIdAcciza));
        stocEB->setText(text(colStocDisp));
        idrepernirEB->setText(text(colIdReperNir));
        faraValidareStocCB->setVisible(completat(colIdReper));
        faraValidareStocCB->setChecked(text(colFaraValidareStoc) != QLatin1String("0"));
        idreperavizstornoEB->setText(text(colIdReperAvizStorno));
        if (text(colFaraTva) == QLatin1String("1"))
            faraTvaRB->setChecked(true);
        else
            cuTvaRB->setChecked(true);
        // Only a line with a product id stores its name here; for a free text line the name stays
        // empty, as the reset left it.
        if (!idreperEB->text().trimmed().isEmpty()) {
            denumireProdusIncarcat = text(colDenumire);
            codReperLL->setVisible(true);
            codReperEB->setVisible(true);
            denGestDBLCB->setVisible(true);
        }
        // The reset hid the coefficient fields, so they reappear only for a line that carries a
        // percentage.
        if (!coefEB->text().trimmed().isEmpty()) {
            for (QWidget *w : std::initializer_list<QWidget *>{coef2LL, coef3LL, coefEB, descrCoefEB})
                w->setVisible(true);
        }
        repereTaxareInversaCB->setChecked(text(colTaxareInversa) == QLatin1String("1"));
        departamentLL->setText(text(colDep));
        // Going through a number normalises the key: " 07 " becomes "7". A blank cell is skipped,
        // since it would convert to the key 0.
        if (completat(colIdDepartament))
            departamentDBLCB->setKeyValue(QString::number(text(colIdDepartament).trimmed().toLongLong()));
        grupaLL->setText(text(colGrupa));
        if (completat(colIdGrupa))
            grupaDBLCB->setKeyValue(QString::number(text(colIdGrupa).trimmed().toLongLong()));
        lotEB->setText(text(colLot));
        dataExpirareEB->setText(text(colDataExpirare));
        idrepernirLotEB->setText(text(colIdReperNirLot));
        // Any non-blank content marks the line as a bonus; the cell's value itself is not
        // examined.
        const bool bonus = completat(colBonus);
        bonusCB->setVisible(bonus);
        bonusCB->setChecked(bonus);
        tvadiscountEB->setText(text(colTvaCoeficient));
    }
    // "3/7": the selected position of all the lines.
    utilityFM()->afiseazaPozitieInDocument(ListView2, pozTotalLL);
    // With a position in pozEB the button rewrites that line.
    adaugaBB->setText(QStringLiteral("Modifica"));
}

// Brings the entry fields to the state for adding a new line: pozEB empty and the button reading
// Adauga. incarcaLinieSelectata starts from this state, then fills the fields and changes the
// button to Modifica.
void TfacturaServFM::initializeazaCampuriLinie()
{
    TprincipalFM *principal = principalFM();
    seAdaugaLinieTaxa = false;
    for (QLineEdit *e : {descrServEB, cantEB, pretEB, pozEB, idreperEB, codReperEB, idGestEB, denGestEB})
        e->clear();
    denGestDBLCB->setCurrentIndex(-1);
    coefEB->clear();
    descrCoefEB->clear();
    denumireProdusIncarcat.clear();
    for (QLineEdit *e : {valaccizaEB, idaccizaEB, idrepernirEB, idreperavizstornoEB})
        e->clear();
    nuCompletaAutomatCantitateaCB->setVisible(false);
    // Without this option the product code is hidden and read-only. Loading a product line shows
    // it again but leaves it read-only.
    const bool codRapid = principal->optiune45 != 0;
    codReperLL->setVisible(codRapid);
    codReperEB->setVisible(codRapid);
    codReperEB->setReadOnly(!codRapid);
    nuCompletaAutomatCantitateaCB->setVisible(codRapid);
    for (QWidget *w : std::initializer_list<QWidget *>{coef2LL, coef3LL, coefEB, descrCoefEB})
        w->setVisible(false);
    adaugaBB->setText(QStringLiteral("Adauga"));
    Panel5->setVisible(false);
    stocEB->clear();
    faraValidareStocCB->setVisible(principal->optiune2 != 0 || principal->optiune106 != 0);
    faraValidareStocCB->setChecked(false);
    repereTaxareInversaCB->setChecked(false);
    adapteazaFormatLaNumarulDeLinii();
    // When both currencies are the same, ignoring letter case, and the RON value is not requested,
    // the exchange rate is emptied. In the other cases the rate already entered survives the
    // reset.
    if (monedaDBLCB->keyValue().compare(echivalentMonedaDBLCB->keyValue(), Qt::CaseInsensitive) == 0
        && !afiseazaValoareInRONCB->isChecked()) {
        cursSchimbLL->clear();
        cursSchimbEB->clear();
    }
    observatiiPretLL->clear();
    lotEB->clear();
    idrepernirLotEB->clear();
    dataExpirareEB->clear();
    bonusCB->setVisible(false);
    bonusPanel->setVisible(false);
    for (QLineEdit *e : {cantitateAjunsaEB, marjaCantitateEB, bonusCantitateEB, bonusRecomandatEB, tvadiscountEB})
        e->clear();
    codAlternativReperEB->clear();
    codAlternativReperEB->setVisible(false);
    stocMinimLL->setVisible(false);
}

// ----------------------------------------------------------- layout boxes

void TfacturaServFM::adapteazaFormatLaNumarulDeLinii()
{
    // An active template leaves the boxes exactly as they are, including which of them are
    // enabled.
    if (TtiparireSabloane::citesteSablonFacturaActiv() > 0)
        return;
    // Both are enabled again before the count is checked, so that deleting lines gives a layout
    // back: going from 7 lines to 6 makes factChi2X2CB available again.
    factChi2X2CB->setEnabled(true);
    factChi3X3CB->setEnabled(true);
    const int linii = numarLinii();
    // Up to 3 lines allow both layouts, 4 to 6 lines rule out factChi3X3CB, and from 7 lines on
    // both are ruled out.
    if (linii >= 7) {
        factChi2X2CB->setEnabled(false);
        factChi3X3CB->setEnabled(false);
    } else if (linii >= 4) {
        factChi3X3CB->setEnabled(false);
    } else {
        return;
    }
    // A ticked and still enabled factChi2X2CB wins, then a5CB, otherwise factChiCB. If only
    // factChi3X3CB was ticked when the fourth line arrives, factChiCB is chosen while unticked,
    // and all four end up unticked.
    QCheckBox *ales = factChiCB;
    if (factChi2X2CB->isChecked() && factChi2X2CB->isEnabled())
        ales = factChi2X2CB;
    else if (a5CB->isChecked() && a5CB->isEnabled())
        ales = a5CB;

    // The layout tick rule on the chosen box: at most that one stays ticked.
    const bool bifat = ales->isChecked();
    // Disabling a box does not untick it, so this loop is what removes the tick of a layout that
    // no longer fits.
    for (QCheckBox *c : {a5CB, factChiCB, factChi2X2CB, factChi3X3CB})
        c->setChecked(c == ales && bifat);
    if (factChi2X2CB->isChecked() || factChi3X3CB->isChecked())
        blancoCB->setChecked(false);
    // These three options stay available only while none of the multi-copy layouts and the blank
    // form is ticked.
    const bool condensare = !factChi2X2CB->isChecked() && !factChi3X3CB->isChecked() && !blancoCB->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{maiMulteCB, niv1RB, niv2RB})
        w->setEnabled(condensare);
}

// ------------------------------------------------------------------ deleting

namespace {

// Removes the selected line and brings positions and totals up to date;
// false when no line was selected.
bool stergeLinieSelectata(TfacturaServFM &f)
{
    if (f.numarLinii() == 0 || f.ListView2->selectedRow() < 0)
        return false;
    utilityFM()->stergeElementSelectat(f.ListView2);
    // The rows below the deleted one move up, so a position kept here would now point to a
    // different line: after removing row 2, the former row 3 is row 2.
    f.pozEB->clear();
    f.completeazaListaPozitii();
    f.renumeroteazaPozitii();
    f.afiseazaTotaluri();
    return true;
}

} // namespace

void TfacturaServFM::StergePozitiaCurenta1Click()
{
    // Asked before anything changes, so a refusal leaves the list, the totals and the layout boxes
    // untouched.
    if (!verificaListareAnterioara())
        return;
    stergeLinieSelectata(*this);
    adapteazaFormatLaNumarulDeLinii();
}

void TfacturaServFM::ListView2KeyDelete()
{
    stergeLinieSelectata(*this);
    adapteazaFormatLaNumarulDeLinii();
    // If the list selects another row after the removal, that line is loaded; otherwise there is
    // nothing to load.
    if (ListView2->selectedRow() >= 0)
        incarcaLinieSelectata();
}

// ------------------------------------------------------------------- sorting

void TfacturaServFM::ListView2ColumnClick(int coloana)
{
    // The helper counts the caption column as 1.
    utilityFM()->ordoneazaListaDupaColoana(coloana + 1, ListView2);
    // Positions follow the visible order, so sorting changes the number that a line carries.
    renumeroteazaPozitii();
}

// Returns -1, 0 or 1 by comparing the VAT rates as whole numbers, so 9 comes before 19, which a
// text comparison would reverse. With setting 44 off all lines count as equal and the cells are
// not read.
int TfacturaServFM::comparaLiniiDupaTva(int linie1, int linie2)
{
    if (!utilityFM()->citesteSetare(44))
        return 0;
    auto cota = [this](int linie) {
        const QString text = textLinie(linie, colCotaTva).trimmed();
        bool ok = false;
        const long long valoare = text.toLongLong(&ok);
        // An empty or fractional rate also ends here, because only whole numbers convert.
        if (!ok)
            throw std::invalid_argument(
                QStringLiteral("'%1' nu este un numar intreg valid").arg(text).toStdString());
        return valoare;
    };
    const long long a = cota(linie1);
    const long long b = cota(linie2);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Returns row indexes and leaves the list itself as it is. Rates 19, 9, 19 and 5 in rows 0 to 3
// give the order 3, 1, 0, 2.
QList<int> TfacturaServFM::ordineLiniiDupaTva()
{
    QList<int> ordine;
    for (int i = 0; i < numarLinii(); ++i)
        ordine.append(i);
    if (!utilityFM()->citesteSetare(44))
        return ordine;
    // Read every rate once: a bad one stops before anything is ordered.
    for (int i = 0; i < numarLinii(); ++i)
        comparaLiniiDupaTva(i, i);
    // The stable sort keeps lines of equal rate in list order. With a single line it compares
    // nothing, so the loop above is what reports a bad rate there.
    std::stable_sort(ordine.begin(), ordine.end(),
                     [this](int a, int b) { return comparaLiniiDupaTva(a, b) < 0; });
    return ordine;
}

TfacturaServFM::CuloareLinie TfacturaServFM::culoareLinie(int linie) const
{
    // Tested first, so a line without a product is free text whatever its stock flag holds.
    if (textLinie(linie, colIdReper).trimmed().isEmpty())
        return CuloareLinie::TextLiber;
    if (textLinie(linie, colFaraValidareStoc).trimmed() == QLatin1String("1"))
        return CuloareLinie::ProdusFaraValidareStoc;
    return CuloareLinie::Produs;
}

// ---------------------------------------------------- temporary save and restore

void TfacturaServFM::SalveazaTemporar1Click()
{
    // The key "fs" has to be the same as in RefaDinTemporar1Click, or the restore would look for a
    // different save.
    utilityFM()->salveazaListaInTemporara(QStringLiteral("fs"), ListView2);
}

void TfacturaServFM::RefaDinTemporar1Click()
{
    utilityFM()->refaceListaDinTemporara(QStringLiteral("fs"), ListView2);
    // Totals, the position list and colPoz all depend on the rows, so they are rebuilt once the
    // rows are back. With no rows the two numbering loops simply do nothing.
    afiseazaTotaluri();
    completeazaListaPozitii();
    renumeroteazaPozitii();
}

// ------------------------------------------------------------ column settings

void TfacturaServFM::SetareColoane1Click()
{
    // Passes the same window name as SalveazaLatimeColoane1Click, so both commands refer to this
    // window in the same way.
    seteazaColoaneListaFereastra(this, numeFereastra, ListView2, ListView2->objectName(),
                                 QStringLiteral("Continut factura"));
}

void TfacturaServFM::SalveazaLatimeColoane1Click()
{
    utilityFM()->salveazaLatimiColoaneLista(ListView2, numeFereastra);
}

// ------------------------------------------------------------------ export

void TfacturaServFM::exportExcelBBClick()
{
    office::exportaListViewInExcel(ListView2, QStringLiteral("Continut Factura"),
                                   QStringLiteral("Lista produse Factura "));
}

void TfacturaServFM::exportExcel2BBClick()
{
    // Exports the same list as exportExcelBBClick; the two differ only in the captions passed.
    office::exportaListViewInExcel(ListView2, QStringLiteral("Continut FACTURA"),
                                   QStringLiteral("Lista produse FACTURA"));
}
