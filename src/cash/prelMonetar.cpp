/*
 * Records a cash count: a total in one currency, split into denominations, for a cash desk and two
 * cashiers. The date leads to the series of its year, the series to the next number, and the
 * currency to the denominations offered. ListView1 holds the count lines, generated from the typed
 * total or added by hand, and calculeazaTotalMonetar derives the total from them. Saving validates
 * the form, collects it into a DateMonetar, stores it, shows the document and prepares the form
 * for the next one. Amounts pass through text, so the shared separators are set before they are
 * parsed or formatted.
 */
#include "cash/prelMonetar.h"

#include "admin/adaugaSerieFactura.h"
#include "admin/ajutorFerestre.h"
#include "admin/angajati.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "cash/prelCasierii.h"
#include "common/utility.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <stdexcept>

using platform::ui::Icon;

namespace {

// Shared by the code that writes dataEB and the code that parses it; the two must agree or the
// date reads back as invalid.
const QString formatDataPrelMonetar = QStringLiteral("dd.MM.yyyy");

// Sets the number separators of the main window in the shared format settings. It runs before
// amounts are parsed or formatted here, because other code can change the same settings.
void separatoareFereastraPrincipala()
{
    platform::formatSettings().thousandSeparator = principalFM()->separatorMii;
    platform::formatSettings().decimalSeparator = principalFM()->separatorZecimal;
}

QString textCurent(platform::ui::LookupCombo *c)
{
    return c->currentText().trimmed();
}

// A field of the row of `q` whose key the combo holds; invalid without a choice.
QVariant campAles(platform::Query *q, platform::ui::LookupCombo *c, const QString &cheie, const QString &camp)
{
    // The row is found by scanning for the combo's key, so the result does not depend on the
    // query's current record. Keys are compared as text because keyValue is text. An invalid
    // QVariant converts to 0 or to an empty string, which callers must expect.
    if (!q->isActive() || c->keyValue().isEmpty())
        return QVariant();
    for (int r = 0; r < q->recordCount(); ++r)
        if (q->fieldAt(r, q->fieldIndex(cheie)).asExactText() == c->keyValue())
            return q->valueAt(r, q->fieldIndex(camp));
    return QVariant();
}

} // namespace

