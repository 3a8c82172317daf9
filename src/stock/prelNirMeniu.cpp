// The goods-received note window's frame: activation, the per-user column
// layout of the line list, sorting and exporting the list, the lines parked
// for later, the reception prices written back to the catalogue, the small
// aids of the line being entered, and the main menu that repeats the
// commands of the field and list menus.
#include "stock/prelNir.h"

#include "stock/importNIR.h"

#include "admin/ajutorFerestre.h"
#include "admin/setareColoaneGridFereastra.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "catalog/alegeMaterial.h"
#include "catalog/utilityNomenclator.h"
#include "common/office/officeGridExport.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "stock/motorStocCautari.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/prelNirInterne.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// One key stands for this window in the column layout calls, the window registration and the help
// lookup. A layout saved from the list menu is read back in FormActivate under the same text, so
// those calls must keep sharing it.
const QString numeFereastraPrelNirMeniu = QStringLiteral("prelNirFM");

// Shows the checked state in the caption's weight as well. The font is copied, changed and set
// again, because the widget's own font cannot be changed in place.
void ingrosaBifat(QCheckBox *b)
{
    QFont f = b->font();
    f.setBold(b->isChecked());
    b->setFont(f);
}

} // namespace

// Builds the menu bar by copying captions out of the field menus as they stand at this moment. It
// must therefore run after those menus are filled and after conecteazaAjutoareLinie, which creates
// ImportSTOCURINIR1 and adds an entry to PopupMenu4. An action added to a field menu later would
// not show up here, and a caption changed later would not follow.
void TprelNirFM::construiesteMeniuPrincipal()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *m = MainMenu1->addMenu(QStringLiteral("Functionalitati in Fereastra"));
    // Returns the new action so that a caller can adjust it, as the last-prices entry below does
    // with setEnabled. The window is the connection's context object, so the handler is dropped
    // together with the window.
    auto geaman = [this](QMenu *meniu, const QString &text, std::function<void()> handler) {
        QAction *a = meniu->addAction(text);
        connect(a, &QAction::triggered, this, std::move(handler));
        return a;
    };
    geaman(m, QStringLiteral("Adauga firma Furnizor"), [this] { cautaFirmaBBClick(); });
    geaman(m, QStringLiteral("Sterge pozitia curenta"), [this] { Stergepozitiacurenta1Click(); });
    m->addSeparator();
    geaman(m, QStringLiteral("Refa pozitiile in NIR din ultima salvare temporara"),
           [this] { RefapozitiileinNIRdinultimasalvaretemporara1Click(); });
    geaman(m, QStringLiteral("Salveaza TEMPORAR pozitiile din NIR pentru a continua preluarea mai tarziu"),
           [this] { SalveazatemporarpozitiiledinNIRpentruacontinuapreluareamaitarziu1Click(); });
    m->addSeparator();
    geaman(m, QStringLiteral("Actualizeaza pret in nomenclator la produsul selectat"),
           [this] { Actualizeazapretinnomenclatorlaprodusulselectat1Click(); });
    geaman(m, QStringLiteral("Actualizeaza pret in nomenclator la TOATE produsele din lista"),
           [this] { Actualizeazapretinnomenclatorlatoateprodusele1Click(); });
    geaman(m, QStringLiteral("Repartizeaza cheltuieli transport la pozitia selectata"),
           [this] { Repartizeazacheltuielitransport1Click(); });
    m->addSeparator();
    geaman(m, QStringLiteral("Preia Modalitate Noua de Plata"), [this] { Modalitatenoua1Click(); });
    // The field menus' commands.
    auto dinMeniu = [this, geaman](QMenu *tinta, QMenu *sursa) {
        // Each copy triggers the source action instead of calling a handler of its own, so a field
        // command keeps a single implementation whichever menu it is picked from.
        for (QAction *a : sursa->actions())
            if (!a->isSeparator())
                geaman(tinta, a->text(), [a] { a->trigger(); });
    };
    dinMeniu(m, PopupMenuSerie);
    dinMeniu(m, PopupMenuGestiune);
    QMenu *curs = m->addMenu(QStringLiteral("Curs Valutar"));
    QMenu *valuta = m->addMenu(QStringLiteral("NIR la Factura in Valuta"));
    // The caption's first word picks the submenu: texts starting with "Converteste" go under the
    // foreign-currency note, the others under the exchange rate. Rewording such a caption moves
    // its entry.
    for (QAction *a : PopupMenuMoneda->actions())
        geaman(a->text().startsWith(QLatin1String("Converteste")) ? valuta : curs, a->text(), [a] { a->trigger(); });
    dinMeniu(m, PopupMenuUm);
    dinMeniu(m, PopupMenuLocatie);
    dinMeniu(m, PopupMenuGrupa);
    // The enabled state is decided once, while the menu is built; existaListaPreturiIntrare is not
    // asked again when the menu opens.
    geaman(m, QStringLiteral("Afiseaza ultimele preturi de intrare de la furnizori pentru produsul selectat"),
           [this] { Afiseazaultimelepreturideintraredelafurnizoripentruprodusulselectat1Click(); })
        ->setEnabled(existaListaPreturiIntrare());
    geaman(m, ImportSTOCURINIR1->text(), [this] { ImportSTOCURINIR1Click(); });
    m->addAction(QStringLiteral("Goleste campuri din zona Produse"));
    m->addAction(QStringLiteral("Preia produse din AVIZ"))->setVisible(false);
    QMenu *valori = m->addMenu(QStringLiteral("Completeaza valori in casute"));
    dinMeniu(valori, PopupMenu4);
    m->addSeparator();
    geaman(m, QStringLiteral("Configurare APLICATIE"), [this] { Image1Click(); });
    // Help sits directly on the bar as an action. The address is looked up at each click, and an
    // empty one makes the click do nothing.
    connect(MainMenu1->addAction(QStringLiteral("Help NIR")), &QAction::triggered, this, [] {
        const QString adresa = adresaAjutor(numeFereastraPrelNirMeniu);
        if (!adresa.isEmpty())
            utilityFM()->deschideAdresaWeb(adresa);
    });
    // The bar is placed through the window's layout, so the layout has to exist before this method
    // is called.
    layout()->setMenuBar(MainMenu1);
}

