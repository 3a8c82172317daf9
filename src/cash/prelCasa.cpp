/*
 * Enters one document with a partner, optionally together with its payment, and marks both for the
 * cash and bank registers. FormShow loads the lists. The chosen document kind then decides which
 * fields are visible and which registers are ticked, and a payment taken with the document
 * replaces those ticks with the ones of its payment mode. Saving runs verificaDocument, then
 * colecteazaDate, and hands the result to SalvareAltDocPlata. Visibility is part of the state:
 * checks and collection skip hidden fields, so hiding a widget also changes what is stored.
 */
#include "cash/prelCasa.h"

#include "admin/ajutorFerestre.h"
#include "admin/setariDiverse.h"
#include "admin/utilityCurs.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "cash/listaFirme.h"
#include "cash/listaMonede.h"
#include "cash/prelCasierii.h"
#include "cash/prelGrupa.h"
#include "cash/registreCasaBanca.h"
#include "catalog/utilityNomenclator.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <cmath>

using platform::ui::Icon;

namespace {

// The date boxes are filled with this format and parsed back with it in verificaDocument, so both
// directions have to stay on the same pattern.
const QString formatDataPrelCasa = QStringLiteral("dd.MM.yyyy");

// Qt reports the main Enter key and the keypad one with different codes, so both are tested.
bool esteEnterPrelCasa(int tasta)
{
    return tasta == Qt::Key_Return || tasta == Qt::Key_Enter;
}

} // namespace

