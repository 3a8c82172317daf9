// The buyer panel of the invoice window: the partner search, the buyer row
// and everything that follows it (accounts, blocked-partner warning, group
// discounts, payment term, unpaid-balance note, remarks, last dispatch), and
// the partner windows opened from the panel.
#include "invoicing/facturaServ.h"

#include "app/principal.h"
#include "catalog/prelClienti.h"
#include "common/office/officeLookups.h"
#include "common/utility.h"
#include "invoicing/facturaServFerestre.h"
#include "platform/ui/eventfilter.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTimer>

#include <stdexcept>

namespace facturaserv {

// Hands out one shared set of callbacks, built on the first call. A callback may be unset, so the
// click handlers at the end test theirs before calling it.
FerestreExterne &ferestreExterne()
{
    static FerestreExterne ferestre;
    return ferestre;
}

} // namespace facturaserv

namespace {


// Rows of a partner's delivery point are drawn in bold.
class DelegatRandPunctLucru : public QStyledItemDelegate
{
public:
    // The window is passed as parent because a Qt view does not take ownership of its delegate;
    // the window deletes it.
    DelegatRandPunctLucru(TfacturaServFM *fereastra)
        : QStyledItemDelegate(fereastra)
        , m_fereastra(fereastra)
    {
    }

protected:
    // The base call comes first because it fills the option, font included; bold set before it
    // could be overwritten. The view's row number is used directly as the record number in the
    // list.
    void initStyleOption(QStyleOptionViewItem *optiune, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(optiune, index);
        if (m_fereastra->esteRandPunctLucru(index.row()))
            optiune->font.setBold(true);
    }

private:
    TfacturaServFM *m_fereastra;
};

// Reads a field as text and gives an empty string when the query is closed or has no such field,
// so callers can use it before a first search.
QString textCamp(const platform::Query *q, const char *camp)
{
    if (!q->isActive() || !q->hasField(QLatin1String(camp)))
        return QString();
    return q->field(QLatin1String(camp)).asString();
}

QString dataZzLlAaaa(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// Builds the parts the panel needs in code, then wires the events. reduceriGrupeQ and its grid
// must exist before the list's signals are connected, because the buyer change uses both.
void TfacturaServFM::initCumparator()
{
    // The captions of the search boxes (the locality box is never shown).
    Edit1->setPlaceholderText(QStringLiteral("Cautare dupa Denumire firma"));
    Edit2->setPlaceholderText(QStringLiteral("Cod Fiscal/CNP"));
    Edit4->setPlaceholderText(QStringLiteral("Adresa strada nr ..."));
    Edit5->setPlaceholderText(QStringLiteral("NrRegComert"));
    Edit3->setVisible(false);
    BitBtn3->setText(QStringLiteral("Adauga / Modifica         Date Cumparator         "));
    BitBtn3->setToolTip(QStringLiteral("Selecteaza / Adauga / Modifica Date Firma"));

    Button1 = new QPushButton(QStringLiteral("X"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Ascude mesajul de atentionare"));
    // Adding the button to the layout makes it a child of the panel, so it is shown and hidden
    // together with the warning.
    if (firmaBlocataPanel->layout())
        firmaBlocataPanel->layout()->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    // The query is prepared here but left closed: pidfirma gets its value at each buyer change,
    // which also opens or refreshes the rows.
    reduceriGrupeQ = new platform::Query(principalFM()->facturareDB, this);
    reduceriGrupeQ->setObjectName(QStringLiteral("reduceriGrupeQ"));
    reduceriGrupeQ->setSql(QStringLiteral(
        "SELECT * FROM coefgrupafirma AS cgf LEFT JOIN firma AS f ON cgf.idfirma = f.idfirma LEFT JOIN grupaprodus "
        "AS gp ON cgf.idgrupaprodus = gp.idgrupaprodus LEFT JOIN coeficienti AS c ON cgf.idcoef = c.idcoef WHERE "
        "cgf.idfirma = :pidfirma ORDER BY gp.dengrupaprodus"));
    reduceriGrupeDBG = new platform::ui::DbGrid(this);
    reduceriGrupeDBG->setObjectName(QStringLiteral("reduceriGrupeDBG"));
    reduceriGrupeDBG->setDataset(reduceriGrupeQ);
    // Hidden until a buyer change finds at least one group discount for the partner.
    reduceriGrupeDBG->setVisible(false);
    if (Panel1->layout())
        Panel1->layout()->addWidget(reduceriGrupeDBG);

    // The inchis IS NULL condition keeps accounts that have a value in that column out of the
    // list.
    contbancaQ->setSql(QStringLiteral(
        "select cb.nrcont, b.denbanca, cb.idbanca, cb.idcontbanca from contbanca AS cb LEFT JOIN banca AS b ON "
        "cb.idbanca=b.idbanca where cb.idfirma=:pidfirma and cb.inchis is NULL order by denbanca"));
    DBGrid2->setColumns({QStringLiteral("nrcont"), QStringLiteral("denbanca")},
                        {QStringLiteral("Cod IBAN"), QStringLiteral("Denumire Banca")}, {188, 140});

    // Field names, captions and widths are three parallel lists of twelve entries, matched by
    // position. A column added or moved in one must be added or moved in the other two.
    DBGrid1->setColumns(
        {QStringLiteral("ordine"), QStringLiteral("denfirma"), QStringLiteral("nrregcom"), QStringLiteral("codfiscal"),
         QStringLiteral("adrfirma"), QStringLiteral("denjudet"), QStringLiteral("dentara"),
         QStringLiteral("denfirmapunctlucru"), QStringLiteral("adrfirmapunctlucru"),
         QStringLiteral("codfiscalpunctlucru"), QStringLiteral("codjudetpunctlucru"),
         QStringLiteral("codtarapunctlucru")},
        {QStringLiteral("Ord"), QStringLiteral("Denumire firma"), QStringLiteral("NrRegComert"),
         QStringLiteral("Cod Fiscal/CNP"), QStringLiteral("Adresa"), QStringLiteral("Judet"), QStringLiteral("Tara"),
         QStringLiteral("Punct lucru"), QStringLiteral("Adresa punct lucru"), QStringLiteral("CodFiscalPunctLucru"),
         QStringLiteral("Judet Punct  Lucru"), QStringLiteral("Tara Punct Lucru")},
        {1, 148, 67, 80, 180, 60, 60, 60, 100, 60, 60, 60});
    DBGrid1->setItemDelegate(new DelegatRandPunctLucru(this));
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coloana) { DBGrid1TitleClick(coloana); });

    // The grid's pop-up menu.
    Agendafirma1 = agendaFirmaPM->addAction(QStringLiteral("Agenda firma"));
    Stabilestelimitadecreditare1 = agendaFirmaPM->addAction(QStringLiteral("Stabileste limita de creditare"));
    Seteazatermendeplatapentrufacturilaclienti1
        = agendaFirmaPM->addAction(QStringLiteral("Seteaza termen de plata pentru facturi la clienti"));
    Situatieincasarifacturiemise1 = agendaFirmaPM->addAction(QStringLiteral("Situatie incasari facturi emise"));
    connect(Agendafirma1, &QAction::triggered, this, [this] { Agendafirma1Click(); });
    connect(Stabilestelimitadecreditare1, &QAction::triggered, this, [this] { Stabilestelimitadecreditare1Click(); });
    connect(Seteazatermendeplatapentrufacturilaclienti1, &QAction::triggered, this,
            [this] { Seteazatermendeplatapentrufacturilaclienti1Click(); });
    connect(Situatieincasarifacturiemise1, &QAction::triggered, this,
            [this] { Situatieincasarifacturiemise1Click(); });
    Definestecoeficientdiscountlaniveldefirma1 = agendaFirmaPM->addAction(
        QStringLiteral("Defineste/asocieaza coeficienti discount la nivel de grupe produse / firma"));
    connect(Definestecoeficientdiscountlaniveldefirma1, &QAction::triggered, this,
            [this] { Definestecoeficientdiscountlaniveldefirma1Click(); });
    // With this policy Qt emits a signal instead of showing a menu itself. For a scrolling view
    // the point is relative to the viewport, hence the viewport in the mapping to screen
    // coordinates.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &punct) { agendaFirmaPM->popup(DBGrid1->viewport()->mapToGlobal(punct)); });

    // Every move in the list, and every opening of it, is a buyer change.
    connect(listaFirmeQ, &platform::Query::reopened, this, [this] { listaFirmeDSDataChange(); });
    connect(listaFirmeQ, &platform::Query::moved, this, [this] { listaFirmeDSDataChange(); });

    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    // The clicked signal follows a user's click and not a setChecked from code, so setting the box
    // in code does not restart the note.
    connect(tiparesteSoldCB, &QCheckBox::clicked, this, [this] { tiparesteSoldCBClick(); });
    connect(timerTiparesteSold, &QTimer::timeout, this, [this] { timerTiparesteSoldTimer(); });

    // The handlers get the character by reference and can change it, as the Ctrl+F branch of
    // Edit1KeyPress does.
    onKeyPress(Edit1, [this](QChar &key) { Edit1KeyPress(key); });
    onKeyPress(Edit2, [this](QChar &key) { Edit2KeyPress(key); });

    // One filter serves the search boxes, the grid and the warning panel, and tells them apart by
    // the object that got the event.
    auto *filtru = new platform::ui::EventFilter(this, [this](QObject *obiect, QEvent *eveniment) {
        const QEvent::Type tip = eveniment->type();
        if (obiect == Edit1 || obiect == Edit2 || obiect == Edit3 || obiect == Edit4 || obiect == Edit5) {
            // The search waits for the key release because by then the box already holds the typed
            // character. It goes through the button's click, which does nothing while the button
            // is disabled.
            if (tip == QEvent::KeyRelease)
                afiseazaBB->click();
            else if (tip == QEvent::MouseButtonDblClick && obiect != Edit3 && obiect != Edit4)
                EditCautareDblClick();
        } else if (obiect == DBGrid1 && tip == QEvent::KeyRelease) {
            DBGrid1MouseUp();
        } else if (obiect == DBGrid1->viewport() && tip == QEvent::MouseButtonRelease) {
            // Mouse events over the cells go to the grid's viewport and key events to the grid
            // itself, so the filter has to be installed on both.
            DBGrid1MouseUp();
        } else if (obiect == firmaBlocataPanel && tip == QEvent::MouseButtonRelease) {
            firmaBlocataPanel->setVisible(false);
        }
        // Returning false lets the widget handle the event as usual; true would swallow typing,
        // selection and clicks.
        return false;
    });
    // The casts give the list one element type; without them the mixed widget pointers would not
    // form a list the loop can deduce.
    for (QObject *o : {static_cast<QObject *>(Edit1), static_cast<QObject *>(Edit2), static_cast<QObject *>(Edit3),
                       static_cast<QObject *>(Edit4), static_cast<QObject *>(Edit5), static_cast<QObject *>(DBGrid1),
                       static_cast<QObject *>(DBGrid1->viewport()), static_cast<QObject *>(firmaBlocataPanel)})
        o->installEventFilter(filtru);
}

// ------------------------------------------------------------------ the list

void TfacturaServFM::compuneSqlListaFirme()
{
    // Spaces in the typed text become wildcards: "ion srl" reaches LIKE as %ION%SRL% and matches
    // "ION COM SRL". The IS NULL branches keep partners without locality or address, since LIKE on
    // NULL is not true. The join on firmapunctlucru gives a partner one row per delivery point, so
    // idfirma alone does not identify a row. The text ends inside WHERE so that callers can append
    // their ordering.
    sqlListaFirme = QStringLiteral(
        "SELECT * FROM firma AS f LEFT OUTER JOIN judet AS j ON f.codjudet=j.codjudet "
        "LEFT OUTER JOIN tara AS t ON f.codtara=t.codtara "
        "LEFT OUTER JOIN firmapunctlucru AS fpl ON f.idfirma = fpl.idfirma "
        "WHERE upper(denfirma) like replace(upper(:pdenfirma), ' ', '%') "
        "AND upper(codfiscal) like replace(upper(:pcodfiscal), ' ', '%') "
        "AND enddate is null "
        "AND (upper(localitatea) like replace(upper(:plocalitatea), ' ', '%') OR localitatea IS NULL) "
        "AND (upper(adrfirma) like replace(upper(:padrfirma), ' ', '%') OR adrfirma IS NULL)");
}

// Builds the search anew from the boxes: close, set the statement, bind the patterns, open. An
// empty box gives the pattern %%, which matches every non-null value.
void TfacturaServFM::afiseazaBBClick()
{
    listaFirmeQ->close();
    compuneSqlListaFirme();
    listaFirmeQ->setSql(sqlListaFirme);
    listaFirmeQ->addSql(QStringLiteral(" order by denfirma"));
    // The row limit is appended after the ordering, so it must stay the last piece of the
    // statement.
    listaFirmeQ->addSql(utilityFM()->construiesteLimitaRanduri());
    auto model = [](QLineEdit *caseta) -> QString {
        return QStringLiteral("%") + caseta->text().trimmed() + QStringLiteral("%");
    };
    listaFirmeQ->setParam(QStringLiteral("pdenfirma"), model(Edit1));
    listaFirmeQ->setParam(QStringLiteral("pcodfiscal"), model(Edit2));
    listaFirmeQ->setParam(QStringLiteral("plocalitatea"), model(Edit3));
    listaFirmeQ->setParam(QStringLiteral("padrfirma"), model(Edit4));
    // Opening the list also triggers the buyer change for the row that becomes current.
    listaFirmeQ->open();
}

// Sorts by the clicked column: the base statement is composed again with a new ORDER BY. The
// search patterns are not bound again here, so the sort depends on the query keeping them from the
// last search.
void TfacturaServFM::DBGrid1TitleClick(int coloana)
{
    if (!listaFirmeQ->isActive())
        return;
    // The grid shows a selection of the fields in its own order, so the clicked column is first
    // translated to a field index; one outside the field list ends the sort.
    const int indice = DBGrid1->datasetModel()->fieldColumn(coloana);
    if (indice < 0 || indice >= listaFirmeQ->fieldCount())
        return;
    const QString camp = listaFirmeQ->fieldNames().at(indice);
    // Only a column name of the list itself goes into the statement.
    static const QRegularExpression numeColoana(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // A column name cannot be bound as a parameter and has to be joined to the text, so a name
    // with anything but letters, digits and underscores is refused.
    if (!numeColoana.match(camp).hasMatch())
        return;
    // Both ids are read before the query closes. The partner id alone could lead back to a
    // different delivery point of the same partner.
    const QString idFirma = textCamp(listaFirmeQ, "idfirma");
    const QString idPunct = textCamp(listaFirmeQ, "idfirmapunctlucru");
    listaFirmeQ->close();
    compuneSqlListaFirme();
    listaFirmeQ->setSql(sqlListaFirme);
    listaFirmeQ->addSql(QStringLiteral(" ORDER BY "));
    listaFirmeQ->addSql(camp);
    listaFirmeQ->open();
    // Back to the row that was current; none found leaves the first row.
    const int colFirma = listaFirmeQ->fieldIndex(QStringLiteral("idfirma"));
    const int colPunct = listaFirmeQ->fieldIndex(QStringLiteral("idfirmapunctlucru"));
    // The rows are read by index, without moving the current record, so the scan itself sets off
    // no buyer changes.
    for (int r = 0; r < listaFirmeQ->recordCount(); ++r) {
        if (listaFirmeQ->fieldAt(r, colFirma).asString() == idFirma
            && listaFirmeQ->fieldAt(r, colPunct).asString() == idPunct) {
            // Setting the position is skipped when the row is already current, which spares a
            // needless second buyer change.
            if (r != listaFirmeQ->recNo())
                listaFirmeQ->setRecNo(r);
            break;
        }
    }
}

// The outer join leaves idfirmapunctlucru NULL for a partner without delivery points; the blank
// test catches that before the number is compared.
bool TfacturaServFM::esteRandPunctLucru(int rand) const
{
    if (!listaFirmeQ->isActive())
        return false;
    const platform::Field punct
        = listaFirmeQ->fieldAt(rand, listaFirmeQ->fieldIndex(QStringLiteral("idfirmapunctlucru")));
    if (punct.asString().trimmed().isEmpty())
        return false;
    return punct.asInteger() > 0;
}

// Returns 0 when the list is closed or empty. Callers pass that 0 on as a parameter, so "no
// partner" must keep this value.
int TfacturaServFM::idFirmaCumparator() const
{
    if (!listaFirmeQ->isActive() || listaFirmeQ->isEmpty())
        return 0;
    return listaFirmeQ->field(QStringLiteral("idfirma")).asInteger();
}

// ------------------------------------------------------------- search boxes

void TfacturaServFM::Edit1KeyPress(QChar &key)
{
    // Name and fiscal code are alternative searches: a key in one box clears the other, so the two
    // conditions do not narrow each other. Edit2KeyPress does the reverse.
    Edit2->clear();
    if (key == QLatin1Char('\r')) {
        descrServEB->setFocus();
    } else if (key.unicode() == 6) { // Ctrl+F
        // The character is blanked before the partner window opens, so the shortcut leaves no
        // control character to be typed into the box.
        key = QChar();
        BitBtn3->click();
    }
}

void TfacturaServFM::Edit2KeyPress(QChar &key)
{
    Edit1->clear();
    if (key == QLatin1Char('\r'))
        descrServEB->setFocus();
}

void TfacturaServFM::EditCautareDblClick()
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    // Clearing the boxes in code produces no key release, so the search has to be started
    // explicitly.
    afiseazaBB->click();
}

// ------------------------------------------------------------- buyer change

namespace {

// Memo1: the partner's message, the billing-rate line and the issuer's message.
void reincarcaObservatii(TfacturaServFM &f)
{
    utilityFM()->incarcaMesajFirmaInMemo(f.Memo1, textCamp(f.listaFirmeQ, "mesajfirma"), f.idFirmaCumparator());
    f.adaugaCursFacturareInObservatii();
    // The proforma box is tested first: with both boxes checked the type is FP, and with neither
    // it is F.
    const QString tip = f.proformaCB->isChecked() ? QStringLiteral("FP")
                        : f.ofertaCB->isChecked() ? QStringLiteral("OF")
                                                  : QStringLiteral("F");
    utilityFM()->incarcaMesajEmitentInMemo(f.Memo1, tip);
}

// Closes, binds and reopens, so the accounts belong to the current partner. With no partner the id
// is 0 and the query runs with that.
void deschideConturiBanca(TfacturaServFM &f)
{
    f.contbancaQ->close();
    f.contbancaQ->setParam(QStringLiteral("pidfirma"), f.idFirmaCumparator());
    f.contbancaQ->open();
}

} // namespace

// Brings the whole panel in line with the current row. It also runs when a search finds nothing;
// the name then becomes empty and the partner id is 0.
void TfacturaServFM::listaFirmeDSDataChange()
{
    const int idFirma = idFirmaCumparator();
    firmaLL->setText(textCamp(listaFirmeQ, "denfirma"));

    deschideConturiBanca(*this);

    // The text is tested first because it is also empty for a closed list or a missing field; the
    // field is read as a number after that, and 1 alone shows the warning.
    const QString blocata = textCamp(listaFirmeQ, "blocata").trimmed();
    firmaBlocataPanel->setVisible(!blocata.isEmpty() && listaFirmeQ->field(QStringLiteral("blocata")).asInteger() == 1);

    try {
        reduceriGrupeQ->setParam(QStringLiteral("pidfirma"), idFirma);
        office::reimprospateazaSetDate(reduceriGrupeQ);
        reduceriGrupeDBG->setVisible(reduceriGrupeQ->recordCount() > 0);
    } catch (const std::exception &) {
        // The group discounts are only shown: the buyer change goes on without them.
    }

    // The payment term and the balance note come before the early return below, so they follow the
    // buyer for a document loaded by another window too.
    completeazaTermenPlata();
    pornesteNotaSold();

    // A document loaded by another window keeps its remarks and delegate.
    if (modDocumentPreluat || modComandaService)
        return;

    reincarcaObservatii(*this);

    Memo2->clear();
    // Memo2 has been cleared already, so with a closed list it stays empty.
    if (listaFirmeQ->isActive())
        Memo2->appendPlainText(utilityFM()->citesteMesajCumparator(idFirma).trimmed());

    // The helper is given the delegate, identity document and transport boxes themselves, so that
    // it can fill them from the partner's last dispatch.
    utilityFM()->completeazaUltimaExpediereFirma(idFirma, numeDelegEB, serieBuletinEB, nrBuletinEB, transportLCB,
                                                 nrTranspEB);
    afiseazaBonusCantitate();
}

// Reloads Memo1 after a click or key in the grid, even when the current row stays the same and no
// buyer change follows.
void TfacturaServFM::DBGrid1MouseUp()
{
    reincarcaObservatii(*this);
}

// ------------------------------------------------------------- payment term

void TfacturaServFM::completeazaTermenPlata()
{
    // Fills the payment mode, the number of days and the due date from the partner's row in
    // firmatermenplata. A fixed number of days takes precedence over a fixed day of the month.
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("select * from firmatermenplata where idfirma = :pidfirma"));
    q.setParam(QStringLiteral("pidfirma"), idFirmaCumparator());
    q.open();
    // Without an open list of payment modes, or a mode for this partner, both term boxes are
    // emptied and the chosen payment mode is left alone.
    if (!modplataQ->isActive() || q.field(QStringLiteral("codmodplata")).isNull()) {
        zileEB->clear();
        dataScadentaEB->clear();
        return;
    }
    DBLookupComboBox1->setKeyValue(q.field(QStringLiteral("codmodplata")).asExactText());
    // setChecked from code does not count as a click, so the handler is called directly to apply
    // the unchecked state.
    preiaDocIncasareCB->setChecked(false);
    preiaDocIncasareCBClick();

    const int zile = q.field(QStringLiteral("ziletermenplata")).asInteger();
    const int ziDinLuna = q.field(QStringLiteral("zidinluna")).asInteger();
    // The due date is the invoice date plus the days: 30 days from 10.01.2024 gives 09.02.2024.
    // The day of the month is then not looked at.
    if (zile > 0) {
        zileEB->setText(QString::number(zile));
        const QDateTime scadenta = utilityFM()->adaugaZileLaData(zile, dataEB->text());
        if (scadenta.isValid())
            dataScadentaEB->setText(dataZzLlAaaa(scadenta.date()));
        return;
    }
    // The partner has a payment mode but neither kind of term, so the boxes are emptied rather
    // than left with the previous partner's values.
    if (ziDinLuna <= 0) {
        zileEB->clear();
        dataScadentaEB->clear();
        return;
    }

    // A day of the month after the invoice's.
    const QDateTime dataFactura = utilityFM()->adaugaZileLaData(0, dataEB->text());
    // Adding 0 days served to turn the typed invoice date into a real date; without one there is
    // no month to count from.
    if (!dataFactura.isValid()) {
        zileEB->clear();
        dataScadentaEB->clear();
        return;
    }
    int an = dataFactura.date().year();
    int luna = dataFactura.date().month() + 1;
    // An invoice from December rolls over: month 13 becomes January of the next year.
    if (luna == 13) {
        luna = 1;
        ++an;
    }
    // Days up to 27 exist in every month and are used as they are: day 15 for an invoice of
    // 20.12.2024 gives 15.1.2025. From 28 on the term means the end of the month, found as the
    // first of the following month minus one day: day 30 for an invoice of January 2024 gives
    // 29.02.2024.
    if (ziDinLuna <= 27) {
        dataScadentaEB->setText(QStringLiteral("%1.%2.%3").arg(ziDinLuna).arg(luna).arg(an));
    } else {
        // The last day of that month.
        dataScadentaEB->setText(dataZzLlAaaa(QDate(an, luna, 1).addMonths(1).addDays(-1)));
    }
    // The days are counted back from the due date, so this must follow the branch that writes it.
    zileEB->setText(QString::number(utilityFM()->calculeazaZileIntreDate(dataScadentaEB->text(), dataEB->text())));
}

// ---------------------------------------------------- unpaid-balance note

void TfacturaServFM::pornesteNotaSold()
{
    // Empties the note at once and leaves its text to the timer. Starting a running QTimer
    // restarts its interval, so stepping quickly through the list puts off the balance calculation
    // until the moves pause.
    Memo3->clear();
    // isHidden tells whether the panel itself was hidden; isVisible would also be false while the
    // window around it is not yet shown.
    if (listaFirmeQ->isActive() && !panelTiparesteSold->isHidden())
        timerTiparesteSold->start();
    else
        timerTiparesteSold->stop();
}

void TfacturaServFM::tiparesteSoldCBClick()
{
    pornesteNotaSold();
}

void TfacturaServFM::timerTiparesteSoldTimer()
{
    // The partner and the date are read when the timer fires, so the note describes the row
    // current at that moment.
    const QString nota = QStringLiteral("Sold facturi neachitate anterior (soldul nu contine factura curenta) la data ")
                         + dataEB->text() + QStringLiteral(" : ")
                         + utilityFM()->formeazaTextRestDePlata(idFirmaCumparator());
    Memo3->appendPlainText(nota.trimmed());
    Memo3->setPlainText(Memo3->toPlainText().trimmed());
    // A QTimer repeats unless it is set to single shot; stopping it here keeps a second copy of
    // the note from being appended.
    timerTiparesteSold->stop();
}

// -------------------------------------------------- blocked-partner panel

void TfacturaServFM::Button1Click()
{
    firmaBlocataPanel->setVisible(false);
}

// ------------------------------------------------- partner windows

void TfacturaServFM::BitBtn3Click()
{
    // Opens the partner window, then refreshes the list and goes to the partner chosen there,
    // which makes it the buyer.
    TprelClientiFM *clienti = prelClientiFM();
    // The fiscal code is handed over before the boxes are cleared, so a partner not found here can
    // be looked up or added without retyping it.
    clienti->codFiscalEB->setText(Edit2->text());
    Edit1->clear();
    Edit2->clear();
    Edit4->clear();
    Edit5->clear();
    platform::ui::showModal(clienti);
    const int idFirmaSelectata = clienti->idFirmaCurenta;
    clienti->listaFirmeQ->close();

    // The last search again, on the partner left current in the partner window.
    listaFirmeQ->close();
    // Reopening rereads the partners after possible edits. The boxes are already empty, but the
    // statement is not rebuilt, so the earlier search still applies; a blank statement means that
    // none was made.
    if (listaFirmeQ->sql().trimmed().isEmpty())
        afiseazaBBClick(); // no search yet: every partner
    else
        listaFirmeQ->open();
    // With no partner chosen the id is not positive and the reopened list keeps its own current
    // row.
    if (idFirmaSelectata > 0)
        listaFirmeQ->locate(QStringLiteral("idfirma"), idFirmaSelectata, true);
    // Accounts may have been changed in the partner window, so they are read again even if the
    // buyer is the same.
    deschideConturiBanca(*this);
    DBGrid2->setFocus();
}

void TfacturaServFM::Agendafirma1Click()
{
    // The menu command does nothing while no callback is set. With no current partner the name
    // passed is empty.
    if (auto &agenda = facturaserv::ferestreExterne().agendaFirma)
        agenda(textCamp(listaFirmeQ, "denfirma"));
}

void TfacturaServFM::Stabilestelimitadecreditare1Click()
{
    if (auto &limita = facturaserv::ferestreExterne().limitaCreditareFirma)
        limita(textCamp(listaFirmeQ, "denfirma"));
}

void TfacturaServFM::Seteazatermendeplatapentrufacturilaclienti1Click()
{
    // Unlike its neighbours, this window gets no partner name.
    if (auto &termene = facturaserv::ferestreExterne().setariTermenPlataClienti)
        termene();
}

void TfacturaServFM::Definestecoeficientdiscountlaniveldefirma1Click()
{
    auto &coeficienti = facturaserv::ferestreExterne().coeficientiGrupaProdusFirma;
    if (!coeficienti)
        return;
    // The refresh comes after the call so that coefficients changed during it appear in the grid.
    // It is skipped if no buyer change has opened the query yet.
    coeficienti();
    if (reduceriGrupeQ->isActive())
        office::reimprospateazaSetDate(reduceriGrupeQ);
}

void TfacturaServFM::Situatieincasarifacturiemise1Click()
{
    if (auto &situatie = facturaserv::ferestreExterne().situatieFacturiEmise)
        situatie(textCamp(listaFirmeQ, "denfirma"));
}
