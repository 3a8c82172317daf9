/*
 * Window for correcting the lines of one goods receipt note (NIR), the one whose id is in iddoc.
 * Showing it loads the delivery document, the stored totals and the lines; the grid's dataset
 * reperenirQ then holds the current line that the menu and buttons act on. An action writes
 * straight to the database and reopens the dataset so that the grid shows the new state. A line
 * counts as being in stock when a movement row refers to it, which decides both its colour and
 * whether it can still be entered. Deleting and recalculating also fill a second set of total
 * labels, next to the values found at opening.
 */
#include "stock/modifRepNir.h"

#include "app/calendar.h"
#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/motorStoc.h"
#include "stock/nirVechi.h"
#include "stock/nirVechiOperatii.h"

#include <QAction>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

using platform::ui::Icon;

// A line out of stock on the info background, in red.
class DelegatLinii : public QStyledItemDelegate
{
public:
    // The window is the delegate's parent and also answers whether a row is in stock, so the raw
    // pointer stays valid as long as the delegate lives.
    explicit DelegatLinii(TmodifRepNirFM *fereastra)
        : QStyledItemDelegate(fereastra)
        , w(fereastra)
    {
    }

protected:
    // The base class runs first because it fills the option from the model and would overwrite the
    // colours set here. The highlighted text colour is changed too, so that a selected line stays
    // red.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (w->esteLinieInStoc(index.row()))
            return;
        option->backgroundBrush = QColor(0xFF, 0xFF, 0xE1);
        option->palette.setColor(QPalette::Text, Qt::red);
        option->palette.setColor(QPalette::HighlightedText, Qt::red);
    }

private:
    TmodifRepNirFM *w;
};

// Uses Romanian separators whatever the system's locale: 1234.5 becomes 1.234,50.
QString text2(double v)
{
    return QLocale(QLocale::Romanian).toString(v, 'f', 2);
}

} // namespace

TmodifRepNirFM *modifRepNirFM()
{
    return platform::ui::instance<TmodifRepNirFM>();
}

