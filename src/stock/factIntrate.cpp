// Supplier invoices that arrive after the goods: the partner search, the
// supplier's incoming delivery notes not yet invoiced, the invoice's amounts,
// due date and payment, and the save that links the invoice to the ticked notes.
#include "stock/factIntrate.h"

#include "admin/ajutorFerestre.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "catalog/prelClienti.h"
#include "common/utility.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"
#include "stock/avizExp2Interne.h"
#include "stock/dataCalendar.h"
#include "stock/sqlCuParametri.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

const QString formatData = QStringLiteral("dd.MM.yyyy");

// A box holding only blanks counts as empty in the checks that use this helper.
bool gol(const QLineEdit *e)
{
    return e->text().trimmed().isEmpty();
}

// Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, and both have to
// move the focus.
bool esteEnter(int tasta)
{
    return tasta == Qt::Key_Return || tasta == Qt::Key_Enter;
}

// A search text as a LIKE pattern: contained anywhere, blanks matching anything.
QString tiparFactIntrate(const QString &text)
{
    // "abc srl" becomes "%ABC%SRL%", which also finds "ABC PROD SRL". The capitals are needed
    // because the query compares the pattern with upper() of the column.
    return (QStringLiteral("%") + text + QStringLiteral("%")).toUpper().replace(QLatin1Char(' '), QLatin1Char('%'));
}

// What the save writes, read from the window before the transaction.
struct FacturaIntrata {
    int idFirma = 0;
    QString nrFactura;
    QString descriere;
    QString dataSql;
    // Kept beside the SQL form because the payment's remark quotes the date as the user sees it.
    QString dataText;
    QString codValuta;
    int codModPlata = 0;
    // The rate goes to the database as the text of its box, without being converted to a number.
    QString cota;
    // Net, VAT and total are read from their own boxes, so an amount the user typed over is stored
    // as typed and not worked out again.
    double net = 0;
    double tva = 0;
    double total = 0;
    // These three stay null variants unless a value applies, so the INSERT gets a null and not an
    // empty text or a zero.
    QVariant cecChitanta;
    QVariant scadentZile;
    QVariant dataScadenta;
    // The payment fields below are filled in and used only when this is set.
    bool cuPlata = false;
    QString nrDocPlata;
    QString dataPlataSql;
    double valoarePlatita = 0;
    // The idfactura values of the ticked delivery notes. The list may be empty, and the invoice is
    // then saved without links.
    QList<int> avize;
};

// The text of a box as a number; a text that is not one stops the save
// with the box named.
double citesteSuma(const QLineEdit *e, const QString &nume)
{
    // textInNumar reports a bad text with std::invalid_argument. It is rethrown as DbError so that
    // salveazaBBClick handles every failed conversion in one place.
    try {
        return utilityFM()->textInNumar(e->text());
    } catch (const std::invalid_argument &) {
        throw platform::DbError(QStringLiteral("%1 nu este un numar: %2").arg(nume, e->text()));
    }
}

int citesteIntreg(const QString &text, const QString &nume)
{
    // "30" gives 30, while "30,5" or an empty text leaves ok false and throws with the box named.
    bool ok = false;
    const int valoare = text.trimmed().toInt(&ok);
    if (!ok)
        throw platform::DbError(QStringLiteral("%1 nu este un numar intreg: %2").arg(nume, text));
    return valoare;
}

QString dataSqlFactIntrate(const QString &text, const QString &nume)
{
    const QString sql = utilityFM()->convertesteDataPentruSql(text.trimmed());
    // The text is judged before conversion, with two digits for day and month and four for the
    // year. 31.02.2025 has the right shape but names no real day, so it throws and the converted
    // form is not used.
    if (!QDate::fromString(text.trimmed(), formatData).isValid())
        throw platform::DbError(QStringLiteral("%1 nu este o data: %2").arg(nume, text));
    return sql;
}

// Writes the invoice, then its totals row, then the payment if there is one, and returns the new
// idfactura for the links to the notes. The invoice must come first because the later rows carry
// its id. The function opens no transaction of its own; salveazaBBClick runs it inside one
// together with insereazaLegaturi.
int insereazaFactura(platform::Database &db, const FacturaIntrata &f)
{
    platform::Query q(db);
    // verificaDate looks for duplicates among rows with tipdoc 'FI', so the value written here and
    // the one searched there have to stay the same.
    q.setSql(QStringLiteral(
        "INSERT INTO factura (idfirma, nrfactura, denfactura, valoare, codvaluta, username, ajunsa, datafactura, "
        "data_prel, tipdoc, codmodplata, cota, computername, idemicontbanca, cecchitanta, scadentzile, datascadenta) "
        "VALUES (:pidfirma, :pnrfactura, :pdenfactura, :pvaloare, :pcodvaluta, :pusername, '0', "
        "CAST(:pdatafactura AS DATE), CURRENT_TIMESTAMP, 'FI', :pcodmodplata, :pcota, :pcomputername, 1, "
        ":pcecchitanta, :pscadentzile, CAST(:pdatascadenta AS DATE)) RETURNING idfactura"));
    q.setParam(QStringLiteral("pidfirma"), f.idFirma);
    q.setParam(QStringLiteral("pnrfactura"), f.nrFactura);
    q.setParam(QStringLiteral("pdenfactura"), f.descriere);
    q.setParam(QStringLiteral("pvaloare"), sqlstoc::numar(f.total));
    q.setParam(QStringLiteral("pcodvaluta"), f.codValuta);
    q.setParam(QStringLiteral("pusername"), principalFM()->numeUtilizator);
    q.setParam(QStringLiteral("pdatafactura"), f.dataSql);
    q.setParam(QStringLiteral("pcodmodplata"), f.codModPlata);
    q.setParam(QStringLiteral("pcota"), f.cota);
    q.setParam(QStringLiteral("pcomputername"), principalFM()->numeCalculator());
    q.setParam(QStringLiteral("pcecchitanta"), f.cecChitanta);
    q.setParam(QStringLiteral("pscadentzile"), f.scadentZile);
    q.setParam(QStringLiteral("pdatascadenta"), f.dataScadenta);
    // Opened like a SELECT because RETURNING gives back a row, whose single field is the new id.
    q.open();
    const int idFactura = q.field(0).asInteger();

    platform::Query t(db);
    t.setSql(QStringLiteral("INSERT INTO totaluri (idfactura, v5, v6, total, codvaluta) "
                            "VALUES (:pidfactura, :pv5, :pv6, :ptotal, :pcodvaluta)"));
    t.setParam(QStringLiteral("pidfactura"), idFactura);
    t.setParam(QStringLiteral("pv5"), sqlstoc::numar(f.net));
    t.setParam(QStringLiteral("pv6"), sqlstoc::numar(f.tva));
    t.setParam(QStringLiteral("ptotal"), sqlstoc::numar(f.total));
    t.setParam(QStringLiteral("pcodvaluta"), f.codValuta);
    t.exec();

    // The payment takes its currency, supplier and payment mode from the invoice, but its amount
    // from the payment box, which may differ from the total. insereazaPlata supplies the id that
    // adaugaPlataFactura then receives together with idFactura.
    if (f.cuPlata) {
        TutilityFM::RandPlata p;
        p.idOperatiune = 2;
        p.codModPlata = f.codModPlata;
        p.nrDocPlata = f.nrDocPlata;
        p.dataSql = f.dataPlataSql;
        p.valoare = f.valoarePlatita;
        p.codValuta = f.codValuta;
        p.observatii = QStringLiteral("Plata factura ") + f.nrFactura + QStringLiteral(" din data ") + f.dataText;
        p.idFirma = f.idFirma;
        p.utilizator = principalFM()->numeUtilizator;
        p.calculator = principalFM()->numeCalculator();
        const int idPlata = TutilityFM::insereazaPlata(db, p);
        TutilityFM::adaugaPlataFactura(db, idFactura, idPlata, f.valoarePlatita);
    }
    return idFactura;
}

