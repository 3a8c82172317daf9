// The header of the invoice window: date, description, series and the number
// the invoice will receive, proforma and offer, currency with the equivalent
// currency and its rate, the issuer's bank account, the receipt number of a
// paid invoice and the delegate with the delivery date and time.
#include "invoicing/facturaServ.h"

#include "admin/adaugaSerieFactura.h"
#include "admin/ajutorFerestre.h"
#include "admin/cursBnr.h"
#include "admin/cursValutar.h"
#include "admin/utilityCurs.h"
#include "app/calendar.h"
#include "app/principal.h"
#include "common/utility.h"
#include "invoicing/convertestePret.h"
#include "invoicing/delegat.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/formatsettings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <stdexcept>

namespace {

// Both currency combos use this text, each through its own query, so moving one list does not move
// the other. Rows with a filled dataf are left out; codvaluta is the key and the joined column
// moneda is what the combos show.
const QString kMonedeFacturaServAntet = QStringLiteral("select codvaluta, descrvaluta, ordine, CAST(codvaluta || ' - ' || descrvaluta "
                                       "AS CHAR(254)) AS moneda from valuta where dataf is null order by ordine");

// True while a date box has the calendar open: the focus leaving the box for
// the calendar is not the operator leaving it.
bool g_calendarDeschis = false;

// The flag is up only while the calendar runs, so the focus event it causes on the date box is
// ignored by dataEBExit. How the calendar was closed is not looked at: the caller gets whatever
// date citesteData returns afterwards.
QDate alegeDinCalendar()
{
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
    g_calendarDeschis = true;
    platform::ui::showModal(calendarFM());
    g_calendarDeschis = false;
    return calendarFM()->citesteData();
}

QString textData(const QDate &data)
{
    // The pattern is fixed here and does not depend on the global format settings. An invalid
    // QDate gives an empty string, so the box that receives it ends up empty.
    return data.toString(QStringLiteral("dd.MM.yyyy"));
}

// The value with exactly that many decimals, grouped by thousands, in the
// separators of the moment.
QString scrieCuMiiFacturaServAntet(double valoare, int zecimale)
{
    const platform::FormatSettings &f = platform::formatSettings();
    // The sign is taken off first so that the grouping below sees digits only. QString::number
    // writes a point whatever the locale, which is why the text can be split on '.' before the
    // configured separators are put in.
    const QString text = QString::number(std::fabs(valoare), 'f', zecimale);
    QString intreg = text.section(QLatin1Char('.'), 0, 0);
    const QString fractie = text.section(QLatin1Char('.'), 1);
    // Separators go in from the right, so earlier insertions do not shift later positions: 1234567
    // has 7 digits, gets one at 4 and then one at 1, giving 1.234.567 with a point as separator.
    // The test i > 0 keeps 123 from starting with a separator.
    for (int i = intreg.size() - 3; i > 0; i -= 3)
        intreg.insert(i, f.thousandSeparator);
    // The sign is decided on the rounded text: -0.001 with two decimals becomes 0.00 and is
    // written without a minus.
    const bool negativ = valoare < 0 && text.toDouble() != 0.0;
    return (negativ ? QStringLiteral("-") : QString()) + intreg
           + (fractie.isEmpty() ? QString() : QString(f.decimalSeparator) + fractie);
}

// The key of the combo's choice and the row of its list on that key.
bool mergiLaAlegere(platform::ui::LookupCombo *combo, platform::Query *lista, const QString &camp)
{
    // A closed list, an empty list or a combo with no choice returns false without moving the
    // list. After true, the list's current row is the chosen one, and callers read nrajuns or
    // denbanca from it straight away.
    if (!lista->isActive() || lista->isEmpty() || combo->keyValue().isEmpty())
        return false;
    return lista->locate(camp, combo->keyValue());
}

// The lookup combo shows its list again whenever the list is opened or closed.
void urmeazaLista(QObject *context, platform::ui::LookupCombo *combo, platform::Query *lista)
{
    // The context object owns the lifetime of these connections: they end when it is destroyed.
    // The combo is captured as a bare pointer, so it must live as long as the context and the list
    // do.
    QObject::connect(lista, &platform::Query::reopened, context, [combo] { combo->reload(); });
    QObject::connect(lista, &platform::Query::closed, context, [combo] { combo->reload(); });
}

// The key arrives by reference, and replacing it with a null character is how the handlers here
// consume it; the focus moves only after that. Other keys pass through unchanged.
void mutaFocusLaEnter(platform::ui::Form *fereastra, QWidget *caseta, QWidget *urmatoarea)
{
    fereastra->onKeyPress(caseta, [urmatoarea](QChar &tasta) {
        if (tasta == QLatin1Char('\r')) {
            tasta = QChar();
            urmatoarea->setFocus();
        }
    });
}

// A date such as 15.03.2024 gives 2024 with no trip to the server. Text that does not fit the
// pattern gives the server's current year, and citesteDataServer must run first because dataServer
// is read right after it.
int anulDatei(const QString &text)
{
    const QDate data = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (data.isValid())
        return data.year();
    utilityFM()->citesteDataServer();
    return utilityFM()->dataServer.date().year();
}

} // namespace