// Builds the widgets and connections only; no data is read here. The lines are loaded by FormShow,
// so iddoc has to be set before the window is shown.
TmodifRepNirFM::TmodifRepNirFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("modifRepNirFM"));
    setWindowTitle(QStringLiteral("Modifica repere NIR"));
    platform::Database &db = principalFM()->facturareDB;
    reperenirQ = new platform::Query(db, this);
    reperenirQ->setObjectName(QStringLiteral("reperenirQ"));

    auto *radacina = new QVBoxLayout(this);
    // Puts a caption in the given column and a new value label in the next one. The label pointer
    // is taken by reference, so the call also assigns the member that the loading code later
    // writes to.
    auto eticheta = [this](QGridLayout *g, QLabel *&l, const char *nume, const QString &text, int rand, int coloana) {
        g->addWidget(new QLabel(text, this), rand, coloana);
        l = new QLabel(this);
        l->setObjectName(QLatin1String(nume));
        g->addWidget(l, rand, coloana + 1);
    };
    auto *sus = new QHBoxLayout;
    auto *document = new QGroupBox(QStringLiteral("DOCUMENT LIVRARE"), this);
    auto *gd = new QGridLayout(document);
    tipDocLL = new QLabel(document);
    tipDocLL->setObjectName(QStringLiteral("tipDocLL"));
    gd->addWidget(tipDocLL, 0, 0, 1, 2);
    eticheta(gd, firmaLL, "firmaLL", QStringLiteral("Furnizor:"), 1, 0);
    eticheta(gd, nrDocLivLL, "nrDocLivLL", QStringLiteral("Numar :"), 2, 0);
    eticheta(gd, dataDocLivLL, "dataDocLivLL", QStringLiteral("Data :"), 3, 0);
    eticheta(gd, codValutaDocLivLL, "codValutaDocLivLL", QStringLiteral("Moneda :"), 4, 0);
    eticheta(gd, valfTVaLL, "valfTVaLL", QStringLiteral("Valoare fara TVA:"), 5, 0);
    eticheta(gd, valTVaLL, "valTVaLL", QStringLiteral("Valoare TVA:"), 6, 0);
    eticheta(gd, valDocLivLL, "valDocLivLL", QStringLiteral("Valoare cu TVA:"), 7, 0);
    sus->addWidget(document);

    auto *nota = new QGroupBox(QStringLiteral("NIR"), this);
    auto *gn = new QGridLayout(nota);
    eticheta(gn, nrNirLL, "nrNirLL", QStringLiteral("Serie-Nr. NIR:"), 0, 0);
    eticheta(gn, dataNirLL, "dataNirLL", QStringLiteral("Data NIR:"), 1, 0);
    eticheta(gn, gestLL, "gestLL", QStringLiteral("Gestiunea:"), 2, 0);
    eticheta(gn, codValutaNirLL, "codValutaNirLL", QStringLiteral("Moneda NIR:"), 3, 0);
    esteNeplatitorTvaLL = new QLabel(nota);
    esteNeplatitorTvaLL->setObjectName(QStringLiteral("esteNeplatitorTvaLL"));
    esteNeplatitorTvaLL->hide();
    gn->addWidget(new QLabel(QStringLiteral("Valori initiale la deschiderea ferestrei"), nota), 0, 2, 1, 2);
    gn->addWidget(new QLabel(QStringLiteral("Totaluri NIR - dupa modificare"), nota), 0, 4);
    const char *const titluri[] = {"Total valoare furnizor fara TVA:", "Total Adaos:", "Total valoare receptie fara TVA:",
                                   "Total TVA:", "Total valoare receptie cu TVA:"};
    // The five arrays are read with the same index, so their order must match. They hold the
    // addresses of the members because the labels themselves are created only in the loop below.
    QLabel **initiale[] = {&valFurnizFaraTVaLL, &totalAdaosLL, &valReceptieFaraTVaLL, &tvaLL, &valReceptieCuTVaLL};
    QLabel **noi[] = {&valFurnizFaraTVaNouLL, &totalAdaosNouLL, &valReceptieFaraTVaNouLL, &tvaNouLL,
                      &valReceptieCuTVaNouLL};
    const char *const numeInitiale[] = {"valFurnizFaraTVaLL", "totalAdaosLL", "valReceptieFaraTVaLL", "tvaLL",
                                        "valReceptieCuTVaLL"};
    const char *const numeNoi[] = {"valFurnizFaraTVaNouLL", "totalAdaosNouLL", "valReceptieFaraTVaNouLL", "tvaNouLL",
                                   "valReceptieCuTVaNouLL"};
    // Index 0 goes to grid row 1, under the two headings: caption in column 2, opening value in
    // column 3, value after a change in column 4.
    for (int i = 0; i < 5; ++i) {
        eticheta(gn, *initiale[i], numeInitiale[i], QLatin1String(titluri[i]), i + 1, 2);
        *noi[i] = new QLabel(nota);
        (*noi[i])->setObjectName(QLatin1String(numeNoi[i]));
        gn->addWidget(*noi[i], i + 1, 4);
    }
    sus->addWidget(nota, 1);
    radacina->addLayout(sus);

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(reperenirQ);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setItemDelegate(new DelegatLinii(this));
    // Field names, headings and widths are matched by position, 20 of each, so a column has to be
    // added or removed in all three lists. The last two fields, codrepernir and codreper, exist
    // only as aliases in textLinii.
    DBGrid1->setColumns(
        {QStringLiteral("poznir"), QStringLiteral("denprodus"), QStringLiteral("um"), QStringLiteral("cantfurniz"),
         QStringLiteral("cantrecep"), QStringLiteral("pretftvafurniz"), QStringLiteral("cotatvafurniz"),
         QStringLiteral("totalftvafurniz"), QStringLiteral("totaltvafurniz"), QStringLiteral("pretvaluta"),
         QStringLiteral("pretftvarecep"), QStringLiteral("pretctvarecep"), QStringLiteral("cotatvarecep"),
         QStringLiteral("adaosprocent"), QStringLiteral("adaosftvatotal"), QStringLiteral("stoc_ramas_recep"),
         QStringLiteral("lot"), QStringLiteral("dataexpirare"), QStringLiteral("codrepernir"),
         QStringLiteral("codreper")},
        {QStringLiteral("Poz"), QStringLiteral("Denumire Produs"), QStringLiteral("UM"), QStringLiteral("Cant.furn."),
         QStringLiteral("Cant.recep."), QStringLiteral("PretFaraTVAfurn."), QStringLiteral("CotaTVAfurn."),
         QStringLiteral("TotalFaraTVAfurn."), QStringLiteral("TotalTVAfurn."), QStringLiteral("Pret valuta"),
         QStringLiteral("Pret faraTVArecep."), QStringLiteral("Pret cuTVArecep."), QStringLiteral("CotaTVArecep."),
         QStringLiteral("Adaos%"), QStringLiteral("AdaosTotalFaraTVA"), QStringLiteral("Stoc ramas"),
         QStringLiteral("LOT"), QStringLiteral("Data Expirare"), QStringLiteral("codReperNir"),
         QStringLiteral("codReper")},
        {40, 220, 40, 70, 70, 80, 60, 80, 70, 60, 80, 80, 60, 60, 80, 70, 60, 80, 70, 70});
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The object name matters beyond labelling: PopupMenu1Popup finds the stock entry action by
    // its name, so the two strings must stay equal.
    auto adauga = [this](const char *nume, const QString &text, void (TmodifRepNirFM::*h)()) {
        QAction *a = PopupMenu1->addAction(text);
        a->setObjectName(QLatin1String(nume));
        connect(a, &QAction::triggered, this, h);
        return a;
    };
    adauga("StergedinNIRpoozitiaselectta1", QStringLiteral("Sterge din NIR pozitia selectata"),
           &TmodifRepNirFM::stergeBBClick);
    PopupMenu1->addSeparator();
    adauga("AdaugapozitiaselectatainSTOC1", QStringLiteral("Adauga pozitia selectata in STOC"),
           &TmodifRepNirFM::AdaugapozitiaselectatainSTOC1Click);
    PopupMenu1->addSeparator();
    adauga("ModificaLOTproduslapozitiaselectata1", QStringLiteral("Modifica LOT produs la pozitia selectata"),
           &TmodifRepNirFM::ModificaLOTproduslapozitiaselectata1Click);
    adauga("Modificadataexpirareproduslapozitiaselectata1",
           QStringLiteral("Modifica data expirare produs la pozitia selectata"),
           &TmodifRepNirFM::Modificadataexpirareproduslapozitiaselectata1Click);
    PopupMenu1->addSeparator();
    adauga("Recalculeazatotalurile1", QStringLiteral("Recalculeaza totalurile in NIR"),
           &TmodifRepNirFM::Recalculeazatotalurile1Click);
    // The action's enabled state is worked out just before the menu opens, so it fits the line
    // that is current at that moment.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        PopupMenu1Popup();
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p));
    });
    // A click on a line leaves the line panel and brings the observations back, since the two take
    // turns in the same part of the window. Panel1 is read when the click comes, so it may be
    // created further down.
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { Panel1->hide(); afiseazaObservatii(true); });
    radacina->addWidget(DBGrid1, 1);

    auto *butoane = new QHBoxLayout;
    // Creates a button, stores it in the member passed by reference and appends it to the row. A
    // null handler means that the caller connects the click itself, as is done for the view and
    // exit buttons.
    auto buton = [&](QPushButton *&b, const char *nume, const QString &text, void (TmodifRepNirFM::*h)()) {
        b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(nume));
        if (h)
            connect(b, &QPushButton::clicked, this, h);
        butoane->addWidget(b);
    };
    buton(BitBtn3, "BitBtn3", QStringLiteral("Adauga / Modifica pozitie in NIR"), &TmodifRepNirFM::BitBtn3Click);
    buton(stergeBB, "stergeBB", QStringLiteral("Sterge din NIR pozitia selectata"), &TmodifRepNirFM::stergeBBClick);
    buton(modifObsBB, "modifObsBB", QStringLiteral("Modifica Observatii"), &TmodifRepNirFM::modifObsBBClick);
    buton(salveazaObservatiiBB, "salveazaObservatiiBB", QStringLiteral("Salveaza Observatii"),
          &TmodifRepNirFM::salveazaObservatii);
    buton(vizualizBB, "vizualizBB", QStringLiteral("Vizualizare NIR"), nullptr);
    // The other window is looked up at the click, not while this one is being built.
    connect(vizualizBB, &QPushButton::clicked, this, [] { nirVechiFM()->vizualizBBClick(); });
    buton(BitBtn4, "BitBtn4", QStringLiteral("Exporta ontinut NIR in fisier EXCEL"), &TmodifRepNirFM::BitBtn4Click);
    butoane->addStretch(1);
    buton(iesireBB, "iesireBB", QStringLiteral("IESIRE"), nullptr);
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    radacina->addLayout(butoane);

    auto *observatii = new QLabel(QStringLiteral("Observatii ( comisia de receptie, etc.)"), this);
    observatii->setObjectName(QStringLiteral("observatiiLL"));
    radacina->addWidget(observatii);
    obsMM = new QPlainTextEdit(this);
    obsMM->setObjectName(QStringLiteral("obsMM"));
    obsMM->setMaximumHeight(60);
    radacina->addWidget(obsMM);

    panelModificaLot = new QGroupBox(this);
    panelModificaLot->setObjectName(QStringLiteral("panelModificaLot"));
    auto *ll = new QHBoxLayout(panelModificaLot);
    ll->addWidget(new QLabel(QStringLiteral("LOT preluat la pozitia selectata :"), panelModificaLot));
    lotCurentEB = new QLineEdit(panelModificaLot);
    lotCurentEB->setObjectName(QStringLiteral("lotCurentEB"));
    lotCurentEB->setReadOnly(true);
    ll->addWidget(lotCurentEB);
    ll->addWidget(new QLabel(QStringLiteral("LOT nou (lotul corectat) :"), panelModificaLot));
    lotNouEB = new QLineEdit(panelModificaLot);
    lotNouEB->setObjectName(QStringLiteral("lotNouEB"));
    ll->addWidget(lotNouEB);
    auto *salveazaLot = new QPushButton(QStringLiteral("S A L V E A Z A"), panelModificaLot);
    salveazaLot->setObjectName(QStringLiteral("BitBtn2"));
    connect(salveazaLot, &QPushButton::clicked, this, [this] { salveazaLotClick(); });
    auto *renuntaLot = new QPushButton(QStringLiteral("RENUNTA"), panelModificaLot);
    renuntaLot->setObjectName(QStringLiteral("BitBtn5"));
    // Giving up only hides the panel; nothing is written, and the typed lot is cleared the next
    // time the panel is opened from the menu.
    connect(renuntaLot, &QPushButton::clicked, panelModificaLot, &QWidget::hide);
    ll->addWidget(salveazaLot);
    ll->addWidget(renuntaLot);
    radacina->addWidget(panelModificaLot);

    // This call comes first because Panel1 has to exist when the next line adds it to the layout.
    construiestePanouLinie(this);
    radacina->addWidget(Panel1);
    resize(1300, 720);
}