// Adds the list commands to the popup menus and wires the entry boxes to their handlers. It is
// meant for one call per window: a second one would append the entries again and connect each
// signal twice, so that a single Delete or header click would be handled twice.
void TprelNirFM::conecteazaAjutoareLinie()
{
    // The line list's own menu grows the list commands.
    PopupMenuLista->addSeparator();
    auto lista = [this](const QString &text, std::function<void()> handler) {
        connect(PopupMenuLista->addAction(text), &QAction::triggered, this, std::move(handler));
    };
    lista(QStringLiteral("Refa pozitiile in NIR din ultima salvare temporara"),
          [this] { RefapozitiileinNIRdinultimasalvaretemporara1Click(); });
    lista(QStringLiteral("Salveaza TEMPORAR pozitiile din NIR pentru a continua preluarea mai tarziu"),
          [this] { SalveazatemporarpozitiiledinNIRpentruacontinuapreluareamaitarziu1Click(); });
    PopupMenuLista->addSeparator();
    lista(QStringLiteral("Actualizeaza pret in nomenclator la produsul selectat"),
          [this] { Actualizeazapretinnomenclatorlaprodusulselectat1Click(); });
    lista(QStringLiteral("Actualizeaza pret in nomenclator la TOATE produsele din lista"),
          [this] { Actualizeazapretinnomenclatorlatoateprodusele1Click(); });
    PopupMenuLista->addSeparator();
    // Kept in a member, unlike its neighbours, because construiesteMeniuPrincipal takes the
    // caption from it.
    ImportSTOCURINIR1 = PopupMenuLista->addAction(QStringLiteral("Import STOCURI / Factura - Aviz intrare"));
    ImportSTOCURINIR1->setObjectName(QStringLiteral("ImportSTOCURINIR1"));
    connect(ImportSTOCURINIR1, &QAction::triggered, this, [this] { ImportSTOCURINIR1Click(); });
    PopupMenuLista->addAction(QStringLiteral("Preia produse din AVIZ"))->setVisible(false);
    PopupMenuLista->addSeparator();
    lista(QStringLiteral("Seteaza vizibilitatea coloanelor si latimea lor"),
          [this] { Setazavizibilitateacoloanelorsilatimealor1Click(); });
    lista(QStringLiteral("Salveaza latimea coloanelor din lista asa cum sunt acum"),
          [this] { Salveazalatimeacoloanelordinlistaasacumsuntacum1Click(); });
    connect(PopupMenu4->addAction(QStringLiteral("Calculeaza pretul furnizor fara TVA")), &QAction::triggered, this,
            [this] { CalculeazapretulfurnizorfaraTVA1Click(); });

    // The header reports columns counted from 0; ListView1ColumnClick does the shift that the
    // sorting helper needs.
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int c) { ListView1ColumnClick(c); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });

    // Copied as typed.
    connect(cant1EB, &QLineEdit::textEdited, this, [this] { cant1EBKeyUp(); });
    // textEdited is emitted for the user's typing and not for setText. Prices written by code,
    // such as the supplier price calculated from the reception price, therefore do not set off the
    // copy in the other direction.
    connect(pret1EB, &QLineEdit::textEdited, this, [this] { pret1EBKeyUp(); });
    connect(pretValutaFEB, &QLineEdit::textEdited, this, [this] { pretValutaFEBKeyUp(); });
    // The tooltip is refreshed on leaving the box, so a lot number longer than the box can still
    // be read in full.
    onExit(lotEB, [this] { lotEB->setToolTip(QStringLiteral("LOT = ") + lotEB->text()); });
    // The expiry date only from the calendar; Backspace still edits it.
    interfata::laClick(dataExpirareEB, [this] { dataExpirareEBClick(); });
    onKeyPress(dataExpirareEB, [this](QChar &tasta) {
        // Backspace (8) and Delete (127) pass through as characters, which leaves a way to correct
        // or empty the date.
        if (tasta == QChar(8) || tasta == QChar(127))
            return;
        // A null character replaces the typed one, so no free text enters the date; the calendar
        // opens instead.
        tasta = QChar();
        dataExpirareEBClick();
    });
    // Down arrow in the name or code box: the product picker searching by it.
    onKeyDown(denEB, [this](int tasta, Qt::KeyboardModifiers) {
        // Other keys are answered with false, which leaves them to the box itself.
        if (tasta != Qt::Key_Down)
            return false;
        alegereDinDenumire = true;
        cautaInPicker(true, denEB->text());
        return true;
    });
    onKeyDown(codEB, [this](int tasta, Qt::KeyboardModifiers) {
        // Enter accepts the code as typed and moves on to the quantity, without opening the
        // picker.
        if (tasta == Qt::Key_Return || tasta == Qt::Key_Enter) {
            cant1EB->setFocus();
            return true;
        }
        if (tasta != Qt::Key_Down)
            return false;
        cautaInPicker(false, codEB->text());
        return true;
    });
    // Delete: the selected line goes, the one now in its place is loaded for
    // editing with its position.
    onKeyDown(ListView1, [this](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Delete)
            return false;
        // With no row selected the key still counts as handled, and neither the list nor the
        // totals are touched.
        if (ListView1->selectedRow() < 0)
            return true;
        utilityFM()->stergeElementSelectat(ListView1);
        renumeroteazaPozitii();
        actualizeazaTotaluri();
        adaugProdBB->setText(QStringLiteral("Adauga pozitie in NIR"));
        const int rand = ListView1->selectedRow();
        if (rand >= 0) {
            incarcaPozitieInCampuri(rand);
            pozEB->setText(textLinie(rand, colPoz));
        } else {
            // No row is selected any more, for instance after the last line went, so the position
            // box must not keep the number of a deleted line.
            pozEB->clear();
        }
        return true;
    });
    onKeyPress(nrNIREB, [](QChar &tasta) { utilityFM()->filtreazaTastaNumarIntreg(tasta); });
    for (QCheckBox *b : {afiseazaCodProdusCB, tvaLaIncasareCB})
        connect(b, &QCheckBox::toggled, this, [b] { ingrosaBifat(b); });
}