// Wires the header once: query texts, combos, handlers and menus. No query is opened here, so the
// combos have to follow their lists later, through the connections made by urmeazaLista.
void TfacturaServFM::initAntet()
{
    monedaQ->setSql(kMonedeFacturaServAntet);
    echivalentMonedaQ->setSql(kMonedeFacturaServAntet);
    // Accounts are offered by the database's current day, not by the invoice date. A null enddate
    // means the account has no end, and only rows with implicit = '1' are taken.
    emiContBancaQ->setSql(QStringLiteral(
        "SELECT ecb.idemicontbanca, CAST( b.denbanca || ' - ' || ecb.nrcont AS CHAR(254)) AS emicont, b.denbanca, "
        "b.idbanca, ecb.nrcont FROM banca AS b, emicontbanca AS ecb WHERE b.idbanca = ecb.idbanca AND CURRENT_DATE "
        ">= ecb.startdate AND (CURRENT_DATE <= ecb.enddate OR ecb.enddate IS NULL) AND implicit = '1' ORDER BY "
        "ecb.ordine"));
    mijlTranspQ->setSql(QStringLiteral("select * from mijloctransp order by denmijltr"));

    // The second argument names the key column that keyValue and setKeyValue work with, the third
    // the column shown. The key columns must match the names given to mergiLaAlegere further down,
    // or the lookup would search the wrong field.
    seriaDBLCB->setDataset(serieQ, QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
    monedaDBLCB->setDataset(monedaQ, QStringLiteral("codvaluta"), QStringLiteral("moneda"));
    echivalentMonedaDBLCB->setDataset(echivalentMonedaQ, QStringLiteral("codvaluta"), QStringLiteral("moneda"));
    emiContBancaDBLCB1->setDataset(emiContBancaQ, QStringLiteral("idemicontbanca"), QStringLiteral("nrcont"));
    transportLCB->setDataset(mijlTranspQ, QStringLiteral("idmijltr"), QStringLiteral("denmijltr"));
    serieChiDBLCB->setDataset(serieChiQ, QStringLiteral("idseriedoc"), QStringLiteral("radacinaserie"));
    urmeazaLista(this, seriaDBLCB, serieQ);
    urmeazaLista(this, monedaDBLCB, monedaQ);
    urmeazaLista(this, echivalentMonedaDBLCB, echivalentMonedaQ);
    urmeazaLista(this, emiContBancaDBLCB1, emiContBancaQ);
    urmeazaLista(this, transportLCB, mijlTranspQ);
    urmeazaLista(this, serieChiDBLCB, serieChiQ);

    descrEB->setMaxLength(200);
    numeDelegEB->setMaxLength(30);
    serieBuletinEB->setMaxLength(2);
    nrBuletinEB->setMaxLength(6);
    nrTranspEB->setMaxLength(15);
    afiseazaValoareInRONCB->setToolTip(QStringLiteral("Afiseaza pe factura valoarea in alta moneda"));
    nuModificaOraCB->setToolTip(
        QStringLiteral("Pastreaza ora ne modificata. Se afiseaza aceeasi ora pe factura"));
    // Sets the starting visibility from the check box; after this, afiseazaCursEchivalent keeps
    // the same three widgets in step with it.
    for (QWidget *w : {static_cast<QWidget *>(echivalentMonedaDBLCB), static_cast<QWidget *>(cursSchimbEB),
                       static_cast<QWidget *>(cursSchimbLL)})
        w->setVisible(afiseazaValoareInRONCB->isChecked());

    // Date
    interfata::laClick(dataEB, [this] { dataEBClick(); });
    // A key pressed in the date box is dropped and opens the calendar instead, so the date
    // normally arrives through setText and the textChanged handler below.
    onKeyPress(dataEB, [this](QChar &tasta) {
        tasta = QChar();
        dataEBClick();
    });
    onExit(dataEB, [this] { dataEBExit(); });
    connect(dataEB, &QLineEdit::textChanged, this, [this] { dataEBChange(); });
    mutaFocusLaEnter(this, descrEB, Edit1);

    // Series and number
    connect(seriaDBLCB, &QComboBox::activated, this, [this] { seriaDBLCBCloseUp(); });
    interfata::laTastaEliberata(seriaDBLCB, [this] { seriaDBLCBCloseUp(); });
    // A click matters only while the list is closed, when the handler explains that the series
    // appear after a date is chosen. With an open list the other two connections do the work.
    interfata::laClick(seriaDBLCB, [this] {
        if (!serieQ->isActive())
            seriaDBLCBCloseUp();
    });
    connect(serieQ, &platform::Query::reopened, this, [this] { seriaDSDataChange(); });
    connect(serieQ, &platform::Query::moved, this, [this] { seriaDSDataChange(); });
    onKeyPress(nrFactEB, [](QChar &tasta) { utilityFM()->filtreazaTastaNumarIntreg(tasta); });
    connect(proformaCB, &QCheckBox::clicked, this, [this] { proformaCBClick(); });
    connect(ofertaCB, &QCheckBox::clicked, this, [this] { ofertaCBClick(); });

    seriaPM = new QMenu(this);
    seriaPM->setObjectName(QStringLiteral("seriaPM"));
    DefinesteSerieNoua1 = seriaPM->addAction(QStringLiteral("Defineste serie noua de document"));
    DefinesteSerieNoua1->setObjectName(QStringLiteral("DefinesteSerieNoua1"));
    StergeCorelareSerieGestiune1
        = seriaPM->addAction(QStringLiteral("Sterge corelarea existenta Serie Factura - Gestiuiune"));
    StergeCorelareSerieGestiune1->setObjectName(QStringLiteral("StergeCorelareSerieGestiune1"));
    // With this policy Qt shows no menu of its own and only emits the request. The position comes
    // in the combo's coordinates, while popup expects screen coordinates, hence the mapping.
    seriaDBLCB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(seriaDBLCB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { seriaPM->popup(seriaDBLCB->mapToGlobal(p)); });
    connect(DefinesteSerieNoua1, &QAction::triggered, this, [this] { DefinesteSerieNoua1Click(); });
    connect(StergeCorelareSerieGestiune1, &QAction::triggered, this, [this] { StergeCorelareSerieGestiune1Click(); });

    // Receipt number of a paid invoice
    connect(tastezRB, &QRadioButton::clicked, this, [this] { tastezRBClick(); });
    connect(autoRB, &QRadioButton::clicked, this, [this] { autoRBClick(); });
    connect(serieChiDBLCB, &QComboBox::activated, this, [this] { serieChiDBLCBCloseUp(); });
    interfata::laTastaEliberata(serieChiDBLCB, [this] { serieChiDBLCBCloseUp(); });

    // Currency and rate
    interfata::laIntrare(monedaDBLCB, [this] { monedaLaIntrare = monedaDBLCB->keyValue(); });
    connect(monedaDBLCB, &QComboBox::activated, this, [this] { monedaDBLCBCloseUp(); });
    connect(echivalentMonedaDBLCB, &QComboBox::activated, this, [this] { echivalentMonedaDBLCBCloseUp(); });
    connect(afiseazaValoareInRONCB, &QCheckBox::clicked, this, [this] { afiseazaValoareInRONCBClick(); });
    onKeyPress(cursSchimbEB, [this](QChar &tasta) { cursSchimbEBKeyPress(tasta); });
    connect(cursSchimbEB, &QLineEdit::textChanged, this, [this] { cursSchimbEBChange(); });

    monedaPM = new QMenu(this);
    monedaPM->setObjectName(QStringLiteral("monedaPM"));
    PreluareCursValutar1 = monedaPM->addAction(QStringLiteral("Preluare curs valutar"));
    PreluareCursValutar1->setObjectName(QStringLiteral("PreluareCursValutar1"));
    VizualizareCursValutar1 = monedaPM->addAction(QStringLiteral("Vizualizare curs valutar"));
    VizualizareCursValutar1->setObjectName(QStringLiteral("VizualizareCursValutar1"));
    VizualizeazaCursBNR1 = monedaPM->addAction(QStringLiteral("Vizualizeaza curs BNR pe internet"));
    VizualizeazaCursBNR1->setObjectName(QStringLiteral("VizualizeazaCursBNR1"));
    // One menu serves three widgets; each connection captures its own widget, so the menu opens
    // where the click was made.
    for (QWidget *w : {static_cast<QWidget *>(monedaDBLCB), static_cast<QWidget *>(echivalentMonedaDBLCB),
                       static_cast<QWidget *>(cursSchimbEB)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &p) { monedaPM->popup(w->mapToGlobal(p)); });
    }
    connect(PreluareCursValutar1, &QAction::triggered, this, [this] { PreluareCursValutar1Click(); });
    connect(VizualizareCursValutar1, &QAction::triggered, this, [this] { VizualizareCursValutar1Click(); });
    connect(VizualizeazaCursBNR1, &QAction::triggered, this, [this] { VizualizeazaCursBNR1Click(); });

    // The price box offers the conversion among its context-menu actions.
    ConvertestePret1 = new QAction(QStringLiteral("Converteste pret din alta moneda in moneda de facturare"), this);
    ConvertestePret1->setObjectName(QStringLiteral("ConvertestePret1"));
    pretEB->addAction(ConvertestePret1);
    // ActionsContextMenu builds the menu from the widget's actions, so the conversion added above
    // appears in it. The policy is changed only from the default, which keeps one that was set
    // elsewhere.
    if (pretEB->contextMenuPolicy() == Qt::DefaultContextMenu)
        pretEB->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(ConvertestePret1, &QAction::triggered, this, [this] { ConvertestePret1Click(); });

    // Issuer bank account
    connect(emiContBancaDBLCB1, &QComboBox::activated, this, [this] { emiContBancaDBLCB1Click(); });
    interfata::laClick(emiContBancaDBLCB1, [this] { emiContBancaDBLCB1Click(); });
    interfata::laTastaEliberata(emiContBancaDBLCB1, [this] { emiContBancaDBLCB1Click(); });

    // Delegate and delivery
    onKeyPress(numeDelegEB, [this](QChar &tasta) {
        if (tasta == QLatin1Char('\r')) {
            tasta = QChar();
            serieBuletinEB->setFocus();
        } else if (tasta == QChar(6)) { // Ctrl+F
            tasta = QChar();
            BitBtn2Click();
        }
    });
    // Together with the Enter branch above, these links carry the operator from the delegate's
    // name through the identity card boxes and the transport to the preview button. A box added
    // between them has to be linked on both sides.
    mutaFocusLaEnter(this, serieBuletinEB, nrBuletinEB);
    mutaFocusLaEnter(this, nrBuletinEB, transportLCB);
    mutaFocusLaEnter(this, transportLCB, nrTranspEB);
    mutaFocusLaEnter(this, nrTranspEB, vizualizFactBB);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    interfata::laClick(dataLivrareEB, [this] { dataLivrareEBClick(); });
    onKeyPress(dataLivrareEB, [this](QChar &tasta) {
        tasta = QChar();
        dataLivrareEBClick();
    });
    connect(nuModificaOraCB, &QCheckBox::clicked, this, [this] { nuModificaOraCBClick(); });
    connect(afiseazaCodProdusCB, &QCheckBox::clicked, this, [this] { afiseazaCodProdusCBClick(); });
}

