/*
 * Drives an AC260 cash register by hand and writes what each call returned to a text log.
 * Button1Click must find a working port first, because until then the two button panels stay
 * disabled. A handler that talks to the control directly takes it from control(), passes a fresh
 * error text for the call to fill, and logs the status code next to that text. The drawer,
 * error-message, report and day-opening buttons hand the work to the register form instead. The
 * sale, discount and payment handlers also go through conecteaza() first and stop when it returns
 * false.
 */
#include "fiscal/samsungOCXStatus.h"

#include "fiscal/casaMarcat.h"
#include "fiscal/cmSamsungOCX.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/instances.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

using platform::ui::Icon;

namespace {

// Ends in its own line break, so the text joined after it starts on a new line of the log.
const QString kLinie = QStringLiteral("---------------------------------------------------\r\n");

// The control's status, a blank and the error text it left.
QString rezultat(int stare, const QString &eroare)
{
    // The blank is added even when no error text was left: status 0 with an empty error gives "0 "
    // and status 3 with "abc" gives "3 abc".
    return QString::number(stare) + QLatin1Char(' ') + eroare;
}

// Used for a failure the user must notice at once, on top of the log entry. It returns nothing, so
// callers carry on or return by themselves after it.
void atentieSamsungOCXStatus(const QString &text)
{
    intreaba(QStringLiteral("Atentie"), text, Icon::Warning, platform::ui::Ok, platform::ui::Ok);
}

// Builds the warning text for a sale, discount, message, subtotal or payment call that returned a
// non-zero status. Callers pass an opening that ends in a line break, so the code and the error
// text land on the second line.
QString mesajEroare(const QString &inceput, int stare, const QString &eroare)
{
    // With status 5 and error "abc" the second line reads "OpenPort = 5 -  abc". There are two
    // blanks after the dash, one from the literal and one from the separate character.
    return inceput + QStringLiteral("OpenPort = ") + QString::number(stare) + QStringLiteral(" - ")
           + QLatin1Char(' ') + eroare;
}

// What the GetStatus parameters mean, as the log lists them.
QString semnificatieParametri()
{
    // Display text only: no code here reads the status string against this list, so BitBtn1Click
    // prints the raw string and the reader matches it up by eye. A change to the list changes the
    // log and nothing else.
    const QStringList linii = {
        QStringLiteral("== parametrul 1 (stare de functionare)"),
        QStringLiteral(" 0: mod demonstrativ"),
        QStringLiteral(" 1: fiscalizat"),
        QStringLiteral(" 2: blocat"),
        QStringLiteral("== parametrul 2 (functionare)"),
        QStringLiteral(" 0: pregatit (stand by)"),
        QStringLiteral(" 1: bon deschis"),
        QStringLiteral(" 2: factura deschisa"),
        QStringLiteral(" 3: listare libera deschisa"),
        QStringLiteral(" 4: setare"),
        QStringLiteral(" 5. raport zilnic"),
        QStringLiteral(" 6. lista memoriei fiscale"),
        QStringLiteral(" 7. fiscalizare"),
        QStringLiteral("== parametrul 3 (deschiderea zilei)"),
        QStringLiteral(" 0: zi inchisa"),
        QStringLiteral(" 1: zi deschisa"),
        QStringLiteral("== parametru 4 (bon)"),
        QStringLiteral(" 0: inchis"),
        QStringLiteral(" 1: listare r\u00e2nd articol"),
        QStringLiteral(" 2: plata"),
        QStringLiteral(" 3: pregatit, poate fi inchis"),
        QStringLiteral("== parametru 5 (eroare)"),
        QStringLiteral(" 0: nu este nici o eroare"),
        QStringLiteral(" 1: Memorie fiscala plina"),
        QStringLiteral(" 2: Memorie fiscala goala"),
        QStringLiteral(" 3: Memorie fiscala schimbata"),
        QStringLiteral(" 4: Lipsa memoriei fiscale"),
        QStringLiteral(" 5: Eroare memorie fiscala"),
        QStringLiteral(" 6: Eroare RAM"),
        QStringLiteral(" 7: Lipsa antetului sau a codului fiscal"),
        QStringLiteral(" 8: Eroare data"),
        QStringLiteral(" 9. firmware schimbat"),
        QStringLiteral(" 10. eroare firmware"),
        QStringLiteral(" 11. EJ nu este pregatit"),
        QStringLiteral(" 12. EJ defect"),
        QStringLiteral(" 13. DES nu este generat"),
        QStringLiteral(" 14. Memorie fiscala straina"),
    };
    // Joined with the same line break as the rest of the log text; adaugaInJurnal turns these into
    // plain newlines along with the others.
    return linii.join(QStringLiteral("\r\n"));
}

} // namespace