// Writes one row per note: invoice 900 with notes 41 and 57 gives (900, 41) and (900, 57).
// incarcaAvizeNefacturate leaves out notes found in this table, so a linked note is gone from the
// list at the next load.
void insereazaLegaturi(platform::Database &db, int idFactura, const QList<int> &avize)
{
    for (int idAviz : avize) {
        platform::Query q(db);
        q.setSql(QStringLiteral("INSERT INTO factintr_avintr (idfactura, i_idfactaviz) VALUES (:pidfactura, :paviz)"));
        q.setParam(QStringLiteral("pidfactura"), idFactura);
        q.setParam(QStringLiteral("paviz"), idAviz);
        q.exec();
    }
}

} // namespace

TfactIntrateFM *factIntrateFM()
{
    return platform::ui::instance<TfactIntrateFM>();
}

// The queries are only prepared here. deschideListe opens the currency and payment lists, and
// afiseazaBBClick builds and opens the supplier search. construiesteControale has to run before
// conecteazaHandlere, which connects the widgets it creates.
TfactIntrateFM::TfactIntrateFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("factIntrateFM"));
    setWindowTitle(QStringLiteral("Preluare Facturi intrate ( fara NIR sau cu NIR pe baza de AVIZ)"));
    resize(1000, 700);
    platform::Database &db = principalFM()->facturareDB;
    listaFirmeQ = new platform::Query(db, this);
    monedaQ = new platform::Query(db, this);
    // A currency with a dataf is left out. The combo shows the joined moneda text while codvaluta
    // remains its key, which is what the save stores.
    monedaQ->setSql(QStringLiteral("SELECT codvaluta, descrvaluta, ordine, codvaluta || ' - ' || descrvaluta AS moneda "
                                   "FROM valuta WHERE dataf IS NULL ORDER BY ordine"));
    modplataQ = new platform::Query(db, this);
    modplataQ->setSql(QStringLiteral("SELECT codmodplata, descmodplata FROM modplata ORDER BY codmodplata"));
    construiesteControale();
    conecteazaHandlere();
}

TfactIntrateFM::~TfactIntrateFM() = default;