TprelCasaFM::TprelCasaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelCasaFM"));
    setWindowTitle(QStringLiteral("Preluare operatiuni in Registru CASA / Registru BANCA / Alte operatiuni"));
    resize(1000, 720);
    platform::Database &db = principalFM()->facturareDB;
    // The loop goes over the addresses of the member pointers, so each query is created on the
    // same database and owned by the window.
    for (platform::Query **q : {&listaFirmeQ, &operatiuneQ, &casierieTT, &tipdocQ, &grupaQ, &monedaQ, &modPlataQ,
                                &emiContBancaQ})
        *q = new platform::Query(db, this);

    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaFirmeQ);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cifEB = new QLineEdit(this);
    denEB = new QLineEdit(this);
    denFurnizLL = new QLabel(this);
    adaugaFirmaBB = new QPushButton(QStringLiteral("Adaugare / Modificare - Date Firma "), this);
    adaugaFirmaBB->setVisible(false);
    operatiuneDBLCB = new platform::ui::LookupCombo(this);
    modalitateLL = new QLabel(this);
    casierieLL = new QLabel(QStringLiteral("CASA"), this);
    casierieDBLCB = new platform::ui::LookupCombo(this);
    tipdocDBLCB = new platform::ui::LookupCombo(this);
    DBLookupComboBox1 = new platform::ui::LookupCombo(this);
    adaugaGrupaBB = new QPushButton(QStringLiteral("+"), this);
    adaugaGrupaBB->setToolTip(QStringLiteral("Adauga grupa"));
    monedaDBLCB = new platform::ui::LookupCombo(this);
    // Both names point to one label. Hiding modPlataLL therefore also hides the text that
    // operatiuneSchimbata writes through modalitateLL.
    modPlataLL = modalitateLL; // "Modalitate " followed by the operation
    modPlataDBLCB = new platform::ui::LookupCombo(this);
    adaugaModPlataBB = new QPushButton(QStringLiteral("+"), this);
    adaugaModPlataBB->setToolTip(QStringLiteral("Adauga o modalite noua de plata"));
    adaugaModPlataBB->setEnabled(false);
    serieFactEB = new QLineEdit(this);
    serieFactEB->setMaxLength(30);
    descrFactEB = new QLineEdit(this);
    descrFactEB->setMaxLength(255);
    dataFactEB = new QLineEdit(this);
    // The date boxes are read-only because their text comes from the calendar through alegeData;
    // this keeps it in the format the later parsing expects.
    dataFactEB->setReadOnly(true);
    valFactEB = new QLineEdit(this);
    cotaTVaLL = new QLabel(QStringLiteral("Cota TVA"), this);
    cotaTVaEB = new QLineEdit(this);
    valFaraTVaLL = new QLabel(QStringLiteral("Valoarea fara TVA"), this);
    valFaraTVaEB = new QLineEdit(this);
    valoareTVaLL = new QLabel(QStringLiteral("Valoare TVA"), this);
    valoareTVaEB = new QLineEdit(this);
    cursSchimbLL = new QLabel(QStringLiteral("Cursul de schimb"), this);
    cursSchimbEB = new QLineEdit(this);
    cursSchimb2LL = new QLabel(QStringLiteral("RON"), this);
    dataScadentaLL = new QLabel(QStringLiteral("Data scadenta"), this);
    dataScadentaEB = new QLineEdit(this);
    dataScadentaEB->setReadOnly(true);
    preiaPlataCB = new QCheckBox(QStringLiteral("Preia document de plata"), this);
    Panel2 = new QFrame(this);
    Panel2->setFrameShape(QFrame::StyledPanel);
    serieDocPlataLL = new QLabel(QStringLiteral("Seria/numarul "), Panel2);
    serieDocPlataEB = new QLineEdit(Panel2);
    dataDocPlataLL = new QLabel(QStringLiteral("Data inregistrare"), Panel2);
    dataDocPlataEB = new QLineEdit(Panel2);
    dataDocPlataEB->setReadOnly(true);
    valDocPlataEB = new QLineEdit(Panel2);
    registruLL = new QLabel(QStringLiteral("Inregistreaza operatiunea in "), this);
    registruCasaBancaLV = registreCasaBanca::creeazaLista(this);
    bancaPanel = new QFrame(this);
    emiContBancaDBLCB = new platform::ui::LookupCombo(bancaPanel);
    emiBancaLL = new QLabel(bancaPanel);
    salveazaBB = new QPushButton(QStringLiteral("SALVEAZA"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    casieriePM = new QMenu(this);
    connect(casieriePM->addAction(QStringLiteral("Defineste Casierie")), &QAction::triggered, this,
            [this] { definesteCasierie(); });
    casierieDBLCB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(casierieDBLCB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { casieriePM->popup(casierieDBLCB->mapToGlobal(p)); });

    // Layout: partner search and list on top, the document below, the
    // payment and the registers at the bottom.
    auto *cautare = new QHBoxLayout;
    cautare->addWidget(new QLabel(QStringLiteral("Cautare CIF/CNP"), this));
    cautare->addWidget(cifEB);
    cautare->addWidget(new QLabel(QStringLiteral("Denumire"), this));
    cautare->addWidget(denEB, 1);
    cautare->addWidget(adaugaFirmaBB);
    auto *firma = new QHBoxLayout;
    firma->addWidget(new QLabel(QStringLiteral("Firma"), this));
    firma->addWidget(denFurnizLL, 1);

    auto *document = new QGroupBox(this);
    auto *g = new QGridLayout(document);
    // r is the grid row being filled. The last widget added to a row uses r++, so a widget
    // inserted after it would land on the next row.
    int r = 0;
    g->addWidget(casierieLL, r, 0);
    g->addWidget(casierieDBLCB, r, 1);
    interfata::adaugaRand(g, r++, QStringLiteral("Operatiune"), operatiuneDBLCB, 2);
    interfata::adaugaRand(g, r, QStringLiteral("Tip document"), tipdocDBLCB);
    auto *grupa = new QHBoxLayout;
    grupa->addWidget(DBLookupComboBox1, 1);
    grupa->addWidget(adaugaGrupaBB);
    g->addWidget(new QLabel(QStringLiteral("Grupa"), this), r, 2);
    g->addLayout(grupa, r++, 3);
    interfata::adaugaRand(g, r, QStringLiteral("Seria/numarul"), serieFactEB);
    interfata::adaugaRand(g, r++, QStringLiteral("Data inregistrare"), dataFactEB, 2);
    interfata::adaugaRand(g, r, QStringLiteral("Descriere"), descrFactEB);
    interfata::adaugaRand(g, r++, QStringLiteral("Moneda"), monedaDBLCB, 2);
    g->addWidget(cursSchimbLL, r, 0);
    auto *curs = new QHBoxLayout;
    curs->addWidget(cursSchimbEB);
    curs->addWidget(cursSchimb2LL);
    g->addLayout(curs, r, 1);
    g->addWidget(dataScadentaLL, r, 2);
    g->addWidget(dataScadentaEB, r++, 3);
    interfata::adaugaRand(g, r, QStringLiteral("Total"), valFactEB);
    g->addWidget(cotaTVaLL, r, 2);
    auto *cota = new QHBoxLayout;
    cota->addWidget(cotaTVaEB);
    cota->addWidget(new QLabel(QStringLiteral("%"), this));
    g->addLayout(cota, r++, 3);
    g->addWidget(valFaraTVaLL, r, 0);
    g->addWidget(valFaraTVaEB, r, 1);
    g->addWidget(valoareTVaLL, r, 2);
    g->addWidget(valoareTVaEB, r++, 3);
    g->addWidget(modalitateLL, r, 0);
    auto *modPlata = new QHBoxLayout;
    modPlata->addWidget(modPlataDBLCB, 1);
    modPlata->addWidget(adaugaModPlataBB);
    g->addLayout(modPlata, r, 1);
    g->addWidget(preiaPlataCB, r++, 2, 1, 2);

    auto *plata = new QGridLayout(Panel2);
    plata->addWidget(serieDocPlataLL, 0, 0);
    plata->addWidget(serieDocPlataEB, 0, 1);
    plata->addWidget(dataDocPlataLL, 0, 2);
    plata->addWidget(dataDocPlataEB, 0, 3);
    plata->addWidget(new QLabel(QStringLiteral("Valoarea achitata"), Panel2), 0, 4);
    plata->addWidget(valDocPlataEB, 0, 5);

    auto *banca = new QHBoxLayout(bancaPanel);
    banca->addWidget(new QLabel(QStringLiteral("Cont"), bancaPanel));
    banca->addWidget(emiContBancaDBLCB, 1);
    banca->addWidget(emiBancaLL, 1);
    auto *registre = new QHBoxLayout;
    auto *stanga = new QVBoxLayout;
    stanga->addWidget(registruLL);
    stanga->addWidget(registruCasaBancaLV);
    registre->addLayout(stanga, 1);
    registre->addWidget(bancaPanel, 1);

    auto *butoane = new QHBoxLayout;
    butoane->addStretch(1);
    butoane->addWidget(salveazaBB);
    butoane->addWidget(iesireBB);

    auto *bara = new QMenuBar(this);
    QAction *casierie = bara->addAction(QStringLiteral("Defineste Casierie"));
    casierie->setToolTip(QStringLiteral("Trebuie activata optiunea 26 dinConfigurare APLICATIE"));
    connect(casierie, &QAction::triggered, this, [this] { DefinesteCasierie2Click(); });
    connect(bara->addAction(QStringLiteral("Configurare APLICATE")), &QAction::triggered, this,
            [this] { ConfigurareAPLICATE1Click(); });
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(bara);
    layout->addLayout(cautare);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(firma);
    layout->addWidget(document);
    layout->addWidget(Panel2);
    layout->addLayout(registre);
    layout->addLayout(butoane);

    // Handlers.
    for (QLineEdit *e : {cifEB, denEB}) {
        // Typing in either search box reloads the partner list at once; a double click empties
        // both boxes and shows the unfiltered list.
        interfata::laTastaEliberata(e, [this] { afiseazaBBClick(); });
        interfata::laDubluClick(e, [this] {
            cifEB->clear();
            denEB->clear();
            afiseazaBBClick();
        });
    }
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this](int) { afiseazaFirmaSelectata(); });
    // currentIndexChanged also fires when code changes the selection, so the visible fields and
    // ticks follow a key restored by FormShow as well as a choice of the user.
    connect(operatiuneDBLCB, &QComboBox::currentIndexChanged, this, [this](int) { operatiuneSchimbata(); });
    connect(tipdocDBLCB, &QComboBox::currentIndexChanged, this, [this](int) { tipdocDSDataChange(); });
    connect(modPlataDBLCB, &QComboBox::currentIndexChanged, this, [this](int) { modPlataSchimbata(); });
    // activated fires for a choice of the user and not for a selection set by code. Reloading the
    // currency list therefore neither fetches a rate nor moves the focus to the total.
    connect(monedaDBLCB, &QComboBox::activated, this, [this](int) { afiseazaCursSchimb(); });
    connect(emiContBancaDBLCB, &QComboBox::currentIndexChanged, this, [this](int) {
        emiBancaLL->setText(campAles(emiContBancaQ, emiContBancaDBLCB, QStringLiteral("idemicontbanca"),
                                     QStringLiteral("denbanca"))
                                .toString());
    });
    // clicked is not emitted by setChecked, so code that unticks this box has to hide Panel2
    // itself, as golesteCampuri and tipdocDSDataChange do.
    connect(preiaPlataCB, &QCheckBox::clicked, this, [this] { preiaPlataCBClick(); });
    connect(registruCasaBancaLV, &QTreeWidget::itemChanged, this, [this] { registruCasaBancaLVClick(); });
    connect(adaugaGrupaBB, &QPushButton::clicked, this, [this] { adaugaGrupaBBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });

    // Spaces are dropped and letters capitalised while typing, so "ab 12" becomes "AB12". The
    // duplicate search in verificaDocument ignores case but not spaces, and would miss the same
    // number typed with one.
    for (QLineEdit *e : {serieFactEB, serieDocPlataEB})
        onKeyPress(e, [](QChar &tasta) {
            if (tasta == QLatin1Char(' '))
                tasta = QChar();
            else
                tasta = tasta.toUpper();
        });
    // Enter in the series box opens the calendar for the document date and then continues with the
    // description. Clicking the date box itself continues with the currency instead.
    onKeyDown(serieFactEB, [this](int t, Qt::KeyboardModifiers) {
        if (esteEnterPrelCasa(t))
            alegeData(dataFactEB, descrFactEB);
        return esteEnterPrelCasa(t);
    });
    onKeyDown(descrFactEB, [this](int t, Qt::KeyboardModifiers) {
        if (esteEnterPrelCasa(t))
            monedaDBLCB->setFocus();
        return esteEnterPrelCasa(t);
    });
    interfata::laClick(dataFactEB, [this] { alegeData(dataFactEB, monedaDBLCB); });
    interfata::laClick(dataDocPlataEB, [this] { alegeData(dataDocPlataEB, valDocPlataEB); });
    interfata::laClick(dataScadentaEB, [this] { alegeData(dataScadentaEB, monedaDBLCB); });
    for (QLineEdit *e : {valFactEB, cotaTVaEB, valFaraTVaEB, valoareTVaEB, valDocPlataEB, cursSchimbEB})
        onKeyPress(e, [this](QChar &tasta) { filtruNumar(tasta); });
    // Enter goes to the next field in use: the VAT rate if the kind has VAT, otherwise the payment
    // mode if it is shown, otherwise the save button.
    onKeyDown(valFactEB, [this](int t, Qt::KeyboardModifiers) {
        if (!esteEnterPrelCasa(t))
            return false;
        if (!cotaTVaEB->isHidden())
            cotaTVaEB->setFocus();
        else if (!modPlataDBLCB->isHidden())
            modPlataDBLCB->setFocus();
        else
            salveazaBB->setFocus();
        return true;
    });
    onKeyDown(cotaTVaEB, [this](int t, Qt::KeyboardModifiers) {
        if (esteEnterPrelCasa(t))
            valFaraTVaEB->setFocus();
        return esteEnterPrelCasa(t);
    });
    onKeyDown(valFaraTVaEB, [this](int t, Qt::KeyboardModifiers) {
        if (esteEnterPrelCasa(t))
            valoareTVaEB->setFocus();
        return esteEnterPrelCasa(t);
    });
    onKeyDown(cursSchimbEB, [this](int t, Qt::KeyboardModifiers) {
        if (esteEnterPrelCasa(t))
            valFactEB->setFocus();
        return esteEnterPrelCasa(t);
    });
    // Amounts are formatted and derived when the focus leaves a box, not while typing, so a
    // half-typed number is not reformatted.
    onExit(valFactEB, [this] { valFactEBExit(); });
    onExit(cotaTVaEB, [this] { cotaTVaEBExit(); });
    onExit(valFaraTVaEB, [this] { valFaraTVaEBExit(); });
    onExit(valDocPlataEB, [this] { valDocPlataEBExit(); });
    // A double click on the net amount clears the linked amounts together but keeps the VAT rate,
    // so a new total can be split at the same rate.
    interfata::laDubluClick(valFaraTVaEB, [this] {
        for (QLineEdit *e : {valFaraTVaEB, valoareTVaEB, valFactEB, valDocPlataEB})
            e->clear();
    });
}

