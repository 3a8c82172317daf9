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
#include "stock/evidentiereOptiuni.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextStream>
#include <QVBoxLayout>

TbonConsumFM *bonConsumFM()
{
    return platform::ui::instance<TbonConsumFM>();
}

namespace {

QLabel *eticheta(const QString &text, QWidget *parinte)
{
    return new QLabel(text, parinte);
}

} // namespace

TbonConsumFM::TbonConsumFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("bonConsumFM"));
    setWindowTitle(QStringLiteral("Preluare Bon Consum"));
    selectSerii = QStringLiteral("SELECT * FROM seriedoc ");
    construiesteControale();
    leagaEvenimente();
}

TbonConsumFM::~TbonConsumFM() = default;

void TbonConsumFM::construiesteControale()
{
    platform::Database &db = principalFM()->facturareDB;
    gestQ = new platform::Query(db, this);
    monedaQ = new platform::Query(db, this);
    monedaQ->setSql(QStringLiteral("select codvaluta, descrvaluta, ordine, codvaluta || ' - ' || descrvaluta AS moneda "
                                   "from valuta where dataf is null order by ordine"));
    serieQ = new platform::Query(db, this);
    listaLucrariQ = new platform::Query(db, this);
    listaLucrariQ->setSql(QStringLiteral("SELECT * FROM lucrare WHERE upper(codlucrare) = :pcodlucrare "
                                         "ORDER BY codlucrare, descrlucrare"));

    dataEB = new QLineEdit(this);
    dataEB->setMaximumWidth(100);
    seriaDBLCB = new platform::ui::LookupCombo(this);
    numarLL = new QLabel(this);
    numarLL->setMinimumWidth(60);
    nrBCEB = new QLineEdit(this);
    nrBCEB->setMaximumWidth(90);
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
    for (QLineEdit *e : {metodaStocEB, idreperEB, idGestEB, idrepernirEB, idrepernirLotEB, idLucrareEB,
                         idreperavizstornoEB})
        e->hide();
    adaugaBB = new QPushButton(QStringLiteral("A d a u g a"), this);
    pozTotalLL = new QLabel(QStringLiteral(" Pozitie in BC "), this);

    ListView1 = new platform::ui::ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1")); // the user's column settings are kept by this name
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
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);

    PopupMenu1 = new QMenu(this);
    Stergepozitiaselectata1 = PopupMenu1->addAction(QStringLiteral("Sterge pozitia selectata"));
    Refapozitiile1 =
        PopupMenu1->addAction(QStringLiteral("Refa pozitiile in BONUL DE CONSUM din ultima salvare temporara"));
    SalveazaTemporar1 = PopupMenu1->addAction(
        QStringLiteral("Salveaza TEMPORAR pozitiile din BONUL DE CONSUM pentru a continua preluarea mai tarziu"));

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
    onKeyPress(dataEB, [this](QChar &k) {
        k = QChar();
        dataEB->setText(bonuri::dataCalendar());
        seriaDBLCB->setFocus();
    });
    onExit(dataEB, [this] {
        if (dataEB->text().trimmed().isEmpty())
            return;
        incarcaSeriiBonConsum();
        propuneGestiuneDinSerie();
    });
    connect(seriaDBLCB, qOverload<int>(&QComboBox::activated), this, [this] {
        afiseazaNumarSerie();
        nrBCEB->setText(numarLL->text());
        propuneGestiuneDinSerie();
    });
    connect(gestDBLCB, qOverload<int>(&QComboBox::activated), this, [this] { gestDBLCBCloseUp(); });
    onExit(gestDBLCB, [this] { gestDBLCBExit(); });
    onKeyPress(nrBCEB, [this](QChar &k) {
        if (!utilityFM()->filtreazaTastaNumarIntreg(k))
            nrBCEB->setFocus();
    });
    onExit(nrBCEB, [this] {
        if (nrBCEB->isVisibleTo(this))
            numarLL->setText(nrBCEB->text());
    });
    connect(afiseazaCodProdusCB, &QCheckBox::clicked, this, [this] { evidentiazaOptiuniBifate(this); });
    connect(ok1CB, &QCheckBox::clicked, this, [this] { ok1CBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });
    connect(vizualizBB, &QPushButton::clicked, this, [this] { vizualizBBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        QString antet = QStringLiteral("Lista produse BON CONSUM ");
        if (!codLucrareEB->text().trimmed().isEmpty())
            antet += codLucrareEB->text().trimmed() + QLatin1Char(' ') + descrLucrareLL->text();
        office::exportaListViewInExcel(ListView1, QStringLiteral("Continut BON CONSUM"), antet);
    });

    connect(alegeMaterBB, &QPushButton::clicked, this, [this] { alegeProdus(); });
    onKeyDown(descrServEB, [this](int key, Qt::KeyboardModifiers m) {
        if (key == Qt::Key_Down || (key == Qt::Key_F && (m & Qt::ControlModifier))) {
            alegeProdus();
            return true;
        }
        return false;
    });
    connect(adaugaBB, &QPushButton::clicked, this, [this] { adaugaBBClick(); });
    onKeyDown(lotEB, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Down)
            return false;
        alegeLot();
        return true;
    });
    connect(codLucrareEB, &QLineEdit::textEdited, this, [this] { cautaLucrareDupaCod(); });
    onExit(codLucrareEB, [this] { codLucrareEBExit(); });
    connect(adprodDinNomBB, &QPushButton::clicked, this, [this] {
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
        if (cantTransferEB->text().trimmed().isEmpty())
            return;
        if (utilityFM()->textInNumar(cantTransferEB->text()) < 0)
            return; // a return: kept as typed
        cantTransferEB->setText(utilityFM()->formateazaNumar(cantTransferEB->text(), principalFM()->optiune29));
    });
    onKeyPress(dataExpirareEB, [this](QChar &k) {
        const QChar tasta = k;
        k = QChar();
        if (tasta == QLatin1Char('.') || tasta == QChar(8))
            dataExpirareEB->clear();
        else
            dataExpirareEB->setText(bonuri::dataCalendar());
    });

    connect(ListView1, &QTreeWidget::itemClicked, this, [this] {
        incarcaPozitieInCampuri(ListView1->selectedRow());
    });
    onKeyDown(ListView1, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Delete)
            return false;
        utilityFM()->stergeElementSelectat(ListView1);
        utilityFM()->afiseazaPozitieInDocument(ListView1, pozTotalLL);
        return true;
    });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int coloana) { utilityFM()->ordoneazaListaDupaColoana(coloana + 1, ListView1); });
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(p)); });
    connect(Stergepozitiaselectata1, &QAction::triggered, this, [this] { stergePozitiaSelectata(); });
    PopupMenu1->addSeparator();
    connect(PopupMenu1->addAction(QStringLiteral("Seteaza vizibilitatea coloanelor si latimea lor")), &QAction::triggered, this,
            [this] { bonuri::seteazaColoaneLista(this, ListView1, QStringLiteral("Continut bon consum")); });
    connect(PopupMenu1->addAction(QStringLiteral("Salveaza latimea coloanelor din lista asa cum sunt acum")),
            &QAction::triggered, this,
            [this] { utilityFM()->salveazaLatimeColoaneLista(ListView1, objectName()); });
    connect(Refapozitiile1, &QAction::triggered, this,
            [this] { utilityFM()->refaceListaDinTemporara(QStringLiteral("bc"), ListView1); });
    connect(SalveazaTemporar1, &QAction::triggered, this,
            [this] { utilityFM()->salveazaListaInTemporara(QStringLiteral("bc"), ListView1); });
}

