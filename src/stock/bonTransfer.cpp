// The transfer-note window: its controls, show and close, the header (date,
// series and number, source and destination), the "Bon Transfer Corect" gate,
// the exit and the preview of the unsaved note.
#include "stock/bonTransfer.h"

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
#include "stock/motorStocCautari.h"

#include <QCheckBox>
#include <QCoreApplication>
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

// Gives other windows the transfer-note window, on which they can append lines, preset the source
// and set pastreazaPozitii before showing it.
TbonTransferFM *bonTransferFM()
{
    return platform::ui::instance<TbonTransferFM>();
}

namespace {

// Bundles what sets this note apart, such as its kind, titles, messages and series type, into the
// value that the constructor hands to TbonInternFM, so the shared base needs no test for the kind
// of note.
DescriereBonIntern descriereBonTransfer()
{
    DescriereBonIntern d;
    d.tipDoc = QStringLiteral("BT");
    d.numeFereastra = QStringLiteral("bonTransferFM");
    d.titluInregistrare = QStringLiteral("Emitere bonuri de transfer");
    d.cheieListaTemporara = QStringLiteral("bt");
    d.titluColoane = QStringLiteral("Continut bon transfer");
    d.documentInMeniu = QStringLiteral("BONUL DE TRANSFER");
    // The same setting is read in propuneGestiuneDinSerie: when it is on, a series no longer
    // proposes a source warehouse. Change the number in both places or the two will disagree.
    d.optiuneSeriiFaraGestiune = 119;
    d.mesajFaraSerii = QStringLiteral("Nu ati stabilit SERIA si NUMARUL de pornire pentru BONURILE de TRANSFER!\n"
                                      "Intrati in meniul Administrare->Genereaza serii noi de documente !");
    d.iconFaraSerii = platform::ui::Icon::Warning;
    d.tipDocumentSerie = 6;
    d.serieAdaugata = &TadaugaSerieDocumentFM::existaSerieBT;
    return d;
}

} // namespace

// The order matters: the base gets its description first, then the controls are created, and only
// then are their signals connected, because leagaEvenimente uses the widget pointers directly. No
// data is loaded here; the queries are opened by FormShow and the methods it calls.
TbonTransferFM::TbonTransferFM(QWidget *parent)
    : TbonInternFM(descriereBonTransfer(), parent)
{
    setWindowTitle(QStringLiteral("Preluare Bon de Transfer intre gestiuni"));
    construiesteControale();
    leagaEvenimente();
}

TbonTransferFM::~TbonTransferFM() = default;