// Every showing reloads the whole note, so the same window object can serve one note after another
// once iddoc is changed.
void TmodifRepNirFM::FormShow()
{
    incarcaNir();
}

void TmodifRepNirFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    reperenirQ->close();
}

// The inmiscare column is NULL for a line without movements and the line's own id otherwise; min()
// keeps the subquery at one value even when several movements refer to the line. The left join
// keeps lines without a catalogue product. Both tables have a cod column, hence the aliases, and
// idrepernir settles the order of lines with equal positions.
QString TmodifRepNirFM::textLinii() const
{
    return QStringLiteral(
        "SELECT (SELECT min(m.idrepernir) FROM miscare m WHERE m.idrepernir = rn.idrepernir) AS inmiscare, rn.*, "
        "rn.cod AS codrepernir, n.cod AS codreper FROM reperenir rn LEFT JOIN nomenclator n ON n.idreper = rn.idreper "
        "WHERE rn.iddoc = :piddoc ORDER BY rn.poznir, rn.idrepernir");
}

// Returns the window to its starting state and reads the note anew. A missing delivery document or
// totals row leaves its labels blank instead of stopping the load.
void TmodifRepNirFM::incarcaNir()
{
    panelModificaLot->hide();
    Panel1->hide();
    // The order matters: this call shows the save button when the box is still enabled from an
    // earlier showing, so disabling the box and hiding the button come after it.
    afiseazaObservatii(true);
    obsMM->setEnabled(false);
    salveazaObservatiiBB->hide();
    // These totals belong to a change made while the window is open, so they start blank and are
    // filled after a deletion or a recalculation.
    for (QLabel *l : {valFurnizFaraTVaNouLL, totalAdaosNouLL, valReceptieFaraTVaNouLL, tvaNouLL, valReceptieCuTVaNouLL})
        l->clear();
    platform::Database &db = principalFM()->facturareDB;
    {
        platform::Query q(db);
        // A note can be linked to more than one invoice; the one with the lowest id is shown, so
        // links to 12 and 15 give 12. The left join still returns an invoice that has no totals
        // row.
        q.setSql(QStringLiteral("SELECT f.tipdoc, f.nrfactura, f.datafactura, f.codvaluta, t.v5, t.v6, t.total FROM "
                                "doc_factura df JOIN factura f ON f.idfactura = df.idfactura LEFT JOIN totaluri t ON "
                                "t.idfactura = f.idfactura WHERE df.iddoc = :piddoc ORDER BY df.idfactura LIMIT 1"));
        q.setParam(QStringLiteral("piddoc"), iddoc);
        q.open();
        // Gives an empty text when no document was found, so the labels below need no test of
        // their own.
        auto camp = [&](const char *c) { return q.isEmpty() ? QString() : q.field(QLatin1String(c)).asString().trimmed(); };
        const QString tip = camp("tipdoc");
        // Only the two codes AI and FI have a caption; with another code, or without a document,
        // the label is blank.
        tipDocLL->setText(tip == QLatin1String("AI") ? QStringLiteral("Aviz")
                          : tip == QLatin1String("FI") ? QStringLiteral("Factura")
                                                       : QString());
        nrDocLivLL->setText(camp("nrfactura"));
        dataDocLivLL->setText(q.isEmpty() ? QString()
                                          : q.field(QStringLiteral("datafactura")).asDate().toString(QStringLiteral("dd.MM.yyyy")));
        codValutaDocLivLL->setText(camp("codvaluta"));
        valfTVaLL->setText(camp("v5"));
        valTVaLL->setText(camp("v6"));
        valDocLivLL->setText(camp("total"));
    }
    {
        platform::Query q(db);
        q.setSql(QStringLiteral("SELECT totvalfurnizftva, totaladaos, totvalrecepftva, totaltva, totvalrecepcutva FROM "
                                "totalurinir WHERE iddoc = :piddoc"));
        q.setParam(QStringLiteral("piddoc"), iddoc);
        q.open();
        // Filled by column number, so the labels must stand in the same order as the columns of
        // the SELECT above.
        QLabel *const l[] = {valFurnizFaraTVaLL, totalAdaosLL, valReceptieFaraTVaLL, tvaLL, valReceptieCuTVaLL};
        for (int i = 0; i < 5; ++i)
            l[i]->setText(q.isEmpty() ? QString() : q.field(i).asString());
    }
    reperenirQ->close();
    reperenirQ->setSql(textLinii());
    reperenirQ->setParam(QStringLiteral("piddoc"), iddoc);
    reperenirQ->open();
}

