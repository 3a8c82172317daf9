/*
 * Lets the user search the partners by name and keep, for the selected one, a maximum amount in
 * each currency. The search text feeds firmeQ, its current row gives the partner id through
 * idFirmaCurenta, and that id feeds limiteQ, so a change of partner has to be followed by
 * afiseazaLimiteFirma. Adding and changing share one path: the menu opens the small panel, and
 * salveazaLimita decides which of the two it is. Both writing paths go straight to limitacreditare
 * and then read the limits again, as the grids hold no edits of their own.
 */
#include "cash/limitaCreditareFirma.h"
#include "cash/listaFirme.h"
#include "cash/parametriSql.h"

#include "admin/ajutorFerestre.h"
#include "app/principal.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// The widgets are built and laid out here in code and are children of the form, so Qt deletes them
// together with it. The handlers are connected last, once every control they touch exists.
TlimitaCreditareFirmaFM::TlimitaCreditareFirmaFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("limitaCreditareFirmaFM"));
    setWindowTitle(QStringLiteral("Stabileste limita creditare la firme"));
    resize(900, 600);
    platform::Database &db = principalFM()->facturareDB;
    firmeQ = new platform::Query(db, this);
    limiteQ = new platform::Query(db, this);
    valutaQ = new platform::Query(db, this);
    Edit1 = new QLineEdit(this);
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    // The grids are bound to their queries before either has any SQL. The columns are set later,
    // after each opening, in afiseazaBBClick and afiseazaLimiteFirma.
    DBGrid1->setDataset(firmeQ);
    DBGrid2 = new platform::ui::DbGrid(this);
    DBGrid2->setDataset(limiteQ);
    DBGrid2->setMaximumHeight(120);
    for (platform::ui::DbGrid *g : {DBGrid1, DBGrid2}) {
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // Both grids share this one menu. Its actions therefore work on the current rows of firmeQ and
    // limiteQ, not on the grid that was clicked.
    PopupMenu1 = new QMenu(this);
    AdaugaModificalimitaexistenta1 = PopupMenu1->addAction(QStringLiteral("Adauga/Modifica limita existenta"));
    Stergelimitadecreditarefaralimita1 = PopupMenu1->addAction(QStringLiteral("Sterge limita de creditare (fara limita)"));
    for (platform::ui::DbGrid *g : {DBGrid1, DBGrid2}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position arrives in the coordinates of the grid's viewport, not of its frame, so it
        // must be mapped through viewport() for the menu to open under the mouse.
        connect(g, &QWidget::customContextMenuRequested, this,
                [this, g](const QPoint &p) { PopupMenu1->popup(g->viewport()->mapToGlobal(p)); });
    }
    // Amount, currency and Save button are children of one panel, so a single setVisible shows or
    // hides them together.
    limitaCreditarePanel = new QWidget(this);
    valoareMaximaEB = new QLineEdit(limitaCreditarePanel);
    valutaDBLCB = new platform::ui::LookupCombo(limitaCreditarePanel);
    BitBtn2 = new QPushButton(QStringLiteral("Salveaza"), limitaCreditarePanel);
    auto *panou = new QHBoxLayout(limitaCreditarePanel);
    panou->addWidget(new QLabel(QStringLiteral("Valoare maxima"), limitaCreditarePanel));
    panou->addWidget(valoareMaximaEB);
    panou->addWidget(valutaDBLCB);
    panou->addWidget(new QLabel(QStringLiteral("Atentie! Stabiliti pentru fiecare moneda in care lucrati limita de "
                                               "creditare."),
                                limitaCreditarePanel),
                     1);
    panou->addWidget(BitBtn2);
    limitaCreditarePanel->setVisible(false);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *cautare = new QHBoxLayout;
    cautare->addWidget(new QLabel(QStringLiteral("Cautare dupa denumirea firmei: "), this));
    cautare->addWidget(Edit1, 1);
    cautare->addWidget(new QLabel(QStringLiteral("(contine)"), this));
    cautare->addWidget(afiseazaBB);
    auto *titluLimite = new QHBoxLayout;
    titluLimite->addWidget(new QLabel(QStringLiteral("Limita de creditare"), this));
    titluLimite->addWidget(new QLabel(QStringLiteral("(click dreapta pentru meniu Adaugare/Stergere)"), this));
    titluLimite->addStretch(1);
    auto *jos = new QHBoxLayout;
    jos->addStretch(1);
    jos->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cautare);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(titluLimite);
    layout->addWidget(DBGrid2);
    layout->addWidget(limitaCreditarePanel);
    layout->addLayout(jos);

    // The search compares denfirma without upper(), so the letters are raised here as they are
    // typed.
    onKeyPress(Edit1, [](QChar &tasta) { tasta = tasta.toUpper(); });
    // The search runs again at each change of the text, so every character typed costs one query
    // on the partner table. The button serves to run it again with the same text.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { afiseazaBBClick(); });
    // Enter is only reported back as handled. It does not save: the limit is written by the
    // Salveaza button alone.
    onKeyDown(valoareMaximaEB, [](int tasta, Qt::KeyboardModifiers) {
        return tasta == Qt::Key_Return || tasta == Qt::Key_Enter;
    });
    // Single keys are filtered here, not the whole text: digits, Backspace (8), comma and minus
    // pass, any other key is replaced by a null character and a message is shown. A text such as
    // "5-" still gets through and is stopped by the conversion in salveazaLimita.
    onKeyPress(valoareMaximaEB, [](QChar &tasta) {
        if (tasta.isDigit() || tasta == QChar(8) || tasta == QLatin1Char(',') || tasta == QLatin1Char('-'))
            return;
        tasta = QChar();
        platform::ui::message(QStringLiteral("Cantitatea accepta numai CIFRE !"), QStringLiteral("Mesaj"));
    });
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this](int) { afiseazaLimiteFirma(); });
    // This is a second way into the same reload. Running it twice for one move only repeats the
    // SELECT.
    interfata::laTastaEliberata(DBGrid1, [this] { afiseazaLimiteFirma(); });
    connect(AdaugaModificalimitaexistenta1, &QAction::triggered, this, [this] { AdaugaModificalimitaexistenta1Click(); });
    connect(Stergelimitadecreditarefaralimita1, &QAction::triggered, this,
            [this] { Stergelimitadecreditarefaralimita1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });
}

