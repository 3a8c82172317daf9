// The invoice-from-notes window: its controls, opening, series, the list of
// notes that still have lines to invoice, ticking and excluding notes, the
// reset after a save and the close.
#include "invoicing/facturaFM.h"

#include "admin/adaugaSerieFactura.h"
#include "admin/emiBanca.h"
#include "admin/setariDiverse.h"
#include "admin/utilityCurs.h"
#include "app/principal.h"
#include "catalog/agendaFirma.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "invoicing/situatieFacturiEmise.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// One window object serves invoice after invoice: the constructor builds the controls once,
// FormShow reloads the lookups and clears the last work, and FormClose only hides it. Notes go
// from the query in incarcaListaAvize into ListView3; a tick there reaches bifeazaAviz, which
// fixes buyer and currency in three hidden boxes and brings the note's lines into ListView1.
// Filling the buyer box in turn starts the payment term and unpaid balance steps. Two flags steer
// this: m_bifareInCurs mutes the tick handler while code changes the list, and incarcaAutomatAvize
// lets incarcaListaAvize run its query.
TfacturaFM *facturaFM()
{
    return platform::ui::instance<TfacturaFM>();
}

namespace {

// Names the object and hands it back with its own type, so that creating, naming and storing it
// fit in one expression. The name is read as Latin-1, so it should stay plain ASCII.
template <typename T>
T *numit(T *w, const char *nume)
{
    w->setObjectName(QLatin1String(nume));
    return w;
}

// The order of these 17 titles is a contract. incarcaListaAvize fills the rows by position, the
// first title being the item's own text and the other 16 the values after it. The colAviz
// constants leave out that first column, which is why the code that reads a cell adds 1 to them.
const QStringList kColoaneAvize{
    QStringLiteral("Nr. aviz"), QStringLiteral("Data"), QStringLiteral("Valoare"), QStringLiteral("Moneda"),
    QStringLiteral("Denumire Firma"), QStringLiteral("CIF"), QStringLiteral("idfirma"), QStringLiteral("Adresa"),
    QStringLiteral("iddoc"), QStringLiteral("Judet"), QStringLiteral("Inchis"), QStringLiteral("Punct de lucru"),
    QStringLiteral("CIF punct lucru"), QStringLiteral("Judet punct lucru"), QStringLiteral("Adresa punct lucru"),
    QStringLiteral("idfirmapunctlucru"), QStringLiteral("Tara punct lucru")};
// One width for each title, matched by position. Width 0 hides a column that the code still reads:
// the 7th is idfirma, the 9th iddoc and the 11th the excluded mark.
const QList<int> kLatimiAvize{90, 70, 80, 52, 120, 80, 0, 0, 0, 60, 0, 100, 0, 0, 100, 0, 0};

// The titles of the lines list, 31 in all. Many of them carry keys and working values rather than
// something to look at, so a column with no visible use may still be needed by the code that reads
// the rows.
const QStringList kColoaneLinii{
    QStringLiteral("Nr.crt."), QStringLiteral("Denumire produs"), QStringLiteral("UM"), QStringLiteral("Cantitate"),
    QStringLiteral("Pret u.fara TVA"), QStringLiteral("Val.fara TVA"), QStringLiteral("TVA %"),
    QStringLiteral("ValoareTVA"), QStringLiteral("Nr.Aviz"), QStringLiteral("Coef"), QStringLiteral("Descr.Coef"),
    QStringLiteral("idrepav"), QStringLiteral("idrep"), QStringLiteral("Pret"), QStringLiteral("faratva"),
    QStringLiteral("cantitate_ramasa"), QStringLiteral("iddoc"), QStringLiteral("pozaviz"),
    QStringLiteral("idgestiune"), QStringLiteral("idacciza"), QStringLiteral("Acciza"), QStringLiteral("Coef in Pret"),
    QStringLiteral("cursschimb"), QStringLiteral("valoareCuTVA"), QStringLiteral("cotatvacoef"),
    QStringLiteral("Cod produs"), QStringLiteral("idfirmapunctlucru"), QStringLiteral("Firma Punct Lucru"),
    QStringLiteral("Adresa Punct Lucru"), QStringLiteral("ComandaEdiLeroy"), QStringLiteral("DataComandaEdiLeroy")};
// There are 31 widths for the 31 titles above, so a column added to one list must go in at the
// same place in the other. The 10th and 11th, for the coefficient and its description, start at 0,
// and FormShow and the reset set them back to 0.
const QList<int> kLatimiLinii{42, 200, 40, 54, 86, 80, 44, 70, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 70,
                              70, 0, 0, 0, 80, 0, 100, 100, 80, 80};

} // namespace

// The controls must come first: every later step here writes to them or connects their signals.
// The buyer boxes are cleared before initAvize connects them, so nothing reacts to that first
// clearing.
TfacturaFM::TfacturaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("facturaFM"));
    setWindowTitle(QStringLiteral("Preluare FACTURI pe baza de avize ( Facturi Marfa, etc.)"));
    // Only the start of the statement. selecteazaSerieFactura appends the WHERE and ORDER BY parts
    // each time it opens the series.
    sqlSerii = QStringLiteral("SELECT * FROM seriedoc ");
    creeazaControale();
    golesteCumparator();
    GroupBox1->setTitle(QStringLiteral(" Produse "));
    initAvize();
    initLinii();
    initPlata();
    initSalvare();
}

// Nothing is freed by hand: the controls and menus are created with this window, or with one of
// its children, as parent, and Qt deletes children together with their parent.
TfacturaFM::~TfacturaFM() = default;