TprelMonetarFM::TprelMonetarFM(QWidget *parent)
    : platform::ui::Form(parent)
{
    setObjectName(QStringLiteral("prelMonetarFM"));
    setWindowTitle(QStringLiteral("MONETAR - Incasari zilnice"));
    resize(820, 640);
    platform::Database &db = principalFM()->facturareDB;
    monedaQ = new platform::Query(db, this);
    serieQ = new platform::Query(db, this);
    cupiuraQ = new platform::Query(db, this);
    casieriaQ = new platform::Query(db, this);
    casierPredatorQ = new platform::Query(db, this);
    casierPrimitorQ = new platform::Query(db, this);

    auto *dataLL = new QLabel(QStringLiteral("Data"), this);
    dataEB = new QLineEdit(this);
    dataEB->setReadOnly(true);
    dataEB->setMaximumWidth(110);
    serieDBLCB = new platform::ui::LookupCombo(this);
    numarEB = new QLineEdit(this);
    numarEB->setEnabled(false);
    numarEB->setMaximumWidth(100);
    modificaCB = new QCheckBox(QStringLiteral("Modifica numar"), this);
    casieriaDBLCB = new platform::ui::LookupCombo(this);
    casieriaDBLCB->setMinimumWidth(200);
    totalEB = new QLineEdit(this);
    totalEB->setAlignment(Qt::AlignRight);
    monedaDBLCB = new platform::ui::LookupCombo(this);
    monedaDBLCB->setMinimumWidth(200);
    genereazaMonetarCB = new QCheckBox(QStringLiteral("Genereaza automat monetarul"), this);
    genereazaMonetarCB->setChecked(true);
    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setVisible(false);
    cupiuraDBLCB = new platform::ui::LookupCombo(Panel1);
    cupiuraDBLCB->setMinimumWidth(140);
    bucatiEB = new QLineEdit(Panel1);
    bucatiEB->setAlignment(Qt::AlignRight);
    bucatiEB->setMaximumWidth(90);
    adaugaBB = new QPushButton(QStringLiteral("        Adauga    >>"), Panel1);
    ListView1 = new platform::ui::ListView(this);
    // The last two columns have zero width: they carry data along with the line instead of showing
    // it. salveazaBBClick reads idcupiura back from there, so the order must match the col...
    // constants and the values in adaugaLinie.
    ListView1->setColumns({QStringLiteral("Bucati"), QStringLiteral("Cupiura "), QStringLiteral("Moneda"),
                           QStringLiteral("Total     "), QStringLiteral("fractie"), QStringLiteral("idcupiura")},
                          {70, 90, 80, 120, 0, 0});
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->header()->setStretchLastSection(false);
    totalLL = new QLabel(this);
    totalLL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalLL->setMinimumWidth(120);
    QFont gros = totalLL->font();
    gros.setBold(true);
    totalLL->setFont(gros);
    ambalajeEB = new QLineEdit(this);
    ambalajeEB->setAlignment(Qt::AlignRight);
    explicEB = new QLineEdit(this);
    tvaEB = new QLineEdit(this);
    tvaEB->setAlignment(Qt::AlignRight);
    tvaEB->setMaximumWidth(80);
    casierPredatorDBLCB = new platform::ui::LookupCombo(this);
    casierPrimitorDBLCB = new platform::ui::LookupCombo(this);
    doccasaCB = new QCheckBox(QStringLiteral("Monetarul sa apara in registrul de casa"), this);
    // The two radio buttons share a parent, so Qt makes them exclude each other, and testing a41RB
    // alone tells which one is chosen.
    a41RB = new QRadioButton(QStringLiteral("1 Exemplar / A4"), this);
    a42RB = new QRadioButton(QStringLiteral("2 Exemplare / A4"), this);
    a42RB->setChecked(true);
    salveazaBB = new QPushButton(QStringLiteral("SALVEAZA si GENEREAZA  MONETAR"), this);
    iesireBB = new QPushButton(QStringLiteral("IESIRE"), this);

    casieriePM = new QMenu(this);
    connect(casieriePM->addAction(QStringLiteral("Preia Casierie")), &QAction::triggered, this,
            [this] { PreiaCasierie1Click(); });
    listaPM = new QMenu(this);
    connect(listaPM->addAction(QStringLiteral("Sterge pozitia selectata")), &QAction::triggered, this,
            [this] { Stergepozitiaselectata1Click(); });
    connect(listaPM->addAction(QStringLiteral("Goleste monetarul")), &QAction::triggered, this,
            [this] { Golestemonetarul1Click(); });
    angajatPM = new QMenu(this);
    connect(angajatPM->addAction(QStringLiteral("Preluare angajat")), &QAction::triggered, this,
            [this] { Preiaangajat1Click(); });
    // Both cashier combos use the same menu, since Preiaangajat1Click reloads the two lists
    // together.
    const QList<QPair<QWidget *, QMenu *>> meniuri{{casieriaDBLCB, casieriePM}, {ListView1, listaPM},
                                                   {casierPredatorDBLCB, angajatPM}, {casierPrimitorDBLCB, angajatPM}};
    for (const auto &m : meniuri) {
        QWidget *w = m.first;
        QMenu *meniu = m.second;
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [w, meniu](const QPoint &p) { meniu->popup(w->mapToGlobal(p)); });
        interfata::laIntrare(w, [w, meniu] { utilityFM()->afiseazaMeniuContextual(meniu, w); });
    }

    auto *sus = new QGridLayout;
    sus->addWidget(dataLL, 0, 0);
    sus->addWidget(dataEB, 0, 1);
    sus->addWidget(new QLabel(QStringLiteral("Seria"), this), 0, 2);
    sus->addWidget(serieDBLCB, 0, 3);
    sus->addWidget(new QLabel(QStringLiteral("Numar"), this), 0, 4);
    sus->addWidget(numarEB, 0, 5);
    sus->addWidget(modificaCB, 0, 6);
    sus->addWidget(new QLabel(QStringLiteral("Casieria"), this), 1, 0);
    sus->addWidget(casieriaDBLCB, 1, 1, 1, 3);
    sus->addWidget(new QLabel(QStringLiteral("Total monetar"), this), 2, 0);
    sus->addWidget(totalEB, 2, 1);
    sus->addWidget(new QLabel(QStringLiteral("Moneda"), this), 2, 2);
    sus->addWidget(monedaDBLCB, 2, 3);
    sus->addWidget(genereazaMonetarCB, 2, 4, 1, 3);
    sus->setColumnStretch(7, 1);
    auto *manual = new QHBoxLayout(Panel1);
    manual->addWidget(new QLabel(QStringLiteral("Cupiura"), Panel1));
    manual->addWidget(cupiuraDBLCB);
    manual->addWidget(new QLabel(QStringLiteral("Bucati"), Panel1));
    manual->addWidget(bucatiEB);
    manual->addWidget(adaugaBB);
    manual->addStretch(1);
    auto *totalRand = new QHBoxLayout;
    totalRand->addStretch(1);
    totalRand->addWidget(new QLabel(QStringLiteral("Total monetar  "), this));
    totalRand->addWidget(totalLL);
    auto *jos = new QGridLayout;
    interfata::adaugaRand(jos, 0, QStringLiteral("Din care vanzari ambalaje"), ambalajeEB);
    jos->addWidget(new QLabel(QStringLiteral("(valoare inclusiv TVA)"), this), 0, 2);
    interfata::adaugaRand(jos, 1, QStringLiteral("Explicatii "), explicEB);
    interfata::adaugaRand(jos, 2, QStringLiteral("Cota TVA"), tvaEB);
    jos->addWidget(new QLabel(QStringLiteral("(cota TVA - camp informativ)"), this), 2, 2);
    interfata::adaugaRand(jos, 3, QStringLiteral("Casier predator"), casierPredatorDBLCB);
    interfata::adaugaRand(jos, 4, QStringLiteral("Casier primitor"), casierPrimitorDBLCB);
    jos->addWidget(doccasaCB, 5, 1, 1, 2);
    jos->setColumnStretch(2, 1);
    auto *butoane = new QHBoxLayout;
    butoane->addWidget(a41RB);
    butoane->addWidget(a42RB);
    butoane->addStretch(1);
    butoane->addWidget(salveazaBB);
    butoane->addWidget(iesireBB);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sus);
    layout->addWidget(Panel1);
    layout->addWidget(ListView1, 1);
    layout->addLayout(totalRand);
    layout->addLayout(jos);
    layout->addLayout(butoane);

    interfata::laClick(dataLL, [this] { dataEBClick(); });
    interfata::laClick(dataEB, [this] { dataEBClick(); });
    // The date box is read-only and a key press is discarded; it opens the calendar instead, so
    // the date text comes from a picked date in the expected format.
    onKeyPress(dataEB, [this](QChar &k) {
        k = QChar();
        dataEBClick();
    });
    // A new date can mean another year and so another series. The flag keeps out the changes that
    // incarcaSeriaSiNumarul makes to this box itself, which would otherwise start the load again.
    connect(dataEB, &QLineEdit::textChanged, this, [this] {
        if (!incarcand)
            incarcaSeriaSiNumarul();
    });
    // QComboBox emits activated on a user's choice, not on setCurrentIndex. Code that selects a
    // series must therefore call serieDBLCBCloseUp itself.
    connect(serieDBLCB, &QComboBox::activated, this, [this](int) { serieDBLCBCloseUp(); });
    connect(modificaCB, &QCheckBox::clicked, this, [this] { modificaCBClick(); });
    connect(genereazaMonetarCB, &QCheckBox::clicked, this, [this] { genereazaMonetarCBClick(); });
    // Runs on key release, when the box already contains the new character, so the split follows
    // the amount as it is typed.
    interfata::laTastaEliberata(totalEB, [this] { totalEBKeyUp(); });
    connect(cupiuraDBLCB, &QComboBox::activated, this, [this](int) { cupiuraDBLCBCloseUp(); });
    connect(adaugaBB, &QPushButton::clicked, this, [this] { adaugaBBClick(); });
    connect(salveazaBB, &QPushButton::clicked, this, [this] { salveazaBBClick(); });
    connect(iesireBB, &QPushButton::clicked, this, [this] { iesireBBClick(); });

    // Amount boxes: entering takes the main window's separators, leaving
    // writes two decimals.
    const QList<std::tuple<QLineEdit *, QString, QString, QWidget *>> sume{
        {totalEB, QStringLiteral("Monetarul accepta numai CIFRE !"), QStringLiteral("Mesaj"), monedaDBLCB},
        {ambalajeEB, QStringLiteral("Accepta numai CIFRE !"), QStringLiteral("Mesaj"), explicEB},
        {tvaEB, QStringLiteral("TVA-ul accepta numai CIFRE !"), QStringLiteral("Mesaj atentionare"),
         casierPredatorDBLCB}};
    // The tuple parts are copied into locals or named captures because C++17 lambdas cannot
    // capture structured bindings directly.
    for (const auto &[caseta, mesaj, titlu, urmator] : sume) {
        QLineEdit *e = caseta;
        interfata::laIntrare(e, [this] { laIntrareSuma(); });
        onKeyPress(e, [this, m = mesaj, t = titlu](QChar &k) { filtruSuma(k, m, t); });
        onExit(e, [e] {
            if (e->text().trimmed().isEmpty())
                return;
            // Text that is not a number stays as typed, so the user can correct it; leaving the
            // box does not raise an error.
            try {
                e->setText(TutilityFM::formateazaValoare(utilityFM()->textInNumar(e->text()), 2));
            } catch (const std::invalid_argument &) {
            }
        });
    }
    interfata::laIntrare(bucatiEB, [this] { laIntrareSuma(); });
    // Accepts digits, backspace (character 8) and Enter; a count has no sign and no decimals.
    onKeyPress(bucatiEB, [](QChar &k) {
        if (k.isDigit() || k == QChar(8) || k == QLatin1Char('\r'))
            return;
        platform::ui::message(QStringLiteral("Accepta numai CIFRE numere intregi !"), QStringLiteral("Mesaj"),
                              Icon::None);
        k = QChar();
    });
    // Normalises the count on leaving: "007" becomes "7". An empty box stays empty, so
    // adaugaBBClick can still report the missing count.
    onExit(bucatiEB, [this] {
        if (!bucatiEB->text().trimmed().isEmpty())
            bucatiEB->setText(QString::number(bucatiEB->text().trimmed().toLongLong()));
    });
    onKeyPress(numarEB, [this](QChar &k) {
        if (k == QLatin1Char('\r'))
            return;
        if (!utilityFM()->filtreazaTastaNumarIntreg(k))
            numarEB->setFocus();
    });
    const QList<QPair<QWidget *, QWidget *>> urmatoarele{
        {totalEB, monedaDBLCB},         {ambalajeEB, explicEB},   {tvaEB, casierPredatorDBLCB},
        {bucatiEB, adaugaBB},           {numarEB, totalEB},       {explicEB, tvaEB},
        {casierPredatorDBLCB, casierPrimitorDBLCB}, {casierPrimitorDBLCB, salveazaBB}};
    // Enter moves to the next box in the order of filling, ending on the save button. Other keys
    // return false and are not consumed here.
    for (const auto &u : urmatoarele) {
        QWidget *urmator = u.second;
        onKeyDown(u.first, [urmator](int tasta, Qt::KeyboardModifiers) {
            if (tasta != Qt::Key_Return && tasta != Qt::Key_Enter)
                return false;
            urmator->setFocus();
            return true;
        });
    }
}

