/*
 * Lets the user list stock at a chosen date, with filters, a price basis and an ordering, in a
 * non-modal window. FormShow prepares the date, the gestiuniLV rows and the optional columns, and
 * has to run before a first display. From then on the controls lead to afiseazaBBClick, directly
 * or through reafiseazaStocuri; it makes sure something is ticked, packs the controls into a
 * Cerere and has listaStocuri fill stocLV. pozitieColoana links result fields to list columns, so
 * filling, option columns and row colouring must all go through it.
 */
#include "stock/situatieStocuriUserStoc.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/coloaneFisierStoc.h"
#include "stock/dataSituatieStoc.h"
#include "stock/listaStocuriAfisare.h"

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
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Titles are matched by index with latimiStoc and with the leading names of campuriLista.
// Inserting or moving one entry means changing all three, and both arrays here need at least
// NumarColoaneStoc entries.
const char *const titluriStoc[] = {
    "Produs", "Cod Produs", "Cod Bare (Secundar)", "idgestiune", "Gestiune", "Stoc", "UM", "idreper",
    "Valoare fara TVA", "Pret fara TVA", "Pret cu TVA", "Moneda", "Cota TVA", "idmetodastoc", "Metoda Stoc",
    "Document", "Data", "idrepernir", "LOT", "Data Expirare", "Grupa Produs", "Locatie", "Furnizor",
    "Pret Fara TVA Furnizor", "Valoare ACCIZA", "Total Fara TVA Furnizor",
};
// A 0 starts the column hidden, as for indexes 17 to 20; FormShow can open 18, 19 and 20 again.
// The id columns at 3 and 7 have width 1, so they still count as visible.
const int latimiStoc[] = {100, 80, 80, 1, 85, 60, 40, 1, 120, 70, 70, 60, 50, 50, 50, 70, 70, 0, 0, 0, 0, 60, 60, 60, 50, 60};

} // namespace

