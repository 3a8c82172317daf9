/*
 * Lists the issued receipts (doc rows with tipdoc 'C') and lets the user reprint, export, correct,
 * cancel or delete them. afiseazaBBClick searches by period and filters, okBBClick by number; both
 * build SQL from the shared fragments and load chiVechiQ through deschideLista. The menu actions
 * and printing work on the current row of chiVechiQ, read through idDocCurent and campCurent.
 * chiVechiDSDataChange keeps the menu captions and the description box in step with that row.
 * After a successful change the list is refreshed.
 */
#include "cash/chiVechi.h"
#include "cash/chitantaComun.h"
#include "cash/listaDocumenteEmise.h"
#include "cash/parametriSql.h"
#include "cash/tiparireChitanta.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/office/officeGridExport.h"
#include "common/utility.h"
#include "fiscal/imprimantaMobila.h"
#include "invoicing/facturaServTiparire.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QStyle>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using platform::ui::Icon;

namespace {

// The text ends in a comma: each search adds its own agent column and then dinLista. The alias
// denfirma hides the plain name: state '1' gives the name, 'A' the name with the cancelled marker,
// anything else an empty text. vizualizBBClick prints this column as the payer, so the marker
// reaches the paper too.
const char *const coloaneLista =
    "SELECT d.nrdoc, d.iddoc, d.idfirma, d.afisnrregcodf, d.username, d.stare, d.datadoc, d.valdoc, d.obsnir, d.idang, "
    "d.altedate, d.codvaluta, d.serie, d.nr, d.afiscurschi, EXTRACT(year FROM d.datadoc) AS an, f.nrregcom, "
    "f.codfiscal, f.adrfirma, j.denjudet, "
    "CAST(CASE WHEN d.stare = '1' THEN f.denfirma WHEN d.stare = 'A' THEN f.denfirma || ' *** CHITANTA ANULATA ***' "
    "ELSE '' END AS varchar(254)) AS denfirma, ";

// The LEFT JOINs keep a receipt in the list when its partner or county is missing. The blanks at
// both ends let the callers join the pieces directly.
const char *const dinLista =
    " FROM doc d LEFT JOIN firma f ON f.idfirma = d.idfirma LEFT JOIN judet j ON j.codjudet = f.codjudet ";

// The receipt's collection rows: same number, date and partner, operation 1.
const char *const randuriIncasare =
    "SELECT idplata FROM plati WHERE nrdocplata = :pnrdoc AND datadocplata = CAST(:pdatadoc AS DATE) "
    "AND idoperatiune = 1 AND idfirma = :pidfirma";

} // namespace