// ------------------------------------------------------------ activation

void TprelNirFM::FormActivate()
{
    // The connection is checked before anything else. The list's columns are then initialised
    // before the saved layout is applied to them, and the check of rights on the window closes the
    // sequence.
    TutilityFM *u = utilityFM();
    u->verificaConexiunea();
    u->initializeazaColoaneLista(ListView1, numeFereastraPrelNirMeniu);
    u->aplicaColoaneLista(ListView1, numeFereastraPrelNirMeniu);
    u->inregistreazaFereastra(numeFereastraPrelNirMeniu, QStringLiteral("Preluare produse in Nomenclatorul de produse"),
                              windowTitle(), 1, QString());
    u->verificaDreptFereastra(this);
}

// Opens the column settings under the window key plus the list's name; "Continut NIR" is the
// caption handed to that dialog.
void TprelNirFM::Setazavizibilitateacoloanelorsilatimealor1Click()
{
    seteazaColoaneListaFereastra(this, numeFereastraPrelNirMeniu, ListView1, QStringLiteral("ListView1"),
                                 QStringLiteral("Continut NIR"));
}

// Stores the widths as they are on screen now, under the key from which FormActivate applies the
// layout at the next activation.
void TprelNirFM::Salveazalatimeacoloanelordinlistaasacumsuntacum1Click()
{
    utilityFM()->salveazaLatimiColoaneLista(ListView1, numeFereastraPrelNirMeniu);
}