TprelMonetarFM::~TprelMonetarFM() = default;

TprelMonetarFM *prelMonetarFM()
{
    return platform::ui::instance<TprelMonetarFM>();
}

void TprelMonetarFM::laIntrareSuma()
{
    separatoareFereastraPrincipala();
}

// Turns a typed point into a comma before the test, so the decimal key of a numeric keypad works.
// Digits, comma, minus, backspace and Enter pass; for anything else a message appears and the key
// is dropped by clearing k. This looks at single characters only, so "1,,2" gets through and must
// be caught when the text is parsed.
void TprelMonetarFM::filtruSuma(QChar &k, const QString &mesaj, const QString &titlu)
{
    if (k == QLatin1Char('.'))
        k = QLatin1Char(',');
    if (k.isDigit() || k == QLatin1Char(',') || k == QLatin1Char('-') || k == QChar(8) || k == QLatin1Char('\r'))
        return;
    platform::ui::message(mesaj, titlu, Icon::None);
    k = QChar();
}

// Always returns false, so verificaDateMonetar can show the message, move the focus and fail in
// one return statement.
bool TprelMonetarFM::refuza(const QString &text, QWidget *focus, bool cuIcoana)
{
    platform::ui::message(text, QStringLiteral("Atentionare"), cuIcoana ? Icon::Warning : Icon::None);
    if (focus)
        focus->setFocus();
    return false;
}

