/*
 * Builds and runs the window where a goods-transport declaration is put together, saved, written
 * as XML and, if the box is ticked, sent to the tax authority through the local connector. Each
 * header lookup is an edit box, a query and a hidden grid: typed text becomes a query parameter,
 * and the row picked in the grid is written back into the box. The current row of tipOperatiuneQ
 * decides which panels of the header are visible. initializeazaListe has to run before the lookups
 * can search, because it gives several queries their SQL. After a send, idDeclaratieTrimisa,
 * incercariUIT and Timer1 together drive a polling loop that reads the declaration's row until a
 * UIT turns up or the attempts run out.
 */
#include "taxauthority/anafPrelRoTransport.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "taxauthority/conectorLocal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Tail for a statement that already ends in "where 1 = 1". The text is looked for anywhere in the
// code or the description, and the code is cast to varchar so that it can be compared as text.
// Both comparisons share one parameter, so callers set pcodescr once.
const QString kCautare = QStringLiteral(
    " AND (upper(trim(cast(cod as varchar(50)))) like upper(trim( '%' || :pcodescr || '%')) OR upper(trim(descriere)) "
    "like upper(trim( '%' || :pcodescr || '%')))");
// The same kind of tail for companies, matching tax code or name. The company searches append it
// only when there is text to look for, so ptransportator exists in the statement only then.
const QString kCautareFirma = QStringLiteral(
    " AND (upper(trim(codfiscal)) like upper(trim( '%' || :ptransportator || '%')) OR upper(trim(denfirma)) like "
    "upper(trim( '%' || :ptransportator || '%')))");

// A length of 0 means no limit of our own, which leaves QLineEdit's default maximum in force.
QLineEdit *caseta(QWidget *parinte, int lungime = 0)
{
    auto *e = new QLineEdit(parinte);
    if (lungime > 0)
        e->setMaxLength(lungime);
    return e;
}

// Fields and titles pair up by position, so both lists need the same order and length. The grid
// starts hidden because leagaCautare shows and hides it as the focus moves; its parent owns it.
platform::ui::DbGrid *grilaCautare(QWidget *parinte, platform::Query *q, const QStringList &campuri,
                                   const QStringList &titluri)
{
    auto *g = new platform::ui::DbGrid(parinte);
    g->setDataset(q);
    g->setColumns(campuri, titluri);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setMaximumHeight(140);
    g->hide();
    return g;
}

// Vehicle and trailer numbers: upper case, letters and digits only.
void numarAuto(QLineEdit *e)
{
    e->setMaxLength(20);
    // textEdited reports the user's typing and not setText, so the setText inside does not call
    // this handler again. For the same reason a number set by the program is not upper-cased here.
    // setText sends the cursor to the end, so its place is saved and restored; otherwise typing in
    // the middle of a number would jump.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        if (t != t.toUpper()) {
            const int poz = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(poz);
        }
    });
}

} // namespace