// ------------------------------------------------------------ the list

void TprelNirFM::ListView1ColumnClick(int coloana)
{
    // The helper counts the caption column as 1.
    utilityFM()->ordoneazaListaDupaColoana(coloana + 1, ListView1);
    // Sorting moves whole rows with their old position numbers, so these are given out again in
    // the order now shown.
    renumeroteazaPozitii();
}

void TprelNirFM::BitBtn4Click()
{
    office::exportaListViewInExcel(ListView1, QStringLiteral("Continut NIR"), QStringLiteral("Lista produse NIR "));
}

void TprelNirFM::SalveazatemporarpozitiiledinNIRpentruacontinuapreluareamaitarziu1Click()
{
    // The name "nir" identifies the parked list and must match the one used by the restoring
    // method below.
    utilityFM()->salveazaListaInTemporara(QStringLiteral("nir"), ListView1);
}

void TprelNirFM::RefapozitiileinNIRdinultimasalvaretemporara1Click()
{
    // Lines are not brought back until the note's header passes its check; on failure the present
    // list stays as it is.
    if (!verificaAntetNir())
        return;
    utilityFM()->refaceListaDinTemporara(QStringLiteral("nir"), ListView1);
    // Restoring fills the list directly, so the row colours, the totals and the position numbers
    // have to be rebuilt afterwards.
    for (int i = 0; i < numarLinii(); ++i)
        coloreazaLinie(i);
    actualizeazaTotaluri();
    renumeroteazaPozitii();
}

// ------------------------------------------- reception prices into the catalogue