TprelCasaFM::~TprelCasaFM() = default;

TprelCasaFM *prelCasaFM()
{
    return platform::ui::instance<TprelCasaFM>();
}

// --- Lists -------------------------------------------------------------------

QVariant TprelCasaFM::campAles(platform::Query *q, platform::ui::LookupCombo *combo, const QString &cheie,
                               const QString &camp) const
{
    // Looks up a column of the row whose key equals the combo's key. It returns an invalid
    // QVariant when nothing is chosen, the query is closed or no row matches, and toInt turns that
    // into 0.
    const QString valoare = combo->keyValue();
    if (valoare.isEmpty() || !q->isActive())
        return QVariant();
    // Rows are read by number and keys compared as text, because keyValue gives a string while
    // some key columns are numeric.
    for (int r = 0; r < q->recordCount(); ++r)
        if (q->fieldAt(r, q->fieldIndex(cheie)).asString() == valoare)
            return q->valueAt(r, q->fieldIndex(camp));
    return QVariant();
}

// Reads a flag of the chosen document kind. Without a chosen kind the result is 0, so the callers'
// tests against 1 treat the flag as off.
int TprelCasaFM::flagTip(const QString &camp) const
{
    return campAles(tipdocQ, tipdocDBLCB, QStringLiteral("tipdoc"), camp).toInt();
}

int TprelCasaFM::flagModPlata(const QString &camp) const
{
    return campAles(modPlataQ, modPlataDBLCB, QStringLiteral("codmodplata"), camp).toInt();
}

// isHidden reports whether the widget itself was hidden. isVisible would also be false while the
// window is not on screen, for example during FormShow, and would give the wrong answer there.
bool TprelCasaFM::listaModPlataAfisata() const
{
    return !modPlataDBLCB->isHidden();
}

// Reloads the cash desks and keeps the chosen one if it still exists. Otherwise nothing is
// selected, so the user has to choose a desk and verificaDocument can insist on it.
void TprelCasaFM::deschideCasierii()
{
    const QString ales = casierieDBLCB->keyValue();
    casierieTT->close();
    casierieTT->setSql(QStringLiteral("SELECT idcasierie, dencasierie FROM casierie ORDER BY dencasierie"));
    casierieTT->open();
    casierieDBLCB->setDataset(casierieTT, QStringLiteral("idcasierie"), QStringLiteral("dencasierie"));
    if (ales.isEmpty() || !casierieDBLCB->setKeyValue(ales))
        casierieDBLCB->setCurrentIndex(-1);
}

// Reloads the company's bank accounts and keeps the chosen one if possible. Unlike the cash desks,
// it falls back to the first account, or to no selection when there are none.
void TprelCasaFM::deschideContBanca()
{
    const QString ales = emiContBancaDBLCB->keyValue();
    emiContBancaQ->close();
    emiContBancaQ->setSql(QStringLiteral("SELECT e.idemicontbanca, e.nrcont, b.denbanca FROM banca b JOIN emicontbanca e "
                                         "ON e.idbanca = b.idbanca ORDER BY e.idemicontbanca"));
    emiContBancaQ->open();
    emiContBancaDBLCB->setDataset(emiContBancaQ, QStringLiteral("idemicontbanca"), QStringLiteral("nrcont"));
    if (ales.isEmpty() || !emiContBancaDBLCB->setKeyValue(ales))
        emiContBancaDBLCB->setCurrentIndex(emiContBancaQ->isEmpty() ? -1 : 0);
}

// Prepares the window each time it is shown. Keys of the operation, kind and group are remembered
// and set again after their queries are reopened, because setDataset refills the combo. Field
// visibility is settled once the kinds are loaded, and the entry fields are emptied last.
void TprelCasaFM::FormShow()
{
    TutilityFM *u = utilityFM();
    deschideContBanca();
    // A value of option 26 above zero turns on separate cash desks: the desk combo appears and a
    // desk becomes mandatory when saving.
    optiuneMaiMulteCasierii = citesteSetareCamp(26, QStringLiteral("valoarecurenta"));
    const bool cuCasierii = optiuneMaiMulteCasierii > 0;
    casierieLL->setVisible(cuCasierii);
    casierieDBLCB->setVisible(cuCasierii);
    if (cuCasierii) {
        deschideCasierii();
        // The helper gets one function that tells whether the desk list is empty and one that
        // reloads it. If it reports failure, the option is treated as off for this window, so
        // verificaDocument asks for no desk and colecteazaDate stores none.
        if (!registreCasaBanca::asiguraCasierii([this] { return casierieTT->isEmpty(); },
                                                [this] { deschideCasierii(); }))
            optiuneMaiMulteCasierii = 0;
    }
    Q_UNUSED(u);
    afiseazaBBClick();
    operatiuneQ->close();
    operatiuneQ->setSql(QStringLiteral("SELECT idoperatiune, operatiune FROM operatiune ORDER BY idoperatiune"));
    operatiuneQ->open();
    const QString operatiune = operatiuneDBLCB->keyValue();
    operatiuneDBLCB->setDataset(operatiuneQ, QStringLiteral("idoperatiune"), QStringLiteral("operatiune"));
    if (!operatiune.isEmpty())
        operatiuneDBLCB->setKeyValue(operatiune);
    const QString tip = tipdocDBLCB->keyValue();
    tipdocQ->close();
    // Only kinds with altele = 1 are offered. The flag columns are loaded with them, so flagTip
    // can answer from memory without another query.
    tipdocQ->setSql(QStringLiteral("SELECT tipdoc, descrtipdoc, aretva, aredocincasare, doccasa, docbanca FROM tipdoc "
                                   "WHERE altele = 1 ORDER BY descrtipdoc"));
    tipdocQ->open();
    tipdocDBLCB->setDataset(tipdocQ, QStringLiteral("tipdoc"), QStringLiteral("descrtipdoc"));
    if (!tip.isEmpty())
        tipdocDBLCB->setKeyValue(tip);
    const QString grupa = DBLookupComboBox1->keyValue();
    grupaQ->close();
    grupaQ->setSql(QStringLiteral("SELECT idgrupa, codgrupa, dengrupa FROM grupa ORDER BY dengrupa"));
    grupaQ->open();
    DBLookupComboBox1->setDataset(grupaQ, QStringLiteral("idgrupa"), QStringLiteral("dengrupa"));
    DBLookupComboBox1->setKeyValue(grupa);
    if (grupa.isEmpty())
        DBLookupComboBox1->setCurrentIndex(-1);
    // Called explicitly because setting the dataset and key need not change the combo's index, in
    // which case no signal would bring the fields into line with the kind.
    tipdocDSDataChange();
    golesteCampuri();
}