// ------------------------------------------------------------------ date

void TfacturaServFM::dataEBClick()
{
    // The text is set before the focus moves. Setting it runs dataEBChange, which refreshes the
    // rate, and if the focus was in the box, leaving it runs dataEBExit, which must already find
    // the new date to load the series of its year.
    dataEB->setText(textData(alegeDinCalendar()));
    descrEB->setFocus();
}

// Checks the date when the operator leaves the box: an empty box brings up the calendar, an
// impossible date sends the focus back, and only a valid one goes on to load the series.
void TfacturaServFM::dataEBExit()
{
    // Leaving the box for the calendar, or again while the series are being
    // reloaded (a message takes the focus), is not the operator leaving it.
    static bool inCurs = false;
    if (g_calendarDeschis || inCurs)
        return;
    inCurs = true;
    // The destructor lowers the flag on each return path and also if an exception leaves the
    // method; otherwise later exits from the box would be ignored. The local struct can reach
    // inCurs without a capture because the variable is static.
    struct Sfarsit
    {
        ~Sfarsit() { inCurs = false; }
    } sfarsit;
    QPalette p = dataEB->palette();
    p.setColor(QPalette::Base, utilityFM()->alegeCuloareFundal(false));
    dataEB->setPalette(p);
    if (dataEB->text().trimmed().isEmpty())
        dataEB->setText(textData(alegeDinCalendar()));
    // Days and months of one or two digits are accepted, but the date must exist: 31.02.2024 is
    // refused and the series stay as they were.
    if (!QDate::fromString(dataEB->text().trimmed(), QStringLiteral("d.M.yyyy")).isValid()) {
        platform::ui::message(QStringLiteral("Data facturii nu este o data valida! Completati data in forma "
                                             "zz.ll.aaaa."),
                              QStringLiteral("Atentie"));
        dataEB->setFocus();
        return;
    }
    incarcaSeriiFactura();
}

