// The till's product search by name, the step after the quantity, the
// minimum-stock warnings and the operations of the receipt-lines list
// (delete, sort, export, column settings, font size).

#include "fiscal/cmEmiteBonFiscal.h"

#include "admin/setareColoaneGridFereastra.h"
#include "app/principal.h"
#include "catalog/alegeMaterial.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "fiscal/liniiBonFiscal.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"
#include "stock/stocLaData.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Finds products by name. Spaces become wildcards, so "%lapte 1l%" turns into "%lapte%1l%" and
// matches the words in that order with anything between them. The outer joins give one row for
// each warehouse of a product, so a product kept in two warehouses counts as two hits, and one
// kept in none still appears if the condition put in %1 allows nulls. The price, currency and VAT
// flag read later by name come from gn.*.
const QString kCautareDupaDenumire = QStringLiteral(
    "SELECT n.idreper, n.iddenreper, n.cod, n.um, n.idcotatva, n.idacciza, n.valacciza, n.nuafisa, denreper_ro, "
    "gn.idgestiune, gn.*, \t(SELECT cotatva FROM cotatva WHERE idcotatva = n.idcotatva) AS cotatva, cantaribil, "
    "n.fractie \tFROM denreper dr, nomenclator n \tLEFT OUTER JOIN gest_nom AS gn ON  n.idreper=gn.idreper \tLEFT "
    "JOIN gestiune AS g ON gn.idgestiune = g.idgestiune \tWHERE UPPER(TRIM(dr.denreper_ro)) LIKE "
    "UPPER(TRIM(REPLACE(:pdenreper, ' ', '%'))) and  n.iddenreper = dr.iddenreper AND %1 \tORDER BY g.ordine, "
    "gn.idgestiune ");

// Writes a number with a decimal comma and no useless zeros: 12.5 becomes "12.500000", then
// "12.5", then "12,5".
QString simpluCmEmiteBonFiscalCautare(double v)
{
    QString t = QString::number(v, 'f', 6);
    // The test for the point protects whole numbers: 100 goes from "100.000000" to "100." and then
    // "100", where the loop ends because no point is left, so its own zeros survive.
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The box layout that holds `w` directly, searched from `l` down.
QBoxLayout *cutieCu(QLayout *l, QWidget *w, int &pozitie)
{
    // Items that are widgets or spacers have no layout, so the recursion below arrives here with
    // null quite normally.
    if (!l)
        return nullptr;
    // pozitie is overwritten at each box tried, also with -1, so it means something only when the
    // function returns a box.
    if (auto *b = qobject_cast<QBoxLayout *>(l); b && (pozitie = b->indexOf(w)) >= 0)
        return b;
    for (int i = 0; i < l->count(); ++i)
        if (QBoxLayout *b = cutieCu(l->itemAt(i)->layout(), w, pozitie))
            return b;
    return nullptr;
}

} // namespace