// The order matters here: the currency must be selected before the denominations are read, because
// their query filters on the currency's key. The cashiers start unselected, which forces a
// deliberate choice, as verificaDateMonetar refuses empty ones.
void TprelMonetarFM::FormShow()
{
    incarcaSeriaSiNumarul();
    monedaQ->close();
    monedaQ->setSql(QStringLiteral("select codvaluta, descrvaluta, ordine, codvaluta || ' - ' || descrvaluta AS moneda "
                                   "from valuta where dataf is null order by ordine"));
    monedaQ->open();
    monedaDBLCB->setDataset(monedaQ, QStringLiteral("codvaluta"), QStringLiteral("moneda"));
    monedaDBLCB->setCurrentIndex(monedaQ->isEmpty() ? -1 : 0);
    // The series load usually fills this list already, but it returns early when no series exists;
    // this call fills the desks in that case too.
    reincarcaCasieriile();
    cupiuraDBLCBCloseUp();
    cupiuraDBLCB->setCurrentIndex(cupiuraQ->isEmpty() ? -1 : 0);
    redeschideAngajati();
    casierPredatorDBLCB->setCurrentIndex(-1);
    casierPrimitorDBLCB->setCurrentIndex(-1);
    dataEB->setFocus();
}

void TprelMonetarFM::FormClose(platform::ui::CloseAction &)
{
    monedaQ->close();
    serieQ->close();
    cupiuraQ->close();
}

void TprelMonetarFM::iesireBBClick()
{
    close();
}

// Setting the text triggers the reload of series and number through textChanged. Picking the date
// already shown changes nothing, so the number is then kept.
void TprelMonetarFM::dataEBClick()
{
    platform::ui::showModal(calendarFM());
    dataEB->setText(calendarFM()->citesteData().toString(formatDataPrelMonetar));
}