// Closes the queries, which FormShow opens again, and hides the desk fields until option 26 has
// been read anew.
void TprelCasaFM::FormClose(platform::ui::CloseAction &)
{
    for (platform::Query *q : {listaFirmeQ, operatiuneQ, casierieTT, tipdocQ, grupaQ, monedaQ, modPlataQ, emiContBancaQ})
        q->close();
    casierieLL->setVisible(false);
    casierieDBLCB->setVisible(false);
}

// Empties the entry fields for the next document; it runs when the window is shown and after a
// successful save. The currency and payment mode are reloaded but keep their selection, which
// helps when similar documents are entered in a row.
void TprelCasaFM::golesteCampuri()
{
    for (QLineEdit *e : {cifEB, denEB, serieFactEB, descrFactEB, dataFactEB, dataScadentaEB, valFaraTVaEB, cotaTVaEB,
                         valoareTVaEB, valFactEB, serieDocPlataEB, dataDocPlataEB, valDocPlataEB})
        e->clear();
    const QString moneda = monedaDBLCB->keyValue();
    listaMonede::deschide(monedaQ, monedaDBLCB);
    if (!moneda.isEmpty())
        monedaDBLCB->setKeyValue(moneda);
    const QString modPlata = modPlataDBLCB->keyValue();
    modPlataQ->close();
    modPlataQ->setSql(QStringLiteral("SELECT codmodplata, descmodplata, doccasa, docbanca FROM modplata "
                                     "ORDER BY codmodplata"));
    modPlataQ->open();
    modPlataDBLCB->setDataset(modPlataQ, QStringLiteral("codmodplata"), QStringLiteral("descmodplata"));
    modPlataDBLCB->setKeyValue(modPlata);
    if (modPlata.isEmpty())
        modPlataDBLCB->setCurrentIndex(-1);
    // The box is unticked and the payment panel hidden together, since setChecked does not run
    // preiaPlataCBClick.
    preiaPlataCB->setChecked(false);
    Panel2->setVisible(false);
}

// Reloads the partner list from the two search boxes, leaving out firms with an end date, and
// returns to the firm that was current before. The firm matters beyond display: saving takes the
// partner from the current row of listaFirmeQ.
void TprelCasaFM::afiseazaBBClick()
{
    const int ales = listaFirmeQ->isActive() && !listaFirmeQ->isEmpty()
                         ? listaFirmeQ->field(QStringLiteral("idfirma")).asInteger()
                         : 0;
    listaFirmeQ->close();
    // The fiscal code condition is added only when something was typed. LIKE gives no match on
    // NULL, so a permanent condition would hide firms without a code.
    const bool cuCif = !cifEB->text().isEmpty();
    listaFirmeQ->setSql(QStringLiteral("SELECT f.idfirma, f.denfirma, f.nrregcom, f.codfiscal, f.adrfirma, j.denjudet, "
                                       "t.dentara FROM firma f LEFT JOIN judet j ON j.codjudet = f.codjudet "
                                       "LEFT JOIN tara t ON t.codtara = f.codtara WHERE f.enddate IS NULL ")
                        + (cuCif ? QStringLiteral("AND upper(f.codfiscal) LIKE :pcodfiscal ") : QString())
                        + QStringLiteral("AND upper(f.denfirma) LIKE :pdenfirma ORDER BY f.denfirma, j.denjudet"));
    if (cuCif)
        listaFirmeQ->setParam(QStringLiteral("pcodfiscal"), listaFirme::tipar(cifEB->text()));
    listaFirmeQ->setParam(QStringLiteral("pdenfirma"), listaFirme::tipar(denEB->text()));
    listaFirmeQ->open();
    if (ales > 0)
        listaFirmeQ->locate(QStringLiteral("idfirma"), ales);
    DBGrid1->setColumns({QStringLiteral("denfirma"), QStringLiteral("nrregcom"), QStringLiteral("codfiscal"),
                         QStringLiteral("adrfirma"), QStringLiteral("denjudet"), QStringLiteral("dentara")},
                        {QStringLiteral("Denumire firma"), QStringLiteral("NrRegComert"), QStringLiteral("Cod Fiscal/CNP"),
                         QStringLiteral("Adresa firma"), QStringLiteral("Judet"), QStringLiteral("Tara")},
                        {260, 110, 110, 220, 100, 80});
    // Called directly because the firm label must also be emptied when the new list has no rows.
    afiseazaFirmaSelectata();
}

void TprelCasaFM::afiseazaFirmaSelectata()
{
    denFurnizLL->setText(listaFirmeQ->isActive() && !listaFirmeQ->isEmpty()
                             ? listaFirmeQ->field(QStringLiteral("denfirma")).asString()
                             : QString());
}

// --- Operation, kind, payment and registers ----------------------------------

void TprelCasaFM::operatiuneSchimbata()
{
    // The operation's name completes the label of the payment mode, and the register captions
    // depend on the operation too.
    modalitateLL->setText(QStringLiteral("Modalitate ") + operatiuneDBLCB->listText());
    afiseazaRegistre();
}

// Shows or hides the VAT fields and empties them in both cases, so amounts entered for one kind do
// not carry over to the next.
void TprelCasaFM::afiseazaCampuriTva(bool vizibil)
{
    for (QWidget *w : std::initializer_list<QWidget *>{cotaTVaLL, cotaTVaEB, valFaraTVaLL, valFaraTVaEB, valoareTVaLL,
                                                       valoareTVaEB})
        w->setVisible(vizibil);
    cotaTVaEB->clear();
    valFaraTVaEB->clear();
    valoareTVaEB->clear();
}

// Applies the chosen kind: aretva governs the VAT fields, aredocincasare the payment fields, and
// doccasa and docbanca the register ticks. Changing the kind therefore discards ticks set by hand.
void TprelCasaFM::tipdocDSDataChange()
{
    afiseazaCampuriTva(flagTip(QStringLiteral("aretva")) == 1);
    const bool areDocIncasare = flagTip(QStringLiteral("aredocincasare")) == 1;
    for (QWidget *w : std::initializer_list<QWidget *>{modPlataLL, modPlataDBLCB, preiaPlataCB, adaugaModPlataBB,
                                                       dataScadentaLL, dataScadentaEB})
        w->setVisible(areDocIncasare);
    // A kind without a payment document drops a payment already begun. Kind "BF" still gets the
    // payment box back, so a payment can be added on request; preiaPlataCBClick then shows the
    // remaining payment fields.
    if (!areDocIncasare) {
        Panel2->setVisible(false);
        preiaPlataCB->setChecked(false);
        if (tipdocDBLCB->keyValue() == QLatin1String("BF"))
            preiaPlataCB->setVisible(true);
    }
    bifeazaRegistre(flagTip(QStringLiteral("doccasa")), flagTip(QStringLiteral("docbanca")));
}

bool TprelCasaFM::bifaCasa() const
{
    return registreCasaBanca::bifaCasa(registruCasaBancaLV);
}

bool TprelCasaFM::bifaBanca() const
{
    return registreCasaBanca::bifaBanca(registruCasaBancaLV);
}

void TprelCasaFM::seteazaBifaCasa(bool bifat)
{
    registreCasaBanca::seteazaBifaCasa(registruCasaBancaLV, bifat);
}

void TprelCasaFM::seteazaBifaBanca(bool bifat)
{
    registreCasaBanca::seteazaBifaBanca(registruCasaBancaLV, bifat);
}

// Sets both ticks from the flags, where 1 means ticked and other values do not. The account panel
// follows the bank tick.
void TprelCasaFM::bifeazaRegistre(int docCasa, int docBanca)
{
    // Blocking the list's signals keeps these changes from being handled as user clicks in
    // registruCasaBancaLVClick. The block lasts to the end of the function and so also covers the
    // caption update.
    const QSignalBlocker blocare(registruCasaBancaLV);
    seteazaBifaCasa(docCasa == 1);
    seteazaBifaBanca(docBanca == 1);
    bancaPanel->setVisible(bifaBanca());
    // This has to come after the panel is shown or hidden above, because it hides the panel again
    // when the bank registers are switched off.
    afiseazaRegistre();
}