void TfactIntrateFM::construiesteControale()
{
    // Creates a named box. A maxim of 0 sets no length limit, and majuscule turns what is typed
    // into capitals.
    auto camp = [this](const char *nume, int latime, int maxim = 0, bool majuscule = false) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nume));
        e->setMinimumWidth(latime);
        if (maxim > 0)
            e->setMaxLength(maxim);
        if (majuscule)
            connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
                // textEdited is emitted for typing and not for setText, so writing the capitals
                // does not call this again. setText moves the cursor to the end; restoring it lets
                // the user go on typing in the middle of the text.
                if (t != t.toUpper()) {
                    const int c = e->cursorPosition();
                    e->setText(t.toUpper());
                    e->setCursorPosition(c);
                }
            });
        return e;
    };
    cifEB = camp("cifEB", 120);
    denEB = camp("denEB", 220, 0, true);
    denEB->setToolTip(QStringLiteral("Dublu click - sterge tot din aceasta casuta de editare"));
    afiseazaBB = new QPushButton(QStringLiteral("Afiseaza"), this);
    // Kept hidden, since the search boxes call its handler directly.
    afiseazaBB->setVisible(false);
    adaugareBB = new QPushButton(QStringLiteral("Adaugare / Modificare - Date Firma "), this);
    DBGrid1 = new platform::ui::DbGrid(this);
    DBGrid1->setDataset(listaFirmeQ);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listaAvizeLL = new QLabel(QStringLiteral("Lista avizelor nefacturate de la  furnizorul selectat"), this);
    ListView1 = new platform::ui::ListView(this);
    // The order here must match the values added in incarcaAvizeNefacturate and the constants
    // colMoneda and colIdFactura, through which ticked rows are read. The last two columns hold
    // ids for the code, hence their width of 1.
    ListView1->setColumns({QStringLiteral("Nr.Aviz"), QStringLiteral("Data aviz"), QStringLiteral("Denumire firma"),
                           QStringLiteral("Cod Inreg. Fiscala"), QStringLiteral("Judet"), QStringLiteral("Tara"),
                           QStringLiteral("Valoare"), QStringLiteral("Moneda"), QStringLiteral("NIR"),
                           QStringLiteral("idfactura"), QStringLiteral("idfirma")},
                          {100, 80, 200, 110, 90, 70, 90, 60, 70, 1, 1});
    // Otherwise the last column, which holds idfirma, would stretch over the free width and become
    // visible.
    ListView1->header()->setStretchLastSection(false);
    denFurnizLL = new QLabel(this);
    serieFactEB = camp("serieFactEB", 140, 30, true);
    descrFactEB = camp("descrFactEB", 260, 255);
    dataFactEB = camp("dataFactEB", 90);
    monedaDBLCB = new platform::ui::LookupCombo(this);
    monedaDBLCB->setObjectName(QStringLiteral("monedaDBLCB"));
    valFaraTVaEB = camp("valFaraTVaEB", 100);
    cotaTVaEB = camp("cotaTVaEB", 50);
    cotaTVaEB->setMaximumWidth(60);
    valoareTVaEB = camp("valoareTVaEB", 100);
    valFactEB = camp("valFactEB", 100);
    modPlataDBLCB = new platform::ui::LookupCombo(this);
    modPlataDBLCB->setObjectName(QStringLiteral("modPlataDBLCB"));
    preiaPlataCB = new QCheckBox(QStringLiteral("Preia document de plata"), this);
    Panel3 = new QWidget(this);
    scadentZileEB = camp("scadentZileEB", 50);
    scadentDataEB = camp("scadentDataEB", 90);
    Panel2 = new QWidget(this);
    serieDocPlataLL = new QLabel(QStringLiteral("Seria/numarul "), Panel2);
    dataDocPlataLL = new QLabel(QStringLiteral("Data documentului"), Panel2);
    valDocPlataLL = new QLabel(QStringLiteral("Valoarea achitata"), Panel2);
    serieDocPlataEB = camp("serieDocPlataEB", 120, 0, true);
    dataDocPlataEB = camp("dataDocPlataEB", 90);
    valDocPlataEB = camp("valDocPlataEB", 100);
    salveazaBB = new QPushButton(QStringLiteral("SALVEAZA"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    auto *cautare = new QHBoxLayout;
    cautare->addWidget(new QLabel(QStringLiteral("cautare dupa CIF/CNP"), this));
    cautare->addWidget(cifEB);
    cautare->addWidget(new QLabel(QStringLiteral("denumire"), this));
    cautare->addWidget(denEB, 1);
    cautare->addWidget(afiseazaBB);
    cautare->addWidget(adaugareBB);

    auto *factura = new QGridLayout;
    auto *furnizor = new QHBoxLayout;
    furnizor->addWidget(new QLabel(QStringLiteral("Firma furnizoare"), this));
    furnizor->addWidget(denFurnizLL, 1);
    interfata::adaugaRand(factura, 0, QStringLiteral("Serie / nr. factura"), serieFactEB);
    interfata::adaugaRand(factura, 0, QStringLiteral("Descriere factura"), descrFactEB, 2);
    interfata::adaugaRand(factura, 0, QStringLiteral("Data emiterii"), dataFactEB, 4);
    interfata::adaugaRand(factura, 0, QStringLiteral("Moneda"), monedaDBLCB, 6);
    interfata::adaugaRand(factura, 1, QStringLiteral("Valoarea fara TVA"), valFaraTVaEB);
    auto *cota = new QHBoxLayout;
    cota->addWidget(cotaTVaEB);
    cota->addWidget(new QLabel(QStringLiteral("%"), this));
    factura->addWidget(new QLabel(QStringLiteral("Cota TVA"), this), 1, 2);
    factura->addLayout(cota, 1, 3);
    interfata::adaugaRand(factura, 1, QStringLiteral("Valoare TVA"), valoareTVaEB, 4);
    interfata::adaugaRand(factura, 1, QStringLiteral("Total de plata"), valFactEB, 6);
    interfata::adaugaRand(factura, 2, QStringLiteral("Modalitatea de plata"), modPlataDBLCB);
    factura->addWidget(preiaPlataCB, 2, 2, 1, 2);

    auto *scadent = new QGridLayout(Panel3);
    scadent->setContentsMargins(0, 0, 0, 0);
    interfata::adaugaRand(scadent, 0, QStringLiteral("Scadent nr. zile "), scadentZileEB);
    interfata::adaugaRand(scadent, 0, QStringLiteral("Scadent la data"), scadentDataEB, 2);
    auto *plata = new QGridLayout(Panel2);
    plata->setContentsMargins(0, 0, 0, 0);
    plata->addWidget(serieDocPlataLL, 0, 0);
    // camp made this box a child of the window. Adding it to the layout of Panel2 moves it under
    // that panel, so the two are shown and hidden together.
    plata->addWidget(serieDocPlataEB, 0, 1);
    plata->addWidget(dataDocPlataLL, 0, 2);
    plata->addWidget(dataDocPlataEB, 0, 3);
    plata->addWidget(valDocPlataLL, 0, 4);
    plata->addWidget(valDocPlataEB, 0, 5);
    // The payment panel lies over the due-date panel.
    auto *plataSauScadenta = new QHBoxLayout;
    plataSauScadenta->addWidget(Panel3);
    plataSauScadenta->addWidget(Panel2);
    plataSauScadenta->addStretch(1);

    auto *butoane = new QHBoxLayout;
    butoane->addStretch(1);
    butoane->addWidget(salveazaBB);
    butoane->addWidget(iesireBB);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cautare);
    layout->addWidget(DBGrid1, 2);
    layout->addWidget(listaAvizeLL);
    layout->addWidget(ListView1, 2);
    layout->addLayout(furnizor);
    layout->addLayout(factura);
    layout->addLayout(plataSauScadenta);
    layout->addLayout(butoane);
    // Matches the unticked preiaPlataCB; preiaPlataCBClick later swaps the two panels.
    Panel2->setVisible(false);
}