// Builds the controls first and connects them last, so the initial texts and checks set here
// trigger no query.
TsituatieStocuriUserStocFM::TsituatieStocuriUserStocFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("situatieStocuriUserStocFM"));
    setWindowTitle(QStringLiteral("Situatie stocuri pe gestiuni"));
    setModal(false);
    resize(1008, 659);
    // Starts with the identity mapping: result field 5 is shown in list column 5.
    for (int i = 0; i < NumarColoaneStoc; ++i)
        pozitieColoana << i;

    dataEB = new QLineEdit(this);
    dataEB->setMaximumWidth(100);
    // The sample text has one digit more than a dd.MM.yyyy date, which leaves room for the full
    // date in the current font.
    dataEB->setMinimumWidth(dataEB->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 12);
    gestiuniLV = new platform::ui::ListView(this);
    // The id column is hidden but must stay at index 2, because gestiuniBifate reads the ids from
    // its text.
    gestiuniLV->setColumns({QStringLiteral("Gestiunea"), QStringLiteral("Cod"), QStringLiteral("idgestiune"),
                            QStringLiteral("faralot")},
                           {166, 80, 0, 0});
    gestiuniLV->setColumnHidden(2, true);
    gestiuniLV->setColumnHidden(3, true);
    gestiuniLV->setMaximumHeight(140);
    auto *filtre = new QGroupBox(QStringLiteral(" Filtreaza dupa  "), this);
    codProdusEB = new QLineEdit(filtre);
    denProdusEB = new QLineEdit(filtre);
    furnizorLL = new QLabel(QStringLiteral("Furnizor"), filtre);
    furnizorEB = new QLineEdit(filtre);
    cautaInTimpRealCB = new QCheckBox(QStringLiteral("Cauta in timp real"), filtre);
    auto *ff = new QGridLayout(filtre);
    ff->addWidget(new QLabel(QStringLiteral("Cod produs"), filtre), 0, 0);
    ff->addWidget(codProdusEB, 0, 1);
    ff->addWidget(new QLabel(QStringLiteral("Denumire produs"), filtre), 1, 0);
    ff->addWidget(denProdusEB, 1, 1);
    ff->addWidget(furnizorLL, 2, 0);
    ff->addWidget(furnizorEB, 2, 1);
    ff->addWidget(cautaInTimpRealCB, 3, 1);

    auto *grupBox1 = new QGroupBox(QStringLiteral("  Afiseaza stocul valoric cu  "), this);
    pretNomenclatorRB = new QRadioButton(QStringLiteral("Pretul din Nomenclator"), grupBox1);
    // Radio buttons with the same parent exclude one another, so this group always starts with one
    // choice. The ordering buttons have their own group box and start unchecked, which cerereLista
    // turns into Niciuna.
    pretNomenclatorRB->setChecked(true);
    pretIntrareRB = new QRadioButton(QStringLiteral("Ultimul pret de Intrare la data"), grupBox1);
    pretFurnizorRB = new QRadioButton(QStringLiteral("Ultimul pret de la furnizor la data"), grupBox1);
    conformSetariRB = new QRadioButton(QStringLiteral("Conform setari gestiune/produs (FIFO)"), grupBox1);
    conformSetariRB->setToolTip(QStringLiteral("Primul Intrat Primul Iesit - recomandat"));
    conformSetariRB->setEnabled(false);
    laNivelDeFirmaCB = new QCheckBox(QStringLiteral("Situatie la nivel de firma (contabilitate)"), grupBox1);
    laNivelDeFirmaCB->setEnabled(false);
    auto *gv = new QVBoxLayout(grupBox1);
    for (QWidget *w : std::initializer_list<QWidget *>{pretNomenclatorRB, pretIntrareRB, pretFurnizorRB,
                                                       conformSetariRB, laNivelDeFirmaCB})
        gv->addWidget(w);

    stocZeroCB = new QCheckBox(QStringLiteral("Inclusiv produsele cu stoc 0"), this);
    auto *ordonare = new QGroupBox(QStringLiteral(" Ordonare dupa "), this);
    ordonareProdusCB = new QRadioButton(QStringLiteral("Produs"), ordonare);
    ordonareCodCB = new QRadioButton(QStringLiteral("Cod produs"), ordonare);
    ordonareGestiuneCB = new QRadioButton(QStringLiteral("Gestiune"), ordonare);
    auto *ol = new QHBoxLayout(ordonare);
    ol->addWidget(ordonareProdusCB);
    ol->addWidget(ordonareCodCB);
    ol->addWidget(ordonareGestiuneCB);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    BitBtn5 = new QPushButton(QStringLiteral("Genereaza fisier STOC"), this);
    // The stock spreadsheets are written by a later part of the program.
    BitBtn5->setEnabled(false);
    BitBtn1 = new QPushButton(QStringLiteral("Genereaza fisier STOC"), this);
    BitBtn1->hide();

    stocLV = new platform::ui::ListView(this);
    QStringList titluri;
    QList<int> latimi;
    for (int i = 0; i < NumarColoaneStoc; ++i) {
        titluri << QString::fromLatin1(titluriStoc[i]);
        latimi << latimiStoc[i];
    }
    stocLV->setColumns(titluri, latimi);
    // Repeats the widths through latimeColoana because that call also hides the columns whose
    // width is 0.
    for (int i = 0; i < NumarColoaneStoc; ++i)
        listaStocuri::latimeColoana(stocLV, i, latimiStoc[i]);
    stocLV->setRootIsDecorated(false);
    stocPM = new QMenu(this);
    Seteazacoloanelecaresaaparainfisierulgenerat1 =
        stocPM->addAction(QStringLiteral("Seteaza coloanele care sa apara in fisierul generat"));
    stocPM->addSeparator();
    Refastoculareperulselectat1 = stocPM->addAction(QStringLiteral("Refa stocul la reperul selectata"));
    // Qt emits customContextMenuRequested only under this policy. The state of the second action
    // is refreshed at each opening, so it follows the current price choice.
    stocLV->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(stocLV, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        Refastoculareperulselectat1->setEnabled(conformSetariRB->isChecked());
        // For a scrolling view the signal's position is relative to the viewport, so mapping from
        // stocLV itself would shift the menu by the header height.
        stocPM->popup(stocLV->viewport()->mapToGlobal(p));
    });
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *alegere = new QVBoxLayout;
    auto *dl = new QFormLayout;
    dl->addRow(QStringLiteral("Situatia la data"), dataEB);
    alegere->addLayout(dl);
    alegere->addWidget(gestiuniLV);
    auto *dreapta = new QVBoxLayout;
    dreapta->addWidget(stocZeroCB);
    dreapta->addWidget(ordonare);
    dreapta->addWidget(afiseazaBB);
    dreapta->addWidget(BitBtn5);
    dreapta->addStretch();
    auto *sus = new QHBoxLayout;
    sus->addLayout(alegere, 2);
    sus->addWidget(filtre, 2);
    sus->addWidget(grupBox1, 2);
    sus->addLayout(dreapta, 1);
    auto *jos = new QHBoxLayout;
    jos->addStretch();
    jos->addWidget(iesireBB);
    auto *l = new QVBoxLayout(this);
    l->addLayout(sus);
    l->addWidget(stocLV, 1);
    l->addLayout(jos);

    // Typing is not used to edit the date: the key is replaced by a null character and
    // alegeDataSituatieStoc runs instead, the same call a mouse press makes in eventFilter.
    onKeyPress(dataEB, [this](QChar &k) {
        k = QChar();
        alegeDataSituatieStoc(dataEB);
    });
    dataEB->installEventFilter(this);
    // textChanged also fires for setText, so the date set in FormShow reaches these captions too.
    // compuneTextMetodaEvaluare returns the caption and thereby includes the date.
    connect(dataEB, &QLineEdit::textChanged, this, [this] {
        pretFurnizorRB->setText(QStringLiteral("Ultimul pret de la furnizor la data ") + dataEB->text());
        pretIntrareRB->setText(QStringLiteral("Ultimul pret de intrare la data ") + dataEB->text());
    });
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    // clicked fires on user action and not on setChecked, so code can change the choice without
    // starting a query. Visibility is updated before the list is read again.
    for (QRadioButton *rb : {pretNomenclatorRB, pretIntrareRB, pretFurnizorRB, conformSetariRB})
        connect(rb, &QRadioButton::clicked, this, [this] {
            aplicaVizibilitati();
            reafiseazaStocuri();
        });
    for (QRadioButton *rb : {ordonareProdusCB, ordonareCodCB, ordonareGestiuneCB})
        connect(rb, &QRadioButton::clicked, this, [this] { reafiseazaStocuri(); });
    connect(stocZeroCB, &QCheckBox::clicked, this, [this] { reafiseazaStocuri(); });
    // With the live search ticked, each change of text runs the whole load and query again;
    // otherwise the filters wait for the next display.
    for (QLineEdit *e : {codProdusEB, denProdusEB, furnizorEB})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (cautaInTimpRealCB->isChecked())
                afiseazaBBClick();
        });
    // Runs on ticking and on unticking alike, and also when the list is still empty.
    connect(cautaInTimpRealCB, &QCheckBox::clicked, this, [this] { afiseazaBBClick(); });
    // Rows computed for the other setting are dropped, not reloaded. The list then stays empty,
    // and reafiseazaStocuri does nothing until the user asks for a display.
    connect(laNivelDeFirmaCB, &QCheckBox::clicked, this, [this] { stocLV->clear(); });
    // Qt numbers sections from 0, while the sorting helper is given the number plus 1: a click on
    // column 5 passes 6.
    connect(stocLV->header(), &QHeaderView::sectionClicked, this,
            [this](int coloana) { utilityFM()->ordoneazaListaDupaColoana(coloana + 1, stocLV); });
    connect(Seteazacoloanelecaresaaparainfisierulgenerat1, &QAction::triggered, this,
            [this] { Seteazacoloanelecaresaaparainfisierulgenerat1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TsituatieStocuriUserStocFM::~TsituatieStocuriUserStocFM() = default;

// Returning true consumes the press, so the line edit itself never handles it. Everything else
// must go on to the base class, or its own filtering would stop working.
bool TsituatieStocuriUserStocFM::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (obiect == dataEB && eveniment->type() == QEvent::MouseButtonPress) {
        alegeDataSituatieStoc(dataEB);
        return true;
    }
    return platform::ui::Form::eventFilter(obiect, eveniment);
}

// Shows the firm level box and the supplier filter only for the FIFO choice. Just the visibility
// changes; typed text and ticks are kept.
void TsituatieStocuriUserStocFM::aplicaVizibilitati()
{
    const bool fifo = conformSetariRB->isChecked();
    laNivelDeFirmaCB->setVisible(fifo);
    furnizorLL->setVisible(fifo);
    furnizorEB->setVisible(fifo);
}

void TsituatieStocuriUserStocFM::FormShow()
{
    principalFM()->filtruGestiuniStocUtilizator = utilityFM()->construiesteFiltruGestiuniStoc();
    aplicaVizibilitati();
    utilityFM()->verificaConexiunea();
    // Only an empty date is filled in, so a date chosen earlier survives closing and showing the
    // window again.
    if (dataEB->text().trimmed().isEmpty())
        dataEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
    utilityFM()->incarcaGestiuniStocInLista(gestiuniLV);
    stocLV->clear();
    // Optional columns get width 80 or are hidden on each show, which replaces both the
    // constructor's widths and a size the user dragged. The numbers are field indexes, translated
    // through pozitieColoana.
    listaStocuri::latimeColoana(stocLV, pozitieColoana.at(18), principalFM()->optiune69 ? 80 : 0);
    listaStocuri::latimeColoana(stocLV, pozitieColoana.at(19), principalFM()->optiune68 ? 80 : 0);
    listaStocuri::latimeColoana(stocLV, pozitieColoana.at(20), principalFM()->optiune73 ? 80 : 0);
    listaStocuri::latimeColoana(stocLV, pozitieColoana.at(21), principalFM()->optiune72 ? 80 : 0);
    listaStocuri::latimeColoana(stocLV, pozitieColoana.at(24), principalFM()->optiune105 ? 80 : 0);
    aplicaVizibilitati();
}

void TsituatieStocuriUserStocFM::FormActivate()
{
    utilityFM()->verificaConexiunea();
    utilityFM()->inregistreazaFereastra(objectName(),
                                        QStringLiteral("Situatie STOCURI (meniul Gestiune->Stocuri la nivel de GESTIUNE)"),
                                        windowTitle(), 1, QStringLiteral("stoc"));
    utilityFM()->verificaDreptFereastra(this);
}

// The result is always true; the useful effect is the ticks left in gestiuniLV, which the user
// sees and later calls read.
bool TsituatieStocuriUserStocFM::asiguraGestiuniBifate()
{
    listaStocuri::bifeazaToateDacaNiciuna(gestiuniLV);
    return true;
}

QString TsituatieStocuriUserStocFM::construiesteConditieGestiuniBifate(const QString &prefix) const
{
    return listaStocuri::conditieGestiuni(listaStocuri::gestiuniBifate(gestiuniLV), prefix);
}

QString TsituatieStocuriUserStocFM::construiesteListaGestiuniBifate() const
{
    return listaStocuri::listaGestiuni(listaStocuri::gestiuniBifate(gestiuniLV));
}

QString TsituatieStocuriUserStocFM::compuneTextGestiuniBifate() const
{
    return listaStocuri::textGestiuniBifate(gestiuniLV, QStringLiteral("TOATE"));
}

// Joins the caption of the checked price button with that of the firm level box, if ticked. With
// no button checked the first part is empty.
QString TsituatieStocuriUserStocFM::compuneTextMetodaEvaluare() const
{
    QString text;
    for (QRadioButton *rb : {pretNomenclatorRB, pretIntrareRB, pretFurnizorRB, conformSetariRB})
        if (rb->isChecked()) {
            text = rb->text();
            break;
        }
    if (laNivelDeFirmaCB->isChecked())
        text += QLatin1Char(' ') + laNivelDeFirmaCB->text();
    return text;
}

// Takes a snapshot of the controls; later changes to them do not affect a request already built.
listaStocuri::Cerere TsituatieStocuriUserStocFM::cerereLista() const
{
    listaStocuri::Cerere c;
    c.data = dataEB->text();
    c.gestiuni = listaStocuri::gestiuniBifate(gestiuniLV);
    // There is no branch for conformSetariRB, which the constructor disables; if checked, it would
    // be valued as Nomenclator. Enabling that button needs a Fifo case here.
    c.evaluare = pretIntrareRB->isChecked()    ? listaStocuri::Evaluare::Intrare
                 : pretFurnizorRB->isChecked() ? listaStocuri::Evaluare::Furnizor
                                               : listaStocuri::Evaluare::Nomenclator;
    c.cod = codProdusEB->text();
    c.denumire = denProdusEB->text();
    c.furnizor = furnizorEB->text();
    c.stocZero = stocZeroCB->isChecked();
    c.ordonare = ordonareProdusCB->isChecked()     ? listaStocuri::Ordonare::Produs
                 : ordonareCodCB->isChecked()      ? listaStocuri::Ordonare::Cod
                 : ordonareGestiuneCB->isChecked() ? listaStocuri::Ordonare::Gestiune
                                                   : listaStocuri::Ordonare::Niciuna;
    // This list has no titles for the three nomenclator fields that end campuriLista, so the
    // request switches them off.
    c.coloaneNomenclator = false;
    return c;
}

// Repeats a display only if rows are present. Before the first display, or after one that found
// nothing, changing an option waits for the Afiseaza button.
void TsituatieStocuriUserStocFM::reafiseazaStocuri()
{
    if (stocLV->itemCount() > 0)
        afiseazaBBClick();
}

// The ticks must be set before the request is built, since cerereLista reads them from gestiuniLV.
void TsituatieStocuriUserStocFM::afiseazaBBClick()
{
    asiguraGestiuniBifate();
    afiseazaStocuri();
}

void TsituatieStocuriUserStocFM::afiseazaStocuri()
{
    if (!listaStocuri::afiseazaListaStocuri(cerereLista(), stocLV, pozitieColoana))
        return;
    for (int r = 0; r < stocLV->itemCount(); ++r) {
        QString text = stocLV->text(r, pozitieColoana.at(5));
        text.remove(QLatin1Char('.'));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        // An empty cell leaves ok false, as does text that cannot be parsed, so neither marks the
        // row.
        const double stoc = text.trimmed().isEmpty() ? 0 : text.toDouble(&ok);
        if (ok && stoc < 0)
            for (int col = 0; col < stocLV->columnCount(); ++col)
                stocLV->item(r)->setBackground(col, QColor(255, 0, 0));
    }
}

// Hands the file column dialog two parallel lists, one entry per list column in list order. A
// column counts as visible only if it is not hidden and is wider than 0, which leaves out one
// dragged shut.
void TsituatieStocuriUserStocFM::Seteazacoloanelecaresaaparainfisierulgenerat1Click()
{
    QStringList titluri;
    QList<bool> vizibile;
    for (int col = 0; col < stocLV->columnCount(); ++col) {
        titluri << stocLV->headerItem()->text(col);
        vizibile << (!stocLV->isColumnHidden(col) && stocLV->columnWidth(col) > 0);
    }
    // The reset comes before showModal, so the stored columns already match the list when the
    // dialog opens.
    reseteazaColoaneFisierStoc(principalFM()->facturareDB, titluri, vizibile);
    platform::ui::showModal(coloaneFisierStocFM());
}

// Finds the form by its type, so callers need not construct it or hold a pointer of their own.
TsituatieStocuriUserStocFM *situatieStocuriUserStocFM()
{
    return platform::ui::instance<TsituatieStocuriUserStocFM>();
}