TsamsungOCXStatusFM *samsungOCXStatusFM()
{
    return platform::ui::instance<TsamsungOCXStatusFM>();
}

// Builds the whole window in code: the log on the left, tests in the middle, register operations
// on the right. Widgets are made without a parent and get one when their layout is attached to a
// parent widget, so a widget that is created but never put in a layout would have no owner.
TsamsungOCXStatusFM::TsamsungOCXStatusFM()
{
    setWindowTitle(QStringLiteral("STATUS casa marcat SAMSUNG"));
    // Takes a pointer to a member function, so each button is created and wired in one statement.
    // Passing this as the context object makes Qt drop the connection when the form is destroyed,
    // so the captured pointer is not used after that.
    const auto buton = [this](const QString &text, void (TsamsungOCXStatusFM::*handler)()) {
        auto *b = new QPushButton(text);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    // Fields are editable unless true is passed. The read-only ones, subtotalEB, owingEB and
    // changeEB, show values that come back from the register and are not input to a call.
    const auto camp = [](bool citire = false) {
        auto *e = new QLineEdit;
        e->setReadOnly(citire);
        return e;
    };

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Memo1 = new QPlainTextEdit;
    // Without wrapping, a long line with several parameters stays one line and scrolls sideways,
    // which keeps the log blocks aligned with the text that was appended.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setReadOnly(true);
    Splitter1->addWidget(Memo1);

    // Tests and parameters.
    auto *teste = new QGroupBox(QStringLiteral("Teste / afisare parametri"));
    auto *lt = new QVBoxLayout(teste);
    Button1 = buton(QStringLiteral("Verifica / deschide comunicatie calculator - casa marcat"),
                    &TsamsungOCXStatusFM::Button1Click);
    // Button1 goes straight into the group box and not into Panel12. Panel12 is disabled until a
    // port opens, and Button1 is the control that opens it, so inside the panel it could not be
    // clicked.
    lt->addWidget(Button1);
    // Groups the buttons that need an open port, so one setEnabled call on the panel switches them
    // together. A new button of that kind belongs in this layout.
    Panel12 = new QWidget;
    auto *lp = new QVBoxLayout(Panel12);
    lp->setContentsMargins(0, 0, 0, 0);
    BitBtn17 = buton(QStringLiteral("Inchide comunicatie calculator - casa marcat"),
                     &TsamsungOCXStatusFM::BitBtn17Click);
    BitBtn11 = buton(QStringLiteral("Tipareste bon nefiscal"), &TsamsungOCXStatusFM::BitBtn11Click);
    BitBtn14 = buton(QStringLiteral("Deschide SERTAR"), &TsamsungOCXStatusFM::BitBtn14Click);
    BitBtn1 = buton(QStringLiteral("STARE casa de marcat ( parametri )"), &TsamsungOCXStatusFM::BitBtn1Click);
    BitBtn6 = buton(QStringLiteral("Stare EPROM"), &TsamsungOCXStatusFM::BitBtn6Click);
    BitBtn9 = buton(QStringLiteral("Status BYTES"), &TsamsungOCXStatusFM::BitBtn9Click);
    BitBtn5 = buton(QStringLiteral("Serial NUMBER"), &TsamsungOCXStatusFM::BitBtn5Click);
    BitBtn4 = buton(QStringLiteral("Stare tastatura"), &TsamsungOCXStatusFM::BitBtn4Click);
    BitBtn2 = buton(QStringLiteral("Data casa de marcat"), &TsamsungOCXStatusFM::BitBtn2Click);
    BitBtn10 = buton(QStringLiteral("Coduri PLU numar maxim / alocate"), &TsamsungOCXStatusFM::BitBtn10Click);
    BitBtn8 = buton(QStringLiteral("Rulaje"), &TsamsungOCXStatusFM::BitBtn8Click);
    BitBtn7 = buton(QStringLiteral("Numar Raport Z scoase"), &TsamsungOCXStatusFM::BitBtn7Click);
    BitBtn3 = buton(QStringLiteral("Cand trebuie scos urmatorul raport Z"), &TsamsungOCXStatusFM::BitBtn3Click);
    BitBtn18 = buton(QStringLiteral("Opreste mesaj eroare"), &TsamsungOCXStatusFM::BitBtn18Click);
    // Sets the order of the buttons on screen, from top to bottom. A button missing from this list
    // would be created and connected but never placed in the panel.
    for (QPushButton *b : {BitBtn17, BitBtn11, BitBtn14, BitBtn1, BitBtn6, BitBtn9, BitBtn5, BitBtn4, BitBtn2, BitBtn10,
                           BitBtn8, BitBtn7, BitBtn3, BitBtn18})
        lp->addWidget(b);
    lp->addStretch();
    lt->addWidget(Panel12);

    // Operations.
    auto *operatii = new QGroupBox(QStringLiteral("Operatiuni in casa de marcat"));
    auto *lo = new QVBoxLayout(operatii);
    // The counterpart of Panel12 for operations that change the register's state: reports, day
    // opening, sale and payment. Both panels are enabled and disabled together.
    Panel3 = new QWidget;
    auto *l3 = new QVBoxLayout(Panel3);
    l3->setContentsMargins(0, 0, 0, 0);
    BitBtn12 = buton(QStringLiteral("Genereaza RAPORT X ( Informativ )"), &TsamsungOCXStatusFM::BitBtn12Click);
    BitBtn13 = buton(QStringLiteral("Genereaza RAPORT Z ( Inchidere zilnica )"), &TsamsungOCXStatusFM::BitBtn13Click);
    BitBtn21 = buton(QStringLiteral("DESCHIDE ZI de lucru in casa de marcat"), &TsamsungOCXStatusFM::BitBtn21Click);
    for (QPushButton *b : {BitBtn12, BitBtn13, BitBtn21})
        l3->addWidget(b);
    auto *vanzare = new QFormLayout;
    tariffEB = camp();
    vatEB = camp();
    quantityEB = camp();
    q_unitEB = camp();
    unit_priceEB = camp();
    descEB = camp();
    valueEB = camp();
    vanzare->addRow(QStringLiteral("Tariff (articol - obligatoriu)"), tariffEB);
    vanzare->addRow(QStringLiteral("Vat (A, B, C, D)"), vatEB);
    vanzare->addRow(QStringLiteral("Quantity (obligatoriu)"), quantityEB);
    vanzare->addRow(QStringLiteral("q_unit (UM - optional)"), q_unitEB);
    vanzare->addRow(QStringLiteral("Unit_price (obligatoriu)"), unit_priceEB);
    vanzare->addRow(QStringLiteral("Desc  - optional"), descEB);
    vanzare->addRow(QStringLiteral("Value (0 sau total valoare)"), valueEB);
    l3->addLayout(vanzare);
    BitBtn15 = buton(QStringLiteral("VANZARE ARTICOL"), &TsamsungOCXStatusFM::BitBtn15Click);
    l3->addWidget(BitBtn15);
    auto *subtotal = new QHBoxLayout;
    BitBtn22 = buton(QStringLiteral("Afiseaza Subtotal"), &TsamsungOCXStatusFM::BitBtn22Click);
    subtotalEB = camp(true);
    subtotal->addWidget(BitBtn22);
    subtotal->addWidget(subtotalEB);
    l3->addLayout(subtotal);
    auto *discount = new QFormLayout;
    discountEB = camp();
    discount->addRow(QStringLiteral("Discount"), discountEB);
    l3->addLayout(discount);
    pozitieRB = new QRadioButton(QStringLiteral("La ultima pozitie"));
    subtotalRB = new QRadioButton(QStringLiteral("La tot bonul generat"));
    // Radio buttons under the same parent exclude one another by default, and all five here end up
    // in Panel3. The explicit groups keep the discount choice and the payment choice independent;
    // without them, picking a payment type would clear the discount position.
    auto *grupDiscount = new QButtonGroup(this);
    grupDiscount->addButton(pozitieRB);
    grupDiscount->addButton(subtotalRB);
    auto *optiuni = new QHBoxLayout;
    optiuni->addWidget(pozitieRB);
    optiuni->addWidget(subtotalRB);
    l3->addLayout(optiuni);
    BitBtn19 = buton(QStringLiteral("Discount"), &TsamsungOCXStatusFM::BitBtn19Click);
    l3->addWidget(BitBtn19);
    auto *mesaj = new QFormLayout;
    mesajPeBonEB = camp();
    mesaj->addRow(QStringLiteral("Mesaj pe bon"), mesajPeBonEB);
    l3->addLayout(mesaj);
    BitBtn20 = buton(QStringLiteral("Tipareste mesaj pe bon"), &TsamsungOCXStatusFM::BitBtn20Click);
    l3->addWidget(BitBtn20);
    auto *plata = new QFormLayout;
    paid_valueEB = camp();
    paid_valueEB->setToolTip(QStringLiteral("0 = achitat complet"));
    plata->addRow(QStringLiteral("Total plata"), paid_valueEB);
    l3->addLayout(plata);
    numerarRB = new QRadioButton(QStringLiteral("Numerar"));
    cecRB = new QRadioButton(QStringLiteral("CEC"));
    creditRB = new QRadioButton(QStringLiteral("Credit"));
    // The second exclusive group, for the payment type. None of its buttons is checked at the
    // start, so the user has to pick one before BitBtn16Click sees a type.
    auto *grupPlata = new QButtonGroup(this);
    auto *moduri = new QHBoxLayout;
    for (QRadioButton *r : {numerarRB, cecRB, creditRB}) {
        grupPlata->addButton(r);
        moduri->addWidget(r);
    }
    l3->addLayout(moduri);
    auto *rest = new QFormLayout;
    owingEB = camp(true);
    changeEB = camp(true);
    rest->addRow(QStringLiteral("Ramas de plata"), owingEB);
    rest->addRow(QStringLiteral("Rest de dat"), changeEB);
    l3->addLayout(rest);
    BitBtn16 = buton(QStringLiteral("Plata BON"), &TsamsungOCXStatusFM::BitBtn16Click);
    l3->addWidget(BitBtn16);
    l3->addStretch();
    lo->addWidget(Panel3);

    Splitter1->addWidget(teste);
    Splitter1->addWidget(operatii);
    // Only the log has a stretch factor, so extra width goes to it when the window grows while the
    // two button columns keep their size.
    Splitter1->setStretchFactor(0, 1);
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(Splitter1);
    resize(1100, 720);
}

// Locks both panels when the form is shown, whatever an earlier use left behind, so the port check
// has to be run again. Only a port that answers 0 in Button1Click unlocks them.
void TsamsungOCXStatusFM::FormShow()
{
    Panel12->setEnabled(false);
    Panel3->setEnabled(false);
}

void TsamsungOCXStatusFM::adaugaInJurnal(const QString &text)
{
    // The text is copied first because replace() changes the string in place and the argument is
    // const. Each call starts a new paragraph, so a block that begins with a line break is set off
    // from the previous one by an empty line.
    Memo1->appendPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Looks up the register form on every call rather than keeping a pointer, and throws EroareAC260
// when there is none, so callers can use the reference without a null test. Button1Click,
// BitBtn17Click and BitBtn8Click catch that exception and log it; in the other handlers it passes
// on to the caller.
IAC260 &TsamsungOCXStatusFM::control()
{
    TcmSamsungOCXFM *forma = cmSamsungOCXFM();
    if (!forma)
        throw EroareAC260(QStringLiteral("Casa de marcat SAMSUNG nu este initializata."));
    return *forma->samsungOCX;
}

// Treats a missing register form and a failed connection alike: one warning, then false. When it
// returns true the form exists, so the control() call that follows in the same handler finds it.
bool TsamsungOCXStatusFM::conecteaza()
{
    // The pointer is tested before the call, and the short-circuit keeps conecteazaCasa from being
    // called on a null form.
    TcmSamsungOCXFM *forma = cmSamsungOCXFM();
    if (forma && forma->conecteazaCasa(true))
        return true;
    atentieSamsungOCXStatus(QStringLiteral("Casa de marcat nu este conectata la calculator. Verificati starea casei de marcat."));
    return false;
}

// --- Connection ---

void TsamsungOCXStatusFM::Button1Click()
{
    adaugaInJurnal(QStringLiteral("\r\nVerificare comunicatie casa de marcat - calculator\r\n") + kLinie);
    // Starts at -1, a value other than 0, so the loop runs at least once and the panels stay
    // disabled if no call ever returns.
    int raspuns = -1;
    // Tries ports 1 to 20 and stops at the first that returns 0. If ports 1 and 2 return other
    // codes and port 3 returns 0, the log gets three lines, the loop ends before port 4, and port
    // 3 is left open for the other buttons.
    for (int port = 1; port <= 20 && raspuns != 0; ++port) {
        // Renewed on each pass, so the text of a failed port does not show up beside the result of
        // the next one.
        QString eroare = TcmSamsungOCXFM::textEroareGol();
        try {
            // When PortOpen throws, the assignment does not happen and raspuns keeps its earlier
            // non-zero value. The catch block therefore logs that older code, and the search goes
            // on with the next port.
            raspuns = control().PortOpen(port, 9600, 1000, eroare);
            adaugaInJurnal(QStringLiteral("La portul ") + QString::number(port) + QStringLiteral(" cod PortOpen = ")
                           + rezultat(raspuns, eroare));
        } catch (const EroareAC260 &e) {
            adaugaInJurnal(QStringLiteral("Eroare la portul ") + QString::number(port)
                           + QStringLiteral(" cod PortOpen = ") + rezultat(raspuns, eroare) + QStringLiteral(" - ")
                           + e.mesaj());
        }
    }
    // Set in both directions: a repeated check that finds no port disables the panels again, even
    // if an earlier one had enabled them.
    Panel12->setEnabled(raspuns == 0);
    Panel3->setEnabled(raspuns == 0);
}

// Keeps the status at -1 until PortClose returns, so a log line with -1 and an exception message
// means the call did not finish. The heading is built once and used by both outcomes.
void TsamsungOCXStatusFM::BitBtn17Click()
{
    const QString titlu = QStringLiteral("\r\nInchidere comunicatie casa de marcat - calculator\r\n") + kLinie;
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    int stare = -1;
    try {
        stare = control().PortClose(eroare);
        adaugaInJurnal(titlu + QStringLiteral(" Cod PortClose = ") + rezultat(stare, eroare));
    } catch (const EroareAC260 &e) {
        adaugaInJurnal(titlu + QStringLiteral(" Cod PortClose = ") + rezultat(stare, eroare) + QStringLiteral(" - ")
                       + e.mesaj());
    }
}

// --- Non-fiscal test receipt ---

void TsamsungOCXStatusFM::BitBtn11Click()
{
    // One reference serves the whole receipt, so a missing register form is reported before
    // anything is opened.
    IAC260 &c = control();
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    const int deschidere = c.OpenNonFiscalReceipt(eroare);
    // Kept as a finished string because eroare is overwritten in the loop below, while this result
    // is used in two log entries.
    const QString rezultatDeschidere = rezultat(deschidere, eroare);
    adaugaInJurnal(QStringLiteral("\r\n") + kLinie + QStringLiteral("OpenNonFiscalReceipt = ") + rezultatDeschidere
                   + QStringLiteral("\r\nBon nefiscal incepe tiparirea"));
    const QStringList texte = {QStringLiteral("FELICITARI - BON NEFISCAL CORECT"), QStringLiteral("A"),
                               QStringLiteral("ABC"), QStringLiteral("123"), QStringLiteral("1")};
    adaugaInJurnal(QStringLiteral("NotePrint = ") + rezultatDeschidere
                   + QStringLiteral("\r\nText tiparit pe bon nefiscal : ") + texte.first());
    // Prints the five sample texts one at a time, numbered 0 to 4 in the log, with a fresh error
    // text for each. The separator is put only before the entry with n equal to 4, the last one,
    // so the condition must follow the list if its length changes.
    for (int n = 0; n < texte.size(); ++n) {
        eroare = TcmSamsungOCXFM::textEroareGol();
        const int s = c.NotePrint(texte.at(n), eroare);
        adaugaInJurnal((n == 4 ? kLinie : QString()) + QStringLiteral("NotePrint = ") + rezultat(s, eroare)
                       + QStringLiteral("\r\nText tiparit pe bon nefiscal ") + QString::number(n)
                       + QStringLiteral(": ") + texte.at(n));
    }
    eroare = TcmSamsungOCXFM::textEroareGol();
    const int inchidere = c.CloseNonFiscalReceipt(eroare);
    adaugaInJurnal(kLinie + QStringLiteral("CloseNonFiscalReceipt = ") + rezultat(inchidere, eroare)
                   + QStringLiteral("\r\nBon nefiscal terminat de tiparit"));
}

// --- Queries ---

void TsamsungOCXStatusFM::BitBtn1Click()
{
    IAC260 &c = control();
    // The output arguments have a start value, so the log shows 0 or an empty text rather than an
    // undefined value if the call returns without filling them.
    short deschisa = 0;
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    int s = c.DayOpenStatus(deschisa, eroare);
    adaugaInJurnal(QStringLiteral("DayOpenStatus = ") + rezultat(s, eroare) + QStringLiteral("\r\n")
                   + QString::number(deschisa));
    QString stare;
    // The error text is reset between the two calls; otherwise a message from DayOpenStatus could
    // be read as the outcome of GetStatus.
    eroare = TcmSamsungOCXFM::textEroareGol();
    s = c.GetStatus(stare, eroare);
    adaugaInJurnal(QStringLiteral("\r\nVerificare Status ( parametri stare) Casa Marcat\r\n") + kLinie
                   + QStringLiteral("GetStatus = ") + rezultat(s, eroare) + QStringLiteral("\r\n") + stare
                   + QStringLiteral("\r\n Semnificatie parametri - valori posibile\r\n") + semnificatieParametri());
}

// The pattern shared by the single-value queries: a defined start value, a fresh error text, one
// call, one log block with the status line and then the value. The value is logged even when the
// status is not 0, so read the status first.
void TsamsungOCXStatusFM::BitBtn6Click()
{
    int suma = 0;
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    const int s = control().GetChecksum(suma, eroare);
    adaugaInJurnal(QStringLiteral("\r\nStare EPROM\r\n") + kLinie + QStringLiteral("GetChecksum = ")
                   + rezultat(s, eroare) + QStringLiteral("\r\n") + QString::number(suma));
}

void TsamsungOCXStatusFM::BitBtn9Click()
{
    int stare = 0;
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    const int s = control().GetStatusBytes(stare, eroare);
    adaugaInJurnal(QStringLiteral("\r\nStatus Bytes\r\n") + kLinie + QStringLiteral("GetStatusBytes = ")
                   + rezultat(s, eroare) + QStringLiteral("\r\n") + QString::number(stare));
}

void TsamsungOCXStatusFM::BitBtn5Click()
{
    QString serie;
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    const int s = control().GetSernum(serie, eroare);
    adaugaInJurnal(QStringLiteral("\r\nSerial NUMBER\r\n") + kLinie + QStringLiteral("GetSernum = ")
                   + rezultat(s, eroare) + QStringLiteral("\r\n") + serie);
}

void TsamsungOCXStatusFM::BitBtn4Click()
{
    int stare = 0;
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    const int s = control().GetKeyboardStatus(stare, eroare);
    adaugaInJurnal(QStringLiteral("\r\nStarea tastaturii\r\n") + kLinie + QStringLiteral("GetKeyboardStatus = ")
                   + rezultat(s, eroare) + QStringLiteral("\r\n") + QString::number(stare));
}

void TsamsungOCXStatusFM::BitBtn2Click()
{
    QString data;
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    const int s = control().GetDateTime(data, eroare);
    adaugaInJurnal(QStringLiteral("\r\nData Casa Marcat\r\n") + kLinie + QStringLiteral("GetDateTime = ")
                   + rezultat(s, eroare) + QStringLiteral("\r\n") + data);
}

// Returns two numbers from one call. They are logged as maximum first and used second, so 1000 and
// 25 would read as 1000 codes available and 25 taken.
void TsamsungOCXStatusFM::BitBtn10Click()
{
    int maxim = 0, folosite = 0;
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    const int s = control().GetPLUAllocation(maxim, folosite, eroare);
    adaugaInJurnal(QStringLiteral("\r\nCoduri PLU disponibile / alocate\r\n") + kLinie
                   + QStringLiteral("GetPLUAllocation = ") + rezultat(s, eroare)
                   + QStringLiteral("\r\nNumar maxim de coduri PLU ") + QString::number(maxim)
                   + QStringLiteral(" / coduri PLU utilizate ") + QString::number(folosite));
}

// Catches EroareAC260 itself, so a failed read of the totals still leaves a titled block in the
// log with the message of the exception. The try block also covers control(), which means a
// missing register form is logged the same way.
void TsamsungOCXStatusFM::BitBtn8Click()
{
    const QString titlu = QStringLiteral("\r\nRulaje in Casa Marcat\r\n") + kLinie;
    QString date;
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    try {
        const int s = control().GetData(date, eroare);
        adaugaInJurnal(titlu + QStringLiteral("GetData = ") + rezultat(s, eroare) + QStringLiteral("\r\n") + date);
    } catch (const EroareAC260 &e) {
        adaugaInJurnal(titlu + QStringLiteral("5") + QStringLiteral("\r\nEroare la executie comenzii")
                       + QStringLiteral("\r\n") + e.mesaj());
    }
}

void TsamsungOCXStatusFM::BitBtn7Click()
{
    int numar = 0;
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    const int s = control().GetZCount(numar, eroare);
    adaugaInJurnal(QStringLiteral("\r\nNumar rapoarte Z\r\n") + kLinie + QStringLiteral("GetZCount = ")
                   + rezultat(s, eroare) + QStringLiteral("\r\n") + QString::number(numar));
}

void TsamsungOCXStatusFM::BitBtn3Click()
{
    QString data;
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    const int s = control().GetEndOfDay(data, eroare);
    adaugaInJurnal(QStringLiteral("\r\nData limita pentru urmatorul Z\r\n") + kLinie
                   + QStringLiteral("GetEndOfDay = ") + rezultat(s, eroare) + QStringLiteral("\r\n") + data);
}

// --- Commands of the register form ---

void TsamsungOCXStatusFM::BitBtn14Click()
{
    // Called only for its check: it throws when the register form does not exist, so the pointer
    // used on the next line is not null. The drawer, error-message, X report, Z report and
    // day-opening handlers all rely on this order.
    control();
    cmSamsungOCXFM()->deschideSertar();
}

void TsamsungOCXStatusFM::BitBtn18Click()
{
    control();
    cmSamsungOCXFM()->opresteMesajEroare();
}

void TsamsungOCXStatusFM::BitBtn12Click()
{
    control();
    cmSamsungOCXFM()->emiteRaportX();
}

// The Z report is produced by the register form, not by a direct call on the control, and nothing
// is logged here. The button is labelled as the daily closing, unlike the X report beside it,
// which is informative.
void TsamsungOCXStatusFM::BitBtn13Click()
{
    control();
    cmSamsungOCXFM()->emiteRaportZ();
}

void TsamsungOCXStatusFM::BitBtn21Click()
{
    control();
    cmSamsungOCXFM()->deschideZiua();
}

// --- Test sale, discount, text, subtotal and payment ---

void TsamsungOCXStatusFM::BitBtn15Click()
{
    if (!conecteaza())
        return;
    // A subtotal read earlier no longer fits once another item is sold. It is cleared before the
    // call, so the field is empty after a failed sale too, until BitBtn22Click reads it again.
    subtotalEB->clear();
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    const int s = control().SellItem(tariffEB->text(), descEB->text(), vatEB->text(), quantityEB->text(),
                                     q_unitEB->text(), unit_priceEB->text(), valueEB->text(), eroare);
    adaugaInJurnal(kLinie + QStringLiteral("SellItem = ") + rezultat(s, eroare) + QStringLiteral("\r\n"));
    adaugaInJurnal(QStringLiteral("tariff = ") + tariffEB->text() + QStringLiteral("  desc = ") + descEB->text()
                   + QStringLiteral("  vat = ") + vatEB->text() + QStringLiteral("  quantity = ") + quantityEB->text()
                   + QStringLiteral("  unit_price = ") + unit_priceEB->text() + QStringLiteral("  value = ")
                   + valueEB->text());
    // The log entries come before this test, so a refused sale is recorded before the warning
    // window opens.
    if (s != 0)
        atentieSamsungOCXStatus(mesajEroare(QStringLiteral("Atentie! A aparut o eroare la emiterea bonului fiscal.!\r\n"), s, eroare));
}

void TsamsungOCXStatusFM::BitBtn19Click()
{
    if (!conecteaza())
        return;
    // 0 applies the discount to the last item and 1 to the subtotal. Only pozitieRB is looked at,
    // so 1 is also sent when neither option has been picked.
    const short laSubtotal = pozitieRB->isChecked() ? 0 : 1;
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    // The second argument is a null string because the form has no field for a description; the
    // log line accordingly shows "desc = " with nothing after it.
    const int s = control().PriceDiscount(laSubtotal, QString(), discountEB->text(), eroare);
    adaugaInJurnal(kLinie + QStringLiteral("discount bon PriceDiscount = ") + rezultat(s, eroare)
                   + QStringLiteral("\r\n"));
    adaugaInJurnal((laSubtotal ? QStringLiteral("\r\n discount la subtotal ")
                               : QStringLiteral("\r\n discount la ultima pozitie "))
                   + QStringLiteral("  desc = ") + QStringLiteral("  value = ") + discountEB->text());
    if (s != 0)
        atentieSamsungOCXStatus(mesajEroare(QStringLiteral("Atentie! A aparut o eroare la acordare discount bonul fiscal.!\r\n"), s,
                            eroare));
}

// Unlike the sale and the discount, this does not call conecteaza() first. It uses the control as
// it stands, on the port already opened.
void TsamsungOCXStatusFM::BitBtn20Click()
{
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    const int s = control().NotePrint(mesajPeBonEB->text(), eroare);
    adaugaInJurnal(kLinie + QStringLiteral("NotePrint = ") + rezultat(s, eroare)
                   + QStringLiteral("\r\nText tiparit pe bon fiscal : ") + mesajPeBonEB->text());
    if (s != 0)
        atentieSamsungOCXStatus(mesajEroare(QStringLiteral("Atentie! A aparut o eroare la scriere mesaj pe bon.!\r\n"), s, eroare));
}

void TsamsungOCXStatusFM::BitBtn22Click()
{
    QString total;
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    const int s = control().GetSubtotal(total, eroare);
    // The field is filled before the status is tested. After an error it shows whatever the call
    // left in total, which is empty if nothing was written, and not the previous subtotal.
    subtotalEB->setText(total);
    adaugaInJurnal(kLinie + QStringLiteral("GetSubtotal = ") + rezultat(s, eroare)
                   + QStringLiteral("\r\nSubtotal pe bon fiscal : ") + total);
    if (s != 0)
        atentieSamsungOCXStatus(mesajEroare(QStringLiteral("Atentie! A aparut o eroare la cititre subtotal.!\r\n"), s, eroare));
}

// Closes the test receipt with the amount and payment type on the form. An amount of 0 means paid
// in full, as the tooltip of paid_valueEB says.
void TsamsungOCXStatusFM::BitBtn16Click()
{
    if (!conecteaza())
        return;
    QString mod;
    int id = 0;
    if (numerarRB->isChecked()) {
        mod = QStringLiteral("NUMERAR");
        id = 1;
    } else if (cecRB->isChecked()) {
        mod = QStringLiteral("BONURI VALORICE");
    }
    // Both strings are filled with 21 blanks and handed to Pay as its output arguments. They are
    // two separate variables because one comes back as the amount still owed and the other as the
    // change to give.
    QString rest(21, QLatin1Char(' ')), deDat(21, QLatin1Char(' '));
    QString eroare = TcmSamsungOCXFM::textEroareGol();
    const int s = control().Pay(paid_valueEB->text(), mod, id, 0, rest, deDat, eroare);
    // The order matters: rest is what the log calls owing and deDat is the change. Both are shown
    // whatever the status, so the amounts are visible before a warning appears.
    owingEB->setText(rest);
    changeEB->setText(deDat);
    adaugaInJurnal(kLinie + QStringLiteral("Inchidere bon Pay = ") + rezultat(s, eroare) + QStringLiteral("\r\n"));
    adaugaInJurnal(QStringLiteral("\r\n paid_value = ") + paid_valueEB->text() + QStringLiteral("  paying_mode = ") + mod
                   + QStringLiteral("  pay_id = ") + QString::number(id) + QStringLiteral("  change_id = ")
                   + QString::number(0) + QStringLiteral("  owing = ") + rest + QStringLiteral("  change = ") + deDat);
    if (s != 0)
        atentieSamsungOCXStatus(mesajEroare(QStringLiteral("Atentie! A aparut o eroare la inchiderea bonului fiscal.!\r\n"), s, eroare));
}