void TfactIntrateFM::conecteazaHandlere()
{
    // The search starts at four characters of the tax code and at three of the name. Shorter text
    // leaves the list as it was, also when a box is emptied from the keyboard.
    interfata::laTastaEliberata(cifEB, [this] {
        if (cifEB->text().trimmed().size() > 3)
            afiseazaBBClick();
    });
    interfata::laTastaEliberata(denEB, [this] {
        if (denEB->text().trimmed().size() > 2)
            afiseazaBBClick();
    });
    // A double click in either box empties both, so the search that follows has no filter and
    // lists the firms in use.
    for (QLineEdit *e : {cifEB, denEB})
        interfata::laDubluClick(e, [this] {
            cifEB->clear();
            denEB->clear();
            afiseazaBBClick();
        });
    connect(afiseazaBB, &QPushButton::clicked, this, [this] { afiseazaBBClick(); });
    connect(adaugareBB, &QPushButton::clicked, this, [this] { adaugareBBClick(); });
    // Both a move in the grid and a reopened query lead to selecteazaFurnizor, so that the name
    // and the notes follow the current row.
    connect(DBGrid1, &platform::ui::DbGrid::currentRowChanged, this, [this](int) { selecteazaFurnizor(); });
    connect(listaFirmeQ, &platform::Query::reopened, this, [this] { selecteazaFurnizor(); });
    connect(ListView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int) { ListView1Click(); });
    connect(preiaPlataCB, &QCheckBox::clicked, this, [this] { preiaPlataCBClick(); });
    // activated is emitted for a choice made by the user and not for setKeyValue; the key release
    // below covers changes from the keyboard.
    connect(modPlataDBLCB, &QComboBox::activated, this, [this] { schimbaEtichetePlata(); });
    interfata::laTastaEliberata(modPlataDBLCB, [this] { schimbaEtichetePlata(); });
    connect(monedaDBLCB, &QComboBox::activated, this, [this] { valFaraTVaEB->setFocus(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { close(); });

    onExit(valFaraTVaEB, [this] { valFaraTVaEBExit(); });
    interfata::laDubluClick(valFaraTVaEB, [this] { valFaraTVaEBDblClick(); });
    onExit(cotaTVaEB, [this] { cotaTVaEBExit(); });
    onExit(valFactEB, [this] { valFactEBExit(); });
    onExit(valDocPlataEB, [this] { valDocPlataEBExit(); });
    for (QLineEdit *e : {valFaraTVaEB, cotaTVaEB, valoareTVaEB, valFactEB, valDocPlataEB})
        onKeyPress(e, [](QChar &tasta) {
            // Done before the test below, which does not accept a point: typing 12.5 puts 12,5 in
            // the box.
            if (tasta == QLatin1Char('.'))
                tasta = QLatin1Char(',');
            // Characters 8 and 13 are Backspace and Enter. They must pass, or the user could not
            // correct the text or move on without getting the message.
            if (tasta.isDigit() || tasta == QLatin1Char(',') || tasta == QLatin1Char('-') || tasta == QChar(8)
                || tasta == QChar(13))
                return;
            platform::ui::message(QStringLiteral("Valoarea accepta numai CIFRE !"), QStringLiteral("Mesaj"));
            tasta = QChar();
        });
    for (QLineEdit *e : {serieFactEB, serieDocPlataEB})
        onKeyPress(e, [](QChar &tasta) {
            // Typed blanks are dropped because verificaDate compares numbers by equality, and "AB
            // 12" and "AB12" would count as two invoices.
            if (tasta == QLatin1Char(' '))
                tasta = QChar();
        });
    // Enter moves on.
    const QList<QPair<QWidget *, QWidget *>> urmatorul{
        {serieFactEB, descrFactEB},    {descrFactEB, dataFactEB},      {valFaraTVaEB, cotaTVaEB},
        {cotaTVaEB, valoareTVaEB},     {valoareTVaEB, valFactEB},      {valFactEB, modPlataDBLCB},
        {serieDocPlataEB, dataDocPlataEB}, {valDocPlataEB, salveazaBB}};
    // The date boxes appear in the table only as targets, since their own key handlers below deal
    // with Enter. Keys other than Enter answer false and go on to the box.
    for (const auto &u : urmatorul) {
        QWidget *urm = u.second;
        onKeyDown(u.first, [urm](int tasta, Qt::KeyboardModifiers) {
            if (!esteEnter(tasta))
                return false;
            urm->setFocus();
            return true;
        });
    }
    // The dates only through the calendar.
    interfata::laClick(dataFactEB, [this] { dataFactEBClick(); });
    interfata::laClick(dataDocPlataEB, [this] { dataDocPlataEBClick(); });
    interfata::laClick(scadentDataEB, [this] { scadentDataEBClick(); });
    onKeyPress(dataFactEB, [this](QChar &tasta) {
        // Read before the character is cleared, because afterwards Enter could not be told from
        // other keys. Enter goes on to the currency, and another key opens the calendar.
        const bool enter = tasta == QChar(13);
        tasta = QChar();
        if (enter)
            monedaDBLCB->setFocus();
        else
            dataFactEBClick();
    });
    onKeyPress(dataDocPlataEB, [this](QChar &tasta) {
        const bool enter = tasta == QChar(13);
        tasta = QChar();
        if (enter)
            valDocPlataEB->setFocus();
        else
            dataDocPlataEBClick();
    });
    // Unlike in the two date boxes above, Enter opens the calendar here as well.
    onKeyPress(scadentDataEB, [this](QChar &tasta) {
        tasta = QChar();
        scadentDataEBClick();
    });
    onKeyPress(scadentZileEB, [](QChar &tasta) {
        // A comma passes this test, but the days are later read as a whole number, so "30,5" moves
        // no due date and is refused by the save. A minus is allowed, for a due date before the
        // invoice date.
        if (tasta.isDigit() || tasta == QLatin1Char(',') || tasta == QLatin1Char('-') || tasta == QChar(8)
            || tasta == QChar(13))
            return;
        platform::ui::message(QStringLiteral("Introduceti o cifra!"), QStringLiteral("Atentionare"));
        tasta = QChar();
    });
    // textEdited reacts to typing and not to setText, so the day count written by
    // scadentDataEBClick does not recalculate the date just picked.
    connect(scadentZileEB, &QLineEdit::textEdited, this, [this] { scadentZileEBKeyUp(); });
    onExit(scadentZileEB, [this] { scadentZileEBExit(); });
}

// Reopens both lists so that they show the current rows of their tables. The chosen key is read
// before setDataset and set again after it, so the currency and payment mode of one invoice are
// proposed for the next.
void TfactIntrateFM::deschideListe()
{
    monedaQ->close();
    monedaQ->open();
    const QString moneda = monedaDBLCB->keyValue();
    monedaDBLCB->setDataset(monedaQ, QStringLiteral("codvaluta"), QStringLiteral("moneda"));
    if (!moneda.isEmpty())
        monedaDBLCB->setKeyValue(moneda);
    modplataQ->close();
    modplataQ->open();
    const QString modPlata = modPlataDBLCB->keyValue();
    modPlataDBLCB->setDataset(modplataQ, QStringLiteral("codmodplata"), QStringLiteral("descmodplata"));
    if (!modPlata.isEmpty())
        modPlataDBLCB->setKeyValue(modPlata);
}

void TfactIntrateFM::FormShow()
{
    // The search comes first because golesteFereastra loads the notes only when the supplier list
    // is open and has rows.
    afiseazaBBClick();
    golesteFereastra();
}

void TfactIntrateFM::FormActivate()
{
    utilityFM()->inregistreazaFereastra(
        objectName(), QStringLiteral("Preluare facturi intrate la avize de intrare (la care s-a intocmit NIR)"),
        windowTitle(), 1, QStringLiteral("cuNIR"));
    utilityFM()->verificaDreptFereastra(this);
}

void TfactIntrateFM::FormClose(platform::ui::CloseAction &action)
{
    Q_UNUSED(action);
    listaFirmeQ->close();
    monedaQ->close();
    modplataQ->close();
}

// 0 means no supplier, either because the list is closed or because the search found nothing.
// incarcaAvizeNefacturate then shows no notes.
int TfactIntrateFM::idFurnizor() const
{
    return listaFirmeQ->isActive() && !listaFirmeQ->isEmpty() ? listaFirmeQ->field(QStringLiteral("idfirma")).asInteger()
                                                                : 0;
}

// ------------------------------------------------------------------ supplier

void TfactIntrateFM::afiseazaBBClick()
{
    listaFirmeQ->close();
    // A condition and its parameter are added only for a box that holds text, so the SQL and the
    // parameters set further down must test the same two flags. With both boxes filled, a firm has
    // to match both; with neither, the firms without an enddate are listed. The LEFT JOINs keep a
    // firm that has no matching county or country.
    const bool cuCif = !cifEB->text().trimmed().isEmpty();
    const bool cuDenumire = !denEB->text().trimmed().isEmpty();
    listaFirmeQ->setSql(
        QStringLiteral("SELECT f.denfirma, f.nrregcom, f.codfiscal, f.adrfirma, f.idfirma, f.codjudet, f.codtara, "
                       "j.denjudet, t.dentara FROM firma f LEFT JOIN judet j ON j.codjudet = f.codjudet "
                       "LEFT JOIN tara t ON t.codtara = f.codtara WHERE f.enddate IS NULL ")
        + (cuCif ? QStringLiteral("AND upper(f.codfiscal) LIKE :pcodfiscal ") : QString())
        + (cuDenumire ? QStringLiteral("AND upper(f.denfirma) LIKE :pdenfirma ") : QString())
        + QStringLiteral("ORDER BY f.denfirma, j.denjudet"));
    if (cuCif)
        listaFirmeQ->setParam(QStringLiteral("pcodfiscal"), tiparFactIntrate(cifEB->text()));
    if (cuDenumire)
        listaFirmeQ->setParam(QStringLiteral("pdenfirma"), tiparFactIntrate(denEB->text()));
    listaFirmeQ->open();
    DBGrid1->setColumns({QStringLiteral("denfirma"), QStringLiteral("nrregcom"), QStringLiteral("codfiscal"),
                         QStringLiteral("adrfirma"), QStringLiteral("denjudet"), QStringLiteral("dentara")},
                        {QStringLiteral("Denumire firma"), QStringLiteral("NrRegComert"),
                         QStringLiteral("Cod Fiscal/CNP"), QStringLiteral("Adresa firma"), QStringLiteral("Judet"),
                         QStringLiteral("Tara")},
                        {260, 110, 110, 220, 100, 80});
    selecteazaFurnizor();
}

// Works from the current row of listaFirmeQ, the same row idFurnizor reads. The name shown, the
// notes loaded and the supplier saved therefore belong together.
void TfactIntrateFM::selecteazaFurnizor()
{
    if (listaFirmeQ->isActive() && !listaFirmeQ->isEmpty()) {
        denFurnizLL->setText(listaFirmeQ->field(QStringLiteral("denfirma")).asString());
        incarcaAvizeNefacturate();
    } else {
        denFurnizLL->clear();
    }
}

void TfactIntrateFM::adaugareBBClick()
{
    TprelClientiFM *clienti = prelClientiFM();
    platform::ui::showModal(clienti);
    // The query reopens with the SQL and parameters of the last search, so that filter still
    // applies. The cursor then goes to the firm the other window had as current, and the name and
    // notes are refreshed for it.
    listaFirmeQ->close();
    listaFirmeQ->open();
    listaFirmeQ->locate(QStringLiteral("idfirma"), clienti->idFirmaCurenta, true);
    selecteazaFurnizor();
}

// The supplier's incoming delivery notes that no received invoice covers yet.
void TfactIntrateFM::incarcaAvizeNefacturate()
{
    // Setting flags and check states emits itemChanged, which would run ListView1Click while rows
    // are being added. The blocker lets go when the method ends, on the early return too.
    const QSignalBlocker blocare(ListView1);
    ListView1->clear();
    const int idFirma = idFurnizor();
    if (idFirma == 0)
        return;
    platform::Query q(principalFM()->facturareDB);
    // NOT IN matches no row once its subquery holds a NULL, hence the IS NOT NULL. The inner
    // SELECT takes only the NIR with the lowest iddoc, so a note linked to two of them still gives
    // one row, and a note without one is listed with an empty NIR.
    q.setSql(QStringLiteral(
        "SELECT a.idfactura, a.nrfactura, a.datafactura, a.codvaluta, a.valoare, a.idfirma, f.denfirma, f.codfiscal, "
        "j.denjudet, t.dentara, (SELECT d.nrdoc FROM doc_factura df JOIN doc d ON d.iddoc = df.iddoc "
        "AND d.tipdoc = 'NIR' WHERE df.idfactura = a.idfactura ORDER BY d.iddoc LIMIT 1) AS nir "
        "FROM factura a JOIN firma f ON f.idfirma = a.idfirma LEFT JOIN judet j ON j.codjudet = f.codjudet "
        "LEFT JOIN tara t ON t.codtara = f.codtara WHERE a.tipdoc = 'AI' AND a.idfirma = :pidfirma "
        "AND a.idfactura NOT IN (SELECT i_idfactaviz FROM factintr_avintr WHERE i_idfactaviz IS NOT NULL) "
        "ORDER BY a.datafactura, a.nrfactura"));
    q.setParam(QStringLiteral("pidfirma"), idFirma);
    q.open();
    // Called before amounts are turned into text, as in the amount handlers and the save; keep it
    // ahead of formatting and reading.
    avizexp2::separatoriFirma();
    for (q.first(); !q.eof(); q.next()) {
        QTreeWidgetItem *item = ListView1->addItem(
            q.field(QStringLiteral("nrfactura")).asString(),
            {q.field(QStringLiteral("datafactura")).asDate().toString(formatData),
             q.field(QStringLiteral("denfirma")).asString(), q.field(QStringLiteral("codfiscal")).asString(),
             q.field(QStringLiteral("denjudet")).asString(), q.field(QStringLiteral("dentara")).asString(),
             TutilityFM::formateazaValoare(q.field(QStringLiteral("valoare")).asFloat(), 2),
             q.field(QStringLiteral("codvaluta")).asString(), q.field(QStringLiteral("nir")).asString(),
             q.field(QStringLiteral("idfactura")).asString(), q.field(QStringLiteral("idfirma")).asString()});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
}

// The invoice takes the currency of the ticked notes (the last one in the list).
void TfactIntrateFM::ListView1Click()
{
    // With EUR ticked in row 0 and RON in row 2 the result is RON. When nothing is ticked the
    // currency stays as it was.
    for (int i = 0; i < ListView1->itemCount(); ++i)
        if (ListView1->item(i)->checkState(0) == Qt::Checked)
            monedaDBLCB->setKeyValue(ListView1->text(i, colMoneda));
}

// ------------------------------------------------------------------ payment

void TfactIntrateFM::preiaPlataCBClick()
{
    // Exactly one panel is shown: a payment has its own boxes, and without a payment the due days
    // and date apply.
    Panel2->setVisible(preiaPlataCB->isChecked());
    Panel3->setVisible(!preiaPlataCB->isChecked());
}

void TfactIntrateFM::schimbaEtichetePlata()
{
    if (!preiaPlataCB->isChecked())
        return;
    // Payment mode 6 reuses the two payment boxes for the due days and the due date.
    // salveazaBBClick tests the same code and stores them as such, so the two places must change
    // together.
    const bool termen = modPlataDBLCB->keyValue() == QLatin1String("6");
    serieDocPlataLL->setText(termen ? QStringLiteral("Scadent nr.zile") : QStringLiteral("Seria/numarul"));
    dataDocPlataLL->setText(termen ? QStringLiteral("Scadent la data") : QStringLiteral("Data documentului"));
}

// ------------------------------------------------------------------ amounts

void TfactIntrateFM::valFaraTVaEBExit()
{
    avizexp2::separatoriFirma();
    valFaraTVaEB->setText(utilityFM()->formateazaNumar(valFaraTVaEB->text(), 2));
    // Tested after formatting, so it sees the text that is left in the box. A net amount that
    // remains recalculates nothing here; VAT and total are worked out on leaving the rate box.
    if (gol(valFaraTVaEB)) {
        valoareTVaEB->clear();
        valFactEB->clear();
        valDocPlataEB->clear();
    }
}

void TfactIntrateFM::valFaraTVaEBDblClick()
{
    // The rate is left out, so it is kept for the next amount.
    for (QLineEdit *e : {valFaraTVaEB, valoareTVaEB, valFactEB, valDocPlataEB})
        e->clear();
}

void TfactIntrateFM::cotaTVaEBExit()
{
    avizexp2::separatoriFirma();
    TutilityFM *u = utilityFM();
    cotaTVaEB->setText(u->formateazaNumar(cotaTVaEB->text(), 2));
    try {
        // A net of 200 at a rate of 19 gives 200 * 19 * 0.01 = 38 VAT and a total of 238, which is
        // also proposed as the amount paid. Both texts are converted before a result box is
        // written, so a bad one leaves VAT, total and payment as they were.
        const double net = u->textInNumar(valFaraTVaEB->text());
        const double tva = net * u->textInNumar(cotaTVaEB->text()) * 0.01;
        valoareTVaEB->setText(TutilityFM::formateazaValoare(tva, 2));
        valFactEB->setText(TutilityFM::formateazaValoare(tva + net, 2));
        valDocPlataEB->setText(valFactEB->text());
    } catch (const std::invalid_argument &) {
        // The net amount is not a number: leaving its box empties it.
    }
}

void TfactIntrateFM::valFactEBExit()
{
    avizexp2::separatoriFirma();
    valFactEB->setText(utilityFM()->formateazaNumar(valFactEB->text(), 2));
    // A total typed by hand is also proposed as the amount paid, while net and VAT stay as they
    // are.
    valDocPlataEB->setText(valFactEB->text());
}

// A part payment typed here changes no other amount, but leaving the rate box or the total box
// afterwards replaces it.
void TfactIntrateFM::valDocPlataEBExit()
{
    avizexp2::separatoriFirma();
    valDocPlataEB->setText(utilityFM()->formateazaNumar(valDocPlataEB->text(), 2));
}

// -------------------------------------------------------------------- dates

void TfactIntrateFM::dataFactEBClick()
{
    dataFactEB->setText(dataDinCalendar());
    monedaDBLCB->setFocus();
}

void TfactIntrateFM::dataDocPlataEBClick()
{
    dataDocPlataEB->setText(dataDinCalendar());
    valDocPlataEB->setFocus();
}

// Due days into the due date, from the invoice date (nothing without one).
void TfactIntrateFM::scadentZileEBKeyUp()
{
    if (gol(scadentZileEB))
        return;
    bool intreg = false;
    // toInt fails on a text still being typed, such as a lone minus, and the due date then stays
    // as it is.
    const int zile = scadentZileEB->text().trimmed().toInt(&intreg);
    if (!intreg)
        return;
    // 30 days from 10.03.2025 give 09.04.2025.
    const QDateTime d = utilityFM()->adaugaZileLaData(zile, dataFactEB->text());
    if (d.isValid() && !gol(dataFactEB))
        scadentDataEB->setText(d.date().toString(formatData));
}

void TfactIntrateFM::scadentZileEBExit()
{
    // The date is cleared on leaving the box and not at each key, so it does not vanish while the
    // user deletes one number to type another.
    if (gol(scadentZileEB))
        scadentDataEB->clear();
}

void TfactIntrateFM::scadentDataEBClick()
{
    scadentDataEB->setText(dataDinCalendar());
    // The reverse of scadentZileEBKeyUp: the days follow from the picked date and the invoice
    // date, so the two boxes agree whichever was filled in last.
    scadentZileEB->setText(
        QString::number(utilityFM()->calculeazaZileIntreDate(scadentDataEB->text(), dataFactEB->text())));
}

// --------------------------------------------------------------------- save

void TfactIntrateFM::golesteFereastra()
{
    // Runs when the window is shown and after a completed save. Clearing the search boxes from
    // code starts no search, because that depends on key releases, so the supplier list and its
    // current row stay for the next invoice.
    for (QLineEdit *e : {cifEB, denEB, serieFactEB, descrFactEB, dataFactEB, valFaraTVaEB, cotaTVaEB, valoareTVaEB,
                         valFactEB, serieDocPlataEB, dataDocPlataEB, valDocPlataEB, scadentZileEB, scadentDataEB})
        e->clear();
    deschideListe();
    preiaPlataCB->setChecked(false);
    // setChecked does not emit clicked, so the panels have to be switched by hand.
    preiaPlataCBClick();
    // Loading again removes the ticks and leaves out the notes that the save has just linked.
    if (listaFirmeQ->isActive() && !listaFirmeQ->isEmpty())
        incarcaAvizeNefacturate();
}

// Stops at the first problem, shows it and puts the focus on the box concerned. It tests that
// values are present, not that they can be read; the conversions in salveazaBBClick find a bad
// number or date.
bool TfactIntrateFM::verificaDate()
{
    // Answers false so that a failed check can show its message and leave in one statement.
    auto refuza = [](const QString &text, QWidget *camp) {
        platform::ui::ask({QStringLiteral("Mesaj"), text, platform::ui::Icon::Warning, platform::ui::Ok,
                           platform::ui::Ok});
        if (camp)
            camp->setFocus();
        return false;
    };
    if (!listaFirmeQ->isActive() || listaFirmeQ->isEmpty())
        return refuza(QStringLiteral("Alegeti firma furnizoare"), DBGrid1);
    if (gol(serieFactEB))
        return refuza(QStringLiteral("Completati seria/numarul facturii"), serieFactEB);
    platform::Query q(principalFM()->facturareDB);
    // The supplier is part of the condition, so two suppliers may use the same invoice number,
    // while one supplier may not use it twice.
    q.setSql(QStringLiteral("SELECT 1 FROM factura WHERE tipdoc = 'FI' AND nrfactura = :pnrfactura "
                            "AND idfirma = :pidfirma LIMIT 1"));
    q.setParam(QStringLiteral("pnrfactura"), serieFactEB->text().trimmed());
    q.setParam(QStringLiteral("pidfirma"), idFurnizor());
    q.open();
    if (!q.isEmpty())
        return refuza(QStringLiteral("Exista o factura de intrare de la furnizorul ")
                          + listaFirmeQ->field(QStringLiteral("denfirma")).asString()
                          + QStringLiteral(" avand seria/numarul ") + serieFactEB->text(),
                      serieFactEB);
    const QList<QPair<QLineEdit *, QString>> obligatorii{
        {descrFactEB, QStringLiteral("Completati descrierea facturii")},
        {dataFactEB, QStringLiteral("Completati data facturii")},
        {valFaraTVaEB, QStringLiteral("Completati valoarea fara TVA a facturii")},
        {valoareTVaEB, QStringLiteral("Completati valoarea TVA -ului facturii")},
        {valFactEB, QStringLiteral("Completati valoarea facturii")},
        {cotaTVaEB, QStringLiteral("Completati Cota TVA")}};
    // The order of the list decides which message appears first when several boxes are empty.
    for (const auto &o : obligatorii)
        if (gol(o.first))
            return refuza(o.second, o.first);
    if (monedaDBLCB->currentText().trimmed().isEmpty())
        return refuza(QStringLiteral("Alegeti moneda facturii"), monedaDBLCB);
    if (modPlataDBLCB->currentText().trimmed().isEmpty())
        return refuza(QStringLiteral("Alegeti modalitatea de plata"), modPlataDBLCB);
    // The payment boxes are required only while the payment is ticked. The due days and due date
    // are not checked here and may both stay empty.
    if (preiaPlataCB->isChecked()) {
        if (gol(serieDocPlataEB))
            return refuza(QStringLiteral("Completati seria documentului de plata"), serieDocPlataEB);
        if (gol(dataDocPlataEB))
            return refuza(QStringLiteral("Completati data documentului de plata"), dataDocPlataEB);
        if (gol(valDocPlataEB))
            return refuza(QStringLiteral("Completati valoarea documentului de plata"), valDocPlataEB);
    }
    return true;
}

// Works in three steps: the checks, reading the boxes into f, and the transaction that writes from
// f. A failure in one of them leaves the window filled in, so the user can correct it and save
// again; only a completed save empties it.
void TfactIntrateFM::salveazaBBClick()
{
    if (!verificaDate())
        return;
    auto eroare = [](const QString &inceput, const QString &text, const QString &titlu) {
        platform::ui::ask({titlu, inceput + text, platform::ui::Icon::Warning, platform::ui::Ok, platform::ui::Ok});
    };
    const QString eroareFactura =
        QStringLiteral("Eroare la salvarea facturii de intrare. Factura nu a fost salvata.\r\n");
    // Everything the save writes, read and converted before the transaction:
    // a value that cannot be stored stops the save before any row is written.
    avizexp2::separatoriFirma();
    FacturaIntrata f;
    try {
        f.idFirma = idFurnizor();
        f.nrFactura = serieFactEB->text();
        f.descriere = descrFactEB->text();
        f.dataText = dataFactEB->text();
        f.dataSql = dataSqlFactIntrate(dataFactEB->text(), QStringLiteral("Data facturii"));
        f.codValuta = monedaDBLCB->keyValue();
        f.codModPlata = modPlataDBLCB->keyValue().toInt();
        f.cota = cotaTVaEB->text();
        f.net = citesteSuma(valFaraTVaEB, QStringLiteral("Valoarea fara TVA"));
        f.tva = citesteSuma(valoareTVaEB, QStringLiteral("Valoarea TVA"));
        f.total = citesteSuma(valFactEB, QStringLiteral("Totalul de plata"));
        f.cuPlata = preiaPlataCB->isChecked();
        if (f.cuPlata) {
            // The document's number is kept twice: on the invoice as cecchitanta and on the
            // payment row.
            f.cecChitanta = serieDocPlataEB->text();
            f.nrDocPlata = serieDocPlataEB->text();
            f.dataPlataSql = dataSqlFactIntrate(dataDocPlataEB->text(), QStringLiteral("Data documentului de plata"));
            f.valoarePlatita = citesteSuma(valDocPlataEB, QStringLiteral("Valoarea achitata"));
            // In this mode the number box holds the due days: "30" is stored as scadentzile 30 and
            // also as the payment's number, and the payment date doubles as the due date. A text
            // such as "AB12" is refused by citesteIntreg.
            if (f.codModPlata == 6) {
                f.scadentZile = QString::number(citesteIntreg(serieDocPlataEB->text(), QStringLiteral("Scadent nr.zile")));
                f.dataScadenta = f.dataPlataSql;
            }
        } else {
            // An empty box leaves its variant null; a filled one has to convert, or the save stops
            // here.
            if (!gol(scadentZileEB))
                f.scadentZile = QString::number(citesteIntreg(scadentZileEB->text(), QStringLiteral("Scadent nr. zile")));
            if (!gol(scadentDataEB))
                f.dataScadenta = dataSqlFactIntrate(scadentDataEB->text(), QStringLiteral("Scadent la data"));
        }
    } catch (const platform::DbError &e) {
        eroare(eroareFactura, e.message(), QStringLiteral("Mesaj atentionare"));
        return;
    }
    // The id in the list's narrow column is taken, not the note's number, because factintr_avintr
    // links rows by idfactura.
    for (int i = 0; i < ListView1->itemCount(); ++i)
        if (ListView1->item(i)->checkState(0) == Qt::Checked)
            f.avize.append(ListView1->text(i, colIdFactura).toInt());

    // Both steps throw DbError, so this flag tells the handler which one failed and which message
    // to show.
    bool laLegaturi = false;
    try {
        platform::runTransaction(principalFM()->facturareDB, [&] {
            // Reset inside the lambda, so the flag is right however often runTransaction calls it.
            laLegaturi = false;
            const int idFactura = insereazaFactura(principalFM()->facturareDB, f);
            laLegaturi = true;
            // Kept in the same transaction as the invoice: an invoice stored without its links
            // would leave the ticked notes listed as not yet invoiced.
            insereazaLegaturi(principalFM()->facturareDB, idFactura, f.avize);
        });
    } catch (const platform::DbError &e) {
        if (laLegaturi)
            eroare(QStringLiteral("Eroare la salvarea legaturii dintre factura si avizul de intrare\r\n"), e.message(),
                   QStringLiteral("Mesaj"));
        else
            eroare(eroareFactura, e.message(), QStringLiteral("Mesaj atentionare"));
        return;
    }
    platform::ui::ask({QString(), QStringLiteral(" Datele au fost salvate."), platform::ui::Icon::Warning,
                       platform::ui::Ok, platform::ui::Ok});
    golesteFereastra();
}