// Creates the nine queries without any SQL, then the controls one section at a time, and nests the
// layouts at the end. Apart from the help button, signals are connected elsewhere, by the init
// methods that the constructor calls next. Controls inside a panel take that panel as parent, so
// hiding the panel hides them all.
void TfacturaFM::creeazaControale()
{
    platform::Database &db = principalFM()->facturareDB;
    auto interogare = [&](const char *nume) { return numit(new platform::Query(db, this), nume); };
    auto camp = [&](const char *nume) { return numit(new QLineEdit(this), nume); };
    auto eticheta = [&](const char *nume, const QString &text) { return numit(new QLabel(text, this), nume); };
    auto bifa = [&](const char *nume, const QString &text) { return numit(new QCheckBox(text, this), nume); };
    auto optiune = [&](const char *nume, const QString &text) { return numit(new QRadioButton(text, this), nume); };
    auto buton = [&](const char *nume, const QString &text) { return numit(new QPushButton(text, this), nume); };
    auto lista = [&](const char *nume) { return numit(new platform::ui::LookupCombo(this), nume); };
    auto memo = [&](const char *nume) { return numit(new QPlainTextEdit(this), nume); };
    // The label keeps a pointer to its control through setBuddy, so the control has to be created
    // before its caption. That is why each section makes its controls first and its layout after.
    auto titlu = [&](const QString &text, QWidget *w) {
        auto *l = new QLabel(text, this);
        l->setBuddy(w);
        return l;
    };

    serieQ = interogare("serieQ");
    monedaQ = interogare("monedaQ");
    avizeFaraFacturiQ = interogare("avizeFaraFacturiQ");
    mijlTranspQ = interogare("mijlTranspQ");
    modplataQ = interogare("modplataQ");
    emiContBancaQ = interogare("emiContBancaQ");
    tvaQ = interogare("tvaQ");
    coefQ = interogare("coefQ");
    serieChiQ = interogare("serieChiQ");

    // ---- header
    dataEB = camp("dataEB");
    descrEB = camp("descrEB");
    dataLivEB = camp("dataLivEB");
    emiContBancaDBLCB = lista("emiContBancaDBLCB");
    emiBancaLL = eticheta("emiBancaLL", QString());
    serieDBLCB = lista("serieDBLCB");
    numarLL = eticheta("numarLL", QString());
    nrFactEB = camp("nrFactEB");
    monedaDBLCB = lista("monedaDBLCB");
    cursSchimbEB = camp("cursSchimbEB");
    a5CB = bifa("a5CB", QStringLiteral("Format A5"));
    auto *antet = new QGridLayout;
    antet->addWidget(titlu(QStringLiteral("Data facturii"), dataEB), 0, 0);
    antet->addWidget(dataEB, 0, 1);
    antet->addWidget(titlu(QStringLiteral("Serie"), serieDBLCB), 0, 2);
    antet->addWidget(serieDBLCB, 0, 3);
    antet->addWidget(numarLL, 0, 4);
    antet->addWidget(nrFactEB, 0, 5);
    antet->addWidget(titlu(QStringLiteral("Descrierea facturii"), descrEB), 1, 0);
    antet->addWidget(descrEB, 1, 1, 1, 3);
    antet->addWidget(titlu(QStringLiteral("Data livrarii"), dataLivEB), 1, 4);
    antet->addWidget(dataLivEB, 1, 5);
    antet->addWidget(titlu(QStringLiteral("Cod IBAN"), emiContBancaDBLCB), 2, 0);
    antet->addWidget(emiContBancaDBLCB, 2, 1, 1, 2);
    antet->addWidget(emiBancaLL, 2, 3);
    antet->addWidget(titlu(QStringLiteral("Moneda facturare/Curs"), monedaDBLCB), 2, 4);
    auto *moneda = new QHBoxLayout;
    moneda->addWidget(monedaDBLCB);
    moneda->addWidget(cursSchimbEB);
    antet->addLayout(moneda, 2, 5);
    antet->addWidget(a5CB, 0, 6);
    faraStampilaCB = bifa("faraStampilaCB", QStringLiteral("Nu tipari stampila"));
    antet->addWidget(faraStampilaCB, 1, 6);
    // The options picture: the settings window, then what this window shows of them.
    Image1 = buton("Image1", QStringLiteral("Setari"));
    Image1->setToolTip(QStringLiteral("Modificare setari curente -> Configurare APLICATIE"));
    antet->addWidget(Image1, 2, 6);

    // ---- notes
    ListView3 = numit(new platform::ui::ListView(this), "ListView3");
    ListView3->setColumns(kColoaneAvize, kLatimiAvize);
    // With this policy Qt shows no menu of its own but emits customContextMenuRequested, which
    // initAvize answers by opening PopupMenu3.
    ListView3->setContextMenuPolicy(Qt::CustomContextMenu);
    firmaEB = camp("firmaEB");
    nrdocEB = camp("nrdocEB");
    denprodusEB = camp("denprodusEB");
    punctLucruCB = bifa("punctLucruCB", QStringLiteral("Punct de lucru"));
    CheckBox1 = bifa("CheckBox1", QStringLiteral("Inclusiv avizele Fara Valoare"));
    nuSeFactureazaCB = bifa("nuSeFactureazaCB", QStringLiteral("Avizele nescazute din gestiune"));
    afiseazaExcluseCB = bifa("afiseazaExcluseCB", QStringLiteral("Afiseaza si avizele excluse"));
    stornoDistinctCB = bifa("stornoDistinctCB", QStringLiteral("Afiseaza avizele STORNO distinct"));
    pastreazaProduseleCB = bifa("pastreazaProduseleCB", QStringLiteral("Pastreaza produsele incarcate"));
    // Checked from the start, so unticking a note leaves its loaded lines in ListView1.
    // bifeazaAviz takes them out only when this box is clear.
    pastreazaProduseleCB->setChecked(true);
    incarcaIarAvizulCB = bifa("incarcaIarAvizulCB", QStringLiteral("Incarca iar avizul"));
    incarcaListaAvizeBB = buton("incarcaListaAvizeBB", QStringLiteral("Incarca lista cu AVIZE  -->>"));
    idfirmaxEB = camp("idfirmaxEB");
    codvalutaxEB = camp("codvalutaxEB");
    codfiscalfirmaxEB = camp("codfiscalfirmaxEB");
    // These boxes hold state rather than input: the buyer's id, the currency of the notes and the
    // buyer's fiscal code. Read-only stops typing but not setText, and being line edits they give
    // out textChanged, which initAvize uses to react when the buyer changes.
    for (QLineEdit *e : {idfirmaxEB, codvalutaxEB, codfiscalfirmaxEB}) {
        e->setReadOnly(true);
        e->setVisible(false);
    }
    Panel1 = numit(new QWidget(this), "Panel1");
    avizLaClientCB = numit(new QCheckBox(QStringLiteral("Avizul este la CLIENT"), Panel1), "avizLaClientCB");
    avizInternCB = numit(new QCheckBox(QStringLiteral("Avizul este INTERN"), Panel1), "avizInternCB");
    auto *p1 = new QHBoxLayout(Panel1);
    p1->setContentsMargins(0, 0, 0, 0);
    p1->addWidget(avizLaClientCB);
    p1->addWidget(avizInternCB);
    // Shown only while nuSeFactureazaCB is ticked; nuSeFactureazaCBClick switches it.
    Panel1->setVisible(false);
    Panel19 = numit(new QWidget(this), "Panel19");
    bancaLL = numit(new QLabel(Panel19), "bancaLL");
    contbancarLL = numit(new QLabel(Panel19), "contbancarLL");
    idbancaLL = numit(new QLabel(Panel19), "idbancaLL");
    idcontbancaLL = numit(new QLabel(Panel19), "idcontbancaLL");
    idbancaLL->setVisible(false);
    idcontbancaLL->setVisible(false);
    altCodibanBB = numit(new QPushButton(QStringLiteral("Alege alt cod IBAN client"), Panel19), "altCodibanBB");
    auto *p19 = new QHBoxLayout(Panel19);
    p19->setContentsMargins(0, 0, 0, 0);
    p19->addWidget(new QLabel(QStringLiteral("Cont client:"), Panel19));
    p19->addWidget(contbancarLL);
    p19->addWidget(bancaLL);
    p19->addStretch();
    p19->addWidget(altCodibanBB);
    // Just the two exclusion entries are made here, since they are kept as members to be shown or
    // hidden by row. initAvize adds the other entries under them.
    PopupMenu3 = new QMenu(this);
    excludeMI = PopupMenu3->addAction(QStringLiteral("Exclude din lista avizul selectat (avizul nu se mai factureaza)"));
    nuexcludeMI = PopupMenu3->addAction(QStringLiteral("NU exclude din lista avizul selectat (avizul se factureaza)"));

    auto *avize = new QVBoxLayout;
    auto *filtre = new QHBoxLayout;
    filtre->addWidget(titlu(QStringLiteral("Doar pentru firma"), firmaEB));
    filtre->addWidget(firmaEB);
    filtre->addWidget(punctLucruCB);
    filtre->addWidget(titlu(QStringLiteral("Nr Aviz"), nrdocEB));
    filtre->addWidget(nrdocEB);
    filtre->addWidget(titlu(QStringLiteral("Doar produsul"), denprodusEB));
    filtre->addWidget(denprodusEB);
    filtre->addWidget(incarcaListaAvizeBB);
    auto *bife = new QHBoxLayout;
    // A braced list in a range-for needs a single element type, and different control classes do
    // not convert to their common base by themselves. Hence the casts; Panel1 is a plain QWidget
    // already.
    for (QWidget *w : {static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(nuSeFactureazaCB),
                       static_cast<QWidget *>(afiseazaExcluseCB), static_cast<QWidget *>(stornoDistinctCB),
                       static_cast<QWidget *>(pastreazaProduseleCB), static_cast<QWidget *>(incarcaIarAvizulCB),
                       Panel1})
        bife->addWidget(w);
    bife->addStretch();
    avize->addWidget(new QLabel(QStringLiteral("Lista avize (care mai au repere nefacturate)"), this));
    avize->addLayout(filtre);
    avize->addLayout(bife);
    avize->addWidget(ListView3, 1);
    avize->addWidget(Panel19);

    // ---- lines
    GroupBox1 = numit(new QGroupBox(QStringLiteral(" P r o d u s e "), this), "GroupBox1");
    ListView1 = numit(new platform::ui::ListView(GroupBox1), "ListView1");
    ListView1->setColumns(kColoaneLinii, kLatimiLinii);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu2 = new QMenu(this);
    cantitateEB = numit(new QLineEdit(GroupBox1), "cantitateEB");
    pretEB = numit(new QLineEdit(GroupBox1), "pretEB");
    // Qt makes radio buttons exclusive among those with the same parent. Having GroupBox1 as
    // parent keeps this pair apart from the payment radio buttons, which belong to the window.
    cuTvaRB = numit(new QRadioButton(QStringLiteral("cu TVA"), GroupBox1), "cuTvaRB");
    faraTvaRB = numit(new QRadioButton(QStringLiteral("fara TVA"), GroupBox1), "faraTvaRB");
    faraTvaRB->setChecked(true);
    tvaEB = numit(new QLineEdit(GroupBox1), "tvaEB");
    modificaCantitateBB = numit(new QPushButton(QStringLiteral(" Modifica"), GroupBox1), "modificaCantitateBB");
    pozTotalLL = numit(new QLabel(GroupBox1), "pozTotalLL");
    bifateLL = numit(new QLabel(GroupBox1), "bifateLL");
    faratvaLL = numit(new QLabel(GroupBox1), "faratvaLL");
    tvaLL = numit(new QLabel(GroupBox1), "tvaLL");
    totalFactLL = numit(new QLabel(GroupBox1), "totalFactLL");
    coefSuplimBB = numit(new QPushButton(QStringLiteral("Coeficienti suplimentari"), GroupBox1), "coefSuplimBB");
    Panel10 = numit(new QWidget(GroupBox1), "Panel10");
    coefLCB = numit(new platform::ui::LookupCombo(Panel10), "coefLCB");
    coefLL = numit(new QLabel(Panel10), "coefLL");
    pozitiiLB = numit(new QListWidget(Panel10), "pozitiiLB");
    pozitiiLB->setSelectionMode(QAbstractItemView::MultiSelection);
    pozitiiLB->setToolTip(QStringLiteral("Ctrl + click = selectare multipla "));
    pozitiiLB->setMaximumHeight(60);
    includeInPretCB = numit(new QCheckBox(QStringLiteral("Include in pret"), Panel10), "includeInPretCB");
    atasezCoefBB = numit(new QPushButton(QStringLiteral("Ataseaza coeficient  "), Panel10), "atasezCoefBB");
    anulezCoefBB = numit(new QPushButton(QStringLiteral("Anulare  coeficienti  "), Panel10), "anulezCoefBB");
    auto *p10 = new QHBoxLayout(Panel10);
    p10->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : {static_cast<QWidget *>(coefLCB), static_cast<QWidget *>(coefLL),
                       static_cast<QWidget *>(pozitiiLB), static_cast<QWidget *>(includeInPretCB),
                       static_cast<QWidget *>(atasezCoefBB), static_cast<QWidget *>(anulezCoefBB)})
        p10->addWidget(w);
    Panel10->setVisible(false);
    auto *linii = new QVBoxLayout(GroupBox1);
    linii->addWidget(ListView1, 1);
    auto *editare = new QHBoxLayout;
    editare->addWidget(new QLabel(QStringLiteral("Modificari la pozitia selectata ->>"), GroupBox1));
    editare->addWidget(pozTotalLL);
    editare->addWidget(new QLabel(QStringLiteral("Cantitate"), GroupBox1));
    editare->addWidget(cantitateEB);
    editare->addWidget(new QLabel(QStringLiteral("Pret"), GroupBox1));
    editare->addWidget(pretEB);
    editare->addWidget(cuTvaRB);
    editare->addWidget(faraTvaRB);
    editare->addWidget(new QLabel(QStringLiteral("TVA %"), GroupBox1));
    editare->addWidget(tvaEB);
    editare->addWidget(modificaCantitateBB);
    linii->addLayout(editare);
    auto *totaluri = new QHBoxLayout;
    totaluri->addWidget(bifateLL);
    totaluri->addWidget(coefSuplimBB);
    // The object name here is not the member's name, so a search by name, such as findChild, has
    // to ask for BitBtn4.
    exportExcelBB = numit(new QPushButton(QStringLiteral("Exporta in fisier EXCEL lista"), GroupBox1), "BitBtn4");
    totaluri->addWidget(exportExcelBB);
    totaluri->addStretch();
    totaluri->addWidget(new QLabel(QStringLiteral("Total fara TVA:"), GroupBox1));
    totaluri->addWidget(faratvaLL);
    totaluri->addWidget(new QLabel(QStringLiteral("TVA:"), GroupBox1));
    totaluri->addWidget(tvaLL);
    totaluri->addWidget(new QLabel(QStringLiteral("Total factura:"), GroupBox1));
    totaluri->addWidget(totalFactLL);
    linii->addLayout(totaluri);
    linii->addWidget(Panel10);

    // ---- loyalty card
    panelCardFidelitate = numit(new QGroupBox(QStringLiteral("Card fidelitate"), this), "panelCardFidelitate");
    cardFidelitateEB = numit(new QLineEdit(panelCardFidelitate), "cardFidelitateEB");
    cardFidelitateCotaDiscountEB = numit(new QLineEdit(panelCardFidelitate), "cardFidelitateCotaDiscountEB");
    valoareVanzareEB = numit(new QLineEdit(panelCardFidelitate), "valoareVanzareEB");
    beneficiarLL = numit(new QLabel(panelCardFidelitate), "beneficiarLL");
    aplicaDiscountCardBB = numit(new QPushButton(QStringLiteral("APLICA DISCOUNT CARD"), panelCardFidelitate),
                                 "aplicaDiscountCardBB");
    auto *card = new QGridLayout(panelCardFidelitate);
    card->addWidget(new QLabel(QStringLiteral("Card"), panelCardFidelitate), 0, 0);
    card->addWidget(cardFidelitateEB, 0, 1);
    card->addWidget(new QLabel(QStringLiteral("Discount %"), panelCardFidelitate), 0, 2);
    card->addWidget(cardFidelitateCotaDiscountEB, 0, 3);
    card->addWidget(new QLabel(QStringLiteral("Valoare cumparaturi"), panelCardFidelitate), 1, 0);
    card->addWidget(valoareVanzareEB, 1, 1);
    card->addWidget(beneficiarLL, 1, 2);
    card->addWidget(aplicaDiscountCardBB, 1, 3);
    Image2 = numit(new QPushButton(QStringLiteral("?"), panelCardFidelitate), "Image2");
    Image2->setMaximumWidth(28);
    card->addWidget(Image2, 0, 4);
    // An empty help address means there is nothing to open, so the click then does nothing.
    connect(Image2, &QPushButton::clicked, this, [] {
        const QString adresa = adresaAjutor(QStringLiteral("cardFidelitate"));
        if (!adresa.isEmpty())
            utilityFM()->deschideAdresaWeb(adresa);
    });
    panelCardFidelitate->setVisible(false);

    // ---- other taxes
    auto *taxe = numit(new QGroupBox(QStringLiteral(" Alte T a x e   l a   i n t r e a g a   f a c t u r a "), this),
                       "GroupBox4");
    taxaEB = numit(new QLineEdit(taxe), "taxaEB");
    valTaxaEB = numit(new QLineEdit(taxe), "valTaxaEB");
    tvaDBLCB = numit(new platform::ui::LookupCombo(taxe), "tvaDBLCB");
    ListView2 = numit(new platform::ui::ListView(taxe), "ListView2");
    ListView2->setColumns({QStringLiteral("Descriere taxa"), QStringLiteral("Taxa fara TVA"), QStringLiteral("Cota TVA"),
                           QStringLiteral("Valoare TVA")},
                          {150, 80, 60, 80});
    ListView2->setMaximumHeight(70);
    okTaxeBB = numit(new QPushButton(QStringLiteral("Ok"), taxe), "okTaxeBB");
    auto *lt = new QGridLayout(taxe);
    lt->addWidget(new QLabel(QStringLiteral("Taxa"), taxe), 0, 0);
    lt->addWidget(taxaEB, 0, 1);
    lt->addWidget(new QLabel(QStringLiteral("Valoare"), taxe), 0, 2);
    lt->addWidget(valTaxaEB, 0, 3);
    lt->addWidget(tvaDBLCB, 0, 4);
    lt->addWidget(okTaxeBB, 0, 5);
    lt->addWidget(ListView2, 1, 0, 1, 6);

    // ---- remarks
    explicMM = memo("explicMM");
    Memo2 = memo("Memo2");
    alteDateMM = memo("alteDateMM");
    // Stays hidden and is in no layout: it is a store for the issuer's text, which FormShow puts
    // together.
    alteDateMM->setVisible(false);
    panelTiparesteSold = numit(new QWidget(this), "panelTiparesteSold");
    tiparesteSoldCB = numit(new QCheckBox(QStringLiteral("Tipareste pe factura soldul facturilor neincasate"),
                                          panelTiparesteSold),
                            "tiparesteSoldCB");
    Memo3 = numit(new QPlainTextEdit(panelTiparesteSold), "Memo3");
    Memo3->setMaximumHeight(40);
    auto *ps = new QVBoxLayout(panelTiparesteSold);
    ps->setContentsMargins(0, 0, 0, 0);
    ps->addWidget(tiparesteSoldCB);
    ps->addWidget(Memo3);
    panelTiparesteSold->setVisible(false);
    for (QPlainTextEdit *m : {explicMM, Memo2})
        m->setMaximumHeight(50);

    // ---- payment
    DBLookupComboBox1 = lista("DBLookupComboBox1");
    preiaDocIncasareCB = bifa("preiaDocIncasareCB", QStringLiteral("document"));
    autoRB = optiune("autoRB", QStringLiteral("genereaza automat nr. chitanta"));
    tastezRB = optiune("tastezRB", QStringLiteral("tastez numar chitanta"));
    serieChiDBLCB = lista("serieChiDBLCB");
    Label15 = eticheta("Label15", QStringLiteral("Scadent nr. zile"));
    zileEB = camp("zileEB");
    dataScadentaLL = eticheta("dataScadentaLL", QStringLiteral("Scadent la data"));
    dataScadentaEB = camp("dataScadentaEB");
    valChiLL = eticheta("valChiLL", QStringLiteral("Valoare chitanta"));
    valChi2LL = eticheta("valChi2LL", QStringLiteral("( cu TVA )"));
    valChiEB = camp("valChiEB");
    panelPlata = numit(new QGroupBox(QStringLiteral("Informatii document plata"), this), "panelPlata");
    seriaDocPlataEB = numit(new QLineEdit(panelPlata), "seriaDocPlataEB");
    dataDocPlataEB = numit(new QLineEdit(panelPlata), "dataDocPlataEB");
    valoarePlataEB = numit(new QLineEdit(panelPlata), "valoarePlataEB");
    auto *pp = new QHBoxLayout(panelPlata);
    pp->addWidget(new QLabel(QStringLiteral("Seria"), panelPlata));
    pp->addWidget(seriaDocPlataEB);
    pp->addWidget(new QLabel(QStringLiteral("Data"), panelPlata));
    pp->addWidget(dataDocPlataEB);
    pp->addWidget(new QLabel(QStringLiteral("Valoare"), panelPlata));
    pp->addWidget(valoarePlataEB);
    panelPlata->setVisible(false);
    tvaLaIncasareCB = bifa("tvaLaIncasareCB", QStringLiteral("TVA la incasare"));
    auto *plata = new QGridLayout;
    plata->addWidget(titlu(QStringLiteral("Modalitate plata"), DBLookupComboBox1), 0, 0);
    modPlBB = buton("modPlBB", QStringLiteral("+"));
    modPlBB->setToolTip(QStringLiteral("Adauga o modalitate noua de plata"));
    modPlBB->setMaximumWidth(28);
    auto *modPlata = new QHBoxLayout;
    modPlata->addWidget(DBLookupComboBox1, 1);
    modPlata->addWidget(modPlBB);
    plata->addLayout(modPlata, 0, 1);
    plata->addWidget(preiaDocIncasareCB, 0, 2);
    plata->addWidget(tvaLaIncasareCB, 0, 3);
    plata->addWidget(autoRB, 1, 0);
    plata->addWidget(tastezRB, 1, 1);
    plata->addWidget(serieChiDBLCB, 1, 2);
    plata->addWidget(Label15, 2, 0);
    plata->addWidget(zileEB, 2, 1);
    plata->addWidget(dataScadentaLL, 2, 2);
    plata->addWidget(dataScadentaEB, 2, 3);
    plata->addWidget(valChiLL, 3, 0);
    plata->addWidget(valChiEB, 3, 1);
    plata->addWidget(valChi2LL, 3, 2);
    plata->addWidget(panelPlata, 4, 0, 1, 4);

    // ---- delegate, delivery, save
    numeDelegEB = camp("numeDelegEB");
    prenDelegEB = camp("prenDelegEB");
    prenDelegEB->setVisible(false);
    serieBuletinEB = camp("serieBuletinEB");
    // The limit holds for setText as well as for typing: a series of three letters set from code
    // would be cut to two. The same goes for the two limits below, 6 and 15 characters.
    serieBuletinEB->setMaxLength(2);
    nrBuletinEB = camp("nrBuletinEB");
    nrBuletinEB->setMaxLength(6);
    transportLCB = lista("transportLCB");
    nrTranspEB = camp("nrTranspEB");
    nrTranspEB->setMaxLength(15);
    dataLivrareEB = camp("dataLivrareEB");
    oraLivrareME = camp("oraLivrareME");
    // The mask takes digits only, around a fixed colon. Because the colon belongs to the text, a
    // box with nothing filled in reads as ":" and a test for empty text does not catch it.
    oraLivrareME->setInputMask(QStringLiteral("99:99"));
    nuModificaOraCB = bifa("nuModificaOraCB", QStringLiteral("NU modifica ora"));
    maiMulteCB = bifa("maiMulteCB", QStringLiteral("Restrange reperele in factura"));
    niv1RB = optiune("niv1RB", QStringLiteral("nivel1"));
    niv2RB = optiune("niv2RB", QStringLiteral("nivel2"));
    ok2CB = bifa("ok2CB", QStringLiteral("Factura corecta"));
    salveazaBB = buton("salveazaBB", QStringLiteral("SALVEAZA datele si genereaza FACTURA"));
    salveazaBB->setToolTip(QStringLiteral("Documentele salvate nu mai pot fi modificate"));
    // Starts hidden, and FormShow and the reset hide it again, so each invoice begins without a
    // way to save.
    salveazaBB->setVisible(false);
    iesireBB = buton("iesireBB", QStringLiteral("Iesire"));
    auto *delegat = new QGridLayout;
    delegat->addWidget(titlu(QStringLiteral("Delegat"), numeDelegEB), 0, 0);
    delegBB = buton("delegBB", QStringLiteral("..."));
    delegBB->setToolTip(QStringLiteral("Alege delegatul"));
    delegBB->setMaximumWidth(28);
    auto *numeDelegat = new QHBoxLayout;
    numeDelegat->addWidget(numeDelegEB, 1);
    numeDelegat->addWidget(delegBB);
    delegat->addLayout(numeDelegat, 0, 1);
    delegat->addWidget(titlu(QStringLiteral("BI/CI seria"), serieBuletinEB), 0, 2);
    delegat->addWidget(serieBuletinEB, 0, 3);
    delegat->addWidget(titlu(QStringLiteral("nr."), nrBuletinEB), 0, 4);
    delegat->addWidget(nrBuletinEB, 0, 5);
    delegat->addWidget(titlu(QStringLiteral("Mijloc transport"), transportLCB), 1, 0);
    delegat->addWidget(transportLCB, 1, 1);
    delegat->addWidget(titlu(QStringLiteral("Nr."), nrTranspEB), 1, 2);
    delegat->addWidget(nrTranspEB, 1, 3, 1, 3);
    delegat->addWidget(titlu(QStringLiteral("Data livrare"), dataLivrareEB), 2, 0);
    delegat->addWidget(dataLivrareEB, 2, 1);
    delegat->addWidget(oraLivrareME, 2, 2);
    delegat->addWidget(nuModificaOraCB, 2, 3, 1, 3);
    delegat->addWidget(new QLabel(QStringLiteral("Observatii"), this), 3, 0);
    delegat->addWidget(explicMM, 3, 1, 1, 5);
    delegat->addWidget(new QLabel(QStringLiteral("Informatii beneficiar"), this), 4, 0);
    delegat->addWidget(Memo2, 4, 1, 1, 5);
    delegat->addWidget(panelTiparesteSold, 5, 0, 1, 6);
    auto *butoane = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(maiMulteCB), static_cast<QWidget *>(niv1RB),
                       static_cast<QWidget *>(niv2RB), static_cast<QWidget *>(ok2CB)})
        butoane->addWidget(w);
    butoane->addStretch();
    butoane->addWidget(salveazaBB);
    butoane->addWidget(iesireBB);
    niv1RB->setVisible(false);
    niv2RB->setVisible(false);

    auto *sus = new QHBoxLayout;
    auto *stanga = new QVBoxLayout;
    stanga->addLayout(antet);
    stanga->addLayout(avize, 1);
    sus->addLayout(stanga, 1);
    auto *jos = new QHBoxLayout;
    auto *jStanga = new QVBoxLayout;
    jStanga->addWidget(taxe);
    jStanga->addLayout(plata);
    jStanga->addWidget(panelCardFidelitate);
    jos->addLayout(jStanga, 1);
    jos->addLayout(delegat, 1);
    // Passing the window makes this its main layout, which takes in the nested ones. The notes
    // with their header and the lines group both have stretch 3, so they share the spare height
    // equally, while the two rows below have none and keep about their natural height.
    auto *tot = new QVBoxLayout(this);
    tot->addLayout(sus, 3);
    tot->addWidget(GroupBox1, 3);
    tot->addLayout(jos);
    tot->addLayout(butoane);
    resize(1180, 860);
}