// Runs on each change of the text, whether by the operator or by code. The copies into the payment
// date, the receipt caption and the delivery date come before the early returns, so they follow
// the box even without a connection or with an unfinished date.
void TfacturaServFM::dataEBChange()
{
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
    const QString data = dataEB->text();
    dataDocPlataEB->setText(data);
    tastezRB->setText(QStringLiteral("tastez numar chitanta din ") + data);
    dataLivrareEB->setText(data);
    if (!principalFM()->facturareDB.isOpen())
        return; // not logged in: no server time and no rates to read
    // A date being typed, or one that does not exist (31.02), reads no
    // rate: leaving the box or adding a line refuses it.
    if (!data.trimmed().isEmpty() && !QDate::fromString(data.trimmed(), QStringLiteral("d.M.yyyy")).isValid())
        return;
    // The delivery time follows the server's clock each time the date changes, unless the operator
    // asked to keep it.
    if (!nuModificaOraCB->isChecked())
        oraLivrareME->setText(utilityFM()->citesteOraServer());
    // The rate depends on both currencies and on the day, so it is read again here and replaces
    // one typed by hand. The setText below passes through cursSchimbEBChange, which stores the
    // same text back in textCursSchimb.
    textCursSchimb = curs::citesteCursFataDeMoneda(monedaDBLCB->keyValue(), data, echivalentMonedaDBLCB->keyValue());
    cursSchimbLL->setText(echivalentMonedaDBLCB->keyValue());
    cursSchimbEB->setText(textCursSchimb);
}