// With registreBancaActive off, the register list, its label and the account panel disappear
// together. The ticks remain set underneath and are still read when saving.
void TprelCasaFM::afiseazaRegistre()
{
    const bool activ = principalFM()->registreBancaActive;
    registruCasaBancaLV->setVisible(activ);
    registruLL->setVisible(activ);
    if (!activ) {
        bancaPanel->setVisible(false);
        return;
    }
    // The flag passed on is false for operation "2" and true otherwise, including when no
    // operation has been chosen.
    registreCasaBanca::scrieEtichete(registruCasaBancaLV, operatiuneDBLCB->keyValue() != QLatin1String("2"));
}

// Runs after the user changes a tick: the account panel is needed just while the bank register is
// ticked.
void TprelCasaFM::registruCasaBancaLVClick()
{
    if (principalFM()->registreBancaActive)
        bancaPanel->setVisible(bifaBanca());
    afiseazaRegistre();
}

// Opens or closes the payment part of the document. The order counts for "BF": the payment mode is
// shown first, so that the test below sees it and takes the ticks from its flags.
void TprelCasaFM::preiaPlataCBClick()
{
    const bool bifat = preiaPlataCB->isChecked();
    Panel2->setVisible(bifat);
    if (tipdocDBLCB->keyValue() == QLatin1String("BF"))
        for (QWidget *w : std::initializer_list<QWidget *>{modPlataLL, modPlataDBLCB, adaugaModPlataBB, dataScadentaLL,
                                                           dataScadentaEB})
            w->setVisible(bifat);
    // With a payment, its mode decides the registers; for example doccasa 1 and docbanca 0 tick
    // cash and leave bank empty. When the payment is given up while the mode is still shown, both
    // ticks are removed.
    if (modPlataQ->isActive() && listaModPlataAfisata() && !preiaPlataCB->isHidden()) {
        if (bifat)
            bifeazaRegistre(flagModPlata(QStringLiteral("doccasa")), flagModPlata(QStringLiteral("docbanca")));
        else
            bifeazaRegistre(0, 0);
    }
    schimbaEtichetePlata();
}

// A new payment mode moves the register ticks only while a payment is being entered. Otherwise the
// ticks belong to the document kind and must stay.
void TprelCasaFM::modPlataSchimbata()
{
    if (!preiaPlataCB->isHidden() && preiaPlataCB->isChecked() && modPlataQ->isActive()) {
        bifeazaRegistre(flagModPlata(QStringLiteral("doccasa")), flagModPlata(QStringLiteral("docbanca")));
        schimbaEtichetePlata();
    }
}

void TprelCasaFM::schimbaEtichetePlata()
{
    if (!preiaPlataCB->isChecked())
        return;
    // For payment mode "6" the same two boxes are relabelled to take a number of days and a due
    // date. colecteazaDate reads them in the same way for every mode, so the values end up in the
    // payment's series and date.
    const bool scadent = modPlataDBLCB->keyValue() == QLatin1String("6");
    serieDocPlataLL->setText(scadent ? QStringLiteral("Scadent nr.zile") : QStringLiteral("Seria/numarul"));
    dataDocPlataLL->setText(scadent ? QStringLiteral("Scadent la data") : QStringLiteral("Data documentului"));
}

// Hides the rate fields and shows them again for a currency other than RON, with the rate for the
// document date filled in. An old rate may remain in the hidden box, which is why the checks and
// colecteazaDate test whether the box is hidden.
void TprelCasaFM::afiseazaCursSchimb()
{
    for (QWidget *w : std::initializer_list<QWidget *>{cursSchimbEB, cursSchimbLL, cursSchimb2LL})
        w->setVisible(false);
    const QString moneda = monedaDBLCB->keyValue();
    if (!moneda.isEmpty() && moneda.compare(QLatin1String("RON"), Qt::CaseInsensitive) != 0) {
        cursSchimbEB->setText(curs::citesteCursLaData(moneda, dataFactEB->text().trimmed()));
        for (QWidget *w : std::initializer_list<QWidget *>{cursSchimbEB, cursSchimbLL, cursSchimb2LL})
            w->setVisible(true);
    }
    valFactEB->setFocus();
}

// --- Boxes -------------------------------------------------------------------

void TprelCasaFM::alegeData(QLineEdit *camp, QWidget *urmator)
{
    // Waits for the calendar and copies its date into the given box. The follow-up work depends on
    // the box: the document date also sets the due date, while the payment date reloads the
    // accounts once a document date exists.
    platform::ui::showModal(calendarFM());
    camp->setText(calendarFM()->citesteData().toString(formatDataPrelCasa));
    if (camp == dataFactEB)
        dataFactSchimbata();
    else if (camp == dataDocPlataEB && !dataFactEB->text().trimmed().isEmpty())
        deschideContBanca();
    if (urmator)
        urmator->setFocus();
}

// The due date starts equal to the document date. Choosing the document date again overwrites a
// due date picked earlier.
void TprelCasaFM::dataFactSchimbata()
{
    dataScadentaEB->setText(dataFactEB->text());
    if (!dataFactEB->text().trimmed().isEmpty())
        deschideContBanca();
}

// Filters keys for the amount boxes. Digits, comma, minus, Backspace (8) and Enter (13) pass;
// another key brings up a message and is replaced by a null character.
void TprelCasaFM::filtruNumar(QChar &tasta)
{
    TprincipalFM *p = principalFM();
    // The shared number format is set from the main window's separators before the key is judged,
    // so the later conversions work with the same settings.
    platform::formatSettings().thousandSeparator = p->separatorMii;
    platform::formatSettings().decimalSeparator = p->separatorZecimal;
    // A dot is turned into a comma before the test, so the keypad's decimal key can be used.
    if (tasta == QLatin1Char('.'))
        tasta = QLatin1Char(',');
    if (tasta.isDigit() || tasta == QLatin1Char(',') || tasta == QLatin1Char('-') || tasta == QChar(8)
        || tasta == QChar(13))
        return;
    platform::ui::ask({QStringLiteral("Mesaj"), QStringLiteral("Valoarea accepta numai CIFRE !"), Icon::None,
                       platform::ui::Ok, platform::ui::Ok});
    tasta = QChar();
}

// The payment amount starts equal to the total. Leaving the total box overwrites an amount typed
// there before, so a partial payment has to be entered afterwards.
void TprelCasaFM::valFactEBExit()
{
    valFactEB->setText(utilityFM()->formateazaNumar(valFactEB->text(), 2));
    valDocPlataEB->setText(valFactEB->text());
}

// Splits a total that includes VAT. With a rate of 19 and a total of 119, the VAT is 19 * 119 /
// (100 + 19) = 19 and the net amount 100. Nothing is computed while the rate or the total is
// empty.
void TprelCasaFM::cotaTVaEBExit()
{
    TutilityFM *u = utilityFM();
    cotaTVaEB->setText(u->formateazaNumar(cotaTVaEB->text(), 2));
    if (!cotaTVaEB->text().isEmpty() && !valFactEB->text().trimmed().isEmpty()) {
        try {
            const double cota = u->textInNumar(cotaTVaEB->text());
            const double total = u->textInNumar(valFactEB->text());
            const double tva = u->rotunjesteValoare(cota * total / (100 + cota), 2);
            valoareTVaEB->setText(TutilityFM::formateazaValoare(tva, 2));
            // The net amount is the total minus the rounded VAT, not a second rounded division, so
            // the two parts add up to the total that verificaDocument compares them with.
            valFaraTVaEB->setText(TutilityFM::formateazaValoare(total - tva, 2));
        } catch (const std::invalid_argument &) {
        }
    }
    // As in valFactEBExit, the payment amount is reset to the total here.
    valDocPlataEB->setText(valFactEB->text());
}