// Adds the search and list parts to a window whose basic fields already exist: stocLL, ListView2,
// descrServEB, cantEB, idreperEB and stocEB are used without a test. From then on the handlers are
// driven by the fields themselves, whether a person or the program changes them.
void TcmEmiteBonFiscalFM::construiesteCautare()
{
    // The minimum-stock label takes the stock label's place when shown.
    stocMinimLL = new QLabel(QStringLiteral("Stoc minim"), stocLL->parentWidget());
    stocMinimLL->setObjectName(QStringLiteral("stocMinimLL"));
    stocMinimLL->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    stocMinimLL->setVisible(false);
    if (auto *g = qobject_cast<QGridLayout *>(stocLL->parentWidget()->layout())) {
        const int i = g->indexOf(stocLL);
        int r = 0, c = 0, rs = 1, cs = 1;
        if (i >= 0) {
            // Both labels share one grid cell, so they would overlap if shown together;
            // stocEBChange sees to it that one at most is visible.
            g->getItemPosition(i, &r, &c, &rs, &cs);
            g->addWidget(stocMinimLL, r, c, rs, cs);
        }
    }

    // The list's buttons, under it.
    auto *bara = new QWidget(ListView2->parentWidget());
    auto *h = new QHBoxLayout(bara);
    h->setContentsMargins(0, 0, 0, 0);
    stergePozitieDinBonBB = new QPushButton(QStringLiteral("Sterge din bon pozitia"), bara);
    stergePozitieDinBonBB->setObjectName(QStringLiteral("stergePozitieDinBonBB"));
    BitBtn7 = new QPushButton(QStringLiteral("Sterge toate pozitiile din bon"), bara);
    BitBtn7->setObjectName(QStringLiteral("BitBtn7"));
    BitBtn12 = new QPushButton(QStringLiteral("Excel"), bara);
    BitBtn12->setObjectName(QStringLiteral("BitBtn12"));
    BitBtn12->setToolTip(QStringLiteral("Exporta in fisier EXCEL lista"));
    h->addWidget(stergePozitieDinBonBB);
    h->addWidget(BitBtn7);
    h->addStretch();
    h->addWidget(BitBtn12);
    int pozitie = -1;
    // Looks through nested layouts for the box that holds the list, and puts the buttons right
    // after it.
    if (QBoxLayout *b = cutieCu(ListView2->parentWidget()->layout(), ListView2, pozitie))
        b->insertWidget(pozitie + 1, bara);
    connect(stergePozitieDinBonBB, &QPushButton::clicked, this, [this] { stergePozitieDinBonBBClick(); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    connect(BitBtn12, &QPushButton::clicked, this, [this] {
        office::exportaListViewInExcel(ListView2, QStringLiteral("Continut BON FISCAL"),
                                            QStringLiteral("Lista produse BON FISCAL "));
    });

    // The list's pop-up: column settings and widths; its double click opens it.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto *coloane = new QAction(QStringLiteral("Seteaza vizibilitatea coloanelor si latimea lor"), ListView2);
    coloane->setObjectName(QStringLiteral("Seteazavizibilitateacoloanelorsilatimealor1"));
    auto *latimi = new QAction(QStringLiteral("Salveaza latimea coloanelor din lista asa cum sunt acum"), ListView2);
    latimi->setObjectName(QStringLiteral("Salveazalatimeacoloanelordinlistaasacumsuntacum1"));
    // The actions belong to the list and not to PopupMenu1. The double click below refills the
    // menu from the list's actions, so an action added elsewhere, such as the department print,
    // appears there with no further work.
    ListView2->addAction(coloane);
    ListView2->addAction(latimi);
    connect(coloane, &QAction::triggered, this, [this] { seteazaColoaneLista(); });
    connect(latimi, &QAction::triggered, this,
            [this] { utilityFM()->salveazaLatimeColoaneLista(ListView2, objectName()); });
    connect(ListView2, &QTreeWidget::itemClicked, this, [this] { ListView2Click(); });
    connect(ListView2, &QTreeWidget::itemDoubleClicked, this, [this] {
        // Emptied first, so the menu follows the list's present actions; clearing does not delete
        // them, since the list owns them.
        PopupMenu1->clear();
        PopupMenu1->addActions(ListView2->actions());
        // Starts at the list's right edge, 20 pixels down, and adds the offset of each parent
        // until the window is reached. With a list 600 wide at (10, 50) in a panel at (0, 100),
        // the point goes from (600, 20) to (610, 70) to (610, 170), which mapToGlobal then turns
        // into screen coordinates.
        QPoint p(ListView2->width(), 20);
        for (QWidget *w = ListView2; w && w != this; w = w->parentWidget())
            p += w->pos();
        PopupMenu1->popup(mapToGlobal(p));
    });
    ListView2->header()->setSectionsClickable(true);
    connect(ListView2->header(), &QHeaderView::sectionClicked, this, [this](int coloana) {
        // Qt counts header sections from 0 and the sorting helper is given them from 1, hence the
        // + 1. The rows are renumbered afterwards because sorting has moved them.
        utilityFM()->ordoneazaListaDupaColoana(coloana + 1, ListView2);
        renumeroteazaPozitii();
    });

    // The search runs on leaving the name field, not at each letter.
    onExit(descrServEB, [this] { cautaProdusDupaDenumire(); });
    onKeyDown(cantEB, [this](int tasta, Qt::KeyboardModifiers) {
        // Return is the main key and Enter the one on the keypad; both must be tested.
        if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
            return false;
        continuaDupaCantitate();
        return true;
    });
    connect(idreperEB, &QLineEdit::textChanged, this, [this] { idreperEBChange(); });
    connect(stocEB, &QLineEdit::textChanged, this, [this] { stocEBChange(); });
}

// Looks for the typed name and fills the line when there is a single hit; with several it hands
// over to alegeProdusDupaDenumire, and with none it leaves the fields as they are, without a
// message.
void TcmEmiteBonFiscalFM::cautaProdusDupaDenumire()
{
    const QString nume = descrServEB->text().trimmed();
    // A product id already present means the line has its product, so leaving the name field again
    // does not search. The id must be emptied before another name can be looked up.
    if (nume.isEmpty() || !idreperEB->text().trimmed().isEmpty())
        return;
    platform::Database &db = principalFM()->facturareDB;
    platform::Query q(db);
    q.setSql(kCautareDupaDenumire.arg(QStringLiteral("g.nucasamarcat IS NULL")));
    q.setParam(QStringLiteral("pdenreper"), QString(QLatin1Char('%') + descrServEB->text() + QLatin1Char('%')));
    q.open();
    // The warehouse the combo shows, when the hits hold it, narrows the search to it.
    const QString gestiune = denGestQ->isActive() ? denGestDBLCB->keyValue() : QString();
    // Narrows only if at least one hit lies in the shown warehouse. Otherwise the wider result
    // stays, so a product kept elsewhere is still found.
    if (!gestiune.isEmpty() && q.locate(QStringLiteral("idgestiune"), gestiune)) {
        q.close();
        q.setSql(kCautareDupaDenumire.arg(QStringLiteral("gn.idgestiune = :pidgestiune AND nucasamarcat IS NULL")));
        q.setParam(QStringLiteral("pdenreper"), QString(QLatin1Char('%') + descrServEB->text() + QLatin1Char('%')));
        q.setParam(QStringLiteral("pidgestiune"), gestiune.toInt());
        q.open();
    }
    if (q.isEmpty())
        return;
    denGestDBLCB->setVisible(true);
    // Rows are counted, not products, so one product in two warehouses also opens the selection
    // window, where the warehouse gets chosen.
    if (q.recordCount() > 1) {
        alegeProdusDupaDenumire(descrServEB->text());
        return;
    }
    q.first();
    // A warehouse already set for the line is kept; the hit's own is used only to fill an empty
    // one.
    if (idGestEB->text().isEmpty())
        idGestEB->setText(q.field(QStringLiteral("idgestiune")).asString());
    if (denGestQ->isActive())
        denGestDBLCB->setKeyValue(idGestEB->text());
    produsCantaribil = q.field(QStringLiteral("cantaribil")).asInteger() == 1;
    idaccizaEB->setText(q.field(QStringLiteral("idacciza")).asString());
    fractieLL->setText(q.field(QStringLiteral("fractie")).asString());
    // The excise value is shown only together with an excise id.
    valaccizaEB->setText(idaccizaEB->text().trimmed().isEmpty() ? QString()
                                                                 : q.field(QStringLiteral("valacciza")).asString());
    const bool faraTva = q.field(QStringLiteral("faratva")).asInteger() == 1;
    faraTvaRB->setChecked(faraTva);
    cuTvaRB->setChecked(!faraTva);
    tvaEB->setText(simpluCmEmiteBonFiscalCautare(q.field(QStringLiteral("cotatva")).asFloat()));
    completeazaProdusInLinie(q.field(QStringLiteral("idreper")).asString(), q.field(QStringLiteral("cod")).asString(),
                             q.field(QStringLiteral("denreper_ro")).asString(), q.field(QStringLiteral("um")).asString(),
                             q.field(QStringLiteral("pret")).asFloat(), q.field(QStringLiteral("codvaluta")).asString(),
                             q.field(QStringLiteral("faratva")).asString(), q.field(QStringLiteral("idcotatva")).asInteger(),
                             q.field(QStringLiteral("idgestiune")).asString());
    descrServEB->setText(q.field(QStringLiteral("denreper_ro")).asString());
    codReperEB->setText(q.field(QStringLiteral("cod")).asString());
    // Written last on purpose: the change of text runs stocEBChange at once, and that reads the
    // product id, the warehouse and the name from the window.
    stocEB->setText(simpluCmEmiteBonFiscalCautare(utilityFM()->stocLaData(
        q.field(QStringLiteral("idreper")).asInteger(), denGestDBLCB->keyValue().toInt(),
        QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy")))));
}

// Lets the user pick among several hits and fills the line from the choice. Closing the window
// without choosing leaves the line untouched.
void TcmEmiteBonFiscalFM::alegeProdusDupaDenumire(const QString &nume)
{
    TalegeMaterialFM *alege = alegeMaterialFM();
    alege->denRB->setChecked(true);
    alege->denmatEB->setText(nume);
    alege->doarGestiuniCasaMarcat = true;
    alege->modAlegere = 0;
    alege->idGestiuneInitiala = denGestDBLCB->keyValue().toInt();
    // Reset before showing, since 0 is how a missing choice is recognised afterwards; a leftover
    // id would be taken for a new choice.
    alege->idReper = 0;
    platform::ui::showModal(alege);
    if (alege->idReper == 0)
        return;
    // Here the chosen warehouse replaces the one in the field, unlike the single hit, which keeps
    // a warehouse already set.
    idGestEB->setText(QString::number(alege->idGestiune));
    if (denGestQ->isActive())
        denGestDBLCB->setKeyValue(idGestEB->text());
    idaccizaEB->setText(alege->idAcciza ? QString::number(alege->idAcciza) : QString());
    valaccizaEB->setText(alege->textValoareAcciza);
    // A fraction of 0 or less is replaced by 1.
    fractieLL->setText(QString::number(alege->fractie > 0 ? alege->fractie : 1));
    (alege->faraTva == 1 ? faraTvaRB : cuTvaRB)->setChecked(true);
    tvaEB->setText(simpluCmEmiteBonFiscalCautare(alege->cotaTva));
    completeazaProdusInLinie(QString::number(alege->idReper), alege->codReper, alege->denumireReper, alege->umReper,
                             alege->pret, alege->codValuta, QString::number(alege->faraTva), alege->idCotaTva,
                             QString::number(alege->idGestiune));
    descrServEB->setText(alege->denumireReper);
    codReperEB->setText(alege->codReper);
    // As in the search by name, the stock comes after the other fields because setting it starts
    // the minimum-stock check.
    stocEB->setText(simpluCmEmiteBonFiscalCautare(utilityFM()->stocLaData(alege->idReper, alege->idGestiune,
                                                   QDate::fromString(dataEB->text().trimmed(),
                                                                     QStringLiteral("dd.MM.yyyy")))));
}

// Decides where Enter in the quantity leads: back to the product if none is given, to the price or
// the unit if something is to be completed, or straight to adding the line.
void TcmEmiteBonFiscalFM::continuaDupaCantitate()
{
    TprincipalFM *p = principalFM();
    if (descrServEB->text().trimmed().isEmpty() && codReperEB->text().trimmed().isEmpty()) {
        (p->optiune45 ? codReperEB : descrServEB)->setFocus();
        return;
    }
    // Must come before the tests below, since it may fill in the price on which the automatic
    // adding depends.
    aplicaPretCantitate();
    if (nuCompletaPretulCB->isChecked()) {
        pretEB->setFocus();
        return;
    }
    // A weighed product, or any product under optiune45, is added at once if it has a price.
    // Without a price the focus moves on, so the line waits for one.
    if ((produsCantaribil || p->optiune45) && !pretEB->text().trimmed().isEmpty()) {
        adaugaBBClick();
        return;
    }
    if (umLCB->currentText().trimmed().isEmpty())
        umLCB->setFocus();
    else
        pretEB->setFocus();
}

// With optiune95 set, a chosen product locks its price and VAT, and emptying the id frees them.
// Disabling stops only the user; the search and the quantity price can still write into these
// fields.
void TcmEmiteBonFiscalFM::idreperEBChange()
{
    const bool liber = idreperEB->text().trimmed().isEmpty() || principalFM()->optiune95 == 0;
    for (QWidget *w : std::initializer_list<QWidget *>{pretEB, tvaEB, cuTvaRB, faraTvaRB})
        w->setEnabled(liber);
}

// Runs at each change of the stock text and decides which of the two stock labels is seen. Either
// option brings up the red label; optiune178 also opens a dialog, while the setText that caused
// the change is still under way.
void TcmEmiteBonFiscalFM::stocEBChange()
{
    TprincipalFM *p = principalFM();
    // Hidden first, so a warning left from the previous product disappears even if the checks
    // below do not apply.
    stocMinimLL->setVisible(false);
    const bool complet = !idreperEB->text().trimmed().isEmpty() && !stocEB->text().trimmed().isEmpty() &&
                         !idGestEB->text().trimmed().isEmpty();
    if ((p->optiune176 || p->optiune178) && complet) {
        const double minim = StocLaData::principal().citesteStocMinim(idreperEB->text().trimmed().toInt(),
                                                                      idGestEB->text().trimmed().toInt());
        // Equality counts as low: with a minimum of 5, a stock of 5 warns and 6 does not.
        if (utilityFM()->textInNumar(stocEB->text()) <= minim) {
            stocMinimLL->setText(QStringLiteral("STOC MINIM ") +
                                 TutilityFM::formateazaValoare(minim, qMax(0, p->optiune133)));
            stocMinimLL->setVisible(true);
            if (p->optiune178) {
                platform::ui::DialogRequest r;
                r.caption = QStringLiteral("Atentionare");
                r.text = QStringLiteral("ATENTIONARE STOC MINIM!\r\n") + QStringLiteral("La produsul ") +
                         descrServEB->text() + QStringLiteral(" Stocul este sub STOCUL MINIM ") + stocMinimLL->text();
                r.icon = platform::ui::Icon::Warning;
                platform::ui::ask(r);
            }
        }
    }
    // The normal label returns only if there is no warning and the stock field itself is in use,
    // so it never stands beside a hidden field.
    stocLL->setVisible(stocMinimLL->isHidden() && !stocEB->isHidden());
}

void TcmEmiteBonFiscalFM::ListView2Click()
{
    const int rand = ListView2->selectedRow();
    if (rand < 0)
        return;
    // Rows count from 0 but are shown from 1, so the first row reads "pozitia 1".
    stergePozitieDinBonBB->setText(QStringLiteral("Sterge din bon pozitia ") + QString::number(rand + 1));
}

void TcmEmiteBonFiscalFM::stergePozitieDinBonBBClick()
{
    // The selection is read again at this moment, not taken from the button's text. Without one
    // nothing is removed, yet the refresh below still runs.
    if (ListView2->selectedRow() >= 0)
        ListView2->removeRow(ListView2->selectedRow());
    stergePozitieDinBonBB->setText(QString());
    completeazaListaPozitii();
    // Removal leaves a gap in the numbering, which is closed here before the total is worked out
    // again.
    renumeroteazaPozitii();
    recalculeazaTotalBon();
}

void TcmEmiteBonFiscalFM::BitBtn7Click()
{
    // Empties the receipt without asking, then brings the total in line with the empty list.
    ListView2->clear();
    recalculeazaTotalBon();
}

void TcmEmiteBonFiscalFM::seteazaColoaneLista()
{
    seteazaColoaneListaFereastra(this, objectName(), ListView2, QStringLiteral("ListView2"),
                                 QStringLiteral("Continut bon fiscal"));
}

void TcmEmiteBonFiscalFM::aplicaMarimeFontLista()
{
    const int marime = principalFM()->optiune157;
    // 0 or less keeps the list's present font; Qt needs a point size above 0.
    if (marime <= 0)
        return;
    QFont f = ListView2->font();
    f.setPointSize(marime);
    ListView2->setFont(f);
}

// Replaces the price with the one set for the quantity bought, if the product has such a price in
// this warehouse. It needs the product, quantity and warehouse, and does nothing if one is
// missing.
void TcmEmiteBonFiscalFM::aplicaPretCantitate()
{
    const QString idReper = idreperEB->text().trimmed();
    if (idReper.isEmpty() || cantEB->text().trimmed().isEmpty() || idGestEB->text().trimmed().isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    // Takes the highest threshold that the quantity reaches. With thresholds at 5 and 10, a
    // quantity of 12 gets the price of 10, 7 gets that of 5, and 3 finds no row, so the price in
    // the field remains.
    q.setSql(QStringLiteral("SELECT pret, faratva FROM preturirepercantitate WHERE idreper = :pidreper AND "
                            "idgestiune = :pidgestiune AND cantminima <= CAST(:pcantitate AS numeric) ORDER BY "
                            "cantminima DESC LIMIT 1"));
    q.setParam(QStringLiteral("pidreper"), idReper.toInt());
    q.setParam(QStringLiteral("pidgestiune"), idGestEB->text().trimmed().toInt());
    q.setParam(QStringLiteral("pcantitate"), utilityFM()->textInNumar(cantEB->text()));
    q.open();
    if (q.isEmpty())
        return;
    // The VAT choice is set along with the price, because the flag comes from the same row and
    // says how that price is to be read.
    pretEB->setText(utilityFM()->formateazaNumar(simpluCmEmiteBonFiscalCautare(q.field(QStringLiteral("pret")).asFloat()), 2));
    (q.field(QStringLiteral("faratva")).asInteger() != 0 ? faraTvaRB : cuTvaRB)->setChecked(true);
    promoLL->setText(QStringLiteral("PROMO"));
}