void TprelNirFM::actualizeazaPretNomenclatorPozitie(int rand)
{
    // The catalogue price is stored by product id. A line without one, such as a product not yet
    // in the catalogue, is passed over without a message, which lets the update of the whole list
    // go on to the next row.
    const QString idReper = textLinie(rand, colIdReper).trimmed();
    if (idReper.isEmpty())
        return;
    // Called ahead of textInNumar here and in the price calculations below; keep that order
    // wherever a price text is turned into a number.
    separatoriFirma();
    // In this column "0" marks a price with VAT. It selects the column to read and is passed on as
    // the flag 0 (with VAT) or 1 (without).
    const bool cuTva = textLinie(rand, colCuFaraTva).trimmed() == QLatin1String("0");
    QString moneda = QStringLiteral("RON");
    int coloana = cuTva ? colPretRecepCuTva : colPretRecepFaraTva;
    // A note in foreign currency replaces both the currency and the source column but leaves the
    // VAT flag alone. A line marked "0" gives the with-VAT price in RON on a plain note; on a EUR
    // note it gives the reception price in EUR, still with flag 0.
    if (verificaNirInValuta()) {
        moneda = codValuta();
        coloana = colPretValutaReceptie;
    }
    double pret = 0;
    try {
        pret = utilityFM()->textInNumar(textLinie(rand, coloana));
    } catch (const std::invalid_argument &) {
        // A price that cannot be read as a number leaves the catalogue price as it was, instead of
        // writing the initial 0.
        return;
    }
    // The price goes to the warehouse chosen in the note's header at this moment, not to one read
    // from the line.
    cautariStoc::actualizeazaPretGestiune(principalFM()->facturareDB, pret, cuTva ? 0 : 1, moneda, idReper.toInt(),
                                          gestDBLCB->keyValue().toInt(), false);
}