// Emptying the net amount also clears the VAT, the total and the payment amount. A changed net
// amount is formatted but does not recompute the others.
void TprelCasaFM::valFaraTVaEBExit()
{
    valFaraTVaEB->setText(utilityFM()->formateazaNumar(valFaraTVaEB->text(), 2));
    if (valFaraTVaEB->text().isEmpty())
        for (QLineEdit *e : {valoareTVaEB, valFactEB, valDocPlataEB})
            e->clear();
}

void TprelCasaFM::valDocPlataEBExit()
{
    valDocPlataEB->setText(utilityFM()->formateazaNumar(valDocPlataEB->text(), 2));
}

// --- Other windows -----------------------------------------------------------

void TprelCasaFM::adaugaGrupaBBClick()
{
    // The group may have been added in that window, so the query is reopened and the combo
    // refilled, after which the earlier choice is set again.
    platform::ui::showModal(prelGrupaFM());
    const QString grupa = DBLookupComboBox1->keyValue();
    grupaQ->close();
    grupaQ->open();
    DBLookupComboBox1->reload();
    DBLookupComboBox1->setKeyValue(grupa);
}

// The desk list is refreshed only if it is open. With option 26 off it stays closed, and FormShow
// loads it when the option is in use.
void TprelCasaFM::definesteCasierie()
{
    platform::ui::showModal(prelCasieriiFM());
    if (casierieTT->isActive())
        deschideCasierii();
}

// Desks can be defined while option 26 is off. The hint that they need this option is then shown
// before and after the window, based on the value read before it opened.
void TprelCasaFM::DefinesteCasierie2Click()
{
    const QString sfat = QStringLiteral("SFAT!\r\nDaca doriti utilizarea registrului de casa separat pe mai multe "
                                        "casierii trebuie activata optiunea 26 din Configurare APLICATIE.");
    const bool faraCasierii = citesteSetareCamp(26, QStringLiteral("valoarecurenta")) <= 0;
    if (faraCasierii)
        platform::ui::ask({QStringLiteral("Sfat"), sfat, Icon::Information, platform::ui::Ok, platform::ui::Ok});
    definesteCasierie();
    if (faraCasierii)
        platform::ui::ask({QStringLiteral("Sfat"), sfat, Icon::Information, platform::ui::Ok, platform::ui::Ok});
}

// Option 26 may have been changed in the settings window, so it is read again and the desk fields
// follow at once, without reopening this window.
void TprelCasaFM::ConfigurareAPLICATE1Click()
{
    platform::ui::showModal(setariDiverseFM());
    optiuneMaiMulteCasierii = citesteSetareCamp(26, QStringLiteral("valoarecurenta"));
    const bool cuCasierii = optiuneMaiMulteCasierii > 0;
    casierieLL->setVisible(cuCasierii);
    casierieDBLCB->setVisible(cuCasierii);
    if (cuCasierii)
        deschideCasierii();
    else
        casierieTT->close();
}

void TprelCasaFM::iesireBBClick()
{
    close();
}

// --- Checks ------------------------------------------------------------------

bool TprelCasaFM::refuza(const QString &text, const QString &titlu, QWidget *focus)
{
    // Shows the reason, moves to the field at fault if one is given, and returns false, so that a
    // check can report and stop in a single return statement.
    platform::ui::ask({titlu, text, Icon::Warning, platform::ui::Ok, platform::ui::Ok});
    if (focus)
        focus->setFocus();
    return false;
}

// Asks a yes/no question and returns true for Yes. implicitDa chooses the default button; the date
// warnings pass false, so that a hasty Enter does not accept an unusual date.
bool TprelCasaFM::intreaba(const QString &text, const QString &titlu, bool implicitDa)
{
    return platform::ui::ask({titlu, text, Icon::Warning, platform::ui::Yes | platform::ui::No,
                              implicitDa ? platform::ui::Yes : platform::ui::No})
           == platform::ui::Yes;
}