TlimitaCreditareFirmaFM::~TlimitaCreditareFirmaFM() = default;

TlimitaCreditareFirmaFM *limitaCreditareFirmaFM()
{
    return platform::ui::instance<TlimitaCreditareFirmaFM>();
}

void TlimitaCreditareFirmaFM::FormShow()
{
    // The search runs with whatever text the field still holds, so the list is read again at each
    // showing.
    afiseazaBBClick();
}

void TlimitaCreditareFirmaFM::FormActivate()
{
    TutilityFM *u = utilityFM();
    // The object name set in the constructor is passed here, so renaming it there also changes
    // what is registered.
    u->inregistreazaFereastra(objectName(), QStringLiteral("Limite de creditare ale firmelor"), windowTitle(), 1,
                              QStringLiteral("cash"));
    u->verificaDreptFereastra(this);
}

int TlimitaCreditareFirmaFM::idFirmaCurenta() const
{
    // Returns 0 when the list is closed or the search found nobody. Callers pass the 0 on as an
    // id, so afiseazaLimiteFirma then asks for the limits of partner 0.
    return firmeQ->isActive() && !firmeQ->isEmpty() ? firmeQ->field(QStringLiteral("idfirma")).asInteger() : 0;
}

void TlimitaCreditareFirmaFM::afiseazaBBClick()
{
    firmeQ->close();
    // The left joins keep partners that have no county or country filled in. Partners with an end
    // date are left out, so no limit can be set for them from this window.
    firmeQ->setSql(QStringLiteral("SELECT f.idfirma, f.denfirma, f.codfiscal, f.nrregcom, f.adrfirma, j.denjudet, t.dentara "
                                  "FROM firma f LEFT JOIN tara t ON t.codtara = f.codtara LEFT JOIN judet j ON j.codjudet = "
                                  "f.codjudet WHERE f.enddate IS NULL AND f.denfirma LIKE :pdenfirma "
                                  "ORDER BY f.denfirma, j.denjudet"));
    firmeQ->setParam(QStringLiteral("pdenfirma"), listaFirme::tipar(Edit1->text()));
    firmeQ->open();
    DBGrid1->setColumns({QStringLiteral("denfirma"), QStringLiteral("codfiscal"), QStringLiteral("nrregcom"),
                         QStringLiteral("adrfirma"), QStringLiteral("denjudet"), QStringLiteral("dentara")},
                        {QStringLiteral("Denumire firma"), QStringLiteral("Cod Fiscal"), QStringLiteral("Nr.Reg.Comertului"),
                         QStringLiteral("Adresa firma"), QStringLiteral("Judet"), QStringLiteral("Tara")});
    // The new result has a new current row, so the limits below must be read again or they would
    // still belong to the partner selected before.
    afiseazaLimiteFirma();
}

