// The consumption-note window: its controls, show and close, the header (date,
// series and number, warehouse, currency), the entry-field resets, the "Bon
// Consum Corect" gate, the exit and the preview of the unsaved note.
#include "stock/bonConsum.h"

#include "admin/adaugaSerieFactura.h"
#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/bonuriInterne.h"
#include "stock/bonuriSalvare.h"
#include "stock/evidentiereOptiuni.h"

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

// Runs the window in which a consumption note is put together line by line in ListView1 before it
// is saved. The constructor gives TbonInternFM a description of the document, then creates the
// controls and only then connects them, since the connections use the widget pointers. FormShow
// reloads series, warehouses and currencies and proposes a value for each; the handlers then keep
// number, warehouse and work order in step while lines are added. idGestiuneConsum remembers the
// warehouse the lines belong to, so that a change in the combo can be questioned and undone. The
// preview copies the lines into the temporary table reperetemp, and the printing function runs
// after that.
TbonConsumFM *bonConsumFM()
{
    return platform::ui::instance<TbonConsumFM>();
}

namespace {

// Gathers the texts, keys and numbers by which the shared base window knows this document. It
// touches no widget, so it can run before the base constructor does.
DescriereBonIntern descriereBonConsum()
{
    DescriereBonIntern d;
    d.tipDoc = QStringLiteral("BC");
    d.numeFereastra = QStringLiteral("bonConsumFM");
    d.titluInregistrare = QStringLiteral("Emitere bonuri de consum");
    d.cheieListaTemporara = QStringLiteral("bc");
    d.titluColoane = QStringLiteral("Continut bon consum");
    d.documentInMeniu = QStringLiteral("BONUL DE CONSUM");
    // propuneGestiuneDinSerie tests setting 118 by its literal number, so a change here has to be
    // made there too.
    d.optiuneSeriiFaraGestiune = 118;
    d.mesajFaraSerii = QStringLiteral("Nu ati stabilit SERIA si NUMARUL de pornire pentru BONURILE de CONSUM "
                                      "INTERNE!\nIntrati in meniul Administrare->Genereaza serii noi de "
                                      "documente !");
    d.tipDocumentSerie = 7;
    d.serieAdaugata = &TadaugaSerieDocumentFM::existaSerieBC;
    return d;
}

} // namespace

TbonConsumFM::TbonConsumFM(QWidget *parent)
    : TbonInternFM(descriereBonConsum(), parent)
{
    setWindowTitle(QStringLiteral("Preluare Bon Consum"));
    construiesteControale();
    leagaEvenimente();
}

// The widgets have this window as their Qt parent, directly or through a group box, so Qt deletes
// them with it.
TbonConsumFM::~TbonConsumFM() = default;