// Connects the signals of the notes list, its filters, the series, the date, the buyer, the
// settings and the exit. It has to run just once: a second call would connect each handler again,
// so one click would act twice, and would repeat the extra menu entries.
void TfacturaFM::initAvize()
{
    // The button forces one load by raising the flag, then sets the flag from the count again.
    // With 12000 delivery lines the list loads now but later filter changes run no query; with
    // 3000 they go on running it.
    connect(incarcaListaAvizeBB, &QPushButton::clicked, this, [this] {
        incarcaAutomatAvize = true;
        incarcaListaAvize();
        incarcaAutomatAvize = utilityFM()->numaraLiniiLivrare() < 10000;
    });
    // textEdited is emitted for typing but not for setText or clear, so the query runs on each key
    // pressed and not when code changes a filter.
    for (QLineEdit *e : {firmaEB, nrdocEB, denprodusEB})
        connect(e, &QLineEdit::textEdited, this, [this] { incarcaListaAvize(); });
    // clicked answers the user only; a setChecked from code loads nothing.
    for (QCheckBox *c : {CheckBox1, afiseazaExcluseCB, stornoDistinctCB})
        connect(c, &QCheckBox::clicked, this, [this] { incarcaListaAvize(); });
    connect(nuSeFactureazaCB, &QCheckBox::clicked, this, [this] { nuSeFactureazaCBClick(); });
    // Qt emits itemChanged for a change of text, colour or tick in whatever column, also when code
    // makes it. The tick lives in column 0, and the flag drops the changes that the list's own
    // code makes. Without the two tests, filling the list would load notes.
    connect(ListView3, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int coloana) {
        if (m_bifareInCurs || coloana != 0)
            return;
        bifeazaAviz(ListView3->indexOfTopLevelItem(item));
    });
    connect(ListView3, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        const int r = ListView3->selectedRow();
        // With no row selected exclus is false, so the exclude entry is offered, and excludeAviz
        // then asks the user to pick a row. The opposite entry needs a selected row that is marked
        // as excluded.
        const bool exclus = r >= 0 && itemAviz(r)->text(colAvizInchis + 1) == QLatin1String("1");
        excludeMI->setVisible(!exclus);
        nuexcludeMI->setVisible(r >= 0 && exclus);
        PopupMenu3->popup(ListView3->viewport()->mapToGlobal(p));
    });
    connect(excludeMI, &QAction::triggered, this, [this] { excludeAviz(true); });
    PopupMenu3->addSeparator();
    // The agenda and the collections of the selected note's work point.
    auto punctLucruSelectat = [this] {
        // Returns empty text when no row is selected, so the windows opened below then start with
        // an empty name.
        const int r = ListView3->selectedRow();
        return r < 0 ? QString() : itemAviz(r)->text(colAvizDenPunctLucru + 1);
    };
    // The helper is captured by copy because it is a local of initAvize: a reference to it would
    // dangle by the time the menu entry is clicked.
    connect(PopupMenu3->addAction(QStringLiteral("Agenda firma")), &QAction::triggered, this,
            [punctLucruSelectat] {
                agendaFirmaFM()->Edit1->setText(punctLucruSelectat());
                platform::ui::showModal(agendaFirmaFM());
            });
    connect(PopupMenu3->addAction(QStringLiteral("Situatie incasari facturi emise")), &QAction::triggered, this,
            [punctLucruSelectat] {
                situatieFacturiEmiseFM()->denFirmaEB->setText(punctLucruSelectat());
                situatieFacturiEmiseFM()->show();
            });
    PopupMenu3->addSeparator();
    connect(PopupMenu3->addAction(QStringLiteral("Salveaza latimea coloanelor din lista asa cum sunt acum")),
            &QAction::triggered, this, [this] { utilityFM()->salveazaLatimiColoane(ListView3, objectName()); });
    // Sorting rebuilds the list, so the ticks are lost with it.
    connect(ListView3->header(), &QHeaderView::sectionClicked, this, [this](int coloana) {
        // The flag keeps bifeazaAviz from running for each row that the sort touches. Qt numbers
        // the header sections from 0 and the sort is given one more, so a click on the first
        // header passes 1.
        m_bifareInCurs = true;
        utilityFM()->ordoneazaListaDupaColoana(coloana + 1, ListView3);
        m_bifareInCurs = false;
    });
    connect(nuexcludeMI, &QAction::triggered, this, [this] { excludeAviz(false); });
    // activated is emitted for the user's choice only, so code that sets the series must also
    // write the number itself, as selecteazaSerieFactura does. The query is first moved to the
    // chosen series, since nrajuns is read from its current row; a value of 41 shows 42.
    connect(serieDBLCB, qOverload<int>(&QComboBox::activated), this, [this] {
        serieQ->locate(QStringLiteral("idseriedoc"), serieDBLCB->keyValue());
        numarLL->setText(serieQ->isEmpty() ? QString() : QString::number(serieQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
    });
    // Series are chosen by the year of the date, so leaving the box picks them again. An emptied
    // box is left as it is here, though selecteazaSerieFactura could fill it from the server.
    onExit(dataEB, [this] {
        if (!dataEB->text().trimmed().isEmpty())
            selecteazaSerieFactura();
    });
    // textChanged is needed here, not textEdited, because the box is read-only and only code fills
    // it. It fires when the text really changes, so setting the same buyer twice does the work
    // once. Empty text is ignored, which lets golesteCumparator clear the box without side
    // effects.
    connect(idfirmaxEB, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.trimmed().isEmpty())
            return;
        aplicaTermenPlataFirma(citesteIdFirma());
        afiseazaSoldNeincasat();
    });
    // The settings are read again after the window returns, so a change is seen without opening
    // this form anew. Setting 38 governs the three delivery controls. Setting 168 shows the
    // balance panel, and its box is ticked only if 169 is on as well.
    connect(Image1, &QPushButton::clicked, this, [this] {
        platform::ui::showModal(setariDiverseFM());
        TutilityFM *u = utilityFM();
        afiseazaDataLivrare = u->citesteSetare(38);
        for (QWidget *c : {static_cast<QWidget *>(dataLivrareEB), static_cast<QWidget *>(oraLivrareME),
                           static_cast<QWidget *>(nuModificaOraCB)})
            c->setVisible(afiseazaDataLivrare);
        panelTiparesteSold->setVisible(u->citesteSetare(168));
        tiparesteSoldCB->setChecked(u->citesteSetare(168) && u->citesteSetare(169));
    });
    connect(iesireBB, &QPushButton::clicked, this, [this] {
        // A tick on ok2CB means the invoice was declared correct but is still unsaved, since the
        // reset after a save clears it. The user has to untick it to leave by this button.
        if (ok2CB->isChecked()) {
            platform::ui::ask({QStringLiteral("Atentie"),
                               QStringLiteral("Atentie! Nu ati salvat documentul! \nDaca doriti sa iesiti fara salvare "
                                              "debifati 'Factura Corecta'."),
                               platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
            return;
        }
        close();
    });
}

// Releases the buyer and the currency together. The next ticked note can then fix new ones in
// bifeazaAviz, provided that no lines are loaded, and the next load of the list is no longer
// limited to one firm.
void TfacturaFM::golesteCumparator()
{
    idfirmaxEB->clear();
    codfiscalfirmaxEB->clear();
    codvalutaxEB->clear();
}

QTreeWidgetItem *TfacturaFM::itemAviz(int rand) const
{
    return ListView3->item(rand);
}

// 0 stands for no buyer; toInt gives the same 0 for text that is not a whole number.
int TfacturaFM::citesteIdFirma() const
{
    const QString t = idfirmaxEB->text().trimmed();
    return t.isEmpty() ? 0 : t.toInt();
}

// This is the currency the invoice is issued in, chosen by the user. It may differ from
// codvalutaxEB, the currency that the ticked notes share.
QString TfacturaFM::citesteCodValuta() const
{
    return monedaDBLCB->keyValue();
}

// The first ticked row is enough, because bifeazaAviz unticks a note whose currency differs from
// the one already fixed. With no tick the result is empty text.
QString TfacturaFM::citesteValutaAvizBifat() const
{
    for (int r = 0; r < ListView3->itemCount(); ++r)
        if (itemAviz(r)->checkState(0) == Qt::Checked)
            return itemAviz(r)->text(colAvizMoneda + 1);
    return QString();
}

// ------------------------------------------------------------------ show

void TfacturaFM::FormShow()
{
    // Each showing prepares a new invoice. The connection is checked before the queries run, the
    // date and series come before the lookups, and the main window is hidden at the very end;
    // FormClose shows it again.
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    u->verificaConexiunea();
    oraLivrareME->setText(u->citesteOraServer());
    previzualizareDeschisa = false;
    controlEvidentiat = descrEB;
    // FormClose leaves the date in place, so there are three cases. With no date, today's is set
    // and a series chosen. With a date and an open series query, the rows are read again and the
    // user's series is kept. With a date but no open query, the series is chosen from the start.
    if (dataEB->text().trimmed().isEmpty()) {
        dataEB->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        selecteazaSerieFactura();
    } else if (serieQ->isActive()) {
        // The key is taken before the reload and put back after it, so the choice does not depend
        // on what the reload does to the selection.
        const QString cheie = serieDBLCB->keyValue();
        serieQ->refresh();
        serieDBLCB->reload();
        serieDBLCB->setKeyValue(cheie);
    } else {
        selecteazaSerieFactura();
    }
    tvaLaIncasareCB->setVisible(p->optiune131 != 0);
    preiaDocIncasareCB->setChecked(false);
    monedaQ->close();
    monedaQ->setSql(QStringLiteral("select codvaluta, descrvaluta, ordine, CAST(codvaluta || ' - ' || descrvaluta AS "
                                   "CHAR(254)) AS moneda from valuta where dataf is null order by ordine"));
    monedaQ->open();
    monedaDBLCB->setDataset(monedaQ, QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
    // The limit decides how the list is loaded: with 9999 lines it follows the filters by itself
    // and the button is hidden, with 10000 the user has to press the button. The flag must be set
    // before the call below, which returns without a query when it is false.
    incarcaAutomatAvize = u->numaraLiniiLivrare() < 10000;
    incarcaListaAvizeBB->setVisible(!incarcaAutomatAvize);
    incarcaListaAvize();
    ListView3->setColumnWidth(colAvizAdresa + 1, 0);
    ListView3->setColumnWidth(colAvizIdDoc + 1, 0);

    mijlTranspQ->close();
    mijlTranspQ->setSql(QStringLiteral("select * from mijloctransp order by denmijltr"));
    mijlTranspQ->open();
    transportLCB->setDataset(mijlTranspQ, QStringLiteral("idmijltr"), QStringLiteral("denmijltr"));
    modplataQ->close();
    modplataQ->setSql(QStringLiteral("select * from modplata order by codmodplata"));
    modplataQ->open();
    DBLookupComboBox1->setDataset(modplataQ, QStringLiteral("codmodplata"), QStringLiteral("descmodplata"));
    taxaEB->clear();
    valTaxaEB->clear();
    descrEB->clear();
    ListView2->clear();
    maiMulteCB->setChecked(false);
    niv1RB->setVisible(false);
    niv2RB->setVisible(false);
    bancaLL->clear();
    contbancarLL->clear();
    idbancaLL->clear();
    ok2CB->setChecked(false);
    salveazaBB->setVisible(false);

    emiContBancaQ->close();
    // Takes the implicit accounts valid today by the database's date. Both ends count, so an
    // account whose enddate is today is still offered, and a null enddate means no end. The order
    // by id settles which account is the first.
    emiContBancaQ->setSql(QStringLiteral(
        "SELECT e.idemicontbanca, b.denbanca, e.idbanca, e.nrcont FROM emicontbanca e LEFT JOIN banca b ON "
        "b.idbanca = e.idbanca WHERE e.startdate <= CURRENT_DATE AND (e.enddate >= CURRENT_DATE OR e.enddate IS "
        "NULL) AND e.implicit = '1' ORDER BY e.idemicontbanca"));
    emiContBancaQ->open();
    a5CB->setChecked(u->citesteSetare(10));
    if (emiContBancaQ->isEmpty()) {
        platform::ui::ask({QStringLiteral("Atentie - Lipsa Cod IBAN Emitent"),
                           QStringLiteral("Nu exista un cont bancar valid pentru emitent. Se va deschide macheta pentru "
                                          "incarcarea Cod IBAN Emitent.\r\n\r\nDaca stiti ca aveti conturi bancare "
                                          "adaugate VERIFICATI data calculatorului."),
                           platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        deschideConturiEmitent();
    }
    emiContBancaDBLCB->setDataset(emiContBancaQ, QStringLiteral("idemicontbanca"), QStringLiteral("nrcont"));
    // Tested again because the branch above may still leave the query empty, for example when the
    // user adds no account.
    if (!emiContBancaQ->isEmpty()) {
        alegePrimulContEmitent();
    }

    tvaQ->close();
    tvaQ->setSql(QStringLiteral("select * from cotatva order by cotatva "));
    tvaQ->open();
    tvaDBLCB->setDataset(tvaQ, QStringLiteral("idcotatva"), QStringLiteral("cotatva"));
    // Row 1 is read only when there are at least two rows; with one or none, no rate is
    // preselected here.
    if (tvaQ->recordCount() > 1)
        tvaDBLCB->setKeyValue(tvaQ->fieldAt(1, tvaQ->fieldIndex(QStringLiteral("idcotatva"))).asExactText());

    ListView1->setColumnWidth(colPozCoef + 1, 0);
    ListView1->setColumnWidth(colPozDescrCoef + 1, 0);
    Panel10->setVisible(false);
    coefQ->close();
    coefQ->setSql(QStringLiteral("select idcoef, descrcoef, procent, CAST(descrcoef || ' ' || procent || '%' AS "
                                 "CHAR(254)) as descrproc, faratva from coeficienti order by 2"));
    coefQ->open();
    coefLCB->setDataset(coefQ, QStringLiteral("idcoef"), QStringLiteral("descrproc"));
    if (!coefQ->isEmpty()) {
        coefQ->first();
        coefLCB->setKeyValue(coefQ->field(QStringLiteral("idcoef")).asExactText());
        coefLL->setText(coefQ->field(QStringLiteral("procent")).asString());
    }

    // The issuer's second and third accounts and its other information, as printed.
    alteDateMM->clear();
    // n counts the accounts passed. With accounts A, B, C and D, A is skipped, B and C are written
    // as two lines each behind 26 spaces, and D is never reached. The continue still runs the
    // loop's step, so it moves on to the next row and raises n.
    int n = 0;
    for (emiContBancaQ->first(); !emiContBancaQ->eof() && n < 3; emiContBancaQ->next(), ++n) {
        if (n == 0)
            continue;
        alteDateMM->appendPlainText(QString(26, QLatin1Char(' ')) + emiContBancaQ->field(QStringLiteral("nrcont")).asString());
        alteDateMM->appendPlainText(QString(26, QLatin1Char(' '))
                                    + emiContBancaQ->field(QStringLiteral("denbanca")).asString());
    }
    // The loop stops on the fourth row or past the end, so the cursor is put back on the first
    // account for the code that reads this query later.
    emiContBancaQ->first();
    platform::Query emitent(principalFM()->facturareDB);
    emitent.setSql(QStringLiteral("SELECT altedate FROM emitent LIMIT 1"));
    emitent.open();
    if (!emitent.isEmpty() && !emitent.field(0).asString().isEmpty())
        alteDateMM->appendPlainText(emitent.field(0).asString());

    nrFactEB->clear();
    afiseazaDataLivrare = u->citesteSetare(38);
    dataLivrareEB->setVisible(afiseazaDataLivrare);
    oraLivrareME->setVisible(afiseazaDataLivrare);
    nuModificaOraCB->setVisible(afiseazaDataLivrare);
    golesteCumparator();
    GroupBox1->setTitle(QStringLiteral(" Produse "));
    numaraPozitiiBifate();
    panelCardFidelitate->setVisible(u->folosesteCarduriFidelitate());
    for (QLineEdit *e : {cardFidelitateEB, cardFidelitateCotaDiscountEB, valoareVanzareEB})
        e->clear();
    beneficiarLL->clear();
    schimbaModPlata();
    principalFM()->hide();
}

// Sets up the columns of both lists, registers the window and then tests the user's right to it.
// Without the right it returns at once, leaving the balance panel as it was.
void TfacturaFM::FormActivate()
{
    TutilityFM *u = utilityFM();
    u->verificaConexiunea();
    for (platform::ui::ListView *l : {ListView1, ListView3}) {
        u->initializeazaColoaneLista(l, objectName());
        u->aplicaColoaneLista(l, objectName());
    }
    u->inregistreazaFereastra(objectName(), QStringLiteral("Emitere Facturi la Avize"), windowTitle(), 1,
                              QStringLiteral("facturare"));
    if (!u->verificaDreptFereastra(this))
        return;
    panelTiparesteSold->setVisible(u->citesteSetare(168));
    // isVisibleTo tells whether the panel would show if the window did. isVisible would be false
    // while the window itself is not on screen, and the tick would then be lost for no reason.
    if (!panelTiparesteSold->isVisibleTo(this))
        tiparesteSoldCB->setChecked(false);
}

// Hide keeps the object and its controls alive for the next showing. What is not cleared here
// stays, the date above all, and FormShow relies on that to decide how to treat the series.
void TfacturaFM::FormClose(platform::ui::CloseAction &action)
{
    action = platform::ui::CloseAction::Hide;
    ListView1->clear();
    ListView3->clear();
    Label15->setVisible(false);
    zileEB->clear();
    zileEB->setVisible(false);
    dataScadentaEB->setVisible(false);
    dataScadentaLL->setVisible(false);
    for (QLineEdit *e : {numeDelegEB, prenDelegEB, serieBuletinEB, nrBuletinEB, nrTranspEB})
        e->clear();
    golesteCumparator();
    principalFM()->show();
}

// ---------------------------------------------------------------- series

void TfacturaFM::selecteazaSerieFactura()
{
    // The year of the date picks the series, so there has to be a date; an empty box takes the
    // server's.
    if (dataEB->text().trimmed().isEmpty()) {
        utilityFM()->citesteDataServer();
        dataEB->setText(utilityFM()->dataServer.date().toString(QStringLiteral("dd.MM.yyyy")));
    }
    const QDate data = QDate::fromString(dataEB->text().trimmed(), QStringLiteral("dd.MM.yyyy"));
    // A text that is no real date, such as 31.02.2024, falls back to this computer's current year,
    // so the query still has a year to work with.
    const int an = data.isValid() ? data.year() : QDate::currentDate().year();
    // Kept as a lambda because it runs twice: once now, and once more after the user has been sent
    // to add a series.
    auto deschide = [&] {
        serieQ->close();
        // filtruSeriiUtilizator is joined as raw SQL between the last condition and the ORDER BY.
        // It must therefore be empty or go on with the WHERE clause, starting with its own AND.
        serieQ->setSql(sqlSerii + QStringLiteral(" WHERE tipfactura='FIN' and anul=:pan AND nuafisa IS NULL ")
                       + principalFM()->filtruSeriiUtilizator + QStringLiteral(" ORDER BY ordine, radacinaserie"));
        serieQ->setParam(QStringLiteral("pan"), an);
        serieQ->open();
    };
    deschide();
    if (serieQ->isEmpty()) {
        serieQ->close();
        platform::ui::ask({QStringLiteral("Atentionare"),
                           QStringLiteral("Nu ati stabilit SERIA si NUMARUL de pornire pentru FACTURI!\nIntrati in "
                                          "meniul Administrare->Genereaza serii noi de documente !"),
                           platform::ui::Icon::None, platform::ui::Ok, platform::ui::Ok});
        adaugaSerieDocumentFM()->tipDocumentInitial = 2;
        platform::ui::showModal(adaugaSerieDocumentFM());
        deschide();
        // Still no series after the user's chance to add one. Clearing the date makes the next
        // FormShow take its first branch and try the selection again.
        if (serieQ->isEmpty()) {
            dataEB->clear();
            numarLL->clear();
            return;
        }
    }
    serieDBLCB->setDataset(serieQ, QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
    // The first row by ordine, then by radacinaserie, becomes the default. The label shows one
    // more than nrajuns, so 0 shows 1 for a new series.
    serieQ->first();
    serieDBLCB->setKeyValue(serieQ->field(QStringLiteral("idseriedoc")).asExactText());
    numarLL->setText(QString::number(serieQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
}

// ------------------------------------------------------------ notes list

void TfacturaFM::incarcaListaAvize()
{
    // With automatic loading off, a call triggered by a filter must not run the big query. The old
    // rows stay, or are cleared if loaded products are not to be kept.
    if (!incarcaAutomatAvize) {
        if (!pastreazaProduseleCB->isChecked())
            ListView3->clear();
        return;
    }
    // The join to repereaviz gives one row for each line, but only columns of the note and its
    // firms are selected, so DISTINCT brings a note with three open lines down to one row. The
    // conditions on ra added below also drop notes without lines, in spite of the left join.
    QString s = QStringLiteral(
        "SELECT DISTINCT d.nrdoc, d.iddoc, d.datadoc, d.codvaluta, f.denfirma, f.codfiscal, f.idfirma, f.adrfirma, "
        "fpl.denfirmapunctlucru, fpl.codfiscalpunctlucru, fpl.codjudetpunctlucru, fpl.adrfirmapunctlucru, "
        "fpl.idfirmapunctlucru, fpl.codtarapunctlucru, "
        "(SELECT j.denjudet FROM judet j WHERE j.codjudet = f.codjudet LIMIT 1) AS denjudet, d.serie, d.nr, d.inchis, "
        "d.valdoc FROM doc AS d LEFT JOIN firma AS f ON f.idfirma = d.idfirma "
        "LEFT OUTER JOIN firmapunctlucru AS fpl ON fpl.idfirmapunctlucru = d.idfirmapunctlucru "
        "LEFT JOIN repereaviz AS ra ON ra.iddoc = d.iddoc WHERE d.tipdoc='AE' AND d.stare='1' ");
    // Normally a line counts if it has quantity left and does not itself reverse another line. In
    // the other mode each line is summed with the lines that reverse it: 10 left with a reversal
    // of -10 gives 0 and is dropped, 10 with -4 gives 6 and stays. A reversing line with -10 left
    // also passes by itself, as -10 is not 0.
    if (!stornoDistinctCB->isChecked())
        s += QStringLiteral(" AND ra.cantitate_ramasa > 0 AND ra.idreperavizstorno IS NULL ");
    else
        s += QStringLiteral(" AND ra.cantitate_ramasa + COALESCE((SELECT SUM(rs.cantitate_ramasa) FROM repereaviz rs "
                            "JOIN doc ds ON ds.iddoc = rs.iddoc WHERE rs.idreperavizstorno = ra.idreperaviz AND "
                            "ds.stare = '1'), 0) <> 0 ");
    // This falls on the same ra row as the quantity test. A note with an open line at price 0 and
    // a priced line with nothing left is therefore not listed.
    if (!CheckBox1->isChecked())
        s += QStringLiteral(" AND ra.pretfaratva <> 0 ");
    // The null test is needed because in SQL a null compared with 1 is not true. Without it, notes
    // never marked, and those brought back by excludeAviz, would vanish from the list.
    if (!afiseazaExcluseCB->isChecked())
        s += QStringLiteral(" AND (d.inchis <> 1 OR d.inchis IS NULL) ");
    // Once a buyer is fixed, each reload shows only that buyer's notes, so the user cannot mix
    // firms.
    const QString idFirma = idfirmaxEB->text().trimmed();
    if (!idFirma.isEmpty())
        s += QStringLiteral(" AND f.idfirma = :pidfirma ");
    // Spaces in the typed text become wildcards, and the value gets one at each end when it is
    // bound below. So "alfa srl" searches for %ALFA%SRL% and also finds ALFA PROD SRL. The number
    // and product filters work in the same way.
    const QString firma = firmaEB->text().trimmed();
    if (!firma.isEmpty())
        s += punctLucruCB->isChecked()
                 ? QStringLiteral(" AND UPPER(fpl.denfirmapunctlucru) LIKE REPLACE(UPPER(:pdenfirma), ' ', '%' )")
                 : QStringLiteral(" AND UPPER(f.denfirma) LIKE REPLACE(UPPER(:pdenfirma), ' ', '%' )");
    const QString nrDoc = nrdocEB->text().trimmed();
    if (!nrDoc.isEmpty())
        s += QStringLiteral(" AND UPPER(d.nrdoc) LIKE REPLACE(UPPER(:pnrdoc), ' ', '%' )");
    s += nuSeFactureazaCB->isChecked() ? QStringLiteral(" AND (d.docintern = 1 OR d.docintern IS NULL) ")
                                       : QStringLiteral(" AND d.docintern IS NULL ");
    // A subquery with its own alias, so the product may be on any line of the note, also on one
    // with nothing left. A condition on ra would ask the open line itself to carry the name.
    const QString produs = denprodusEB->text().trimmed();
    if (!produs.isEmpty())
        s += QStringLiteral(" AND EXISTS (SELECT 1 FROM repereaviz rp WHERE rp.iddoc = d.iddoc AND UPPER(rp.denprodus) "
                            "LIKE REPLACE(UPPER(:pdenprodus), ' ', '%')) ");
    // Leaves out notes made out to the issuer itself, by fiscal code. COALESCE keeps firms with a
    // null code, which a bare comparison would drop. The ORDER BY numbers are places in the select
    // list: firm name, date, work point name and its fiscal code. A column put in front of these
    // shifts the order without an error.
    s += QStringLiteral(" AND REPLACE(COALESCE(f.codfiscal, ''), ' ', '') <> COALESCE((SELECT e.codfiscal FROM emitent e "
                        "LIMIT 1), '') ORDER BY 5, 3, 9, 10");
    avizeFaraFacturiQ->close();
    // The text changes with the filters, so the old parameters are dropped first. Below, each
    // value is set under the same test that put its placeholder into the text; the two must stay
    // in step.
    avizeFaraFacturiQ->clearParams();
    avizeFaraFacturiQ->setSql(s);
    if (!idFirma.isEmpty())
        avizeFaraFacturiQ->setParam(QStringLiteral("pidfirma"), idFirma.toInt());
    if (!firma.isEmpty())
        avizeFaraFacturiQ->setParam(QStringLiteral("pdenfirma"), QString(QLatin1Char('%') + firma + QLatin1Char('%')));
    if (!nrDoc.isEmpty())
        avizeFaraFacturiQ->setParam(QStringLiteral("pnrdoc"), QString(QLatin1Char('%') + nrDoc + QLatin1Char('%')));
    if (!produs.isEmpty())
        avizeFaraFacturiQ->setParam(QStringLiteral("pdenprodus"), QString(QLatin1Char('%') + produs + QLatin1Char('%')));
    avizeFaraFacturiQ->open();

    // Clearing, adding and setting the tick would otherwise reach the itemChanged handler row by
    // row, and through it bifeazaAviz.
    m_bifareInCurs = true;
    ListView3->clear();
    for (avizeFaraFacturiQ->first(); !avizeFaraFacturiQ->eof(); avizeFaraFacturiQ->next()) {
        auto c = [&](const char *camp) { return avizeFaraFacturiQ->field(QLatin1String(camp)).asString(); };
        const QDate data = avizeFaraFacturiQ->field(QStringLiteral("datadoc")).asDate();
        // The order of the values must follow kColoaneAvize: the number is the item's own text and
        // the 16 others fill the columns after it.
        QTreeWidgetItem *it = ListView3->addItem(
            c("nrdoc"), {data.toString(QStringLiteral("dd.MM.yyyy")), c("valdoc"), c("codvaluta"), c("denfirma"),
                         c("codfiscal"), c("idfirma"), c("adrfirma"), c("iddoc"), c("denjudet"), c("inchis"),
                         c("denfirmapunctlucru").trimmed(), c("codfiscalpunctlucru").trimmed(),
                         c("codjudetpunctlucru").trimmed(), c("adrfirmapunctlucru").trimmed(),
                         c("idfirmapunctlucru").trimmed(), c("codtarapunctlucru").trimmed()});
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a tick box only once a check state has been set, so the unchecked state has to
        // be given too. Every reload thus starts with no ticks.
        it->setCheckState(0, Qt::Unchecked);
        // Red marks the excluded notes. They get this far only with afiseazaExcluseCB ticked,
        // since the query drops them otherwise.
        if (c("inchis") == QLatin1String("1"))
            for (int col = 0; col < ListView3->columnCount(); ++col)
                it->setForeground(col, Qt::red);
    }
    m_bifareInCurs = false;
    // A reload that gets this far empties the table of extra taxes as well, not just the notes.
    ListView2->clear();
}

// Unless the products are to be kept, the lines go together with the buyer. Both have to go,
// because bifeazaAviz fixes a new buyer only when there are no lines and a buyer or currency box
// is empty.
void TfacturaFM::nuSeFactureazaCBClick()
{
    incarcaListaAvize();
    if (!pastreazaProduseleCB->isChecked()) {
        ListView1->clear();
        golesteCumparator();
        GroupBox1->setTitle(QStringLiteral(" Produse "));
    }
    Panel1->setVisible(nuSeFactureazaCB->isChecked());
}

// Marks the selected note as excluded, or takes the mark away, and asks for the list again. It
// writes straight to the note in the database, so the effect outlives this window, and it does not
// touch lines already loaded in ListView1.
void TfacturaFM::excludeAviz(bool exclude)
{
    const int r = ListView3->selectedRow();
    if (r < 0) {
        platform::ui::ask({QStringLiteral("Atentionare"),
                           QStringLiteral("ATENTIE!\r\nSelectati o pozitie din lista (dati click pe pozitia care doriti)"),
                           platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No});
        ListView3->setFocus();
        return;
    }
    const QString intrebare = exclude
        ? QStringLiteral("ATENTIE!\r\nVa fi exclus din lista avizul selectat!Acesta nu va mai fi afisat pentru "
                         "facturare.\r\n\r\nDoriti excluderea lor din lista ?")
        : QStringLiteral("ATENTIE!\r\nVa fi readus in lista avizul selectat!Acesta va fi afisat pentru facturare.\r\n\r\n"
                         "Doriti readucerea in lista ?");
    if (platform::ui::ask({QStringLiteral("Atentionare"), intrebare, platform::ui::Icon::Warning,
                           platform::ui::Yes | platform::ui::No, platform::ui::No})
        != platform::ui::Yes)
        return;
    platform::Query q(principalFM()->facturareDB);
    // Bringing a note back writes NULL, not 0. The list filter accepts both, and the menu looks
    // only for "1".
    q.setSql(exclude ? QStringLiteral("UPDATE doc SET inchis = '1' WHERE iddoc = :piddoc")
                     : QStringLiteral("UPDATE doc SET inchis = NULL WHERE iddoc = :piddoc"));
    // The key comes from the hidden iddoc column of the row, so that column must stay filled even
    // though it has no width.
    q.setParam(QStringLiteral("piddoc"), itemAviz(r)->text(colAvizIdDoc + 1).toInt());
    q.exec();
    incarcaListaAvize();
}

// Compares the work point of each ticked row with the first one that is not empty. It asks once
// for each row that differs: 7, 7, 9 asks once, while 7, 9, 9 answered with Yes asks twice. The
// first No ends the check with false. A ticked row without a work point also differs if it comes
// after one that has it.
bool TfacturaFM::verificaPuncteLucruDiferite()
{
    QString retinut;
    for (int r = 0; r < ListView3->itemCount(); ++r) {
        QTreeWidgetItem *it = itemAviz(r);
        if (it->checkState(0) != Qt::Checked)
            continue;
        const QString punct = it->text(colAvizIdPunctLucru + 1);
        if (retinut.isEmpty())
            retinut = punct;
        if (punct != retinut
            && platform::ui::ask({QStringLiteral("Atentionare"),
                                  QStringLiteral("Avizele bifate sunt din Puncte de Lucru diferite!\n\nEmiteti o singura "
                                                 "factura pentru puncte de lucru diferite?"),
                                  platform::ui::Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
                != platform::ui::Yes)
            return false;
    }
    return true;
}

// Runs for each tick or untick by the user. The first ticked note fixes buyer and currency, a
// later one that does not match is unticked with a message, and then the whole list is walked to
// bring ListView1 in line with the ticks. The client's account, the totals and the remarks are
// refreshed last.
void TfacturaFM::bifeazaAviz(int rand)
{
    QTreeWidgetItem *clic = itemAviz(rand);
    if (!clic)
        return;
    const bool bifat = clic->checkState(0) == Qt::Checked;
    auto col = [](QTreeWidgetItem *it, int c) { return it->text(c + 1); };
    // Both parts matter: loaded lines belong to the old buyer even if their note is no longer
    // ticked, and a buyer already fixed must not be replaced by the next tick.
    if (bifat && numarLinii() == 0
        && (idfirmaxEB->text().trimmed().isEmpty() || codvalutaxEB->text().trimmed().isEmpty())) {
        // A new id emits textChanged at once, so the payment term and the balance are handled
        // before the next two boxes are filled.
        idfirmaxEB->setText(col(clic, colAvizIdFirma));
        codfiscalfirmaxEB->setText(col(clic, colAvizCodFiscal));
        codvalutaxEB->setText(col(clic, colAvizMoneda));
        GroupBox1->setTitle(QStringLiteral(" Beneficiar ") + col(clic, colAvizDenFirma)
                            + QStringLiteral(" Produse care se factureaza "));
    }
    // A ticked note must be of the buyer and currency already fixed.
    QString refuz;
    // The firm is tested before the currency, so the currency message appears only for a note of
    // the right firm. An untick is never refused.
    if (bifat && col(clic, colAvizIdFirma) != idfirmaxEB->text())
        refuz = QStringLiteral("Avizele selectate nu sunt de la aceeasi firma!\n Bifati numai avize ce apartin de "
                               "aceeasi firma.\r\nFirma selectata initial are codul fiscal ")
            + codfiscalfirmaxEB->text();
    else if (bifat && col(clic, colAvizMoneda) != codvalutaxEB->text())
        refuz = QStringLiteral("Avizele selectate trebuie sa fie emise in aceeasi moneda!\n Bifati numai avize care au "
                               "aceeasi moneda.\r\nPentru a emite facturi la avize cu monede difertie intocmiti "
                               "facturi separate.\r\nMoneda documentului este ")
            + codvalutaxEB->text();
    if (!refuz.isEmpty()) {
        platform::ui::ask({QStringLiteral("Atentie"), refuz, platform::ui::Icon::Error, platform::ui::Ok,
                           platform::ui::Ok});
        // Taking the tick back emits itemChanged again; without the flag this method would be
        // entered a second time for the same row.
        m_bifareInCurs = true;
        clic->setCheckState(0, Qt::Unchecked);
        m_bifareInCurs = false;
        afiseazaTotaluri();
        return;
    }
    const QString monedaAviz = col(clic, colAvizMoneda);
    // The rate is not needed when note and invoice use the same currency. Case is ignored, so
    // "eur" matches "EUR", and with no invoice currency chosen the box is left alone.
    if (!citesteCodValuta().isEmpty() && monedaAviz.compare(citesteCodValuta(), Qt::CaseInsensitive) == 0)
        cursSchimbEB->setVisible(false);

    // All rows are walked, not just the clicked one, so lines of a note unticked earlier, while
    // products were being kept, are removed once the keep box is cleared.
    for (int j = 0; j < ListView3->itemCount(); ++j) {
        QTreeWidgetItem *it = itemAviz(j);
        const QString nr = it->text(0);
        const QString id = col(it, colAvizIdDoc);
        const bool bifatJ = it->checkState(0) == Qt::Checked;
        // An unticked note that still has lines loses them, but only if products are not to be
        // kept. A ticked note is loaded only if avizNeincarcat agrees, so walking the list again
        // on each click does not load it anew.
        if (!pastreazaProduseleCB->isChecked() && !bifatJ && avizAreLiniiIncarcate(nr, id)) {
            stergePozitiiAviz(nr, id);
        } else if (bifatJ && avizNeincarcat(nr, id)) {
            incarcaPozitiiAviz(nr, id);
            if (bancaLL->text().trimmed().isEmpty())
                incarcaContBancarClient();
        }
        renumeroteazaPozitii();
        // The check goes through the whole list by itself, so running it on the first pass alone
        // asks the user once per click. A No ends the loop.
        if (j == 0 && !verificaPuncteLucruDiferite())
            break;
    }
    // With no lines left the client's account is forgotten and its panel hidden. Emptying bancaLL
    // also matters for later: the loop above looks up an account only while that label is empty.
    if (numarLinii() == 0) {
        bancaLL->clear();
        contbancarLL->clear();
        idbancaLL->clear();
        idcontbancaLL->clear();
        Panel19->setVisible(false);
    } else {
        Panel19->setVisible(true);
    }
    afiseazaTotaluri();
    // The issuer's standard message is put in only if each line of the remarks is blank, so it
    // never replaces what the user typed.
    bool areText = false;
    for (const QString &l : explicMM->toPlainText().split(QLatin1Char('\n')))
        areText = areText || !l.trimmed().isEmpty();
    if (!areText)
        utilityFM()->incarcaMesajEmitentInMemo(explicMM, QStringLiteral("F"));
}

// --------------------------------------------------------------- reset

void TfacturaFM::reinitializeazaFereastra()
{
    // The date, delivery date, series, currency, rate, issuer account and
    // the tax boxes stay for the next invoice.
    seriaDocPlataEB->clear();
    // The payment document starts with the invoice's date, which the reset keeps.
    dataDocPlataEB->setText(dataEB->text());
    for (QLineEdit *e : {valoarePlataEB, valoareVanzareEB, cardFidelitateEB, cardFidelitateCotaDiscountEB})
        e->clear();
    beneficiarLL->clear();
    for (QLabel *l : {faratvaLL, tvaLL, totalFactLL})
        l->setText(QStringLiteral("0"));
    explicMM->clear();
    Memo2->clear();
    Memo3->clear();
    descrEB->clear();
    // This runs while idfirmaxEB still holds the buyer, so the fresh list shows what that buyer
    // has left to invoice. Moving the clearing of the buyer above it would bring back the notes of
    // all firms.
    incarcaListaAvize();
    ListView1->clear();
    golesteCumparator();
    GroupBox1->setTitle(QStringLiteral(" Produse "));
    Panel10->setVisible(false);
    salveazaBB->setVisible(false);
    ok2CB->setVisible(true);
    ok2CB->setChecked(false);
    for (QLineEdit *e : {numeDelegEB, prenDelegEB, serieBuletinEB, nrBuletinEB, nrTranspEB})
        e->clear();
    maiMulteCB->setChecked(false);
    niv1RB->setVisible(false);
    niv2RB->setVisible(false);
    bancaLL->clear();
    contbancarLL->clear();
    idbancaLL->clear();
    idcontbancaLL->clear();
    Panel19->setVisible(false);
    // Qt does not let the checked button of an exclusive group be unchecked from code, so one of
    // the two would stay chosen. Exclusivity is switched off for that moment and then restored.
    for (QRadioButton *b : {autoRB, tastezRB}) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
        b->setVisible(false);
    }
    serieChiQ->close();
    serieChiDBLCB->setVisible(false);
    zileEB->clear();
    zileEB->setReadOnly(false);
    for (QWidget *c : {static_cast<QWidget *>(zileEB), static_cast<QWidget *>(Label15),
                       static_cast<QWidget *>(valChiLL), static_cast<QWidget *>(valChi2LL),
                       static_cast<QWidget *>(valChiEB), static_cast<QWidget *>(dataScadentaEB),
                       static_cast<QWidget *>(dataScadentaLL)})
        c->setVisible(false);
    dataScadentaEB->clear();
    valChiEB->clear();
    preiaDocIncasareCB->setChecked(false);
    panelPlata->setVisible(false);
    // Index -1 means no selection, so the payment method has to be chosen anew for each invoice.
    DBLookupComboBox1->setCurrentIndex(-1);
    ListView1->setColumnWidth(colPozCoef + 1, 0);
    ListView1->setColumnWidth(colPozDescrCoef + 1, 0);
    // Goes back to setting 10, as FormShow does, and not to what was ticked for the last invoice.
    a5CB->setChecked(utilityFM()->citesteSetare(10));
    nrFactEB->clear();
    // The delivery time moves on to the server's present time unless the user asked to keep the
    // one entered.
    if (!nuModificaOraCB->isChecked())
        oraLivrareME->setText(utilityFM()->citesteOraServer());
    completeazaListaPozitii();
}