void TlimitaCreditareFirmaFM::afiseazaLimiteFirma()
{
    limiteQ->close();
    // idfirma is selected although the grid does not show it: the deletion takes the partner id
    // from this row.
    limiteQ->setSql(QStringLiteral("SELECT idfirma, valcreditare, codvaluta FROM limitacreditare WHERE idfirma = :pidfirma "
                                   "ORDER BY codvaluta"));
    limiteQ->setParam(QStringLiteral("pidfirma"), idFirmaCurenta());
    limiteQ->open();
    DBGrid2->setColumns({QStringLiteral("valcreditare"), QStringLiteral("codvaluta")},
                        {QStringLiteral("Valoare maxima"), QStringLiteral("Moneda")});
}

void TlimitaCreditareFirmaFM::AdaugaModificalimitaexistenta1Click()
{
    limitaCreditarePanel->setVisible(true);
    valutaQ->close();
    valutaQ->setSql(QStringLiteral("SELECT codvaluta FROM valuta ORDER BY ordine, codvaluta"));
    valutaQ->open();
    // The panel starts on the first currency by ordine, whichever limit is selected in the lower
    // grid. The user chooses the currency, and that choice decides whether saving adds a limit or
    // changes one.
    valutaDBLCB->setDataset(valutaQ, QStringLiteral("codvaluta"), QStringLiteral("codvaluta"));
    // With an empty currency table the index is -1, which leaves nothing selected.
    valutaDBLCB->setCurrentIndex(valutaQ->isEmpty() ? -1 : 0);
    valoareMaximaEB->setFocus();
}

void TlimitaCreditareFirmaFM::BitBtn2Click()
{
    salveazaLimita();
}

void TlimitaCreditareFirmaFM::salveazaLimita()
{
    const QString text = valoareMaximaEB->text().trimmed();
    // An empty amount counts as giving up: the panel closes and the stored limit stays as it was.
    // Removing a limit is the job of the other menu action.
    if (text.isEmpty()) {
        limitaCreditarePanel->setVisible(false);
        return;
    }
    bool ok = false;
    // Only whole numbers are taken. "1500" gives 1500, while "12,5" passes the key filter but
    // leaves ok false.
    const int valoare = text.toInt(&ok);
    if (!ok) {
        // Nothing is written; the panel stays open.
        platform::ui::error(QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value"),
                            QStringLiteral("Eroare"));
        return;
    }
    // The id is read before anything is reloaded, because it is needed again to find the partner's
    // row after the refresh.
    const int idFirma = idFirmaCurenta();
    const QString moneda = valutaDBLCB->keyValue();
    platform::Database &db = principalFM()->facturareDB;
    // One set of parameters serves both statements below, so both must keep using the same three
    // names.
    const ParametriSql p{{QStringLiteral("pidfirma"), idFirma},
                         {QStringLiteral("pvalcreditare"), valoare},
                         {QStringLiteral("pcodvaluta"), moneda}};
    // The insert is tried first and its failure leads to the update, so changing a limit depends
    // on the table refusing a second row for the same partner and currency. With 1000 stored in
    // EUR and 1500 entered, the insert is refused and the update sets 1500. An error from the
    // update is not caught here, so the panel then stays open.
    try {
        executaSql(db,
                   QStringLiteral("INSERT INTO limitacreditare (idfirma, valcreditare, codvaluta) VALUES (:pidfirma, "
                                  ":pvalcreditare, :pcodvaluta)"),
                   p);
    } catch (const platform::DbError &) {
        // A limit in that currency exists: it is changed.
        executaSql(db,
                   QStringLiteral("UPDATE limitacreditare SET valcreditare = :pvalcreditare WHERE idfirma = :pidfirma AND "
                                  "codvaluta = :pcodvaluta"),
                   p);
    }
    firmeQ->refresh();
    // The refresh can move the current row. The partner must be found again before
    // afiseazaLimiteFirma, which reads the limits of whichever row is current.
    firmeQ->locate(QStringLiteral("idfirma"), idFirma);
    afiseazaLimiteFirma();
    valutaQ->close();
    limitaCreditarePanel->setVisible(false);
}

void TlimitaCreditareFirmaFM::Stergelimitadecreditarefaralimita1Click()
{
    // The menu opens over an empty grid too, so a partner without limits must end here before the
    // fields of the row are read.
    if (!limiteQ->isActive() || limiteQ->isEmpty())
        return;
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("DELETE FROM limitacreditare WHERE idfirma = :pidfirma AND codvaluta = :pcodvaluta"));
    // Both halves of the key come from the selected limit row, so exactly the currency shown there
    // loses its limit and the partner's other currencies keep theirs.
    q.setParam(QStringLiteral("pidfirma"), limiteQ->field(QStringLiteral("idfirma")).asInteger());
    q.setParam(QStringLiteral("pcodvaluta"), limiteQ->field(QStringLiteral("codvaluta")).asString());
    q.exec();
    // Only the limits changed, so the partner list is not reopened and keeps its current row.
    afiseazaLimiteFirma();
}