void TfacturaServFM::dataLivrareEBClick()
{
    // Changes the delivery date alone. A later change of the invoice date overwrites it, because
    // dataEBChange copies the invoice date into this box.
    dataLivrareEB->setText(textData(alegeDinCalendar()));
    oraLivrareME->setFocus();
}

void TfacturaServFM::nuModificaOraCBClick()
{
    // Unticking the box takes the current server time at once; ticking it leaves the time shown as
    // it is.
    if (!nuModificaOraCB->isChecked())
        oraLivrareME->setText(utilityFM()->citesteOraServer());
}

// ---------------------------------------------------------------- series

void TfacturaServFM::incarcaSeriiFactura()
{
    // An empty date becomes the server's date before the year is worked out. Filling the box also
    // runs dataEBChange, so the copies of the date and the rate are brought up to date.
    if (dataEB->text().trimmed().isEmpty()) {
        utilityFM()->citesteDataServer();
        dataEB->setText(textData(utilityFM()->dataServer.date()));
    }
    platform::formatSettings().dateSeparator = QLatin1Char('.');
    platform::formatSettings().shortDateFormat = QStringLiteral("dd.MM.yyyy");
    const int an = anulDatei(dataEB->text());

    // The type picks which numbering is listed: FIN by default, FP for a proforma, OF for an
    // offer. If both boxes are ticked, the proforma wins.
    QString tip = QStringLiteral("FIN");
    if (proformaCB->isChecked())
        tip = QStringLiteral("FP");
    else if (ofertaCB->isChecked())
        tip = QStringLiteral("OF");

    // The text is glued together, so sqlSeriiDocument must end where a WHERE can follow, and the
    // user's filter must be empty or continue the condition. The year is bound as a parameter and
    // stays set for the reopenings below.
    serieQ->close();
    serieQ->setSql(sqlSeriiDocument + QStringLiteral(" WHERE tipfactura='") + tip
                   + QStringLiteral("' and anul=:panul AND nuafisa IS NULL ")
                   + principalFM()->filtruSeriiUtilizator + QStringLiteral(" ORDER BY ordine, radacinaserie"));
    serieQ->setParam(QStringLiteral("panul"), an);
    serieQ->open();

    // With no series for this type and year, no number can be proposed. The operator is warned and
    // sent to the window that defines series, opened on the matching type: 2 for invoices, 4 for
    // proformas, 16 for offers.
    if (serieQ->isEmpty()) {
        serieQ->close();
        QString document = QStringLiteral("FACTURI");
        int tipDocument = 2;
        if (tip == QLatin1String("FP")) {
            document = QStringLiteral("FACTURILE PROFORME");
            tipDocument = 4;
        } else if (tip == QLatin1String("OF")) {
            document = QStringLiteral("OFERTA");
            tipDocument = 16;
        }
        platform::ui::message(QStringLiteral("Nu ati stabilit SERIA si NUMARUL de pornire pentru ") + document
                                  + QStringLiteral("!\nIntrati in meniul Administrare->Genereaza serii noi de "
                                                   "documente !"),
                              QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
        TadaugaSerieDocumentFM *serii = adaugaSerieDocumentFM();
        serii->tipDocumentInitial = tipDocument;
        platform::ui::showModal(serii);
        // Only the type that was asked for counts: a receipt series defined in that window does
        // not let an invoice go on.
        const bool exista = tip == QLatin1String("FP")   ? serii->existaSerieFP
                            : tip == QLatin1String("OF") ? serii->existaSerieOF
                                                         : serii->existaSerieFIN;
        // The query stays closed, and the date is emptied together with the number, so leaving the
        // date box again brings up the calendar and repeats the search.
        if (!exista) {
            dataEB->clear();
            numarLL->clear();
            return;
        }
        serieQ->open();
    }

    serieQ->close();
    serieQ->open();
    // Preselects a series, so the operator sees a number without choosing one; the list is ordered
    // by ordine, then by radacinaserie.
    if (!serieQ->isEmpty())
        seriaDBLCB->setKeyValue(serieQ->field(QStringLiteral("idseriedoc")).asExactText());
}

void TfacturaServFM::seriaDSDataChange()
{
    if (!serieQ->isActive() || serieQ->isEmpty() || serieQ->recNo() < 0) {
        numarLL->clear();
        return;
    }
    // nrajuns is the last number reached, so 57 proposes 58. The number is only shown: nothing is
    // written to the series here, and another invoice may still take it first.
    numarLL->setText(QString::number(serieQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
}

void TfacturaServFM::seriaDBLCBCloseUp()
{
    if (!serieQ->isActive()) {
        platform::ui::message(QStringLiteral("Seria se va afisa automat dupa selectarea datei"), QString());
        return;
    }
    if (mergiLaAlegere(seriaDBLCB, serieQ, QStringLiteral("idseriedoc")))
        numarLL->setText(QString::number(serieQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
}

void TfacturaServFM::proformaCBClick()
{
    // The series are reloaded first because the numbering depends on the box that was just
    // clicked. The option to take a payment document is then unticked before it is hidden, so it
    // cannot stay active unseen on a proforma.
    incarcaSeriiFactura();
    const bool proforma = proformaCB->isChecked();
    if (proforma)
        preiaDocIncasareCB->setChecked(false);
    preiaDocIncasareCB->setVisible(!proforma);
    Label26->setVisible(!proforma);
    Label27->setVisible(!proforma);
    // Only the exact default word is swapped, in both directions. A description such as "Factura
    // martie" was written by the operator and stays.
    if (proforma && descrEB->text() == QLatin1String("Factura"))
        descrEB->setText(QStringLiteral("Proforma"));
    else if (!proforma && descrEB->text() == QLatin1String("Proforma"))
        descrEB->setText(QStringLiteral("Factura"));
}

void TfacturaServFM::ofertaCBClick()
{
    infoFurnizorPanel->setVisible(ofertaCB->isChecked());
}

void TfacturaServFM::DefinesteSerieNoua1Click()
{
    adaugaSerieDocumentFM()->tipDocumentInitial = 2;
    platform::ui::showModal(adaugaSerieDocumentFM());
    // Without a query text the series were never loaded, so there is nothing to reopen. Otherwise
    // closing and opening shows a newly defined series, and the reopened signal refreshes the
    // combo and the number.
    if (serieQ->sql().trimmed().isEmpty())
        return;
    serieQ->close();
    serieQ->open();
}

void TfacturaServFM::StergeCorelareSerieGestiune1Click()
{
    const QString serie = seriaDBLCB->keyValue();
    try {
        platform::Query q(principalFM()->facturareDB);
        q.setSql(QStringLiteral("delete from seriedocgestiune where idseriedoc = :pidseriedoc"));
        q.setParam(QStringLiteral("pidseriedoc"), serie.isEmpty() ? QVariant() : QVariant(serie.toInt()));
        q.exec();
    } catch (const platform::DbError &) {
        // Returning here keeps the success message below from appearing after a failed delete.
        platform::ui::message(QStringLiteral("Eroare la stergere corelare!"), QStringLiteral("Atentionare"),
                              platform::ui::Icon::Warning);
        return;
    }
    platform::ui::message(
        QStringLiteral("Stergere corelare executata cu SUCCES! Seria selectata nu mai are asociata nici o gestiune."),
        QStringLiteral("SUCCES"));
}

// ---------------------------------------------------- receipt number

void TfacturaServFM::tastezRBClick()
{
    // The box zileEB serves here as the receipt number, hence the changed caption. It is cleared
    // because the automatic mode may have left a generated number in it, and made writable because
    // that mode locks it.
    serieChiDBLCB->setVisible(false);
    zileEB->setReadOnly(false);
    Label15->setText(QStringLiteral("nr.chitanta"));
    Label15->setVisible(true);
    zileEB->clear();
    zileEB->setVisible(true);
    valChiEB->setVisible(true);
    valChiLL->setVisible(true);
    valChi2LL->setVisible(true);
}

void TfacturaServFM::autoRBClick()
{
    factChiCB->setVisible(true);
    actualizeazaEticheteFormat(true);
    // Everything is hidden first and shown again only at the end. If the operator closes the
    // window below without a receipt series, the early return leaves no empty number box on
    // screen.
    for (QWidget *w : std::initializer_list<QWidget *>{serieChiDBLCB, Label15, zileEB, valChiEB, valChiLL, valChi2LL})
        w->setVisible(false);
    zileEB->setReadOnly(false);

    bool existaSerie = false;
    try {
        existaSerie = utilityFM()->existaSerieChitantaInAn(dataEB->text());
    } catch (const std::invalid_argument &) {
        existaSerie = false; // no invoice date yet: no series of its year either
    }
    if (!existaSerie) {
        platform::ui::message(QStringLiteral("Nu ati stabilit SERIA si NUMARUL de pornire pentru CHITANTE!\n\nFie "
                                             "incarcati datele necesare in macheta care se va deschide, fie intrati "
                                             "ulterior in meniul 'Administrare->Genereaza serii noi de documente' "
                                             "!\n\n\n"),
                              QStringLiteral("Atentionare"), platform::ui::Icon::Warning);
        adaugaSerieDocumentFM()->tipDocumentInitial = 3;
        platform::ui::showModal(adaugaSerieDocumentFM());
        if (!adaugaSerieDocumentFM()->existaSerieC)
            return;
    }
    utilityFM()->citesteDataServer();
    serieChiQ->close();
    serieChiQ->setSql(sqlSeriiChitanta + principalFM()->filtruSeriiUtilizator
                      + QStringLiteral("  ORDER BY ordine, radacinaserie "));
    serieChiQ->setParam(QStringLiteral("pan"), utilityFM()->dataServer.date().year());
    serieChiQ->open();
    serieChiQ->first();
    // The number is written here as well as in serieChiDBLCBCloseUp, because that handler answers
    // the operator's choice or key, not a preselection made by code. With nrajuns at 12 the box
    // shows 13.
    if (!serieChiQ->isEmpty()) {
        serieChiDBLCB->setKeyValue(serieChiQ->field(QStringLiteral("idseriedoc")).asExactText());
        zileEB->setText(QString::number(serieChiQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
    }
    serieChiDBLCB->setVisible(true);
    zileEB->setVisible(true);
    // The number comes from the series, so the operator changes it by choosing another series and
    // not by typing.
    zileEB->setReadOnly(true);
    valChiLL->setVisible(true);
    valChi2LL->setVisible(true);
    valChiEB->setVisible(true);
}

void TfacturaServFM::serieChiDBLCBCloseUp()
{
    if (mergiLaAlegere(serieChiDBLCB, serieChiQ, QStringLiteral("idseriedoc")))
        zileEB->setText(QString::number(serieChiQ->field(QStringLiteral("nrajuns")).asInteger() + 1));
}

// ------------------------------------------------------ currency and rate

void TfacturaServFM::afiseazaCursEchivalent()
{
    // With the option on, the rate is read again and replaces a typed one. With it off, the last
    // rate text is kept and the widgets are only hidden.
    const bool echivalent = afiseazaValoareInRONCB->isChecked();
    if (echivalent)
        textCursSchimb = curs::citesteCursFataDeMoneda(monedaDBLCB->keyValue(), dataEB->text(),
                                                       echivalentMonedaDBLCB->keyValue());
    cursSchimbLL->setText(echivalentMonedaDBLCB->keyValue());
    cursSchimbEB->setText(textCursSchimb);
    cursSchimbEB->setVisible(echivalent);
    cursSchimbLL->setVisible(echivalent);
    echivalentMonedaDBLCB->setVisible(echivalent);
}

void TfacturaServFM::monedaDBLCBCloseUp()
{
    mergiLaAlegere(monedaDBLCB, monedaQ, QStringLiteral("codvaluta"));
    // The question is asked only when the currency really differs from the one held on entry,
    // ignoring case, and there are lines whose prices could be affected. Answering no keeps the
    // lines with their amounts unchanged.
    if (monedaDBLCB->keyValue().compare(monedaLaIntrare, Qt::CaseInsensitive) != 0 && numarLinii() > 0) {
        const bool sterge = platform::ui::questionYesNo(
            QStringLiteral("Ati schimbat moneda de facturare!\nEste posibil ca valorile preluate sa nu fie cele "
                           "corecte.\n\nDoriti stergerea produselor preluate in document?"),
            QStringLiteral("Mesaj atentionare"), true);
        if (sterge) {
            // Rows go from the last to the first, so the remaining indexes stay valid, and the
            // loop ends when numarLinii reaches zero.
            while (numarLinii() > 0)
                ListView2->removeRow(numarLinii() - 1);
            pretEB->clear();
        }
    }
    // Runs whatever the answer was, since the rate depends on the invoice currency even if the
    // lines were kept.
    afiseazaCursEchivalent();
}

void TfacturaServFM::echivalentMonedaDBLCBCloseUp()
{
    mergiLaAlegere(echivalentMonedaDBLCB, echivalentMonedaQ, QStringLiteral("codvaluta"));
    afiseazaCursEchivalent();
}

void TfacturaServFM::afiseazaValoareInRONCBClick()
{
    // This must come before the note is written: adaugaCursFacturareInObservatii takes the rate
    // and the currency code from the widgets refreshed here.
    afiseazaCursEchivalent();
    if (afiseazaValoareInRONCB->isChecked()) {
        adaugaCursFacturareInObservatii();
        // Showing the equivalent goes with a single layout, so factChiCB is ticked and the other
        // two are unticked before being hidden. Turning the option off shows them again but does
        // not restore their ticks.
        factChiCB->setChecked(true);
        factChi2X2CB->setChecked(false);
        factChi3X3CB->setChecked(false);
        factChi2X2CB->setVisible(false);
        factChi3X3CB->setVisible(false);
    } else {
        factChi2X2CB->setVisible(true);
        factChi3X3CB->setVisible(true);
    }
}

void TfacturaServFM::adaugaCursFacturareInObservatii()
{
    if (!afiseazaValoareInRONCB->isChecked() || cursSchimbEB->text().trimmed().isEmpty())
        return;
    const QString moneda = monedaDBLCB->keyValue();
    const QString echivalent = cursSchimbLL->text();
    // For RON against EUR at 0,2000 the first line reads "Curs facturare 1RON = 0,2000EUR". The
    // reverse line below gives 1 / 0.2 with four decimals, "Curs facturare 1EUR = 5,0000RON" when
    // the decimal separator is a comma.
    Memo1->appendPlainText(QStringLiteral("Curs facturare 1") + moneda + QStringLiteral(" = ") + cursSchimbEB->text()
                           + echivalent);
    if (moneda != QLatin1String("RON"))
        return;
    double valoare = 0.0;
    try {
        valoare = utilityFM()->textInNumarFaraSeparator(cursSchimbEB->text(), QStringLiteral("."));
    } catch (const std::invalid_argument &) {
        return; // a rate that is not a number gives no reverse line
    }
    // A zero rate has no reverse, and the division below would give infinity.
    if (valoare == 0.0)
        return;
    Memo1->appendPlainText(QStringLiteral("Curs facturare 1") + echivalent + QStringLiteral(" = ")
                           + scrieCuMiiFacturaServAntet(1.0 / valoare, 4) + moneda);
}

void TfacturaServFM::cursSchimbEBKeyPress(QChar &tasta)
{
    if (tasta == QLatin1Char('\r')) {
        tasta = QChar();
        return;
    }
    // The point is turned into a comma before the check, so either key on the keyboard gives the
    // decimal comma. Beyond digits, only backspace, comma and minus pass; another key is dropped
    // with a message, and the focus is returned to the box afterwards.
    if (tasta == QLatin1Char('.'))
        tasta = QLatin1Char(',');
    if ((tasta >= QLatin1Char('0') && tasta <= QLatin1Char('9')) || tasta == QLatin1Char('\b')
        || tasta == QLatin1Char(',') || tasta == QLatin1Char('-'))
        return;
    tasta = QChar();
    platform::ui::message(QStringLiteral("Cursul de schimb accepta numai CIFRE !"), QStringLiteral("Mesaj"));
    cursSchimbEB->setFocus();
}

void TfacturaServFM::cursSchimbEBChange()
{
    // Keeps the stored text equal to the box for typed rates as well; afiseazaCursEchivalent
    // writes this stored text back when the option is off.
    textCursSchimb = cursSchimbEB->text();
}

void TfacturaServFM::PreluareCursValutar1Click()
{
    platform::ui::showModal(cursValutarFM());
    textCursSchimb = curs::citesteCursLaData(monedaDBLCB->keyValue(), dataEB->text());
    cursSchimbLL->setText(echivalentMonedaDBLCB->keyValue());
    cursSchimbEB->setText(textCursSchimb);
}

void TfacturaServFM::VizualizareCursValutar1Click()
{
    // The rate viewer is reached through its main-menu command.
    const QString comanda = QStringLiteral("VizualizareCursValutar1");
    // If the command has no handler bound, the menu entry does nothing.
    if (principalFM()->esteComandaLegata(comanda))
        principalFM()->executaComanda(comanda);
}

void TfacturaServFM::VizualizeazaCursBNR1Click()
{
    // The page address comes from the application's settings; when it is blank, no browser is
    // opened.
    const QString adresa = utilityFM()->citesteSetareAlta(bnr::kSetareAdresaPagina).trimmed();
    if (!adresa.isEmpty())
        utilityFM()->deschidePaginaWeb(adresa);
}

void TfacturaServFM::ConvertestePret1Click()
{
    TconvertestePretFM *conversie = convertestePretFM();
    platform::ui::showModal(conversie);
    // An empty result means there is no converted price to take, so the price already in the box
    // is kept.
    if (conversie->pretEchivalentEB->text().trimmed().isEmpty())
        return;
    pretEB->setText(conversie->pretEchivalentEB->text());
    pretEB->setFocus();
}

// -------------------------------------------------- issuer bank account

void TfacturaServFM::emiContBancaDBLCB1Click()
{
    // The bank name is read from the row that mergiLaAlegere has just made current; without a
    // choice the label keeps its text.
    if (mergiLaAlegere(emiContBancaDBLCB1, emiContBancaQ, QStringLiteral("idemicontbanca")))
        emiBancaLL->setText(emiContBancaQ->field(QStringLiteral("denbanca")).asString());
}

// ------------------------------------------------------------- delegate

void TfacturaServFM::BitBtn2Click()
{
    QString idFirma;
    // The company key stays empty when the list is closed, has no rows or lacks the column, so
    // alegeDelegat may be called without a company. It receives the header's own boxes, in this
    // order, which must match the structure it expects.
    if (listaFirmeQ->isActive() && !listaFirmeQ->isEmpty() && listaFirmeQ->hasField(QStringLiteral("idfirma")))
        idFirma = listaFirmeQ->field(QStringLiteral("idfirma")).asExactText();
    alegeDelegat(idFirma, {numeDelegEB, prenDelegEB, serieBuletinEB, nrBuletinEB, nrTranspEB, transportLCB});
}

void TfacturaServFM::afiseazaCodProdusCBClick()
{
    // font() gives access to the current font for reading only, so a copy is changed and set back.
    // Bold marks the ticked state.
    QFont font = afiseazaCodProdusCB->font();
    font.setBold(afiseazaCodProdusCB->isChecked());
    afiseazaCodProdusCB->setFont(font);
}

// ------------------------------------------------------------- printing

void TfacturaServFM::stergeTabelaRepereTemp()
{
    try {
        platform::Query q(principalFM()->facturareDB);
        // "if exists" makes a missing table a normal case, so the catch below is left with real
        // database failures, which are dropped without a message.
        q.setSql(QStringLiteral("drop table if exists reperetemp"));
        q.exec();
    } catch (const platform::DbError &) {
        // nothing to drop, or no connection: the preview builds it again
    }
}
