/*
 * Lists issued DP and DI documents from the doc table and acts on the selected one. Both searches,
 * by period and by number, end in deschideLista, which rewrites and reopens chiVechiQ. The row
 * that query stands on is the shared state: the handlers read it through idDocCurent and
 * campCurent, and those that act on one document return at once when there is no row. Cancelling
 * and deleting write inside a transaction and refresh the list after the commit, while printing
 * passes on just the iddoc.
 */
#include "cash/dispozitiepiVechi.h"
#include "cash/listaDocumenteEmise.h"
#include "cash/parametriSql.h"
#include "cash/tiparireDispozitie.h"

#include "admin/ajutorFerestre.h"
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

#include <QAction>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using platform::ui::Icon;
// Builds the widgets, menu, layout and connections but loads no rows; FormShow does that. What is
// created here has the form as its parent, so Qt destroys it with the form and the destructor has
// nothing to do.
TdispozitiepiVechiFM::TdispozitiepiVechiFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    // FormActivate registers the window under this name, so changing it changes the identity the
    // window is registered with.
    setObjectName(QStringLiteral("dispozitiepiVechiFM"));
    setWindowTitle(QStringLiteral("Lista Dispozitii de Plata/Incasare emise"));
    resize(900, 600);
    chiVechiQ = new platform::Query(principalFM()->facturareDB, this);
    delaEB = new QLineEdit(this);
    panalaEB = new QLineEdit(this);
    beneficiarEB = new QLineEdit(this);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    nrChitantaEB = new QLineEdit(this);
    okBB = new QPushButton(QStringLiteral("Ok"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    // The grid shows the same query the handlers read, so the list and the actions work on one
    // result set.
    DBGrid1->setDataset(chiVechiQ);
    vizualizBB = new QPushButton(QStringLiteral("Vizualizare DISPOZITIE"), this);
    printeazaInSerieBB = new QPushButton(QStringLiteral("Printeaza In Serie Toate DISPOZITIILE"), this);
    BitBtn1 = new QPushButton(this);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    PopupMenu1 = new QMenu(this);
    AnuleazaDocumentulselectat1 = PopupMenu1->addAction(QStringLiteral("Anuleaza Documentul selectat"));
    AfiseazaechivalentRON1 = PopupMenu1->addAction(QStringLiteral("Afiseaza echivalent RON"));
    // Starts hidden; chiVechiDSDataChange shows it once the current row is in a currency other
    // than RON.
    AfiseazaechivalentRON1->setVisible(false);
    CorecteazaDATA1 = PopupMenu1->addAction(QStringLiteral("Corecteaza DATA de intocmire a documentului"));
    QAction *separator = PopupMenu1->addSeparator();
    StergeDocumentulselectat1 = PopupMenu1->addAction(QStringLiteral("Sterge Documentul selectat"));
    // Shown by the options window (option 94).
    for (QAction *a : {separator, StergeDocumentulselectat1}) {
        // The separator is hidden and tagged together with the delete action, so the menu does not
        // end in a stray line while deletion is unavailable.
        a->setVisible(false);
        a->setProperty("stergereDocument", true);
    }
    // Without this policy Qt does not emit customContextMenuRequested. For a scrolling view the
    // point arrives in viewport coordinates, which is why it is mapped through viewport() and not
    // through the grid itself.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    auto *grup = new QGroupBox(QStringLiteral(" Afiseaza dispozitiile de plata/incasare emise in perioada "), this);
    auto *filtre = new QGridLayout(grup);
    interfata::adaugaRand(filtre, 0, QStringLiteral("De la data"), delaEB);
    interfata::adaugaRand(filtre, 0, QStringLiteral("Pana la data"), panalaEB, 2);
    interfata::adaugaRand(filtre, 1, QStringLiteral("La beneficiar"), beneficiarEB);
    filtre->addWidget(afiseazaBB, 1, 3);
    filtre->addWidget(BitBtn1, 0, 4);
    auto *grupNumar = new QGroupBox(QStringLiteral("  Cauta dupa Numar"), grup);
    auto *numar = new QHBoxLayout(grupNumar);
    numar->addWidget(nrChitantaEB);
    numar->addWidget(okBB);
    filtre->addWidget(grupNumar, 2, 0, 1, 4);
    auto *jos = new QHBoxLayout;
    jos->addWidget(vizualizBB);
    jos->addWidget(printeazaInSerieBB);
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grup);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(jos);

    listaDocumenteEmise::leagaPerioada(delaEB, panalaEB);
    // Letters become capitals as they are typed, in line with the UPPER() on the column in
    // okBBClick.
    onKeyPress(nrChitantaEB, [](QChar &tasta) { tasta = tasta.toUpper(); });
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(okBB, &QPushButton::clicked, this, [this] { okBBClick(); });
    connect(AnuleazaDocumentulselectat1, &QAction::triggered, this, [this] { AnuleazaDocumentulselectat1Click(); });
    connect(AfiseazaechivalentRON1, &QAction::triggered, this, [this] { AfiseazaechivalentRON1Click(); });
    connect(CorecteazaDATA1, &QAction::triggered, this, [this] { CorecteazaDATA1Click(); });
    connect(StergeDocumentulselectat1, &QAction::triggered, this, [this] { StergeDocumentulselectat1Click(); });
    connect(vizualizBB, &QPushButton::clicked, this, [this] { vizualizBBClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { vizualizBBClick(); });
    connect(printeazaInSerieBB, &QPushButton::clicked, this, [this] { printeazaInSerieBBClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
    // The current row can change by moving within the list or by reopening it, so both signals
    // refresh the menu entry.
    connect(chiVechiQ, &platform::Query::moved, this, [this] { chiVechiDSDataChange(); });
    connect(chiVechiQ, &platform::Query::reopened, this, [this] { chiVechiDSDataChange(); });
}

TdispozitiepiVechiFM::~TdispozitiepiVechiFM() = default;

TdispozitiepiVechiFM *dispozitiepiVechiFM()
{
    return platform::ui::instance<TdispozitiepiVechiFM>();
}

// The default period has to be filled in first, because afiseazaBBClick checks and reads both date
// boxes.
void TdispozitiepiVechiFM::FormShow()
{
    listaDocumenteEmise::perioadaImplicita(delaEB, panalaEB);
    afiseazaBBClick();
}

// Runs at each activation: the window is registered first, and then the right to it is checked.
void TdispozitiepiVechiFM::FormActivate()
{
    TutilityFM *u = utilityFM();
    u->inregistreazaFereastra(objectName(), QStringLiteral("Situatie dispozitii de plata si incasare emise"),
                              windowTitle(), 1, QStringLiteral("cash"));
    u->verificaDreptFereastra(this);
}

// Gives 0 when the query is closed or empty, which the handlers take as "nothing selected".
// isActive is tested first, so no field is read from a closed query.
int TdispozitiepiVechiFM::idDocCurent() const
{
    return chiVechiQ->isActive() && !chiVechiQ->isEmpty() ? chiVechiQ->field(QStringLiteral("iddoc")).asInteger() : 0;
}

// Same guard as idDocCurent, with an empty string for no row. A caller that must tell an empty
// field from a missing row has to check idDocCurent as well.
QString TdispozitiepiVechiFM::campCurent(const QString &nume) const
{
    return chiVechiQ->isActive() && !chiVechiQ->isEmpty() ? chiVechiQ->field(nume).asString() : QString();
}

// conditie is pasted straight into the WHERE clause, so it must start with AND and end with a
// space. Text typed by the user belongs in parametri, where it is bound as a value and not read as
// SQL.
void TdispozitiepiVechiFM::deschideLista(const QString &conditie, const ParametriSql &parametri)
{
    chiVechiQ->close();
    // The denfirma column is computed: stare '1' gives the plain name, 'A' the name with the
    // cancelled mark, and another state an empty string. The beneficiary filter works on
    // f.denfirma, so a search never matches the mark. The LEFT JOINs keep documents whose firm or
    // county is not found.
    chiVechiQ->setSql(
        QStringLiteral("SELECT d.nrdoc, d.tipdoc, d.iddoc, d.idfirma, d.afisnrregcodf, f.nrregcom, f.codfiscal, d.stare, "
                       "d.datadoc, d.valdoc, d.obsnir, d.idang, f.adrfirma, j.denjudet, d.codvaluta, d.serie, d.nr, "
                       "EXTRACT(year FROM d.datadoc) AS an, d.afiscurschi, "
                       "CAST(CASE WHEN d.stare = '1' THEN f.denfirma WHEN d.stare = 'A' THEN f.denfirma || "
                       "' *** DOCUMENT ANULAT ***' ELSE '' END AS varchar(254)) AS denfirma "
                       "FROM doc d LEFT JOIN firma f ON f.idfirma = d.idfirma LEFT JOIN judet j ON j.codjudet = f.codjudet "
                       "WHERE d.tipdoc IN ('DP', 'DI') ")
        + conditie + utilityFM()->construiesteFiltruTipuriSiSerii(QStringLiteral("d.tipdoc"), QStringLiteral("d.serie"))
        + QStringLiteral(" ORDER BY d.nrdoc"));
    // Binding comes after setSql, when the placeholders exist, and before open, which needs their
    // values.
    legaParametri(*chiVechiQ, parametri);
    chiVechiQ->open();
    // The two lists run in parallel: the title at a position belongs to the field at the same
    // position, so add or remove entries in both.
    DBGrid1->setColumns({QStringLiteral("tipdoc"), QStringLiteral("nrdoc"), QStringLiteral("datadoc"),
                         QStringLiteral("denfirma"), QStringLiteral("valdoc"), QStringLiteral("codvaluta")},
                        {QStringLiteral("Tip Doc"), QStringLiteral("Nr.doc."), QStringLiteral("Data"),
                         QStringLiteral("Cumparator"), QStringLiteral("Valoare"), QStringLiteral("Moneda")});
    listaDocumenteEmise::coloreazaAnulate(DBGrid1, chiVechiQ);
}

// Searches by period, with the beneficiary as an optional extra condition. The number box is
// emptied because this search does not use it. An invalid period stops here and leaves the
// previous list in place.
void TdispozitiepiVechiFM::afiseazaBBClick()
{
    nrChitantaEB->clear();
    if (!listaDocumenteEmise::verificaPerioada(delaEB, panalaEB))
        return;
    TutilityFM *u = utilityFM();
    // BETWEEN takes in both ends, so documents dated on the first or the last day are listed too.
    QString conditie = QStringLiteral("AND d.datadoc BETWEEN CAST(:pdela AS DATE) AND CAST(:ppanala AS DATE) ");
    ParametriSql p{{QStringLiteral("pdela"), u->convertesteDataPentruSql(delaEB->text().trimmed())},
                {QStringLiteral("ppanala"), u->convertesteDataPentruSql(panalaEB->text().trimmed())}};
    // Added only for a non-blank name. With it, documents without a firm drop out, since LIKE on a
    // NULL name is not true.
    if (!beneficiarEB->text().trimmed().isEmpty()) {
        conditie += QStringLiteral("AND UPPER(f.denfirma) LIKE :pbeneficiar ");
        p.append({QStringLiteral("pbeneficiar"), tiparCautare(beneficiarEB->text())});
    }
    deschideLista(conditie, p);
}

// Searches by number alone: the period and beneficiary boxes do not narrow the result. A blank
// number is refused before the query is touched.
void TdispozitiepiVechiFM::okBBClick()
{
    if (nrChitantaEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Alegeti numarul dispozitiei (sau o parte)."));
        return;
    }
    deschideLista(QStringLiteral("AND UPPER(d.nrdoc) LIKE :pnrdoc "), {{QStringLiteral("pnrdoc"), tiparCautare(nrChitantaEB->text())}});
}

void TdispozitiepiVechiFM::chiVechiDSDataChange()
{
    const QString moneda = campCurent(QStringLiteral("codvaluta")).trimmed();
    // The id test is needed because an empty list gives an empty currency, which also differs from
    // "RON" and would show the entry with no document behind it.
    AfiseazaechivalentRON1->setVisible(idDocCurent() > 0 && moneda.compare(QLatin1String("RON"), Qt::CaseInsensitive) != 0);
    // The text names what a click will do, not the present state: with afiscurschi at "1" the
    // equivalent is being shown, so the entry offers to stop showing it.
    AfiseazaechivalentRON1->setText(campCurent(QStringLiteral("afiscurschi")) == QLatin1String("1")
                                        ? QStringLiteral("NU Afiseaza echivalent RON pe dispozitie")
                                        : QStringLiteral("Afiseaza echivalent RON pe dispozitie"));
}

// Cancelling keeps the row in doc, marked with stare 'A', so the number stays visible in the list;
// its payment is removed. A document already cancelled is turned away before the question.
void TdispozitiepiVechiFM::AnuleazaDocumentulselectat1Click()
{
    const int idDoc = idDocCurent();
    if (idDoc == 0)
        return;
    if (campCurent(QStringLiteral("stare")) == QLatin1String("A")) {
        platform::ui::message(QStringLiteral("Aceasta chitanta este deja ANULATA."), QString(), Icon::Warning);
        return;
    }
    const QString nrDoc = campCurent(QStringLiteral("nrdoc"));
    // Cancel is the default button, so pressing Enter out of habit does not cancel the document.
    if (platform::ui::ask({QStringLiteral("         ***  A T E N T I E  ***   "),
                           QStringLiteral("Anulati DISPOZITIA nr. - ") + nrDoc + QStringLiteral(".\n\n     ** Continuati? **"),
                           Icon::Error, platform::ui::Ok | platform::ui::Cancel, platform::ui::Cancel})
        != platform::ui::Ok)
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        // The state change and the payment removal belong together. The commit comes last, so a
        // DbError in either statement skips it and leads to the message below.
        platform::Transaction t(db);
        executaSql(db, QStringLiteral("UPDATE doc SET stare = 'A' WHERE iddoc = :piddoc"), {{QStringLiteral("piddoc"), idDoc}});
        // A payment has to match the number, the date and the iddoc to be removed. The date is
        // sent as ISO text, for example 2024-03-05, which the CAST reads the same way whatever the
        // local date format.
        executaSql(db,
                QStringLiteral("DELETE FROM plati WHERE nrdocplata = :pnrdoc AND datadocplata = CAST(:pdata AS DATE) "
                               "AND iddoc = :piddoc"),
                {{QStringLiteral("pnrdoc"), nrDoc},
                 {QStringLiteral("pdata"), chiVechiQ->field(QStringLiteral("datadoc")).asDate().toString(Qt::ISODate)},
                 {QStringLiteral("piddoc"), idDoc}});
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Documentul nu a fost anulat!\r\n") + e.message(), QStringLiteral("Eroare"));
        return;
    }
    chiVechiQ->refresh();
    chiVechiQ->first();
}

// Unlike cancelling, this removes the document row itself, and its number may become free again.
// The values come from the current row, so they must be read before the refresh at the end.
void TdispozitiepiVechiFM::StergeDocumentulselectat1Click()
{
    const int idDoc = idDocCurent();
    if (idDoc == 0)
        return;
    if (platform::ui::ask({QString(), QStringLiteral("Doriti sa STERGETI DISPOZITIA nr. - ") + campCurent(QStringLiteral("nrdoc"))
                                          + QStringLiteral(".\n\n     ** Stergeti? **"),
                           Icon::Question, platform::ui::Yes | platform::ui::No, platform::ui::No})
        != platform::ui::Yes)
        return;
    platform::Database &db = principalFM()->facturareDB;
    try {
        platform::Transaction t(db);
        // The counter steps back only if this document holds the last number reached. With nr 57
        // and nrajuns 57 it becomes 56; with nrajuns already 60 the WHERE matches nothing, the
        // counter stays and 57 remains a gap. The year is taken from the document's date, not from
        // today.
        executaSql(db,
                QStringLiteral("UPDATE seriedoc SET nrajuns = nrajuns - 1 WHERE tipfactura = :ptip AND radacinaserie = "
                               ":pserie AND anul = :panul AND nrajuns = :pnr"),
                {{QStringLiteral("ptip"), campCurent(QStringLiteral("tipdoc")).trimmed()},
                 {QStringLiteral("pserie"), campCurent(QStringLiteral("serie"))},
                 {QStringLiteral("panul"), chiVechiQ->field(QStringLiteral("datadoc")).asDate().year()},
                 {QStringLiteral("pnr"), chiVechiQ->field(QStringLiteral("nr")).asInteger()}});
        // Payments go before the document they refer to, so no statement leaves a payment row
        // pointing to a missing iddoc.
        executaSql(db, QStringLiteral("DELETE FROM plati WHERE iddoc = :piddoc"), {{QStringLiteral("piddoc"), idDoc}});
        executaSql(db, QStringLiteral("DELETE FROM doc WHERE iddoc = :piddoc"), {{QStringLiteral("piddoc"), idDoc}});
        t.commit();
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Eroare la stergere!\r\n") + e.message(), QStringLiteral("Atentie"));
        return;
    }
    platform::ui::message(QStringLiteral("Stergere realizata."), QStringLiteral("Atentie"));
    chiVechiQ->refresh();
}

// The date is picked first and confirmed afterwards, so answering No leaves the document as it
// was. idDoc is read before the dialogs open and is used for both the update and the return to the
// row.
void TdispozitiepiVechiFM::CorecteazaDATA1Click()
{
    const int idDoc = idDocCurent();
    if (idDoc == 0)
        return;
    platform::ui::showModal(calendarFM());
    const QDate data = calendarFM()->citesteData();
    if (platform::ui::ask({QStringLiteral("Mesaj"), QStringLiteral("ATENTIE!\r\nDoriti modificarea DATEI de intocmire a DISPOZITIEI?"),
                           Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No})
        != platform::ui::Yes)
        return;
    try {
        listaDocumenteEmise::schimbaData(idDoc, data);
    } catch (const platform::DbError &e) {
        platform::ui::message(QStringLiteral("Modificare data NEREALIZATA!\r\n") + e.message(), QStringLiteral("Atentie"),
                              Icon::Warning);
        return;
    }
    platform::ui::message(QStringLiteral("Data a fost modificata cu SUCCES!"), QStringLiteral("Mesaj"));
    chiVechiQ->refresh();
    // The refresh may lose the position, so the document is looked up again by id. If the new date
    // falls outside the listed period, it is no longer in the result to be found.
    chiVechiQ->locate(QStringLiteral("iddoc"), idDoc);
}

// Switches the same afiscurschi flag from which chiVechiDSDataChange takes the wording of the menu
// entry.
void TdispozitiepiVechiFM::AfiseazaechivalentRON1Click()
{
    const int idDoc = idDocCurent();
    if (idDoc == 0)
        return;
    listaDocumenteEmise::comutaAfisare(chiVechiQ, idDoc, QStringLiteral("afiscurschi"));
}

// Prints the document on the current row. The button, a double click in the grid and the serial
// printing all end here.
void TdispozitiepiVechiFM::vizualizBBClick()
{
    const int idDoc = idDocCurent();
    if (idDoc == 0)
        return;
    bool inPrevizualizare = false;
    tiparesteDispozitieCasa(idDoc, 0, inPrevizualizare);
}

// The callback carries no document: it prints whichever row chiVechiQ stands on when it is called,
// so the printing depends on the query being moved between calls.
void TdispozitiepiVechiFM::printeazaInSerieBBClick()
{
    listaDocumenteEmise::tiparesteInSerie(chiVechiQ, [this] { vizualizBBClick(); });
}

void TdispozitiepiVechiFM::BitBtn1Click()
{
    office::exportaGridInExcel(DBGrid1, QStringLiteral("Lista Dispozitii de Plata/Incasare"),
                               QStringLiteral("Emise in perioada ") + delaEB->text() + QStringLiteral(" - ")
                                   + panalaEB->text());
}