TanafPrelRoTransportFM::TanafPrelRoTransportFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("anafPrelRoTransportFM"));
    setWindowTitle(QStringLiteral("RO E-Transport - generare declaratie ANAF"));
    setModal(false);
    resize(1180, 860);

    // The queries are created before the construieste methods run, because the grids and county
    // combos are bound to them while they are being built.
    platform::Database &bd = principalFM()->facturareDB;
    tipOperatiuneQ = new platform::Query(bd, this);
    birouVamalQ = new platform::Query(bd, this);
    ptfQ = new platform::Query(bd, this);
    partenerComercialQ = new platform::Query(bd, this);
    transportatorQ = new platform::Query(bd, this);
    incarcare.judetQ = new platform::Query(bd, this);
    descarcare.judetQ = new platform::Query(bd, this);
    tipDocumentQ = new platform::Query(bd, this);
    codTaricQ = new platform::Query(bd, this);
    scopOperatiuneQ = new platform::Query(bd, this);
    // Each place has its own county query, so choosing a county for loading cannot move the
    // current row used for unloading.
    for (platform::Query *q : {incarcare.judetQ, descarcare.judetQ})
        q->setSql(QStringLiteral("select distinct * from rot_anaf_judet order by semnificatie, cod"));
    tipDocumentQ->setSql(QStringLiteral("select * from rot_tipdocument"));
    codTaricQ->setSql(QStringLiteral("select * from coduritaric where codtaric like :pcodtariccautare and "
                                     "upper(dencodtaric) like trim(upper(:pdencodtaric))"));
    // Casting to char(20) pads the code with blanks, so a pattern without a trailing percent sign
    // would miss shorter codes; cautaScopOperatiune appends it. The first condition ties purposes
    // to the operation type by prefix.
    scopOperatiuneQ->setSql(QStringLiteral(
        "select * from rot_scopoperatiune where cast(cod as char(20)) like :pcodtipoperatiune and cast(cod as char(20)) "
        "like :pcodcautare  and upper(descriere) like trim(upper(:pdescriere))"));

    // Created without a parent; the scroll area takes ownership in setWidget further down.
    auto *continut = new QWidget;
    auto *vl = new QVBoxLayout(continut);
    auto *antet = new QWidget(continut);
    construiesteAntet(antet);
    auto *documente = new QGroupBox(QStringLiteral("Documente de transport"), continut);
    construiesteDocumente(documente);
    auto *produse = new QGroupBox(QStringLiteral("Produse transportate"), continut);
    construiesteProduse(produse);
    vl->addWidget(antet);
    vl->addWidget(documente);
    vl->addWidget(produse, 1);

    auto *jos = new QHBoxLayout;
    trimiteCB = new QCheckBox(QStringLiteral("Trimite la ANAF automat dupa generare"), this);
    preluareCorectaCB = new QCheckBox(QStringLiteral("Preluare corecta"), this);
    salveazaSiGenereazaFisierBB = new QPushButton(QStringLiteral("Salveaza si Genereaza Fisier E-Transport"), this);
    // Generation stays locked until the user ticks preluareCorectaCB, and initializeazaListe and
    // golesteFereastra lock it again.
    salveazaSiGenereazaFisierBB->setEnabled(false);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    panelStatusServer = new conector::PanouStatus(this);
    panelStatusServer->hide();
    jos->addWidget(trimiteCB);
    jos->addWidget(panelStatusServer);
    jos->addStretch(1);
    jos->addWidget(preluareCorectaCB);
    jos->addWidget(salveazaSiGenereazaFisierBB);
    jos->addWidget(iesireBB);
    // Joining this row to continut's layout also moves its widgets, created with the window as
    // parent, under continut, so they scroll with the rest.
    vl->addLayout(jos);
    rezultatGenerareMM = new QPlainTextEdit(continut);
    rezultatGenerareMM->setReadOnly(true);
    rezultatGenerareMM->setMaximumHeight(80);
    vl->addWidget(rezultatGenerareMM);

    auto *derulare = new QScrollArea(this);
    derulare->setWidgetResizable(true);
    derulare->setWidget(continut);
    auto *radacina = new QVBoxLayout(this);
    radacina->setContentsMargins(0, 0, 0, 0);
    radacina->addWidget(derulare);

    construiesteListeAnterioare();
    construiesteMeniu();

    CppWebBrowser1 = new conector::Cerere(this);
    // The timer is set up here but not started; salveazaSiGenereazaFisierBBClick starts it after a
    // send, and verificaUIT or Timer1Timer stops it.
    Timer1 = new QTimer(this);
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    // toggled also fires when the program changes the box, so unticking it from code locks the
    // button too.
    connect(preluareCorectaCB, &QCheckBox::toggled, this,
            [this](bool b) { salveazaSiGenereazaFisierBB->setEnabled(b); });
    connect(salveazaSiGenereazaFisierBB, &QPushButton::clicked, this, [this] { salveazaSiGenereazaFisierBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    // clicked fires for the user's clicks and not for setChecked, so the token check in
    // trimiteCBClick runs only as an answer to the user.
    connect(trimiteCB, &QCheckBox::clicked, this, [this] { trimiteCBClick(); });
    connect(panelStatusServer->butonPornire, &QPushButton::clicked, this, [this] {
        conector::porneste();
        verificaStatusConector(false);
    });
    connect(panelStatusServer->butonOprire, &QPushButton::clicked, this, [this] {
        conector::opreste();
        verificaStatusConector(false);
    });
    connect(panelStatusServer->verificaStatusBB, &QPushButton::clicked, this, [this] { verificaStatusConector(true); });
}

TanafPrelRoTransportFM::~TanafPrelRoTransportFM() = default;

TanafPrelRoTransportFM *anafPrelRoTransportFM()
{
    return platform::ui::instance<TanafPrelRoTransportFM>();
}

// Wires one lookup. The two callbacks are copied into the connections, which outlive this call, so
// they must not capture locals of the caller by reference.
void TanafPrelRoTransportFM::leagaCautare(QLineEdit *e, platform::ui::DbGrid *g, std::function<void()> cauta,
                                          std::function<void()> preia)
{
    // Typing searches; entering shows the grid; leaving the box (not into its
    // grid) or leaving the grid takes the current row; Down moves into the grid.
    connect(e, &QLineEdit::textEdited, this, [cauta] { cauta(); });
    interfata::laIntrare(e, [g] { g->show(); });
    onExit(e, [this, g, preia] {
        // Going from the box into its own grid is still part of the same choice. Without this test
        // the grid would be hidden at the moment the user enters it with Down or a click.
        if (QApplication::focusWidget() == g)
            return;
        g->hide();
        preia();
    });
    onKeyDown(e, [g](int tasta, Qt::KeyboardModifiers) {
        if (tasta != Qt::Key_Down)
            return false;
        g->show();
        g->setFocus();
        return true;
    });
    connect(g, &platform::ui::DbGrid::activated, this, [g, preia] {
        g->hide();
        preia();
    });
    // The mirror of the box's exit rule: going back to the box keeps the grid open so the search
    // can go on, while going anywhere else accepts the current row.
    onExit(g, [g, e, preia] {
        if (QApplication::focusWidget() == e)
            return;
        g->hide();
        preia();
    });
}

void TanafPrelRoTransportFM::construiesteAntet(QWidget *parinte)
{
    auto *gl = new QGridLayout(parinte);
    gl->setContentsMargins(0, 0, 0, 0);

    auto *operatiune = new QGroupBox(QStringLiteral("Operatiune / parteneri / transport"), parinte);
    auto *g = new QGridLayout(operatiune);
    tipOperatiuneEB = caseta(operatiune);
    tipOperatiuneDBG = grilaCautare(operatiune, tipOperatiuneQ, {"cod", "descriere"}, {"Cod", "Tip operatiune"});
    interfata::adaugaRand(g, 0, QStringLiteral("Tip operatiune"), tipOperatiuneEB);
    g->addWidget(tipOperatiuneDBG, 1, 1);
    cautaPartenerComercialEB = caseta(operatiune);
    partenerComercialDBG = grilaCautare(operatiune, partenerComercialQ,
                                        {"idfirma", "codfiscal", "denfirma", "codjudet", "codtara", "zona"},
                                        {"idfirma", "Cod fiscal/CNP", "Denumire partener comercial", "Judet", "Tara",
                                         "Zona"});
    interfata::adaugaRand(g, 2, QStringLiteral("Partener comercial"), cautaPartenerComercialEB);
    g->addWidget(partenerComercialDBG, 3, 1);
    cautaTransportatorEB = caseta(operatiune);
    transportatorDBG = grilaCautare(operatiune, transportatorQ, {"codfiscal", "denfirma", "codjudet", "codtara"},
                                    {"Cod fiscal/CNP", "Denumire Transportator", "Judet", "Tara"});
    transportatorPartenerComercialCB = new QCheckBox(QStringLiteral("Transportat de cumparator"), operatiune);
    interfata::adaugaRand(g, 4, QStringLiteral("Transportator"), cautaTransportatorEB);
    g->addWidget(transportatorPartenerComercialCB, 4, 2);
    g->addWidget(transportatorDBG, 5, 1, 1, 2);
    nrAutoEB = caseta(operatiune);
    remorca1EB = caseta(operatiune);
    remorca2EB = caseta(operatiune);
    // The number rules are split in two: numarAuto handles length and upper case, and the key
    // filter gets each typed character by reference and deals with letters and digits.
    for (QLineEdit *e : {nrAutoEB, remorca1EB, remorca2EB}) {
        numarAuto(e);
        onKeyPress(e, [](QChar &t) { utilityFM()->filtreazaTastaCifreLitere(t); });
    }
    auto *vehicul = new QHBoxLayout;
    vehicul->addWidget(nrAutoEB);
    vehicul->addWidget(new QLabel(QStringLiteral("Remorca 1"), operatiune));
    vehicul->addWidget(remorca1EB);
    vehicul->addWidget(new QLabel(QStringLiteral("Remorca 2"), operatiune));
    vehicul->addWidget(remorca2EB);
    g->addWidget(new QLabel(QStringLiteral("Nr. AUTO"), operatiune), 6, 0);
    auto *vehiculSiLista = new QVBoxLayout;
    vehiculSiLista->addLayout(vehicul);
    autoQ = new platform::Query(principalFM()->facturareDB, this);
    autoDBG = grilaCautare(operatiune, autoQ, {"auto", "nrauto"}, {"Tip", "Numar"});
    vehiculSiLista->addWidget(autoDBG);
    g->addLayout(vehiculSiLista, 6, 1, 1, 2);
    dataTransportEB = caseta(operatiune);
    dataTransportEB->setReadOnly(true);
    interfata::adaugaRand(g, 7, QStringLiteral("Data transport"), dataTransportEB);
    interfata::laClick(dataTransportEB, [this] {
        // An invalid date formats as empty text, which leaves the box empty and the focus where it
        // is. With a date chosen, the focus moves to the vehicle number only if that is still
        // blank. The box is read-only, so the calendar is the user's way to fill it.
        dataTransportEB->setText(calendarFM()->citesteData().toString(QStringLiteral("dd.MM.yyyy")));
        if (!dataTransportEB->text().isEmpty() && nrAutoEB->text().trimmed().isEmpty())
            nrAutoEB->setFocus();
    });

    // Label, box and grid sit in a panel of their own, so afiseazaPanouriOperatiune can hide them
    // with a single call; panelPTF is built the same way.
    panelBirouVamal = new QWidget(operatiune);
    auto *bv = new QGridLayout(panelBirouVamal);
    bv->setContentsMargins(0, 0, 0, 0);
    birouVamalEB = caseta(panelBirouVamal);
    birouVamalDBG = grilaCautare(panelBirouVamal, birouVamalQ, {"cod", "descriere"}, {"Cod", "Birou vamal"});
    interfata::adaugaRand(bv, 0, QStringLiteral("Birou vamal"), birouVamalEB);
    bv->addWidget(birouVamalDBG, 1, 1);
    g->addWidget(panelBirouVamal, 8, 0, 1, 3);
    panelPTF = new QWidget(operatiune);
    auto *pt = new QGridLayout(panelPTF);
    pt->setContentsMargins(0, 0, 0, 0);
    ptfEB = caseta(panelPTF);
    ptfDBG = grilaCautare(panelPTF, ptfQ, {"cod", "descriere"}, {"Cod", "Punct trecere frontiera"});
    interfata::adaugaRand(pt, 0, QStringLiteral("Punct trecere frontiera"), ptfEB);
    pt->addWidget(ptfDBG, 1, 1);
    g->addWidget(panelPTF, 9, 0, 1, 3);
    gl->addWidget(operatiune, 0, 0, 2, 1);

    // Fills the given Loc by reference, so one layout serves both loading and unloading. l.judetQ
    // must already exist, since the combo is bound to it here; l.panel is the whole group box,
    // which is later shown or hidden as one.
    auto loc = [this](Loc &l, const QString &titlu, QWidget *p) {
        auto *grup = new QGroupBox(titlu, p);
        l.panel = grup;
        auto *lg = new QGridLayout(grup);
        l.judetDBLCB = new platform::ui::LookupCombo(grup);
        l.judetDBLCB->setDataset(l.judetQ, QStringLiteral("cod"), QStringLiteral("semnificatie"));
        l.localitateEB = caseta(grup, 100);
        l.stradaEB = caseta(grup, 100);
        l.codPostalEB = caseta(grup, 20);
        l.nrEB = caseta(grup, 20);
        l.blocEB = caseta(grup, 20);
        l.scaraEB = caseta(grup, 20);
        l.etajEB = caseta(grup, 20);
        l.apartamentEB = caseta(grup, 20);
        l.alteInfoEB = caseta(grup, 200);
        interfata::adaugaRand(lg, 0, QStringLiteral("Judet"), l.judetDBLCB);
        interfata::adaugaRand(lg, 0, QStringLiteral("Cod postal"), l.codPostalEB, 2);
        interfata::adaugaRand(lg, 1, QStringLiteral("Localitate"), l.localitateEB);
        interfata::adaugaRand(lg, 1, QStringLiteral("Strada"), l.stradaEB, 2);
        interfata::adaugaRand(lg, 2, QStringLiteral("Nr"), l.nrEB);
        interfata::adaugaRand(lg, 2, QStringLiteral("Bloc"), l.blocEB, 2);
        interfata::adaugaRand(lg, 3, QStringLiteral("Scara"), l.scaraEB);
        interfata::adaugaRand(lg, 3, QStringLiteral("Etaj"), l.etajEB, 2);
        interfata::adaugaRand(lg, 4, QStringLiteral("Apartament"), l.apartamentEB);
        interfata::adaugaRand(lg, 4, QStringLiteral("Alte info"), l.alteInfoEB, 2);
        // Enter moves along the place's boxes.
        const QList<QWidget *> ordine{l.judetDBLCB, l.codPostalEB, l.localitateEB, l.stradaEB, l.nrEB,
                                      l.blocEB,     l.scaraEB,     l.etajEB,       l.apartamentEB, l.alteInfoEB};
        // The bound stops one short of the end because each box needs a successor: ten boxes get
        // nine handlers, and Enter in the last one, alteInfoEB, is not handled here.
        for (int i = 0; i + 1 < ordine.size(); ++i) {
            QWidget *urm = ordine.at(i + 1);
            onKeyDown(ordine.at(i), [urm](int tasta, Qt::KeyboardModifiers) {
                if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
                    return false;
                urm->setFocus();
                return true;
            });
        }
        return grup;
    };
    gl->addWidget(loc(incarcare, QStringLiteral("L O C   I N C A R C A R E"), parinte), 0, 1);
    gl->addWidget(loc(descarcare, QStringLiteral("L O C   D E S C A R C A R E"), parinte), 1, 1);
    pastreazaLocIncarcareCB = new QCheckBox(QStringLiteral("Pastreaza informatiile despre Loc Incarcare"), parinte);
    // Ticked by default, so golesteFereastra keeps the loading address from one declaration to the
    // next unless the user unticks it.
    pastreazaLocIncarcareCB->setChecked(true);
    gl->addWidget(pastreazaLocIncarcareCB, 2, 1);

    auto *alte = new QGroupBox(parinte);
    auto *ag = new QGridLayout(alte);
    notificareAnterioaraEB = caseta(alte, 16);
    observatiiNotificareAnterioaraEB = caseta(alte, 200);
    referintaInternaEB = caseta(alte);
    corectieCB = new QCheckBox(QStringLiteral("Declaratie pentru CORECTIE"), alte);
    // The user cannot tick the box while it is disabled, but code can still change it; the toggled
    // connection below makes the UIT box follow in that case too.
    corectieCB->setEnabled(false);
    panelUITCorectie = new QWidget(alte);
    auto *uc = new QHBoxLayout(panelUITCorectie);
    uc->setContentsMargins(0, 0, 0, 0);
    uitCorectieEB = caseta(panelUITCorectie, 16);
    uc->addWidget(new QLabel(QStringLiteral("UIT corectie"), panelUITCorectie));
    uc->addWidget(uitCorectieEB);
    panelUITCorectie->hide();
    interfata::adaugaRand(ag, 0, QStringLiteral("Notificare anterioara"), notificareAnterioaraEB);
    interfata::adaugaRand(ag, 0, QStringLiteral("Observatii"), observatiiNotificareAnterioaraEB, 2);
    interfata::adaugaRand(ag, 1, QStringLiteral("Referinta interna"), referintaInternaEB);
    ag->addWidget(corectieCB, 1, 2);
    ag->addWidget(panelUITCorectie, 1, 3);
    gl->addWidget(alte, 2, 0);
    connect(corectieCB, &QCheckBox::toggled, this, [this](bool b) { panelUITCorectie->setVisible(b); });

    leagaCautare(tipOperatiuneEB, tipOperatiuneDBG, [this] { cautaTipOperatiune(); }, [this] { preiaTipOperatiune(); });
    leagaCautare(birouVamalEB, birouVamalDBG, [this] { cautaBirouVamal(); }, [this] { preiaBirouVamal(); });
    leagaCautare(ptfEB, ptfDBG, [this] { cautaPtf(); }, [this] { preiaPtf(); });
    // The search callback is empty for partner and carrier because the textChanged connections
    // below already cover typing; a real callback here would run each search twice per keystroke.
    leagaCautare(cautaPartenerComercialEB, partenerComercialDBG, [] {}, [this] { preiaPartenerComercial(); });
    leagaCautare(cautaTransportatorEB, transportatorDBG, [] {}, [this] { preiaTransportator(); });
    // Partner and carrier search on every change, typed or set by the program.
    connect(cautaPartenerComercialEB, &QLineEdit::textChanged, this, [this] { cautaPartenerComercial(); });
    connect(cautaTransportatorEB, &QLineEdit::textChanged, this, [this] { cautaTransportator(); });
    // The visible panels depend on the current operation type, so they are worked out again when
    // the query reopens, moves to another row or closes.
    connect(tipOperatiuneQ, &platform::Query::reopened, this, [this] { afiseazaPanouriOperatiune(); });
    connect(tipOperatiuneQ, &platform::Query::moved, this, [this] { afiseazaPanouriOperatiune(); });
    connect(tipOperatiuneQ, &platform::Query::closed, this, [this] { afiseazaPanouriOperatiune(); });
    // Ticking copies the partner's text into the carrier box and unticking empties it. Either
    // change goes through textChanged, so the carrier list is searched again without a call here.
    connect(transportatorPartenerComercialCB, &QCheckBox::clicked, this, [this](bool bifat) {
        cautaTransportatorEB->setText(bifat ? cautaPartenerComercialEB->text() : QString());
    });
    interfata::laDubluClick(cautaTransportatorEB, [this] { cautaTransportatorEB->clear(); });
}

// --- header lookups ---

void TanafPrelRoTransportFM::cautaTipOperatiune()
{
    tipOperatiuneQ->setParam(QStringLiteral("pcodescr"), tipOperatiuneEB->text().trimmed().toUpper());
    office::reimprospateazaSetDate(tipOperatiuneQ);
    // Called directly as well as through the query's signals, so the panels match the search
    // result even if the refresh raised none of them.
    afiseazaPanouriOperatiune();
}

void TanafPrelRoTransportFM::cautaBirouVamal()
{
    birouVamalQ->setParam(QStringLiteral("pcodescr"), birouVamalEB->text().trimmed().toUpper());
    office::reimprospateazaSetDate(birouVamalQ);
}

void TanafPrelRoTransportFM::cautaPtf()
{
    ptfQ->setParam(QStringLiteral("pcodescr"), ptfEB->text().trimmed().toUpper());
    office::reimprospateazaSetDate(ptfQ);
}

void TanafPrelRoTransportFM::cautaPartenerComercial()
{
    const QString text = cautaPartenerComercialEB->text().trimmed().toUpper();
    // The outer join keeps companies whose country is missing from tara; those get the zone
    // NON-UE, as do countries without a zone.
    QString sql = QStringLiteral("select f.*, case when t.zona is null then 'NON-UE' else t.zona end zona from firma f "
                                 "left outer join tara t on f.codtara = t.codtara where 1 = 1 ");
    if (!text.isEmpty())
        sql += kCautareFirma;
    // The statement has two shapes, with and without the filter, and is replaced only when the
    // shape changes. Going from "ab" to "abc" just sets a new parameter value; emptying the box
    // swaps the SQL, and the old parameters are cleared first because the unfiltered statement has
    // no ptransportator.
    if (partenerComercialQ->sql() != sql) {
        partenerComercialQ->close();
        partenerComercialQ->clearParams();
        partenerComercialQ->setSql(sql);
    }
    if (!text.isEmpty())
        partenerComercialQ->setParam(QStringLiteral("ptransportator"), text);
    office::reimprospateazaSetDate(partenerComercialQ);
}

void TanafPrelRoTransportFM::cautaTransportator()
{
    const QString text = cautaTransportatorEB->text().trimmed().toUpper();
    QString sql = QStringLiteral("select * from firma where 1 = 1 ");
    if (!text.isEmpty())
        sql += kCautareFirma;
    // Same switch between two statement shapes as in cautaPartenerComercial; the zone is left out
    // because the carrier grid does not show it.
    if (transportatorQ->sql() != sql) {
        transportatorQ->close();
        transportatorQ->clearParams();
        transportatorQ->setSql(sql);
    }
    if (!text.isEmpty())
        transportatorQ->setParam(QStringLiteral("ptransportator"), text);
    office::reimprospateazaSetDate(transportatorQ);
}

void TanafPrelRoTransportFM::cautaScopOperatiune()
{
    // Purpose codes are filtered by the code of the chosen operation type: a type code of 30 gives
    // the pattern 30%, which lets 300101 through. With no type row the pattern is a bare percent
    // sign, so purposes of any type are listed.
    const QString tip = tipOperatiuneQ->isActive() && !tipOperatiuneQ->isEmpty()
                            ? tipOperatiuneQ->field(QStringLiteral("cod")).asString().trimmed()
                            : QString();
    scopOperatiuneQ->setParam(QStringLiteral("pcodtipoperatiune"), QString(tip + QLatin1Char('%')));
    scopOperatiuneQ->setParam(QStringLiteral("pcodcautare"), QString(scopOperatiuneEB->text().trimmed() + QLatin1Char('%')));
    scopOperatiuneQ->setParam(QStringLiteral("pdescriere"),
                              QString(denumireScopOperatiuneEB->text().trimmed() + QLatin1Char('%')));
    office::reimprospateazaSetDate(scopOperatiuneQ);
}

void TanafPrelRoTransportFM::cautaCodTaric()
{
    // Both boxes are prefix searches and both conditions must hold; an empty box becomes a bare
    // percent sign and so does not narrow the list.
    codTaricQ->setParam(QStringLiteral("pcodtariccautare"), QString(codTarifarEB->text().trimmed() + QLatin1Char('%')));
    codTaricQ->setParam(QStringLiteral("pdencodtaric"), QString(denumireCodTarifarEB->text().trimmed() + QLatin1Char('%')));
    office::reimprospateazaSetDate(codTaricQ);
}

namespace {
QString textRand(platform::Query *q)
{
    // With no row the result is empty text, so the three boxes filled from here are cleared when
    // what was typed matches nothing. Otherwise the description comes first and the code after it,
    // separated by a space.
    if (!q->isActive() || q->isEmpty())
        return QString();
    return q->field(QStringLiteral("descriere")).asString() + QLatin1Char(' ') + q->field(QStringLiteral("cod")).asString();
}
} // namespace

void TanafPrelRoTransportFM::preiaTipOperatiune()
{
    tipOperatiuneEB->setText(textRand(tipOperatiuneQ));
}

void TanafPrelRoTransportFM::preiaBirouVamal()
{
    birouVamalEB->setText(textRand(birouVamalQ));
}

void TanafPrelRoTransportFM::preiaPtf()
{
    ptfEB->setText(textRand(ptfQ));
}

void TanafPrelRoTransportFM::preiaPartenerComercial()
{
    // Unlike the lookups based on textRand, a search without a match leaves the typed text in
    // place. With a match, setText fires textChanged if the text differs, and the partner search
    // runs again with the full name.
    if (partenerComercialQ->isActive() && !partenerComercialQ->isEmpty())
        cautaPartenerComercialEB->setText(partenerComercialQ->field(QStringLiteral("denfirma")).asString());
}

void TanafPrelRoTransportFM::preiaTransportator()
{
    if (transportatorQ->isActive() && !transportatorQ->isEmpty())
        cautaTransportatorEB->setText(transportatorQ->field(QStringLiteral("denfirma")).asString());
}

void TanafPrelRoTransportFM::preiaScopOperatiune()
{
    // With no match both boxes keep what was typed. The two setText calls do not raise textEdited,
    // so they cannot set off a search wired to typing while only one box has its new value.
    if (!scopOperatiuneQ->isActive() || scopOperatiuneQ->isEmpty())
        return;
    scopOperatiuneEB->setText(scopOperatiuneQ->field(QStringLiteral("cod")).asString());
    denumireScopOperatiuneEB->setText(scopOperatiuneQ->field(QStringLiteral("descriere")).asString());
}

void TanafPrelRoTransportFM::preiaCodTaric()
{
    if (!codTaricQ->isActive() || codTaricQ->isEmpty())
        return;
    codTarifarEB->setText(codTaricQ->field(QStringLiteral("codtaric")).asString());
    denumireCodTarifarEB->setText(codTaricQ->field(QStringLiteral("dencodtaric")).asString());
}

void TanafPrelRoTransportFM::afiseazaPanouriOperatiune()
{
    // Each panel has a flag column in the operation type's row, and only the text 1, after
    // trimming, shows it. Without a current row steag is false for each column, so the four panels
    // are hidden.
    const bool rand = tipOperatiuneQ->isActive() && !tipOperatiuneQ->isEmpty();
    auto steag = [this, rand](const char *camp) {
        return rand && tipOperatiuneQ->field(QLatin1String(camp)).asString().trimmed() == QLatin1String("1");
    };
    incarcare.panel->setVisible(steag("locincarcare"));
    descarcare.panel->setVisible(steag("locdescarcare"));
    panelBirouVamal->setVisible(steag("birouvamal"));
    panelPTF->setVisible(steag("ptf"));
}

// --- showing and preparing ---

void TanafPrelRoTransportFM::FormShow()
{
    controlAnterior = QApplication::focusWidget();
    // Showing the window again also gives a UIT follow-up that is still running a fresh set of
    // attempts.
    incercariUIT = 0;
    initializeazaListe(true);
}

void TanafPrelRoTransportFM::initializeazaListe(bool laAfisare)
{
    // The dependent button and panel are set explicitly after each setChecked, because toggled
    // does not fire when the box already had that value.
    preluareCorectaCB->setChecked(false);
    salveazaSiGenereazaFisierBB->setEnabled(preluareCorectaCB->isChecked());
    corectieCB->setChecked(false);
    panelUITCorectie->setVisible(corectieCB->isChecked());

    sqlTipOperatiune = QStringLiteral("select * from rot_tipoperatiune where 1 = 1 ") + kCautare
                       + QStringLiteral(" ORDER BY ordine, cod");
    // Closed before its SQL is replaced, then reopened by the search. The edit boxes are not
    // cleared in this method, so the searches below start from whatever text they hold.
    tipOperatiuneQ->close();
    tipOperatiuneQ->setSql(sqlTipOperatiune);
    cautaTipOperatiune();
    cautaPartenerComercial();
    cautaTransportator();
    for (platform::Query *q : {incarcare.judetQ, descarcare.judetQ, tipDocumentQ})
        office::reimprospateazaSetDate(q);
    incarcare.judetDBLCB->reload();
    descarcare.judetDBLCB->reload();
    // The key is read before the combo is reloaded and put back afterwards, so a document type
    // chosen earlier, for example by preseteazaDinDocument, survives another run of this method.
    const QString tipAles = tipDocumentDBLCB->keyValue();
    tipDocumentDBLCB->reload();
    tipDocumentDBLCB->setKeyValue(tipAles);
    birouVamalQ->close();
    birouVamalQ->setSql(QStringLiteral("select * from rot_birouvamal where 1 = 1 ") + kCautare);
    cautaBirouVamal();
    ptfQ->close();
    ptfQ->setSql(QStringLiteral("select * from rot_ptf where 1 = 1 ") + kCautare);
    cautaPtf();
    reincarcaUnitati();
    cautaCodTaric();
    // Runs after cautaTipOperatiune because its filter is built from the current operation type.
    cautaScopOperatiune();
    afiseazaPanouriOperatiune();
    // Focus is moved only when the window is being shown; preseteazaDinDocument passes false
    // because it prepares the lists before calling show.
    if (laAfisare && tipOperatiuneDBG->isVisible())
        tipOperatiuneDBG->setFocus();
    panelStatusServer->setVisible(trimiteCB->isChecked());
    if (trimiteCB->isChecked())
        verificaStatusConector(false);
}

void TanafPrelRoTransportFM::reincarcaUnitati()
{
    // Units: every unit of the catalogue and one blank entry, sorted.
    const QString um = umLCB->currentText();
    umLCB->clear();
    platform::Query u(principalFM()->facturareDB);
    u.setSql(QStringLiteral("select um from um"));
    u.open();
    // The blank entry is a single space, which sorts ahead of letters and digits, so it ends up
    // first.
    QStringList unitati{QStringLiteral(" ")};
    for (u.first(); !u.eof(); u.next())
        unitati << u.field(QStringLiteral("um")).asString();
    unitati.sort();
    umLCB->addItems(unitati);
    // findText gives -1 when the earlier unit is no longer in the catalogue; qMax turns that into
    // 0, the first entry, instead of leaving the combo without a selection.
    umLCB->setCurrentIndex(qMax(0, umLCB->findText(um)));
}

void TanafPrelRoTransportFM::verificaStatusConector(bool cuMesaje)
{
    // The stored flag and the status panel are updated together from one reading, so they cannot
    // disagree. The status button passes true for messages; the other callers here pass false.
    conectorPornit = conector::estePornit(cuMesaje);
    panelStatusServer->arata(conectorPornit);
}

void TanafPrelRoTransportFM::trimiteCBClick()
{
    // The token check runs before the connector's state is read, and only when the box has just
    // been ticked; unticking merely hides the panel.
    if (trimiteCB->isChecked())
        utilityFM()->verificaTokenAnafActiv(QStringLiteral("E-Transport"), true);
    panelStatusServer->setVisible(trimiteCB->isChecked());
    if (trimiteCB->isChecked())
        verificaStatusConector(false);
}

// --- clearing and totals ---

void TanafPrelRoTransportFM::golesteCampuriProdus()
{
    for (QLineEdit *e : {descrServEB, idreperEB, codReperEB, cantEB, pretEB, totalEB, greutateNetaEB, greutateBrutaEB,
                         totalGreutateNetaEB, totalGreutateBrutaEB})
        e->clear();
    // Tariff code and operation purpose each have a keep box, so a run of products sharing them
    // can be entered without retyping. Code and name are cleared as a pair, since one without the
    // other would mislead.
    if (!pastreazaCodTarifarCB->isChecked()) {
        codTarifarEB->clear();
        denumireCodTarifarEB->clear();
    }
    if (!pastreazaScopOperatiuneCB->isChecked()) {
        scopOperatiuneEB->clear();
        denumireScopOperatiuneEB->clear();
    }
}

void TanafPrelRoTransportFM::golesteLocIncarcare()
{
    // Only the text boxes are emptied; the county combo is not in the list and keeps its choice.
    // golesteLocDescarcare follows the same rule.
    for (QLineEdit *e : {incarcare.codPostalEB, incarcare.localitateEB, incarcare.stradaEB, incarcare.nrEB,
                         incarcare.blocEB, incarcare.scaraEB, incarcare.etajEB, incarcare.apartamentEB,
                         incarcare.alteInfoEB})
        e->clear();
}

void TanafPrelRoTransportFM::golesteLocDescarcare()
{
    for (QLineEdit *e : {descarcare.codPostalEB, descarcare.localitateEB, descarcare.stradaEB, descarcare.nrEB,
                         descarcare.blocEB, descarcare.scaraEB, descarcare.etajEB, descarcare.apartamentEB,
                         descarcare.alteInfoEB})
        e->clear();
}

void TanafPrelRoTransportFM::golesteFereastra()
{
    listaDocumenteLV->clear();
    listaProduseLV->clear();
    // Emptying the partner and carrier boxes fires textChanged, so if they held text both company
    // lists go back to the unfiltered statement. Operation type, vehicle numbers and transport
    // date are not cleared here, and neither is idDeclaratieTrimisa, which the timer still needs
    // after a send.
    for (QLineEdit *e : {cautaPartenerComercialEB, cautaTransportatorEB, birouVamalEB, ptfEB})
        e->clear();
    if (!pastreazaLocIncarcareCB->isChecked())
        golesteLocIncarcare();
    golesteLocDescarcare();
    corectieCB->setChecked(false);
    preluareCorectaCB->setChecked(false);
    panelUITCorectie->setVisible(false);
    salveazaSiGenereazaFisierBB->setEnabled(false);
    for (QLineEdit *e : {totalNetEB, totalBrutEB, uitCorectieEB, notificareAnterioaraEB, referintaInternaEB,
                         observatiiNotificareAnterioaraEB})
        e->clear();
}

double TanafPrelRoTransportFM::citesteNumarLista(const QString &text) const
{
    return utilityFM()->textInNumarFaraSeparator(text, QString(principalFM()->separatorMii));
}

QString TanafPrelRoTransportFM::numar(double valoare) const
{
    // With the 'f' format QString::number always writes a point and, here, two decimals, so the
    // last three characters are the point and the decimals whatever separators the program uses.
    QString t = QString::number(utilityFM()->rotunjesteValoare(valoare, 2), 'f', 2);
    const bool negativ = t.startsWith(QLatin1Char('-'));
    // The sign is taken off before grouping. Left in place, -123456 would count as seven
    // characters and come out as -.123.456 with a point as separator.
    if (negativ)
        t.remove(0, 1);
    QString intreg = t.left(t.size() - 3);
    // Groups from the right, so an insertion never shifts the positions still to come. For
    // 1234567.891 the rounded text is 1234567.89 and the whole part has seven digits: separators
    // go in at 4, then at 1, giving 1.234.567,89 with point and comma as separators.
    for (int i = intreg.size() - 3; i > 0; i -= 3)
        intreg.insert(i, principalFM()->separatorMii);
    return (negativ ? QStringLiteral("-") : QString()) + intreg + principalFM()->separatorZecimal + t.right(2);
}

QString TanafPrelRoTransportFM::sumaColoanaProduse(int coloana)
{
    // Adds up the numbers as they stand in the list, so the total agrees with the rows the user
    // sees. An empty list gives a formatted zero, not empty text.
    double suma = 0;
    for (int r = 0; r < listaProduseLV->itemCount(); ++r)
        suma += citesteNumarLista(listaProduseLV->text(r, coloana));
    return numar(suma);
}

void TanafPrelRoTransportFM::calculeazaTotalGreutati()
{
    totalNetEB->setText(sumaColoanaProduse(colTotGrNeta));
    totalBrutEB->setText(sumaColoanaProduse(colTotGrBruta));
    utilityFM()->afiseazaPozitieInDocument(listaProduseLV, pozTotalLL);
}

void TanafPrelRoTransportFM::adaugaMemo(const QString &linie)
{
    // The newest line goes on top, so the latest result is visible in this low box without
    // scrolling.
    rezultatGenerareMM->setPlainText(rezultatGenerareMM->toPlainText().isEmpty()
                                         ? linie
                                         : linie + QLatin1Char('\n') + rezultatGenerareMM->toPlainText());
}

// --- generation, sending and the UIT follow-up ---

void TanafPrelRoTransportFM::salveazaSiGenereazaFisierBBClick()
{
    const QString mesaj = valideazaDeclaratie();
    // An empty text from valideazaDeclaratie means the declaration may go on; anything else is
    // shown and nothing is saved.
    if (!mesaj.trimmed().isEmpty()) {
        platform::ui::warning(mesaj, QStringLiteral("Atentionare"));
        return;
    }
    // The question appears only when the transport date differs from the computer's date; refusing
    // puts the focus on the date and keeps everything entered.
    if (!utilityFM()->esteDataCurenta(dataTransportEB->text().trimmed())
        && !platform::ui::questionYesNo(QStringLiteral("Data transportului difera de data calculatorului. \r\nContinuati "
                                                       "generarea documentului cu data specificata ?"),
                                        QStringLiteral("Atentie"))) {
        dataTransportEB->setFocus();
        return;
    }
    // An id of 0 or less ends the run before any file is written or sent, and the window keeps its
    // data for another try.
    const int id = salveazaDeclaratie();
    if (id <= 0)
        return;
    // Stored in the member because the polling happens on later timer ticks, after this method has
    // returned and the window has been emptied.
    idDeclaratieTrimisa = id;
    genereazaXMLDeclaratie(id);
    if (trimiteCB->isChecked()) {
        // The connector is given only the id, so the save and the XML generation have to come
        // first. The attempt counter is reset before the timer starts, so each send gets its full
        // number of checks.
        CppWebBrowser1->trimite(QStringLiteral("/etransport/trimiteDeclaratiiVoid?id=") + QString::number(idDeclaratieTrimisa));
        incercariUIT = 0;
        Timer1->start();
    }
    // Comes last because the steps above work with what was entered; reached whether or not the
    // declaration was sent.
    golesteFereastra();
}

void TanafPrelRoTransportFM::verificaUIT()
{
    // Without a saved declaration there is nothing to look for, so the polling ends.
    if (idDeclaratieTrimisa <= 0) {
        Timer1->stop();
        return;
    }
    const QString id = QString::number(idDeclaratieTrimisa);
    // The interval is in milliseconds: 3000 becomes the 3 seconds named in the messages, which
    // therefore follow any change of the interval.
    const QString secunde = QString::number(Timer1->interval() / 1000);
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select id, uit, index_incarcare, dateresponse from rot_anaf_etransport where id=:pid"));
    q.setParam(QStringLiteral("pid"), idDeclaratieTrimisa);
    q.open();
    // A missing row and a row with an empty UIT both mean not yet: a line is added and the timer
    // is left running. Timer1Timer, not this method, decides when to give up.
    if (q.isEmpty()) {
        adaugaMemo(QStringLiteral("Nu am identificat UIT (id inregistrare ") + id + QStringLiteral("), caut iar in ")
                   + secunde + QStringLiteral(" secunde..."));
        return;
    }
    const QString uit = q.field(QStringLiteral("uit")).asString().trimmed();
    if (uit.isEmpty()) {
        adaugaMemo(QStringLiteral("nu s-a generat UIT (id inregistrare ") + id
                   + QStringLiteral("), verificati in lista de documente sau in lista declaratii. Caut iar in ") + secunde
                   + QStringLiteral(" secunde..."));
        return;
    }
    // Stop before anything that could show a box: no tick runs inside this one.
    incercariUIT = 100;
    Timer1->stop();
    adaugaMemo(QStringLiteral("UIT: ") + q.field(QStringLiteral("uit")).asString() + QStringLiteral(" index_incarcare: ")
               + q.field(QStringLiteral("index_incarcare")).asString() + QStringLiteral(" data_raspuns: ")
               + q.field(QStringLiteral("dateresponse")).asDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    // A returned text means that the transport data could not be written on the accompanying
    // document. The UIT itself has been received by then, so this is shown as a warning and the
    // declaration is not undone.
    const QString eroare = utilityFM()->scrieDateETransportPeDocument(uit, false);
    if (!eroare.isEmpty())
        platform::ui::warning(eroare
                                  + QStringLiteral("\r\n\r\nCodul UIT a fost asociat la document si declarat cu SUCCES la "
                                                   "ANAF. Acesta va apare pe document.\r\n\r\nAtentionare - nu au fost "
                                                   "scrise datele declarate pe document de insotire a marfii."),
                              QStringLiteral("Atentie"));
}

void TanafPrelRoTransportFM::Timer1Timer()
{
    // The check runs before the counter is looked at. Starting from 0, five ticks without a UIT
    // raise it to 5, and the sixth makes a last check, reports and stops, about 18 seconds after
    // the send. When a UIT is found verificaUIT sets the counter to 100, so neither branch below
    // runs.
    verificaUIT();
    if (incercariUIT < 5) {
        ++incercariUIT;
    } else if (incercariUIT < 100) {
        adaugaMemo(QStringLiteral("Nu am identificat UIT (id inregistrare ") + QString::number(idDeclaratieTrimisa)
                   + QStringLiteral("), verificati trimiterea declaratiei."));
        Timer1->stop();
    }
}

// --- preset from a register ---

bool TanafPrelRoTransportFM::preseteazaDinDocument(int tipDocument, const QString &prefix, const QString &numar,
                                                   const QString &nrDoc, const QString &dataDoc, int idDoc,
                                                   const QString &denFirma, const QString &uit, int idFactura)
{
    // A document that already has a UIT needs the user's consent. Refusing returns false before
    // anything in the window has changed. Inside this method numar is the parameter and hides the
    // formatting method of the same name.
    if (!uit.trimmed().isEmpty()
        && !interfata::intreabaDaNu(prefix + numar + QStringLiteral(" are deja cod UIT generat ") + uit
                                        + QStringLiteral(".\r\n\r\nDoriti sa generati un nou cod UIT la aceasta factura ?"),
                                    QStringLiteral("Atentionare")))
        return false;
    // Must come before the boxes are filled: it gives tipOperatiuneQ the SQL that the search below
    // relies on and reloads the document type combo whose key is set next.
    initializeazaListe(false);
    tipDocumentDBLCB->setKeyValue(QString::number(tipDocument));
    serieNrDocumentEB->setText(nrDoc);
    dataDocumentEB->setText(dataDoc);
    iddocEB->setText(QString::number(idDoc));
    // An id of 0 or less means no invoice and is kept as an empty box, not as a number.
    idfacturaEB->setText(idFactura > 0 ? QString::number(idFactura) : QString());
    nrAutoEB->setText(utilityFM()->citesteNumarTransport(idDoc));
    // Takes no arguments, so the document boxes have to be filled before this call.
    scrieDocumentInLista();
    if (inlocuiestePozitieExistenta)
        listaProduseLV->clear();
    // Set from code, the text does not raise textEdited, so the search is called by hand. It has
    // to run before the purpose is looked up, because that lookup filters by the operation type
    // found here.
    tipOperatiuneEB->setText(QStringLiteral("Transport pe"));
    cautaTipOperatiune();
    // A purpose kept from an earlier declaration is left alone; 300101 is only the default for an
    // empty box. If the current operation type does not admit that code, the search returns no row
    // and the description is left blank.
    if (scopOperatiuneEB->text().isEmpty()) {
        scopOperatiuneEB->setText(QStringLiteral("300101"));
        cautaScopOperatiune();
        denumireScopOperatiuneEB->setText(scopOperatiuneQ->isEmpty()
                                              ? QString()
                                              : scopOperatiuneQ->field(QStringLiteral("descriere")).asString());
    }
    // Unlike the operation type above, this needs no explicit search: the box listens to
    // textChanged, so a new name filters the partner list at once.
    cautaPartenerComercialEB->setText(denFirma);
    incarcaProduseDocument(idDoc);
    show();
    // The window is not modal and may already be open behind another one, where show alone would
    // not bring it forward.
    raise();
    return true;
}