// ---------------------------------------------------------------- show, close

void TbonConsumFM::FormShow()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    u->verificaConexiunea();
    if (dataEB->text().trimmed().isEmpty()) {
        if (!u->dataServer.isValid())
            u->citesteDataServer();
        dataEB->setText(u->dataServer.date().toString(QStringLiteral("dd.MM.yyyy")));
    }
    incarcaSeriiBonConsum();
    QString sql = QStringLiteral(" select idgestiune, CAST(cod ||' - ' ||den AS CHAR(254)) AS codden , cod FROM gestiune "
                                 "WHERE 1 = 1 AND (desfiintare IS NULL OR desfiintare >= CURRENT_DATE) ");
    if (!p->filtruGestiuniUtilizator.isEmpty())
        sql += QStringLiteral(" AND idgestiune > 0 ") + p->filtruGestiuniUtilizator;
    sql += QStringLiteral(" union select 0,'Toate gestiunile','' FROM gestiune WHERE 1 = 1 AND (desfiintare IS NULL "
                          "OR desfiintare >= CURRENT_DATE) order by 3 ");
    gestQ->close();
    gestQ->setSql(sql);
    afiseazaCodProdusCB->setChecked(u->citesteSetare(8));
    vizualizareDeschisa = false;
    const bool expirare = p->optiune75 != 0 || (p->optiune76 != 0 && p->optiune69 != 0);
    dataExpirareEB->setVisible(expirare);
    dataExpirareLL->setVisible(expirare);
    lotEB->setVisible(p->optiune76 != 0);
    lotLL->setVisible(p->optiune76 != 0);
    u->avertizeazaValidareStoc();
    ok1CB->setChecked(false);
    salveazaBB->hide();
    // The warehouse of lines handed over by another window is kept.
    const QString gestiuneLinii = numarLinii() > 0 ? textLinie(0, colIdGestiune).trimmed() : QString();
    reinitializeazaCampuri();
    gestQ->open();
    gestDBLCB->setDataset(gestQ, QStringLiteral("idgestiune"), QStringLiteral("codden"));
    gestQ->first();
    gestDBLCB->setKeyValue(gestQ->field(QStringLiteral("idgestiune")).asExactText());
    if (!gestiuneLinii.isEmpty() && gestDBLCB->setKeyValue(gestiuneLinii))
        idGestiuneConsum = gestiuneLinii.toInt();
    numarLL->clear();
    dataEB->setFocus();
    monedaQ->close();
    monedaQ->open();
    monedaDBLCB->setDataset(monedaQ, QStringLiteral("codvaluta"), QStringLiteral("moneda"));
    monedaQ->first();
    monedaDBLCB->setKeyValue(monedaQ->field(QStringLiteral("codvaluta")).asExactText());
    ListView1->setColumnWidth(colFaraValidareStoc + 1, p->optiune2 != 0 || p->optiune106 != 0 ? 50 : 0);
    alteDateMM->clear();
    QFile fisier(QDir::current().filePath(QStringLiteral("punctdelucru.txt")));
    if (fisier.open(QIODevice::ReadOnly | QIODevice::Text))
        alteDateMM->setPlainText(QTextStream(&fisier).readAll());
}