void TmodifRepNirFM::reincarcaLinii()
{
    // The id has to be taken before the dataset is closed, since the current row is lost with it.
    // An invalid key means that there was no current line, and then nothing is searched for after
    // reopening.
    const QVariant cheie = idLinieCurenta() > 0 ? QVariant(idLinieCurenta()) : QVariant();
    reperenirQ->close();
    reperenirQ->open();
    if (cheie.isValid())
        reperenirQ->locate(QStringLiteral("idrepernir"), cheie);
}

// The answer 0 stands for no current line, and the actions in this window give up when they get
// it. The test comes first so that no field is read from a closed or empty dataset.
int TmodifRepNirFM::idLinieCurenta() const
{
    if (!reperenirQ->isActive() || reperenirQ->isEmpty())
        return 0;
    return reperenirQ->field(QStringLiteral("idrepernir")).asInteger();
}

// A row is counted from 0. A row outside the dataset answers true, so that it is neither painted
// red nor offered for stock entry: with three lines, rows 0 to 2 are looked up and row 3 gives
// true.
bool TmodifRepNirFM::esteLinieInStoc(int rand) const
{
    if (!reperenirQ->isActive() || rand < 0 || rand >= reperenirQ->recordCount())
        return true;
    return !reperenirQ->fieldAt(rand, reperenirQ->fieldIndex(QStringLiteral("inmiscare"))).isNull();
}