// Checks the input in order and stops at the first refusal, with the focus usually on the field
// concerned. Missing data is refused outright, while unusual data such as a repeated number, an
// odd date or amounts that do not add up may be confirmed by the user.
bool TprelCasaFM::verificaDocument()
{
    TutilityFM *u = utilityFM();
    auto gol = [](QLineEdit *e) { return e->text().trimmed().isEmpty(); };
    const QString atentionare = QStringLiteral("Atentionare");
    const QString mesaj = QStringLiteral("Mesaj");
    if (optiuneMaiMulteCasierii > 0 && casierieDBLCB->keyValue().isEmpty())
        return refuza(QStringLiteral("Selectati CASA in care se inregistreaza"), atentionare, casierieDBLCB);
    if (operatiuneDBLCB->keyValue().isEmpty())
        return refuza(QStringLiteral("Selectati tipul de operatiune"), atentionare, operatiuneDBLCB);
    // The partner is the current row of the grid, so an empty search result means that there is no
    // partner.
    if (!listaFirmeQ->isActive() || listaFirmeQ->isEmpty())
        return refuza(QStringLiteral("Alegeti firma furnizoare"), mesaj, DBGrid1);
    if (DBLookupComboBox1->keyValue().isEmpty())
        return refuza(QStringLiteral("Selectati grupa de operatiune"), atentionare, DBLookupComboBox1);
    if (tipdocDBLCB->keyValue().isEmpty())
        return refuza(QStringLiteral("Selectati tipul de document"), atentionare, tipdocDBLCB);
    if (gol(serieFactEB))
        return refuza(QStringLiteral("Completati seria/numarul facturii"), mesaj, serieFactEB);
    // Looks for a document of the same firm with the same series, ignoring case, in the same
    // calendar year. Numbers may repeat from one year to the next, so the search needs the date; a
    // missing date is refused further down.
    if (!gol(dataFactEB)) {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("select * from alte_doc_plata where upper(seriedoc)=upper(:pseriedoc) and "
                                "idfirma=:pidfirma AND extract(year from data) = :pan "));
        q.setParam(QStringLiteral("pseriedoc"), serieFactEB->text().trimmed());
        q.setParam(QStringLiteral("pidfirma"), listaFirmeQ->field(QStringLiteral("idfirma")).asInteger());
        q.setParam(QStringLiteral("pan"), QDate::fromString(dataFactEB->text().trimmed(), formatDataPrelCasa).year());
        q.open();
        if (!q.isEmpty()
            && !intreaba(QStringLiteral("Exista un document de la firma ") + listaFirmeQ->field(QStringLiteral("denfirma")).asString()
                             + QStringLiteral(" avand seria/numarul ") + serieFactEB->text()
                             + QStringLiteral("\r\nDocumentul va fi preluat ca unul nou daca il salvati.\r\nContinuati "
                                              "salvarea documentului?"),
                         atentionare, true)) {
            serieFactEB->setFocus();
            return false;
        }
    }
    if (gol(descrFactEB))
        return refuza(QStringLiteral("Completati descrierea facturii"), mesaj, descrFactEB);
    if (gol(dataFactEB))
        return refuza(QStringLiteral("Completati data de inregistrare a documentului"), mesaj, dataFactEB);
    {
        // The age is measured against the server's date, which is fetched here if it has not been
        // read yet.
        if (!u->dataServer.isValid())
            u->citesteDataServer();
        const QString data = dataFactEB->text().trimmed();
        const QDateTime miezulNoptii(QDate::fromString(data, formatDataPrelCasa), QTime(0, 0));
        // Counts full days from midnight of the document date to the server time, dropping the
        // fraction: two days and 15 hours are 226800 seconds, or 2.625, and count as 2. Dates
        // further ahead than a day come out negative.
        const int zile = int(std::trunc(miezulNoptii.secsTo(u->dataServer) / 86400.0));
        const int interval = citesteSetareCamp(108, QStringLiteral("valoarecurenta"));
        // Option 108 holds the permitted age in days. With 2 set, a document 2 days old passes and
        // one of 3 days needs a confirmation.
        if (interval < zile) {
            if (!intreaba(QStringLiteral("Atentie, data documentului este in afara intervalului setat in care este permisa "
                                         "preluarea documentelor de casa.\r\nIntervalul maxim setat este de ")
                              + QString::number(interval)
                              + QStringLiteral(" zile !\r\nContinuati salvarea documentului cu data de inregistrare ")
                              + data + QStringLiteral(" ?"),
                          atentionare, false))
                return false;
        } else if (zile < 0) {
            if (!intreaba(QStringLiteral("Atentie, data documentului este in viitor.\r\nData curenta (a calculatorului) "
                                         "este ")
                              + u->dataServer.date().toString(formatDataPrelCasa)
                              + QStringLiteral("\r\nData de inregistrare a documentului este ") + data
                              + QStringLiteral("\r\nContinuati salvarea documentului?"),
                          atentionare, false))
                return false;
        }
    }
    // A visible rate box means a foreign currency. A missing rate may be confirmed, and the
    // document is then stored without one.
    if (!cursSchimbEB->isHidden() && gol(cursSchimbEB)
        && !intreaba(QStringLiteral("Nu ati completat cursul de schimb!\r\nContinuati salvarea documentului?"), mesaj,
                     true)) {
        cursSchimbEB->setFocus();
        return false;
    }
    if (gol(valFactEB))
        return refuza(QStringLiteral("Completati valoarea documentului"), mesaj, valFactEB);
    if (flagTip(QStringLiteral("aretva")) == 1) {
        if (gol(cotaTVaEB))
            return refuza(QStringLiteral("Completati Cota TVA"), mesaj, cotaTVaEB);
        // An empty amount counts as 0 here, so a missing net amount shows up as a difference and
        // leads to the question below instead of a conversion error.
        auto numar = [u](QLineEdit *e) { return e->text().trimmed().isEmpty() ? 0.0 : u->textInNumar(e->text()); };
        double diferenta = 0;
        try {
            // The difference is taken in hundredths: 119.00 with 19.00 VAT and 100.00 net gives 0,
            // whereas a total of 118.99 gives -1 and brings up the question.
            diferenta = numar(valFactEB) * 100 - numar(valoareTVaEB) * 100 - numar(valFaraTVaEB) * 100;
        } catch (const std::invalid_argument &) {
            return refuza(QStringLiteral("Completati valoarea documentului"), mesaj, valFactEB);
        }
        // Cut toward zero; the guard keeps a representation error of a whole cent from hiding it.
        if (int(std::trunc(diferenta + (diferenta > 0 ? 1e-6 : -1e-6))) != 0
            && !intreaba(QStringLiteral("ATENTIE!\r\n\r\nValoarea Fara TVA + Valoare TVA difera de Total!\r\nContinuati "
                                        "SALVAREA DATELOR ?"),
                         atentionare, true)) {
            valFactEB->setFocus();
            return false;
        }
    }
    if (monedaDBLCB->keyValue().isEmpty())
        return refuza(QStringLiteral("Alegeti moneda facturii"), mesaj, monedaDBLCB);
    // Payment details are demanded only where the payment mode is shown, and the payment's series,
    // date and amount only if the payment box is ticked.
    if (listaModPlataAfisata()) {
        if (modPlataDBLCB->keyValue().isEmpty())
            return refuza(QStringLiteral("Alegeti modalitatea de plata"), mesaj, modPlataDBLCB);
        if (preiaPlataCB->isChecked()) {
            if (gol(serieDocPlataEB))
                return refuza(QStringLiteral("Completati seria documentului de plata"), mesaj, serieDocPlataEB);
            if (gol(dataDocPlataEB))
                return refuza(QStringLiteral("Completati data documentului de plata"), mesaj, dataDocPlataEB);
            if (gol(valDocPlataEB))
                return refuza(QStringLiteral("Completati valoarea documentului de plata"), mesaj, valDocPlataEB);
        }
    }
    // The registers come last, cash before bank. When the cash check fails, the bank question is
    // not asked.
    return verificaRegistruCasa() && verificaRegistruBanca();
}

namespace {

// The two questions of one register, by the source of its flag.
struct IntrebariRegistru
{
    // The first text is for a document that belongs in the register but is not ticked, the second
    // for one that does not belong there but is ticked.
    const char *esteFaraBifa;
    const char *nuEsteCuBifa;
};

// Compares one register's tick with the flag it should follow and asks the user to confirm a
// difference. The flag comes from the payment mode if a payment is taken, otherwise from the
// document kind. Matching values pass without a question.
bool verificaRegistru(TprelCasaFM *w, bool casa)
{
    const bool dinPlata = w->preiaPlataCB->isChecked();
    if (dinPlata && !w->modPlataQ->isActive())
        return true;
    // Indexed by [casa][dinPlata], with false as 0 and true as 1: the first block is for bank, the
    // second for cash, and within each the kind's texts precede the payment mode's. The order must
    // match these two bools.
    static const IntrebariRegistru intrebari[2][2] = {
        {{"Acest document este un document de banca!\r\nDoriti ca el sa nu apara in REGISTRUL DE BANCA?\r\n\r\n"
          "Continuati salvarea documentului fara sa apara in REGISTRUL DE BANCA?",
          "Acest document NU ESTE un document de banca!\r\nDoriti ca el SA APARA in REGISTRUL DE BANCA?\r\n\r\n"
          "Continuati salvarea documentului si acesta sa apara in REGISTRUL DE BANCA?"},
         {"Documentul de plata selectat este un document de banca!\r\nDoriti ca el sa nu apara in REGISTRUL DE BANCA?"
          "\r\n\r\nContinuati salvarea documentului fara sa apara in REGISTRUL DE BANCA?",
          "Documentul de plata selectat NU ESTE un document de banca!\r\nDoriti ca el SA APARA in REGISTRUL DE BANCA?"
          "\r\n\r\nContinuati salvarea documentului si acesta sa apara in REGISTRUL DE BANCA?"}},
        {{"Acest document este un document de casa!\r\nDoriti ca el sa nu apara in REGISTRUL DE CASA?\r\n\r\n"
          "Continuati salvarea documentului fara sa apara in REGISTRUL DE CASA?",
          "Acest document NU ESTE un document de casa!\r\nDoriti ca el SA APARA in REGISTRUL DE CASA?\r\n\r\n"
          "Continuati salvarea documentului si acesta sa apara in REGISTRUL DE CASA?"},
         {"Documentul de plata selectat este un document de casa!\r\nDoriti ca el sa nu apara in REGISTRUL DE CASA?"
          "\r\n\r\nContinuati salvarea documentului fara sa apara in REGISTRUL DE CASA?",
          "Documentul de plata selectat  NU ESTE un document de casa!\r\nDoriti ca el SA APARA in REGISTRUL DE CASA?"
          "\r\n\r\nContinuati salvarea documentului si acesta sa apara in REGISTRUL DE CASA?"}}};
    auto flag = [&](const char *camp) {
        return dinPlata ? w->campModPlata(QLatin1String(camp)) : w->campTip(QLatin1String(camp));
    };
    const int valoare = flag(casa ? "doccasa" : "docbanca");
    const bool bifat = casa ? w->bifaCasa() : w->bifaBanca();
    const char *text = nullptr;
    if (valoare == 1 && !bifat)
        text = intrebari[casa][dinPlata].esteFaraBifa;
    else if (valoare != 1 && bifat)
        text = intrebari[casa][dinPlata].nuEsteCuBifa;
    if (!text)
        return true;
    if (platform::ui::ask({QStringLiteral("Mesaj"), QString::fromLatin1(text), Icon::Warning,
                           platform::ui::Yes | platform::ui::No, platform::ui::No})
        == platform::ui::Yes)
        return true;
    // Answering No puts both ticks back to their flags, not just the one in question, and stops
    // the save so that the user can look at them again.
    w->bifeazaRegistre(flag("doccasa"), flag("docbanca"));
    w->registruCasaBancaLV->setFocus();
    return false;
}

} // namespace