void TprelNirFM::Actualizeazapretinnomenclatorlaprodusulselectat1Click()
{
    const int rand = ListView1->selectedRow();
    if (numarLinii() == 0 || rand < 0) {
        prelnir::mesajAtentie(
            QStringLiteral("Selectati pozitia din NIR pentru care doriti actualizarea pretului in nomenclator"),
            QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
        return;
    }
    actualizeazaPretNomenclatorPozitie(rand);
    // Rows count from 0 and the message from 1, so row 0 is reported as 1.
    prelnir::mesajAtentie(QStringLiteral("Pret actualizat cu succes in nomenclator la poztia")
                              + QString::number(rand + 1),
                          QStringLiteral("SUCCES"));
}

void TprelNirFM::Actualizeazapretinnomenclatorlatoateprodusele1Click()
{
    if (numarLinii() == 0) {
        prelnir::mesajAtentie(QStringLiteral("Adaugati cel putin o pozitie in NIR!"), QStringLiteral("Atentionare"),
                              platform::ui::Icon::Warning);
        return;
    }
    // Rows are written from top to bottom. If a product appears on two lines, the price of the
    // lower one is written last and stays.
    for (int i = 0; i < numarLinii(); ++i)
        actualizeazaPretNomenclatorPozitie(i);
    prelnir::mesajAtentie(QStringLiteral("Preturi actualizate cu succes in nomenclator"), QStringLiteral("SUCCES"));
}

// ------------------------------------------------ aids of the line being entered

// The supplier price without VAT from the reception price and the VAT rates.
void TprelNirFM::CalculeazapretulfurnizorfaraTVA1Click()
{
    if (prelnir::gol(pret2EB)) {
        prelnir::mesajAtentie(QStringLiteral("Completati pretul la receptie"));
        pret2EB->setFocus();
        return;
    }
    // One rate is enough, because the missing one is filled in below; with both empty there is
    // nothing to start from.
    if (prelnir::gol(tva1EB) && prelnir::gol(tva2EB)) {
        prelnir::mesajAtentie(
            QStringLiteral("Completati cel putin una din cotele de TVA ale produsului(la receptie sau la "
                           "furnizor)!"));
        tva2EB->setFocus();
        return;
    }
    // A missing supplier rate (tva2EB) is taken from the reception rate, or set to 0 when the
    // company does not pay VAT. A missing reception rate (tva1EB) comes from the last supplier
    // rate stored for the product and, if there is none or the line has no product id, from option
    // 85.
    if (!prelnir::gol(tva1EB) && prelnir::gol(tva2EB)) {
        tva2EB->setText(firmaNeplatitoareTva ? QStringLiteral("0") : tva1EB->text().trimmed());
    } else if (prelnir::gol(tva1EB)) {
        QString cota
            = prelnir::gol(idreperEB) ? QString() : office::citesteUltimaCotaTvaFurnizor(idreperEB->text().trimmed());
        if (cota.trimmed().isEmpty())
            cota = QString::number(principalFM()->optiune85);
        tva1EB->setText(cota.trimmed());
    }
    separatoriFirma();
    TutilityFM *u = utilityFM();
    // The reception price is already without VAT, so it is copied over as it stands.
    if (faraTvaRB->isChecked()) {
        pret1EB->setText(pret2EB->text());
        return;
    }
    // Takes the VAT out of a price that contains it: 119 at a rate of 19 gives 119 / 1.19 = 100.
    // The division uses the reception rate, since it is the reception price that is being reduced.
    const double pret = u->textInNumar(pret2EB->text()) / (1 + u->textInNumar(tva1EB->text()) / 100);
    pret1EB->setText(formateaza(pret, nrZecimalePretFurnizor));
}

// The received quantity follows the supplier's quantity. Emptying the first box leaves the second
// as it was, so a quantity already there is not wiped.
void TprelNirFM::cant1EBKeyUp()
{
    if (!prelnir::gol(cant1EB))
        cant2EB->setText(cant1EB->text());
}

// The same copy for prices in foreign currency, done only while copiazaPretFurnizorLaReceptie is
// on.
void TprelNirFM::pretValutaFEBKeyUp()
{
    if (copiazaPretFurnizorLaReceptie && !prelnir::gol(pretValutaFEB))
        pretValutaREB->setText(pretValutaFEB->text());
}

void TprelNirFM::pret1EBKeyUp()
{
    if (!copiazaPretFurnizorLaReceptie || prelnir::gol(pret1EB))
        return;
    separatoriFirma();
    TutilityFM *u = utilityFM();
    try {
        // A company that does not pay VAT carries the tax in its reception price: 100 at 19
        // becomes 100 * 1.19 = 119. Otherwise the text is copied unchanged.
        if (firmaNeplatitoareTva)
            pret2EB->setText(formateaza(u->textInNumar(pret1EB->text()) * (1 + u->textInNumar(tva1EB->text()) / 100),
                                        nrZecimalePretReceptie));
        else
            pret2EB->setText(pret1EB->text());
    } catch (const std::invalid_argument &) {
        return; // a price still being typed
    }
    // Reached only after a successful copy, so a price that cannot be read yet leaves the VAT
    // choice alone.
    faraTvaRB->setChecked(true);
}

// Prepares the shared picker and then opens it through the same method as the picker button. The
// click handlers are called by hand because setChecked does not emit clicked; they run before the
// search text is put in.
void TprelNirFM::cautaInPicker(bool dupaDenumire, const QString &text)
{
    TalegeMaterialFM *picker = alegeMaterialFM();
    if (dupaDenumire) {
        picker->denRB->setChecked(true);
        picker->denRBClick();
    } else {
        picker->codRB->setChecked(true);
        picker->codRBClick();
    }
    picker->denmatEB->setText(text);
    alegeMaterBBClick();
}

void TprelNirFM::dataExpirareEBClick()
{
    // The call returns once the calendar is closed, and the date it holds then is written in the
    // form used by the date boxes of this window.
    platform::ui::showModal(calendarFM());
    dataExpirareEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
}

// ------------------------------------------------------------ file import

void TprelNirFM::ImportSTOCURINIR1Click()
{
    // The import window is modal, so the refresh below runs on the list as it was left when that
    // window closed.
    platform::ui::showModal(importNIRFM());
    // Whether or not lines came: totals, the catalogue-price box, positions.
    for (int i = 0; i < numarLinii(); ++i)
        coloreazaLinie(i);
    actualizeazaTotaluri();
    actualizeazaPreturiImportCB->setVisible(true);
    renumeroteazaPozitii();
}