void TmodifRepNirFM::afiseazaTotaluriNoi(const TotaluriNir &t)
{
    valFurnizFaraTVaNouLL->setText(text2(t.furnizFaraTva));
    totalAdaosNouLL->setText(text2(t.adaos));
    valReceptieFaraTVaNouLL->setText(text2(t.recepFaraTva));
    tvaNouLL->setText(text2(t.tva));
    valReceptieCuTVaNouLL->setText(text2(t.recepCuTva));
}

void TmodifRepNirFM::PopupMenu1Popup()
{
    // Entry is offered only for an existing line that has no movement yet. The handler repeats
    // both tests, so the disabled action is not the only guard.
    if (QAction *a = findChild<QAction *>(QStringLiteral("AdaugapozitiaselectatainSTOC1")))
        a->setEnabled(idLinieCurenta() > 0 && !esteLinieInStoc(reperenirQ->recNo()));
}

// ---------------------------------------------------------------- deleting a line

void TmodifRepNirFM::stergeBBClick()
{
    // The id is fixed before any box opens and is used for all the checks and for the deletion, so
    // they concern the same line.
    const int idLinie = idLinieCurenta();
    if (idLinie <= 0)
        return;
    // A note must keep at least one line. This test uses the rows loaded in the grid; the deletion
    // can still answer UltimaLinie, which is handled below with the same text.
    if (reperenirQ->recordCount() == 1) {
        platform::ui::message(QStringLiteral("NU puteti sterge toate reperele din NIR!"), QStringLiteral("Atentionare"),
                              Icon::Warning);
        return;
    }
    platform::Database &db = principalFM()->facturareDB;
    const QString den = reperenirQ->field(QStringLiteral("denprodus")).asString();
    // When exits are already allocated from this line, the question adds that the stock has to be
    // rebuilt afterwards for the FIFO result to be right; otherwise it only warns that stocks
    // change.
    const QString intrebare
        = existaIesiriAlocateLinie(db, idLinie)
              ? QStringLiteral("Doriti sa stergeti produsul ") + den
                    + QStringLiteral(".\nPentru acest produs s-au efectuat iesiri. \n\nDaca doriti sa stergeti acest "
                                     "produs din NIR, pentru a obtine corect Stocul dupa metoda FIFO, va trebui sa dati "
                                     "'Refacere Stoc' \n\nContinuati sa stergeti? ")
              : QStringLiteral("Doriti sa stergeti produsul ") + den
                    + QStringLiteral(" din NIR?\nAtentie STOCURILE vor fi afectate in urma acestei operatiuni.\n\n"
                                     "Continuati sa stergeti? ");
    if (platform::ui::ask({QStringLiteral("Atentionare"), intrebare, Icon::Warning, platform::ui::Yes | platform::ui::No,
                           platform::ui::Yes})
        != platform::ui::Yes)
        return;
    const QString refuzStorno = QStringLiteral("Acest reper nu poate fi sters deoarece s-a realizat stornare pe el.");
    // A line with a reversal on it cannot be deleted. This early test gives the refusal without
    // starting the deletion, and the AreStorno result covers a refusal by the deletion itself.
    if (existaStornoPePozitie(db, idLinie)) {
        platform::ui::message(refuzStorno, QStringLiteral("Atentionare"), Icon::Warning);
        return;
    }
    TotaluriNir t;
    RezultatNir r;
    // An exception ends the action here, with the grid left as it was; refusals come back as a
    // result instead and go on to the reload.
    try {
        r = stergeLinieNir(db, idLinie, principalFM()->optiune2 != 0, &t);
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("A aparut o eroare la stergerea reperului din NIR"),
                              QStringLiteral("Mesaj"));
        return;
    }
    // The new totals are shown only after a completed deletion. A result without a branch here
    // gives no message, but the lines are still reloaded.
    if (r == RezultatNir::AreStorno) {
        platform::ui::message(refuzStorno, QStringLiteral("Atentionare"), Icon::Warning);
    } else if (r == RezultatNir::UltimaLinie) {
        platform::ui::message(QStringLiteral("NU puteti sterge toate reperele din NIR!"), QStringLiteral("Atentionare"),
                              Icon::Warning);
    } else if (r == RezultatNir::Efectuat) {
        afiseazaTotaluriNoi(t);
        platform::ui::message(QStringLiteral("Reperul a fost sters din NIR"), QStringLiteral("SUCCES"));
    }
    // The lines are reopened without looking for the old one, which no longer exists after a
    // deletion. Refusals get here too, so the grid then shows what the database holds now.
    reperenirQ->close();
    reperenirQ->open();
}