void TbonConsumFM::FormActivate()
{
    TutilityFM *u = utilityFM();
    u->verificaConexiunea();
    u->initializeazaColoaneLista(ListView1, QStringLiteral("bonConsumFM"));
    u->aplicaColoaneLista(ListView1, QStringLiteral("bonConsumFM"));
    u->inregistreazaFereastra(QStringLiteral("bonConsumFM"), QStringLiteral("Emitere bonuri de consum"), windowTitle(), 1,
                              QString());
    u->verificaDreptFereastra(this);
}

void TbonConsumFM::FormClose(platform::ui::CloseAction &)
{
    for (platform::Query *q : {gestQ, serieQ}) {
        try {
            q->close();
        } catch (const std::exception &) {
        }
    }
    nrBCEB->hide();
}

void TbonConsumFM::reinitializeazaCampuri()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    cantTransferEB->clear();
    a5CB->setChecked(u->citesteSetare(10));
    faraValoareCB->setChecked(u->citesteSetare(13));
    idGestiuneConsum = gestQ->isActive() && gestQ->locate(QStringLiteral("idgestiune"), gestDBLCB->keyValue())
                           ? gestQ->field(QStringLiteral("idgestiune")).asInteger()
                           : 0;
    for (QLineEdit *e : {descrServEB, idreperEB, idGestEB, idrepernirEB, idreperavizstornoEB, stocEB, codReperEB,
                         pretEB, tvaEB, dataExpirareEB, lotEB, idrepernirLotEB})
        e->clear();
    umStocLL->clear();
    for (QWidget *w : {static_cast<QWidget *>(stocEB), static_cast<QWidget *>(stocLL),
                       static_cast<QWidget *>(codReperEB), static_cast<QWidget *>(codReperLL)})
        w->hide();
    Memo1->clear();
    u->incarcaMesajEmitentInMemo(Memo1, QStringLiteral("BC"));
    if (serieQ->isActive()) {
        const QString serie = seriaDBLCB->keyValue();
        office::reimprospateazaSetDate(serieQ);
        if (!seriaDBLCB->setKeyValue(serie))
            seriaDBLCB->setKeyValue(serieQ->field(QStringLiteral("idseriedoc")).asExactText());
    }
    faraValidareStocCB->setVisible(p->optiune2 != 0 || p->optiune106 != 0);
    faraValidareStocCB->setChecked(false);
    u->afiseazaPozitieInDocument(ListView1, pozTotalLL);
}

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
    idDocImportat = 0;
    for (QLineEdit *e : {idreperEB, idGestEB, idrepernirEB, stocEB, codReperEB, pretEB, tvaEB})
        e->clear();
    for (QWidget *w : {static_cast<QWidget *>(stocEB), static_cast<QWidget *>(stocLL),
                       static_cast<QWidget *>(codReperEB), static_cast<QWidget *>(codReperLL)})
        w->hide();
    u->afiseazaPozitieInDocument(ListView1, pozTotalLL);
}