// Creates the widgets with this window as parent, so Qt deletes them along with it. Many of the
// pointers assigned here are members of TbonInternFM, not of this class, so a control left out
// would leave a base pointer unset as well.
void TbonTransferFM::construiesteControale()
{
    platform::Database &db = principalFM()->facturareDB;
    // gestQ gets no SQL at this point because its text depends on the user's warehouse filter;
    // FormShow builds it at each show. The destination query below has no such filter, so its text
    // is fixed once.
    gestQ = new platform::Query(db, this);
    gest2Q = new platform::Query(db, this);
    // A warehouse is offered while its closing date is empty or not yet past: one closed as of
    // today is still listed, one closed yesterday is not.
    gest2Q->setSql(QStringLiteral("select idgestiune, cast(cod ||' - ' ||den as char(254)) AS codden "
                                  "from gestiune WHERE desfiintare IS NULL OR desfiintare >= CURRENT_DATE "
                                  "order by cod"));
    serieQ = new platform::Query(db, this);
    monedaQ = new platform::Query(db, this);
    monedaQ->setSql(QStringLiteral("select codvaluta, descrvaluta, ordine, codvaluta || ' - ' || descrvaluta AS moneda "
                                   "from valuta where dataf is null order by ordine"));

    // Header.
    dataEB = new QLineEdit(this);
    dataEB->setMaximumWidth(100);
    seriaDBLCB = new platform::ui::LookupCombo(this);
    numarLL = new QLabel(this);
    numarLL->setMinimumWidth(60);
    nrBTEB = new QLineEdit(this);
    nrBTEB->setMaximumWidth(90);
    nrBTEB->hide();
    gestDBLCB = new platform::ui::LookupCombo(this);
    gest2DBLCB = new platform::ui::LookupCombo(this);
    inclusivTVACB = new QCheckBox(QStringLiteral("Afiseaza bonul de transfer la valoarea inclusiv TVA"), this);
    a5CB = new QCheckBox(QStringLiteral("Format A5"), this);
    genereazaNirLaBTCB = new QCheckBox(QStringLiteral("Genereaza NIR la BT"), this);
    afiseazaCodProdusCB = new QCheckBox(QStringLiteral("Afiseaza cod produs in BT"), this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setMaximumHeight(60);
    alteDateMM = new QPlainTextEdit(this);
    alteDateMM->hide();
    ok1CB = new QCheckBox(QStringLiteral("Bon Transfer Corect"), this);
    salveazaBB = new QPushButton(QStringLiteral("SALVEAZA si Genereaza BON Transfer"), this);
    salveazaBB->hide();
    vizualizBB = new QPushButton(QStringLiteral("Vizualizare BON Transfer Nesalvat"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    BitBtn6 = new QPushButton(QStringLiteral("Excel"), this);
    BitBtn6->setToolTip(QStringLiteral("Exporta in fisier EXCEL lista"));

    // Line editor.
    descrServEB = new QLineEdit(this);
    descrServEB->setMaxLength(250);
    descrServEB->setMinimumWidth(431);
    codReperLL = eticheta(QStringLiteral("Cod"), this);
    codReperEB = new QLineEdit(this);
    codReperEB->setReadOnly(true);
    codReperEB->setMaximumWidth(100);
    idreperEB = new QLineEdit(this);
    idGestEB = new QLineEdit(this);
    idrepernirEB = new QLineEdit(this);
    idrepernirLotEB = new QLineEdit(this);
    // These hidden edits hold ids as text and are placed in no layout. idGestEB doubles as an
    // input from other windows: FormShow reads it as the preset source when lines are kept.
    for (QLineEdit *e : {idreperEB, idGestEB, idrepernirEB, idrepernirLotEB})
        e->hide();
    stocLL = eticheta(QStringLiteral("Stoc"), this);
    stocEB = new QLineEdit(this);
    stocEB->setReadOnly(true);
    stocEB->setMaximumWidth(80);
    umLL = new QLabel(this);
    umStocLL = new QLabel(this);
    cantTransferEB = new QLineEdit(this);
    cantTransferEB->setMaximumWidth(90);
    pretIesireEB = new QLineEdit(this);
    pretIesireEB->setMaximumWidth(90);
    cuTVAIesireRB = new QRadioButton(QStringLiteral("cu TVA"), this);
    faraTVAIesireRB = new QRadioButton(QStringLiteral("fara TVA"), this);
    // Qt makes radio buttons exclusive among those with the same parent. Adding the two buttons to
    // this group's layout moves them from the window into the group, so the exit pair and the
    // entry pair are independent. With one common parent, choosing "cu TVA" for one price would
    // untick the choice made for the other.
    auto *grupIesire = new QGroupBox(this);
    auto *li = new QHBoxLayout(grupIesire);
    li->setContentsMargins(2, 0, 2, 0);
    li->addWidget(cuTVAIesireRB);
    li->addWidget(faraTVAIesireRB);
    monedaLL = new QLabel(this);
    pretTransferEB = new QLineEdit(this);
    pretTransferEB->setMaximumWidth(90);
    cuTvaRB = new QRadioButton(QStringLiteral("cu TVA"), this);
    faraTvaRB = new QRadioButton(QStringLiteral("fara TVA"), this);
    auto *grupIntrare = new QGroupBox(this);
    auto *lt = new QHBoxLayout(grupIntrare);
    lt->setContentsMargins(2, 0, 2, 0);
    lt->addWidget(cuTvaRB);
    lt->addWidget(faraTvaRB);
    monedaDBLCB = new platform::ui::LookupCombo(this);
    tvaEB = new QLineEdit(this);
    tvaEB->setMaximumWidth(50);
    idMetodaStocLL = new QLabel(this);
    idMetodaStocLL->hide();
    metodaStocEB = new QLineEdit(this);
    metodaStocEB->hide();
    lotLL = eticheta(QStringLiteral("LOT"), this);
    lotEB = new QLineEdit(this);
    lotEB->setMaximumWidth(100);
    dataExpirareLL = eticheta(QStringLiteral("Data Expirare"), this);
    dataExpirareEB = new QLineEdit(this);
    dataExpirareEB->setMaximumWidth(90);
    faraValidareStocCB = new QCheckBox(QStringLiteral("Fara Validare STOC"), this);
    actualizeazaPretInNomenclatorCB = new QCheckBox(QStringLiteral("Actualizeaza Pret In Nomenclator"), this);
    gestiuneCuCasaMarcatCB = new QCheckBox(QStringLiteral("Vanzare prin CASA DE MARCAT"), this);
    gestiuneCuCasaMarcatCB->setToolTip(QStringLiteral(
        "Daca este vanzare prin casa de marcat se bifeaza pentru a se lucra cu pretul cu TVA cu 2 zecimale"));
    alegeMaterBB = new QPushButton(QStringLiteral("..."), this);
    alegeMaterBB->setToolTip(QStringLiteral("Alege produs din nomenclator"));
    adaugaBB = new QPushButton(QStringLiteral("A d a u g a"), this);
    pozTotalLL = new QLabel(this);

    ListView1 = new platform::ui::ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1")); // the user's column settings are kept by this name
    // The order of titles must match the col... members in the header, which count sub-items and
    // so run one behind the column position. "Cota TVA" stands at position 13 counting from 0,
    // while colCotaTva is 12; "idreper" stands at 0 and is the caption, -1. Width 0 hides a column
    // whose value is still kept with the line, such as the ids and the VAT flags. A new column
    // needs a title, a width, an index and a change to numarColoane.
    ListView1->setColumns(
        {QStringLiteral("idreper"), QStringLiteral("Cod"), QStringLiteral("Denumire"), QStringLiteral("Cantitate"),
         QStringLiteral("UM"), QStringLiteral("Pret fara TVA Iesire"), QStringLiteral("Pret cu TVA Iesire"),
         QStringLiteral("Moneda"), QStringLiteral("faratvaIesire"), QStringLiteral("Pret fara TVA Intrare"),
         QStringLiteral("Pret cu TVA Intrare"), QStringLiteral("Moneda"), QStringLiteral("faratvaIntrare"),
         QStringLiteral("Cota TVA"), QStringLiteral("idmetodastoc"), QStringLiteral("metodastoc"),
         QStringLiteral("idgestiune"), QStringLiteral("idrepernir"), QStringLiteral("LOT"),
         QStringLiteral("Data Expirare"), QStringLiteral("idrepernirlot"), QStringLiteral("FaraValidareSTOC"),
         QStringLiteral("ActualizeazaPretInNomenclator")},
        {0, 60, 200, 65, 40, 90, 90, 45, 0, 90, 90, 45, 0, 55, 0, 0, 0, 0, 60, 75, 0, 50, 0});
    PopupMenu2 = new QMenu(this);
    construiesteMeniuLista(PopupMenu2);

    // Layout: header, line editor, list, remarks and buttons.
    auto *antet = new QGroupBox(this);
    auto *ga = new QGridLayout(antet);
    ga->addWidget(eticheta(QStringLiteral("Data Transfer"), this), 0, 0);
    ga->addWidget(dataEB, 1, 0);
    ga->addWidget(eticheta(QStringLiteral("Seria"), this), 0, 1);
    ga->addWidget(seriaDBLCB, 1, 1);
    ga->addWidget(eticheta(QStringLiteral("Numar"), this), 0, 2);
    // The number label and the number edit share one grid cell; the edit starts hidden, so only
    // the label takes up room at first.
    auto *numar = new QHBoxLayout;
    numar->addWidget(numarLL);
    numar->addWidget(nrBTEB);
    ga->addLayout(numar, 1, 2);
    ga->addWidget(eticheta(QStringLiteral("Din gestiunea"), this), 0, 3);
    ga->addWidget(gestDBLCB, 1, 3);
    ga->addWidget(eticheta(QStringLiteral("In gestiunea"), this), 0, 4);
    ga->addWidget(gest2DBLCB, 1, 4);
    ga->addWidget(inclusivTVACB, 2, 0, 1, 2);
    ga->addWidget(a5CB, 2, 2);
    ga->addWidget(genereazaNirLaBTCB, 2, 3);
    ga->addWidget(afiseazaCodProdusCB, 2, 4);
    ga->setColumnStretch(3, 1);
    ga->setColumnStretch(4, 1);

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
    gl->addWidget(eticheta(QStringLiteral("Cantitate"), this), 2, 0);
    auto *cant = new QHBoxLayout;
    cant->addWidget(cantTransferEB);
    cant->addWidget(umLL);
    gl->addLayout(cant, 3, 0);
    gl->addWidget(eticheta(QStringLiteral("Pret Iesire"), this), 2, 1);
    auto *pi = new QHBoxLayout;
    pi->addWidget(pretIesireEB);
    pi->addWidget(grupIesire);
    pi->addWidget(monedaLL);
    gl->addLayout(pi, 3, 1);
    gl->addWidget(eticheta(QStringLiteral("Pret Intrare"), this), 2, 2);
    auto *pt = new QHBoxLayout;
    pt->addWidget(pretTransferEB);
    pt->addWidget(grupIntrare);
    pt->addWidget(monedaDBLCB);
    gl->addLayout(pt, 3, 2);
    gl->addWidget(eticheta(QStringLiteral("Cota TVA %"), this), 2, 3);
    gl->addWidget(tvaEB, 3, 3);
    gl->addWidget(lotLL, 4, 0);
    gl->addWidget(lotEB, 5, 0);
    gl->addWidget(dataExpirareLL, 4, 1);
    gl->addWidget(dataExpirareEB, 5, 1);
    gl->addWidget(faraValidareStocCB, 5, 2);
    gl->addWidget(actualizeazaPretInNomenclatorCB, 5, 3, 1, 2);
    gl->addWidget(gestiuneCuCasaMarcatCB, 4, 2, 1, 2);
    gl->addWidget(adaugaBB, 3, 4);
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
    butoane->addWidget(BitBtn6);
    butoane->addWidget(vizualizBB);
    butoane->addWidget(iesireBB);

    // The list is the one item with a stretch factor, so it takes the extra height when the window
    // grows.
    auto *l = new QVBoxLayout(this);
    l->addWidget(antet);
    l->addWidget(linie);
    l->addWidget(ListView1, 1);
    l->addLayout(obs);
    l->addLayout(butoane);
    resize(1100, 680);
}

// Connects what is particular to this window after the base has connected the common part. Buttons
// whose handlers override TbonInternFM methods, such as ok1CB and vizualizBB, get no connect
// below.
void TbonTransferFM::leagaEvenimente()
{
    TutilityFM *u = utilityFM();
    leagaEvenimenteComune();
    onExit(dataEB, [this] { dataEBExit(); });
    // Qt emits activated only for a choice made by the user, so filling or preselecting the series
    // from code does not run these steps. The number is shown first, then the source bound to the
    // series is proposed.
    connect(seriaDBLCB, qOverload<int>(&QComboBox::activated), this, [this] {
        afiseazaNumarSerie();
        propuneGestiuneDinSerie();
    });
    connect(gestDBLCB, qOverload<int>(&QComboBox::activated), this, [this] { verificaSchimbareGestiuneIesire(); });
    // Unlike the two combos above, this one listens to currentIndexChanged, which Qt also emits
    // when code changes the selection. The cash-register tick therefore follows the destination
    // preselected by reinitializeazaFereastra too.
    connect(gest2DBLCB, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { gest2DSDataChange(); });
    // clicked is not emitted by setChecked, so code that ticks this box must also set
    // afiseazaCuTva itself, as FormShow does.
    connect(inclusivTVACB, &QCheckBox::clicked, this, [this](bool bifat) { afiseazaCuTva = bifat; });
    for (QCheckBox *c : {a5CB, genereazaNirLaBTCB, afiseazaCodProdusCB})
        connect(c, &QCheckBox::clicked, this, [this] { evidentiazaOptiuniBifate(this); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] {
        office::exportaListViewInExcel(ListView1, QStringLiteral("Continut BON TRANSFER"),
                               QStringLiteral("Lista produse BON TRANSFER"));
    });

    connect(alegeMaterBB, &QPushButton::clicked, this, [this] {
        // Zero covers both no accepted source and the entry "Toate gestiunile", whose key is 0:
        // products can be picked only from one definite warehouse.
        if (idGestiuneIesire <= 0) {
            platform::ui::message(QStringLiteral("Atentie ! \n\nSelectati gestiunea din care emiteti bonul de transfer."),
                                  QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
            gestDBLCB->setFocus();
            return;
        }
        alegeProdus();
    });
    for (QLineEdit *e : {cantTransferEB, pretTransferEB, pretIesireEB}) {
        // Filters one key at a time and does not judge the number as a whole. A point becomes a
        // comma, so typing 12.5 leaves 12,5 in the field. Digits, comma, minus, Backspace (8) and
        // Enter (13) pass; for other keys the character is replaced by a null one and a message is
        // shown.
        onKeyPress(e, [this, e, u](QChar &k) {
            if (k == QLatin1Char('.'))
                k = QLatin1Char(',');
            if (k.isDigit() || k == QLatin1Char(',') || k == QLatin1Char('-') || k == QChar(8) || k == QChar(13))
                return;
            k = QChar();
            platform::ui::message(e == cantTransferEB ? QStringLiteral("Cantitatea accepta numai CIFRE !")
                                                       : QStringLiteral("Pretul accepta numai CIFRE !"),
                                  QStringLiteral("Mesaj"));
            if (e == pretIesireEB)
                pretIesireEB->setFocus();
            Q_UNUSED(u);
        });
    }
    onExit(cantTransferEB, [this, u] {
        // An empty quantity stays empty, so that leaving the field does not turn "nothing typed"
        // into a number.
        if (!cantTransferEB->text().trimmed().isEmpty())
            cantTransferEB->setText(u->formateazaNumar(cantTransferEB->text(), principalFM()->optiune29));
    });
    // The entry price depends on the typed price, the VAT rate and the cash-register tick, so a
    // change to one of the three by the user recalculates it. A tick set by gest2DSDataChange does
    // not, since setChecked emits no clicked.
    onExit(pretTransferEB, [this] { calculeazaPretIntrareCasaMarcat(); });
    onExit(tvaEB, [this] { calculeazaPretIntrareCasaMarcat(); });
    connect(gestiuneCuCasaMarcatCB, &QCheckBox::clicked, this, [this] { calculeazaPretIntrareCasaMarcat(); });
    for (QRadioButton *r : {cuTVAIesireRB, faraTVAIesireRB, cuTvaRB, faraTvaRB})
        connect(r, &QRadioButton::clicked, this, [this] { evidentiazaOptiuniBifate(this); });
    for (QCheckBox *c : {faraValidareStocCB, actualizeazaPretInNomenclatorCB})
        connect(c, &QCheckBox::clicked, this, [this] { evidentiazaOptiuniBifate(this); });

    // A mouse click on a line copies it back into the line editor and then updates the position
    // label. itemClicked does not fire when the selection is moved with the keyboard.
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] {
        incarcaPozitieInCampuri(ListView1->selectedRow());
        utilityFM()->afiseazaPozitieInDocument(ListView1, pozTotalLL);
    });
}

// ---------------------------------------------------------------- show, close

void TbonTransferFM::FormShow()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    u->verificaConexiunea();
    // The stored setting gives only the starting value; the user can change the tick for the note
    // at hand.
    genereazaNirLaBTCB->setChecked(u->citesteSetare(128));
    completeazaDataImplicita();
    // Series are loaded before reinitializeazaFereastra runs, because that method refreshes and
    // reselects the series only when serieQ is already open.
    incarcaSerii();
    QString sql = QStringLiteral(" select idgestiune, CAST(cod ||' - ' ||den AS CHAR(254)) AS codden , cod from gestiune "
                                 "WHERE 1 = 1 AND (desfiintare IS NULL OR desfiintare >= CURRENT_DATE) ");
    // The user's filter is pasted in as SQL text right after "AND idgestiune > 0 ", so it has to
    // continue that condition, for instance by starting with its own AND. It narrows only the
    // first select; the "Toate gestiunile" entry added below is not subject to it.
    if (!p->filtruGestiuniUtilizator.isEmpty())
        sql += QStringLiteral(" AND idgestiune > 0 ") + p->filtruGestiuniUtilizator;
    // The second select yields the same row once per open warehouse and UNION folds them into one,
    // so the entry appears once, or not at all when no warehouse is open. Sorting by the third
    // column, the code, puts this entry ahead of the others because its code is empty.
    sql += QStringLiteral(" union select 0,CAST('Toate gestiunile' AS CHAR(254)),CAST('' AS CHAR(254)) from gestiune "
                          "WHERE desfiintare IS NULL OR desfiintare >= CURRENT_DATE order by 3 ");
    gestQ->close();
    gestQ->setSql(sql);
    // The flag is set here and copied to the check box further down, since ticking the box from
    // code does not run its clicked handler.
    afiseazaCuTva = u->citesteSetare(54);
    afiseazaCampuriLot();
    inclusivTVACB->setChecked(afiseazaCuTva);
    u->avertizeazaValidareStoc();
    // A new showing starts unconfirmed: the tick and the save button from an earlier note must not
    // carry over.
    ok1CB->setChecked(false);
    salveazaBB->hide();
    // A source preset by the window that filled the lines is kept.
    const QString sursaPreincarcata = pastreazaPozitii ? idGestEB->text().trimmed() : QString();
    // Runs while gestQ is still closed, which makes it set idGestiuneIesire to 0, so no source
    // counts as accepted yet. It also clears idGestEB, which is why the preset source is copied
    // out beforehand; swapping the two steps would lose it.
    reinitializeazaFereastra();
    gestQ->open();
    gestDBLCB->setDataset(gestQ, QStringLiteral("idgestiune"), QStringLiteral("codden"));
    gestQ->first();
    // The first row is the default; the preset source replaces it only if there are lines in the
    // list, so a leftover id without lines has no effect.
    gestDBLCB->setKeyValue(gestQ->field(QStringLiteral("idgestiune")).asExactText());
    if (!sursaPreincarcata.isEmpty() && ListView1->itemCount() > 0)
        gestDBLCB->setKeyValue(sursaPreincarcata);
    numarLL->clear();
    // Starting in the date field means that leaving it runs dataEBExit, which reloads the series
    // if a date is present.
    dataEB->setFocus();
    monedaQ->close();
    monedaQ->open();
    monedaDBLCB->setDataset(monedaQ, QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
    vizualizareDeschisa = false;
    const bool stoc = p->optiune2 != 0 || p->optiune106 != 0;
    // setColumnWidth counts the caption column while colFaraValidareStoc does not, hence the + 1:
    // sub-item 20 is column 21. The column is visible under the same condition as
    // faraValidareStocCB, that is when optiune2 or optiune106 is not 0.
    ListView1->setColumnWidth(colFaraValidareStoc + 1, stoc ? 50 : 0);
    citesteAlteDate();
}

// Closes the queries one by one and swallows errors, so that a failed close, for example on a lost
// connection, stops neither the others nor the reset of the flag below.
void TbonTransferFM::FormClose(platform::ui::CloseAction &)
{
    for (platform::Query *q : {gestQ, gest2Q, serieQ, monedaQ}) {
        try {
            q->close();
        } catch (const std::exception &) {
        }
    }
    // The request to keep lines holds for one showing. A window that preloads lines must set the
    // flag before each show, otherwise the list is emptied.
    pastreazaPozitii = false;
}

// Brings the window back to an empty note: line editor, destination, remarks and options. Lines
// survive only with pastreazaPozitii set, and the chosen series is kept if it still exists.
void TbonTransferFM::reinitializeazaFereastra()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    // The accepted source follows the current row of gestQ, or becomes 0 when the query is closed
    // or has no rows, as happens during FormShow.
    idGestiuneIesire = gestQ->isActive() && !gestQ->isEmpty() ? gestQ->field(QStringLiteral("idgestiune")).asInteger()
                                                             : 0;
    for (QLineEdit *e : {idreperEB, idGestEB, idrepernirEB, stocEB, codReperEB})
        e->clear();
    umLL->clear();
    umStocLL->clear();
    // Reopening the query picks up warehouses added or closed since the last load; the destination
    // then goes back to the first one.
    gest2Q->close();
    gest2Q->open();
    gest2DBLCB->setDataset(gest2Q, QStringLiteral("idgestiune"), QStringLiteral("codden"));
    gest2Q->first();
    gest2DBLCB->setKeyValue(gest2Q->field(QStringLiteral("idgestiune")).asExactText());
    cantTransferEB->clear();
    pretTransferEB->clear();
    a5CB->setChecked(u->citesteSetare(10));
    pretIesireEB->clear();
    monedaLL->clear();
    for (QRadioButton *r : {cuTVAIesireRB, faraTVAIesireRB}) {
        // Qt does not let the checked button of an exclusive group be unticked, so exclusivity is
        // switched off around the change and then restored. Afterwards neither exit option is
        // chosen; the entry pair is left as it was.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    tvaEB->clear();
    if (!pastreazaPozitii)
        ListView1->clear();
    lotEB->clear();
    dataExpirareEB->clear();
    Memo1->clear();
    u->incarcaMesajEmitentInMemo(Memo1, QStringLiteral("BT"));
    if (serieQ->isActive()) {
        // The selected key is remembered before the refresh, because reloading the combo can drop
        // the selection. If the series is no longer in the list, the one serieQ stands on is taken
        // instead.
        const QString serie = seriaDBLCB->keyValue();
        office::reimprospateazaSetDate(serieQ);
        seriaDBLCB->reload();
        if (!seriaDBLCB->setKeyValue(serie))
            seriaDBLCB->setKeyValue(serieQ->field(QStringLiteral("idseriedoc")).asExactText());
    }
    faraValidareStocCB->setVisible(p->optiune2 != 0 || p->optiune106 != 0);
    faraValidareStocCB->setChecked(false);
    afiseazaStocProdus();
}

// ---------------------------------------------------------------- series and warehouses

void TbonTransferFM::dataEBExit()
{
    // Without a date the series already loaded and the proposed source stay as they are.
    if (dataEB->text().trimmed().isEmpty())
        return;
    incarcaSerii();
    propuneGestiuneDinSerie();
}

// Proposes as source the warehouse bound to the selected series. With setting 119 on, or with no
// series selected, the source is left untouched.
void TbonTransferFM::propuneGestiuneDinSerie()
{
    if (utilityFM()->citesteSetare(119) || seriaDBLCB->keyValue().isEmpty())
        return;
    // A series bound to no warehouse clears the source: it is chosen anew.
    const std::optional<QString> gestiune = gestiuneaSeriei();
    if (gestiune)
        gestDBLCB->setKeyValue(*gestiune);
    else
        gestDBLCB->setCurrentIndex(-1);
}

// Keeps the lines of a note to a single source. Once a source is accepted and the list has lines,
// another choice is refused: with lines taken from 3, choosing 5 gives the warning and puts 3
// back. With an empty list, 5 is accepted and becomes idGestiuneIesire.
void TbonTransferFM::verificaSchimbareGestiuneIesire()
{
    const int ales = gestDBLCB->keyValue().toInt();
    if (ListView1->itemCount() > 0 && idGestiuneIesire > 0 && ales != idGestiuneIesire) {
        platform::ui::message(
            QStringLiteral("Atentie ! \n\nNu puteti schimba gestiune din care doriti sa scoateti produsele.\r\nDaca doriti "
                           "schimbarea gestiunii din care transferati stergeti reperele adaugate in lista (click "
                           "dreapta->Stergere)."),
            QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
        // Restoring the old key from code does not emit activated, so this check does not call
        // itself again.
        gestDBLCB->setKeyValue(QString::number(idGestiuneIesire));
        return;
    }
    idGestiuneIesire = ales;
}

// Ticks the cash-register option according to the destination. With nothing selected the key
// converts to 0, the database is not asked and the tick is removed. The user can still change the
// tick by hand afterwards.
void TbonTransferFM::gest2DSDataChange()
{
    const int idGestiune = gest2DBLCB->keyValue().toInt();
    gestiuneCuCasaMarcatCB->setChecked(
        idGestiune > 0 && cautariStoc::verificaGestiuneCuBonuriFiscale(principalFM()->facturareDB, idGestiune));
}

// ---------------------------------------------------------------- gate, exit, preview

void TbonTransferFM::ok1CBClick()
{
    evidentiazaOptiuniBifate(this);
    TbonInternFM::ok1CBClick();
}

// Builds the preview from the lines on screen, without saving the note: checks first, then the
// temporary table, then the print.
void TbonTransferFM::vizualizBBClick()
{
    if (!valideazaBonTransfer())
        return;
    // The table of an earlier preview is left in place after printing, so it has to be dropped
    // before the create statement, which would fail on an existing table.
    utilityFM()->stergeTabelaTemporara(QStringLiteral("reperetemp"));
    if (!pregatesteTabelaVizualizare())
        return;
    // Calling an empty std::function throws, so the preview ends quietly here while no print
    // routine is installed.
    if (tiparesteBonTransfer)
        tiparesteBonTransfer(0, 1);
}

// Creates reperetemp and copies the lines of the list into it. Returns true only if the table was
// created and no insert failed; an empty list gives an empty table and still true.
bool TbonTransferFM::pregatesteTabelaVizualizare()
{
    TprincipalFM *p = principalFM();
    TutilityFM *u = utilityFM();
    platform::formatSettings().thousandSeparator = p->separatorMii;
    platform::formatSettings().decimalSeparator = p->separatorZecimal;
    platform::Database &db = p->facturareDB;
    try {
        platform::Query q(db);
        // The last column, codvaluta, is not among those filled by the insert below, so it stays
        // NULL. A quantity keeps 8 decimals, which leaves 7 digits before the decimal point;
        // prices keep 5 decimals and leave 10.
        q.setSql(QStringLiteral("create temporary table reperetemp (idreper INTEGER, codprodus CHAR(50), denprodus "
                                "CHAR(250), cantitate DECIMAL(15,8), um CHAR(10), pretfaratvaiesire DECIMAL(15,5), "
                                "codvalutaiesire CHAR(5), pretfaratvaintrare DECIMAL(15,5), codvalutaintrare CHAR(5), "
                                "cotatva numeric(5,2), codvaluta CHAR(5))"));
        q.exec();
    } catch (const std::exception &) {
        platform::ui::message(QStringLiteral("Eroare la vizualizare"), QStringLiteral("Atentie"));
        u->stergeTabelaTemporara(QStringLiteral("reperetemp"));
        return false;
    }
    try {
        for (int i = 0; i < numarLinii(); ++i) {
            platform::Query q(db);
            q.setSql(QStringLiteral("INSERT INTO reperetemp (idreper, codprodus, denprodus, cantitate, um, "
                                    "pretfaratvaiesire, codvalutaiesire, pretfaratvaintrare, codvalutaintrare, cotatva) "
                                    "VALUES (:pidreper, :pcodprodus, :pdenprodus, CAST(:pcantitate AS numeric), :pum, "
                                    "CAST(:ppretiesire AS numeric), :pcodvalutaiesire, CAST(:ppretintrare AS numeric), "
                                    ":pcodvalutaintrare, CAST(:pcotatva AS numeric))"));
            const QString cod = textLinie(i, colCod).trimmed();
            QString denumire = textLinie(i, colDenumire);
            // The code is added only to the name in the preview table, not to the list: product
            // "Surub" with code "A12" is stored as "Surub (A12)".
            if (afiseazaCodProdusCB->isChecked() && !cod.isEmpty())
                denumire += QStringLiteral(" (") + cod + QLatin1Char(')');
            q.setParam(QStringLiteral("pidreper"), textLinie(i, colIdReper).trimmed().toInt());
            q.setParam(QStringLiteral("pcodprodus"), textLinie(i, colCod));
            q.setParam(QStringLiteral("pdenprodus"), denumire);
            // The number travels as text and is cast in SQL. QString::number writes a point as
            // decimal sign whatever the regional settings, so 1234.5 is sent as "1234.5" even if
            // the screen shows a comma; 15 significant digits are kept.
            q.setParam(QStringLiteral("pcantitate"), QString::number(u->textInNumar(textLinie(i, colCantitate)), 'g', 15));
            q.setParam(QStringLiteral("pum"), textLinie(i, colUm));
            // A line without an exit price gets NULL for both price and currency, so that it can
            // be told apart from a price of 0. The test looks at the price without VAT even when
            // the one with VAT is about to be used.
            const bool farePretIesire = textLinie(i, colPretFaraTvaIesire).trimmed().isEmpty();
            // Despite the column name pretfaratvaiesire, the stored price includes VAT when
            // afiseazaCuTva is on: for a line with 100 without and 119 with VAT, the table gets
            // 119. The entry price below follows the same rule.
            const QString pretIesire = textLinie(i, afiseazaCuTva ? colPretCuTvaIesire : colPretFaraTvaIesire);
            q.setParam(QStringLiteral("ppretiesire"),
                       farePretIesire ? QVariant() : QVariant(QString::number(u->textInNumar(pretIesire), 'g', 15)));
            q.setParam(QStringLiteral("pcodvalutaiesire"), farePretIesire ? QVariant() : QVariant(textLinie(i, colMonedaIesire)));
            const QString pretIntrare = textLinie(i, afiseazaCuTva ? colPretCuTvaIntrare : colPretFaraTvaIntrare);
            q.setParam(QStringLiteral("ppretintrare"), QString::number(u->textInNumar(pretIntrare), 'g', 15));
            q.setParam(QStringLiteral("pcodvalutaintrare"), textLinie(i, colMonedaIesire));
            q.setParam(QStringLiteral("pcotatva"), QString::number(u->textInNumar(textLinie(i, colCotaTva)), 'g', 15));
            q.exec();
        }
    } catch (const std::exception &) {
        // The first failing line ends the copy. Rows inserted before it may remain in reperetemp,
        // but false keeps them from being printed and the next preview drops the table before
        // filling it again.
        platform::ui::message(QStringLiteral("Eroare la vizualizarea documentului!\r\nDatele au fost preluate incorect. "),
                              QStringLiteral("Atentie"));
        return false;
    }
    return true;
}