void TbonConsumFM::construiesteControale()
{
    platform::Database &db = principalFM()->facturareDB;
    gestQ = new platform::Query(db, this);
    monedaQ = new platform::Query(db, this);
    // Rows that have a dataf are left out. The sort matters beyond display, because FormShow
    // proposes the first row, the currency with the lowest ordine.
    monedaQ->setSql(QStringLiteral("select codvaluta, descrvaluta, ordine, codvaluta || ' - ' || descrvaluta AS moneda "
                                   "from valuta where dataf is null order by ordine"));
    serieQ = new platform::Query(db, this);
    listaLucrariQ = new platform::Query(db, this);
    // Only the column is upper-cased, so the code bound to pcodlucrare has to be in upper case
    // already, or a code with letters finds nothing.
    listaLucrariQ->setSql(QStringLiteral("SELECT * FROM lucrare WHERE upper(codlucrare) = :pcodlucrare "
                                         "ORDER BY codlucrare, descrlucrare"));

    dataEB = new QLineEdit(this);
    dataEB->setMaximumWidth(100);
    seriaDBLCB = new platform::ui::LookupCombo(this);
    numarLL = new QLabel(this);
    numarLL->setMinimumWidth(60);
    nrBCEB = new QLineEdit(this);
    nrBCEB->setMaximumWidth(90);
    // While this field is hidden, its exit handler leaves numarLL alone; FormClose hides it again
    // for the next opening.
    nrBCEB->hide();
    gestDBLCB = new platform::ui::LookupCombo(this);
    monedaDBLCB = new platform::ui::LookupCombo(this);
    a5CB = new QCheckBox(QStringLiteral("Format A5"), this);
    faraValoareCB = new QCheckBox(QStringLiteral("Fara Valoare"), this);
    afiseazaCodProdusCB = new QCheckBox(QStringLiteral("Afiseaza cod produs in BC"), this);
    inclusivTVACB = new QCheckBox(QStringLiteral("Afiseaza preturile INCLUSIV TVA"), this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setMaximumHeight(60);
    alteDateMM = new QPlainTextEdit(this);
    alteDateMM->setToolTip(QStringLiteral("Aceste informatii vor apare in antetul chitantei"));
    alteDateMM->hide();
    ok1CB = new QCheckBox(QStringLiteral("Bon Consum Corect"), this);
    salveazaBB = new QPushButton(QStringLiteral("SALVEAZA si Genereaza BON CONSUM"), this);
    salveazaBB->setToolTip(QStringLiteral("Documentele salvate nu mai pot fi modificate"));
    // Starts hidden to match the unticked ok1CB; FormShow puts both back in this state at each
    // opening.
    salveazaBB->hide();
    vizualizBB = new QPushButton(QStringLiteral("Vizualizare BON Consum Nesalvat"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Excel"), this);
    BitBtn1->setToolTip(QStringLiteral("Exporta in fisier EXCEL lista"));

    descrServEB = new QLineEdit(this);
    descrServEB->setMaxLength(250);
    descrServEB->setToolTip(QStringLiteral("**  Click-dreapta - Nomenclator;      ** Dubluclick - goleste campuri;"));
    alegeMaterBB = new QPushButton(QStringLiteral("..."), this);
    alegeMaterBB->setToolTip(QStringLiteral("Alege produs din nomenclator"));
    codReperLL = eticheta(QStringLiteral("Cod"), this);
    codReperEB = new QLineEdit(this);
    codReperEB->setReadOnly(true);
    codReperEB->setMaximumWidth(100);
    cantTransferEB = new QLineEdit(this);
    cantTransferEB->setMaximumWidth(90);
    pretEB = new QLineEdit(this);
    pretEB->setMaximumWidth(90);
    cuTVARB = new QRadioButton(QStringLiteral("cu TVA"), this);
    faraTVARB = new QRadioButton(QStringLiteral("faraTVA"), this);
    auto *grupPret = new QGroupBox(this);
    auto *lp = new QHBoxLayout(grupPret);
    lp->setContentsMargins(2, 0, 2, 0);
    // Radio buttons exclude one another among children of the same parent. Adding them to this
    // layout makes grupPret that parent, which keeps the pair apart from other radio buttons in
    // the window.
    lp->addWidget(cuTVARB);
    lp->addWidget(faraTVARB);
    tvaEB = new QLineEdit(this);
    tvaEB->setMaximumWidth(50);
    codLucrareEB = new QLineEdit(this);
    codLucrareEB->setMaximumWidth(110);
    adprodDinNomBB = new QPushButton(QStringLiteral("..."), this);
    descrLucrareLL = new QLabel(this);
    contDebitEB = new QLineEdit(this);
    contDebitEB->setMaximumWidth(80);
    contCreditEB = new QLineEdit(this);
    contCreditEB->setMaximumWidth(80);
    lotLL = eticheta(QStringLiteral("LOT"), this);
    lotEB = new QLineEdit(this);
    lotEB->setMaximumWidth(100);
    dataExpirareLL = eticheta(QStringLiteral("Data Expirare"), this);
    dataExpirareEB = new QLineEdit(this);
    dataExpirareEB->setMaximumWidth(90);
    stocLL = eticheta(QStringLiteral("Stoc"), this);
    stocEB = new QLineEdit(this);
    stocEB->setReadOnly(true);
    stocEB->setMaximumWidth(80);
    umStocLL = new QLabel(this);
    faraValidareStocCB = new QCheckBox(QStringLiteral("Fara Validare STOC"), this);
    umLL = new QLabel(this);
    monedaLL = new QLabel(this);
    idMetodaStocLL = new QLabel(this);
    idMetodaStocLL->hide();
    metodaStocEB = new QLineEdit(this);
    idreperEB = new QLineEdit(this);
    idGestEB = new QLineEdit(this);
    idrepernirEB = new QLineEdit(this);
    idrepernirLotEB = new QLineEdit(this);
    idLucrareEB = new QLineEdit(this);
    idreperavizstornoEB = new QLineEdit(this);
    // These fields are storage, not entry: they hold ids and the stock method as text next to the
    // visible fields. They are hidden and get no place in a layout.
    for (QLineEdit *e : {metodaStocEB, idreperEB, idGestEB, idrepernirEB, idrepernirLotEB, idLucrareEB,
                         idreperavizstornoEB})
        e->hide();
    adaugaBB = new QPushButton(QStringLiteral("A d a u g a"), this);
    pozTotalLL = new QLabel(QStringLiteral(" Pozitie in BC "), this);

    ListView1 = new platform::ui::ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1")); // the user's column settings are kept by this name
    // The two lists pair up by position, 24 titles with 24 widths. A width of 0 keeps the text in
    // the row without showing it, as for idgestiune, which FormShow and the preview read back. The
    // column constants used with textLinie depend on this order, so a column inserted in the
    // middle would shift what they read.
    ListView1->setColumns(
        {QStringLiteral("idreper"), QStringLiteral("Cod"), QStringLiteral("Denumire"), QStringLiteral("Cantitate"),
         QStringLiteral("UM"), QStringLiteral("Pret fara TVA"), QStringLiteral("Pret cu TVA"), QStringLiteral("Moneda"),
         QStringLiteral("sirfaratva"), QStringLiteral("Cota TVA"), QStringLiteral("idlucrare"),
         QStringLiteral("Cod Lucrare (Comanda)"), QStringLiteral("Denumire Lucrare (comanda)"), QStringLiteral("Debit"),
         QStringLiteral("Credit"), QStringLiteral("idmetodastoc"), QStringLiteral("Metoda stoc"),
         QStringLiteral("idgestiune"), QStringLiteral("idrepernir"), QStringLiteral("LOT"),
         QStringLiteral("Data Expirare"), QStringLiteral("idrepernirlot"), QStringLiteral("FaraValidareStoc"),
         QStringLiteral("idreperavizstorno")},
        {0, 60, 170, 60, 50, 110, 100, 52, 0, 60, 0, 70, 150, 50, 50, 0, 80, 0, 0, 70, 60, 0, 30, 50});
    PopupMenu1 = new QMenu(this);
    construiesteMeniuLista(PopupMenu1);

    auto *antet = new QGroupBox(this);
    auto *ga = new QGridLayout(antet);
    ga->addWidget(eticheta(QStringLiteral("Data Consum"), this), 0, 0);
    ga->addWidget(dataEB, 1, 0);
    ga->addWidget(eticheta(QStringLiteral("Seria"), this), 0, 1);
    ga->addWidget(seriaDBLCB, 1, 1);
    ga->addWidget(eticheta(QStringLiteral("Numar"), this), 0, 2);
    auto *numar = new QHBoxLayout;
    numar->addWidget(numarLL);
    numar->addWidget(nrBCEB);
    ga->addLayout(numar, 1, 2);
    ga->addWidget(eticheta(QStringLiteral("Gestiunea"), this), 0, 3);
    ga->addWidget(gestDBLCB, 1, 3);
    ga->addWidget(eticheta(QStringLiteral("Moneda"), this), 0, 4);
    ga->addWidget(monedaDBLCB, 1, 4);
    ga->addWidget(a5CB, 2, 0);
    ga->addWidget(faraValoareCB, 2, 1);
    ga->addWidget(afiseazaCodProdusCB, 2, 2);
    ga->addWidget(inclusivTVACB, 2, 3, 1, 2);
    ga->setColumnStretch(3, 1);

    auto *linie = new QGroupBox(this);
    // Captions stand in rows 0, 2 and 4, each with its field in the row below. Fields that need a
    // button or a unit beside them share one cell through a small horizontal layout.
    auto *gl = new QGridLayout(linie);
    gl->addWidget(eticheta(QStringLiteral("Produs"), this), 0, 0);
    auto *produs = new QHBoxLayout;
    produs->addWidget(descrServEB, 1);
    produs->addWidget(alegeMaterBB);
    gl->addLayout(produs, 1, 0, 1, 3);
    gl->addWidget(codReperLL, 0, 3);
    gl->addWidget(codReperEB, 1, 3);
    gl->addWidget(stocLL, 0, 4);
    auto *stoc = new QHBoxLayout;
    stoc->addWidget(stocEB);
    stoc->addWidget(umStocLL);
    gl->addLayout(stoc, 1, 4);
    gl->addWidget(eticheta(QStringLiteral("Cod Lucrare (Comanda)"), this), 2, 0);
    auto *lucrare = new QHBoxLayout;
    lucrare->addWidget(codLucrareEB);
    lucrare->addWidget(adprodDinNomBB);
    lucrare->addWidget(descrLucrareLL, 1);
    gl->addLayout(lucrare, 3, 0);
    gl->addWidget(eticheta(QStringLiteral("Cont Debit / Credit"), this), 2, 1);
    auto *conturi = new QHBoxLayout;
    conturi->addWidget(contDebitEB);
    conturi->addWidget(contCreditEB);
    gl->addLayout(conturi, 3, 1);
    gl->addWidget(eticheta(QStringLiteral("Cantitate"), this), 2, 2);
    auto *cant = new QHBoxLayout;
    cant->addWidget(cantTransferEB);
    cant->addWidget(umLL);
    gl->addLayout(cant, 3, 2);
    gl->addWidget(eticheta(QStringLiteral("Pret"), this), 2, 3);
    auto *pret = new QHBoxLayout;
    pret->addWidget(pretEB);
    pret->addWidget(grupPret);
    pret->addWidget(monedaLL);
    gl->addLayout(pret, 3, 3);
    gl->addWidget(eticheta(QStringLiteral("Cota TVA %"), this), 2, 4);
    gl->addWidget(tvaEB, 3, 4);
    gl->addWidget(lotLL, 4, 0);
    gl->addWidget(lotEB, 5, 0);
    gl->addWidget(dataExpirareLL, 4, 1);
    gl->addWidget(dataExpirareEB, 5, 1);
    gl->addWidget(faraValidareStocCB, 5, 2);
    gl->addWidget(adaugaBB, 5, 4);
    gl->setColumnStretch(0, 1);

    auto *obs = new QVBoxLayout;
    obs->addWidget(eticheta(QStringLiteral("E x p l i c a t i i / O b s e r v a t i i    l a    D O C U M E N T   "
                                           "( se completeaza daca este cazul )"),
                            this));
    obs->addWidget(Memo1);

    auto *butoane = new QHBoxLayout;
    butoane->addWidget(ok1CB);
    butoane->addWidget(salveazaBB);
    butoane->addStretch(1);
    butoane->addWidget(pozTotalLL);
    butoane->addWidget(BitBtn1);
    butoane->addWidget(vizualizBB);
    butoane->addWidget(iesireBB);

    auto *l = new QVBoxLayout(this);
    l->addWidget(antet);
    l->addWidget(linie);
    l->addWidget(ListView1, 1);
    l->addLayout(obs);
    l->addLayout(butoane);
    resize(1100, 680);
}

void TbonConsumFM::leagaEvenimente()
{
    // The shared handlers are connected first. Qt calls slots in the order of connection, so where
    // both places connect the same signal, the common handler runs before the one added here.
    leagaEvenimenteComune();
    onExit(dataEB, [this] {
        if (dataEB->text().trimmed().isEmpty())
            return;
        // The series are loaded first because the warehouse proposal reads the series then
        // selected in the combo. An empty date leaves both as they were.
        incarcaSerii();
        propuneGestiuneDinSerie();
    });
    // activated comes only from a choice made by the user, so setKeyValue calls in the code do not
    // run this handler.
    connect(seriaDBLCB, qOverload<int>(&QComboBox::activated), this, [this] {
        afiseazaNumarSerie();
        // Copied after afiseazaNumarSerie, so the editable number starts from the one shown for
        // the newly chosen series.
        nrBCEB->setText(numarLL->text());
        propuneGestiuneDinSerie();
    });
    // Here too only the user's own choice counts: when gestDBLCBCloseUp puts the old warehouse
    // back after a No, it is not called a second time.
    connect(gestDBLCB, qOverload<int>(&QComboBox::activated), this, [this] { gestDBLCBCloseUp(); });
    onKeyPress(nrBCEB, [this](QChar &k) {
        if (!utilityFM()->filtreazaTastaNumarIntreg(k))
            nrBCEB->setFocus();
    });
    onExit(nrBCEB, [this] {
        // isVisibleTo asks whether the field itself is hidden, whatever the state of the window. A
        // hidden field may hold an old number, which must not replace the one in the label.
        if (nrBCEB->isVisibleTo(this))
            numarLL->setText(nrBCEB->text());
    });
    connect(afiseazaCodProdusCB, &QCheckBox::clicked, this, [this] { evidentiazaOptiuniBifate(this); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        QString antet = QStringLiteral("Lista produse BON CONSUM ");
        // The heading names the work order in the entry fields, if there is one: code "L12" with
        // description "Gard" gives "Lista produse BON CONSUM L12 Gard".
        if (!codLucrareEB->text().trimmed().isEmpty())
            antet += codLucrareEB->text().trimmed() + QLatin1Char(' ') + descrLucrareLL->text();
        office::exportaListViewInExcel(ListView1, QStringLiteral("Continut BON CONSUM"), antet);
    });

    connect(alegeMaterBB, &QPushButton::clicked, this, [this] { alegeProdus(); });
    // textEdited fires for typing but not for setText, so a code filled in by the program does not
    // start a search.
    connect(codLucrareEB, &QLineEdit::textEdited, this, [this] { cautaLucrareDupaCod(); });
    onExit(codLucrareEB, [this] { codLucrareEBExit(); });
    connect(adprodDinNomBB, &QPushButton::clicked, this, [this] {
        // alegeLucrare is installed from outside and may be unset, so it is tested before the
        // call. Once a work order has been picked, the lines already in the list are handled as
        // well; with an empty list there is nothing to update.
        if (!alegeLucrare)
            return;
        alegeLucrare();
        if (numarLinii() > 0)
            aplicaLucrareaPozitiilorFaraLucrare();
    });
    adprodDinNomBB->setEnabled(false); // until the work-order list installs alegeLucrare
    for (QLineEdit *e : {cantTransferEB, pretEB})
        onKeyPress(e, [](QChar &k) { utilityFM()->filtreazaTastaNumarZecimal(k); });
    onExit(pretEB, [this] {
        pretEB->setText(utilityFM()->formateazaNumar(pretEB->text(), principalFM()->optiune3));
    });
    onExit(cantTransferEB, [this] {
        // An empty quantity stays empty instead of being turned into a formatted number.
        if (cantTransferEB->text().trimmed().isEmpty())
            return;
        if (utilityFM()->textInNumar(cantTransferEB->text()) < 0)
            return; // a return: kept as typed
        cantTransferEB->setText(utilityFM()->formateazaNumar(cantTransferEB->text(), principalFM()->optiune29));
    });

    connect(ListView1, &QTreeWidget::itemClicked, this, [this] {
        incarcaPozitieInCampuri(ListView1->selectedRow());
    });
}

// ---------------------------------------------------------------- show, close

void TbonConsumFM::FormShow()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    u->verificaConexiunea();
    // The default date goes in before the series are loaded, the same order as when the user
    // leaves the date field.
    completeazaDataImplicita();
    incarcaSerii();
    // A warehouse is listed while it has no closing date or one not yet past: closed as of today
    // it still appears, closed as of yesterday it does not.
    QString sql = QStringLiteral(" select idgestiune, CAST(cod ||' - ' ||den AS CHAR(254)) AS codden , cod FROM gestiune "
                                 "WHERE 1 = 1 AND (desfiintare IS NULL OR desfiintare >= CURRENT_DATE) ");
    // The user's filter is pasted in as SQL text right after a complete condition, so it has to
    // bring its own connective, such as AND.
    if (!p->filtruGestiuniUtilizator.isEmpty())
        sql += QStringLiteral(" AND idgestiune > 0 ") + p->filtruGestiuniUtilizator;
    // The extra row with id 0 stands for all warehouses. It is selected once per open warehouse,
    // and union merges the copies into one; with no open warehouse it does not appear at all. The
    // order by 3 sorts on cod.
    sql += QStringLiteral(" union select 0,'Toate gestiunile','' FROM gestiune WHERE 1 = 1 AND (desfiintare IS NULL "
                          "OR desfiintare >= CURRENT_DATE) order by 3 ");
    gestQ->close();
    gestQ->setSql(sql);
    afiseazaCodProdusCB->setChecked(u->citesteSetare(8));
    vizualizareDeschisa = false;
    afiseazaCampuriLot();
    u->avertizeazaValidareStoc();
    ok1CB->setChecked(false);
    salveazaBB->hide();
    // The warehouse of lines handed over by another window is kept.
    const QString gestiuneLinii = numarLinii() > 0 ? textLinie(0, colIdGestiune).trimmed() : QString();
    // gestQ is still closed here, so this call leaves idGestiuneConsum at 0. Below, only
    // handed-over lines give it a value; otherwise it waits for the user's choice or for a later
    // reset that reads the combo.
    reinitializeazaCampuri();
    gestQ->open();
    gestDBLCB->setDataset(gestQ, QStringLiteral("idgestiune"), QStringLiteral("codden"));
    gestQ->first();
    gestDBLCB->setKeyValue(gestQ->field(QStringLiteral("idgestiune")).asExactText());
    // The warehouse of the lines replaces the proposed first row only if the combo accepts the
    // key. If the list does not offer it, for instance because it has been closed,
    // idGestiuneConsum stays 0.
    if (!gestiuneLinii.isEmpty() && gestDBLCB->setKeyValue(gestiuneLinii))
        idGestiuneConsum = gestiuneLinii.toInt();
    numarLL->clear();
    // Starting in the date field means that moving on from it runs its exit handler, which reloads
    // the series and proposes the warehouse.
    dataEB->setFocus();
    monedaQ->close();
    monedaQ->open();
    monedaDBLCB->setDataset(monedaQ, QStringLiteral("codvaluta"), QStringLiteral("moneda"));
    monedaQ->first();
    monedaDBLCB->setKeyValue(monedaQ->field(QStringLiteral("codvaluta")).asExactText());
    // The same two options decide whether reinitializeazaCampuri shows faraValidareStocCB, so this
    // column and the checkbox appear or vanish together.
    ListView1->setColumnWidth(colFaraValidareStoc + 1, p->optiune2 != 0 || p->optiune106 != 0 ? 50 : 0);
    citesteAlteDate();
}

void TbonConsumFM::FormClose(platform::ui::CloseAction &)
{
    for (platform::Query *q : {gestQ, serieQ}) {
        // Each query has its own try, so an error while closing one neither skips the other nor
        // stops the window from closing. monedaQ is left open here; FormShow closes it before
        // opening it again.
        try {
            q->close();
        } catch (const std::exception &) {
        }
    }
    nrBCEB->hide();
}

// Clears the entry fields for the next line but keeps the list, the work order and the two
// accounts, so the next line can go on with the same ones. It also reads the print settings again
// and refreshes the series.
void TbonConsumFM::reinitializeazaCampuri()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    cantTransferEB->clear();
    a5CB->setChecked(u->citesteSetare(10));
    faraValoareCB->setChecked(u->citesteSetare(13));
    // Takes the warehouse from the combo only if gestQ is open and contains it: key "7" found in
    // the list gives 7, anything else gives 0. At 0, gestDBLCBCloseUp lets the warehouse change
    // without a question.
    idGestiuneConsum = gestQ->isActive() && gestQ->locate(QStringLiteral("idgestiune"), gestDBLCB->keyValue())
                           ? gestQ->field(QStringLiteral("idgestiune")).asInteger()
                           : 0;
    for (QLineEdit *e : {descrServEB, idreperEB, idGestEB, idrepernirEB, idreperavizstornoEB, stocEB, codReperEB,
                         pretEB, tvaEB, dataExpirareEB, lotEB, idrepernirLotEB})
        e->clear();
    umStocLL->clear();
    // The casts give the braced list a single element type; a mix of QLineEdit and QLabel pointers
    // would not compile in this loop.
    for (QWidget *w : {static_cast<QWidget *>(stocEB), static_cast<QWidget *>(stocLL),
                       static_cast<QWidget *>(codReperEB), static_cast<QWidget *>(codReperLL)})
        w->hide();
    Memo1->clear();
    u->incarcaMesajEmitentInMemo(Memo1, QStringLiteral("BC"));
    if (serieQ->isActive()) {
        // The selected series is noted before the refresh and selected again after it. If it is no
        // longer in the set, the series at the query's current row takes its place.
        const QString serie = seriaDBLCB->keyValue();
        office::reimprospateazaSetDate(serieQ);
        if (!seriaDBLCB->setKeyValue(serie))
            seriaDBLCB->setKeyValue(serieQ->field(QStringLiteral("idseriedoc")).asExactText());
    }
    faraValidareStocCB->setVisible(p->optiune2 != 0 || p->optiune106 != 0);
    // Unticked even when the box stays visible, so a tick lasts only until the next reset.
    faraValidareStocCB->setChecked(false);
    u->afiseazaPozitieInDocument(ListView1, pozTotalLL);
}

// Empties the whole note: unlike reinitializeazaCampuri it also drops the lines, the work order,
// the accounts and the stock method. Quantity restarts as "0" here, not blank. The series, the
// date and idGestiuneConsum are left untouched.
void TbonConsumFM::reinitializeazaFereastra()
{
    TutilityFM *u = utilityFM();
    for (QLineEdit *e : {idLucrareEB, codLucrareEB, contDebitEB, contCreditEB})
        e->clear();
    descrLucrareLL->clear();
    cantTransferEB->setText(QStringLiteral("0"));
    ListView1->clear();
    monedaLL->clear();
    metodaStocEB->clear();
    idMetodaStocLL->clear();
    umStocLL->clear();
    Memo1->clear();
    a5CB->setChecked(u->citesteSetare(10));
    faraValoareCB->setChecked(u->citesteSetare(13));
    // Zeroed together with the list, so a new note does not carry over the document id of the
    // previous one.
    idDocImportat = 0;
    for (QLineEdit *e : {idreperEB, idGestEB, idrepernirEB, stocEB, codReperEB, pretEB, tvaEB})
        e->clear();
    for (QWidget *w : {static_cast<QWidget *>(stocEB), static_cast<QWidget *>(stocLL),
                       static_cast<QWidget *>(codReperEB), static_cast<QWidget *>(codReperLL)})
        w->hide();
    // Called after the list is cleared, so the position label is worked out from the empty list.
    u->afiseazaPozitieInDocument(ListView1, pozTotalLL);
}

// ---------------------------------------------------------------- series and warehouse

void TbonConsumFM::propuneGestiuneDinSerie()
{
    // With setting 118 on, or with no series selected, the warehouse in the combo stays as it is.
    if (utilityFM()->citesteSetare(118) || seriaDBLCB->keyValue().isEmpty())
        return;
    // A series bound to no warehouse leaves the chosen one.
    const std::optional<QString> gestiune = gestiuneaSeriei();
    // toInt gives 0 for text that is not a number, so "0" and unreadable text both leave the combo
    // alone, while "4" selects warehouse 4.
    if (gestiune && gestiune->toInt() > 0)
        gestDBLCB->setKeyValue(*gestiune);
}

void TbonConsumFM::gestDBLCBCloseUp()
{
    const int ales = gestDBLCB->keyValue().toInt();
    // The question comes up only when lines exist, their warehouse is known, the choice differs
    // and setting 18 is off. With lines from warehouse 3 and a choice of 5, Yes empties the list
    // and remembers 5, while No puts 3 back. Choosing 3 again asks nothing.
    if (!utilityFM()->citesteSetare(18) && idGestiuneConsum > 0 && numarLinii() > 0 && ales != idGestiuneConsum) {
        const bool da = platform::ui::questionYesNo(
            QStringLiteral("Atentie ! \n\nNu puteti emite un bonsum de consum cu repere din gestiuni diferite!\nIn cazul "
                           "schimbarii gestiunii se vor sterge repere adaugate in bonul de consum.\nDoriti schimbarea "
                           "gestiunii pentru care se emite bonul de consum?\r\nPentru a emite bon de consum cu produse "
                           "din gestiuni diferite activati optiunea 18 din Configurare APLICATIE."),
            QStringLiteral("Mesaj atentionare"), true);
        if (!da) {
            gestDBLCB->setKeyValue(QString::number(idGestiuneConsum));
            // Leaves before the assignment at the end, so the remembered warehouse still matches
            // the lines that were kept.
            return;
        }
        ListView1->clear();
    }
    idGestiuneConsum = ales;
}

// ---------------------------------------------------------------- preview

void TbonConsumFM::vizualizBBClick()
{
    if (!valideazaBonConsum())
        return;
    // A temporary table lives as long as the database session, so the one from an earlier preview
    // has to go first, or creating it again would fail.
    utilityFM()->stergeTabelaTemporara(QStringLiteral("reperetemp"));
    if (!pregatesteTabelaVizualizare())
        return;
    // The printing function is set from outside, so it is tested before it is called.
    if (tiparesteBonConsum)
        tiparesteBonConsum(0, 1);
}

// Creates reperetemp and fills it with one row per list line. On failure it has already told the
// user and returns false, which keeps the caller from printing. An empty list still gives true,
// with a table that has no rows.
bool TbonConsumFM::pregatesteTabelaVizualizare()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    // The separators go into the shared format settings before any list text is converted, and
    // they stay set after the method returns.
    platform::formatSettings().thousandSeparator = p->separatorMii;
    platform::formatSettings().decimalSeparator = p->separatorZecimal;
    platform::Database &db = p->facturareDB;
    try {
        platform::Query q(db);
        // The insert below does not name iddoc or the two "intrare" columns: iddoc takes its
        // default of 1 in each row, the others stay null. descrlucrare is the one column that
        // refuses null.
        q.setSql(QStringLiteral(
            "create temporary table reperetemp (idreper INTEGER, codprodus CHAR(50), denprodus CHAR(250), cantitate "
            "DECIMAL(15,8), um CHAR(10), pretfaratvaiesire DECIMAL(15,5), pretcutvaiesire DECIMAL(15,5), "
            "codvalutaiesire CHAR(5), pretfaratvaintrare DECIMAL(15,5), codvalutaintrare CHAR(5), cotatva numeric(5,2), "
            "idlucrare INTEGER, codlucrare CHAR(50), descrlucrare CHAR(250) NOT NULL, contdebit CHAR(20), contcredit "
            "CHAR(20), iddoc INTEGER DEFAULT 1, idgestiune INTEGER)"));
        q.exec();
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("Eroare la vizualizare"), QStringLiteral("Atentie"));
        // Removes whatever may exist under this name, so the next attempt does not run into it.
        u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
        return false;
    }
    const bool faraValoare = faraValoareCB->isChecked();
    // Turns list text into a form the SQL CAST can read whatever the user's separators are:
    // QString::number writes a point as decimal sign and no thousands separator. Text that
    // textInNumar reads as 1234.5 is sent as "1234.5", with at most 15 significant digits.
    auto numar = [u](const QString &text) { return QVariant(QString::number(u->textInNumar(text), 'g', 15)); };
    // An account made only of spaces counts as missing and is stored as null; other text is passed
    // on untrimmed.
    auto textSauNul = [](const QString &text) { return text.trimmed().isEmpty() ? QVariant() : QVariant(text); };
    for (int i = 0; i < numarLinii(); ++i) {
        // Holds the label of the step last reached, for the error message. exec runs after the
        // last label is set, so an error it raises shows "16 - idgestiune" whichever column caused
        // it; the message text after it tells more.
        QString pas;
        try {
            platform::Query q(db);
            q.setSql(QStringLiteral("INSERT INTO reperetemp (idreper, codprodus, denprodus, cantitate, um,\tpretfaratvaiesire, "
                                    "pretcutvaiesire, codvalutaiesire, cotatva, idlucrare, codlucrare, descrlucrare, "
                                    "contdebit, contcredit, idgestiune) VALUES (:pidreper, :pcodprodus, :pdenprodus, "
                                    "CAST(:pcantitate AS numeric), :pum, CAST(:ppretfaratvaiesire AS numeric), "
                                    "CAST(:ppretcutvaiesire AS numeric), :pcodvalutaiesire, CAST(:pcotatva AS numeric), "
                                    ":pidlucrare, :pcodlucrare, :pdescrlucrare, :pcontdebit, :pcontcredit, :pidgestiune)"));
            using salvarebon::intreg;
            q.setParam(QStringLiteral("pidreper"), intreg(ListView1->text(i, 0)));
            pas = QStringLiteral("1");
            const QString cod = textLinie(i, colCod).trimmed();
            QString denumire = textLinie(i, colDenumire);
            // The code is added to the printed name only, so "Surub" with code "S10" becomes
            // "Surub (S10)". codprodus gets the code either way.
            if (afiseazaCodProdusCB->isChecked() && !cod.isEmpty())
                denumire += QStringLiteral(" (") + cod + QLatin1Char(')');
            q.setParam(QStringLiteral("pcodprodus"), textLinie(i, colCod));
            q.setParam(QStringLiteral("pdenprodus"), denumire);
            pas = QStringLiteral("2");
            q.setParam(QStringLiteral("pcantitate"), numar(textLinie(i, colCantitate)));
            pas = QStringLiteral("3 - um");
            q.setParam(QStringLiteral("pum"), textLinie(i, colUm));
            pas = QStringLiteral("4 - pretfaratvaiesire");
            // A note without values gets null here, not 0, and the same goes for the price with
            // VAT and the VAT rate.
            q.setParam(QStringLiteral("ppretfaratvaiesire"), faraValoare ? QVariant() : numar(textLinie(i, colPretFaraTva)));
            if (!faraValoare)
                pas = QStringLiteral("5");
            q.setParam(QStringLiteral("ppretcutvaiesire"), faraValoare ? QVariant() : numar(textLinie(i, colPretCuTva)));
            pas = QStringLiteral("6 - pcotatva");
            q.setParam(QStringLiteral("pcodvalutaiesire"), textLinie(i, colMoneda));
            q.setParam(QStringLiteral("pcotatva"), faraValoare ? QVariant() : numar(textLinie(i, colCotaTva)));
            pas = QStringLiteral("9 - idlucrare");
            q.setParam(QStringLiteral("pidlucrare"), intreg(textLinie(i, colIdLucrare)));
            pas = QStringLiteral("10 - codlucrare");
            q.setParam(QStringLiteral("pcodlucrare"), textLinie(i, colCodLucrare));
            pas = QStringLiteral("11 - descrlucrare");
            q.setParam(QStringLiteral("pdescrlucrare"), textLinie(i, colDescrLucrare));
            pas = QStringLiteral("12 - contdebit");
            q.setParam(QStringLiteral("pcontdebit"), textSauNul(textLinie(i, colContDebit)));
            pas = QStringLiteral("13 - contcredit");
            q.setParam(QStringLiteral("pcontcredit"), textSauNul(textLinie(i, colContCredit)));
            pas = QStringLiteral("16 - idgestiune");
            const QString gest = textLinie(i, colIdGestiune).trimmed();
            // A line without a warehouse is stored with null, so it cannot be taken for warehouse
            // 0, the id that stands for all of them in the combo.
            q.setParam(QStringLiteral("pidgestiune"), gest.isEmpty() ? QVariant() : QVariant(intreg(gest)));
            q.exec();
        } catch (const std::exception &e) {
            // In this block db is the exception seen as a DbError and hides the Database of the
            // same name. A database error shows its own message, any other its what() text. The
            // line number is i + 1, so the first row is reported as 1.
            const auto *db = dynamic_cast<const platform::DbError *>(&e);
            platform::ui::message(QStringLiteral("Eroare la vizualizarea documentului!\r\nDatele au fost preluate incorect. "
                                                 "\r\n Pozitia ")
                                      + QString::number(i + 1) + QStringLiteral(" coloana ") + pas + QStringLiteral("\r\n")
                                      + (db ? db->message() : QString::fromUtf8(e.what())),
                                  QStringLiteral("Atentie"));
            // Stops at the first line that fails. The rows inserted before it stay in reperetemp
            // until the next preview drops the table.
            return false;
        }
    }
    return true;
}