// ---------------------------------------------------------------- series and warehouse

void TbonConsumFM::incarcaSeriiBonConsum()
{
    TutilityFM *u = utilityFM();
    if (dataEB->text().trimmed().isEmpty()) {
        if (!u->dataServer.isValid())
            u->citesteDataServer();
        dataEB->setText(u->dataServer.date().toString(QStringLiteral("dd.MM.yyyy")));
    }
    bonuri::seteazaFormatData();
    const QDate data = QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    const int an = data.isValid() ? data.year() : QDate::currentDate().year();
    serieQ->close();
    serieQ->setSql(selectSerii + QStringLiteral(" WHERE tipfactura='BC' and anul=:panul AND nuafisa IS NULL ")
                   + principalFM()->filtruSeriiUtilizator + QStringLiteral(" ORDER BY ordine, radacinaserie"));
    serieQ->setParam(QStringLiteral("panul"), an);
    serieQ->open();
    if (serieQ->isEmpty()) {
        serieQ->close();
        platform::ui::message(QStringLiteral("Nu ati stabilit SERIA si NUMARUL de pornire pentru BONURILE de CONSUM "
                                             "INTERNE!\nIntrati in meniul Administrare->Genereaza serii noi de "
                                             "documente !"),
                              QStringLiteral("Atentionare"));
        TadaugaSerieDocumentFM *serii = adaugaSerieDocumentFM();
        serii->tipDocumentInitial = 7;
        platform::ui::showModal(serii);
        if (!serii->existaSerieBC) {
            const QSignalBlocker b(dataEB);
            dataEB->clear();
            numarLL->clear();
            return;
        }
        serieQ->open();
    }
    office::reimprospateazaSetDate(serieQ);
    seriaDBLCB->setDataset(serieQ, QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
    serieQ->first();
    seriaDBLCB->setKeyValue(serieQ->field(QStringLiteral("idseriedoc")).asExactText());
}

void TbonConsumFM::afiseazaNumarSerie()
{
    if (!serieQ->isActive() || !serieQ->locate(QStringLiteral("idseriedoc"), seriaDBLCB->keyValue())) {
        platform::ui::message(QStringLiteral("Seria se va afisa automat dupa selectarea datei"), QString());
        return;
    }
    numarLL->setText(QString::number(serieQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
}

void TbonConsumFM::propuneGestiuneDinSerie()
{
    if (utilityFM()->citesteSetare(118) || seriaDBLCB->keyValue().isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT idgestiune FROM seriedocgestiune WHERE idseriedoc = :pidseriedoc ORDER BY idgestiune"));
    q.setParam(QStringLiteral("pidseriedoc"), seriaDBLCB->keyValue().toInt());
    q.open();
    if (!q.isEmpty() && q.field(0).asInteger() > 0)
        gestDBLCB->setKeyValue(q.field(0).asExactText());
}

void TbonConsumFM::gestDBLCBCloseUp()
{
    const int ales = gestDBLCB->keyValue().toInt();
    if (!utilityFM()->citesteSetare(18) && idGestiuneConsum > 0 && numarLinii() > 0 && ales != idGestiuneConsum) {
        const bool da = platform::ui::questionYesNo(
            QStringLiteral("Atentie ! \n\nNu puteti emite un bonsum de consum cu repere din gestiuni diferite!\nIn cazul "
                           "schimbarii gestiunii se vor sterge repere adaugate in bonul de consum.\nDoriti schimbarea "
                           "gestiunii pentru care se emite bonul de consum?\r\nPentru a emite bon de consum cu produse "
                           "din gestiuni diferite activati optiunea 18 din Configurare APLICATIE."),
            QStringLiteral("Mesaj atentionare"), true);
        if (!da) {
            gestDBLCB->setKeyValue(QString::number(idGestiuneConsum));
            return;
        }
        ListView1->clear();
    }
    idGestiuneConsum = ales;
}

void TbonConsumFM::gestDBLCBExit()
{
    if (utilityFM()->verificaSerieInGestiune(seriaDBLCB->keyValue().toInt(), gestDBLCB->keyValue().toInt(),
                                             utilityFM()->citesteSetare(118)))
        return;
    seriaDBLCB->setCurrentIndex(-1);
    numarLL->clear();
}

// ---------------------------------------------------------------- gate, exit, preview

void TbonConsumFM::ok1CBClick()
{
    const bool devineVizibil = ok1CB->isChecked() && !salveazaBB->isVisibleTo(this);
    salveazaBB->setVisible(ok1CB->isChecked());
    if (devineVizibil && utilityFM()->citesteSetare(79))
        salveazaBBClick();
}

void TbonConsumFM::iesireBBClick()
{
    if (ok1CB->isChecked()) {
        platform::ui::message(QStringLiteral("Atentie! Nu ati salvat documentul! \nDaca doriti sa iesiti fara salvare "
                                             "debifati 'Bon Consum Corect'."),
                              QStringLiteral("Atentie"));
        return;
    }
    close();
}

void TbonConsumFM::vizualizBBClick()
{
    if (!valideazaBonConsum())
        return;
    utilityFM()->stergeTabelaTemporara(QStringLiteral("reperetemp"));
    if (!pregatesteTabelaVizualizare())
        return;
    if (tiparesteBonConsum)
        tiparesteBonConsum(0, 1);
}

bool TbonConsumFM::pregatesteTabelaVizualizare()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    platform::formatSettings().thousandSeparator = p->separatorMii;
    platform::formatSettings().decimalSeparator = p->separatorZecimal;
    platform::Database &db = p->facturareDB;
    try {
        platform::Query q(db);
        q.setSql(QStringLiteral(
            "create temporary table reperetemp (idreper INTEGER, codprodus CHAR(50), denprodus CHAR(250), cantitate "
            "DECIMAL(15,8), um CHAR(10), pretfaratvaiesire DECIMAL(15,5), pretcutvaiesire DECIMAL(15,5), "
            "codvalutaiesire CHAR(5), pretfaratvaintrare DECIMAL(15,5), codvalutaintrare CHAR(5), cotatva numeric(5,2), "
            "idlucrare INTEGER, codlucrare CHAR(50), descrlucrare CHAR(250) NOT NULL, contdebit CHAR(20), contcredit "
            "CHAR(20), iddoc INTEGER DEFAULT 1, idgestiune INTEGER)"));
        q.exec();
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("Eroare la vizualizare"), QStringLiteral("Atentie"));
        u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
        return false;
    }
    const bool faraValoare = faraValoareCB->isChecked();
    auto numar = [u](const QString &text) { return QVariant(QString::number(u->textInNumar(text), 'g', 15)); };
    auto textSauNul = [](const QString &text) { return text.trimmed().isEmpty() ? QVariant() : QVariant(text); };
    for (int i = 0; i < numarLinii(); ++i) {
        QString pas;
        try {
            platform::Query q(db);
            q.setSql(QStringLiteral("INSERT INTO reperetemp (idreper, codprodus, denprodus, cantitate, um,\tpretfaratvaiesire, "
                                    "pretcutvaiesire, codvalutaiesire, cotatva, idlucrare, codlucrare, descrlucrare, "
                                    "contdebit, contcredit, idgestiune) VALUES (:pidreper, :pcodprodus, :pdenprodus, "
                                    "CAST(:pcantitate AS numeric), :pum, CAST(:ppretfaratvaiesire AS numeric), "
                                    "CAST(:ppretcutvaiesire AS numeric), :pcodvalutaiesire, CAST(:pcotatva AS numeric), "
                                    ":pidlucrare, :pcodlucrare, :pdescrlucrare, :pcontdebit, :pcontcredit, :pidgestiune)"));
            auto intreg = [](const QString &text) {
                bool ok = false;
                const int v = text.trimmed().toInt(&ok);
                if (!ok)
                    throw std::invalid_argument(QStringLiteral("\"%1\" nu este un numar intreg valid.").arg(text).toStdString());
                return v;
            };
            q.setParam(QStringLiteral("pidreper"), intreg(ListView1->text(i, 0)));
            pas = QStringLiteral("1");
            const QString cod = textLinie(i, colCod).trimmed();
            QString denumire = textLinie(i, colDenumire);
            if (afiseazaCodProdusCB->isChecked() && !cod.isEmpty())
                denumire += QStringLiteral(" (") + cod + QLatin1Char(')');
            q.setParam(QStringLiteral("pcodprodus"), textLinie(i, colCod));
            q.setParam(QStringLiteral("pdenprodus"), denumire);
            pas = QStringLiteral("2");
            q.setParam(QStringLiteral("pcantitate"), numar(textLinie(i, colCantitate)));
            pas = QStringLiteral("3 - um");
            q.setParam(QStringLiteral("pum"), textLinie(i, colUm));
            pas = QStringLiteral("4 - pretfaratvaiesire");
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
            q.setParam(QStringLiteral("pidgestiune"), gest.isEmpty() ? QVariant() : QVariant(intreg(gest)));
            q.exec();
        } catch (const std::exception &e) {
            const auto *db = dynamic_cast<const platform::DbError *>(&e);
            platform::ui::message(QStringLiteral("Eroare la vizualizarea documentului!\r\nDatele au fost preluate incorect. "
                                                 "\r\n Pozitia ")
                                      + QString::number(i + 1) + QStringLiteral(" coloana ") + pas + QStringLiteral("\r\n")
                                      + (db ? db->message() : QString::fromUtf8(e.what())),
                                  QStringLiteral("Atentie"));
            return false;
        }
    }
    return true;
}

void TbonConsumFM::copiazaObservatiiInRaport(QPlainTextEdit *memoRaport)
{
    if (Memo1->toPlainText().isEmpty())
        return;
    for (const QString &r : Memo1->toPlainText().split(QLatin1Char('\n')))
        memoRaport->appendPlainText(r);
}