// Public counterpart of flagTip for the free function verificaRegistru, which is not a member of
// the class.
int TprelCasaFM::campTip(const QString &camp) const
{
    return flagTip(camp);
}

int TprelCasaFM::campModPlata(const QString &camp) const
{
    return flagModPlata(camp);
}

bool TprelCasaFM::verificaRegistruCasa()
{
    return verificaRegistru(this, true);
}

bool TprelCasaFM::verificaRegistruBanca()
{
    return verificaRegistru(this, false);
}

// --- Save --------------------------------------------------------------------

DateAltDocPlata TprelCasaFM::colecteazaDate()
{
    TutilityFM *u = utilityFM();
    // An empty box becomes a null value, so a missing amount stays distinct from 0. textInNumar
    // can throw std::invalid_argument for unreadable text; salveazaBBClick catches it.
    auto numarSauNull = [u](QLineEdit *e) {
        return e->text().trimmed().isEmpty() ? QVariant() : QVariant(u->textInNumar(e->text()));
    };
    auto dataSql = [u](QLineEdit *e) {
        return e->text().trimmed().isEmpty() ? QVariant() : QVariant(u->convertesteDataPentruSql(e->text().trimmed()));
    };
    DateAltDocPlata d;
    RandAltDocPlata &doc = d.document;
    const int operatiune = operatiuneDBLCB->keyValue().toInt();
    const bool casa = bifaCasa();
    const bool banca = bifaBanca();
    const bool modPlataAfisata = listaModPlataAfisata();
    const QString tip = tipdocDBLCB->keyValue();
    const bool areDocIncasare = flagTip(QStringLiteral("aredocincasare")) == 1;
    // The cash desk is stored only with option 26 on and a desk chosen; otherwise it stays null.
    const QVariant casierie = optiuneMaiMulteCasierii > 0 && !casierieDBLCB->keyValue().isEmpty()
                                  ? QVariant(casierieDBLCB->keyValue().toInt())
                                  : QVariant();
    const QVariant cont = emiContBancaDBLCB->keyValue().isEmpty() ? QVariant()
                                                                  : QVariant(emiContBancaDBLCB->keyValue().toInt());
    doc.idOperatiune = operatiune;
    // When both registers are ticked, the bank side gets the opposite operation: 1 becomes 2, and
    // any other value becomes 1. With a single tick or none, both fields hold the same operation.
    doc.idOperatiuneBanca = casa && banca ? (operatiune == 1 ? 2 : 1) : operatiune;
    doc.idGrupa = DBLookupComboBox1->keyValue().toInt();
    if (modPlataAfisata && !modPlataDBLCB->keyValue().isEmpty())
        doc.codModPlata = modPlataDBLCB->keyValue().toInt();
    doc.idFirma = listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
    doc.tipDoc = tip;
    doc.serieDoc = serieFactEB->text().trimmed();
    doc.descriere = descrFactEB->text();
    doc.dataSql = u->convertesteDataPentruSql(dataFactEB->text().trimmed());
    doc.dataScadentaSql = dataSql(dataScadentaEB);
    doc.codValuta = monedaDBLCB->keyValue();
    // The VAT values are read only for kinds that show them; for others the fields keep their
    // defaults.
    if (!cotaTVaEB->isHidden()) {
        doc.cotaTva = numarSauNull(cotaTVaEB);
        doc.valoareFaraTva = numarSauNull(valFaraTVaEB);
        doc.valoareTva = numarSauNull(valoareTVaEB);
    }
    doc.valoare = numarSauNull(valFactEB);
    if (flagTip(QStringLiteral("doccasa")) == 1
        && (!areDocIncasare || (tip == QLatin1String("BF") && !preiaPlataCB->isChecked()))) {
        // This applies to kinds without a payment document, and to "BF" while no payment is taken
        // with it. Once a payment is added to a "BF", the payment row carries the cash entry
        // instead, which avoids marking both rows.
        doc.docCasa = 1;
        doc.idCasierie = casierie;
    }
    if (flagTip(QStringLiteral("docbanca")) == 1 && !areDocIncasare) {
        doc.docBanca = 1;
    } else if (preiaPlataCB->isHidden() && banca) {
        doc.docBanca = 1;
        doc.idEmiContBanca = cont;
    }
    if (!cursSchimbEB->isHidden() && !cursSchimbEB->text().trimmed().isEmpty())
        doc.cursSchimb = u->textInNumarFaraSeparator(cursSchimbEB->text(), QString(principalFM()->separatorMii));

    // A payment row needs the box ticked and the payment mode shown, because the mode's key is
    // read below without a further test.
    d.cuPlata = preiaPlataCB->isChecked() && modPlataAfisata;
    if (d.cuPlata) {
        RandAltDocPlata &p = d.plata;
        // The payment repeats the document's operation, group, firm and currency, so those fields
        // must be filled in before this block.
        p.idOperatiune = doc.idOperatiune;
        p.idOperatiuneBanca = doc.idOperatiuneBanca;
        p.idGrupa = doc.idGrupa;
        p.idFirma = doc.idFirma;
        p.codValuta = doc.codValuta;
        p.codModPlata = modPlataDBLCB->keyValue().toInt();
        p.serieDoc = serieDocPlataEB->text().trimmed();
        p.dataSql = u->convertesteDataPentruSql(dataDocPlataEB->text().trimmed());
        p.valoare = numarSauNull(valDocPlataEB);
        // The description names the operation, kind, series, date and text of the document it
        // pays. The document's own text may be 255 characters long, so the combined one is cut to
        // 254.
        p.descriere = QString(operatiuneDBLCB->listText() + QLatin1Char(' ') + tipdocDBLCB->listText() + QLatin1Char(' ')
                       + serieFactEB->text().trimmed() + QLatin1Char('/') + dataFactEB->text() + QLatin1Char(' ')
                       + descrFactEB->text())
                          .left(254);
        // Unlike the document row, the payment takes its register marks from the ticks, including
        // those the user confirmed against the flags.
        if (casa) {
            p.docCasa = 1;
            p.idCasierie = casierie;
        }
        if (banca) {
            p.docBanca = 1;
            // The account is stored only if its panel was shown; with the bank registers switched
            // off the user had no chance to choose one.
            if (!bancaPanel->isHidden())
                p.idEmiContBanca = cont;
        }
        p.cursSchimb = doc.cursSchimb;
    }
    return d;
}

// Saves the document, keeping the result in ultimulDocument. After an error the fields stay filled
// so that the user can correct them; after success they are emptied and the window stays open for
// the next document.
void TprelCasaFM::salveazaBBClick()
{
    if (!verificaDocument())
        return;
    // Collecting the data belongs inside the try block too: verificaDocument does not convert
    // every amount, so unreadable text may first come to light here as std::invalid_argument.
    try {
        const DateAltDocPlata date = colecteazaDate();
        ultimulDocument = SalvareAltDocPlata::salveaza(principalFM()->facturareDB, date);
    } catch (const platform::DbError &e) {
        platform::ui::ask({QStringLiteral("Mesaj atentionare"),
                           QStringLiteral("Eroare la salvarea documentului!\r\n") + e.message(), Icon::Warning,
                           platform::ui::Ok, platform::ui::Ok});
        return;
    } catch (const std::invalid_argument &e) {
        platform::ui::ask({QStringLiteral("Mesaj atentionare"),
                           QStringLiteral("Eroare la salvarea documentului!\r\n") + QString::fromUtf8(e.what()),
                           Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        return;
    }
    platform::ui::ask({QString(), QStringLiteral(" Datele au fost salvate."), Icon::Warning, platform::ui::Ok,
                       platform::ui::Ok});
    golesteCampuri();
}