// Loads the series valid for the document's year, selects the first and proposes its next number.
// It runs when the form is shown, when the date changes and after a save. An empty date is first
// filled with the server's date, or with the local one if the server gives none.
void TprelMonetarFM::incarcaSeriaSiNumarul()
{
    if (incarcand)
        return;
    incarcand = true;
    // Resets the flag on every way out, including the early return and exceptions. If it stayed
    // set, later date changes would no longer load a series.
    struct Gata
    {
        bool &f;
        ~Gata() { f = false; }
    } gata{incarcand};
    if (dataEB->text().trimmed().isEmpty()) {
        utilityFM()->citesteDataServer();
        const QDate azi = utilityFM()->dataServer.isValid() ? utilityFM()->dataServer.date() : QDate::currentDate();
        dataEB->setText(azi.toString(formatDataPrelMonetar));
    }
    // Text that does not parse falls back to the calendar's date, so that the year used below is
    // valid.
    QDate data = QDate::fromString(dataEB->text().trimmed(), formatDataPrelMonetar);
    if (!data.isValid())
        data = calendarFM()->citesteData();
    // Used twice: at the start and again after the user had the chance to define a series. The
    // user filter is pasted between the conditions and ORDER BY, so it must be empty or continue
    // the WHERE clause, for example with AND.
    auto deschide = [&] {
        serieQ->close();
        serieQ->setSql(QStringLiteral("SELECT * FROM seriedoc WHERE tipfactura='M' and anul=:panul AND nuafisa IS NULL ")
                       + principalFM()->filtruSeriiUtilizator + QStringLiteral(" ORDER BY ordine, radacinaserie"));
        serieQ->setParam(QStringLiteral("panul"), data.year());
        serieQ->open();
    };
    deschide();
    if (serieQ->isEmpty()) {
        serieQ->close();
        platform::ui::message(
            QStringLiteral("Nu ati stabilit SERIA si NUMARUL de pornire pentru MONETARE!\n\nFie incarcati datele "
                           "necesare in macheta care se va deschide, fie intrati ulterior in meniul "
                           "'Administrare->Genereaza serii noi de documente' !\n\n\n"),
            QStringLiteral("Atentionare"), Icon::Warning);
        TadaugaSerieDocumentFM *serii = adaugaSerieDocumentFM();
        serii->tipDocumentInitial = 18;
        platform::ui::showModal(serii);
        deschide();
        // Still no series: date and number are emptied, so verificaDateMonetar refuses to save.
        // Clearing the date does not start a new load, because incarcand is still set. At the next
        // showing the empty date is filled again.
        if (serieQ->isEmpty()) {
            dataEB->clear();
            numarEB->clear();
            serieDBLCB->setDataset(serieQ, QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
            return;
        }
    }
    serieDBLCB->setDataset(serieQ, QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
    // Selecting by code emits no activated signal, so the number and the desks are updated by an
    // explicit call.
    serieDBLCB->setCurrentIndex(0);
    serieDBLCBCloseUp();
}

// Proposes the number after the last one reached in the chosen series: nrajuns 41 gives 42, and a
// missing value counts as 0 and gives 1. A number typed by hand is overwritten when a series is
// chosen again.
void TprelMonetarFM::serieDBLCBCloseUp()
{
    const QVariant ajuns = campAles(serieQ, serieDBLCB, QStringLiteral("idseriedoc"), QStringLiteral("nrajuns"));
    if (serieDBLCB->keyValue().isEmpty()) {
        platform::ui::message(QStringLiteral("Seria se va afisa automat dupa selectarea datei"), QString());
        return;
    }
    numarEB->setText(QString::number(ajuns.toInt() + 1));
    reincarcaCasieriile();
}

// Offers the desks that are not hidden and selects the first. The outer join keeps desks without
// documents in this series; a desk with three of them would come out three times, and DISTINCT
// folds these into one row. It depends on the series text, so it runs again after a series change,
// which also resets the chosen desk.
void TprelMonetarFM::reincarcaCasieriile()
{
    casieriaQ->close();
    casieriaQ->setSql(QStringLiteral("SELECT DISTINCT c.idcasierie, c.dencasierie FROM casierie c LEFT OUTER JOIN "
                                     "monetar m ON m.idcasierie = c.idcasierie AND m.serie = :pradacinaserie AND "
                                     "m.tipdoc = 'M' WHERE c.inchis IS NULL ORDER BY c.dencasierie"));
    casieriaQ->setParam(QStringLiteral("pradacinaserie"), serieDBLCB->currentText());
    casieriaQ->open();
    casieriaDBLCB->setDataset(casieriaQ, QStringLiteral("idcasierie"), QStringLiteral("dencasierie"));
    casieriaDBLCB->setCurrentIndex(casieriaQ->isEmpty() ? -1 : 0);
}

// Each combo has a query of its own, so the two result sets do not share a current row. Employees
// with a termination date are left out. Callers that want to keep the selection must save and
// restore it around this call.
void TprelMonetarFM::redeschideAngajati()
{
    for (auto [q, c] : {std::pair{casierPredatorQ, casierPredatorDBLCB}, std::pair{casierPrimitorQ, casierPrimitorDBLCB}}) {
        q->close();
        q->setSql(QStringLiteral("SELECT *, TRIM(nume) || ' ' || TRIM (prenume) AS numeprenume FROM angajat WHERE "
                                 "data_lichidare IS NULL"));
        q->open();
        c->setDataset(q, QStringLiteral("idang"), QStringLiteral("numeprenume"));
    }
}

// The number is proposed automatically; the box opens for typing only while this is ticked.
void TprelMonetarFM::modificaCBClick()
{
    numarEB->setEnabled(modificaCB->isChecked());
}

// Switching either way empties the list first. Going to manual entry leaves no lines, so the total
// becomes zero and is written into totalEB; going back to automatic splits the amount found in
// totalEB.
void TprelMonetarFM::genereazaMonetarCBClick()
{
    Panel1->setVisible(!genereazaMonetarCB->isChecked());
    genereazaCupiuri();
    calculeazaTotalMonetar();
}

// In manual mode the total is a result of the lines, so typing in it must not rebuild the list.
void TprelMonetarFM::totalEBKeyUp()
{
    if (!genereazaMonetarCB->isChecked())
        return;
    genereazaCupiuri();
    calculeazaTotalMonetar();
}

// Sorted with the smallest fractie first and, within it, the largest denomination first, so whole
// units precede subunits. For example, 100 and 50 with fractie 1 come before 50 with fractie 100.
QList<Cupiura> TprelMonetarFM::cupiuriMonedei()
{
    platform::Query q(principalFM()->facturareDB);
    q.setSql(QStringLiteral("SELECT idcupiura, cupiura, fractie, factor, moneda FROM cupiura WHERE codvaluta = "
                            ":pcodvaluta ORDER BY codvaluta, fractie, cupiura DESC"));
    q.setParam(QStringLiteral("pcodvaluta"), monedaDBLCB->keyValue());
    q.open();
    QList<Cupiura> cupiuri;
    // The fields are filled by position, so the SELECT list must keep the order of the members of
    // Cupiura.
    for (int r = 0; r < q.recordCount(); ++r)
        cupiuri << Cupiura{q.fieldAt(r, 0).asInteger(), q.fieldAt(r, 1).asInteger(), q.fieldAt(r, 2).asInteger(),
                           q.fieldAt(r, 3).asInteger(), q.fieldAt(r, 4).asString().trimmed()};
    return cupiuri;
}

// The line is kept as text in the list and read back from there by the total and by the save. The
// value is therefore rounded to two decimals at this point.
void TprelMonetarFM::adaugaLinie(const LinieMonetar &l)
{
    QTreeWidgetItem *item = ListView1->addItem(
        QString::number(l.bucati), {QString::number(l.cupiura.cupiura), l.cupiura.moneda,
                                    TutilityFM::formateazaValoare(l.valoare, 2), QString::number(l.cupiura.fractie),
                                    QString::number(l.cupiura.idCupiura)});
    item->setTextAlignment(colCupiura, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(colMoneda, Qt::AlignHCenter | Qt::AlignVCenter);
    item->setTextAlignment(colTotal, Qt::AlignRight | Qt::AlignVCenter);
}

// Rebuilds the lines from the typed amount. The list is cleared before anything else, so in manual
// mode this simply empties it. An amount that does not parse also leaves it empty, and
// verificaDateMonetar then refuses to save.
void TprelMonetarFM::genereazaCupiuri()
{
    ListView1->clear();
    if (!genereazaMonetarCB->isChecked())
        return;
    separatoareFereastraPrincipala();
    double suma = 0;
    try {
        suma = utilityFM()->textInNumar(totalEB->text());
    } catch (const std::invalid_argument &) {
        return;
    }
    for (const LinieMonetar &l : defalcaMonetar(suma, cupiuriMonedei()))
        adaugaLinie(l);
}

// Adds up the total column as shown, so the sum equals the visible lines. Call it after every
// change to ListView1, because salveazaBBClick stores the amount from totalLL.
void TprelMonetarFM::calculeazaTotalMonetar()
{
    separatoareFereastraPrincipala();
    double total = 0;
    for (int r = 0; r < ListView1->itemCount(); ++r)
        total += utilityFM()->textInNumar(ListView1->text(r, colTotal));
    totalLL->setText(TutilityFM::formateazaValoare(total, 2));
    // In manual mode the lines determine the amount box. In automatic mode the box is the input
    // and must not be rewritten while the user types in it.
    if (!genereazaMonetarCB->isChecked())
        totalEB->setText(totalLL->text());
}

// Rereads the denominations of the selected currency when one is picked, and once from FormShow.
// Setting the dataset rebuilds the combo, so the choice is saved first and put back afterwards.
void TprelMonetarFM::cupiuraDBLCBCloseUp()
{
    const QString aleasa = cupiuraDBLCB->keyValue();
    cupiuraQ->close();
    cupiuraQ->setSql(QStringLiteral("SELECT cupiura || ' ' || moneda AS cupmon, * FROM cupiura WHERE codvaluta = "
                                    ":pcodvaluta ORDER BY ordine"));
    cupiuraQ->setParam(QStringLiteral("pcodvaluta"), monedaDBLCB->keyValue());
    cupiuraQ->open();
    cupiuraDBLCB->setDataset(cupiuraQ, QStringLiteral("idcupiura"), QStringLiteral("cupmon"));
    if (!aleasa.isEmpty())
        cupiuraDBLCB->setKeyValue(aleasa);
}

// Adds one line by hand. The denomination and the count are both required, and the focus goes to
// the missing one. Adding the same denomination twice gives two lines, both counted in the total.
void TprelMonetarFM::adaugaBBClick()
{
    if (cupiuraDBLCB->currentText().trimmed().isEmpty() || cupiuraDBLCB->keyValue().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati specificat cupiura (unitatea monetara)!"),
                              QStringLiteral("Mesaj atentionare"), Icon::Warning);
        cupiuraDBLCB->setFocus();
        return;
    }
    if (bucatiEB->text().trimmed().isEmpty()) {
        platform::ui::message(QStringLiteral("Nu ati specificat bucati!"), QStringLiteral("Mesaj atentionare"),
                              Icon::Warning);
        bucatiEB->setFocus();
        return;
    }
    // A count reformatted with thousand separators reads back whole.
    QString text = bucatiEB->text().trimmed();
    text.remove(principalFM()->separatorMii);
    Cupiura c;
    c.idCupiura = cupiuraDBLCB->keyValue().toInt();
    c.cupiura = campAles(cupiuraQ, cupiuraDBLCB, QStringLiteral("idcupiura"), QStringLiteral("cupiura")).toInt();
    c.fractie = campAles(cupiuraQ, cupiuraDBLCB, QStringLiteral("idcupiura"), QStringLiteral("fractie")).toInt();
    c.moneda = campAles(cupiuraQ, cupiuraDBLCB, QStringLiteral("idcupiura"), QStringLiteral("moneda")).toString().trimmed();
    // A missing or zero fractie is treated as 1, a whole unit, because the value is divided by it
    // below.
    if (c.fractie <= 0)
        c.fractie = 1;
    const int bucati = text.toInt();
    // Value is denomination times count over fractie: three pieces of 50 with fractie 100 give 50
    // * 3 / 100 = 1.50. The cast to double matters, as integer division would give 1.
    adaugaLinie({bucati, c, double(c.cupiura) * bucati / c.fractie});
    calculeazaTotalMonetar();
}

// Without a selected row nothing happens. In manual mode the recalculated total also goes into
// totalEB; in automatic mode the lines come back at the next key typed there.
void TprelMonetarFM::Stergepozitiaselectata1Click()
{
    const int rand = ListView1->selectedRow();
    if (rand < 0)
        return;
    ListView1->removeRow(rand);
    calculeazaTotalMonetar();
}

void TprelMonetarFM::Golestemonetarul1Click()
{
    ListView1->clear();
    calculeazaTotalMonetar();
}

// Opens the cash desk window and then rereads the desks, since some may have been added, renamed,
// hidden or deleted there. The key is read before the reload and set again after it, so the
// earlier choice is asked for again.
void TprelMonetarFM::PreiaCasierie1Click()
{
    platform::ui::showModal(prelCasieriiFM());
    const QString aleasa = casieriaDBLCB->keyValue();
    casieriaQ->refresh();
    casieriaDBLCB->reload();
    if (!aleasa.isEmpty())
        casieriaDBLCB->setKeyValue(aleasa);
}

// Both selections are read before redeschideAngajati replaces the datasets, then restored by key,
// so a newly added employee becomes available without losing the choices made.
void TprelMonetarFM::Preiaangajat1Click()
{
    platform::ui::showModal(angajatiFM());
    const QString predator = casierPredatorDBLCB->keyValue();
    const QString primitor = casierPrimitorDBLCB->keyValue();
    redeschideAngajati();
    casierPredatorDBLCB->setKeyValue(predator);
    casierPrimitorDBLCB->setKeyValue(primitor);
}

// Checks the form from top to bottom and stops at the first problem, with the focus on the box
// concerned. The conversions in salveazaBBClick for number, total and VAT rate rely on it having
// returned true.
bool TprelMonetarFM::verificaDateMonetar()
{
    if (dataEB->text().trimmed().isEmpty())
        return refuza(QStringLiteral("Nu ati completat data documentului"), dataEB);
    if (numarEB->text().trimmed().isEmpty())
        return refuza(QStringLiteral("Nu ati completat numarul documentului"), numarEB);
    bool intreg = false;
    // Only the flag matters here; the value is read later in compuneNumarDocument. A number beyond
    // the int range fails as well, for example 3000000000.
    numarEB->text().trimmed().toInt(&intreg);
    if (!intreg)
        return refuza(QStringLiteral("Nu ati completat corect numarul documentului.\r\nLa numar se accepta doar numar "
                                     "intreg."),
                      numarEB);
    if (textCurent(casieriaDBLCB).isEmpty())
        return refuza(QStringLiteral("Nu ati selectat CASIERIA."), casieriaDBLCB);
    if (textCurent(monedaDBLCB).isEmpty())
        return refuza(QStringLiteral("Nu ati selectat MONEDA."), monedaDBLCB);
    if (ListView1->itemCount() == 0)
        return refuza(QStringLiteral("Nu ati preluat nici o cupiura."), totalEB);
    // The trimmed text is written back, so the tests below and the later save see the same value.
    // The separators must be set before the parse.
    tvaEB->setText(tvaEB->text().trimmed());
    separatoareFereastraPrincipala();
    if (!tvaEB->text().isEmpty()) {
        try {
            utilityFM()->textInNumar(tvaEB->text());
        } catch (const std::invalid_argument &) {
            return refuza(QStringLiteral("TVA-ul trebuie sa fie numeric !"), tvaEB, false);
        }
    }
    if (tvaEB->text().isEmpty())
        return refuza(QStringLiteral("TVA-ul nu are completata valoarea !"), tvaEB, false);
    // The rate is compared with those defined for the document's date. An unknown rate is a
    // question, not a refusal: with Yes the checks continue, while No, the default, returns to the
    // box.
    if (!utilityFM()->esteCotaTvaValabila(tvaEB->text(), dataEB->text().trimmed())) {
        const int r = platform::ui::ask(
            {QStringLiteral("Atentionare"),
             QStringLiteral("Cota de TVA completata ne se regaseste in COTELE de TVA predefinite sau nu este valida "
                            "pentru data documentului !\n\nCota de TVA preluata este CORECTA ? Data este corecta ?"),
             Icon::Warning, platform::ui::Yes | platform::ui::No, platform::ui::No});
        if (r != platform::ui::Yes) {
            tvaEB->setFocus();
            return false;
        }
    }
    if (textCurent(casierPredatorDBLCB).isEmpty())
        return refuza(QStringLiteral("Nu ati selectat CASIER-ul PREDATOR."), casierPredatorDBLCB);
    if (textCurent(casierPrimitorDBLCB).isEmpty())
        return refuza(QStringLiteral("Nu ati selectat CASIER-ul PRIMITOR."), casierPrimitorDBLCB);
    return true;
}

// Builds the document number from series and number, so series "AB" and "007" give "AB7": going
// through int drops leading zeros. The input must have passed verificaDateMonetar.
void TprelMonetarFM::compuneNumarDocument()
{
    numar = numarEB->text().trimmed().toInt();
    radacinaSerie = serieDBLCB->currentText();
    nrdoc = radacinaSerie + QString::number(numar);
}

// Nothing is collected or written until the checks pass. After a database error the form keeps its
// contents, so the user can try again; it is emptied only after a successful save.
void TprelMonetarFM::salveazaBBClick()
{
    if (!verificaDateMonetar())
        return;
    TutilityFM *u = utilityFM();
    TprincipalFM *p = principalFM();
    separatoareFereastraPrincipala();
    compuneNumarDocument();
    DateMonetar d;
    d.tipDoc = campAles(serieQ, serieDBLCB, QStringLiteral("idseriedoc"), QStringLiteral("tipfactura")).toString();
    d.serie = radacinaSerie;
    d.numar = numar;
    d.dataSql = u->convertesteDataPentruSql(dataEB->text().trimmed());
    d.idSerie = serieDBLCB->keyValue().toInt();
    d.idCasierie = casieriaDBLCB->keyValue().toInt();
    d.idCasierPredator = casierPredatorDBLCB->keyValue().toInt();
    d.idCasierPrimitor = casierPrimitorDBLCB->keyValue().toInt();
    // The stored total is the sum of the lines, not the amount typed in totalEB, so total and
    // lines agree.
    d.total = u->textInNumar(totalLL->text());
    // The packaging amount is optional, and an empty box is stored as 0.
    d.ambalaje = ambalajeEB->text().trimmed().isEmpty() ? 0.0 : u->textInNumar(ambalajeEB->text());
    d.codValuta = monedaDBLCB->keyValue();
    d.cotaTva = u->textInNumar(tvaEB->text());
    d.explicatii = explicEB->text().trimmed();
    d.docCasa = doccasaCB->isChecked();
    d.utilizator = p->numeUtilizator;
    d.calculator = p->numeCalculator();
    // Each line becomes a pair of denomination id and count, in that order. The id comes from the
    // zero-width column; column 0 holds the count.
    for (int r = 0; r < ListView1->itemCount(); ++r)
        d.linii << qMakePair(ListView1->text(r, colIdCupiura).toInt(), ListView1->text(r, 0).toInt());
    try {
        idMonetarSalvat = SalvareMonetar::salveaza(p->facturareDB, d);
    } catch (const platform::DbError &e) {
        platform::ui::ask({QStringLiteral("Error"), QStringLiteral("Eroare la salvarea monetarului!\r\n") + e.message(),
                           Icon::Warning, platform::ui::Ok, platform::ui::Ok});
        return;
    }
    // This uses the id returned by the save and comes before the form is emptied for the next
    // document.
    vizualizeazaMonetar(idMonetarSalvat, a41RB->isChecked());
    pregatesteMonetarNou();
}

// Clears what belongs to one document and keeps the date, currency, VAT rate and cashiers, which
// often repeat for the next one. The doccasaCB tick and the page layout stay too.
void TprelMonetarFM::pregatesteMonetarNou()
{
    for (QLineEdit *e : {totalEB, bucatiEB, ambalajeEB, explicEB})
        e->clear();
    totalLL->clear();
    ListView1->clear();
    // setChecked does not emit clicked, so the handlers of these checkboxes do not run. The number
    // box and the manual panel are therefore set by hand to match.
    modificaCB->setChecked(false);
    numarEB->setEnabled(false);
    genereazaMonetarCB->setChecked(true);
    Panel1->setVisible(false);
    // Rereads the series so that the proposed number starts from the value now stored in nrajuns.
    // The date is still filled in, so the same year is used, and the first series is selected
    // again.
    incarcaSeriaSiNumarul();
}