// ---------------------------------------------------------------- later stock entry and lot

// The line's catalogue product; a line without one gets its name, catalogue
// and warehouse rows (the note's currency, the rate valid today) first.
static int produsPentruLinie(platform::Database &db, int idLinie)
{
    // Runs inside the caller's transaction, as it may write to four tables. The order follows the
    // keys: the name's id goes into the catalogue row, and the new product id goes into the
    // warehouse row and back into the line. A line that cannot be found gives 0.
    platform::Query l(db);
    l.setSql(QStringLiteral("SELECT r.idreper, r.denprodus, r.cod, r.um, r.cotatvarecep, r.faratva, r.pretftvarecep, "
                            "r.pretvaluta, r.codvalutafurnizor, r.idgestiune, d.codvaluta FROM reperenir r JOIN doc d "
                            "ON d.iddoc = r.iddoc WHERE r.idrepernir = :pidrepernir"));
    l.setParam(QStringLiteral("pidrepernir"), idLinie);
    l.open();
    if (l.isEmpty())
        return 0;
    // A line that already has a product is only read, so calling this again creates no second
    // product.
    if (l.field(QStringLiteral("idreper")).asInteger() > 0)
        return l.field(QStringLiteral("idreper")).asInteger();
    auto camp = [&l](const char *nume) { return l.field(QLatin1String(nume)).value(); };
    platform::Query den(db);
    den.setSql(QStringLiteral("INSERT INTO denreper (denreper_ro) VALUES (:pden) RETURNING iddenreper"));
    den.setParam(QStringLiteral("pden"), camp("denprodus"));
    den.open();
    platform::Query nom(db);
    // A blank code is stored as NULL. The rate is searched by its value among those valid today:
    // if two rows fit, the lower id is taken, and if none does the rate id stays NULL while the
    // product is still created.
    nom.setSql(QStringLiteral(
        "INSERT INTO nomenclator (iddenreper, cod, um, idcotatva, codvaluta, faratva) VALUES (:piddenreper, "
        "NULLIF(trim(:pcod), ''), :pum, (SELECT idcotatva FROM cotatva WHERE cotatva = CAST(:pcota AS numeric) AND datastart <= "
        "CURRENT_DATE AND (datafinal IS NULL OR datafinal >= CURRENT_DATE) ORDER BY idcotatva LIMIT 1), :pcodvaluta, "
        "CAST(:pfaratva AS integer)) RETURNING idreper"));
    nom.setParam(QStringLiteral("piddenreper"), den.field(0).asInteger());
    nom.setParam(QStringLiteral("pcod"), camp("cod"));
    nom.setParam(QStringLiteral("pum"), camp("um"));
    nom.setParam(QStringLiteral("pcota"), camp("cotatvarecep"));
    nom.setParam(QStringLiteral("pcodvaluta"), camp("codvaluta"));
    nom.setParam(QStringLiteral("pfaratva"), camp("faratva"));
    nom.open();
    const int idReper = nom.field(0).asInteger();
    // The supplier's currency is stored only together with a price in it. Without that price both
    // values are sent as typed NULLs, even if the line names a currency.
    const bool cuValuta = !l.field(QStringLiteral("pretvaluta")).isNull();
    platform::Query gn(db);
    gn.setSql(QStringLiteral("INSERT INTO gest_nom (idreper, pret, codvaluta, faratva, pretvaluta, codvalutafurnizor, "
                             "idgestiune) VALUES (:pidreper, CAST(:ppret AS numeric), :pcodvaluta, CAST(:pfaratva AS integer), "
                             "CAST(:ppretvaluta AS numeric), :pcodvalutafurnizor, CAST(:pidgestiune AS integer))"));
    gn.setParam(QStringLiteral("pidreper"), idReper);
    gn.setParam(QStringLiteral("ppret"), camp("pretftvarecep"));
    gn.setParam(QStringLiteral("pcodvaluta"), camp("codvaluta"));
    gn.setParam(QStringLiteral("pfaratva"), camp("faratva"));
    gn.setParam(QStringLiteral("ppretvaluta"), cuValuta ? camp("pretvaluta") : QVariant(QMetaType(QMetaType::Double)));
    gn.setParam(QStringLiteral("pcodvalutafurnizor"),
                cuValuta ? camp("codvalutafurnizor") : QVariant(QMetaType(QMetaType::QString)));
    gn.setParam(QStringLiteral("pidgestiune"), camp("idgestiune"));
    gn.exec();
    platform::Query leg(db);
    // The line must point to its product before the caller inserts the movement, because that
    // insert copies idreper from the line.
    leg.setSql(QStringLiteral("UPDATE reperenir SET idreper = :pidreper WHERE idrepernir = :pidrepernir"));
    leg.setParam(QStringLiteral("pidreper"), idReper);
    leg.setParam(QStringLiteral("pidrepernir"), idLinie);
    leg.exec();
    return idReper;
}