TchiVechiFM::TchiVechiFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("chiVechiFM"));
    setWindowTitle(QStringLiteral("Lista Chitante Emise"));
    resize(1000, 620);
    chiVechiQ = new platform::Query(principalFM()->facturareDB, this);

    delaEB = new QLineEdit(this);
    panalaEB = new QLineEdit(this);
    beneficiarEB = new QLineEdit(this);
    usernameEB = new QLineEdit(this);
    agentEB = new QLineEdit(this);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    nrChitantaEB = new QLineEdit(this);
    okBB = new QPushButton(QStringLiteral("Ok"), this);
    tiparesteDateSuplimentareCB = new QCheckBox(QStringLiteral("Nu tipari date suplimentare pe chitanta"), this);
    faraStampilaCB = new QCheckBox(QStringLiteral("Nu tipari stampila"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(chiVechiQ);
    BitBtn4 = new QPushButton(QStringLiteral("Genereaza lista chitante in fisier"), this);
    BitBtn1 = new QPushButton(this);
    BitBtn1->setToolTip(QStringLiteral("Exporta lista in fisier EXCEL"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    vizualizBB = new QPushButton(QStringLiteral("Vizualizare / Listare Chitanta"), this);
    printeazaInSerieBB = new QPushButton(QStringLiteral("Printeaza In Serie Toate Chitantele"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);
    panelReprezinta = new QWidget(this);
    reprezintaEB = new QLineEdit(panelReprezinta);
    BitBtn2 = new QPushButton(QStringLiteral("SALVEAZA"), panelReprezinta);
    BitBtn3 = new QPushButton(QStringLiteral("Renunta"), panelReprezinta);
    auto *panou = new QHBoxLayout(panelReprezinta);
    panou->addWidget(new QLabel(QStringLiteral("Reperezinta :"), panelReprezinta));
    panou->addWidget(reprezintaEB, 1);
    panou->addWidget(BitBtn2);
    panou->addWidget(BitBtn3);
    panelReprezinta->setVisible(false);

    PopupMenu1 = new QMenu(this);
    AnuleazaChitantaselectata1 = PopupMenu1->addAction(QStringLiteral("Anuleaza Chitanta selectata"));
    AfiseazaNrRegComCUIbeneficiarpechitanta1 =
        PopupMenu1->addAction(QStringLiteral("Afiseaza Nr. Reg. Com CUI beneficiar pe chitanta"));
    AfiseazaechivalentRON1 = PopupMenu1->addAction(QStringLiteral("Afiseaza echivalent RON"));
    CorecteazaDATAdeintocmireachitantei1 = PopupMenu1->addAction(QStringLiteral("Corecteaza DATA de intocmire a chitantei"));
    Corecteazaexplicatiilachitantaselectatacereprezinta1 =
        PopupMenu1->addAction(QStringLiteral("Corecteaza explicatii la chitanta selectata (ce reprezinta)"));
    QAction *separator = PopupMenu1->addSeparator();
    StergeChitantaselectata1 = PopupMenu1->addAction(QStringLiteral("Sterge Chitanta selectata"));
    // Shown by the options window (options 23 and 61).
    for (QAction *a : {separator, StergeChitantaselectata1}) {
        a->setVisible(false);
        a->setProperty("stergereDocument", true);
    }
    PopupMenu1->addSeparator();
    iparestechitantalaIMPRIMANTAMOBILA1 = PopupMenu1->addAction(QStringLiteral("Tipareste chitanta la IMPRIMANTA MOBILA"));
    iparestechitantalaIMPRIMANTAMOBILA1->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    addAction(iparestechitantalaIMPRIMANTAMOBILA1);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, hence the mapping through the viewport and not
    // the grid.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    auto *grupPerioada = new QGroupBox(QStringLiteral(" Afiseaza chitantele emise in perioada "), this);
    auto *filtre = new QGridLayout(grupPerioada);
    interfata::adaugaRand(filtre, 0, QStringLiteral("De la data"), delaEB);
    interfata::adaugaRand(filtre, 0, QStringLiteral("Pana la data"), panalaEB, 2);
    interfata::adaugaRand(filtre, 1, QStringLiteral("La beneficiar"), beneficiarEB);
    interfata::adaugaRand(filtre, 1, QStringLiteral("Generat de user"), usernameEB, 2);
    interfata::adaugaRand(filtre, 2, QStringLiteral("Agent"), agentEB);
    filtre->addWidget(afiseazaBB, 2, 3);
    auto *grupNumar = new QGroupBox(QStringLiteral("  Cauta dupa Numar Chitanta"), grupPerioada);
    auto *numar = new QHBoxLayout(grupNumar);
    numar->addWidget(nrChitantaEB);
    numar->addWidget(okBB);
    filtre->addWidget(grupNumar, 3, 0, 1, 3);
    filtre->addWidget(BitBtn1, 0, 4);
    filtre->addWidget(tiparesteDateSuplimentareCB, 4, 0, 1, 2);
    filtre->addWidget(faraStampilaCB, 4, 2, 1, 2);
    auto *jos = new QHBoxLayout;
    for (QPushButton *b : {BitBtn4, vizualizBB, printeazaInSerieBB})
        jos->addWidget(b);
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupPerioada);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(panelReprezinta);
    layout->addLayout(jos);

    listaDocumenteEmise::leagaPerioada(delaEB, panalaEB);
    // The handler receives the typed character by reference and replaces it, so the number appears
    // in capitals, as okBBClick compares it with UPPER(d.nrdoc).
    onKeyPress(nrChitantaEB, [](QChar &tasta) { tasta = tasta.toUpper(); });
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(okBB, &QPushButton::clicked, this, [this] { okBBClick(); });
    connect(AnuleazaChitantaselectata1, &QAction::triggered, this, [this] { AnuleazaChitantaselectata1Click(); });
    connect(StergeChitantaselectata1, &QAction::triggered, this, [this] { StergeChitantaselectata1Click(); });
    connect(CorecteazaDATAdeintocmireachitantei1, &QAction::triggered, this,
            [this] { CorecteazaDATAdeintocmireachitantei1Click(); });
    connect(Corecteazaexplicatiilachitantaselectatacereprezinta1, &QAction::triggered, this,
            [this] { Corecteazaexplicatiilachitantaselectatacereprezinta1Click(); });
    connect(AfiseazaNrRegComCUIbeneficiarpechitanta1, &QAction::triggered, this,
            [this] { AfiseazaNrRegComCUIbeneficiarpechitanta1Click(); });
    connect(AfiseazaechivalentRON1, &QAction::triggered, this, [this] { AfiseazaechivalentRON1Click(); });
    connect(iparestechitantalaIMPRIMANTAMOBILA1, &QAction::triggered, this,
            [this] { iparestechitantalaIMPRIMANTAMOBILA1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(vizualizBB, &QPushButton::clicked, this, [this] { vizualizBBClick(); });
    connect(printeazaInSerieBB, &QPushButton::clicked, this, [this] { printeazaInSerieBBClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { vizualizBBClick(); });
    // Both signals are needed: moved reports another current row, while reopened covers new data
    // after a search or refresh, when the captions would otherwise describe a row of the previous
    // list.
    connect(chiVechiQ, &platform::Query::moved, this, [this] { chiVechiDSDataChange(); });
    connect(chiVechiQ, &platform::Query::reopened, this, [this] { chiVechiDSDataChange(); });
}

TchiVechiFM::~TchiVechiFM() = default;

TchiVechiFM *chiVechiFM()
{
    return platform::ui::instance<TchiVechiFM>();
}

void TchiVechiFM::FormShow()
{
    printareInSerie = false;
    // The option sets just the starting state of the tick. The user can change it while the window
    // is open, and the next showing sets it from the option again.
    tiparesteDateSuplimentareCB->setChecked(principalFM()->optiune132 == 1);
    // The period must be filled before afiseazaBBClick below, which checks both date boxes and
    // builds the list from them.
    listaDocumenteEmise::perioadaImplicita(delaEB, panalaEB);
    panelReprezinta->setVisible(false);
    afiseazaBBClick();
}

void TchiVechiFM::FormActivate()
{
    TutilityFM *u = utilityFM();
    // The window is registered under its objectName before its access right is checked, so
    // renaming the object changes the name it is registered under.
    u->inregistreazaFereastra(objectName(), QStringLiteral("Situatie chitante incasari emise la facturi"), windowTitle(), 1,
                              QStringLiteral("cash"));
    u->verificaDreptFereastra(this);
}

void TchiVechiFM::iparestechitantalaIMPRIMANTAMOBILA1Click()
{
    const int idDoc = idDocCurent();
    if (idDoc <= 0)
        return;
    try {
        genereazaChitantaImprimantaMobila(idDoc);
    } catch (const std::exception &e) {
        platform::ui::warning(QStringLiteral("Chitanta nu a putut fi generata!\r\n") + QString::fromUtf8(e.what()),
                              QStringLiteral("Eroare"));
    }
}

int TchiVechiFM::idDocCurent() const
{
    // A closed or empty list gives 0, which the callers read as "no receipt selected".
    return chiVechiQ->isActive() && !chiVechiQ->isEmpty() ? chiVechiQ->field(QStringLiteral("iddoc")).asInteger() : 0;
}

QString TchiVechiFM::campCurent(const QString &nume) const
{
    // With no current row the result is an empty text, so chiVechiDSDataChange can compare values
    // without first testing whether the list is empty.
    return chiVechiQ->isActive() && !chiVechiQ->isEmpty() ? chiVechiQ->field(nume).asString() : QString();
}

void TchiVechiFM::deschideLista(const QString &sql, const ParametriSql &parametri)
{
    // The query is closed before its text changes, and the parameters are bound after the new text
    // is set and before it opens. Each statement passed in must return the eight columns named
    // below, agent included.
    chiVechiQ->close();
    chiVechiQ->setSql(sql);
    legaParametri(*chiVechiQ, parametri);
    chiVechiQ->open();
    DBGrid1->setColumns({QStringLiteral("nrdoc"), QStringLiteral("datadoc"), QStringLiteral("denfirma"),
                         QStringLiteral("valdoc"), QStringLiteral("codvaluta"), QStringLiteral("obsnir"),
                         QStringLiteral("username"), QStringLiteral("agent")},
                        {QStringLiteral("Nr.doc."), QStringLiteral("Data"), QStringLiteral("Cumparator"),
                         QStringLiteral("Valoare"), QStringLiteral("Moneda"), QStringLiteral("Reprezinta"),
                         QStringLiteral("User"), QStringLiteral("Agent")});
    listaDocumenteEmise::coloreazaAnulate(DBGrid1, chiVechiQ);
}

void TchiVechiFM::afiseazaBBClick()
{
    // The number box doubles as a record of which search filled the list: BitBtn1Click takes an
    // empty box as a period search and a filled one as a number search. Clearing it here keeps the
    // export title in line with the list.
    nrChitantaEB->clear();
    if (!listaDocumenteEmise::verificaPerioada(delaEB, panalaEB))
        return;
    TutilityFM *u = utilityFM();
    // The subquery returns a single name even if the partner has several agents; a plain join
    // would list the same receipt once for each of them.
    const QString agent = QStringLiteral("(SELECT a.nume || ' ' || a.prenume FROM firmaagent fa JOIN angajat a "
                                         "ON a.idang = fa.idang WHERE fa.idfirma = d.idfirma LIMIT 1)");
    // An output alias cannot be used in WHERE, so the agent subquery is kept in a string and
    // written twice: here as a column and again in the agent filter below.
    QString sql = QLatin1String(coloaneLista) + QStringLiteral("COALESCE(") + agent + QStringLiteral(", '') AS agent, t.*")
        + QLatin1String(dinLista)
        + QStringLiteral("LEFT JOIN tara t ON t.codtara = f.codtara WHERE d.tipdoc = 'C' AND d.datadoc BETWEEN "
                         "CAST(:pdela AS DATE) AND CAST(:ppanala AS DATE) ");
    // BETWEEN includes both ends, so receipts dated on the first and on the last day are listed.
    ParametriSql p{{QStringLiteral("pdela"), u->convertesteDataPentruSql(delaEB->text().trimmed())},
                {QStringLiteral("ppanala"), u->convertesteDataPentruSql(panalaEB->text().trimmed())}};
    // Each filled box adds its clause and its parameter together, which keeps the two in step. A
    // partner filter also drops receipts without a partner, since LIKE on a NULL name is not true;
    // with the box empty they stay in the list.
    if (!beneficiarEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral("AND UPPER(f.denfirma) LIKE :pbeneficiar ");
        p.append({QStringLiteral("pbeneficiar"), tiparCautare(beneficiarEB->text(), true)});
    }
    if (!usernameEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral("AND UPPER(d.username) LIKE :pusername ");
        p.append({QStringLiteral("pusername"), tiparCautare(usernameEB->text(), true)});
    }
    if (!agentEB->text().trimmed().isEmpty()) {
        sql += QStringLiteral("AND UPPER(") + agent + QStringLiteral(") LIKE :pagent ");
        p.append({QStringLiteral("pagent"), tiparCautare(agentEB->text(), false)});
    }
    // The restriction on types and series extends the WHERE clause, so it has to be added before
    // ORDER BY.
    sql += u->construiesteFiltruTipuriSiSerii(QStringLiteral("d.tipdoc"), QStringLiteral("d.serie"));
    deschideLista(sql + QStringLiteral(" ORDER BY d.nrdoc"), p);
}

void TchiVechiFM::okBBClick()
{
    // The number is required here, because an empty pattern would not narrow the search, and this
    // search ignores the period and the other filters.
    if (nrChitantaEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Alegeti numarul chitantei (sau o parte)."));
        return;
    }
    // The empty agent column satisfies the grid, which expects that name, without running the
    // agent lookup for a search by number.
    const QString sql = QLatin1String(coloaneLista) + QStringLiteral("'' AS agent") + QLatin1String(dinLista)
        + QStringLiteral("WHERE d.tipdoc = 'C' AND UPPER(d.nrdoc) LIKE :pnrdoc ")
        + utilityFM()->construiesteFiltruTipuriSiSerii(QStringLiteral("d.tipdoc"), QStringLiteral("d.serie"))
        + QStringLiteral(" ORDER BY d.nrdoc");
    deschideLista(sql, {{QStringLiteral("pnrdoc"), tiparCautare(nrChitantaEB->text(), true)}});
}

void TchiVechiFM::recitesteLista(int idDoc)
{
    chiVechiQ->refresh();
    // A refresh may change the position, so the receipt is found again by its id and not by its
    // row number. With id 0 there is nothing to look for.
    if (idDoc > 0)
        chiVechiQ->locate(QStringLiteral("iddoc"), idDoc);
}

void TchiVechiFM::chiVechiDSDataChange()
{
    // The captions announce what the next click does, not the present state: with afisnrregcodf at
    // "1" the data is being printed, so the action offers "NU Afiseaza".
    const bool nrReg = campCurent(QStringLiteral("afisnrregcodf")) == QLatin1String("1");
    AfiseazaNrRegComCUIbeneficiarpechitanta1->setText(nrReg ? QStringLiteral("NU Afiseaza Nr. Reg. Com. CUI beneficiar pe chitanta")
                                                             : QStringLiteral("Afiseaza Nr. Reg. Com. CUI beneficiar pe chitanta"));
    const QString moneda = campCurent(QStringLiteral("codvaluta")).trimmed();
    // A receipt already in RON has no equivalent to show, so the action is hidden for it, whatever
    // the letter case of the currency code.
    AfiseazaechivalentRON1->setVisible(moneda.compare(QLatin1String("RON"), Qt::CaseInsensitive) != 0);
    AfiseazaechivalentRON1->setText(campCurent(QStringLiteral("afiscurschi")) == QLatin1String("1")
                                        ? QStringLiteral("NU Afiseaza echivalent RON pe chitanta")
                                        : QStringLiteral("Afiseaza echivalent RON pe chitanta"));
    // The box follows the current row, so text typed but not saved is replaced when the selection
    // moves. This keeps BitBtn2Click, which writes to the current receipt, from storing one
    // receipt's text on another.
    reprezintaEB->setText(campCurent(QStringLiteral("obsnir")));
}

void TchiVechiFM::AnuleazaChitantaselectata1Click()
{
    if (idDocCurent() == 0)
        return;
    // Cancelling again would have no collection left to undo, so the user is told and nothing is
    // written.
    if (campCurent(QStringLiteral("stare")) == QLatin1String("A")) {
        platform::ui::message(QStringLiteral("Aceasta chitanta este deja ANULATA."), QString(), Icon::Warning);
        return;
    }
    const QString nrDoc = campCurent(QStringLiteral("nrdoc"));
    // Cancel is the default button, so Enter pressed by habit changes nothing.
    if (platform::ui::ask({QStringLiteral("         ***  A T E N T I E  ***   "),
                           QStringLiteral("Anulati Chitanta nr. - ") + nrDoc + QStringLiteral(".\n\n     ** Continuati? **"),
                           Icon::Error, platform::ui::Ok | platform::ui::Cancel, platform::ui::Cancel})
        != platform::ui::Ok)
        return;
    // The collection is identified by values taken from the listed row, not by iddoc. The date is
    // passed as ISO text, such as "2024-03-05", because randuriIncasare casts it to DATE.
    const ParametriSql incasare{{QStringLiteral("pnrdoc"), nrDoc},
                             {QStringLiteral("pdatadoc"), chiVechiQ->field(QStringLiteral("datadoc")).asDate().toString(Qt::ISODate)},
                             {QStringLiteral("pidfirma"), chiVechiQ->field(QStringLiteral("idfirma")).asInteger()}};
    platform::Database &db = principalFM()->facturareDB;
    try {
        // Cancelling keeps the doc row, marked 'A', and removes its collection, so the number
        // stays taken while the invoices lose this payment. The commit is reached only after the
        // three statements have succeeded; a DbError jumps to the message below.
        platform::Transaction t(db);
        executaSql(db, QStringLiteral("UPDATE doc SET stare = 'A' WHERE iddoc = :piddoc"),
                {{QStringLiteral("piddoc"), idDocCurent()}});
        // The links go first because both deletes find their rows by searching plati. With the
        // order reversed, the search would return no ids here and the rows of factura_plati would
        // stay behind.
        executaSql(db, QStringLiteral("DELETE FROM factura_plati WHERE idplata IN (") + QLatin1String(randuriIncasare)
                        + QLatin1Char(')'),
                incasare);
        executaSql(db, QStringLiteral("DELETE FROM plati WHERE idplata IN (") + QLatin1String(randuriIncasare) + QLatin1Char(')'),
                incasare);
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Documentul nu a fost anulat!\r\n") + e.message(), QStringLiteral("Eroare"));
        return;
    }
    chiVechiQ->refresh();
    chiVechiQ->first();
}

// Deletes the receipt row itself, unlike cancelling, which keeps it. The checks and lookups run
// before the transaction: several collection rows refuse the deletion, one row is removed together
// with its invoice links, and none leaves just the receipt to delete.
void TchiVechiFM::StergeChitantaselectata1Click()
{
    const int idDoc = idDocCurent();
    if (idDoc == 0)
        return;
    const QString nrDoc = campCurent(QStringLiteral("nrdoc"));
    if (platform::ui::ask({QString(), QStringLiteral("Doriti sa STERGETI Chitanta nr. - ") + nrDoc
                                          + QStringLiteral(".\n\n     ** Stergeti? **"),
                           Icon::Question, platform::ui::Yes | platform::ui::No, platform::ui::No})
        != platform::ui::Yes)
        return;
    platform::Database &db = principalFM()->facturareDB;
    // The date serves twice: as part of the key of the collection rows, and through its year to
    // find the numbering series.
    const QDate data = chiVechiQ->field(QStringLiteral("datadoc")).asDate();
    const ParametriSql incasare{{QStringLiteral("pnrdoc"), nrDoc},
                             {QStringLiteral("pdatadoc"), data.toString(Qt::ISODate)},
                             {QStringLiteral("pidfirma"), chiVechiQ->field(QStringLiteral("idfirma")).asInteger()}};
    platform::Query randuri(db);
    randuri.setSql(QLatin1String(randuriIncasare));
    legaParametri(randuri, incasare);
    randuri.open();
    // Two or more rows mean the receipt was split over several payments. The invoices they are
    // linked to are listed for the user, and nothing is deleted.
    if (randuri.recordCount() >= 2) {
        platform::Query facturi(db);
        // DISTINCT names an invoice once even if more than one of these payments is linked to it.
        facturi.setSql(QStringLiteral("SELECT DISTINCT f.nrfactura, f.datafactura FROM factura f JOIN factura_plati fp ON "
                                      "fp.idfactura = f.idfactura WHERE fp.idplata IN (")
                       + QLatin1String(randuriIncasare) + QStringLiteral(") ORDER BY f.datafactura, f.nrfactura"));
        legaParametri(facturi, incasare);
        facturi.open();
        QString text = QStringLiteral("Acest document de incasare apare la mai multe facturi.");
        for (int r = 0; r < facturi.recordCount(); ++r)
            text += facturi.fieldAt(r, 0).asString() + QStringLiteral(" din data ")
                + facturi.fieldAt(r, 1).asDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" ;      ");
        platform::ui::message(text + QStringLiteral("Nu poate fi sters. "), QStringLiteral("Atentionare"), Icon::Warning);
        return;
    }
    // From here on there is at most one collection row; 0 stands for none and switches off the
    // payment steps below.
    const int idPlata = randuri.isEmpty() ? 0 : randuri.field(0).asInteger();
    bool demarcheaza = false;
    if (idPlata > 0) {
        platform::Query cec(db);
        // An aggregate without GROUP BY returns exactly one row, so field(0) can be read even if
        // the payment has no invoice. The receipt marks of the linked invoices are joined into one
        // text, and finding this number in it decides whether the invoices are unmarked.
        cec.setSql(QStringLiteral("SELECT string_agg(COALESCE(f.cecchitanta, ''), '') FROM factura f JOIN factura_plati fp "
                                  "ON fp.idfactura = f.idfactura WHERE fp.idplata = :pidplata"));
        cec.setParam(QStringLiteral("pidplata"), idPlata);
        cec.open();
        demarcheaza = cec.field(0).asString().contains(nrDoc);
    }
    const ParametriSql plata{{QStringLiteral("pidplata"), idPlata}};
    try {
        platform::Transaction t(db);
        // This finds the invoices through factura_plati, so it must run before the links are
        // deleted further down.
        if (demarcheaza)
            executaSql(db, QStringLiteral("UPDATE factura SET cecchitanta = '', codmodplata = 0 WHERE idfactura IN "
                                       "(SELECT idfactura FROM factura_plati WHERE idplata = :pidplata)"),
                    plata);
        // The counter steps back just when this receipt holds the last number of its series and
        // year. With nrajuns at 57, deleting number 57 sets it to 56, and the number can be issued
        // again; deleting 55 matches no row, and the counter stays at 57.
        executaSql(db, QStringLiteral("UPDATE seriedoc SET nrajuns = nrajuns - 1 WHERE tipfactura = 'C' AND radacinaserie = "
                                   ":pserie AND anul = :panul AND nrajuns = :pnr"),
                {{QStringLiteral("pserie"), campCurent(QStringLiteral("serie"))},
                 {QStringLiteral("panul"), data.year()},
                 {QStringLiteral("pnr"), chiVechiQ->field(QStringLiteral("nr")).asInteger()}});
        // Without a collection row idPlata is 0, and the payment tables are left alone.
        if (idPlata > 0) {
            executaSql(db, QStringLiteral("DELETE FROM plati WHERE idplata = :pidplata"), plata);
            executaSql(db, QStringLiteral("DELETE FROM factura_plati WHERE idplata = :pidplata"), plata);
        }
        executaSql(db, QStringLiteral("DELETE FROM doc WHERE iddoc = :piddoc"), {{QStringLiteral("piddoc"), idDoc}});
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la stergere!\r\n") + e.message(), QStringLiteral("Atentie"));
        return;
    }
    platform::ui::message(QStringLiteral("Stergere realizata."), QStringLiteral("Atentie"));
    // The position is read before the refresh, while the deleted row still counts. Afterwards it
    // is capped to the new last row: deleting index 9 of ten rows leaves nine, so the selection
    // goes to index 8. An empty list has no row to select.
    const int rand = chiVechiQ->recNo();
    chiVechiQ->refresh();
    if (!chiVechiQ->isEmpty())
        chiVechiQ->setRecNo(qMin(rand, chiVechiQ->recordCount() - 1));
}

void TchiVechiFM::CorecteazaDATAdeintocmireachitantei1Click()
{
    // The calendar is modal, so the date is read once it has closed. The question comes afterwards
    // and defaults to No, so a date picked by mistake can still be dropped.
    platform::ui::showModal(calendarFM());
    const QDate data = calendarFM()->citesteData();
    if (platform::ui::ask({QStringLiteral("Mesaj"), QStringLiteral("ATENTIE!\r\nDoriti modificarea DATEI de intocmire a CHITANTEI?"),
                           Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
        != platform::ui::Yes)
        return;
    const int idDoc = idDocCurent();
    try {
        listaDocumenteEmise::schimbaData(idDoc, data);
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Modificare data NEREALIZATA!\r\n") + e.message(), QStringLiteral("Atentie"),
                              Icon::Warning);
        return;
    }
    platform::ui::message(QStringLiteral("Data a fost modificata cu SUCCES!\r\n\r\nATENTIE - daca lucrati cu stocuri dupa "
                                         "metoda FIFO\r\nva recomandam sa rulati REFACERE STOC din fereastra Gestiune->STOC ."));
    // The list is read again with the same period, so a receipt whose new date falls outside it
    // disappears from the list, and there is then no row to return to.
    recitesteLista(idDoc);
}

void TchiVechiFM::Corecteazaexplicatiilachitantaselectatacereprezinta1Click()
{
    // BitBtn3Click hides the panel but leaves the typed text in the box, so the stored description
    // is loaded again to discard an abandoned edit.
    reprezintaEB->setText(campCurent(QStringLiteral("obsnir")));
    panelReprezinta->setVisible(true);
}

void TchiVechiFM::BitBtn2Click()
{
    const int idDoc = idDocCurent();
    platform::Database &db = principalFM()->facturareDB;
    const ParametriSql p{{QStringLiteral("piddoc"), idDoc}, {QStringLiteral("ptext"), reprezintaEB->text()}};
    try {
        // The description is held twice, in doc and on the payment rows, and both copies change in
        // one transaction. The payments are found here by iddoc, not by number, date and partner
        // as in cancelling and deleting.
        platform::Transaction t(db);
        executaSql(db, QStringLiteral("UPDATE doc SET obsnir = :ptext WHERE iddoc = :piddoc"), p);
        executaSql(db, QStringLiteral("UPDATE plati SET observatii = :ptext WHERE iddoc = :piddoc"), p);
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Modificare NEREALIZATA!\r\n") + e.message(), QStringLiteral("Atentie"),
                              Icon::Warning);
        // On failure the panel stays open with the typed text, so the user can try again without
        // retyping it.
        return;
    }
    recitesteLista(idDoc);
    panelReprezinta->setVisible(false);
}

void TchiVechiFM::BitBtn3Click()
{
    panelReprezinta->setVisible(false);
}

void TchiVechiFM::AfiseazaNrRegComCUIbeneficiarpechitanta1Click()
{
    // This flag is read back in two places: chiVechiDSDataChange chooses the caption from it, and
    // vizualizBBClick decides whether to add the partner's registration data to the payer.
    listaDocumenteEmise::comutaAfisare(chiVechiQ, idDocCurent(), QStringLiteral("afisnrregcodf"));
}

void TchiVechiFM::AfiseazaechivalentRON1Click()
{
    // The afiscurschi flag decides in vizualizBBClick whether the text with the lei equivalent is
    // built.
    listaDocumenteEmise::comutaAfisare(chiVechiQ, idDocCurent(), QStringLiteral("afiscurschi"));
}

// Rebuilds the print data from the stored receipt and passes it to tiparesteChitanta. The button,
// a double click on the grid and the serial printing all come through here, so a change to the
// printed content affects the three of them.
void TchiVechiFM::vizualizBBClick()
{
    const int idDoc = idDocCurent();
    if (idDoc == 0)
        return;
    DateTiparireChitanta d;
    d.mod = 2;
    d.idDoc = idDoc;
    d.serie = campCurent(QStringLiteral("serie"));
    // With series "ABC" and number 12 the text is "Seria ABC nr. 12". Without a series the full
    // document number is used instead, as in "Seria nr. 12".
    d.numarText = d.serie.isEmpty() ? QString(QStringLiteral("Seria nr. ") + campCurent(QStringLiteral("nrdoc")))
                                    : QString(QStringLiteral("Seria ") + d.serie + QStringLiteral(" nr. ")
                                              + campCurent(QStringLiteral("nr")));
    // The equivalent is worked out just when the receipt asks for it; otherwise the text stays
    // empty.
    d.echivalent = campCurent(QStringLiteral("afiscurschi")) == QLatin1String("1")
        ? TiparireFacturaServ::formeazaTextEchivalentLei(idDoc)
        : QString();
    d.data = chiVechiQ->field(QStringLiteral("datadoc")).asDate().toString(QStringLiteral("dd.MM.yyyy"));
    d.platitor = campCurent(QStringLiteral("denfirma")).trimmed();
    // Two conditions must hold: the receipt's own flag and setting 48. With either one off, the
    // payer line is the partner's name alone.
    if (campCurent(QStringLiteral("afisnrregcodf")) == QLatin1String("1") && utilityFM()->citesteSetare(48))
        d.platitor += QStringLiteral("   ") + campCurent(QStringLiteral("nrregcom")).trimmed() + QLatin1Char(' ')
            + campCurent(QStringLiteral("codfiscal")).trimmed();
    d.adresa = campCurent(QStringLiteral("adrfirma")) + QStringLiteral(" - ") + campCurent(QStringLiteral("denjudet"));
    // The stored amount with the company's separators, as the receipt window
    // prints it; its words are read from that text.
    d.suma = formateazaSuma(chiVechiQ->field(QStringLiteral("valdoc")).asFloat());
    d.sumaPentruLitere = d.suma;
    d.reprezentand = campCurent(QStringLiteral("obsnir"));
    d.moneda = campCurent(QStringLiteral("codvaluta"));
    d.alteDate = campCurent(QStringLiteral("altedate"));
    d.idAngajat = chiVechiQ->field(QStringLiteral("idang")).asInteger();
    // A cancelled receipt can still be printed, but its title then says so.
    if (campCurent(QStringLiteral("stare")) == QLatin1String("A"))
        d.titluSufix = QStringLiteral(" *** ANULATA *** ");
    d.faraStampila = faraStampilaCB->isChecked();
    d.faraDateSuplimentare = tiparesteDateSuplimentareCB->isChecked();
    // The flag is false for a single view and true while printeazaInSerieBBClick is running.
    d.directLaImprimanta = printareInSerie;
    tiparesteChitanta(d);
}

void TchiVechiFM::printeazaInSerieBBClick()
{
    // Each receipt goes straight to the printer.
    printareInSerie = false;
    // The callback prints whichever row of chiVechiQ is current when it is called, and the flag is
    // set there, just before the print data is built.
    listaDocumenteEmise::tiparesteInSerie(chiVechiQ, [this] {
        printareInSerie = true;
        vizualizBBClick();
    });
    // Without this reset the next single receipt would also skip the preview step and go to the
    // printer.
    printareInSerie = false;
}

void TchiVechiFM::BitBtn4Click()
{
    // The subtitle is taken from the boxes as they stand at the click, while the rows come from
    // the grid, so it describes the list if the boxes have not been edited since the search.
    QString subtitlu = QStringLiteral("Perioada ") + delaEB->text() + QStringLiteral(" - ") + panalaEB->text();
    if (!beneficiarEB->text().trimmed().isEmpty())
        subtitlu += QStringLiteral(" firma ") + beneficiarEB->text().trimmed();
    office::exportaGridInExcel(DBGrid1, QStringLiteral("Lista CHTANTE INCASATE"), subtitlu);
}

void TchiVechiFM::BitBtn1Click()
{
    // An empty number box means that the period search filled the list, so the title carries the
    // period, and the partner and user filters go into the subtitle when they are filled.
    if (nrChitantaEB->text().trimmed().isEmpty()) {
        QString subtitlu;
        if (!beneficiarEB->text().trimmed().isEmpty())
            subtitlu += QStringLiteral(" Beneficiar ") + beneficiarEB->text().trimmed();
        if (!usernameEB->text().trimmed().isEmpty())
            subtitlu += QStringLiteral(" User ") + usernameEB->text().trimmed();
        office::exportaGridInExcel(DBGrid1,
                                   QStringLiteral("Lista CHITANTE") + QStringLiteral(" in perioada ") + delaEB->text()
                                       + QStringLiteral(" - ") + panalaEB->text(),
                                   subtitlu);
        return;
    }
    // After a search by number the period played no part, so the subtitle names the number
    // searched for instead.
    office::exportaGridInExcel(DBGrid1, QStringLiteral("Lista CHITANTE"),
                               QStringLiteral("Numar Chitanta ") + nrChitantaEB->text().trimmed());
}