void TmodifRepNirFM::AdaugapozitiaselectatainSTOC1Click()
{
    const int idLinie = idLinieCurenta();
    if (idLinie <= 0 || esteLinieInStoc(reperenirQ->recNo()))
        return;
    // This value only decides whether to ask about creating a product. The one used for stock is
    // read again from the database inside the transaction, as the grid may be out of date.
    int idReper = reperenirQ->field(QStringLiteral("idreper")).asInteger();
    // A line without a catalogue product enters stock with a product made
    // from it.
    if (idReper < 1
        && platform::ui::ask({QStringLiteral("Atentionare"),
                              QStringLiteral("Atentie! Produsul selectat nu se regaseste in nomenclator. Doriti "
                                             "salvarea automata in nomenclator si adaugarea pozitiei selectate in stoc "
                                             "? \r\n\r\nYES - produsul se va salva in nomenclator si in stoc\r\nNO - nu "
                                             "se va efectua nici o operatiune (renunt)"),
                              Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
               != platform::ui::Yes)
        return;
    platform::Database &db = principalFM()->facturareDB;
    const bool validareStoc = principalFM()->optiune2 != 0;
    try {
        // The product, the movement, the remaining quantity and the recalculation belong to one
        // transaction, so they take effect together.
        platform::runTransaction(db, [&] {
            platform::Query q(db);
            // FOR UPDATE keeps the document row locked until the transaction ends. It has to come
            // before the count of movements: a second operator entering a line of the same note
            // waits here, and then counts the movement the first one stored.
            q.setSql(QStringLiteral("SELECT datadoc FROM doc WHERE iddoc = :piddoc FOR UPDATE"));
            q.setParam(QStringLiteral("piddoc"), iddoc);
            q.open();
            // Entered meanwhile by another operator: nothing to do.
            platform::Query m(db);
            m.setSql(QStringLiteral("SELECT count(*) FROM miscare WHERE idrepernir = :pidrepernir"));
            m.setParam(QStringLiteral("pidrepernir"), idLinie);
            m.open();
            // This leaves only the lambda, not the handler. The lines are reloaded afterwards, so
            // an entry made elsewhere becomes visible.
            if (q.isEmpty() || m.field(0).asInteger() > 0)
                return;
            const QDate data = q.field(0).asDate();
            idReper = produsPentruLinie(db, idLinie);
            platform::Query ins(db);
            // Warehouse, product, quantity and unit are copied from the line as stored in the
            // database, not from the grid, while the date is the document's. Once this row exists,
            // inmiscare is no longer NULL and the line loses its red colour.
            ins.setSql(QStringLiteral("INSERT INTO miscare (iddoc, idgestiune, idreper, cantitate, um, datadoc, "
                                      "idtipmiscare, idrepernir) SELECT iddoc, idgestiune, idreper, cantrecep, um, "
                                      "CAST(:pdatadoc AS DATE), 1, idrepernir FROM reperenir WHERE idrepernir = "
                                      ":pidrepernir"));
            ins.setParam(QStringLiteral("pdatadoc"), data.toString(Qt::ISODate));
            ins.setParam(QStringLiteral("pidrepernir"), idLinie);
            ins.exec();
            platform::Query sold(db);
            // Nothing has been taken from the new batch yet, so its whole received quantity
            // remains: 10 received gives 10 left. The returned warehouse tells the recalculation
            // which stock to go through, from the document's date.
            sold.setSql(QStringLiteral("UPDATE reperenir SET stoc_ramas_recep = cantrecep WHERE idrepernir = "
                                       ":pidrepernir RETURNING idgestiune"));
            sold.setParam(QStringLiteral("pidrepernir"), idLinie);
            sold.open();
            // Exits left without stock before may take the new batch now.
            if (validareStoc && !sold.isEmpty())
                MotorStoc(db, true).refaStocProdus(sold.field(0).asInteger(), idReper, data, false);
        });
    } catch (const platform::DbError &e) {
        // After a database error the handler stops before the reload, so the grid keeps the state
        // it had.
        platform::ui::message(QStringLiteral("Eroare la salvare miscare stoc.\r\n") + e.message(),
                              QStringLiteral("Eroare"));
        return;
    }
    reincarcaLinii();
}

void TmodifRepNirFM::ModificaLOTproduslapozitiaselectata1Click()
{
    if (idLinieCurenta() <= 0)
        return;
    // The current lot is shown read-only for comparison, and the new one starts empty. Nothing is
    // written until the panel's save button is pressed.
    lotCurentEB->setText(reperenirQ->field(QStringLiteral("lot")).asString());
    lotNouEB->clear();
    panelModificaLot->show();
}

void TmodifRepNirFM::salveazaLotClick()
{
    const int idLinie = idLinieCurenta();
    if (idLinie > 0) {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("UPDATE reperenir SET lot = :plot WHERE idrepernir = :pidrepernir"));
        const QString lot = lotNouEB->text().trimmed();
        // A lot left blank is stored as NULL, not as an empty text, so saving with an empty box
        // removes the lot from the line.
        q.setParam(QStringLiteral("plot"), lot.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(lot));
        q.setParam(QStringLiteral("pidrepernir"), idLinie);
        q.exec();
    }
    panelModificaLot->hide();
    reincarcaLinii();
}

// The line's expiry date from the calendar; nothing without a date
// confirmed with OK.
void TmodifRepNirFM::Modificadataexpirareproduslapozitiaselectata1Click()
{
    const int idLinie = idLinieCurenta();
    if (idLinie <= 0)
        return;
    if (platform::ui::showModal(calendarFM()) != QDialog::Accepted)
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("UPDATE reperenir SET dataexpirare = CAST(:pdataexpirare AS DATE) WHERE idrepernir = "
                            ":pidrepernir"));
    // The date goes through the dd.MM.yyyy form, 05.03.2024 for 5 March 2024, which is what the
    // converter is given before the statement casts its result to a date.
    q.setParam(QStringLiteral("pdataexpirare"), utilityFM()->convertesteDataPentruSql(
                                                   calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy"))));
    q.setParam(QStringLiteral("pidrepernir"), idLinie);
    q.exec();
    reincarcaLinii();
}

// ---------------------------------------------------------------- totals, observations, export

void TmodifRepNirFM::Recalculeazatotalurile1Click()
{
    // Declared outside the transaction so that the totals computed in it can be shown afterwards.
    // On a database error the handler returns before the labels are touched, and they keep their
    // previous values.
    TotaluriNir t;
    try {
        platform::runTransaction(principalFM()->facturareDB,
                                 [&] { t = actualizeazaTotaluriNir(principalFM()->facturareDB, iddoc); });
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la salvarea totalurilor NIR.\r\n") + e.message(),
                              QStringLiteral("Eroare"));
        return;
    }
    afiseazaTotaluriNoi(t);
    reincarcaLinii();
    // The view is opened last, after the totals have been stored and the lines reloaded.
    nirVechiFM()->vizualizBBClick();
}

void TmodifRepNirFM::afiseazaObservatii(bool vizibil)
{
    obsMM->setVisible(vizibil);
    if (QLabel *l = findChild<QLabel *>(QStringLiteral("observatiiLL")))
        l->setVisible(vizibil);
    modifObsBB->setVisible(vizibil);
    // The save button depends on two things: the observations must be visible and the box must be
    // open for editing. Coming back from the line panel therefore shows it again if an edit was
    // under way.
    salveazaObservatiiBB->setVisible(vizibil && obsMM->isEnabled());
}

void TmodifRepNirFM::modifObsBBClick()
{
    // Works as a switch: a second press locks the box again and hides the save button without
    // writing anything. The typed text stays in the box.
    obsMM->setEnabled(!obsMM->isEnabled());
    salveazaObservatiiBB->setVisible(obsMM->isEnabled());
}

void TmodifRepNirFM::salveazaObservatii()
{
    // The text is saved on the document row, not on a line, so it applies to the whole note. An
    // empty box is stored as an empty text.
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("UPDATE doc SET obsnir = :pobsnir WHERE iddoc = :piddoc"));
        q.setParam(QStringLiteral("pobsnir"), obsMM->toPlainText());
        q.setParam(QStringLiteral("piddoc"), iddoc);
        q.exec();
        platform::ui::message(QStringLiteral("Salvarea noilor informatii s-a efectuat cu SUCCES!"),
                              QStringLiteral("SUCCES"));
    } catch (const platform::DbError &) {
        platform::ui::message(QStringLiteral("EROARE la salvare!\r\nNoile modificari NU au fost salvate!"),
                              QStringLiteral("EROARE"));
    }
    // Done after a failure as well: the box is locked but keeps the typed text, so pressing the
    // edit button again allows another try.
    obsMM->setEnabled(false);
    salveazaObservatiiBB->hide();
}

void TmodifRepNirFM::BitBtn4Click()
{
    // The export works from the grid itself, with the note's number, taken from the label in the
    // window, as its second heading.
    office::exportaGridInExcel(DBGrid1, QStringLiteral("Lista produse in NIR"),
                               QStringLiteral("Numar NIR ") + nrNirLL->text().trimmed());
}
